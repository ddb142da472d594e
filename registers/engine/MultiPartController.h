#pragma once

#include "registers/engine/RegisterController.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

// A window that keeps several registers ("parts"), each with its own
// buttons, checks and save: the first part is the master, the others are
// its details, linked by a column that holds the master's key. Only one part
// is edited at a time; while it is, the other parts can be neither edited nor
// browsed, so the master's current row cannot change under an edited detail.
// A save or the window's cancel returns every part to browse mode with fresh
// rows.
namespace reg {

// One part of the window: its controller and dataset chain; a detail names
// the column that holds the master's key.
struct RegisterPart {
    RegisterController* controller = nullptr;
    RegisterData* data = nullptr;
    QString linkField{};        // detail: its column holding the master's key (empty: the master)
    // Values a new row of the part starts with (after the link is set).
    std::function<void(RegisterData&)> defaults{};
};

// What the coordinator needs of the window's screen.
class PartsView {
public:
    virtual ~PartsView() = default;
    // Every control of a part usable (browse mode) or disabled and grey
    // (another part is being edited).
    virtual void setPartUsable(int part, bool usable) = 0;
    // A detail's rows are those of the master's current row (null key: none).
    virtual void showDetailRows(int part, const QString& linkField, const Value& masterKey) = 0;
    virtual void setCloseButton(const QString& caption, bool enabled) = 0;
    virtual void closeWindow() = 0;
};

class MultiPartController {
public:
    // Installs the parts' steps for "Incluir" and "Alterar" and the
    // details' link on a new row.
    MultiPartController(QList<RegisterPart> parts, PartsView& view, QString masterKey = QStringLiteral("CODIGO"));

    int partCount() const { return int(m_parts.size()); }
    // The part being edited; none in browse mode.
    std::optional<int> editing() const { return m_editing; }
    const QString& closeCaption() const { return m_closeCaption; }

    // Every part was shown: their rows read, the details linked.
    void shown();
    // The master's current row changed: the details list its rows.
    void masterMoved();

    // "Incluir", "Alterar", "Excluir" and "Gravar" of a part (the windows'
    // buttons call the part's controller, which tells the coordinator).
    void include(int part);
    void alter(int part);
    bool remove(int part);
    bool save(int part);
    // A part's controller saved its row: the window's cancel follows.
    void saved(int part);
    // "Fechar": the cancel while a part is edited, closing otherwise.
    void close();
    // Back to browse mode: each part in turn drops its pending row and any
    // change the database refused, and reads its rows afresh; an open
    // transaction is rolled back.
    void cancel();

private:
    void entered(int part);
    Value masterKeyValue() const;

    QList<RegisterPart> m_parts;
    PartsView& m_view;
    QString m_masterKey;
    std::optional<int> m_editing;
    QString m_closeCaption = QStringLiteral("Fecha&r");
};

} // namespace reg
