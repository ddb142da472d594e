/*
 * Builds a register row's attachment name from control texts and copies the chosen file into the
 * attachments folder under that name. attachFile tests the rule's requirements first and stops at
 * the first one that fails, showing its message and focusing its field. It then builds the name
 * through attachmentName, which cuts the year and month from control texts, and copies the file.
 * Any copy failure is reported in an error box and gives no name.
 */
#include "registers/engine/Attachment.h"

#include "core/FileRoutines.h"
#include "core/TextRoutines.h"
#include "platform/messages/MessageService.h"
#include "platform/os/FileErrorText.h"
#include "registers/engine/RegisterView.h"

#include <QDir>
#include <QFileInfo>

namespace reg {

namespace {

// A cut that names no field, or that starts past the end of the text, yields "". `from` counts
// from 1, so from 3 with length 2 on "2024" takes mid(2, 2) = "24". A `from` of 0 or less acts as
// 1.
QString cut(const TextCut& c, const std::function<QString(const QString&)>& text)
{
    if (c.field.isEmpty())
        return {};
    const QString t = text(c.field);
    const qsizetype from = std::max(0, c.from - 1);
    if (from >= t.size())
        return {};
    return c.length > 0 ? t.mid(from, c.length) : t.mid(from);
}

bool holdsDigit(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

} // namespace

// A separator is appended only when the folder ends in neither '/' nor '\\'. So a data folder with
// or without a trailing separator gives the same folder ending in NOTAS and the native separator.
QString attachmentsFolder(const QString& dataFolder)
{
    if (dataFolder.isEmpty())
        return {};
    QString folder = dataFolder;
    if (!folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QDir::separator();
    return folder + QStringLiteral("NOTAS") + QDir::separator();
}

bool prepareAttachmentsFolder(const QString& folder)
{
    // An empty folder gives false without asking QDir to create anything.
    return !folder.isEmpty() && QDir().mkpath(folder);
}

QString attachmentName(const AttachmentRule& rule, const std::function<QString(const QString&)>& text)
{
    // The year and month cuts come first. For example, prefix "NF_", year cut from 3 with length 2
    // of "2024", and month "05" give a name starting "NF_2405_", followed by the padded number and
    // ".PDF".
    return rule.prefix + cut(rule.year, text) + cut(rule.month, text)
        + (rule.underscore ? QStringLiteral("_") : QString()) + strZero(5, text(rule.numberField))
        + QStringLiteral(".PDF");
}

QString attachCopyFailedMessage(const QString& chosen, const QString& target, const QString& reason)
{
    // The caller's reason is followed by a line saying the document's name was left unchanged.
    // "\r" separates the lines, as in the other messages.
    return fileFailureMessage(QStringLiteral("copiar"), chosen, target, reason)
        + QStringLiteral("\rO nome do documento não foi alterado.");
}

AttachResult attachFile(const AttachmentRule& rule, RegisterView& view, const QString& chosen, const QString& folder)
{
    // Requirements are tested in list order, and only the first failing one is reported and
    // focused. The default result is then Refused with no name.
    for (const AttachRequirement& r : rule.requirements) {
        const QString t = view.controlText(r.field);
        if (r.needsDigit ? !holdsDigit(t) : isEmptyOrBlank(t)) {
            msg::showMessage(r.message);
            view.focusField(r.field);
            return {};
        }
    }
    // The name comes from the controls' current texts, so values typed but not yet saved are used.
    const QString name = attachmentName(rule, [&view](const QString& field) { return view.controlText(field); });
    const QString target = folder + name;
    // The copy is an atomic file replacing the target, so a file chosen from
    // the folder under the target's own name is kept whole, and a failed copy
    // leaves the earlier file of that name as it was.
    QString reason;
    // The checks run in this order, so a copy is tried only with a known folder and an existing
    // regular file. Whichever check fails first sets the reason shown to the user.
    if (folder.isEmpty())
        reason = QStringLiteral("A pasta dos anexos não é conhecida.");
    else if (!QFileInfo(chosen).isFile())
        reason = QStringLiteral("Arquivo não encontrado.");
    else if (const FileOutcome copied = copyOrMoveFile(chosen, target, false); !copied)
        reason = copied.reason();
    // Any reason ends in an error box and CopyFailed with an empty name, so the caller gets
    // nothing to store in the row.
    if (!reason.isEmpty()) {
        msg::box(attachCopyFailedMessage(chosen, target, reason), QStringLiteral("Erro"), msg::Icon::Error);
        return {AttachOutcome::CopyFailed, {}};
    }
    return {AttachOutcome::Copied, name};
}

} // namespace reg
