#pragma once

// A layout producer is data.
// =========================
//
// Each court layout is described once, as a LayoutDescription, in the file of its
// domain under layouts/ (BudgetLayouts.cpp, CommitmentLayouts.cpp, ...), and registered by
// name. One engine (runLayout, ProducerEngine.h) runs every description the
// same way, the anatomy of every producer:
//
//   1. `layoutFile` := the file; `primaryKeyColumns` := `primaryKey`. A layout with
//      no source for the run's load type, or that does not `serve` the run,
//      only takes its progress step (nothing is deleted, no row is listed);
//   2. a new RunState for this run; `hooks.beforeBegin` (may set values the
//      statement reads);
//   3. `beginLayout` (not ticked, or the run cancelled: stop here);
//      `stopAfterBegin` may then stop the layout by design (below);
//   4. `hooks.beforeQuery`; the rows: `openSource` with the source's statement (entity filter as given),
//      or the source's `rows` (a side data packet, a routine's record set);
//   5. the `standardFiles` are loaded; `beforeLoop` runs;
//   6. no rows and a `whenEmpty` check: that entry is logged (row 0) and
//      nothing is appended;
//   7. per source row, everything that logs before the columns are assigned
//      (so that a value the formatter cannot read never hides the row's
//      entries): the `attachment` name (the derived AttachmentFileName, `Row::attachmentName`), the ordered
//      `steps` (checks, derived values, lookups, routines, in the family's
//      order; a routine may skip the row), the `checks` in order; then the
//      silent key drop (`dropRepeatedKey`), the
//      `columns` (value -> formatter -> kept as the dataset keeps it), the
//      `references`, the append, `nextRow`. A row that fails a check is
//      still appended: an error keeps the whole file out (a check with
//      `onFail` Skip leaves its row out instead, after the row's checks);
//   8. the `afterLoop` checks with the run state; `afterRows`; `beforeClose`; the rows put
//      in `saveOrder`; `closeLayout`.
//
// Row work has one place, `steps`, in the family's order. `checks` stays
// beside it for the plain checks that come after every step: written after
// the columns, one line per check, as the family tables list them. A check
// that must run before a derived value or a routine goes in `steps`.
//
// Checks and templates may name a layout column ("{@UNOR_Codigo}",
// `duplicateOf`) before the columns are assigned: the column is then computed
// for the row on demand.
//
// Stopping. A producer whose family says it stops without a file (the PPA
// execution layout outside April, August and December; a side file that is
// missing) says so with `stopAfterBegin` or a `rows` source answering no
// rows: its file-list row is finished with no rows and no log entry of its
// own, and the file of an earlier run stays removed. A producer that returns
// between `beginLayout` and `closeLayout` for any other reason is unexpected:
// `finishProducer` logs a warning for it and finishes its row.
//
// A description reads as the family's tables do, one line per column and per
// check, with the texts of the system byte for byte (layouts/BudgetLayouts.cpp):
//
//     const LayoutDescription ORGAO{
//         .name = "ORGAO",
//         .sources = {{.sql = orgaoQuery}},        // every load type; entity filter on
//         .columns = {
//             {"ORG_Codigo", text(2), col("ORG_CODIGO")},        // asText(2)
//             {"ORG_Nome", text(120), col("ORG_NOME")},
//         },
//         .checks = {
//             {LogStatus::Error, isEmpty("ORG_NOME"), "Nome do Orgão não pode ser vazio (Orgão:{ORG_CODIGO})",
//              ExpenseTableMenu},
//             {LogStatus::Error, duplicateOf({"ORG_Codigo"}),
//              "Código do Orgão em Duplicidade (Entidade : {EMPRESA} - Orgão: {ORG_CODIGO})", ...},
//         },
//     };
//     const bool registered = registerLayouts({&ORGAO});
//
// Sources. One per group of load types (`loads`, empty for all), each a
// function of the RunContext returning the statement. Values the user typed
// or the data hold enter it through sql::quotedStr or as `params` for its "?"
// markers; the period codes and the year are the run's own. The statement names its columns after the layout's
// (A.NEMPG AS EMP_NUMERO) and returns EMPRESA when the entity filter is on.
//
// Values. A column's value is a function of the Row (LayoutRow.h): `col` (a
// source column, typed as it came), `zero` (`strZero`), `constant`, `derived`
// (a value of a derive step; the names several families share are in
// DerivedNames.h), `attachment()`,
// or any lambda returning a Value or a QString. The formatter (`asText(n)`,
// `asAmount()`, `asDate()`, `asInteger()`, or `raw()` for none; a text
// column without one takes `asText` of its size) turns it into the file's text; the column keeps it
// as the dataset stores it (texts cut to their size, integers read).
//
// Texts. Descriptions and how-to-fix texts are templates: "{NAME}" is a
// derived value, else a source column in its text form; "{@Name}" a layout
// column as the file holds it. A lambda returning the text serves the rare
// text a template cannot say.
//
// Conditions. `isEmpty`, `isBlank`, `longerThan`, `equals`, `attachmentMissing`,
// `duplicateOf` (a row with the same layout columns is already in the file) or
// any lambda of the Row; combine them with !, && and ||. Warnings are checks
// with the status LogStatus::Warning; `At::NoRow` logs row number 0.
//
// Lookups. Derive steps and hooks reach the shared routines through
// `row.machinery()`: lawReference, supplierName, checkForeignKey,
// readLayoutFile; standard files listed in `standardFiles` are searched with
// `row.standardHas` / `row.standardFind`. Entries go to the log with
// `row.error` / `row.warning`.
//
// Exceptions. The hooks serve the few layouts whose family says more than this
// anatomy; each use says in a comment why it is there. A producer that cannot
// be described at all registers a plain function (registerProducer) that
// calls the machinery in the same order.
//
// A test prepares every registered source statement against the fixture
// schema for each load type it serves (tests/generator/ProducerEngineTest.cpp).

#include "generator/DerivedNames.h"
#include "generator/GenerationLog.h"
#include "generator/LayoutDataset.h"
#include "generator/LayoutRow.h"
#include "generator/LoadType.h"
#include "generator/RunContext.h"
#include "generator/ValueFormatter.h"

#include <QString>
#include <QStringList>
#include <concepts>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace gen {


struct Check;

// ---------------------------------------------------------------- load types

class LoadSet {
public:
    LoadSet() = default;                                // every load type
    LoadSet(std::initializer_list<LoadType> loads);
    bool contains(LoadType t) const { return m_bits == 0 || (m_bits & (1u << loadTypeIndex(t))); }
    bool isAll() const { return m_bits == 0; }

private:
    unsigned m_bits = 0;
};

// Rows that do not come from one statement: a side data packet or a record
// set built by a routine. No value (std::nullopt) stops the layout by design
// (the routine has logged what the family says; see `stopAfterBegin`).
using RowsFn = std::function<std::optional<SourceRows>(LayoutMachinery&, RunState&)>;

// The source of a layout for some load types: a statement (`sql`, or
// `statement` when it reads the run state a `beforeBegin` hook set), or rows
// from elsewhere (`rows`), which pass through the same per-row anatomy.
struct Source {
    LoadSet loads = {};                                 // empty: every load type
    std::function<QString(const RunContext&)> sql = {};
    bool entityFilter = true;                           // rows of the chosen entity only (needs EMPRESA)
    std::function<QString(const RunContext&, const RunState&)> statement = {};
    // Values for the statement's "?" markers, in order (the run's entity
    // code, ...); none when empty.
    std::function<QList<Value>(const RunContext&)> params = {};
    RowsFn rows = {};
    QString memo = {};                                  // shown in the SQL memo in place of a statement (`rows`)
};

// A side data packet as row source: the file named by `path`; when it is
// missing, `whenMissing` is logged (row 0) and the layout stops by design.
//
//     .sources = {{.loads = {LoadType::Monthly},
//                  .rows = sidePacket([](const RunContext& c) { return c.dataFolder + "PPAExecucao.XML"; },
//                                     Check{LogStatus::Error, {}, "Não foi encontrado o PPA Execução ...", "Menu Aplic > ..."}),
//                  .memo = " Os Resultados estão em XML de Lançamento MANUAL "}},
//     .sources = {{.statement = [](const RunContext& c, const RunState& s) {   // after a beforeBegin hook
//                      return itemQuery(c, s[GroupedItems]); }}},
RowsFn sidePacket(std::function<QString(const RunContext&)> path, Check whenMissing);

// ---------------------------------------------------------------- columns

struct ColumnType {
    LayoutField::Kind kind = LayoutField::Kind::Text;
    int size = 0;
};
inline ColumnType text(int size) { return {LayoutField::Kind::Text, size}; }
inline ColumnType integer() { return {LayoutField::Kind::Integer, 0}; }

// The value formatter of a column (ValueFormatter.h): a kind and a width, or none.
struct Format {
    std::optional<FormatKind> kind = {};
    int width = 0;
};
inline Format asText(int width) { return {FormatKind::Text, width}; }            // the first `width` characters
inline Format asAmount(int decimals = 2) { return {FormatKind::Amount, decimals}; } // 2 decimals, or 1
inline Format asDate() { return {FormatKind::Date, 10}; }                        // dd/mm/yyyy
inline Format asInteger() { return {FormatKind::Integer, 0}; }                   // the value as it is
inline Format raw() { return {}; }   // the value's text, unformatted

using ValueFn = std::function<Value(const Row&)>;

ValueFn col(const QString& column);                 // a source column
ValueFn zero(const QString& column, int digits);    // strZero(digits, the column's text)
ValueFn constant(const QString& text);
ValueFn derived(const QString& name);               // a value of a derive step
ValueFn attachment();                               // the row's attachment name (`Row::attachmentName`)

// A layout column. Without a formatter, a text column keeps the first
// characters of its size (`asText` of its size) and an integer column its
// value as it is (`asInteger`):
//     {"ORG_Codigo", text(2), col("ORG_CODIGO")},
//     {"EMP_Valor", text(17), asAmount(), col("EMP_VALOR")},
struct Column {
    Column(QString name, ColumnType type, ValueFn value);
    Column(QString name, ColumnType type, Format format, ValueFn value)
        : name(std::move(name)), type(type), format(format), value(std::move(value))
    {
    }

    QString name;
    ColumnType type;
    Format format;
    ValueFn value;
};

// ---------------------------------------------------------------- texts

// A log text: a template with {NAME} / {@Column} placeholders, or a function.
class Text {
public:
    Text() = default;
    Text(const char* utf8) : Text(QString::fromUtf8(utf8)) {}
    Text(const QString& templ);
    template <typename F>
        requires std::invocable<const F&, const Row&> && std::convertible_to<std::invoke_result_t<const F&, const Row&>, QString>
    Text(F f) : m_fn([f](const Row& r) { return QString(f(r)); }) {}

    QString render(const Row& row) const;
    // The text when no row is concerned (placeholders are not allowed then).
    QString plain() const;

private:
    struct Piece {
        bool name = false;
        QString text;
    };
    std::vector<Piece> m_pieces;
    std::function<QString(const Row&)> m_fn;
};

// ---------------------------------------------------------------- conditions

class Condition {
public:
    using Test = std::function<bool(const Row&)>;
    Condition() = default;                              // never true
    template <typename F>
        requires std::invocable<const F&, const Row&> && std::convertible_to<std::invoke_result_t<const F&, const Row&>, bool>
    Condition(F f) : m_test(std::move(f)) {}

    // True when a row with the same values in these layout columns is already
    // in the layout dataset (the rows appended so far in this layout).
    static Condition duplicateOf(QStringList layoutColumns);

    bool isDuplicateCheck() const { return !m_duplicateColumns.isEmpty(); }
    const QStringList& duplicateColumns() const { return m_duplicateColumns; }
    bool test(const Row& row) const { return m_test && m_test(row); }

    friend Condition operator!(const Condition& c);
    friend Condition operator&&(const Condition& a, const Condition& b);
    friend Condition operator||(const Condition& a, const Condition& b);

private:
    Test m_test;
    QStringList m_duplicateColumns;
};

Condition always();
Condition isEmpty(const QString& column);             // the source column's text is empty
Condition isBlank(const QString& column);             // ... empty or blanks only
Condition longerThan(const QString& column, int characters);
Condition equals(const QString& column, const QString& text);
Condition attachmentMissing();                        // the row's attachment is not in the load-type folder
Condition attachmentNameStartsWith(const QString& prefix);   // the name format of the family
inline Condition duplicateOf(QStringList layoutColumns) { return Condition::duplicateOf(std::move(layoutColumns)); }

// ---------------------------------------------------------------- checks

// Where a check's entry points: the source row, or no row (0).
enum class At { CurrentRow, NoRow };

enum class RowAction { Keep, Skip };

struct Check {
    LogStatus status = LogStatus::Error;
    Condition when = {};
    Text description = {};
    Text howToFix = {};
    At at = At::CurrentRow;
    RowAction onFail = RowAction::Keep;                 // Skip: a failing row is logged and not appended
};

// A referential check (warning) against a parent layout written earlier in the run.
struct Reference {
    QString parent = {};                                // "CADASTRO_GERAL"
    QStringList keyColumns = {};                        // the parent's columns
    std::function<QStringList(const Row&)> values = {}; // the row's values, in order
    Condition when = always();
};
// The values of layout columns of the row ("@" not needed).
std::function<QStringList(const Row&)> outputs(QStringList layoutColumns);

// The attachment name of a row: prefix + `year` + `monthCode` + "_" + five digits +
// ".PDF"; or, with `column`, the name stored in that register column, taken
// unchanged (blanks around it left out).
//
//     .attachment = AttachmentName{"LEI_", byColumn("LEI_NUMERO")},
//     .attachment = AttachmentName{.column = "NTFSC_ARQUIVO"},
struct AttachmentName {
    QString prefix = {};                                // "LEI_"
    std::function<QString(const Row&)> number = {};     // the five digits
    QString column = {};                                // a register column holding the name
};

std::function<QString(const Row&)> byRecNo();                          // intZero 5 of the row number
std::function<QString(const Row&)> byColumn(const QString& column);    // strZero 5 of a source column

// A value computed for the row before its columns (named, read by `derived`
// and by the placeholders). It may log through the row.
struct Derive {
    QString name = {};
    std::function<Value(Row&)> compute = {};
};

// Attachments the user keeps in the attachments folder (NOTAS of the year
// data folder) rather than in the load-type folder. `copyFromNotes` is a row
// step: when `when` holds for the row, the row's attachment found in
// NOTAS is copied (not moved) into the load-type folder, over a file of that
// name there; its value says whether it was copied (false: not in NOTAS), and
// "<name>.Caminho" holds the NOTAS path looked for (for the texts). With
// `onlyWhenMissing` a file already in the load-type folder is left as it is.
// A copy that fails keeps the file of that name as it was and is logged as
// an error of the layout naming the source, the target and the system's
// reason (with `howToFixFailedCopy`); its value is left empty and the row
// goes on.
//
//     .steps = {
//         Check{LogStatus::Warning, !attachmentMissing() && !attachmentNameStartsWith("CONTAC"), "Nome do Arquivo ...", ...},
//         copyFromNotes("NOTAS", !attachmentMissing() && attachmentNameStartsWith("CONTAC")),
//         Check{LogStatus::Warning, equals("NOTAS", "False") , "Não foi encontrado no Caminho \"{NOTAS.Caminho}\" ...", ...},
//     },
Derive copyFromNotes(const QString& name, Condition when, bool onlyWhenMissing = false,
                     QString howToFixFailedCopy = {});
// The path of a file in the attachments folder (NOTAS), as the year data folder names it.
QString notesPath(const RunContext& run, const QString& fileName);

// A parameterized query run for each row, prepared once per run of the
// layout. The first result row's columns become derived values named
// "<name>.<COLUMN>" (column names as the statement gives them), and `name`
// itself says whether a row was found (a Bool). With `skipWhenMissing` a row
// for which nothing is found is left out silently (no entry, not appended).
// The answer for a set of parameter values is kept for the rest of the layout
// run, as the run only reads the accounting tables; a lookup of what the run
// itself writes says so with `readsWhatTheRunWrites` and is asked each row.
// With `when`, only the rows for which it holds ask; for the others the
// lookup counts as finding nothing (its values null), without a query.
//
//     Step::lookup({.name = "NOTA_FISCAL", .sql = InvoiceSql, .params = liquidationOfRow,
//                   .when = equals("LIQ_TIPODOCUMENTOHABIL", "1")}),   // only invoices need one
//
//     Step::lookup({.name = "PLANO",
//                   .sql = "SELECT CONPLA_TCE FROM CONPLA WHERE CONTA = ?",
//                   .params = [](const Row& r) { return QList<Value>{r.value("CONTA")}; },
//                   .skipWhenMissing = true}),
//     Check{LogStatus::Error, isEmpty("PLANO.CONPLA_TCE"), ...},
struct Lookup {
    QString name = {};
    QString sql = {};
    std::function<QList<Value>(const Row&)> params = {};
    bool skipWhenMissing = false;
    bool readsWhatTheRunWrites = false;
    Condition when = always();
};

// One step of a row, in the order the family gives: a check, a derived value,
// a per-row lookup, or a routine that logs by itself (lawReference,
// checkForeignKey ...), which may leave the row out silently (Skip).
//
//     .steps = {
//         Check{LogStatus::Error, isEmpty("PRG_OBJETIVO"), "Objetivo do Programa não pode ser vazio", TargetsMenu},
//         Derive{LawNumber, planLaw},            // lawReference logs its own warning here
//     },
class Step {
public:
    Step(Check check);
    Step(Derive derive);
    static Step lookup(Lookup lookup);
    static Step routine(std::function<RowAction(Row&)> routine);

    const Check* check() const { return m_check.get(); }
    const Derive* derive() const { return m_derive.get(); }
    const Lookup* lookupQuery() const { return m_lookup.get(); }
    const std::function<RowAction(Row&)>& routineFn() const { return m_routine; }

private:
    Step() = default;
    std::shared_ptr<const Check> m_check;
    std::shared_ptr<const Derive> m_derive;
    std::shared_ptr<const Lookup> m_lookup;
    std::function<RowAction(Row&)> m_routine;
};

// Silent key drop: a row whose key columns (layout columns, as the file holds
// them) are already in the file is left out without a log entry and counted
// as ignored; the count and `caption` of the last dropped row are shown in the
// window's ignored-rows caption. The first row met wins. (`duplicateOf`, a
// check, logs the repeated row instead.)
//
//     .dropRepeatedKey = KeyDrop{{"ESPRC_Codigo", "PVRC_MesReferencia"},
//                                " Conta Ignorada duplicada - Conta: {@ESPRC_Codigo}"},
//
// Where rows under one key hold different amounts to be added up, `merge`
// may fold a repeated row into the record written under its key instead: it
// gets that record's position in the dataset and answers true when it took
// the row (which is then neither appended nor counted as dropped).
struct KeyDrop {
    QStringList columns = {};
    Text caption = {};
    std::function<bool(LayoutDataset& dataset, int record, const Row& row)> merge = {};
    // What the family does besides counting a dropped row (a developer's
    // trace of the rows left out); none when empty.
    std::function<void(const Row&)> onDrop = {};
};

// A check run once after the last row, with the run state the rows left
// (sums, flags, "seen" sets). Logged with row 0, or with the last row's
// number when `at` is At::CurrentRow.
//
//     .afterLoop = {{LogStatus::Error, [](const RunState& s, const RunContext& run) {
//                        return run.monthCode == "12" && !s[HasClosingEntries]; },
//                    "É obrigatório enviar o tipo ...", "..."}},
struct FinalCheck {
    LogStatus status = LogStatus::Error;
    std::function<bool(const RunState&, const RunContext&)> when = {};
    QString description = {};
    QString howToFix = {};
    At at = At::NoRow;
};

struct Hooks {
    // Before the layout is begun (`beginLayout`) and its statement built: sets
    // run-state values a `statement` reads (how tender items are grouped).
    //     .hooks = {.beforeBegin = [](LayoutMachinery& m, RunState& s) {
    //         s[GroupedItems] = groupsItems(m); }},
    std::function<void(LayoutMachinery&, RunState&)> beforeBegin = {};
    // Once the layout is begun (ticked, not stopped) and before its rows are
    // read: whole-layout checks the family runs ahead of its query (logged
    // with row 0; unlike `beforeBegin`, they count as entries of the layout).
    std::function<void(LayoutMachinery&, RunState&)> beforeQuery = {};
    // Whole-layout work before the first row (checks logged with row 0).
    std::function<void(LayoutMachinery&, const SourceRows&)> beforeLoop = {};
    // After the last row and the `afterLoop` checks, also when there was no
    // row: whole-layout work on what the rows left in the run state (a running
    // total shown to the user, a trace file of the dropped rows).
    std::function<void(LayoutMachinery&, RunState&)> afterRows = {};
    // Just before the file is written (an order, a last check).
    std::function<void(LayoutMachinery&, LayoutDataset&)> beforeClose = {};
};

// ---------------------------------------------------------------- the layout

struct LayoutDescription {
    QString name = {};                                  // producer name: "ORGAO"
    QString file = {};                                  // layout file; empty: name + ".XML"
    std::vector<Source> sources = {};                   // the first that serves the run's load type is used
    QString primaryKey = {};                            // `primaryKeyColumns`: ";"-separated layout columns
    std::function<bool(const RunContext&)> serves = {}; // empty: every run the sources serve
    QStringList standardFiles = {};                     // loaded before the loop (names as the family writes them)
    std::optional<AttachmentName> attachment = {};
    std::optional<Check> whenEmpty = {};                // logged (row 0) when the source has no rows; nothing appended
    std::vector<Step> steps = {};                       // the row's checks and routines, in order, before `checks`
    std::vector<Column> columns = {};
    std::vector<Check> checks = {};                     // after every step (see the anatomy, 7)
    std::vector<Reference> references = {};
    std::optional<KeyDrop> dropRepeatedKey = {};
    std::vector<FinalCheck> afterLoop = {};
    // The dataset's index: the file's rows sorted by these layout columns
    // (stable), e.g. {"ECTCE_CODIGO", "TMC_CODIGO", "MCC_DATA"}.
    QStringList saveOrder = {};
    // Stopping by design: true after the layout was begun ends it with no
    // file, no `closeLayout` and no log entry of its own (the earlier file was
    // removed by `beginLayout`). Not to be confused with an unexpected early
    // return, which `finishProducer` reports with a warning.
    //     .stopAfterBegin = [](LayoutMachinery& m, RunState&) {
    //         return !(m.run().load == LoadType::Monthly && QStringLiteral("04,08,12").contains(m.run().monthCode)); },
    std::function<bool(LayoutMachinery&, RunState&)> stopAfterBegin = {};
    Hooks hooks = {};

    QString fileName() const { return file.isEmpty() ? name + QStringLiteral(".XML") : file; }
    // The source for a run, or null when the layout has none for its load type.
    const Source* sourceFor(const RunContext& run) const;
    std::vector<LayoutField> fields() const;
};

// The value column `index` of the row holds as the layout dataset stores it:
// its value through its formatter, cut to the field's size (a number for an
// integer column, null for an empty one).
Value storedColumnValue(const LayoutDescription& spec, size_t index, const Row& row);
// The same as text.
QString storedColumnText(const LayoutDescription& spec, size_t index, const Row& row);
// The text of a value as the layout dataset stores it.
QString storedText(const Value& stored);

} // namespace gen
