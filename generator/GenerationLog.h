#pragma once

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace gen {

// One problem found in the source data during a generation run. An error keeps
// its layout file from being written; a warning does not.
enum class LogStatus { Error, Warning };

// The status texts as the log file and the filters hold them.
QString statusText(LogStatus status);   // "ERRO" / "ADVERTENCIA"

struct LogEntry {
    LogStatus status = LogStatus::Error;
    QString loadType;      // TIPOARQUIVO: the run's load type text
    QString file;          // ARQUIVO: the layout file, or "TODOS" / "FONTE DE RECURSO"
    int row = 0;           // REGISTRO: source row number, 0 when no row is concerned
    QString description;   // DESCRICAO: what is wrong
    QString howToFix;      // RESOLVER: where to correct it
    QDate date;            // DATA
    QTime time;            // HORA
};

// The generation log of one run: every entry once, the run's counters and the
// list of files that received entries.
//
// An entry equal to an earlier one in status, load type, file and description
// (the how-to-fix text and the row number do not count) is not appended again
// but counted as an ignored duplicate. Texts are kept as the log file's fixed
// columns hold them (cut to their widths), and the comparison is made on those
// kept texts, so that a description longer than its column is still recognised
// as a repetition of its stored copy.
class GenerationLog {
public:
    // Widths of the log file's text columns.
    static constexpr int StatusWidth = 11;
    static constexpr int LoadTypeWidth = 50;
    static constexpr int FileWidth = 50;
    static constexpr int DescriptionWidth = 5000;
    static constexpr int HowToFixWidth = 5000;

    enum class Outcome { Added, Duplicate };

    using Clock = std::function<QDateTime()>;
    explicit GenerationLog(Clock clock = {});

    // Records one entry (the `Log` routine's bookkeeping); the caller keeps the
    // per-layout state. Registers the file in the list of files with entries.
    Outcome add(LogStatus status, const QString& loadType, const QString& file,
                const QString& description, const QString& howToFix, int row);

    // Empties the log and its counters for a new run.
    void clear();

    const std::vector<LogEntry>& entries() const { return m_entries; }
    bool isEmpty() const { return m_entries.empty(); }
    int errorCount() const { return m_errors; }       // errors of the run
    int warningCount() const { return m_warnings; }
    int ignoredCount() const { return m_ignored; }    // duplicates not logged again
    // The files that received entries, in the order of their first entry.
    const QStringList& files() const { return m_files; }

    // Captions of the window's two counters.
    QString errorCountCaption() const;   // "2 Erros Encontrados."
    static QString errorCountCaption(int errors);
    QString ignoredCaption() const;      // "1 Erro Ignorados Duplicados."

    // The log tab's filter: status index 0 errors, 1 warnings, any other both;
    // file "TODOS" or empty for every file.
    static bool matches(const LogEntry& entry, int statusIndex, const QString& file);

private:
    struct Key {
        LogStatus status;
        QString loadType, file, description;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& k, size_t seed) noexcept
    {
        return qHashMulti(seed, int(k.status), k.loadType, k.file, k.description);
    }

    Clock m_clock;
    std::vector<LogEntry> m_entries;
    QSet<Key> m_keys;
    QHash<QString, int> m_fileIndex;
    QStringList m_files;
    int m_errors = 0;
    int m_warnings = 0;
    int m_ignored = 0;
};

} // namespace gen
