#include "layouts/CurrentAccountKey.h"

#include "app/DocumentMasks.h"
#include "app/TextRoutines.h"
#include "generator/LayoutMachinery.h"
#include "generator/LayoutRow.h"
#include "layouts/PeriodSql.h"
#include "layouts/RevenueRoutines.h"
#include "generator/SourceRows.h"
#include "platform/db/Query.h"

#include <QStringList>
#include <memory>

namespace gen::ledger {
namespace {

QString joined(const QStringList& parts)
{
    return parts.join(QLatin1Char('|'));
}

QString orDefault(const QString& text, const QString& otherwise)
{
    return text.isEmpty() ? otherwise : text;
}

// The receiving organ of a transfer, or the entity's court code.
QString receiver(const EntryLine& line)
{
    return orDefault(line.text(QStringLiteral("ORGAORECEBEDOR")), line.text(QStringLiteral("COD_TCE")));
}

QString grantor(const EntryLine& line)
{
    return orDefault(line.text(QStringLiteral("ORGAOCONCESSOR")), line.text(QStringLiteral("COD_TCE")));
}

QString commitment(const EntryLine& line)
{
    return joined({line.text(QStringLiteral("ORG_CODIGO")), line.text(QStringLiteral("UNOR_CODIGO")),
                   line.text(QStringLiteral("EMP_NUMERO"))});
}

const QString SupplierKindText = QStringLiteral(
    "Tipo de Fornecedor invalido ou não informado. Lançto Sequencial (Diário): \"%1\"");
const QString SupplierKindFix = QStringLiteral(
    "Módulo Contas > Fornecedores > Tipo de Fornecedor > Informe. (Obs.: Se for Carga Inicial, será preciso corrigir "
    "o fornecedor no contas e no diário informar o cnpj correto na geração dos lançamentos iniciais) ");
const QString RevenueCodeText = QStringLiteral("Cód. Receita Não Informada para a sequencia: %1");
const QString RevenueCodeFix = QStringLiteral("Completar categoria de receita");
const QString WorkCodeText = QStringLiteral(
    "Código da GeoObra invalido ou não informado. Lançto. Sequencial (Diário): \"%1\"");
const QString WorkCodeFix = QStringLiteral(
    "Módulo Contas > Empenho > Verifique o Código da Obra do empenho e entre na obra para informar no campo GeoObra "
    "o código. (Se for carga inicial, precisará fazer isso no ano anterior)");

// The statements of the key, prepared on the first row of a run of the layout.
struct KeyQueries {
    explicit KeyQueries(db::Connection& connection, const RunContext& run)
        : line(connection), work(connection), commitmentDate(connection)
    {
        line.prepare(entryLineQuery(run));
        for (int i = 0; i < line.columnCount(); ++i)
            linePositions.insert(line.column(i).name.toUpper(), i);
        work.prepare(QStringLiteral("SELECT FIRST 1 COD_GEOOBRA FROM CADOBRA WHERE NUMERO = ?"));
        // The commitment of the same line as the key's other parts.
        commitmentDate.prepare(QStringLiteral(
            "SELECT FIRST 1 EXTRACT(MONTH FROM C.DT_INSERIR) AS MES, EXTRACT(YEAR FROM C.DT_INSERIR) AS ANO "
            "FROM CONDIA_TCE A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
            "WHERE A.SEQUENCIA = ? AND A.BALCO = ?"));
    }
    db::Query line;
    db::Query work;
    db::Query commitmentDate;
    QHash<QString, int> linePositions;   // of the line's columns, by name
};

KeyQueries& queries(Row& row)
{
    auto& slot = row.state().value<std::shared_ptr<KeyQueries>>(QStringLiteral("ContaCorrente.Consultas"));
    if (!slot)
        slot = std::make_shared<KeyQueries>(row.machinery().connection(), row.run());
    return *slot;
}

} // namespace

void EntryLine::set(const QString& name, const Value& value)
{
    const QString key = name.toUpper();
    const int i = m_positions.value(key, -1);
    if (i >= 0) {
        m_values[i] = value;
        return;
    }
    m_positions.insert(key, int(m_values.size()));
    m_values.append(value);
}

QString EntryLine::text(const QString& name) const
{
    return sourceText(value(name));
}

QString allocationPart(const EntryLine& line)
{
    return line.text(QStringLiteral("DOT_CODIGORESUMIDO")) + line.text(QStringLiteral("DESTREC_CODIGO"));
}

QString sourcePart(const EntryLine& line)
{
    return joined({line.text(QStringLiteral("DRIDS_CODIGO")), line.text(QStringLiteral("DRGRP_CODIGO")),
                   line.text(QStringLiteral("DRESP_CODIGO")), line.text(QStringLiteral("DESTREC_CODIGO"))});
}

QString bankPart(const EntryLine& line)
{
    return joined({line.text(QStringLiteral("BCO_CODIGO")), line.text(QStringLiteral("AGN_CODIGO")),
                   line.text(QStringLiteral("CCBCO_NUMERO")), line.text(QStringLiteral("CCBCO_TIPO"))});
}

QString identificationPart(const EntryLine& line)
{
    return maskCnpjCpfCei(line.text(QStringLiteral("CG_IDENTIFICACAO")));
}

bool namesSupplier(int tag)
{
    return tag == 3 || tag == 4 || tag == 5 || tag == 12 || (tag >= 24 && tag <= 27);
}

QString keyForTag(int tag, const EntryLine& line, const QString& year, const QString& month, const KeyLookups& found)
{
    const auto t = [&line](const char* name) { return line.text(QString::fromLatin1(name)); };
    switch (tag) {
    case 1: return bankPart(line);
    case 2: return joined({bankPart(line), sourcePart(line)});
    case 3: return identificationPart(line);
    case 4: return joined({identificationPart(line), sourcePart(line)});
    case 5: return joined({identificationPart(line), year, month});
    case 6: {
        const QString account = t("BALCO");
        if (account.startsWith(QLatin1String("35")))
            return joined({receiver(line), sourcePart(line)});
        if (account.startsWith(QLatin1String("45")))
            return joined({grantor(line), sourcePart(line)});
        return {};
    }
    case 7: return joined({receiver(line), sourcePart(line), t("NDESP_CODIGO"), year, month});
    case 8: return sourcePart(line);
    case 9: return joined({sourcePart(line), t("NDESP_CODIGO")});
    case 10: return joined({sourcePart(line), t("NDESP_CODIGO"), year, month});
    case 11: return allocationPart(line);
    case 12: return joined({commitment(line), identificationPart(line)});
    case 13: return found.courtRevenueCode;
    case 14: return joined({found.courtRevenueCode, sourcePart(line)});
    case 15: return t("IMOV_MATRICULA");
    case 16:
        return joined({orDefault(t("CONT_NUMERO"), QStringLiteral("000000/0000")),
                       orDefault(t("CONT_NUMADITIVO"), QStringLiteral("000000/0000")),
                       orDefault(t("CONT_TIPO"), QStringLiteral("00"))});
    case 17: return joined({t("CONV_NUMERO"), t("CONV_NUMADITIVO")});
    case 18: return joined({t("PGTODOC_NUMDOCUMENTO"), t("PGTODOC_TIPODOCUMENTO"), t("PGTO_NUMERO")});
    case 19: return commitment(line);
    case 20: return joined({commitment(line), year, month});
    case 21: return t("MOV_NUMRP");
    case 22:
        return joined({t("FN_CODIGO"), t("SFN_CODIGO"), t("PRG_CODIGO"), t("PPA_EXERCICIO"),
                       strZero(5, t("PRAT_NUMERO"))});
    case 23:
        if (t("EMPOP_CODIGO").isEmpty())
            return QStringLiteral("|") + t("EMPOP_ANO");
        return found.workCode ? joined({*found.workCode, t("EMPOP_ANO")}) : QString();
    case 24:
    case 25: return joined({commitment(line), allocationPart(line), identificationPart(line)});
    case 26: {
        QStringList parts{identificationPart(line)};
        if (found.commitmentMonth)
            parts << *found.commitmentMonth;
        parts << t("FN_CODIGO") << t("SFN_CODIGO") << t("CTEC_CODIGO") << t("NDESP_CODIGO2") << t("MDAP_CODIGO")
              << t("ELDE_CODIGO") << sourcePart(line);
        return joined(parts);
    }
    case 27: return joined({identificationPart(line), sourcePart(line)});
    default: return {};
    }
}

QString entryLineQuery(const RunContext& run)
{
    QString condition;
    if (run.is(LoadType::Monthly))
        condition = inMonth(QStringLiteral("A.DATAE"), run) + QStringLiteral(" AND A.IE IN (33,32,10,12,4,34)");
    else if (run.is(LoadType::Planning))
        condition = QStringLiteral("A.IE IN ('2') AND A.EVENTO IN ('0.I.0001','0.I.0002','0.I.0004', '0.I.0005')");
    else
        condition = QStringLiteral("A.IE IN ('0','1')");
    return QStringLiteral(
               "SELECT B.TAG, "
               "SUBSTRING(A.CODLO FROM 3 FOR 2) || '.0' || SUBSTRING(A.CODLO FROM 5 FOR 2) || '.' || A.CDFUNCAO || '.' "
               "|| A.CDSUBFUNCAO || '.' || A.CDPROGRAMA || '.0' || A.CDPROJATIV || '.' || A.CDCATEC || '.' "
               "|| COALESCE(A.FONINDUSO, 0) || '.' || A.FONGRUPO || '.' || A.FONCODIGO || '.' AS DOT_CODIGORESUMIDO, "
               "LPAD(A.FONRO, 6, '0') AS DESTREC_CODIGO, A.GRUPO_DES AS NDESP_CODIGO, "
               "SUBSTRING(A.CDCATEC FROM 1 FOR 1) AS CTEC_CODIGO, SUBSTRING(A.CDCATEC FROM 3 FOR 1) AS NDESP_CODIGO2, "
               "SUBSTRING(A.CDCATEC FROM 5 FOR 2) AS MDAP_CODIGO, SUBSTRING(A.CDCATEC FROM 8 FOR 2) AS ELDE_CODIGO, "
               "A.CODRE AS ESPRC_CODIGO, A.CDFUNCAO AS FN_CODIGO, A.CDSUBFUNCAO AS SFN_CODIGO, "
               "A.CDPROGRAMA AS PRG_CODIGO, A.CDPROJATIV AS PRAT_NUMERO, "
               "COALESCE(A.EXERC_COMPET, (SELECT CADCLI.MEXER FROM CADCLI)) AS PPA_EXERCICIO, "
               "COALESCE(A.FONINDUSO, 0) AS DRIDS_CODIGO, A.FONGRUPO AS DRGRP_CODIGO, A.FONCODIGO AS DRESP_CODIGO, "
               "A.FORN_TIPO, A.FORN_IDENT AS CG_IDENTIFICACAO, A.BANCO AS BCO_CODIGO, A.AGENCIA AS AGN_CODIGO, "
               "A.CONTA_XML AS CCBCO_NUMERO, A.CONTA_TIPO AS CCBCO_TIPO, "
               "COALESCE(LPAD(CAST(A.NDOC AS VARCHAR(10)), 6, '0'), '000000') || '/' || A.ANO_DOC AS EMP_NUMERO, "
               "SUBSTRING(A.CODLO FROM 3 FOR 2) AS ORG_CODIGO, '0' || SUBSTRING(A.CODLO FROM 5 FOR 2) AS UNOR_CODIGO, "
               "A.GRUPO_PAT || A.CHAPA_PAT AS IMOV_MATRICULA, A.GRUPO_PAT || A.CHAPA_PAT AS MOV_NUMRP, "
               "A.NUMCONTRATO || '/' || A.ANO_CONTRATO AS CONT_NUMERO, "
               "A.CONTRATO_ADIT || '/' || A.CONTRATO_ADIT_ANO AS CONT_NUMADITIVO, A.CONTRATO_TIPO AS CONT_TIPO, "
               "A.NUMCONV || '/' || A.ANO_CONV AS CONV_NUMERO, "
               "A.CONVENIO_ADIT || '/' || A.CONVENIO_ADIT_ANO AS CONV_NUMADITIVO, "
               "A.DOC_FIN AS PGTODOC_NUMDOCUMENTO, A.DOC_FIN_TIPO AS PGTODOC_TIPODOCUMENTO, A.ORDPGSEQ AS PGTO_NUMERO, "
               "A.OBRA_NUMERO AS EMPOP_CODIGO, A.OBRA_ANO AS EMPOP_ANO, "
               "COALESCE(C.COD_TCE, CAST(A.UG AS VARCHAR(10))) AS COD_TCE, "
               "A.ORGAORECEBEDOR, A.ORGAOCONCESSOR, A.BALCO "
               "FROM CONDIA_TCE A INNER JOIN CONPLA_TCE B ON B.BALCO = A.BALCO "
               "LEFT JOIN TABEMPRESA C ON C.EMPRESA = A.UG "
               "WHERE A.SEQUENCIA = ? AND A.BALCO = ? AND ")
        + condition;
}

QString currentAccountKey(Row& row)
{
    KeyQueries& q = queries(row);
    const Value entry = row.value(QStringLiteral("SEQUENCIA"));
    const Value account = row.value(QStringLiteral("ECTCE_CODIGO"));
    const QString entryText = row.text(QStringLiteral("SEQUENCIA"));

    q.line.execute({entry, account});
    if (!q.line.next()) {
        q.line.close();
        return {};
    }
    QList<Value> values;
    values.reserve(q.line.columnCount());
    for (int i = 0; i < q.line.columnCount(); ++i)
        values.append(q.line.value(i));
    q.line.close();
    const EntryLine line(q.linePositions, std::move(values));

    const int tag = onlyDigits(line.text(QStringLiteral("TAG"))).toInt();
    LayoutMachinery& m = row.machinery();
    if (namesSupplier(tag)) {
        const QString kind = line.text(QStringLiteral("FORN_TIPO"));
        if (kind == QLatin1String("3") || kind.isEmpty())
            m.addLogEntry(LogStatus::Error, SupplierKindText.arg(entryText), SupplierKindFix, 0);
    }

    KeyLookups found;
    if (tag == 13 || tag == 14) {
        const QString code = line.text(QStringLiteral("ESPRC_CODIGO"));
        if (code.isEmpty()) {
            m.addLogEntry(LogStatus::Error, RevenueCodeText.arg(entryText), RevenueCodeFix, 0);
            return {};
        }
        found.courtRevenueCode = revenues::courtRevenueCode(row, code);
    } else if (tag == 23 && !line.text(QStringLiteral("EMPOP_CODIGO")).isEmpty()) {
        q.work.execute({line.value(QStringLiteral("EMPOP_CODIGO"))});
        if (q.work.next()) {
            found.workCode = sourceText(q.work.value(0));
            if (found.workCode->isEmpty())
                m.addLogEntry(LogStatus::Error, WorkCodeText.arg(entryText), WorkCodeFix, 0);
        }
        q.work.close();
    } else if (tag == 26) {
        q.commitmentDate.execute({entry, account});
        if (q.commitmentDate.next())
            found.commitmentMonth = strZero(2, sourceText(q.commitmentDate.value(0))) + QLatin1Char('/')
                + strZero(4, sourceText(q.commitmentDate.value(1)));
        q.commitmentDate.close();
    }
    return keyForTag(tag, line, row.run().year, row.run().monthCode, found);
}

} // namespace gen::ledger
