#pragma once

#include "generator/LoadType.h"

#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <span>

// The catalogue of the layouts: every layout the generation window lists,
// once, with its family, its kind and its mark in the lists; the layouts of
// the window's four lists in their order; and the order in which a load runs
// its producers. The window lists (LayoutLists), the driver's call order
// (ProducerOrder), the layout index and the producers registered by layouts/
// all read it.
namespace gen {

// The generation window's lists, one per load-type family.
enum class WindowList { Planning, Initial, Monthly, Immediate };

// The mark a layout carries in the lists: " (Vetado)" (the court vetoed the
// layout), " (Folha Pagto.)" (the payroll system delivers it) or
// " (Novo 2015)".
enum class ItemMark { None, Vetoed, Payroll, New2015 };

enum class LayoutFamily {
    Documents,                   // documents and legislative decree
    Placeholders,                // placeholder and payroll layouts
    BudgetStructure,
    PlanAndBudgetLaw,
    BudgetChange,
    LegalAct,
    LrfStatement,
    LdoAnnex,
    Commitment,
    Liquidation,
    Payment,
    AdvanceAndPerDiem,
    CarriedOverAndReimbursement,
    Withholding,
    BankAndAccount,
    RevenueForecast,
    RevenueCollection,
    CashAndBankMovement,
    Ledger,
    GeneralRegister,
    TenderProcess,
    TenderDocumentExport,
    TenderOpeningAndItems,
    TenderParticipant,
    PensionFund,
    TenderBid,
    Contract,
    ContractFollowUp,
    AgreementAndConsortium,
    ResponsiblePerson,
    InternalControlAndCouncil,
    StrategicPlan,
    AssetRegister,
    AssetWriteOff,
    AssetLoanAndInventory,
    MaterialAndFleet,
    ActiveDebt,
    PublicDebt,
};

// What runs for a layout: a producer that writes it, or a placeholder that
// only names its file and takes its progress step (the layouts delivered by
// the payroll system, most vetoed ones, and a few left empty here).
enum class LayoutKind { Producing, Placeholder };

struct CatalogueEntry {
    const char* name;
    LayoutFamily family;
    LayoutKind kind;
    ItemMark mark;
    // Placeholders that adjust the payroll system's file: the column they rewrite.
    const char* payrollFileColumn = nullptr;
};

struct FamilyTitle {
    LayoutFamily family;
    const char* title;   // "Commitment layouts", ...
};

// Every layout once, grouped by family, the families in the order of
// layoutFamilyTitles().
std::span<const CatalogueEntry> layoutCatalogue();
// nullptr for a name that is no catalogued layout.
const CatalogueEntry* cataloguedLayout(QStringView name);
std::span<const FamilyTitle> layoutFamilyTitles();

// The layout names of a window list in its order, without their marks.
QStringList windowListLayouts(WindowList list);
// The producers that a load of the list's family calls, in call order.
QStringList windowListRunOrder(WindowList list);

// The list of a load type: planning, initial, monthly and immediate for 0, 1,
// 2 and 8; none for the special loads.
std::optional<WindowList> windowListOf(LoadType t);
// The one layout that a special load offers and produces: DECRETO_LEGISLATIVO
// for the judgment load, DOCUMENTO_DIVERSO for the others; empty for the
// loads with a list.
QString specialLoadLayout(LoadType t);

} // namespace gen
