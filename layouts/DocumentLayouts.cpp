// Document layouts: the miscellaneous documents the entity registers by hand
// (reports, statements and other PDF documents, each with its court type and
// period) and their publications, and the chamber's legislative decrees that
// judged the accounts. They are the only layouts of the special loads: the
// judgment load writes the decrees, the loads of government accounts, PPA, LDO
// and LOA the documents registered under their period codes "20" to "23".

#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/ProducerRegistry.h"
#include "platform/text/OneBasedText.h"
#include "platform/text/SqlLiteral.h"

namespace gen {
namespace {

const QString OtherDocumentsMenu = QStringLiteral("Menu Aplic > Lançamento Manual > 15 - Documentos > Documentos Diversos");

// The month of competence of a document: the document types of a period
// (107, 108, 109 and 124) send the number of their period, every other type
// the month it was registered under.
Value monthOfCompetence(const Row& r)
{
    static const QStringList PeriodTypes{"107", "108", "109", "124"};
    return PeriodTypes.contains(allTrim(r.text(QStringLiteral("TDD_CODIGO")))) ? r.value(QStringLiteral("NRO_PERIODO"))
                                                                                : r.value(QStringLiteral("DD_MESCOMPETENCIA"));
}

// The register keeps the month of competence as typed, with or without its
// leading zero: both forms of the run's period code ("5" and "05"; "0" and
// "00" in the planning load).
QString inMonthOfCompetence(const RunContext& c)
{
    return QStringLiteral("( ( DD_MesCompetencia = %1 ) OR ( DD_MesCompetencia = %2 ) )")
        .arg(sql::quotedStr(QString::number(c.monthCode.toInt())), sql::quotedStr(c.monthCode));
}

// ---------------------------------------------------------------- DOCUMENTO_DIVERSO

QString otherDocumentQuery(const RunContext& c)
{
    const QString period = c.is(LoadType::Immediate)
        ? QStringLiteral("AND Data_Temp = %1").arg(sql::quotedStr(c.referenceDateText))
        : QStringLiteral("AND %1 AND DD_Exercicio = %2").arg(inMonthOfCompetence(c), sql::quotedStr(c.year));
    return QStringLiteral(
               "SELECT DD_Numero, DD_Exercicio, DD_MesCompetencia, TDD_Codigo, DD_NomeArqPDF, TIPO_PERIODO, NRO_PERIODO "
               "FROM ZEVAZ_DOCDiversos WHERE Tipo = %1 %2 ORDER BY CODIGO")
        .arg(sql::quotedStr(c.loadTypeLabel), period);
}

// "1" for the documents of a four-month period, "2" for those of a half-year.
Value periodKind(const Row& r)
{
    const QString kind = rTrim(r.text(QStringLiteral("TIPO_PERIODO")));
    if (kind == QLatin1String("Qua"))
        return Value(QStringLiteral("1"));
    if (kind == QLatin1String("Sem"))
        return Value(QStringLiteral("2"));
    return Value();
}

const LayoutDescription MiscellaneousDocumentLayout{
    .name = "DOCUMENTO_DIVERSO",
    .sources = {{.loads = {LoadType::Planning, LoadType::Monthly, LoadType::Immediate, LoadType::SpecialGovernment,
                           LoadType::SpecialPpa, LoadType::SpecialLdo, LoadType::SpecialLoa},
                 .sql = otherDocumentQuery,
                 .entityFilter = false}},
    .columns = {
        {"DD_Numero", text(16), col("DD_NUMERO")},
        {"DD_Exercicio", text(4), col("DD_EXERCICIO")},
        {"DD_MesCompetencia", integer(), asInteger(), monthOfCompetence},
        {"TDD_Codigo", integer(), asInteger(), col("TDD_CODIGO")},
        {"DD_NomeArqPDF", text(19), col("DD_NOMEARQPDF")},
        {"DD_TipoPeriodo", integer(), asText(1), periodKind},
    },
    .checks = {
        {LogStatus::Error, isEmpty("TDD_CODIGO"), "Tipo de Documento não informado. Documento: {DD_NUMERO}", OtherDocumentsMenu},
    },
};

// ---------------------------------------------------------------- DOCUMENTO_DIVERSO_PUBLICACAO

// The documents of the month that have a place of publication (a place 0 is
// none). Both forms of the month, as the documents themselves are taken, so
// that no document reaches the court without its publication.
QString publicationQuery(const RunContext& c)
{
    return QStringLiteral(
               "SELECT DD_Numero, DD_Exercicio, DD_MesCompetencia, LCPUBL_Codigo, DDP_LocalPublicacao, "
               "DDP_DataPublicacao, DDP_TipoPublicacao, DDP_NumDiario, DDP_Pagina, DDP_NomeArqPDF, TDD_Codigo, "
               "TIPO_PERIODO, NRO_PERIODO FROM ZEVAZ_DOCDiversos WHERE Tipo = %1 "
               "AND (LCPUBL_CODIGO <> 0 AND LCPUBL_CODIGO IS NOT NULL) AND %2 AND DD_Exercicio = %3 ORDER BY CODIGO")
        .arg(sql::quotedStr(c.loadTypeLabel), inMonthOfCompetence(c), sql::quotedStr(c.year));
}

// The gazette number and page belong to the publication types 1 to 4; the
// other types leave them without value (not even the formatter's "0").
std::function<Value(const Row&)> inGazette(const QString& column, FormatKind kind, int width)
{
    return [column, kind, width](const Row& r) {
        if (!onebased::occursIn(r.text(QStringLiteral("DDP_TIPOPUBLICACAO")), QStringLiteral("1,2,3,4")))
            return Value();
        return Value(formatValue(kind, r.value(column), width, {u"DOCUMENTO_DIVERSO_PUBLICACAO", column}));
    };
}

// The document types whose publication is proven by a PDF.
bool provenByPdf(const Row& r)
{
    return onebased::occursIn(strZero(3, r.text(QStringLiteral("TDD_CODIGO"))), QStringLiteral("107,108,109"));
}

QString publicationPdf(const Row& r)
{
    return r.text(QStringLiteral("DDP_NOMEARQPDF")) + QStringLiteral(".PDF");
}

const LayoutDescription MiscellaneousDocumentPublicationLayout{
    .name = "DOCUMENTO_DIVERSO_PUBLICACAO",
    .sources = {{.loads = {LoadType::Monthly}, .sql = publicationQuery, .entityFilter = false}},
    .columns = {
        {"DD_Numero", text(16), col("DD_NUMERO")},
        {"DD_Exercicio", text(4), col("DD_EXERCICIO")},
        {"DD_MesCompetencia", integer(), asInteger(), monthOfCompetence},
        {"LCPUBL_Codigo", integer(), asInteger(), col("LCPUBL_CODIGO")},
        {"DDP_LocalPublicacao", text(255), col("DDP_LOCALPUBLICACAO")},
        {"DDP_DataPublicacao", text(10), asDate(), col("DDP_DATAPUBLICACAO")},
        {"DDP_NomeArqPDF", text(20), col("DDP_NOMEARQPDF")},
        {"DDP_TipoPublicacao", integer(), asInteger(), col("DDP_TIPOPUBLICACAO")},
        {"DDP_NumDiario", text(10), raw(), inGazette(QStringLiteral("DDP_NUMDIARIO"), FormatKind::Text, 10)},
        {"DDP_Pagina", integer(), raw(), inGazette(QStringLiteral("DDP_PAGINA"), FormatKind::Integer, 0)},
    },
    .checks = {
        {LogStatus::Error, Condition(provenByPdf) && isEmpty("DDP_NOMEARQPDF"),
         "Informar o nome do arquivo PDF que contém o comprovante de publicação quando o TDD_Codigo for 107, 108 e 109 "
         "(Numero: {DD_NUMERO}).",
         OtherDocumentsMenu},
        {LogStatus::Warning,
         Condition(provenByPdf) && !isEmpty("DDP_NOMEARQPDF")
             && [](const Row& r) { return !r.machinery().attachmentExists(publicationPdf(r)); },
         [](const Row& r) {
             return QStringLiteral("Arquivo \"%1\" referente a Documento de Publicação não encontrado (Publicação n.º %2)")
                 .arg(r.run().outputFolder() + publicationPdf(r), r.text(QStringLiteral("DD_NUMERO")));
         },
         "Providencie o PDF dentro da Pasta e tente gerar novamente."},
    },
};

// ---------------------------------------------------------------- DECRETO_LEGISLATIVO

// Every decree of the entity, whatever its year.
QString legislativeDecreeQuery(const RunContext&)
{
    return QStringLiteral(
        "SELECT TE.ENTIDADE AS EMPRESA, TE.ANO AS DECRL_EXERCICIO, TE.DATA AS DECRL_DATA, "
        "TE.COD_DECISAO AS DECRL_DECISAOCAMARA, TE.COD_JULGAMENTO AS DECRL_JULGAMENTOLEGISLATIVO "
        "FROM ZEVAZ_DECRETO_LEGISLATIVO TE ORDER BY TE.ANO, TE.DATA");
}

const LayoutDescription LegislativeDecreeLayout{
    .name = "DECRETO_LEGISLATIVO",
    .sources = {{.loads = {LoadType::SpecialJudgment}, .sql = legislativeDecreeQuery}},
    .columns = {
        {"DECRL_Exercicio", text(4), col("DECRL_EXERCICIO")},
        {"DECRL_Data", text(10), asDate(), col("DECRL_DATA")},
        {"DECRL_DecisaoCamara", integer(), asInteger(), col("DECRL_DECISAOCAMARA")},
        {"DECRL_JulgamentoLegislativo", integer(), asInteger(), col("DECRL_JULGAMENTOLEGISLATIVO")},
    },
};

const bool registered =
    registerLayouts({&MiscellaneousDocumentLayout, &MiscellaneousDocumentPublicationLayout, &LegislativeDecreeLayout});

} // namespace
} // namespace gen
