#include "annexes/layoutmanager/ReportLayoutModule.h"

#include "annexes/layoutmanager/LayoutManagerWindow.h"
#include "core/LayoutSet.h"
#include "core/UserConfig.h"
#include "platform/Error.h"
#include "platform/os/AtomicFile.h"
#include "platform/os/WholeFile.h"

#include <QDir>
#include <QFile>

namespace layoutmanager {

ReportLayoutModule::ReportLayoutModule(db::Connection& connection) : m_connection(connection)
{
    m_shower = [](LayoutManagerWindow& window) { window.exec(); };
}

QString ReportLayoutModule::templateFolder() const
{
    return m_templateFolder.isEmpty() ? folderByCode(QStringLiteral("RTM")) : m_templateFolder;
}

void ReportLayoutModule::loadDefaultLayout(const QString& form, ManagedReport& report)
{
    const std::optional<StoredLayout> stored = LayoutSet(m_connection, form, report.name).defaultLayout();
    if (stored)
        loadTemplate(stored->layout, report.definition);
    else
        report.templateFile.clear();
}

void ReportLayoutModule::openLayoutManager(const QString& form, const QString& file, ManagedReport& original,
                                           ManagedReport& report, QWidget* parent)
{
    if (!file.isEmpty()) {
        const QString folder = templateFolder() + QStringLiteral("TMP") + QDir::separator();
        if (!QDir().mkpath(folder))
            throw Error(QStringLiteral("Não é possível criar o diretório: ") + folder);
        // Replaces a copy of an earlier call; a failed save raises and keeps it.
        const QString copy = folder + QStringLiteral("RELTMP_") + file;
        saveTemplateFile(report.definition, copy);
        loadTemplateFile(copy, original.definition);
    }
    LayoutManagerWindow window(m_connection, form, report, original, parent);
    m_shower(window);
    report.templateFile.clear();
}

void ReportLayoutModule::importLayoutFile(const QString& form, const QString& file, const ManagedReport& report)
{
    const QString folder = templateFolder();
    if (!QFile::exists(folder + file))
        return;
    // A layout that is there but cannot be read whole is not imported: a
    // cut one would become the report's default.
    QByteArray content;
    if (const FileOutcome read = readWholeFile(folder + file, content); !read)
        throw Error(read.message());
    if (!LayoutSet(m_connection, form, report.name).insert(file, content, true))
        return;
    // Renamed in one step over a file imported before under that name; a
    // file that keeps its name would be imported again, so a failure is told.
    const QString imported = folder + QStringLiteral("_IMPORTADO_") + file;
    if (const FileOutcome renamed = renameFile(folder + file, imported); !renamed)
        throw Error(renamed.message());
}

} // namespace layoutmanager
