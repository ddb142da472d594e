// Tender document export of the immediate load: the documents the purchasing
// module keeps for the tenders sent on the reference date (notices, minutes,
// reports) are written out as files beside the layout files, their names are
// stored back in DOCUMENTOS_RTF, and "PROCESSO_LICITATORIO_DOCUMENTO.XML"
// lists them with a running document number that goes on from the last one
// given out before the reference date (PR_SEQGERENCIA, also kept by the
// general settings). The only producer that writes to the database.
//
// Before the rows are walked, in this order: the starting number, the
// document query (the rows of the file, fetched whole), the export of every
// stored file of the date (all entities) with its name update, and the
// replacement of the sequence row of the reference date. The rows therefore
// show each document's name as it was before this run's export: a document
// exported for the first time is listed with its name in the next run.
//
// Every write is on its own and stays made when the layout later logs errors:
// each name update commits by itself, the sequence row's delete and insert in
// a transaction of their own. Neither blocks on a row another user holds:
// the run says what it waits for and tries again until the row is let go (a
// cancel gives up, logged as an error). A failed update is logged as an error of the
// layout; a document that cannot be written ends the run, leaving no partial
// file; two documents of one run that would get one name are both named in an
// error, and the file of the first is kept.

#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "layouts/TenderNumber.h"
#include "platform/db/Query.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/FileError.h"
#include "platform/text/OneBasedText.h"
#include "platform/text/SqlLiteral.h"
#include "core/GeneralSettings.h"

#include <QHash>

namespace gen {
namespace {

using tender::ModalityCode;
using tender::ModalityCodeOfRow;
using tender::TenderNumber;
using tender::TenderNumberOfRow;

// Derived values and run-state names.
const QString Vehicle = QStringLiteral("Vehicle");
const StateKey<qint64> StartingNumber;

// The registers the export changes, as a wait for another user names them.
const QString DocumentsRegister = QStringLiteral("o cadastro de documentos das licitações (tabela DOCUMENTOS_RTF)");
const QString SequenceRegister = QStringLiteral("a sequência dos documentos de licitação (tabela PR_SEQGERENCIA)");

const QString DocumentsHowToFix = QStringLiteral(
    "Módulo Compras > 04-Licitações > 04.10-Documentos Personalizados > 04.10.01-Imprimir Documentos para Licitação");

// The joins of the documents of the tenders sent on the reference date, for
// the document query and the export.
QString documentsOfTheDate(const RunContext& c)
{
    return QStringLiteral("FROM CADLIC A LEFT JOIN CENTROCUSTO D ON D.CODCCUSTO = A.CODCCUSTO "
                          "INNER JOIN DOCUMENTOS_RTF B ON B.NUMLIC = A.NUMLIC "
                          "INNER JOIN MODELO_RTF C ON C.CODIGO = B.TIPO "
                          "INNER JOIN PUBLICLIC P ON P.NUMLIC = B.NUMLIC AND P.CODPUBL = B.CODPUBL "
                          "WHERE A.DTENVIO_TCE = ")
        + sql::quotedStr(c.referenceDateText);
}

// The five characters an exported name is built from: the sum of the tender,
// document and type numbers, "INEXISTENTE" when it is null.
const QString NumberExpression =
    QStringLiteral("COALESCE(SUBSTRING((A.NUMLIC + B.NUMERO + B.TIPO) FROM 1 FOR 5), 'INEXISTENTE')");

// The rows of the file. The documents come in the order of their tender,
// number and type, so that the running numbers repeat between runs.
QString documentQuery(const RunContext& c)
{
    return QStringLiteral("SELECT DISTINCT A.NUMLIC, %1 AS EMPRESA, %2 AS PLIC_NUMERO, %3 AS ANOLICITACAO, "
                          "%4 AS MLIC_CODIGO, EXTRACT(MONTH FROM A.DATAE) AS MESLICITACAO, "
                          "C.SITUACAOTCE AS PLIC_SITUACAO, P.DTPUB AS PLIC_DATASITUACAO, "
                          "P.NOMPUBL AS PLICDOC_VEICCOMUNICACAO, C.CODIGO_TCE AS PLICDOC_TIPODOCUMENTO, "
                          "C.CODIGO AS CODIGO_KORV, %5 AS PLICDOC_NUMERODOCUMENTO, B.NOME_ARQDIGITAL_TCE, "
                          "B.NUMERO, B.TIPO ")
               .arg(tender::entitySql(QStringLiteral("D")), tender::numberSql(QStringLiteral("A")),
                    tender::yearSql(QStringLiteral("A")), tender::modalitySql(QStringLiteral("A")), NumberExpression)
        + documentsOfTheDate(c) + QStringLiteral(" ORDER BY A.NUMLIC, B.NUMERO, B.TIPO");
}

// Every stored document of the date, of every entity.
QString exportQuery(const RunContext& c)
{
    return QStringLiteral("SELECT A.NUMLIC, B.NUMERO, B.TIPO, B.CHAVE, %1 AS NUMERO_DOCUMENTO, B.ARQDIGITAL, "
                          "B.TPARQDIGITAL ")
               .arg(NumberExpression)
        + documentsOfTheDate(c) + QStringLiteral(" ORDER BY A.NUMLIC, B.NUMERO, B.TIPO, B.CHAVE");
}

// The month of the reference date, two digits.
QString referenceMonth(const RunContext& c)
{
    return onebased::copy(c.referenceDateText, 4, 2);
}

// The first five characters of a number's decimal text.
QString numberText(qint64 number)
{
    return QString::number(number).left(5);
}

// ---------------------------------------------------------------- export

// The database's message on one line.
QString databaseMessage(const db::Error& e)
{
    return e.lines().join(QLatin1Char(' '));
}

// A document as the messages name it.
QString documentText(const db::Query& q)
{
    return QStringLiteral("Documento Nº %1 (Tipo %2, Chave %3) da Licitação %4")
        .arg(sourceText(q.value(QStringLiteral("NUMERO"))), sourceText(q.value(QStringLiteral("TIPO"))),
             sourceText(q.value(QStringLiteral("CHAVE"))), sourceText(q.value(QStringLiteral("NUMLIC"))));
}

// Streams the stored file of the current row into `path`, as an atomic
// file: a document that cannot be written leaves nothing behind (the file of
// an earlier run stays) and raises.
void writeDocument(const db::Query& q, int column, const QString& path)
{
    AtomicFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw FileError(file.errorMessage());
    q.readBlob(column, [&](QByteArrayView segment) {
        if (file.write(segment.data(), segment.size()) != segment.size())
            throw FileError(file.errorMessage());
    });
    if (!file.commit())
        throw FileError(file.errorMessage());
}

// Writes every stored document of the date into the load-type folder and
// stores the name it got. An existing file of an earlier run is replaced;
// one written earlier in this run is never replaced.
void exportDocuments(LayoutMachinery& m)
{
    const RunContext& run = m.run();
    const QString prefix = QStringLiteral("PLICDOC_") + run.year + referenceMonth(run) + QLatin1Char('_');
    QHash<QString, QString> exported;   // name -> the document written under it
    db::Query documents(m.connection());
    documents.prepare(exportQuery(run));
    documents.execute();
    const int blob = documents.indexOf(QStringLiteral("ARQDIGITAL"));
    while (documents.next()) {
        if (documents.isNull(blob))
            continue;
        const QString name = prefix + strZero(5, sourceText(documents.value(QStringLiteral("NUMERO_DOCUMENTO"))))
            + QLatin1Char('.') + sourceText(documents.value(QStringLiteral("TPARQDIGITAL"))).trimmed();
        const QString document = documentText(documents);
        if (const auto earlier = exported.constFind(name.toUpper()); earlier != exported.cend()) {
            m.logError(QStringLiteral("O arquivo %1 do %2 já foi exportado nesta geração para o %3: o documento não "
                                      "foi exportado e seu nome não foi gravado.")
                           .arg(name, document, earlier.value()),
                       QStringLiteral("Numere os documentos da licitação de forma que cada um tenha o seu arquivo. ")
                           + DocumentsHowToFix,
                       0);
            continue;
        }
        writeDocument(documents, blob, run.outputFolder() + name);
        exported.insert(name.toUpper(), document);
        const auto nameNotSaved = [&](const QString& why) {
            m.logError(QStringLiteral("Não foi possível gravar o nome do arquivo %1 no %2: %3").arg(name, document, why),
                       DocumentsHowToFix, 0);
        };
        try {
            const QString update = QStringLiteral("UPDATE DOCUMENTOS_RTF SET NOME_ARQDIGITAL_TCE = ? "
                                                  "WHERE NUMERO = ? AND TIPO = ? AND CHAVE = ?");
            const QList<Value> params{Value(name), documents.value(QStringLiteral("NUMERO")),
                                      documents.value(QStringLiteral("TIPO")), documents.value(QStringLiteral("CHAVE"))};
            // A transaction left open on the connection takes the name, as
            // its owner's; otherwise the name commits by itself.
            if (m.connection().inTransaction())
                m.connection().execute(update, params);
            else if (!m.changeWithoutBlocking([&] { executeChanging(m.connection(), DocumentsRegister, update, params); }))
                nameNotSaved(QStringLiteral("a geração foi cancelada enquanto outro usuário alterava esse documento."));
        } catch (const db::Error& e) {
            nameNotSaved(databaseMessage(e));
        }
    }
    documents.close();
}

// ---------------------------------------------------------------- sequence

// Replaces the sequence row of the reference date by one holding the last
// number given out, in a transaction of its own. A transaction left open on
// the connection is not joined (its owner's commit or rollback would decide
// for these rows); a failure is logged as an error of the layout.
void replaceSequenceRow(LayoutMachinery& m, qint64 lastNumber)
{
    const RunContext& run = m.run();
    const QList<Value> key{Value(run.referenceDate.day()), Value(run.referenceDate.toString(QStringLiteral("yyyy"))),
                           Value(generalsettings::TenderDocumentTable), Value(referenceMonth(run))};
    db::Connection& connection = m.connection();
    const auto failed = [&](const QString& why) {
        m.logError(QStringLiteral("Não foi possível atualizar a sequência dos documentos de licitação do dia %1 "
                                  "(último número %2): %3")
                       .arg(run.referenceDate.toString(QStringLiteral("dd/MM/yyyy")), numberText(lastNumber), why),
                   QStringLiteral("Verifique a sequência em Parâmetros Gerais e gere o arquivo novamente."), 0);
    };
    try {
        const bool replaced = m.changeWithoutBlocking([&] {
            executeChanging(connection, SequenceRegister,
                            QStringLiteral("DELETE FROM PR_SEQGERENCIA S WHERE S.IDPESSOA = ? AND S.ANO = ? "
                                           "AND S.TABELA = ? AND S.MES = ?"),
                            key);
            executeChanging(connection, SequenceRegister,
                            QStringLiteral("INSERT INTO PR_SEQGERENCIA (IDPESSOA, ANO, TABELA, MES, ULTSEQ) "
                                           "VALUES (?, ?, ?, ?, ?)"),
                            key + QList<Value>{Value(numberText(lastNumber))});
        });
        if (!replaced)
            failed(QStringLiteral("a geração foi cancelada enquanto outro usuário alterava essa sequência."));
    } catch (const db::Error& e) {
        failed(databaseMessage(e));
    }
}

// The starting number, the document rows, the export and the sequence row,
// in this order, before the rows are walked.
std::optional<SourceRows> documentRows(LayoutMachinery& m, RunState& state)
{
    const RunContext& run = m.run();
    const qint64 start =
        generalsettings::sequenceBefore(m.connection(), run.referenceDate.toString(QStringLiteral("dd/MM/yyyy")))
            .toLongLong();
    state[StartingNumber] = start;

    SourceRows rows = SourceRows::fetch(m.connection(), documentQuery(run));
    // The rows of the chosen entity take the numbers after the starting one.
    SourceRows numbered = rows;
    numbered.filterByEntity(run.entity);
    const qint64 last = start + numbered.count();

    exportDocuments(m);
    replaceSequenceRow(m, last);
    return rows;
}

// ---------------------------------------------------------------- the layout

// The court document type: not given (error 3), not in the court's table
// (error 4), or found, when the vehicle is written only for the types whose
// publication is mandatory.
Step documentType()
{
    return Step::routine([](Row& r) {
        const QString type = r.text("PLICDOC_TIPODOCUMENTO");
        QString vehicle;
        if (type.isEmpty() || type == QLatin1String("0")) {
            r.error(QStringLiteral("Tipo de Documento do TCE não informado no código do Documento do KORV Nº.: ")
                        + r.text("CODIGO_KORV") + QStringLiteral(" e é necessário."),
                    QStringLiteral("Inclua o Código do TCE nos Lançamentos Manuais deste Sistema. Lanç. Manual > "
                                   "15-Documentos > Parametrização dos Documentos"));
        } else if (const int found = r.standardFind("PROC_LICIT_TIPO_DOCUMENTO", "PLICTDOC_CODIGO", type); found < 0) {
            r.error(QStringLiteral("Codigo do Tipo de Documento não encontrado nas Tabela de Bancos do Aplic - Tipo "
                                   "do Documento: ")
                        + type,
                    QString());
        } else {
            const SourceRows& table = r.standard("PROC_LICIT_TIPO_DOCUMENTO");
            const QString mandatory =
                sourceText(table.value(found, table.requireIndex(QStringLiteral("PLICTDOC_PUBLICACAOOBRIGATORIA"))));
            if (mandatory == QLatin1String("S"))
                vehicle = r.text("PLICDOC_VEICCOMUNICACAO");
        }
        r.set(Vehicle, Value(vehicle));
        return RowAction::Keep;
    });
}

// The referential check of a row naming its tender and status: the opening
// file for an opening or rectification, the status file otherwise, with the
// publication date in the place of the file's date.
Step statusReference()
{
    return Step::routine([](Row& r) {
        const QString number = r.derivedText(TenderNumber);
        const QString modality = r.derivedText(ModalityCode);
        const QString status = r.text("PLIC_SITUACAO");
        if (number.isEmpty() || modality.isEmpty() || status.isEmpty())
            return RowAction::Keep;
        const QString published = formatValue(FormatKind::Date, r.value("PLIC_DATASITUACAO"), 10, {});
        if (!onebased::occursIn(status, QStringLiteral("1,2")))
            r.machinery().checkForeignKey(QStringLiteral("PROCESSO_LICITATORIO_SITUACAO"),
                                          {"PLIC_Numero", "MLIC_Codigo", "PLIC_Situacao", "PLIC_DataSituacao"},
                                          {number, modality, status, published});
        else
            r.machinery().checkForeignKey(QStringLiteral("PROC_LICIT_ABERTURA_RETIFIC"),
                                          {"PLIC_Numero", "MLIC_Codigo", "PLIC_Situacao", "PLIC_Data"},
                                          {number, modality, status, published});
        return RowAction::Keep;
    });
}

const LayoutDescription TenderDocumentLayout{
    .name = "PROCESSO_LICITATORIO_DOCUMENTO",
    .sources = {{.loads = {LoadType::Immediate},
                 .rows = documentRows,
                 .memo = QStringLiteral(" Documentos das licitações enviadas na data de referência ")}},
    .standardFiles = {"PROC_LICIT_TIPO_DOCUMENTO"},
    .attachment = AttachmentName{.column = "NOME_ARQDIGITAL_TCE"},
    .steps = {
        TenderNumberOfRow,
        ModalityCodeOfRow,
        Check{LogStatus::Warning, isEmpty("PLIC_SITUACAO"),
              "Parametrização dos Documentos para Licitação incompleto! Código: {CODIGO_KORV}",
              "Em Lcto Manual > 15-Documentos > 01-Parametrização, complete a situação da publicação."},
        Check{LogStatus::Warning, attachmentMissing(),
              [](const Row& r) {
                  return QStringLiteral("Arquivo ") + r.run().outputFolder() + r.attachmentName()
                      + QStringLiteral(" referente ao texto de Processo Licitatório não encontrado (Licitação n.º ")
                      + r.derivedText(TenderNumber) + QLatin1Char(')');
              },
              DocumentsHowToFix},
        documentType(),
        statusReference(),
    },
    .columns = {
        {"PLIC_Numero", text(16), derived(TenderNumber)},
        {"MLIC_Codigo", text(2), derived(ModalityCode)},
        {"PLIC_Situacao", integer(), asInteger(), col("PLIC_SITUACAO")},
        {"PLIC_DataSituacao", text(10), asDate(), col("PLIC_DATASITUACAO")},
        {"PLICDOC_TipoDocumento", integer(), asInteger(), col("PLICDOC_TIPODOCUMENTO")},
        {"PLICDOC_NumeroDocumento", text(20),
         [](const Row& r) { return Value(numberText(r.state()[StartingNumber] + r.recNo())); }},
        {"PLICDOC_NomeArqPDF", text(24), attachment()},
        {"PLICDOC_VeicComunicacao", text(255), derived(Vehicle)},
    },
};

const bool registered = registerLayouts({&TenderDocumentLayout});

} // namespace
} // namespace gen
