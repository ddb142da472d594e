/*
 * Builds the current-account key text for one journal row of a ledger layout. currentAccountKey
 * finds the row's entry line through EntryLineBatches, which reads the lines of up to 64 entries
 * per statement and caches entity court codes. It then checks the fields each tag needs, logging
 * errors and sometimes giving up with an empty key, runs a lookup for a few tags, and hands the
 * line and those results to keyForTag, which joins the parts with '|'. The statements live in one
 * KeyQueries object, made on the first row of a run and kept in the row state for the later rows.
 */
#include "layouts/CurrentAccountKey.h"

#include "core/DocumentMasks.h"
#include "core/TextRoutines.h"
#include "generator/LayoutMachinery.h"
#include "generator/LayoutRow.h"
#include "layouts/NumberWithYear.h"
#include "layouts/PeriodSql.h"
#include "layouts/RevenueRoutines.h"
#include "generator/SourceRows.h"
#include "platform/db/Query.h"

#include <QSet>
#include <QStringList>
#include <memory>

namespace gen::ledger {
namespace {

// Empty parts still keep their separator, so each part stays in its place: {"a", "", "c"} gives
// "a||c".
QString joined(const QStringList& parts)
{
    return parts.join(QLatin1Char('|'));
}

// Only an empty text falls back to the other value.
QString orDefault(const QString& text, const QString& otherwise)
{
    return text.isEmpty() ? otherwise : text;
}

// The receiving organ of a transfer, or the entity's court code.
QString receiver(const EntryLine& line)
{
    // COD_TCE has already been swapped for the entity's court code in readFrom, so an empty organ
    // falls back to that court code.
    return orDefault(line.text(QStringLiteral("ORGAORECEBEDOR")), line.text(QStringLiteral("COD_TCE")));
}

// Same fallback as receiver, but for the conceding organ of the transfer.
QString grantor(const EntryLine& line)
{
    return orDefault(line.text(QStringLiteral("ORGAOCONCESSOR")), line.text(QStringLiteral("COD_TCE")));
}

// The tags whose key names the commitment (organ, unit and number).
bool namesCommitment(int tag)
{
    // currentAccountKey requires a complete commitment number for these tags before it builds any
    // key.
    return tag == 12 || tag == 19 || tag == 20 || tag == 24 || tag == 25;
}

// Given the query's formats, this reads like "02|003|000012/2015": a two-character organ, a unit
// with a leading '0', and a zero-padded number with its year.
QString commitment(const EntryLine& line)
{
    return joined({line.text(QStringLiteral("ORG_CODIGO")), line.text(QStringLiteral("UNOR_CODIGO")),
                   line.text(QStringLiteral("EMP_NUMERO"))});
}

// Each %1 text is filled with the row's SEQUENCIA text and logged together with the fix text that
// follows it.
const QString SupplierKindText = QStringLiteral(
    "Tipo de Fornecedor invalido ou não informado. Lançto Sequencial (Diário): \"%1\"");
const QString SupplierKindFix = QStringLiteral(
    "Módulo Contas > Fornecedores > Tipo de Fornecedor > Informe. (Obs.: Se for Carga Inicial, será preciso corrigir "
    "o fornecedor no contas e no diário informar o cnpj correto na geração dos lançamentos iniciais) ");
const QString RevenueCodeText = QStringLiteral("Cód. Receita Não Informada para a sequencia: %1");
const QString RevenueCodeFix = QStringLiteral("Completar categoria de receita");
const QString CommitmentNumberText = QStringLiteral(
    "Número do Empenho da Conta Corrente incompleto, sem o número ou sem o ano do Empenho. Lançto. Sequencial "
    "(Diário): \"%1\"");
const QString CommitmentNumberFix = QStringLiteral(
    "Módulo Diario > Lançamento de Rotina > Manutenção > Procure o lançamento e informe o número e o ano do Empenho.");
const QString CommitmentMonthText = QStringLiteral(
    "Data de Inclusão da Dotação do Empenho não Informada: o Mês do Empenho da Conta Corrente não pode ser formado. "
    "Lançto. Sequencial (Diário): \"%1\"");
const QString CommitmentMonthFix = QStringLiteral(
    "Módulo Contas > Empenho > Verifique a Dotação do empenho do lançamento e informe a sua data de inclusão");
const QString WorkCodeText = QStringLiteral(
    "Código da GeoObra invalido ou não informado. Lançto. Sequencial (Diário): \"%1\"");
const QString WorkCodeFix = QStringLiteral(
    "Módulo Contas > Empenho > Verifique o Código da Obra do empenho e entre na obra para informar no campo GeoObra "
    "o código. (Se for carga inicial, precisará fazer isso no ano anterior)");

// The lines of the entries the journal's rows name. The rows come in entry
// order, so the lines of the next entries (those of the row asking and of the
// rows after it) are read with one statement, and kept until a row names an
// entry outside them. Of two lines of an entry on the same account the first
// the database returns is kept, as a lookup of that entry and account finds it.
class EntryLineBatches {
public:
    // This is also the number of placeholders entryLinesQuery writes, and readFrom always binds
    // exactly this many values, so the two must agree.
    static constexpr int Entries = 64;   // entries per statement

    // Both statements are prepared once per run. The column positions are keyed in upper case,
    // because EntryLine looks names up upper-cased, and they are shared with every line this
    // object returns.
    EntryLineBatches(db::Connection& connection, const RunContext& run) : m_query(connection), m_entity(connection)
    {
        m_query.prepare(entryLinesQuery(run, Entries));
        for (int i = 0; i < m_query.columnCount(); ++i)
            m_positions.insert(m_query.column(i).name.toUpper(), i);
        m_entryColumn = m_positions.value(QStringLiteral("SEQUENCIA"));
        m_accountColumn = m_positions.value(QStringLiteral("BALCO"));
        m_courtCodeColumn = m_positions.value(QStringLiteral("COD_TCE"));
        m_entity.prepare(QStringLiteral("SELECT COD_TCE FROM TABEMPRESA WHERE EMPRESA = ?"));
    }

    // The line of the row's entry (SEQUENCIA) on its account (ECTCE_CODIGO).
    std::optional<EntryLine> line(const Row& row)
    {
        const Value entry = row.value(QStringLiteral("SEQUENCIA"));
        // A row without an entry number has no line, and currentAccountKey turns that into an
        // empty key.
        if (entry.isNull())
            return std::nullopt;
        // readFrom clears the current batch, so a row naming an entry outside the batch, earlier
        // or later, causes a new read that starts at that row.
        if (!m_entries.contains(entry.asInt()))
            readFrom(row, entry);
        // The row's account is trimmed the same way as the stored keys, so "1111  " finds the line
        // stored under "1111".
        const auto it = m_lines.constFind({entry.asInt(), accountKey(row.text(QStringLiteral("ECTCE_CODIGO")))});
        if (it == m_lines.cend())
            return std::nullopt;
        // The line gets the shared column positions together with the stored values of that entry
        // and account.
        return EntryLine(m_positions, it.value());
    }

private:
    // Accounts compare as the database compares texts: trailing blanks aside.
    static QString accountKey(QString account)
    {
        // Only trailing blanks are removed: " 1.2 " becomes " 1.2".
        while (account.endsWith(QLatin1Char(' ')))
            account.chop(1);
        return account;
    }

    // The court code of the line's entity (the statement reads the entity
    // under that name), or the entity's own code when it has none.
    QString courtCode(const Value& entity)
    {
        // The cache is keyed by the entity's text, so each entity is queried at most once per run.
        const QString code = sourceText(entity);
        auto it = m_courtCodes.constFind(code);
        if (it == m_courtCodes.cend()) {
            m_entity.execute({entity});
            QString found = code;
            // When no row is found or the code is null, the entity's own code is cached, so that
            // entity is not queried again.
            if (m_entity.next() && !m_entity.isNull(0))
                found = sourceText(m_entity.value(0));
            // The statement is closed so it can be executed again for the next entity.
            m_entity.close();
            it = m_courtCodes.insert(code, found);
        }
        return it.value();
    }

    // Reads the lines of the row's entry and of the next entries that rows
    // with a tag name.
    void readFrom(const Row& row, const Value& entry)
    {
        const SourceRows& rows = row.source();
        const int entryColumn = rows.requireIndex(QStringLiteral("SEQUENCIA"));
        const int tagColumn = rows.requireIndex(QStringLiteral("TAG"));
        // Only one batch is kept at a time, and the entries set always matches the lines read.
        m_entries.clear();
        m_lines.clear();
        QList<Value> params;
        params.reserve(Entries);
        // Null entries and entries already taken are skipped, so several rows of the same entry
        // use one slot.
        const auto take = [&](const Value& next) {
            if (!next.isNull() && !m_entries.contains(next.asInt())) {
                m_entries.insert(next.asInt());
                params.append(next);
            }
        };
        // The asking row's entry goes first, so it is in the batch even when later rows fill all
        // 64 slots.
        take(entry);
        // The scan starts after the asking row and skips rows with an empty TAG. It stops at the
        // end of the rows or once 64 distinct entries are taken.
        for (int i = row.position() + 1; i < rows.count() && params.size() < Entries; ++i)
            if (!sourceText(rows.peek(i, tagColumn)).isEmpty())
                take(rows.peek(i, entryColumn));
        // Padding is needed because the statement always has 64 placeholders. SEQUENCIA IN (NULL)
        // matches no row, so the padding adds no lines.
        while (params.size() < Entries)
            params.append(Value());   // no entry is null
        m_query.execute(params);
        while (m_query.next()) {
            QList<Value> values;
            values.reserve(m_query.columnCount());
            for (int i = 0; i < m_query.columnCount(); ++i)
                values.append(m_query.value(i));
            // The court code is put in place before the line is stored, so receiver and grantor
            // see the resolved code.
            values[m_courtCodeColumn] = Value(courtCode(values[m_courtCodeColumn]));
            const QPair<qint64, QString> key{values[m_entryColumn].asInt(), accountKey(sourceText(values[m_accountColumn]))};
            if (!m_lines.contains(key))
                m_lines.insert(key, std::move(values));
        }
        // Closing here lets the next batch execute the same prepared statement.
        m_query.close();
    }

    db::Query m_query;
    QHash<QString, int> m_positions;   // of the line's columns, by name
    int m_entryColumn = -1;
    int m_accountColumn = -1;
    int m_courtCodeColumn = -1;
    db::Query m_entity;
    QHash<QString, QString> m_courtCodes;              // entity -> court code
    QSet<qint64> m_entries;                            // the entries read
    QHash<QPair<qint64, QString>, QList<Value>> m_lines;   // entry and account -> line
};

// The statements of the key, prepared on the first row of a run of the layout.
struct KeyQueries {
    // The work statement reads one GeoObra code by work number. The date statement reads at most
    // one inclusion month and year for an entry and account.
    explicit KeyQueries(db::Connection& connection, const RunContext& run)
        : lines(connection, run), work(connection), commitmentDate(connection)
    {
        work.prepare(QStringLiteral("SELECT FIRST 1 COD_GEOOBRA FROM CADOBRA WHERE NUMERO = ?"));
        // The commitment of the same line as the key's other parts.
        commitmentDate.prepare(QStringLiteral(
            "SELECT FIRST 1 EXTRACT(MONTH FROM C.DT_INSERIR) AS MES, EXTRACT(YEAR FROM C.DT_INSERIR) AS ANO "
            "FROM CONDIA_TCE A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
            "WHERE A.SEQUENCIA = ? AND A.BALCO = ?"));
    }
    EntryLineBatches lines;
    db::Query work;
    db::Query commitmentDate;
};

// The shared pointer sits in the row state under this key, so the prepared statements and caches
// survive from row to row within a run.
const StateKey<std::shared_ptr<KeyQueries>> Queries;

// The first call of a run creates the statements on the machinery's connection, and every later
// row reuses them.
KeyQueries& queries(Row& row)
{
    auto& slot = row.state()[Queries];
    if (!slot)
        slot = std::make_shared<KeyQueries>(row.machinery().connection(), row.run());
    return *slot;
}

} // namespace

// Names are upper-cased first. A known column is overwritten in place, and an unknown one is
// appended at the end with its new index recorded.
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

// The two parts are concatenated directly, with no '|' between them.
QString allocationPart(const EntryLine& line)
{
    return line.text(QStringLiteral("DOT_CODIGORESUMIDO")) + line.text(QStringLiteral("DESTREC_CODIGO"));
}

// The four parts are the use indicator, group, source code and destination.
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

// For these tags (3, 4, 5, 12 and 24 to 27), currentAccountKey logs an invalid or missing supplier
// kind but still builds the key.
bool namesSupplier(int tag)
{
    return tag == 3 || tag == 4 || tag == 5 || tag == 12 || (tag >= 24 && tag <= 27);
}

// The parts of the key depend on the tag. Tag 0, which an empty TAG gives, and any unlisted tag
// return an empty key. Year and month come from the run; the lookups come from currentAccountKey.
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
        // Accounts starting with "35" use the receiving organ, accounts starting with "45" use the
        // conceding organ, and any other account gives an empty key.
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
        // Empty contract parts are replaced by the zero patterns shown, so the key always has
        // three filled parts.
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
        // Without a work number the key is just "|" and the work year. With a number but no work
        // row found, workCode is unset and the key is empty. An empty GeoObra code gives "|year".
        if (t("EMPOP_CODIGO").isEmpty())
            return QStringLiteral("|") + t("EMPOP_ANO");
        return found.workCode ? joined({*found.workCode, t("EMPOP_ANO")}) : QString();
    case 24:
    case 25: return joined({commitment(line), allocationPart(line), identificationPart(line)});
    case 26: {
        QStringList parts{identificationPart(line)};
        // The commitment month is included only when the date lookup returned a row; otherwise the
        // parts close up and the key has one part fewer.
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

// Monthly runs limit the lines to the month's DATAE and listed IE values, planning runs to listed
// events, and other runs to IE '0' or '1'. With entries = 3, the list reads "IN (?, ?, ?)".
QString entryLinesQuery(const RunContext& run, int entries)
{
    QString condition;
    if (run.is(LoadType::Monthly))
        condition = inMonth(QStringLiteral("A.DATAE"), run) + QStringLiteral(" AND A.IE IN (33,32,10,12,4,34)");
    else if (run.is(LoadType::Planning))
        condition = QStringLiteral("A.IE IN ('2') AND A.EVENTO IN ('0.I.0001','0.I.0002','0.I.0004', '0.I.0005')");
    else
        condition = QStringLiteral("A.IE IN ('0','1')");
    return QStringLiteral(
               "SELECT "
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
               "LPAD(CAST(A.NDOC AS VARCHAR(10)), 6, '0') || '/' || A.ANO_DOC AS EMP_NUMERO, "
               "SUBSTRING(A.CODLO FROM 3 FOR 2) AS ORG_CODIGO, '0' || SUBSTRING(A.CODLO FROM 5 FOR 2) AS UNOR_CODIGO, "
               "A.GRUPO_PAT || A.CHAPA_PAT AS IMOV_MATRICULA, A.GRUPO_PAT || A.CHAPA_PAT AS MOV_NUMRP, "
               "A.NUMCONTRATO || '/' || A.ANO_CONTRATO AS CONT_NUMERO, "
               "A.CONTRATO_ADIT || '/' || A.CONTRATO_ADIT_ANO AS CONT_NUMADITIVO, A.CONTRATO_TIPO AS CONT_TIPO, "
               "A.NUMCONV || '/' || A.ANO_CONV AS CONV_NUMERO, "
               "A.CONVENIO_ADIT || '/' || A.CONVENIO_ADIT_ANO AS CONV_NUMADITIVO, "
               "A.DOC_FIN AS PGTODOC_NUMDOCUMENTO, A.DOC_FIN_TIPO AS PGTODOC_TIPODOCUMENTO, A.ORDPGSEQ AS PGTO_NUMERO, "
               "A.OBRA_NUMERO AS EMPOP_CODIGO, A.OBRA_ANO AS EMPOP_ANO, "
               "A.ORGAORECEBEDOR, A.ORGAOCONCESSOR, A.BALCO, A.SEQUENCIA, A.UG AS COD_TCE "
               "FROM CONDIA_TCE A WHERE A.SEQUENCIA IN (")
        + QStringList(entries, QStringLiteral("?")).join(QStringLiteral(", ")) + QStringLiteral(") AND ") + condition;
}

// The checks run in a fixed order. A supplier-kind error is only logged, while a missing
// commitment number, revenue code or commitment date logs an error and returns an empty key.
QString currentAccountKey(Row& row)
{
    KeyQueries& q = queries(row);
    const Value entry = row.value(QStringLiteral("SEQUENCIA"));
    const Value account = row.value(QStringLiteral("ECTCE_CODIGO"));
    // The entry number's text is used only to fill the log messages.
    const QString entryText = row.text(QStringLiteral("SEQUENCIA"));

    const std::optional<EntryLine> read = q.lines.line(row);
    // A row whose entry and account have no line gets an empty key and no log entry.
    if (!read)
        return {};
    const EntryLine& line = *read;

    // Only the digits of TAG count: "T-05" gives 5, and an empty TAG gives 0.
    const int tag = onlyDigits(row.text(QStringLiteral("TAG"))).toInt();
    LayoutMachinery& m = row.machinery();
    if (namesSupplier(tag)) {
        const QString kind = line.text(QStringLiteral("FORN_TIPO"));
        // A supplier kind of "3" is treated the same as a missing kind.
        if (kind == QLatin1String("3") || kind.isEmpty())
            m.addLogEntry(LogStatus::Error, SupplierKindText.arg(entryText), SupplierKindFix, 0);
    }

    if (namesCommitment(tag)) {
        // No commitment number is made up ("000000/2015") for a line without one.
        const QString number = line.text(QStringLiteral("EMP_NUMERO"));
        // The number is split at its first '/': "000012/2015" gives "000012" and "2015", and text
        // without a '/' gives an empty year.
        if (!hasNumberAndYear(number.section(QLatin1Char('/'), 0, 0), number.section(QLatin1Char('/'), 1))) {
            m.addLogEntry(LogStatus::Error, CommitmentNumberText.arg(entryText), CommitmentNumberFix, 0);
            return {};
        }
    }

    KeyLookups found;
    // Tags 13 and 14 need the court revenue code, which is derived from the line's revenue code
    // through revenues::courtRevenueCode.
    if (tag == 13 || tag == 14) {
        const QString code = line.text(QStringLiteral("ESPRC_CODIGO"));
        if (code.isEmpty()) {
            m.addLogEntry(LogStatus::Error, RevenueCodeText.arg(entryText), RevenueCodeFix, 0);
            return {};
        }
        found.courtRevenueCode = revenues::courtRevenueCode(row, code);
    } else if (tag == 23 && !line.text(QStringLiteral("EMPOP_CODIGO")).isEmpty()) {
        // The work lookup runs only when the line has a work number; tag 23 without one needs no
        // lookup.
        q.work.execute({line.value(QStringLiteral("EMPOP_CODIGO"))});
        if (q.work.next()) {
            found.workCode = sourceText(q.work.value(0));
            if (found.workCode->isEmpty())
                m.addLogEntry(LogStatus::Error, WorkCodeText.arg(entryText), WorkCodeFix, 0);
        }
        q.work.close();
    } else if (tag == 26) {
        // The lookup uses the row's own entry and account, so the date belongs to the same line as
        // the key's other parts.
        q.commitmentDate.execute({entry, account});
        if (q.commitmentDate.next()) {
            const QString month = sourceText(q.commitmentDate.value(0));
            const QString year = sourceText(q.commitmentDate.value(1));
            if (month.isEmpty() || year.isEmpty()) {
                // Without the date no month is made up ("00/0000"): the key is left empty.
                q.commitmentDate.close();
                m.addLogEntry(LogStatus::Error, CommitmentMonthText.arg(entryText), CommitmentMonthFix, 0);
                return {};
            }
            // Month 3 of 2015 is formed by strZero into the "00/0000" pattern, as "03/2015".
            found.commitmentMonth = strZero(2, month) + QLatin1Char('/') + strZero(4, year);
        }
        q.commitmentDate.close();
    }
    // The run's year and month code are used only by tags 5, 7, 10 and 20.
    return keyForTag(tag, line, row.run().year, row.run().monthCode, found);
}

} // namespace gen::ledger
