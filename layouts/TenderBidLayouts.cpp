// Tender bid and subcontracting layouts of the immediate load: the final bids
// of the tenders sent on the reference date, per item for the tenders judged
// item by item, per item group for the global ones, and the bids declared as
// subcontracting. Every bid row starts from the final bid (CADPRO_FINAL) with
// the proposal of the same sitting, the tender, the bidder, the product and
// the cost centre; the figures each bidder sends are the rules of
// TenderBidFigures.h, the item group and the grouping of items those of
// TenderItems.h, the tender number, modality code and status those of
// TenderNumber.h. The rows name their parents in the item, item group,
// participant, status and general register files written earlier in the run.

#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "layouts/PersonIdentification.h"
#include "layouts/TenderBidFigures.h"
#include "layouts/TenderItems.h"
#include "layouts/TenderNumber.h"
#include "platform/text/OneBasedText.h"
#include "platform/text/SqlLiteral.h"

namespace gen {
namespace {

using tender::ItemGroupNumber;
using tender::ModalityCode;
using tender::ModalityCodeOfRow;
using tender::PublicationStatus;
using tender::TenderNumber;
using tender::TenderNumberOfRow;

// The figures of the row (bidFigures), one derived value per column.
const QString Winner = QStringLiteral("Winner");
const QString Qualified = QStringLiteral("Qualified");
const QString Quantity = QStringLiteral("Quantity");
const QString BidValue = QStringLiteral("BidValue");
const QString OriginalValue = QStringLiteral("OriginalValue");
const QString Percentage = QStringLiteral("Percentage");
const QString OriginalPercentage = QStringLiteral("OriginalPercentage");

// ---------------------------------------------------------------- the common rows

// The final bids of the tenders sent on the reference date, each with the
// proposal of its sitting, the tender item it names (once, however many rows
// the item is spread over), the tender, the bidder, the product, the cost
// centre and the bidder's standing at that sitting.
QString commonRows(const RunContext& c, bool withTenderNumbers)
{
    return QStringLiteral(
               "FROM CADPRO_FINAL F "
               "LEFT JOIN CADPRO_PROPOSTA P ON P.NUMLIC = F.NUMLIC AND P.SESSAO = F.ULT_SESSAO "
               "AND P.CODIF = F.CODIF AND P.ITEMP = F.ITEMP "
               "LEFT JOIN (SELECT DISTINCT NUMLIC, ITEM, ITEM_AG, CADPRO, CODCCUSTO FROM CADPROLIC) I "
               "ON I.NUMLIC = F.NUMLIC AND I.ITEM = P.ITEM "
               "LEFT JOIN CADLIC ON CADLIC.NUMLIC = F.NUMLIC "
               "LEFT JOIN DESFOR ON DESFOR.CODIF = F.CODIF "
               "LEFT JOIN CADEST ON CADEST.CADPRO = I.CADPRO "
               "LEFT JOIN CENTROCUSTO CC ON CC.CODCCUSTO = I.CODCCUSTO "
               "%1"
               "LEFT JOIN PROLICS ON PROLICS.NUMLIC = F.NUMLIC AND PROLICS.SESSAO = F.ULT_SESSAO "
               "AND PROLICS.CODIF = F.CODIF "
               "WHERE CADLIC.DTENVIO_TCE = %2")
        .arg(withTenderNumbers ? QStringLiteral("LEFT JOIN CADLICITACAO E ON E.NUMLIC = F.NUMLIC ") : QString(),
             sql::quotedStr(c.referenceDateText));
}

// A column of the first item (by item number) of the bid's tender and item
// group, an empty item group matching a null one.
QString firstItemOfGroup(const QString& select, const QString& join = QString())
{
    return QStringLiteral("(SELECT FIRST 1 %1 FROM CADPROLIC H %2WHERE H.NUMLIC = F.NUMLIC "
                          "AND COALESCE(H.LOTELIC, '') = COALESCE(P.LOTELIC, '') ORDER BY H.ITEM)")
        .arg(select, join);
}

// The entity: the item's cost centre's, else that of the first item of the
// tender and item group.
QString bidEntity()
{
    return QStringLiteral("COALESCE(CC.EMPRESA, %1)")
        .arg(firstItemOfGroup(QStringLiteral("C2.EMPRESA"),
                              QStringLiteral("LEFT JOIN CENTROCUSTO C2 ON C2.CODCCUSTO = H.CODCCUSTO ")));
}

// The values every bid file selects. The participation kind of an item is
// its product's, failing that that of the first item of its tender and item
// group; a bid for a whole item group takes the first item's, so that the
// bidder's items of one group make one row whatever their products.
QString sharedValues(bool perItem)
{
    const QString firstItemKind =
        firstItemOfGroup(QStringLiteral("E2.TIPOPRO"), QStringLiteral("LEFT JOIN CADEST E2 ON E2.CADPRO = H.CADPRO "));
    return QStringLiteral(
               "CASE WHEN F.SUBEM = '1' THEN 'S' ELSE 'N' END AS VENCEDOR, "
               "CASE WHEN PROLICS.STATUS = 'A' THEN 'S' ELSE 'N' END AS HABILITADO, "
               "CASE WHEN %1 = 'S' THEN '1' ELSE '2' END AS TIPOPARTICIPACAO, "
               "CASE WHEN CADLIC.MICROEMPRESA = '0' THEN 'A' WHEN CADLIC.MICROEMPRESA = '1' THEN 'N' ELSE 'S' END "
               "AS SANEAMMICROEMPRESA, "
               "CASE WHEN CADLIC.TLANCE = '%' THEN '2' ELSE '1' END AS TIPOVALOR, "
               "CADLIC.DTENV AS DATAPROPOSTA, CADLIC.DTHOM AS DATAHOMOLOGACAO")
        .arg(perItem ? QStringLiteral("COALESCE(CADEST.TIPOPRO, %1)").arg(firstItemKind) : firstItemKind);
}

QString itemNumber(bool grouped)
{
    return grouped ? QStringLiteral("I.ITEM_AG") : QStringLiteral("F.ITEMP");
}

// Final bids of the tender's latest sitting only.
const char* const LatestSitting =
    " AND F.ULT_SESSAO = (SELECT MAX(S.SESSAO) FROM CADLIC_SESSAO S WHERE S.NUMLIC = F.NUMLIC)";

// ---------------------------------------------------------------- PARTICIPACAO_PROC_LICIT_ITEM

// A sum over the rows of a bid table that name the proposal's tender,
// sitting, bidder and item.
QString ofTheProposal(const QString& sum, const QString& table, const QString& sitting, const QString& extra = {})
{
    return QStringLiteral("(SELECT SUM(X.%1) FROM %2 X WHERE X.NUMLIC = P.NUMLIC AND X.%3 = P.SESSAO "
                          "AND X.CODIF = P.CODIF AND X.ITEM = P.ITEM%4)")
        .arg(sum, table, sitting, extra);
}

// The bids of the tenders judged item by item whose item was not failed at the
// latest sitting: per bidder and item, the five sums (quantity, original and
// last-round percentage and value, the final bids for a public call).
QString itemBidQuery(const RunContext& c, bool grouped)
{
    const QString lastRound = QStringLiteral(
        " AND X.RODADA = (SELECT MAX(L.RODADA) FROM CADPRO_LANCE L WHERE L.NUMLIC = P.NUMLIC AND L.SESSAO = P.SESSAO "
        "AND L.CODIF = P.CODIF AND L.ITEM = P.ITEM AND L.VATOL > 0)");
    const QString rows =
        QStringLiteral(
            "SELECT CADLIC.NUMLIC, CADLIC.PROCLIC, %1 AS EMPRESA, %2 AS PLIC_NUMERO, %3 AS ANOLICITACAO, "
            "%4 AS MLIC_CODIGO, CADLIC.DATAE AS PLIC_DATA, %5 AS PLIC_SITUACAO, CADLIC.COMP, "
            "CASE WHEN CADLIC.CHAMADAPUB = 'S' AND CADLIC.MODLIC IN ('DIS1', 'INE9') THEN 'S' ELSE 'N' END "
            "AS CHAMADAPUBLICA, P.LOTELIC, %6 AS IPLIC_NUMEROITEM, F.CODIF, DESFOR.INSMF AS CG_IDENTIFICACAO, %7, "
            "COALESCE(P.QUAN1, 0) AS QUANTIDADE, %8 AS PERCENTUALORIGINAL, %9 AS VALORORIGINAL, "
            "%10 AS PERCENTUAL, %11 AS VALOR, "
            "(SELECT SUM(Y.VATOF) FROM CADPRO_FINAL Y WHERE Y.NUMLIC = P.NUMLIC AND Y.ULT_SESSAO = P.SESSAO "
            "AND Y.CODIF = P.CODIF AND Y.ITEMP = P.ITEMP) AS VALORCHAMADA "
            "%12 AND UPPER(TRIM(CADLIC.DISCR7)) NOT LIKE '%GLOBAL%' "
            "AND (SELECT ST.ACEITO FROM CADPRO_STATUS ST WHERE ST.NUMLIC = P.NUMLIC AND ST.SESSAO = P.SESSAO "
            "AND ST.ITEM = P.ITEM) IS DISTINCT FROM 'F'%13")
            .arg(bidEntity(), tender::numberSql(QStringLiteral("CADLIC")), tender::processYearSql(QStringLiteral("CADLIC")),
                 tender::modalitySql(QStringLiteral("CADLIC")),
                 tender::latestPublicationSql(QStringLiteral("SITUACAOTCE"), QStringLiteral("CADLIC.NUMLIC"),
                                              tender::PublicationGroup::Opening),
                 itemNumber(grouped), sharedValues(true),
                 ofTheProposal(QStringLiteral("PERC"), QStringLiteral("CADPRO"), QStringLiteral("ULT_SESSAO")),
                 ofTheProposal(QStringLiteral("VATO1"), QStringLiteral("CADPRO"), QStringLiteral("ULT_SESSAO")))
            .arg(ofTheProposal(QStringLiteral("PERCL"), QStringLiteral("CADPRO_LANCE"), QStringLiteral("SESSAO"), lastRound),
                 ofTheProposal(QStringLiteral("VATOL"), QStringLiteral("CADPRO_LANCE"), QStringLiteral("SESSAO"), lastRound),
                 commonRows(c, false), QString::fromLatin1(LatestSitting));
    const QString keys = QStringLiteral(
        "R.NUMLIC, R.PROCLIC, R.EMPRESA, R.PLIC_NUMERO, R.ANOLICITACAO, R.MLIC_CODIGO, R.PLIC_DATA, R.PLIC_SITUACAO, "
        "R.COMP, R.CHAMADAPUBLICA, R.LOTELIC, R.IPLIC_NUMEROITEM, R.CODIF, R.CG_IDENTIFICACAO, R.VENCEDOR, "
        "R.HABILITADO, R.TIPOPARTICIPACAO, R.SANEAMMICROEMPRESA, R.TIPOVALOR, R.DATAPROPOSTA, "
        "R.DATAHOMOLOGACAO");
    return QStringLiteral("SELECT DISTINCT ") + keys
        + QStringLiteral(", SUM(R.QUANTIDADE) AS QUANTIDADE, SUM(R.PERCENTUALORIGINAL) AS PERCENTUALORIGINAL, "
                         "SUM(R.VALORORIGINAL) AS VALORORIGINAL, SUM(R.PERCENTUAL) AS PERCENTUAL, SUM(R.VALOR) AS VALOR, "
                         "SUM(R.VALORCHAMADA) AS VALORCHAMADA FROM (")
        + rows + QStringLiteral(") R GROUP BY ") + keys
        + (grouped ? QStringLiteral(" ORDER BY R.PROCLIC, R.IPLIC_NUMEROITEM, R.CODIF")
                   : QStringLiteral(" ORDER BY R.PROCLIC, R.IPLIC_NUMEROITEM"));
}

// The status through the publication-status rule, which logs an empty one.
const Derive PublicationStatusOfRow{PublicationStatus, [](Row& r) {
    return Value(tender::publicationStatus(r.machinery(), r.text("PLIC_SITUACAO"), r.text("NUMLIC"),
                                           r.text("PLIC_NUMERO"), r.recNo()));
}};

// The item group of the row: the first item of its tender tells whether the
// tender has item groups, the proposal names its own.
const Step FirstItemGroup = tender::firstItemGroupLookup();
const Step ItemGroupOfRow = tender::itemGroupOfRow([](const Row& r) { return r.text(QStringLiteral("LOTELIC")); });

// The figures of the row, kept as derived values for its columns.
Step figures(tender::BidFile file)
{
    return Step::routine([file](Row& r) {
        tender::BidQuery bid;
        bid.winner = r.text(QStringLiteral("VENCEDOR"));
        bid.publicCall = r.has(QStringLiteral("CHAMADAPUBLICA")) && r.text(QStringLiteral("CHAMADAPUBLICA")) == QLatin1String("S");
        bid.qualified = r.text(QStringLiteral("HABILITADO"));
        bid.valueKind = r.text(QStringLiteral("TIPOVALOR"));
        bid.value = r.value(QStringLiteral("VALOR"));
        bid.originalValue = r.value(QStringLiteral("VALORORIGINAL"));
        bid.percentage = r.value(QStringLiteral("PERCENTUAL"));
        bid.originalPercentage = r.value(QStringLiteral("PERCENTUALORIGINAL"));
        if (file == tender::BidFile::Item) {
            bid.quantity = r.value(QStringLiteral("QUANTIDADE"));
            bid.publicCallValue = r.value(QStringLiteral("VALORCHAMADA"));
        }
        const tender::BidFigures f = tender::bidFigures(bid, file);
        r.set(Winner, Value(f.winner));
        r.set(Qualified, Value(f.qualified));
        r.set(Quantity, Value(f.quantity));
        r.set(BidValue, Value(f.value));
        r.set(OriginalValue, Value(f.originalValue));
        r.set(Percentage, Value(f.percentage));
        r.set(OriginalPercentage, Value(f.originalPercentage));
        return RowAction::Keep;
    });
}

ValueFn preference()
{
    return [](const Row& r) {
        return Value(r.derivedText(Winner) == QLatin1String("S") ? QStringLiteral("N") : QString());
    };
}

QString formattedDate(const Row& r, const QString& column)
{
    return formatValue(FormatKind::Date, r.value(column), 10, {});
}

// The status a tender's homologation is sent with: 5 for a tender still open.
QString homologationStatus(const Row& r)
{
    const QString completion = r.text(QStringLiteral("COMP"));
    const bool open = !completion.isEmpty() && QStringList{"0", "1", "2", "3"}.contains(completion.trimmed());
    return open ? QStringLiteral("5") : QStringLiteral("6");
}

// The homologation is looked up in the status file when the row has no
// opening status to name its tender by.
Reference homologationReference(std::function<QString(const Row&)> status, std::function<QString(const Row&)> openingStatus)
{
    return {"PROCESSO_LICITATORIO_SITUACAO",
            {"PLIC_DataSituacao", "PLIC_Situacao"},
            [status](const Row& r) { return QStringList{formattedDate(r, QStringLiteral("DATAHOMOLOGACAO")), status(r)}; },
            [status, openingStatus](const Row& r) {
                return !onebased::occursIn(openingStatus(r), QStringLiteral("1,2")) && !r.isEmpty("DATAHOMOLOGACAO")
                    && !status(r).isEmpty();
            }};
}

const QStringList ItemKeyColumns{"PLIC_Numero", "MLIC_Codigo", "PLIC_Data", "PLIC_Situacao", "PLICLOTE_NumeroLote",
                                  "IPLIC_NumeroItem"};

const LayoutDescription TenderItemBidLayout{
    .name = "PARTICIPACAO_PROC_LICIT_ITEM",
    .sources = {{.loads = {LoadType::Immediate},
                 .statement = [](const RunContext& c, const RunState& s) {
                     return itemBidQuery(c, s[tender::GroupedItems]);
                 }}},
    .steps = {
        FirstItemGroup,
        ItemGroupOfRow,
        maskedIdentification(),
        TenderNumberOfRow,
        ModalityCodeOfRow,
        figures(tender::BidFile::Item),
    },
    .columns = {
        {"PLIC_Numero", text(16), derived(TenderNumber)},
        {"MLIC_Codigo", text(2), derived(ModalityCode)},
        {"PLIC_Data", text(10), asDate(), col("PLIC_DATA")},
        {"PLIC_Situacao", integer(), asInteger(), col("PLIC_SITUACAO")},
        {"PLICLOTE_NumeroLote", integer(), asInteger(), derived(ItemGroupNumber)},
        {"IPLIC_NumeroItem", integer(), asInteger(), col("IPLIC_NUMEROITEM")},
        {"CG_Identificacao", text(20), derived(PersonIdentifier)},
        {"PCPLIC_Vencedor", text(1), derived(Winner)},
        {"PLIC_DataSituacaoPLS", text(10), asDate(), col("DATAHOMOLOGACAO")},
        {"PLIC_SituacaoPLS", integer(), asInteger(), [](const Row& r) { return Value(homologationStatus(r)); }},
        {"PCPLIC_DataProposta", text(10), asDate(), col("DATAPROPOSTA")},
        {"PCPLIC_QuantidadeCotada", text(13), raw(), derived(Quantity)},
        {"PCPLIC_ValorCotado", text(17), raw(), derived(BidValue)},
        {"PCPLIC_TipoParticipacao", text(1), col("TIPOPARTICIPACAO")},
        {"PCPLIC_Habilitado", text(1), derived(Qualified)},
        {"PCPLIC_TipoValor", text(1), col("TIPOVALOR")},
        {"PCPLIC_Percentual", text(6), raw(), derived(Percentage)},
        {"PCPLIC_ValorPropostaOriginal", text(17), raw(), derived(OriginalValue)},
        {"PCPLIC_PercentualPropostaOrig", text(6), raw(), derived(OriginalPercentage)},
        {"PCPLIC_SaneamMicroempresa", text(1), col("SANEAMMICROEMPRESA")},
        {"PCPLIC_PrefereMicroempresa", text(1), preference()},
    },
    .references = {
        {"ITEM_PROC_LICIT", ItemKeyColumns,
         [](const Row& r) {
             return QStringList{r.derivedText(TenderNumber), r.derivedText(ModalityCode), formattedDate(r, "PLIC_DATA"),
                                r.text("PLIC_SITUACAO"), r.derivedText(ItemGroupNumber), r.text("IPLIC_NUMEROITEM")};
         },
         [](const Row& r) {
             return !r.derivedText(TenderNumber).isEmpty() && !r.derivedText(ModalityCode).isEmpty()
                 && !r.isEmpty("PLIC_SITUACAO");
         }},
        {"PARTICIPANTE_PROC_LICIT", {"CG_Identificacao"}, [](const Row& r) { return QStringList{r.personIdentifier()}; },
         [](const Row& r) { return !r.personIdentifier().isEmpty(); }},
        homologationReference(homologationStatus, [](const Row& r) { return r.text(QStringLiteral("PLIC_SITUACAO")); }),
    },
    .saveOrder = {"PLIC_Numero", "MLIC_Codigo", "PLIC_Data", "PLIC_Situacao", "PLICLOTE_NumeroLote", "IPLIC_NumeroItem",
                  "CG_Identificacao"},
    .hooks = {.beforeBegin = tender::groupItems},
};

// ---------------------------------------------------------------- PARTICIPACAO_PROC_LICIT_LOTE

// The bids of the global tenders at their latest sitting, per bidder and item
// group, with the final bids summed as both the bid and the original figures.
QString itemGroupBidQuery(const RunContext& c)
{
    const QString rows =
        QStringLiteral("SELECT CADLIC.NUMLIC, CADLIC.PROCLIC, %1 AS EMPRESA, %2 AS PLIC_NUMERO, %3 AS ANOLICITACAO, "
                       "%4 AS MLIC_CODIGO, CADLIC.LICIT, CADLIC.ESPECIETCE, CADLIC.DATAE AS PLIC_DATA, CADLIC.COMP, "
                       "CADLIC.MICROEMPRESA, CADLIC.TLANCE, %5 AS PLIC_SITUACAO, COALESCE(%6, 0) AS PLIC_SITUACAOPLS, "
                       "P.LOTELIC, F.CODIF, DESFOR.INSMF AS CG_IDENTIFICACAO, F.SUBEM, PROLICS.STATUS, %7, "
                       "COALESCE(F.PERCF, 0) AS PERCF, COALESCE(F.VATOF, 0) AS VATOF "
                       "%8 AND UPPER(TRIM(CADLIC.DISCR7)) LIKE '%GLOBAL%'%9")
            .arg(bidEntity(), tender::numberSql(QStringLiteral("CADLIC")), tender::yearSql(QStringLiteral("CADLIC")),
                 tender::modalitySql(QStringLiteral("CADLIC")),
                 tender::latestPublicationSql(QStringLiteral("SITUACAOTCE"), QStringLiteral("CADLIC.NUMLIC"),
                                              tender::PublicationGroup::Opening),
                 tender::latestPublicationSql(QStringLiteral("SITUACAOTCE"), QStringLiteral("CADLIC.NUMLIC"),
                                              tender::PublicationGroup::Outcome),
                 sharedValues(false), commonRows(c, false), QString::fromLatin1(LatestSitting));
    const QString keys = QStringLiteral(
        "R.NUMLIC, R.PROCLIC, R.EMPRESA, R.PLIC_NUMERO, R.ANOLICITACAO, R.MLIC_CODIGO, R.LICIT, R.ESPECIETCE, "
        "R.PLIC_DATA, R.COMP, R.MICROEMPRESA, R.TLANCE, R.PLIC_SITUACAO, R.PLIC_SITUACAOPLS, R.LOTELIC, R.CODIF, "
        "R.CG_IDENTIFICACAO, R.SUBEM, R.STATUS, R.VENCEDOR, R.HABILITADO, R.TIPOPARTICIPACAO, "
        "R.SANEAMMICROEMPRESA, R.TIPOVALOR, R.DATAPROPOSTA, R.DATAHOMOLOGACAO");
    return QStringLiteral("SELECT ") + keys
        + QStringLiteral(", SUM(R.PERCF) AS PERCENTUAL, SUM(R.PERCF) AS PERCENTUALORIGINAL, SUM(R.VATOF) AS VALOR, "
                         "SUM(R.VATOF) AS VALORORIGINAL FROM (")
        + rows + QStringLiteral(") R GROUP BY ") + keys + QStringLiteral(" ORDER BY R.PROCLIC, R.LOTELIC, R.CODIF");
}

const LayoutDescription TenderLotBidLayout{
    .name = "PARTICIPACAO_PROC_LICIT_LOTE",
    .sources = {{.loads = {LoadType::Immediate}, .sql = itemGroupBidQuery}},
    .steps = {
        FirstItemGroup,
        ItemGroupOfRow,
        maskedIdentification(),
        PublicationStatusOfRow,
        TenderNumberOfRow,
        ModalityCodeOfRow,
        figures(tender::BidFile::ItemGroup),
    },
    .columns = {
        {"PLIC_Numero", text(16), derived(TenderNumber)},
        {"MLIC_Codigo", text(2), derived(ModalityCode)},
        {"PLIC_Data", text(10), asDate(), col("PLIC_DATA")},
        {"PLIC_Situacao", integer(), asInteger(), derived(PublicationStatus)},
        {"CG_Identificacao", text(20), derived(PersonIdentifier)},
        {"PLICLOTE_NumeroLote", integer(), asInteger(), derived(ItemGroupNumber)},
        {"PCPLICLOTE_Vencedor", text(1), derived(Winner)},
        {"PLIC_DataSituacaoPLS", text(10), asDate(), col("DATAHOMOLOGACAO")},
        {"PLIC_SituacaoPLS", integer(), asInteger(), col("PLIC_SITUACAOPLS")},
        {"PCPLICLOTE_DataProposta", text(10), asDate(), col("DATAPROPOSTA")},
        {"PCPLICLOTE_TipoValor", text(1), col("TIPOVALOR")},
        {"PCPLICLOTE_Percentual", text(6), raw(), derived(Percentage)},
        {"PCPLICLOTE_ValorCotado", text(17), raw(), derived(BidValue)},
        {"PCPLICLOTE_TipoParticipacao", text(1), col("TIPOPARTICIPACAO")},
        {"PCPLICLOTE_Habilitado", text(1), derived(Qualified)},
        {"PCPLICLOTE_SaneamMicroEmpresa", text(1), col("SANEAMMICROEMPRESA")},
        {"PCPLICLOTE_PrefereMicroEmpresa", text(1), preference()},
        {"PCPLICLOTE_ValorPropostaOrig", text(17), raw(), derived(OriginalValue)},
        {"PCPLICLOTE_PercPropostaOrig", text(6), raw(), derived(OriginalPercentage)},
    },
    .references = {
        {"PROC_LICIT_LOTE", {"PLIC_Numero", "MLIC_Codigo", "PLIC_Data", "PLIC_Situacao", "PLICLOTE_NumeroLote"},
         [](const Row& r) {
             return QStringList{r.derivedText(TenderNumber), r.derivedText(ModalityCode), formattedDate(r, "PLIC_DATA"),
                                r.derivedText(PublicationStatus), r.derivedText(ItemGroupNumber)};
         }},
        {"PARTICIPANTE_PROC_LICIT", {"CG_Identificacao"}, [](const Row& r) { return QStringList{r.personIdentifier()}; }},
        homologationReference([](const Row& r) { return r.text(QStringLiteral("PLIC_SITUACAOPLS")); },
                              [](const Row& r) { return r.derivedText(PublicationStatus); }),
    },
};

// ---------------------------------------------------------------- SUBCONTRATACAO_PROC_LICIT

// The final bids of every sitting of the tenders of the date, summed per
// tender, item group, bidder and item.
QString subcontractingQuery(const RunContext& c, bool grouped)
{
    const QString rows =
        QStringLiteral(
            "SELECT CADLIC.NUMLIC, CADLIC.PROCLIC, %1 AS EMPRESA, "
            "CASE WHEN (SELECT CADCLI.ZEVAZ_NUMLIC FROM CADCLI) = 'M' THEN SUBSTRING(E.LICITACAO FROM 1 FOR 10) "
            "ELSE SUBSTRING(CADLIC.PROCLIC FROM 1 FOR 6) END AS PLIC_NUMERO, %2 AS ANOLICITACAO, "
            "%3 AS MLIC_CODIGO, CADLIC.LICIT, CADLIC.ESPECIETCE, CADLIC.DATAE AS PLIC_DATA, %4 AS PLIC_SITUACAO, "
            "P.LOTELIC, DESFOR.INSMF AS CG_IDENTIFICACAO, CADLIC.DISCR7, %5 AS IPLIC_NUMEROITEM, F.VATOF, F.PERCF %6")
            .arg(bidEntity(), tender::yearSql(QStringLiteral("CADLIC")), tender::modalitySql(QStringLiteral("CADLIC")),
                 tender::latestPublicationSql(QStringLiteral("SITUACAOTCE"), QStringLiteral("CADLIC.NUMLIC"),
                                              tender::PublicationGroup::Any),
                 itemNumber(grouped), commonRows(c, true));
    const QString keys = QStringLiteral(
        "R.NUMLIC, R.PROCLIC, R.EMPRESA, R.PLIC_NUMERO, R.ANOLICITACAO, R.MLIC_CODIGO, R.LICIT, R.ESPECIETCE, "
        "R.PLIC_DATA, R.PLIC_SITUACAO, R.LOTELIC, R.CG_IDENTIFICACAO, R.DISCR7, R.IPLIC_NUMEROITEM");
    // Ordered so that the file is the same from run to run.
    return QStringLiteral("SELECT ") + keys
        + QStringLiteral(", SUM(R.VATOF) AS VALOR, SUM(R.PERCF) AS PERCENTUAL FROM (") + rows
        + QStringLiteral(") R GROUP BY ") + keys
        + QStringLiteral(" ORDER BY R.PROCLIC, R.LOTELIC, R.IPLIC_NUMEROITEM, R.CG_IDENTIFICACAO");
}

// A bid whose final values sum to exactly zero, or that has none, is no
// subcontracting (the sum is compared as a number, whatever its scale).
const Step LeaveOutNilValue = Step::routine([](Row& r) {
    return r.decimal(QStringLiteral("VALOR")).isZero() ? RowAction::Skip : RowAction::Keep;
});

const LayoutDescription TenderSubcontractingLayout{
    .name = "SUBCONTRATACAO_PROC_LICIT",
    .sources = {{.loads = {LoadType::Immediate},
                 .statement = [](const RunContext& c, const RunState& s) {
                     return subcontractingQuery(c, s[tender::GroupedItems]);
                 }}},
    .steps = {
        FirstItemGroup,
        ItemGroupOfRow,
        maskedIdentification(),
        PublicationStatusOfRow,
        TenderNumberOfRow,
        ModalityCodeOfRow,
        generalRegisterReference(),
        LeaveOutNilValue,
    },
    .columns = {
        {"PLIC_Numero", text(16), derived(TenderNumber)},
        {"MLIC_Codigo", text(2), derived(ModalityCode)},
        {"PLIC_Data", text(10), asDate(), col("PLIC_DATA")},
        {"PLIC_Situacao", integer(), asInteger(), derived(PublicationStatus)},
        {"PLICLOTE_NumeroLote", integer(), asInteger(), derived(ItemGroupNumber)},
        {"CG_Identificacao", text(20), derived(PersonIdentifier)},
        {"IPLIC_NumeroItem", integer(), asInteger(), col("IPLIC_NUMEROITEM")},
        {"SPLI_IdentifSubcontratado", text(20), col("CG_IDENTIFICACAO")},
        {"SPLI_ValorSubcontratacao", text(17), asAmount(), col("VALOR")},
        {"SPLI_PercentualSubcontratacao", text(6), raw(), [](const Row& r) {
             if (r.derivedText(ItemGroupNumber) == QLatin1String("0"))
                 return Value(QStringLiteral("0.00"));
             return Value(formatValue(FormatKind::Amount, r.value(QStringLiteral("PERCENTUAL")), 6, {}));
         }},
    },
    .hooks = {.beforeBegin = tender::groupItems},
};

const bool registered =
    registerLayouts({&TenderItemBidLayout, &TenderLotBidLayout, &TenderSubcontractingLayout});

} // namespace
} // namespace gen
