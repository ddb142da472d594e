#pragma once

// A layout producer is data.
// =========================
//
// Each court layout is described once, as a LayoutDescription, in the file of its
// domain under layouts/ (budget.cpp, commitments.cpp, ...), and registered by
// name. One engine (runLayout, ProducerEngine.h) runs every description the
// same way, the anatomy of every producer:
//
//   1. `ArqXML` := the file; `VarChavePrimaria` := `primaryKey`. A layout with
//      no source for the run's load type, or that does not `serve` the run,
//      only takes its progress step (nothing is deleted, no row is listed);
//   2. `CRIAR_ARQ` (not ticked, or the run cancelled: stop here);
//   3. `SQL` with the source of the run's load type (entity filter as given);
//   4. the `standardFiles` are loaded; `beforeLoop` runs;
//   5. no rows and a `whenEmpty` check: that entry is logged (row 0) and
//      nothing is appended;
//   6. per source row: the `attachment` name (into `VarArqPDF`), the `derive`
//      steps in order, `deriveRow` (which may skip the row), the `columns`
//      (value -> formatter -> kept as the dataset keeps it), the `checks` in
//      order, the `references`, the append, `Incrementar`. A row that fails a
//      check is still appended: an error keeps the whole file out (a check
//      with `onFail` Skip leaves its row out instead, after the row's checks);
//   7. `beforeClose`, `Fecha_arq`, `afterClose`.
//
// A description reads as the family's tables do, one line per column and per
// check, with the texts of the system byte for byte (layouts/budget.cpp):
//
//     const LayoutDescription ORGAO{
//         .name = "ORGAO",
//         .sources = {{.sql = orgaoQuery}},        // every load type; entity filter on
//         .columns = {
//             {"ORG_Codigo", text(2), S(2), col("ORG_CODIGO")},
//             {"ORG_Nome", text(120), S(120), col("ORG_NOME")},
//         },
//         .checks = {
//             {ERRO, isEmpty("ORG_NOME"), "Nome do Orgão não pode ser vazio (Orgão:{ORG_CODIGO})",
//              MenuTabelaDespesa},
//             {ERRO, duplicateOf({"ORG_Codigo"}),
//              "Código do Orgão em Duplicidade (Entidade : {EMPRESA} - Orgão: {ORG_CODIGO})", ...},
//         },
//     };
//     const bool registered = registerLayouts({&ORGAO});
//
// Sources. One per group of load types (`loads`, empty for all), each a
// function of the RunContext returning the statement. Values the user typed
// or the data hold enter it through sql::quotedStr; the period codes and the
// year are the run's own. The statement names its columns after the layout's
// (A.NEMPG AS EMP_NUMERO) and returns EMPRESA when the entity filter is on.
//
// Values. A column's value is a function of the Row (LayoutRow.h): `col` (a
// source column, typed as it came), `zero` (`StrZero`), `constant`, `derived`
// (a value of a derive step), `var` (a ProducerVars member), `attachment()`,
// or any lambda returning a Value or a QString. The formatter (`S`, `V`, `D`,
// `I`, or `raw()` for none) turns it into the file's text; the column keeps it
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
// with the status ADVERTENCIA; `At::NoRow` logs row number 0.
//
// Lookups. Derive steps and hooks reach the shared routines through
// `row.machinery()`: VerificaLEI, AchaCNPJFornecedor, ValidaChaveEstrangeira,
// AbreXML; standard files listed in `standardFiles` are searched with
// `row.standardHas` / `row.standardFind`. Entries go to the log with
// `row.error` / `row.warning`.
//
// Exceptions. The hooks serve the few layouts whose family says more than this
// anatomy; each use says in a comment why it is there. A producer that cannot
// be described at all registers a plain function (registerProducer) that
// calls the machinery in the same order.
//
// A test prepares every registered source statement against the fixture
// schema for each load type it serves (tests/gencore/ProducerEngineTest.cpp).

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
#include <optional>
#include <vector>

namespace gen {

// The status column of the family tables.
inline constexpr LogStatus ERRO = LogStatus::Error;
inline constexpr LogStatus ADVERTENCIA = LogStatus::Warning;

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

// The source query of a layout for some load types.
struct Source {
    LoadSet loads = {};                                 // empty: every load type
    std::function<QString(const RunContext&)> sql = {};
    bool entityFilter = true;                           // rows of the chosen entity only (needs EMPRESA)
};

// ---------------------------------------------------------------- columns

struct ColumnType {
    LayoutField::Kind kind = LayoutField::Kind::Text;
    int size = 0;
};
inline ColumnType text(int size) { return {LayoutField::Kind::Text, size}; }
inline ColumnType integer() { return {LayoutField::Kind::Integer, 0}; }

// The value formatter of a column: a kind and a width, or none.
struct Format {
    std::optional<FormatKind> kind = {};
    int width = 0;
};
inline Format S(int width) { return {FormatKind::Text, width}; }
inline Format V(int width = 2) { return {FormatKind::Amount, width}; }
inline Format D(int width = 10) { return {FormatKind::Date, width}; }
inline Format I(int width = 0) { return {FormatKind::Integer, width}; }
inline Format raw() { return {}; }   // the value's text, unformatted

using ValueFn = std::function<Value(const Row&)>;

ValueFn col(const QString& column);                 // a source column
ValueFn zero(const QString& column, int digits);    // StrZero(digits, the column's text)
ValueFn constant(const QString& text);
ValueFn derived(const QString& name);               // a value of a derive step
ValueFn var(QString ProducerVars::*member);         // a per-row value of the family routines
ValueFn attachment();                               // the row's attachment name (`VarArqPDF`)

struct Column {
    QString name = {};
    ColumnType type = {};
    Format format = {};
    ValueFn value = {};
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
Condition attachmentMissing();                        // `VarArqPDF` is not in the load-type folder
inline Condition duplicateOf(QStringList layoutColumns) { return Condition::duplicateOf(std::move(layoutColumns)); }

// ---------------------------------------------------------------- checks

// Where a check's entry points: the source row, or no row (0).
enum class At { CurrentRow, NoRow };

enum class RowAction { Keep, Skip };

struct Check {
    LogStatus status = ERRO;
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

// The attachment name of a row: prefix + `Ano` + `Mes` + "_" + five digits + ".PDF".
struct AttachmentName {
    QString prefix = {};                                // "LEI_"
    std::function<QString(const Row&)> number = {};     // the five digits
};
std::function<QString(const Row&)> byRecNo();                          // IntZero 5 of the row number
std::function<QString(const Row&)> byColumn(const QString& column);    // StrZero 5 of a source column

// A value computed for the row before its columns (named, read by `derived`
// and by the placeholders). It may log through the row.
struct Derive {
    QString name = {};
    std::function<Value(Row&)> compute = {};
};

struct Hooks {
    // Whole-layout work before the first row (checks logged with row 0).
    std::function<void(LayoutMachinery&, const SourceRows&)> beforeLoop = {};
    // Row work the declarative parts cannot say; Skip leaves the row out.
    std::function<RowAction(Row&)> deriveRow = {};
    // Just before the file is written (an order, a last check).
    std::function<void(LayoutMachinery&, LayoutDataset&)> beforeClose = {};
    // After the file is written (side effects stated by the family).
    std::function<void(LayoutMachinery&, const LayoutDataset&)> afterClose = {};
};

// ---------------------------------------------------------------- the layout

struct LayoutDescription {
    QString name = {};                                  // producer name: "ORGAO"
    QString file = {};                                  // layout file; empty: name + ".XML"
    std::vector<Source> sources = {};                   // the first that serves the run's load type is used
    QString primaryKey = {};                            // `VarChavePrimaria`: ";"-separated layout columns
    std::function<bool(const RunContext&)> serves = {}; // empty: every run the sources serve
    QStringList standardFiles = {};                     // loaded before the loop (names as the family writes them)
    std::optional<AttachmentName> attachment = {};
    std::vector<Derive> derive = {};
    std::optional<Check> whenEmpty = {};                // logged (row 0) when the source has no rows; nothing appended
    std::vector<Column> columns = {};
    std::vector<Check> checks = {};
    std::vector<Reference> references = {};
    Hooks hooks = {};

    QString fileName() const { return file.isEmpty() ? name + QStringLiteral(".XML") : file; }
    // The source for a run, or null when the layout has none for its load type.
    const Source* sourceFor(const RunContext& run) const;
    std::vector<LayoutField> fields() const;
};

} // namespace gen
