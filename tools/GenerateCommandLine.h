#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

// The command line of the unattended generation tool: its options, read into
// the values the generation window would hold, or the usage error that
// refuses them. Every option is given once, and every value is given and not
// blank: a missing or empty value is never taken for a default (an empty
// --out would be the current folder).
namespace generate {

// The layouts' name that ticks none.
inline const QString NoLayouts = QStringLiteral("NENHUM");

struct Arguments {
    QString programFolder;
    int load = -1;                  // load-type index 0..8
    int month = 0;                  // 1..12; 0 when not given
    QString referenceDate;          // dd/MM/yyyy as typed; empty when not given
    int entity = -1;
    QString outputFolder;
    std::optional<QSet<QString>> layouts;   // the upper-case names of --layouts ({NENHUM}: none)
    bool emptyFiles = false;
    bool noHash = false;
    std::optional<QSet<QString>> bareFetch;   // the upper-case names of --bare-fetch
};

struct CommandLine {
    enum class Outcome { Run, Help, Refused };
    Outcome outcome = Outcome::Refused;
    Arguments arguments;
    QString refusal;   // Refused: what is wrong, in the tool's words
};

// Reads the arguments that follow the program's name.
CommandLine readCommandLine(const QStringList& arguments);

// The tool's --help: its options, loads and exit statuses.
QString helpText();

} // namespace generate
