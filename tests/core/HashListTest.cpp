/*
 * Checks the hash list: an ordering that puts punctuation before digits and letters, upper-case
 * MD5 digests, the name;digest lines built from them, and writing the list as one CRLF-ended line
 * per file. Files are added in scrambled order through addFile. contents() and the written file
 * are compared against a hand-sorted text, while lines() keeps the order of adding. An unreadable
 * input file or an unwritable target is expected to raise HashListError.
 */
#include "core/HashList.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

using namespace gen;

namespace {

// Returns a marker instead of empty bytes when the file cannot be opened, so a missing file fails
// a comparison with an expected empty file instead of passing it.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeListedFile(const QString& path, const QByteArray& bytes)
{
    // Opening WriteOnly creates the file or truncates it, and the file is closed when f leaves
    // scope, before the caller reads or lists the folder.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(HashListOrder, PunctuationSortsBeforeDigitsAndLetters)
{
    struct Pair {
        const char* before;
        const char* after;
    };
    // Each pair ranks strictly lower first. Together they give '.' < ';' < '_' < digits < letters,
    // and a prefix sorts before its extensions ("LEI" < "LEI.XML"). Accent and case only break
    // ties: "C" < "Ç" but "ÇA" < "CB", and "a" < "A" but "Ab" < "aC".
    const Pair pairs[] = {
        {"LEI.XML", "LEI_ALTERADA.XML"},
        {"RPPS_TITULOS_PUBL_CUSTODIANTE.XML", "RPPS_TITULOS_PUBLICOS.XML"},
        {"LEI.XML;D41D8CD98F00B204E9800998ECF8427E", "LEI_ALTERADA.XML;D41D8CD98F00B204E9800998ECF8427E"},
        {"ORGAO.XML", "ORGAO_TIPO.XML"},
        {"A.X", "A;X"},
        {"A;X", "A_X"},
        {"A_X", "A0X"},
        {"A9X", "AAX"},
        {"LEI", "LEI.XML"},
        {"C", "Ç"},
        {"ÇA", "CB"},
        {"a", "A"},
        {"Ab", "aC"},
    };
    for (const Pair& p : pairs) {
        const QString a = QString::fromUtf8(p.before);
        const QString b = QString::fromUtf8(p.after);
        EXPECT_TRUE(hashOrderLess(a, b)) << p.before << " < " << p.after;
        // Checking the reverse direction too makes a pair that compares as equal fail, not only a
        // pair in the wrong order.
        EXPECT_FALSE(hashOrderLess(b, a)) << p.after << " < " << p.before;
    }
    EXPECT_EQ(compareHashOrder(u"EMPENHO.XML", u"EMPENHO.XML"), 0);
    // Neither byte order nor a locale collation that ignores punctuation gives these.
    EXPECT_GT(QString("RPPS_TITULOS_PUBL_CUSTODIANTE.XML").compare("RPPS_TITULOS_PUBLICOS.XML"), 0);
}

TEST(HashListOrder, SortsARunsFileNames)
{
    QStringList names = {"RPPS_TITULOS_PUBLICOS.XML", "LEI_ALTERADA.XML", "ORGAO_TIPO.XML", "EMPENHO.XML",
                         "RPPS_TITULOS_PUBL_CUSTODIANTE.XML", "LEI.XML", "ORGAO.XML", "LDO.XML"};
    // hashOrderLess is used directly as std::sort's strict weak ordering.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return hashOrderLess(a, b); });
    // "LEI.XML" precedes "LEI_ALTERADA.XML" because '.' ranks below '_'.
    EXPECT_EQ(names, QStringList({"EMPENHO.XML", "LDO.XML", "LEI.XML", "LEI_ALTERADA.XML", "ORGAO.XML",
                                  "ORGAO_TIPO.XML", "RPPS_TITULOS_PUBL_CUSTODIANTE.XML",
                                  "RPPS_TITULOS_PUBLICOS.XML"}));
}

TEST(HashList, DigestIsUpperCaseMd5)
{
    EXPECT_EQ(md5Hex({}), "D41D8CD98F00B204E9800998ECF8427E");
    EXPECT_EQ(md5Hex("abc"), "900150983CD24FB0D6963F7D28E17F72");
    // hashLine joins the name and the digest with ';' and adds no line end. The CRLF is added only
    // when the list is written out.
    EXPECT_EQ(hashLine("ORGAO.XML", md5Hex({})), "ORGAO.XML;D41D8CD98F00B204E9800998ECF8427E");
}

TEST(HashList, FileHoldsOneSortedLinePerFileEndedByCrLf)
{
    const QDir dir(testsupport::tempDir("hash-list"));
    writeListedFile(dir.filePath("LEI_ALTERADA.XML"), "abc");
    // An empty file must hash to the empty-input digest checked above.
    writeListedFile(dir.filePath("LEI.XML"), "");
    writeListedFile(dir.filePath("RPPS_TITULOS_PUBLICOS.XML"), "abc");
    writeListedFile(dir.filePath("RPPS_TITULOS_PUBL_CUSTODIANTE.XML"), "");

    HashList list;
    for (const char* name : {"RPPS_TITULOS_PUBLICOS.XML", "LEI_ALTERADA.XML", "RPPS_TITULOS_PUBL_CUSTODIANTE.XML",
                             "LEI.XML"})
        list.addFile(name, dir.filePath(name));

    const QByteArray expected = "LEI.XML;D41D8CD98F00B204E9800998ECF8427E\r\n"
                                "LEI_ALTERADA.XML;900150983CD24FB0D6963F7D28E17F72\r\n"
                                "RPPS_TITULOS_PUBL_CUSTODIANTE.XML;D41D8CD98F00B204E9800998ECF8427E\r\n"
                                "RPPS_TITULOS_PUBLICOS.XML;900150983CD24FB0D6963F7D28E17F72\r\n";
    // contents() sorts by the hash order and ends every line with CRLF, the last one included.
    EXPECT_EQ(list.contents(), expected);
    // lines() holds the lines in the order they were added, unsorted.
    EXPECT_EQ(list.lines().first(), "RPPS_TITULOS_PUBLICOS.XML;900150983CD24FB0D6963F7D28E17F72");

    const QString target = dir.filePath(HashList::fileName());
    // A longer older list already sits at the target, so write must replace the whole file and
    // leave no tail of the old bytes.
    writeListedFile(target, "an older list that is longer than the new one\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
    list.write(target);
    EXPECT_EQ(readAll(target), expected);
    // Five files are the four listed ones plus the written list.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 5) << "no temporary file left behind";
}

TEST(HashList, EmptyListWritesAnEmptyFile)
{
    const QDir dir(testsupport::tempDir("hash-list"));
    const QString target = dir.filePath(HashList::fileName());
    // Writing an empty list still creates the target, with zero bytes.
    HashList().write(target);
    ASSERT_TRUE(QFile::exists(target));
    EXPECT_TRUE(readAll(target).isEmpty());
}

TEST(HashList, UnreadableFileOrUnwritableFolderRaises)
{
    const QDir dir(testsupport::tempDir("hash-list"));
    HashList list;
    // A source that cannot be read raises, and the failed add leaves the list empty.
    EXPECT_THROW(list.addFile("FALTA.XML", dir.filePath("FALTA.XML")), HashListError);
    EXPECT_TRUE(list.isEmpty());
    // addLine takes a finished line without reading any file, so this write fails only because of
    // the missing folder.
    list.addLine(hashLine("ORGAO.XML", md5Hex({})));
    EXPECT_THROW(list.write(dir.filePath("no/such/folder/") + HashList::fileName()), HashListError);
}
