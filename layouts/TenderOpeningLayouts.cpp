// Tender opening, item group and item layouts of the immediate load: the
// opening or rectification notice of each tender sent on the reference date
// with its estimated value, the item groups of the global tenders, the items,
// and the item groups and items of the tenders no longer open (annulled,
// deserted, failed or revoked). How the tenders of the date number their
// items and the item group of an item are the rules of TenderItems.h; the
// tender number, modality code and publication status those of TenderNumber.h.
//
// The item group and item layouts show the total of their values in a
// message box before their file is written, also when they have no row.

#include "core/NumberRoutines.h"
#include "core/TextRoutines.h"
#include "generator/LayoutDescription.h"
#include "generator/LayoutMachinery.h"
#include "generator/ProducerRegistry.h"
#include "layouts/DescriptionLists.h"
#include "layouts/NumberWithYear.h"
#include "layouts/TenderItems.h"
#include "layouts/TenderNumber.h"
#include "platform/money/Decimal.h"
#include "platform/text/OneBasedText.h"
#include "platform/text/SqlLiteral.h"
#include "platform/messages/MessageService.h"

namespace gen {
namespace {

using tender::FirstItemGroup;
using tender::ItemGroupKind;
using tender::ItemGroupNumber;
using tender::ModalityCode;
using tender::ModalityCodeOfRow;
using tender::PublicationStatus;
using tender::TenderKey;
using tender::TenderNumber;
using tender::TenderNumberOfRow;
using tender::sentOn;

// CommissionNumber holds the ordinance number with its year, or "00000000000/" for a tender
// without a commission. EstimatedValue holds the summed item values of the tender.
const QString CommissionNumber = QStringLiteral("CommissionNumber");
const QString EstimatedValue = QStringLiteral("EstimatedValue");
// The running total of the item group and item values (run state).
const StateKey<Decimal> ValueTotal;

// The status of the tender's publications (the lot file reads it itself).
const Derive PublicationStatusOfRow{PublicationStatus, [](Row& r) {
    // The non-cancelled lot query has no PLIC_SITUACAO column, so it passes empty text, and
    // publicationStatus reads that file's status itself. Every other source here selects
    // PLIC_SITUACAO.
    return Value(tender::publicationStatus(r.machinery(), r.has("PLIC_SITUACAO") ? r.text("PLIC_SITUACAO") : QString(),
                                           r.text("NUMLIC"), r.text("PLIC_NUMERO"), r.recNo()));
}};

// The parent rows are looked up only for a row that names its tender fully.
bool namesItsTender(const Row& r)
{
    // The parent rows are looked up only when all three derived texts are present, since each of
    // them is part of the opening key.
    return !r.derivedText(TenderNumber).isEmpty() && !r.derivedText(ModalityCode).isEmpty()
        && !r.derivedText(PublicationStatus).isEmpty();
}

QString formattedDate(const Row& r)
{
    // Gives PLIC_DATA as a ten-character date text, the form the key values are compared in.
    return formatValue(FormatKind::Date, r.value("PLIC_DATA"), 10, {});
}

// The four columns that name a tender's opening row.
QStringList openingKey(const Row& r)
{
    // The values are in the same order as OpeningKeyColumns, so the two lists must change
    // together.
    return {r.derivedText(TenderNumber), r.derivedText(ModalityCode), formattedDate(r), r.derivedText(PublicationStatus)};
}
// These are the file column names, paired by position with openingKey's values. The lot and item
// references append further names and values in the same way.
const QStringList OpeningKeyColumns{"PLIC_Numero", "MLIC_Codigo", "PLIC_Data", "PLIC_Situacao"};
// The columns every file of the opening begins with: its key.
const std::vector<Column> OpeningKey{
    {"PLIC_Numero", text(16), derived(TenderNumber)},
    {"MLIC_Codigo", text(2), derived(ModalityCode)},
    {"PLIC_Data", text(10), asDate(), col("PLIC_DATA")},
    {"PLIC_Situacao", integer(), asInteger(), derived(PublicationStatus)},
};

ValueFn cancellationReason()
{
    // Open tenders (COMP 0 to 3) get empty text. The cancellation layouts select only COMP outside
    // 0 to 3, so their rows with COMP 4 to 7 get a reason.
    return [](const Row& r) { return Value(tender::cancellationReason(r.text("COMP"))); };
}

// Shows the running total of a layout's values: the user confirms it before
// the file is written.
std::function<void(LayoutMachinery&, const RunState&)> showTotal(const QString& layout)
{
    // Runs after the rows. addToTotal is the last step of each layout that shows a total, so rows
    // skipped by an earlier step are not counted. With no row, the message shows the state's
    // initial total.
    return [layout](LayoutMachinery& m, const RunState& state) {
        m.view().messages().show(msg::plainRequest(
            QStringLiteral("Soma Total dos Itens do XML \"%1\": ").arg(layout)
            + formatOnPicture(QStringLiteral("###.###.###.##0,000"), state[ValueTotal])));
    };
}

Step addToTotal(const QString& column)
{
    return Step::routine([column](Row& r) {
        // A null value adds nothing; any other value is read as a Decimal and added exactly.
        r.state()[ValueTotal] += r.value(column).isNull() ? Decimal() : r.decimal(column);
        return RowAction::Keep;
    });
}

// ---------------------------------------------------------------- PROC_LICIT_ABERTURA_RETIFIC

// The tenders of the date still open, one row per commission that judges
// them; the legal opinion of the latest session signed first.
QString tenderOpeningQuery(const RunContext& c)
{
    // The highest session number of the tender; opinions are taken only from that session.
    const QString latestSession =
        QStringLiteral("(SELECT MAX(S.SESSAO) FROM CADLIC_SESSAO S WHERE S.NUMLIC = A.NUMLIC)");
    // Each opinion column runs its own sub-query, but with the same filter and the same ORDER BY
    // CODPARECER. The name, the document type and the document therefore come from the same
    // opinion row.
    const auto opinion = [&](const QString& column) {
        return QStringLiteral("(SELECT FIRST 1 PL.%1 FROM PARECERLIC PL WHERE PL.NUMLIC = A.NUMLIC AND PL.SESSAO = %2 "
                              "AND PL.PARECER <> 'T' ORDER BY PL.CODPARECER)")
            .arg(column, latestSession);
    };
    // The LEFT JOINs keep tenders without a commission, whose PORTARIA is then null. A tender
    // judged by two commissions gives two rows. COMP values 0 to 4 are taken. PLIC_DATAABERTURA
    // falls back to DATAE when no session has a date. PLIC_TIPO is '2' or '3' only for those exact
    // criterion texts, else '1'.
    return QStringLiteral(
               "SELECT DISTINCT A.NUMLIC, A.PROCLIC, COALESCE(A.EMPRESA, (SELECT CADCLI.EMPRESA FROM CADCLI)) AS EMPRESA, "
               "%1 AS PLIC_NUMERO, %2 AS ANOLICITACAO, %3 AS MLIC_CODIGO, A.DATAE AS PLIC_DATA, %4 AS PLIC_SITUACAO, "
               "CASE WHEN UPPER(A.DISCR7) LIKE 'MELHOR TECNICA' THEN '2' "
               "WHEN UPPER(A.DISCR7) LIKE 'TECNICA E PRECO' THEN '3' ELSE '1' END AS PLIC_TIPO, "
               "A.DTENV, A.REGISTROPRECO, %5 AS PARECERRESP, %6 AS TIPOOAB, %7 AS PARECERRESPDOC, A.DISCR, "
               "A.MICROEMPRESA, C.PORTARIA, EXTRACT(YEAR FROM C.DATA) AS ANOPORTARIA, "
               "COALESCE((SELECT MAX(S.DTREAL) FROM CADLIC_SESSAO S WHERE S.NUMLIC = A.NUMLIC), A.DATAE) "
               "AS PLIC_DATAABERTURA, COALESCE(A.VALOR, 0) AS VALOR "
               "FROM CADLIC A LEFT JOIN LICITCOMISS B ON B.NUMLIC = A.NUMLIC "
               "LEFT JOIN COMISSAO C ON C.CODCOMISS = B.CODCOMISS "
               "WHERE %8 AND A.COMP IN (0, 1, 2, 3, 4) ORDER BY A.NUMLIC, C.PORTARIA")
        .arg(tender::numberSql(QStringLiteral("A")), tender::yearSql(QStringLiteral("A")),
             tender::modalitySql(QStringLiteral("A")),
             tender::latestPublicationSql(QStringLiteral("SITUACAOTCE"), QStringLiteral("A.NUMLIC"),
                                          tender::PublicationGroup::Opening),
             opinion(QStringLiteral("PARECERRESP")), opinion(QStringLiteral("PARECERRESPTPDOC")),
             opinion(QStringLiteral("PARECERRESPDOC")), sentOn(QStringLiteral("A"), c));
}

// The estimated value of the row's tender: each item's value with two
// decimals, as the item file writes it, summed exactly.
Value estimatedValue(Row& r)
{
    // The beforeBegin hook groupItems must already have stored GroupedItems for this run.
    const bool grouped = r.state()[tender::GroupedItems];
    // Runs the item query once per opening row, with the row's NUMLIC as the only parameter, the
    // one that the ItemsOfTender marker takes.
    const SourceRows items = SourceRows::fetch(r.machinery().connection(),
                                               tender::itemQuery(r.run(), grouped, tender::ItemRows::ItemsOfTender),
                                               {r.value("NUMLIC")});
    const int column = items.requireIndex(QStringLiteral("IPLIC_VALESTIMADO"));
    Decimal sum;
    for (int i = 0; i < items.count(); ++i)
        sum += Decimal::parse(formatValue(FormatKind::Amount, items.value(i, column), 2, {}), QLatin1Char('.')).value();
    return Value(sum);
}

bool isDispensation(const Row& r)
{
    // Codes 08 and 09 count here, including the '08' that modalitySql gives to any unmatched
    // modality text.
    return onebased::occursIn(r.derivedText(ModalityCode), QStringLiteral("08,09"));
}

bool signedByLawyer(const Row& r)
{
    // Only an opinion whose TIPOOAB is 'O' after uppercasing and trimming fills the lawyer's name
    // and number; any other type leaves both empty.
    return toUpperAscii(r.text("TIPOOAB")).trimmed() == QLatin1String("O");
}

ValueFn unlessDispensation(ValueFn value)
{
    // For modality 08 or 09, the wrapped value is replaced by empty text.
    return [value](const Row& r) { return isDispensation(r) ? Value(QString()) : value(r); };
}

const QString PublicationsHowToFix = QStringLiteral(
    "Entre no Módulo Compras > Menu Licitação > Abrir licitação > Botão Fases > Publicações > Verifique as datas "
    "das publicações. Licitação: ");

// The order of the steps matters. PublicationStatus, TenderNumber and ModalityCode must be derived
// before the checks, the commission step and the references that read them. The item-group text is
// fixed at "1", so a tender whose first item lies in a group gets kind "1", and only that kind is
// written, as PLIC_LoteItem.
const LayoutDescription TenderOpeningRectificationLayout{
    .name = "PROC_LICIT_ABERTURA_RETIFIC",
    .sources = {{.loads = {LoadType::Immediate}, .sql = tenderOpeningQuery}},
    .steps = {
        Derive{EstimatedValue, estimatedValue},
        PublicationStatusOfRow,
        tender::firstItemGroupLookup(),
        tender::itemGroupOfRow([](const Row&) { return QStringLiteral("1"); }),
        TenderNumberOfRow,
        ModalityCodeOfRow,
        Check{LogStatus::Error,
              [](const Row& r) {
                  // The status is padded to two digits before it is tested, so '1' and '01' both
                  // pass, while a status such as 3 fails.
                  return !onebased::occursIn(strZero(2, r.derivedText(PublicationStatus)), QStringLiteral("01,02"));
              },
              [](const Row& r) {
                  return QStringLiteral("Tipo de Situação inválida para este XML. (Valido somente Situações: "
                                        "1-Abertura e 2-Retificação) Situação Atual: \"%1\"")
                      .arg(r.derivedText(PublicationStatus));
              },
              [](const Row& r) { return PublicationsHowToFix + r.derivedText(TenderNumber); }},
        Check{LogStatus::Error, [](const Row& r) { return onlyDigits(r.text("DTENV")).isEmpty(); },
              "Data de Limite das Propostas não pode ser vazio",
              [](const Row& r) {
                  return "Entre no Módulo Compras > Menu Licitação > Abrir licitação por Solicitação. Licitação: "
                      + r.derivedText(TenderNumber);
              }},
        // The commission number from the digits of the ordinance: a tender
        // without commission names eleven zeros and a slash; a commission
        // with only one of the two parts is logged and its row left out.
        Step::routine([](Row& r) {
            const QString ordinance = r.text("PORTARIA");
            const QString year = r.text("ANOPORTARIA");
            if (onlyDigits(ordinance).isEmpty() && allTrim(year).isEmpty()) {
                r.set(CommissionNumber, Value(QStringLiteral("00000000000/")));
                return RowAction::Keep;
            }
            // For example, PORTARIA '15' with year 2020 gives '00000000015/2020', and '15' without
            // a year gives empty text, so that row is logged and skipped.
            const QString number = numberWithYear(11, ordinance, year);
            r.set(CommissionNumber, Value(number));
            if (!number.isEmpty())
                return RowAction::Keep;
            r.error(incompleteNumberDescription(QStringLiteral("Número da Portaria da Comissão de Licitação"),
                                                QStringLiteral("Portaria: ") + ordinance + QStringLiteral(", Ano: ") + year),
                    QStringLiteral("Entre no Módulo Compras > Comissão de Licitação e informe o Número e a Data da "
                                   "Portaria. Licitação: ")
                        + r.derivedText(TenderNumber));
            return RowAction::Skip;
        }),
        Step::routine([](Row& r) {
            // The tender reference is checked only when both derived parts exist. The commission
            // reference always runs, including with the "00000000000/" of tenders without a
            // commission.
            if (!r.derivedText(TenderNumber).isEmpty() && !r.derivedText(ModalityCode).isEmpty())
                r.machinery().checkForeignKey(QStringLiteral("PROCESSO_LICITATORIO"), TenderKey,
                                              {r.derivedText(TenderNumber), r.derivedText(ModalityCode)});
            r.machinery().checkForeignKey(QStringLiteral("COMISSAO_PROC_LICIT"), {QStringLiteral("CMPLIC_NumPortaria")},
                                          {r.derivedText(CommissionNumber)});
            return RowAction::Keep;
        }),
    },
    .columns = OpeningKey + std::vector<Column>{
        {"PLIC_Tipo", text(1), unlessDispensation(col("PLIC_TIPO"))},
        {"PLIC_DataLimEntrProposta", text(10), unlessDispensation([](const Row& r) { return Value(r.text("DTENV")); })},
        {"PLIC_RegistroPreco", text(1), unlessDispensation(col("REGISTROPRECO"))},
        {"PLIC_NomeRespJuridico", text(50),
         [](const Row& r) { return signedByLawyer(r) ? Value(r.text("PARECERRESP")) : Value(QString()); }},
        {"PLIC_NumOAB", text(10),
         [](const Row& r) {
             // Keeps only the digits of the document and pads them to ten; for example, 'SP
             // 12.345' gives '0000012345'.
             return signedByLawyer(r) ? Value(strZero(10, onlyDigits(r.text("PARECERRESPDOC")))) : Value(QString());
         }},
        {"PLIC_ValorEstimado", text(17), asAmount(), derived(EstimatedValue)},
        {"PLIC_ValorCustoCopia", text(17), asAmount(), constant(QStringLiteral("0.00"))},
        {"PLIC_Objeto", text(255), col("DISCR")},
        {"PLIC_Motivo", text(120),
         [](const Row& r) { return isDispensation(r) ? Value(r.text("DISCR")) : Value(QString()); }},
        {"CMPLIC_NumPortaria", text(16), derived(CommissionNumber)},
        {"PLIC_LoteItem", text(1), derived(ItemGroupKind)},
        {"PLIC_ParaMicroEmpresa", integer(), asInteger(), col("MICROEMPRESA")},
        {"PLIC_DataAberturaSessaoPublica", text(10), [](const Row& r) { return Value(r.text("PLIC_DATAABERTURA")); }},
    },
    .hooks = {.beforeBegin = tender::groupItems},
};

// ---------------------------------------------------------------- PROC_LICIT_LOTE

// The item groups of the global tenders of the date with their items.
QString lotQuery(const RunContext& c, bool cancelled)
{
    // Only tenders whose trimmed, uppercased criterion contains GLOBAL, and only items lying in an
    // item group of CADLOTELIC, are joined. The join with CADPROLIC gives one row per item, and
    // these rows are summed or made distinct below. ANOLICITACAO uses processYearSql, the year
    // held in PROCLIC.
    const QString rows = QStringLiteral(
        "SELECT A.NUMLIC, A.PROCLIC, %1 AS EMPRESA, %2 AS PLIC_NUMERO, %3 AS ANOLICITACAO, %4 AS MLIC_CODIGO, "
        "A.DATAE AS PLIC_DATA, D.LOTELIC, D.DESCR, D.MICROEMPRESA, A.COMP, %5 AS PLIC_SITUACAO, F.QUAN1, F.VAMED1 "
        "FROM CADLIC A INNER JOIN CADLOTELIC D ON D.NUMLIC = A.NUMLIC "
        "INNER JOIN CADPROLIC F ON F.NUMLIC = A.NUMLIC AND F.LOTELIC = D.LOTELIC "
        "LEFT JOIN CENTROCUSTO C ON C.CODCCUSTO = A.CODCCUSTO "
        "WHERE %6 AND UPPER(TRIM(A.DISCR7)) LIKE '%GLOBAL%' AND D.LOTELIC IS NOT NULL%7")
        .arg(tender::entitySql(QStringLiteral("C")), tender::numberSql(QStringLiteral("A")),
             tender::processYearSql(QStringLiteral("A")), tender::modalitySql(QStringLiteral("A")),
             tender::latestPublicationSql(QStringLiteral("SITUACAOTCE"), QStringLiteral("A.NUMLIC"),
                                          tender::PublicationGroup::Opening),
             sentOn(QStringLiteral("A"), c),
             cancelled ? QStringLiteral(" AND A.COMP NOT IN (0, 1, 2, 3)") : QString());
    // The same list is used as the select list and the GROUP BY list.
    const QString keys = QStringLiteral("R.NUMLIC, R.PROCLIC, R.EMPRESA, R.PLIC_NUMERO, R.ANOLICITACAO, R.MLIC_CODIGO, "
                                        "R.PLIC_DATA, R.LOTELIC, R.DESCR, R.MICROEMPRESA, R.COMP");
    // Cancelled rows need no sums, so DISTINCT collapses the item rows to one per group.
    // PLIC_SITUACAO is kept here, while the summing branch leaves it out.
    if (cancelled)
        return QStringLiteral("SELECT DISTINCT ") + keys + QStringLiteral(", R.PLIC_SITUACAO FROM (") + rows
            + QStringLiteral(") R ORDER BY R.PROCLIC, R.LOTELIC");
    // For example, items (2 × 1.50) and (4 × null) give a quantity of 6 and a value of 3.00,
    // because COALESCE turns the null product into 0 before the sum.
    return QStringLiteral("SELECT ") + keys
        + QStringLiteral(", SUM(R.QUAN1) AS PLICLOTE_QUANTIDADEITEM, "
                         "SUM(COALESCE(R.QUAN1 * CAST(R.VAMED1 AS NUMERIC(15,5)), 0)) AS PLICLOTE_VALESTIMADO FROM (")
        + rows + QStringLiteral(") R GROUP BY ") + keys + QStringLiteral(" ORDER BY R.PROCLIC, R.LOTELIC");
}

// An empty result only logs a warning, at no row.
const LayoutDescription TenderLotLayout{
    .name = "PROC_LICIT_LOTE",
    .sources = {{.loads = {LoadType::Immediate}, .sql = [](const RunContext& c) { return lotQuery(c, false); }}},
    .whenEmpty = Check{LogStatus::Warning, {}, "ADVERTÊNCIA: Não há Licitações por Lote.",
                       "Este XML não precisará ser gerado. Caso tenha Licitação por Lote, verifique no Compras > "
                       "Licitações > Itens por Lote. Verifique se o lote foi informado nos Itens.",
                       At::NoRow},
    .steps = {
        tender::firstItemGroupLookup(),
        tender::itemGroupOfRow([](const Row& r) { return r.text("LOTELIC"); }),
        PublicationStatusOfRow,
        Check{LogStatus::Error, isEmpty("DESCR"), "Descrição do Lote da Licitação Nº.: {PROCLIC} não Informado e é necessário.",
              "Inclua o Lote nos itens em Compras > 04-Licitações > 04.03-Itens do Lote > Coluna Lote (Caso não tenha "
              "lote cadastrado, será necessário cadastrar um antes)"},
        TenderNumberOfRow,
        ModalityCodeOfRow,
        addToTotal(QStringLiteral("PLICLOTE_VALESTIMADO")),
    },
    .columns = OpeningKey + std::vector<Column>{
        {"PLICLOTE_NumeroLote", integer(), asInteger(), derived(ItemGroupNumber)},
        {"PLICLOTE_DescricaoLote", text(255), col("DESCR")},
        {"PLICLOTE_QuantidadeItem", text(13), asAmount(), col("PLICLOTE_QUANTIDADEITEM")},
        {"PLICLOTE_ValEstimado", text(17), asAmount(), col("PLICLOTE_VALESTIMADO")},
        {"PLICLOTE_LoteMicroEmpresa", text(1), col("MICROEMPRESA")},
    },
    .references = {{"PROC_LICIT_ABERTURA_RETIFIC", OpeningKeyColumns, openingKey, namesItsTender}},
    .hooks = {.afterRows = showTotal(QStringLiteral("PROC_LICIT_LOTE"))},
};

// ---------------------------------------------------------------- CANCELAMENTO_PROC_LICIT_LOTE

const LayoutDescription TenderLotCancellationLayout{
    .name = "CANCELAMENTO_PROC_LICIT_LOTE",
    .sources = {{.loads = {LoadType::Immediate}, .sql = [](const RunContext& c) { return lotQuery(c, true); }}},
    .steps = {
        tender::firstItemGroupLookup(),
        tender::itemGroupOfRow([](const Row& r) { return r.text("LOTELIC"); }),
        PublicationStatusOfRow,
        TenderNumberOfRow,
        ModalityCodeOfRow,
    },
    .columns = OpeningKey + std::vector<Column>{
        {"PLICLOTE_NumeroLote", integer(), asInteger(), derived(ItemGroupNumber)},
        {"CLLIC_Data", text(10), raw(), formattedDate},
        {"CLLIC_Motivo", text(255), cancellationReason()},
    },
    .references = {{"PROC_LICIT_LOTE", OpeningKeyColumns + QStringList{"PLICLOTE_NumeroLote"},
                    [](const Row& r) { return openingKey(r) << r.derivedText(ItemGroupNumber); }, namesItsTender}},
};

// ---------------------------------------------------------------- ITEM_PROC_LICIT

bool withoutElement(const Row& r)
{
    // Rows of modality 07, 14 or 20 write empty ELDE_Codigo, SELDE_Codigo and DELDE_Codigo.
    return onebased::occursIn(r.derivedText(ModalityCode), QStringLiteral("07,14,20"));
}

ValueFn element(const QString& column)
{
    return [column](const Row& r) { return withoutElement(r) ? Value(QString()) : Value(r.text(column)); };
}

bool inItemGroup(const Row& r)
{
    // Text that fails to parse reads as 0, so it counts as outside a group just as "0" does. The
    // PROC_LICIT_LOTE reference is checked only when this test holds.
    return r.derivedText(ItemGroupNumber).toLongLong() != 0;
}

const LayoutDescription TenderItemLayout{
    .name = "ITEM_PROC_LICIT",
    .sources = {{.loads = {LoadType::Immediate},
                 .statement = [](const RunContext& c, const RunState& s) {
                     // GroupedItems is read from the run state when the statement is built, so the
                     // beforeBegin hook groupItems must run first. When grouped, IPLIC_NUMEROITEM
                     // comes from ITEM_AG.
                     return tender::itemQuery(c, s[tender::GroupedItems], tender::ItemRows::Items);
                 }}},
    .steps = {
        tender::firstItemGroupLookup(),
        tender::itemGroupOfRow([](const Row& r) { return r.text("PLICLOTE_NUMEROLOTE"); }),
        PublicationStatusOfRow,
        Check{LogStatus::Warning, isEmpty("UNIDADE"),
              "ADVERTÊNCIA: Unidade de Medida do TCE não informado para o item {DISC1} (Será colocado a Unidade "
              "09-Unidade no campo)",
              "Para colocar a Unidade certa entre no Módulo Conta > Cadastro Auxiliares > 12 - Produtos > Unidade de "
              "Medida de Produtos > Campo Unidade de Medida TCE e verifique!!!"},
        TenderNumberOfRow,
        ModalityCodeOfRow,
        addToTotal(QStringLiteral("IPLIC_VALESTIMADO")),
    },
    .columns = OpeningKey + std::vector<Column>{
        {"PLICLOTE_NumeroLote", integer(), asInteger(), derived(ItemGroupNumber)},
        {"IPLIC_NumeroItem", integer(), asInteger(), col("IPLIC_NUMEROITEM")},
        {"IPLIC_DescricaoItem", text(255), col("DISC1")},
        {"ELDE_Codigo", text(2), element("ELEMENTO")},
        {"SELDE_Codigo", text(2), element("DESDOBRO")},
        {"DELDE_Codigo", text(2), element("SUBDESDOBRO")},
        {"IPLIC_Quantidade", text(13), asAmount(), col("IPLIC_QUANTIDADE")},
        {"IPLIC_UnidadeMedida", text(2),
         [](const Row& r) {
             // An empty UNIDADE, already warned about by the check above, writes '09'. Any other
             // value is padded to two digits. Items with SUBDESDOBRO '00' carry '99' from the
             // query.
             return Value(r.isEmpty("UNIDADE") ? QStringLiteral("09") : strZero(2, r.text("UNIDADE")));
         }},
        {"IPLIC_ValEstimado", text(17), asAmount(), col("IPLIC_VALESTIMADO")},
        {"IPLIC_ItemMicroEmpresa", text(1),
         [](const Row& r) {
             // The micro-firm flag is written only for items in a group, and it defaults to 'N'
             // when empty.
             if (!inItemGroup(r))
                 return Value(QString());
             return Value(r.isEmpty("MICROEMPRESA") ? QStringLiteral("N") : r.text("MICROEMPRESA"));
         }},
    },
    .references = {
        {"PROC_LICIT_ABERTURA_RETIFIC", OpeningKeyColumns, openingKey, namesItsTender},
        {"PROC_LICIT_LOTE", {"PLICLOTE_NumeroLote"}, [](const Row& r) { return QStringList{r.derivedText(ItemGroupNumber)}; },
         inItemGroup},
    },
    .hooks = {.beforeBegin = tender::groupItems, .afterRows = showTotal(QStringLiteral("ITEM_PROC_LICIT"))},
};

// ---------------------------------------------------------------- CANCELAMENTO_ITEM_PROC_LICIT

const LayoutDescription TenderItemCancellationLayout{
    .name = "CANCELAMENTO_ITEM_PROC_LICIT",
    .sources = {{.loads = {LoadType::Immediate},
                 .statement = [](const RunContext& c, const RunState& s) {
                     // Cancelled rows carry no sums, so the grouping only decides whether ITEM or
                     // ITEM_AG fills IPLIC_NUMEROITEM.
                     return tender::itemQuery(c, s[tender::GroupedItems], tender::ItemRows::Cancelled);
                 }}},
    .steps = {
        tender::firstItemGroupLookup(),
        tender::itemGroupOfRow([](const Row& r) { return r.text("PLICLOTE_NUMEROLOTE"); }),
        PublicationStatusOfRow,
        TenderNumberOfRow,
        ModalityCodeOfRow,
    },
    .columns = OpeningKey + std::vector<Column>{
        {"IPLIC_NumeroItem", integer(), asInteger(), col("IPLIC_NUMEROITEM")},
        {"PLICLOTE_NumeroLote", integer(), asInteger(), derived(ItemGroupNumber)},
        {"CILIC_Data", text(10), raw(), formattedDate},
        {"CILIC_Motivo", text(255), cancellationReason()},
    },
    .references = {{"ITEM_PROC_LICIT",
                    OpeningKeyColumns + QStringList{"IPLIC_NumeroItem", "PLICLOTE_NumeroLote"},
                    [](const Row& r) {
                        // The values follow the column names above: the four opening key columns,
                        // then the item number, then the group number.
                        return openingKey(r) << r.text("IPLIC_NUMEROITEM") << r.derivedText(ItemGroupNumber);
                    },
                    namesItsTender}},
    .hooks = {.beforeBegin = tender::groupItems},
};

// Initialising this namespace-scope constant calls registerLayouts during static initialisation;
// its value is not read in this file.
const bool registered = registerLayouts({&TenderOpeningRectificationLayout, &TenderLotLayout, &TenderLotCancellationLayout,
                                         &TenderItemLayout, &TenderItemCancellationLayout});

} // namespace
} // namespace gen
