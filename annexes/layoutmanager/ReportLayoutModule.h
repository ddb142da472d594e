#pragma once

#include "platform/report/ReportTemplate.h"

#include <QString>
#include <functional>

class QWidget;
namespace db { class Connection; }

namespace layoutmanager {

class LayoutManagerWindow;

// What a window calls to let its report follow the stored layouts: the
// stored default applied before printing, the manager offered to the user,
// and a layout file dropped into the report-template folder imported once.
// The program creates one at start and keeps it for the whole run.
class ReportLayoutModule {
public:
    explicit ReportLayoutModule(db::Connection& connection);

    // The report-template folder (ending in a separator): the "RTM" folder of
    // the configuration unless told.
    void setTemplateFolder(const QString& folder) { m_templateFolder = folder; }
    QString templateFolder() const;
    // How the manager is shown: modally unless told (tests drive it).
    void setManagerShower(std::function<void(LayoutManagerWindow&)> shower) { m_shower = std::move(shower); }

    // The set's default layout loaded into the report; without one the
    // report keeps the layout it holds (normally the built-in one).
    void loadDefaultLayout(const QString& form, ManagedReport& report);

    // The manager over the report's set. With `file`, the report's layout is
    // first saved as TMP/RELTMP_<file> in the template folder and loaded from
    // there into `original`, so that "Incluir" and "Original" start from the
    // layout the window had before any stored one was applied.
    void openLayoutManager(const QString& form, const QString& file, ManagedReport& original, ManagedReport& report,
                           QWidget* parent = nullptr);

    // A layout file of the template folder becomes the set's default (its
    // name the file's), and the file is renamed "_IMPORTADO_" + its name so
    // that it is imported once (a rename that fails raises Error naming the
    // file and the reason). Nothing happens when the file is not there.
    void importLayoutFile(const QString& form, const QString& file, const ManagedReport& report);

private:
    db::Connection& m_connection;
    QString m_templateFolder;
    std::function<void(LayoutManagerWindow&)> m_shower;
};

} // namespace layoutmanager
