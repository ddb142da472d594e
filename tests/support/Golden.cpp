/*
 * Compares bytes a test produced with a golden file, or rewrites that file instead when
 * ZEVAZ_UPDATE_GOLDEN is 1. expectFileMatchesGolden reads a written file and passes its bytes to
 * expectMatchesGolden. On a mismatch, expectMatchesGolden asks describeDifference for a report.
 * That function splits both texts at newlines, finds the first line that differs and prints a few
 * lines around it for each side. Each printed line goes through shown, so control characters
 * appear as escapes.
 */
#include "tests/support/Golden.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <gtest/gtest.h>

#include <algorithm>

namespace testsupport {
namespace {

// Only the exact value 1 switches to rewriting; an unset variable or any other value compares.
bool updating()
{
    return qEnvironmentVariable("ZEVAZ_UPDATE_GOLDEN") == QLatin1String("1");
}

// A line shown as it is, except for the characters that would not be seen:
// a carriage return, a tab and the other control characters as escapes.
QString shown(const QByteArray& line)
{
    // Each byte becomes one Latin-1 character, so the escapes below work byte by byte; for
    // example, byte 0x1b becomes \x1b.
    QString out;
    for (const char c : line) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r')
            out += QStringLiteral("\\r");
        else if (c == '\t')
            out += QStringLiteral("\\t");
        else if (u < 0x20)
            out += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else
            out += QChar::fromLatin1(c);
    }
    // The golden files are UTF-8 or Latin-1: UTF-8 shown as text when it is.
    const QByteArray latin1 = out.toLatin1();
    // The escapes are plain ASCII, so toLatin1 returns the other bytes unchanged. If they decode
    // as UTF-8 without a replacement character, the text is shown as UTF-8; otherwise the Latin-1
    // view is kept.
    const QString utf8 = QString::fromUtf8(latin1);
    return utf8.contains(QChar::ReplacementCharacter) ? out : utf8;
}

} // namespace

QString describeDifference(const QByteArray& expected, const QByteArray& actual)
{
    if (expected == actual)
        return {};
    // A text that ends in a newline gets a final empty element, so "a\n" counts as 2 lines in the
    // report.
    const QList<QByteArray> want = expected.split('\n');
    const QList<QByteArray> got = actual.split('\n');
    qsizetype first = 0;
    while (first < want.size() && first < got.size() && want[first] == got[first])
        ++first;
    constexpr qsizetype around = 2;
    // The window runs from two lines before the first difference, clamped at 0, to two lines after
    // it.
    const qsizetype from = std::max<qsizetype>(0, first - around);
    QString out = QStringLiteral("first difference at line %1 (golden: %2 bytes, %3 lines; actual: %4 bytes, %5 lines)\n")
                      .arg(first + 1)
                      .arg(expected.size())
                      .arg(want.size())
                      .arg(actual.size())
                      .arg(got.size());
    const auto side = [&](const char* title, const QList<QByteArray>& lines) {
        out += QString::fromLatin1(title);
        const qsizetype to = std::min(lines.size(), first + around + 1);
        if (first >= lines.size())
            out += QStringLiteral("  (ends before line %1)\n").arg(first + 1);
        for (qsizetype i = from; i < to; ++i)
            out += QStringLiteral("%1 %2| %3\n").arg(i == first ? QLatin1Char('>') : QLatin1Char(' ')).arg(i + 1, 5).arg(shown(lines[i]));
    };
    side("--- golden\n", want);
    side("+++ actual\n", got);
    return out;
}

void expectMatchesGolden(const QByteArray& actual, const QString& goldenPath)
{
    // QSaveFile only replaces the golden file on a successful commit, so a failed update leaves
    // the old one in place.
    if (updating()) {
        QDir().mkpath(QFileInfo(goldenPath).absolutePath());
        QSaveFile out(goldenPath);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly)) << goldenPath.toStdString();
        out.write(actual);
        ASSERT_TRUE(out.commit()) << goldenPath.toStdString() << ": " << out.errorString().toStdString();
        return;
    }
    QFile golden(goldenPath);
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly))
        << goldenPath.toStdString() << " cannot be read (ZEVAZ_UPDATE_GOLDEN=1 writes it)";
    const QByteArray expected = golden.readAll();
    // ADD_FAILURE rather than an assertion, so the test still runs its later checks.
    if (expected != actual)
        ADD_FAILURE() << "differs from the golden file " << goldenPath.toStdString() << "\n"
                      << describeDifference(expected, actual).toStdString()
                      << "(ZEVAZ_UPDATE_GOLDEN=1 rewrites the golden file with the actual bytes)";
}

void expectFileMatchesGolden(const QString& writtenPath, const QString& goldenPath)
{
    QFile written(writtenPath);
    // The assertion returns from this function, so no golden comparison is made for a file that
    // cannot be read.
    ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << writtenPath.toStdString() << " was not written";
    expectMatchesGolden(written.readAll(), goldenPath);
}

} // namespace testsupport
