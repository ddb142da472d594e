#pragma once

#include "registers/engine/MultiPartController.h"
#include "registers/engine/RegisterForm.h"

#include <QDialog>
#include <QList>
#include <memory>
#include <type_traits>
#include <vector>

class QBoxLayout;
class QPushButton;
class QTabWidget;

// The screen of a window of several registers: the master's register form on
// top, then a page per detail, each an embedded register form whose
// "Confirmar" is the part's "Gravar", and the window's one "Fechar" at the
// bottom. Where the screen is too low for the parts one above the other, each
// showing its grid's rows kept, the pages stand beside the master instead.
// The coordinator keeps one part in edit at a time and the details on the
// master's current row.
namespace reg {

struct PartPlacement {
    const RegisterDescription* description = nullptr;
    QString page{};             // caption of its page (the master has none)
    QString linkField{};        // detail: its column holding the master's key
    std::function<void(RegisterData&)> defaults{};
};

class MultiPartForm final : public QDialog, public PartsView {
    Q_OBJECT
public:
    MultiPartForm(const QString& caption, const QList<PartPlacement>& parts, Environment& environment,
                  QWidget* parent = nullptr);
    ~MultiPartForm() override;

    MultiPartController& controller() { return *m_controller; }
    RegisterForm& part(int index) { return *m_forms.at(std::size_t(index)); }
    // A part by the window's own names of its parts (an enumeration in the
    // order of the placements: the master first).
    template <typename PartName>
        requires std::is_enum_v<PartName>
    RegisterForm& part(PartName name)
    {
        return part(static_cast<int>(name));
    }
    int partCount() const { return int(m_forms.size()); }
    QTabWidget* pages() const { return m_pages; }
    // Whether the pages stand beside the master rather than below it.
    bool partsSideBySide() const;
    QPushButton* closeButton() const { return m_close; }
    // Keeps what the parts' descriptions live in for as long as the window.
    void keepAlive(std::shared_ptr<const void> owner) { m_owned = std::move(owner); }

    // PartsView
    void setPartUsable(int part, bool usable) override;
    void showDetailRows(int part, const QString& linkField, const Value& masterKey) override;
    void setCloseButton(const QString& caption, bool enabled) override;
    void closeWindow() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The parts one above the other, their fields in as few columns as let
    // the window fit `room`; else side by side, likewise.
    void arrangeParts(const QSize& room);
    // The least height of the window as its parts now stand.
    int leastHeight();
    // One more column of fields for the tallest part that takes one within
    // `width` (only the tallest when the parts stand side by side).
    bool widenTallestPart(int width);

    std::vector<RegisterForm*> m_forms;
    QList<PartPlacement> m_placements;
    std::unique_ptr<MultiPartController> m_controller;
    QTabWidget* m_pages = nullptr;
    QBoxLayout* m_partsLayout = nullptr;
    QPushButton* m_close = nullptr;
    bool m_shownOnce = false;
    std::shared_ptr<const void> m_owned;
};

} // namespace reg
