// Every kind of file the program writes, on a disk that fills up while it is
// written: the write is reported as failed, naming the file and the system's
// reason, the earlier file stays whole and no temporary file is left.

#include "annexes/lrf/FileWriter.h"
#include "core/FileRoutines.h"
#include "core/HashList.h"
#include "fixtures/generator/StandardFilesData.h"
#include "generator/ProducerRegistry.h"
#include "platform/Error.h"
#include "platform/data/Packet.h"
#include "platform/print/ReportRenderer.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/report/ReportLayout.h"
#include "platform/report/ReportTemplate.h"
#include "platform/text/IniFile.h"
#include "tests/layouts/LayoutRunSupport.h"
#include "tests/support/DiskFailures.h"

#include <QDir>
#include <QFile>
#include <functional>

namespace {

// Layout name passed both to LayoutRun, which registers it, and to run() in the tender-document
// kind, whose file lands in the context's output folder.
const QString TenderDocumentLayout = QStringLiteral("PROCESSO_LICITATORIO_DOCUMENTO");

// Reads a target back for the final check. A file that cannot be opened yields the marker
// "<missing>", so a deleted target fails the comparison with the earlier bytes instead of passing
// as empty.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Plain QFile write with no disk filler around it. The loop uses it to seed each target with known
// bytes, and the attachment kind uses it for its copy source.
void writePlain(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Lays out a single detail band 10 high with one field N, over an in-memory source holding one row
// "um". The result is what the report-PDF kind hands to writePdf.
rpt::ReportDocument onePage()
{
    rpt::ReportDefinition def;
    def.name = QStringLiteral("Anexo");
    def.detail.height = 10;
    def.detail.elements = {rpt::field({0, 0, 100, 5}, QStringLiteral("N"))};
    rpt::MemoryDataSource data({QStringLiteral("N")}, {{"um"}});
    rpt::ReportInputs in;
    in.data = &data;
    return rpt::layOut(def, in);
}

// The immediate load of 15/05/2015 with one stored tender document, which
// the export writes as PLICDOC_201505_00013.PDF (tender 1 + number 1 + type 11).
class FileKindsOnAFullDisk : public layouttest::LayoutRun {
protected:
    // Switches the context to an immediate load and writes the demo standard files. It then
    // inserts the tender, its publication, model 11 and the stored document, linked by NUMLIC 1,
    // TIPO 11 and CODPUBL 1, so the export finds one document to write.
    FileKindsOnAFullDisk() : LayoutRun("file-kinds-full-disk", {TenderDocumentLayout})
    {
        layouttest::toImmediateLoad(ctx);
        fixture::writeDemoStandardFiles(ctx.standardFilesFolder);
        db.exec("INSERT INTO CADLIC (NUMLIC, EMPRESA, PROCLIC, DATAE, ESPECIETCE, DTENVIO_TCE, CODCCUSTO, COMP) "
                "VALUES (1, 1, '000010/15', '01.03.2015', '12', '15.05.2015', 0, 1)");
        db.exec("INSERT INTO PUBLICLIC (NUMLIC, CODPUBL, DTPUB, HORPUB, SITUACAOTCE, NOMPUBL) "
                "VALUES (1, 1, '01.03.2015', '09:00', 1, 'Diário Oficial')");
        db.exec("INSERT INTO MODELO_RTF (CODIGO, TITULO, CODIGO_TCE, SITUACAOTCE) VALUES (11, 'Modelo', 2, '1')");
        // The document's bytes go in as the bound parameter for ARQDIGITAL; TPARQDIGITAL marks
        // them as PDF.
        db.exec("INSERT INTO DOCUMENTOS_RTF (NUMERO, NUMLIC, TIPO, CHAVE, CODPUBL, ARQDIGITAL, TPARQDIGITAL) "
                "VALUES (1, 1, 11, 1, 1, ?, 'PDF')",
                {QByteArray("%PDF aviso da licitação 1, com o texto inteiro do edital")});
    }
};

} // namespace

// For each kind the test seeds the target and records the folder listing. It then writes while the
// disk fills, and checks the message, the target's bytes and the listing.
TEST_F(FileKindsOnAFullDisk, EachKeepsTheEarlierFileAndSaysWhy)
{
    // One writer under test, with its file name and its folder.
    struct Kind {
        const char* name;
        QString file;   // the target's name, in the folder of the kind
        // Writes the target and answers the failure it reported: its message
        // (or the error raised), empty when it reported success.
        std::function<QString(const QString& target)> write;
        // The loop gives an empty folder a fresh temporary directory. Only the tender document
        // sets it, because run() picks where that file goes.
        QString folder{};   // empty: a folder of its own
    };
    const QByteArray attachment(81, 'a');
    // Each lambda turns its writer's way of failing into one QString: a result's message(), a
    // false return plus a stored reason, or a thrown Error. The loop can then check every kind the
    // same way.
    const Kind kinds[] = {
        {"attachment copy", "CONTAC_201505_00023.PDF",
         [&](const QString& target) {
             // The source shares the target's file name but lies in `folder`; it is written inside
             // the filler's block, since write() runs there.
             const QString source = folder + "/CONTAC_201505_00023.PDF";
             writePlain(source, attachment);
             return copyOrMoveFile(source, target, false).message();
         }},
        {"settings file", "TCEMTPARAM.INI",
         [](const QString& target) {
             IniFile ini(target);
             // lastWrite() is read only when writeString reports false.
             return ini.writeString("ZEVAZ", "CAMINHO", "C:\\APLIC\\") ? QString() : ini.lastWrite().message();
         }},
        {"citizen LRF file", "DED_ORCD.TXT",
         [](const QString& target) {
             // One row with a revenue code and an amount of 100.00, written through the file
             // description with ',' as the separator.
             lrf::ResultTable rows({"CODRE", "TOTOR"});
             rows.addRow({Value(QStringLiteral("9721.01.11.00")), Value(*Decimal::parse(QStringLiteral("100.00")))});
             const lrf::FileDescription file{"DED_ORCD.TXT", {}, {lrf::revenueCode("CODRE"), lrf::negatedAmount("TOTOR")}};
             return lrf::writeFile(target, file, rows, ',').message();
         }},
        {"report PDF", "ANEXO_IV.PDF",
         [](const QString& target) {
             QString reason;
             // writePdf gives a bare reason, so the target and ": " are put in front to meet the
             // loop's check that the message names the file.
             return rpt::writePdf(onePage(), target, &reason) ? QString() : target + ": " + reason;
         }},
        {"tender document", "PLICDOC_201505_00013.PDF",
         [&](const QString&) {
             try {
                 run(TenderDocumentLayout);
             } catch (const Error& e) {
                 return e.message();
             }
             return QString();
         },
         ctx.outputFolder()},
        {"report definition", "ANEXO_IV.RTM",
         [](const QString& target) {
             try {
                 layoutmanager::saveTemplateFile(rpt::ReportDefinition{}, target);
             } catch (const Error& e) {
                 return e.message();
             }
             return QString();
         }},
        {"hash list", "HASH_LIST.TXT",
         [](const QString& target) {
             gen::HashList hashes;
             hashes.addLine("EMPENHO.XML;0123456789ABCDEF0123456789ABCDEF");
             try {
                 hashes.write(target);
             } catch (const Error& e) {
                 return e.message();
             }
             return QString();
         }},
        {"data packet", "EMPENHO.XML",
         [](const QString& target) {
             data::RecordSet rs({data::FieldDef::text("EMP_NUMERO", 20)});
             rs.appendRecord({QStringLiteral("000123/2015")});
             try {
                 data::Packet::save(rs, target, data::Packet::Encoding::Utf8);
             } catch (const Error& e) {
                 return e.message();
             }
             return QString();
         }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const QString where = kind.folder.isEmpty() ? testsupport::tempDir("file-kind") : kind.folder;
        const QString target = QDir(where).filePath(kind.file);
        // For example, the settings file is seeded with "the earlier settings file, whole".
        const QByteArray earlier = "the earlier " + QByteArray(kind.name) + ", whole";
        writePlain(target, earlier);
        // Hidden entries are listed too, so a leftover temporary file whose name starts with a dot
        // still changes the list.
        const QStringList before = QDir(where).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);

        QString failure;
        {
            // The filler lives only in this block, so it is gone before the checks read the target
            // back.
            const testsupport::FillingDisk disk(kind.file, 10);
            failure = kind.write(target);
        }
        // The path may appear in native separators or as given.
        EXPECT_TRUE(failure.contains(QDir::toNativeSeparators(target)) || failure.contains(target))
            << failure.toStdString();
        EXPECT_TRUE(failure.endsWith("Não há espaço no disco.")) << failure.toStdString();
        EXPECT_EQ(contentOf(target), earlier);
        // Equal listings show that no temporary or partial file is left beside the target.
        EXPECT_EQ(QDir(where).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
    }
}
