#pragma once

#include "platform/data/Value.h"
#include "registers/engine/Attachment.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QPair>
#include <functional>
#include <optional>

// The description of a register window: what it shows, what it checks and how
// it saves. One register engine (RegisterController for the logic,
// RegisterForm for the screen) runs every description.
namespace reg {

class QueryRunner;

// How a register window speaks: through the standard dialog, reporting
// success, or through system boxes, silent on success; a settings window
// (rows changed, never added or deleted) only reports a refused save.
enum class MessageStyle { StandardDialog, SystemBoxes, Settings };

// How a control edits its field.
enum class Editor {
    Code,        // integer shown, never editable (the register's own key)
    Entity,      // entity code edit with pick button; left: entity lookup
    StdCode,     // code of a standard file, pick button and description label
    RegisterCode,// code of another register, pick button and description label
    PickCode,    // code of another register with a pick button, no label
    Text,        // plain edit
    Masked,      // masked edit (mask in FieldDescription::mask)
    Date,        // masked date edit "99/99/9999"
    List,        // drop-down list of fixed items
    Integer,     // numeric edit without decimals
    LawNumber,   // law number edit with the law pick button
    LawYear,     // law year edit (filled by the law pick too)
    Radio,       // radio group of fixed items in two columns (items as for List)
    Check,       // check box captioned with the field's caption: items[0] stored ticked, items[1] unticked
    Memo,        // multi-line text editor (Enter starts a new line)
    Spin,        // integer spin edit from 0 to FieldDescription::maximum; typing allowed, blank while empty
};

// Amount: an exact decimal typed with the regional separators.
enum class ValueKind { Integer, Text, Date, Amount };

// A drop-down item: its text, and what the field stores when it is chosen
// (empty: the item's whole text).
struct ListItem {
    QString text{};
    QString stored{};
    QString storedValue() const { return stored.isEmpty() ? text : stored; }
};

class StandardFiles;
class RegisterView;
class MessagePolicy;

struct FieldDescription {
    QString field{};            // column of the register's table
    QString caption{};          // label beside the control
    Editor editor = Editor::Text;
    ValueKind kind = ValueKind::Text;
    int maxLength = 0;        // characters the control takes (0: the column's)
    QString mask{};             // edit mask (Masked); literals are stored with the digits
    QList<ListItem> items{};    // List and Radio
    QString lookup{};           // name of the LookupDescription of a code edit
    bool navigates = true;    // Enter/Down/Up move the focus from this control
    bool calendar = false;    // a date edit with a calendar button
    // An integer the table keeps as text of this many digits, zero-filled
    // ("01180"); the control shows the plain number (0: kept as it is).
    int zeroPad = 0;
    bool readOnly = false;    // shown, never edited nor written
    QString tab{};              // caption of the tab that holds the control (empty: above the tabs)
    QString group{};            // caption of the frame (in its tab) that holds the control; a tab's frames stand side by side
    bool besidePrevious = false; // on the line of the previous control, without a caption of its own
    QString hint{};             // the control's hint (lines separated by "\r")
    int visibleItems = 0;       // List: lines the open list shows (0: the default)
    QString displayFormat{};    // Decimal: the picture its edit shows ("###,###,##0.00")
    // Amount: the digits after the point the value may carry (unset: those of
    // its column; a floating-point column sets none). More are refused.
    std::optional<int> decimals{};
    // A list not bound to its column: showing a row leaves it as it is and
    // "Confirmar" does not read it; choosing an item writes the item's stored
    // value into the column (an item with an empty text writes nothing), and
    // the window sets it from the current row when shown, after a save and
    // when a grid cell is clicked (the item whose stored value is the column's).
    bool unbound = false;
    int itemForEmpty = -1;      // unbound list: the item shown for an empty column (-1: none)
    // Items built when the window is shown (from a standard file), in place of `items`.
    std::function<QList<ListItem>(StandardFiles&)> loadItems{};
    bool digitsOnly = false;    // the edit takes digits only (a number kept as text)
    int maximum = 0;            // Spin: the greatest value it takes
    // A pick button for the field's lookup beside the control (unset: as the
    // editor has one): the law's pick beside its year rather than its number.
    std::optional<bool> pickButton{};
    bool emphasisedDescription = false;   // the description label in green bold italics
};

// The test of a required field on "Confirmar": the control's text counts as
// empty when blank, and a masked control when it holds none of its digits.
struct RequiredCheck {
    QString field{};
    QString message{};          // the exact text shown
    // A test of its own in place of the blank test (true: passed); it only reads.
    std::function<bool(const RegisterView&)> test{};
    // A step run once the test has passed, before the next check: it puts
    // the controls in the form they are kept in (a number padded, fields the
    // row does not need emptied).
    std::function<void(RegisterView&)> normalise{};
};

// The law named by number and year must exist in the law register.
struct LawCheck {
    QString numberField{};
    QString yearField{};
    QString message = QStringLiteral("Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!");
    // Tested after this many required checks, the rest after it (-1: after
    // all of them and the window's own checks).
    int afterRequired = -1;
};

// Where a new row's key comes from.
enum class KeyRule {
    Database,          // inserted with 0; the database assigns it
    GreatestPlusOne,   // the greatest code of the table plus one (1 in an empty table)
    None,              // the table has no such key
};

// What a lookup may read: the connection, the standard files and the
// window's controls.
struct LookupContext {
    QueryRunner& queries;
    StandardFiles& files;
    const RegisterView& view;
};

// A code lookup: the description of a code edit's value (on leaving it and for
// the current row) and the pick window of its button. `describe` gives the
// label's text, "" when there is nothing to look for, and nullopt when the
// code was looked for and not found (leaving the edit then opens the pick).
struct LookupDescription {
    QString name{};
    QString file{};             // standard file ("TIPO_CONSELHO_MUNICIPAL.XML"), when the codes come from one
    QString codeColumn{};       // column of the file located by the code
    QString descriptionColumn{};
    QString pickTitle{};        // heading of the pick window
    QString pickWindow{};       // the pick window's configuration: TFrmLocInterno, TFrmLocEmpresa, ...
    QString pickSql{};          // its rows, for a window over the database
    // Pick columns read on OK, and the register's fields they go to.
    QList<QPair<QString, QString>> reads{};
    QString focusAfterPick{};   // the field that takes the focus after a pick (empty: the code edit)
    std::function<std::optional<QString>(const LookupContext&, const QString& code)> describe{};
};

struct GridColumn {
    QString field{};
    QString title{};            // empty: the field's name
    bool centred = false;
    // The cells' colour, a Windows value $00BBGGRR (unset: the rows' colour).
    std::optional<quint32> colour{};
};

// How the grid paints its rows: alternating row colours, or the grid's own
// colour with only the selected row highlighted, or the grid's defaults.
enum class GridLook { Striped, HighlightOnly, Plain };

struct RegisterDescription {
    QString windowClass{};      // TFrmConselho
    QString heading{};          // title strip
    QString chain{};            // client dataset of the main data module
    QString table{};            // the register's table
    MessageStyle messageStyle = MessageStyle::StandardDialog;
    KeyRule key = KeyRule::Database;
    // GreatestPlusOne: the code is taken when "Incluir" is pressed and shown
    // in the new row at once (false: when the new row is saved).
    bool keyAtInclude = false;
    QString keyField = QStringLiteral("CODIGO");
    QList<FieldDescription> fields{};
    QList<GridColumn> grid{};   // empty: every field in table order
    QList<RequiredCheck> required{};   // in the order they are tested
    std::optional<LawCheck> law{};
    QList<LookupDescription> lookups{};
    QString caption{};          // window caption; empty: "ZUV - UZ"
    bool editOnly = false;    // rows are changed only: no "Incluir", no "Excluir"
    QStringList tabs{};         // the tabs' captions in order (fields name theirs)
    // Leaving edit mode (after a save or a cancel) reads the rows afresh
    // from the database.
    bool refreshOnLeavingEdit = false;
    // The dataset is closed and reopened after a successful save (the new
    // row then shows the key the database gave it).
    bool reopenAfterSave = false;
    // The dataset is closed and reopened after a successful delete.
    bool reopenAfterDelete = false;
    // "Alterar" puts the focus on the first control (false: it stays where it was).
    bool alterFocusesFirst = true;
    std::optional<AttachmentRule> attachment{};
    // A window that speaks in its own way (null: the policy of messageStyle).
    const MessagePolicy* messages = nullptr;
    bool canAlter = true;             // false: no "Alterar" button
    bool doubleClickAlters = true;    // a double click on the grid alters the row
    // The folder the window reads its standard files from, given the
    // configured one (null: the configured one).
    std::function<QString(QueryRunner&, const QString& configured)> standardFilesFolder{};
    bool centredOnOwner = false;      // centred on the window that opened it (else on the screen)
    GridLook gridLook = GridLook::Striped;

    const FieldDescription* field(const QString& name) const;
    // The register's own lookups, then the shared ones (entity, law).
    const LookupDescription* lookupNamed(const QString& name) const;
    // The first control that takes the focus on "Incluir" and "Alterar"
    // (never the key, never a read-only field).
    QString firstEditable() const;
};

} // namespace reg
