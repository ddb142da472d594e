#ifdef ZEVAZ_TEST_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif
#include "tests/support/BesideTempDirs.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Tests write only inside their temporary folders. Each test process runs in
// a fresh empty working folder of its own, so that a file written to a
// relative path (the working folder) shows up there; after every test the
// folder must still be empty, and the folder the process was started from
// (build/tests under ctest) must have gained nothing. A test that leaves a
// file behind fails the run, named with the file.
QSet<QString> entriesOf(const QString& folder)
{
    const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return QSet<QString>(names.cbegin(), names.cend());
}

class WorkingFolderGuard : public ::testing::EmptyTestEventListener {
public:
    WorkingFolderGuard(QString startFolder, QString workFolder)
        : startFolder_(std::move(startFolder)), workFolder_(std::move(workFolder)), startEntries_(entriesOf(startFolder_))
    {
    }

    void OnTestEnd(const ::testing::TestInfo& test) override
    {
        const QString name = QStringLiteral("%1.%2").arg(QString::fromUtf8(test.test_suite_name()), QString::fromUtf8(test.name()));
        // Anything in the working folder was written to a relative path.
        for (const QString& entry : entriesOf(workFolder_)) {
            report(name, QDir(workFolder_).filePath(entry));
            const QFileInfo info(QDir(workFolder_).filePath(entry));
            if (info.isDir() && !info.isSymLink())
                QDir(info.filePath()).removeRecursively();
            else
                QFile::remove(info.filePath());
        }
        // A folder's path joined to a file name without its separator.
        for (const QString& path : testsupport::takeEntriesBesideTempDirs())
            report(name, path);
        // A new entry in the starting folder is reported once.
        for (const QString& entry : entriesOf(startFolder_)) {
            if (!startEntries_.contains(entry)) {
                report(name, QDir(startFolder_).filePath(entry));
                startEntries_.insert(entry);
            }
        }
    }

    bool clean() const { return strays_.isEmpty(); }
    void printSummary() const
    {
        if (strays_.isEmpty())
            return;
        std::fprintf(stderr, "\n%lld file(s) written outside the tests' temporary folders:\n", static_cast<long long>(strays_.size()));
        for (const QString& line : strays_)
            std::fprintf(stderr, "  %s\n", qPrintable(line));
    }

private:
    void report(const QString& test, const QString& path)
    {
        const QString line = QStringLiteral("%1 left %2").arg(test, path);
        std::fprintf(stderr, "[ STRAY FILE ] %s\n", qPrintable(line));
        strays_ << line;
    }

    QString startFolder_;
    QString workFolder_;
    QSet<QString> startEntries_;
    QStringList strays_;
};

// A report file named on the command line with a relative path still goes
// to the starting folder.
void anchorOutputFlag(const QString& startFolder)
{
    const std::string output = GTEST_FLAG_GET(output);
    const auto colon = output.find(':');
    if (colon == std::string::npos || colon + 1 == output.size())
        return;
    const QString path = QString::fromStdString(output.substr(colon + 1));
    if (QDir::isAbsolutePath(path))
        return;
    GTEST_FLAG_SET(output, output.substr(0, colon + 1) + QDir(startFolder).absoluteFilePath(path).toStdString()
                               + (path.endsWith(QLatin1Char('/')) ? "/" : ""));
}

} // namespace

// Windows are driven offscreen; one application object serves every test of
// the binary. The engine layers' tests run without Qt Widgets.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    TestApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);

    // The embedded engine keeps its lock files in a folder of this process
    // among the tests' folders (unless the environment names one): not in
    // the machine's /tmp/firebird, which the server package gives to its own
    // user, where the administrator's rights reach but a test that plays an
    // ordinary user (EnforcedPermissions) does not. Processes on one
    // database file still see each other: the engine locks the file itself.
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        qputenv("FIREBIRD_LOCK", QFile::encodeName(testsupport::tempDir(QStringLiteral("firebird-lock"))));

    const QString startFolder = QDir::currentPath();
    const QString workFolder = testsupport::tempDir(QStringLiteral("cwd-%1").arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName()));
    anchorOutputFlag(startFolder);
    if (!QDir::setCurrent(workFolder)) {
        std::fprintf(stderr, "Cannot enter the working folder %s\n", qPrintable(workFolder));
        return 1;
    }
    auto* guard = new WorkingFolderGuard(startFolder, workFolder);
    ::testing::UnitTest::GetInstance()->listeners().Append(guard);   // owned by GoogleTest

    const int result = RUN_ALL_TESTS();
    guard->printSummary();
    const bool clean = guard->clean();
    QDir::setCurrent(startFolder);
    return result != 0 ? result : (clean ? 0 : 1);
}
