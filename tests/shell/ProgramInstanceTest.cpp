// The program as main() starts it, on the demo program folder: the real data
// modules, start-up checks, composition and main window.

#include "shell/ProgramInstance.h"
#include "fixtures/generator/FixtureDatabase.h"
#include "platform/messages/ScriptedMessageService.h"
#include "platform/ui/WindowRegistry.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <gtest/gtest.h>

namespace {

// ZEVAZ_PROGRAM_FOLDER names the folder while it lives.
class ProgramFolderScope {
public:
    explicit ProgramFolderScope(const QString& folder)
        : m_had(qEnvironmentVariableIsSet("ZEVAZ_PROGRAM_FOLDER")), m_previous(qgetenv("ZEVAZ_PROGRAM_FOLDER"))
    {
        qputenv("ZEVAZ_PROGRAM_FOLDER", QFile::encodeName(folder));
    }
    ~ProgramFolderScope()
    {
        if (m_had)
            qputenv("ZEVAZ_PROGRAM_FOLDER", m_previous);
        else
            qunsetenv("ZEVAZ_PROGRAM_FOLDER");
    }

private:
    bool m_had;
    QByteArray m_previous;
};

} // namespace

// The demo starts without a word, its windows are the built ones while the
// program lives and placeholders again once it has ended; a second program
// started after the first starts the same way (the windows benchmark starts
// one per run).
TEST(ProgramInstance, StartsOnTheDemoFolderWithoutAWordAndStartsAgainAfterItEnds)
{
    const fixture::DemoFolder demo = fixture::createDemoFolder(testsupport::tempDir(QStringLiteral("program-instance")), 1);
    ProgramFolderScope folder(QDir(demo.root).absolutePath() + QLatin1Char('/'));
    msg::ScriptedMessageService messages;
    msg::ScopedService scope(messages);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        {
            ProgramInstance program;
            EXPECT_EQ(program.start(), startup::Outcome::Ready);
            QApplication::processEvents();
            EXPECT_TRUE(program.window().isVisible());
            EXPECT_TRUE(program.window().windowTitle().contains(QStringLiteral("ZEV/AZ")))
                << program.window().windowTitle().toStdString();
            EXPECT_TRUE(program.dataModule().connection.isOpen());
            const windows::Entry* annexes = windows::find(QStringLiteral("TFrmAnexos"));
            ASSERT_TRUE(annexes);
            std::unique_ptr<QWidget> built(windows::create(*annexes, nullptr));
            EXPECT_FALSE(windows::isPlaceholder(built.get()));
        }
        for (const auto& m : messages.shown())
            ADD_FAILURE() << "said: " << m.text.toStdString();
        messages.clear();
        const windows::Entry* annexes = windows::find(QStringLiteral("TFrmAnexos"));
        ASSERT_TRUE(annexes);
        std::unique_ptr<QWidget> placeholder(windows::create(*annexes, nullptr));
        EXPECT_TRUE(windows::isPlaceholder(placeholder.get()));
    }
}
