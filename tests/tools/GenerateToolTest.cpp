// The unattended generation tool refuses values the generation window could
// not hold, with its usage and exit status 2, before anything is written.

#include "tests/support/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

TEST(GenerateTool, RefusesUnknownLoadMonthAndDateBeforeWritingAnything)
{
    const QString tool = QStringLiteral(ZEVAZ_GENERATE_TOOL);
    const QString root = testsupport::tempDir("generate-tool") + "/";
    QDir().mkpath(root + "programa");
    QDir().mkpath(root + "saida");

    struct Case {
        QStringList args;
        QString says;
    };
    const Case cases[] = {
        {{"--load", "x"}, "unknown load \"x\""},
        {{"--load", "9"}, "unknown load \"9\""},
        {{"--load", "2"}, "the monthly load needs --month"},
        {{"--load", "2", "--month", "13"}, "month \"13\" is not 01..12"},
        {{"--load", "2", "--month", "0"}, "month \"0\" is not 01..12"},
        {{"--load", "2", "--month", "abc"}, "month \"abc\" is not 01..12"},
        {{"--load", "8"}, "reference date \"\" is not a date"},
        {{"--load", "8", "--date", "31/02/2015"}, "reference date \"31/02/2015\" is not a date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QProcess p;
        p.start(tool, QStringList{"--program-folder", root + "programa", "--entity", "1", "--out", root + "saida"}
                          + c.args);
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 2);
        const QString err = QString::fromLocal8Bit(p.readAllStandardError());
        EXPECT_TRUE(err.contains(c.says)) << err.toStdString();
        EXPECT_TRUE(err.contains("Usage:")) << err.toStdString();
    }
    EXPECT_TRUE(QDir(root + "programa").isEmpty());
    EXPECT_TRUE(QDir(root + "saida").isEmpty());
}
