/*
 * Keeps each entry of a run once. `add` registers the file, builds a key from the status and texts
 * cut to their column widths, and counts a repeated key as ignored instead of appending it.
 * `clear` resets every container and counter together, so the next run starts with no keys, files
 * or counts. The caption and filter helpers read those counters and entries.
 */
#include "generator/GenerationLog.h"

namespace gen {

QString statusText(LogStatus status)
{
    return status == LogStatus::Warning ? QStringLiteral("ADVERTENCIA") : QStringLiteral("ERRO");
}

// A null clock falls back to the system time, so every entry still gets a date and time.
GenerationLog::GenerationLog(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentDateTime(); }))
{
}

GenerationLog::Outcome GenerationLog::add(LogStatus status, const QString& loadType, const QString& file,
                                          const QString& description, const QString& howToFix, int row)
{
    // m_fileIndex keeps m_files free of repeats, so each file is listed once, in the order of its
    // first call.
    if (!m_fileIndex.contains(file)) {
        m_fileIndex.insert(file, int(m_files.size()));
        m_files.append(file);
    }

    // The entry as the log's columns keep it.
    Key key{status, loadType.left(LoadTypeWidth), file.left(FileWidth), description.left(DescriptionWidth)};
    // Key texts are cut before the test, so two descriptions that differ only past the 5000th
    // character count as one; the row and how-to-fix text of the first are the ones kept.
    if (m_keys.contains(key)) {
        ++m_ignored;
        return Outcome::Duplicate;
    }

    const QDateTime now = m_clock();
    LogEntry entry;
    entry.status = status;
    entry.loadType = key.loadType;
    entry.file = key.file;
    entry.row = row;
    entry.description = key.description;
    entry.howToFix = howToFix.left(HowToFixWidth);
    entry.date = now.date();
    entry.time = now.time();
    m_entries.push_back(std::move(entry));
    m_keys.insert(std::move(key));
    if (status == LogStatus::Error)
        ++m_errors;
    else
        ++m_warnings;
    return Outcome::Added;
}

void GenerationLog::clear()
{
    m_entries.clear();
    m_keys.clear();
    m_fileIndex.clear();
    m_files.clear();
    m_errors = m_warnings = m_ignored = 0;
}

QString GenerationLog::errorCountCaption() const
{
    return errorCountCaption(m_errors);
}

QString GenerationLog::errorCountCaption(int errors)
{
    // Only counts above 1 take the plural: 0 gives "0 Erro Encontrado." and 2 gives "2 Erros
    // Encontrados.".
    return QString::number(errors)
        + (errors > 1 ? QStringLiteral(" Erros Encontrados.") : QStringLiteral(" Erro Encontrado."));
}

QString GenerationLog::ignoredCaption() const
{
    return QString::number(m_ignored)
        + (m_ignored > 1 ? QStringLiteral(" Erros Ignorados Duplicados.") : QStringLiteral(" Erro Ignorados Duplicados."));
}

bool GenerationLog::matches(const LogEntry& entry, int statusIndex, const QString& file)
{
    if (statusIndex == 0 && entry.status != LogStatus::Error)
        return false;
    if (statusIndex == 1 && entry.status != LogStatus::Warning)
        return false;
    return file.isEmpty() || file == QLatin1String("TODOS") || entry.file == file;
}

} // namespace gen
