#pragma once

#include <QList>
#include <QString>
#include <functional>

// The PDF attachment of a register row: the user chooses a PDF anywhere on
// disk, the window copies it into the attachments folder "NOTAS" of the year
// data folder under a name built from the row (prefix, year, month, an
// optional "_", the document number in five digits, ".PDF"), and the row
// keeps only that name.
namespace reg {

class RegisterView;

// Characters of a control's text: from `from` (the first is 1), `length` of
// them; 0 takes the whole text. A cut past the end gives what is there.
struct TextCut {
    QString field{};
    int from = 1;
    int length = 0;
};

// A control that must hold something before a file is copied: a text that
// is not blank, or (needsDigit) a text holding a digit (dates, years).
struct AttachRequirement {
    QString field{};
    QString message{};
    bool needsDigit = false;
};

struct AttachmentRule {
    QString field{};            // the column keeping the name (its edit gets the "..." button)
    QString prefix{};           // ends in "_"
    TextCut year{};
    TextCut month{};
    bool underscore = true;     // "_" between the period and the number
    QString numberField{};      // its digits, five of them, make the number
    QList<AttachRequirement> requirements{};   // tested in this order
    bool inBrowseMode = false;  // the button works in browse mode too (the row keeps its stored name)
};

// The only filter of the open-file dialog.
inline const QString attachmentDialogFilter = QStringLiteral("Arquivos PDF (*.PDF *.pdf)");

// The attachments folder of a year data folder: "NOTAS" and a separator;
// empty when the data folder is unknown.
QString attachmentsFolder(const QString& dataFolder);
// Creates the folder with its missing parents; false when it cannot.
bool prepareAttachmentsFolder(const QString& folder);

// The name the rule builds from the controls' texts (`text` gives a field's text).
QString attachmentName(const AttachmentRule& rule, const std::function<QString(const QString&)>& text);

enum class AttachOutcome {
    Refused,     // a requirement failed: its message was shown and nothing copied
    Copied,      // the file stands in the folder under the name
    CopyFailed,  // the copy failed: the user was told, nothing is named
};

struct AttachResult {
    AttachOutcome outcome = AttachOutcome::Refused;
    QString name{};             // the built name (Copied)
};

// The steps after the user chose `chosen`: the requirements (message and
// focus), the name, and the copy into `folder` replacing a file of that name
// (a file chosen from the folder under that very name stays as it is).
AttachResult attachFile(const AttachmentRule& rule, RegisterView& view, const QString& chosen, const QString& folder);

// The message of a failed copy, with its reason (a sentence).
QString attachCopyFailedMessage(const QString& chosen, const QString& target, const QString& reason);

} // namespace reg
