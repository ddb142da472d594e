/*
 * Three fixed MessagePolicy implementations, one chosen per window through MessagePolicy::of. The
 * standard-dialog policy sends check failures and save and delete results to
 * ui::standardMessageDialog with a single OK button, and sends the empty-register notices to an
 * information box. The system-box policy uses msg::box with warning or error icons and says
 * nothing on success. The settings policy only warns on its checks and on a refused save, and it
 * never agrees to delete. The first two ask the same delete question through askDelete.
 */
#include "registers/engine/MessagePolicy.h"

#include "platform/messages/MessageDialogs.h"
#include "platform/messages/MessageService.h"

namespace reg {
namespace {

// Shared by both policies that allow deletion, so they ask the same question.
const QString deleteQuestion = QStringLiteral("Deseja realmente Excluir o Registro?");

// True only when the box answers Yes; No is given as the default choice. The buttons are passed
// with empty texts, so their captions come from msg::box.
bool askDelete()
{
    return msg::box(deleteQuestion, QStringLiteral("Atenção"), msg::Icon::Question,
                    {{QString(), msg::Yes}, {QString(), msg::No}}, msg::No)
        == msg::Yes;
}

// The standard dialog for checks and results.
class StandardDialogPolicy final : public MessagePolicy {
public:
    // Both kinds of check failure use the same dialog: a missing field shows as a warning, a
    // failed check against other registers as an error.
    void requiredMissing(const QString& text) const override { dialog(text, ui::DialogType::Warning); }
    void checkFailed(const QString& text) const override { dialog(text, ui::DialogType::Error); }
    // The empty-register notices go through msg::box with its own title and icon, not through the
    // standard dialog.
    void nothingToAlter() const override { information(QStringLiteral("Não existem registros para alterar!!!")); }
    void nothingToDelete() const override { information(QStringLiteral("Não existem registros para excluir!!!")); }
    bool confirmDelete() const override { return askDelete(); }
    void saveFailed() const override { dialog(QStringLiteral("Erro ao Gravar o Regitro!!!"), ui::DialogType::Error); }
    void saved() const override { dialog(QStringLiteral("Registro Gravado com Sucesso!!!"), ui::DialogType::Information); }
    void deleteFailed() const override { dialog(QStringLiteral("Erro ao Excluir o Regitro!!!"), ui::DialogType::Error); }
    void deleted() const override { dialog(QStringLiteral("Registro Excluído com Sucesso!!!"), ui::DialogType::Information); }
    // The & makes R the mnemonic in both captions, so Alt+R closes in browse mode and cancels in
    // edit mode.
    QString closeCaption() const override { return QStringLiteral("Fecha&r"); }
    QString cancelCaption() const override { return QStringLiteral("Cancela&r"); }

private:
    // Every message sent through this helper offers only an OK button.
    static void dialog(const QString& text, ui::DialogType type) { ui::standardMessageDialog(text, type, {ui::DialogButton::OK}); }
    static void information(const QString& text)
    {
        msg::box(text, QStringLiteral("Informação"), msg::Icon::Information);
    }
};

// System boxes, "Atenção" for checks and "Erro" for failures, no
// word on success.
class SystemBoxPolicy final : public MessagePolicy {
public:
    void requiredMissing(const QString& text) const override { warning(text); }
    void checkFailed(const QString& text) const override { warning(text); }
    void nothingToAlter() const override { warning(QStringLiteral("Não há Registros para Alterar!")); }
    void nothingToDelete() const override { warning(QStringLiteral("Não há Registros para Excluir!")); }
    bool confirmDelete() const override { return askDelete(); }
    void saveFailed() const override { error(QStringLiteral("Erro ao Gravar o Registro!")); }
    // A successful save or delete shows nothing in this style.
    void saved() const override {}
    void deleteFailed() const override { error(QStringLiteral("Erro ao Excluir o Registro!")); }
    void deleted() const override {}
    // Unlike the standard style, these captions carry no mnemonic.
    QString closeCaption() const override { return QStringLiteral("Fechar"); }
    QString cancelCaption() const override { return QStringLiteral("Cancelar"); }

private:
    static void warning(const QString& text) { msg::box(text, QStringLiteral("Atenção"), msg::Icon::Warning); }
    static void error(const QString& text) { msg::box(text, QStringLiteral("Erro"), msg::Icon::Error); }
};

// A settings window changes the rows it finds and neither adds nor deletes
// any: it warns of its own checks, reports a refused save in the system box
// and says nothing otherwise.
class SettingsPolicy final : public MessagePolicy {
public:
    void requiredMissing(const QString& text) const override
    {
        msg::box(text, QStringLiteral("Atenção"), msg::Icon::Warning);
    }
    // A failed cross-register check looks the same as a missing field here: a warning box.
    void checkFailed(const QString& text) const override { requiredMissing(text); }
    // Notices about empty registers are silent, since a settings window only changes the rows it
    // finds.
    void nothingToAlter() const override {}
    void nothingToDelete() const override {}
    // Never answers yes, so no delete is confirmed under this policy.
    bool confirmDelete() const override { return false; }
    void saveFailed() const override
    {
        msg::box(QStringLiteral("Erro ao Gravar o Registro!"), QStringLiteral("Erro"), msg::Icon::Error);
    }
    void saved() const override {}
    void deleteFailed() const override {}
    void deleted() const override {}
    QString closeCaption() const override { return QStringLiteral("Fechar"); }
    QString cancelCaption() const override { return QStringLiteral("Cancelar"); }
};

} // namespace

// Each policy has no state and is a function-local static built on the first call. The returned
// reference therefore stays valid for the rest of the program and is shared by every window.
// Settings, and any value the switch does not name, falls through to the settings policy.
const MessagePolicy& MessagePolicy::of(MessageStyle style)
{
    static const StandardDialogPolicy standardDialog;
    static const SystemBoxPolicy systemBoxes;
    static const SettingsPolicy settings;
    switch (style) {
    case MessageStyle::StandardDialog:
        return standardDialog;
    case MessageStyle::SystemBoxes:
        return systemBoxes;
    case MessageStyle::Settings:
        break;
    }
    return settings;
}

} // namespace reg
