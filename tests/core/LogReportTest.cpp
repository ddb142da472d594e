/*
 * Lays out the generation log report from in-memory data sources and checks its text, paging, PDF
 * output, preview settings and right margin. Each test builds a log with the eight log columns,
 * and where needed a client row and a logo. It hands the three sources, in that order, to
 * app::layOutLogReport with a fixed print time. It then inspects page lines, text runs, images or
 * the text pdftotext reads back from the PDF. The paging and margin tests pass null for the client
 * and the logo.
 */
#include "core/LogReport.h"
#include "platform/report/MemoryDataSource.h"
#include "platform/print/ReportRenderer.h"
#include "platform/report/ReportSink.h"
#include "tests/support/TestDatabase.h"

#include <QBuffer>
#include <QDir>
#include <QProcess>
#include <gtest/gtest.h>

using namespace rpt;

namespace {

// A fixed print time makes the footer predictable: "01/06/2015" and "08:15:00".
const QDateTime PrintedAt(QDate(2015, 6, 1), QTime(8, 15, 0));

MemoryDataSource logSource()
{
    // The column order must match the order of the values appended in addEntry.
    return MemoryDataSource({"STATUS", "TIPOARQUIVO", "ARQUIVO", "REGISTRO", "DESCRICAO", "RESOLVER", "DATA", "HORA"});
}

void addEntry(MemoryDataSource& log, const QString& status, const QString& file, int record, const QString& problem,
              const QString& solution, QTime time = QTime(14, 2, 9))
{
    // Every entry gets the load type "CARGA MENSAL" and the date 29/05/2015. The heading's
    // generation date and time come from these values, as the expected "29/05/2015" and "14:02:09"
    // show.
    log.append({status, QStringLiteral("CARGA MENSAL"), file, record, problem, solution, QDate(2015, 5, 29), time});
}

// The log of a run that found problems in two layout files.
MemoryDataSource twoFileLog()
{
    // Entries arrive already grouped by file and record. The two problems of record 3 share one
    // "Registro:" heading in the expected output, and each file gets one "Arquivo: " heading.
    MemoryDataSource log = logSource();
    addEntry(log, "ERRO", "EMPENHO.XML", 3, QString::fromUtf8("Histórico do Empenho não Informado (Empenho: 15)"),
             QString::fromUtf8("Módulo Contas > Despesa > 1 - Empenho"));
    addEntry(log, "ERRO", "EMPENHO.XML", 3, QString::fromUtf8("Credor sem CPF/CNPJ (Empenho: 15)"),
             QString::fromUtf8("Módulo Contas > Cadastros > Credores"));
    addEntry(log, "ADVERTENCIA", "EMPENHO.XML", 7, QString::fromUtf8("Data do Empenho fora do mês (Empenho: 22)"),
             QString::fromUtf8("Módulo Contas > Despesa > 1 - Empenho"));
    addEntry(log, "ERRO", "LIQUIDACAO_EMPENHO.XML", 1, QString::fromUtf8("Liquidação sem documento fiscal (Liquidação: 4)"),
             QString::fromUtf8("Módulo Contas > Despesa > 2 - Liquidação"));
    addEntry(log, "ERRO", "LIQUIDACAO_EMPENHO.XML", 2, QString::fromUtf8("Liquidação com valor zero (Liquidação: 9)"),
             QString::fromUtf8("Módulo Contas > Despesa > 2 - Liquidação"));
    return log;
}

MemoryDataSource clientSource()
{
    // A single client row: name, address, CNPJ and city. The heading prints the first three.
    return MemoryDataSource({"CLNT1", "ENDERE", "CGC", "CID"},
                            {{QString::fromUtf8("PREFEITURA MUNICIPAL DE SÃO JOSÉ DO EXEMPLO"),
                              QString::fromUtf8("AVENIDA MATO GROSSO, 100 - CENTRO"), "12.345.678/0001-90", "EXEMPLO"}});
}

QByteArray logoPng()
{
    // Any valid PNG will do. Its size and colour are only checked through the count of image
    // items.
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(0x20, 0x60, 0x20));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A fresh folder of the test's own below the tests' temporary folder.
QString outputDir()
{
    return testsupport::tempDir(QStringLiteral("log-report"));
}

QString pdfText(const QString& pdf)
{
    QProcess p;
    // The "-" argument sends the extracted text to standard output, read as UTF-8.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")});
    // A timeout, or a pdftotext that is not installed, gives empty text, which the PDF test
    // reports as its own failure.
    if (!p.waitForFinished(20000)) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(LogReport, PrintsHeadingAndEntriesByFileRecordAndProblem)
{
    MemoryDataSource log = twoFileLog();
    const MemoryDataSource client = clientSource();
    const MemoryDataSource logo({"LOGO"}, {{logoPng()}});
    // The three sources go in the order log, client, logo.
    const ReportDocument doc = app::layOutLogReport({&log, &client, &logo}, PrintedAt);

    ASSERT_EQ(doc.pageCount(), 1);
    // Sizes are in millimetres: A4 portrait.
    EXPECT_DOUBLE_EQ(doc.pageSize.width(), 210);
    EXPECT_DOUBLE_EQ(doc.pageSize.height(), 297);
    const QStringList lines = doc.pages[0].lines();
    // Lines come in reading order: heading, entries grouped by file and then by record, and footer
    // last.
    const QStringList expected = {
        QString::fromUtf8("PREFEITURA MUNICIPAL DE SÃO JOSÉ DO EXEMPLO"), QString::fromUtf8("Página:"), "1 de 1",
        QString::fromUtf8("AVENIDA MATO GROSSO, 100 - CENTRO"),
        "CNPJ:", "12.345.678/0001-90",
        QString::fromUtf8("ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS"),
        QString::fromUtf8("DATA/HORA DA GERAÇÃO:"), "29/05/2015", "14:02:09",
        "Arquivo: ", "EMPENHO.XML",
        "Registro:", "3",
        "Problema:", QString::fromUtf8("Histórico do Empenho não Informado (Empenho: 15)"),
        QString::fromUtf8("Solução:"), QString::fromUtf8("Módulo Contas > Despesa > 1 - Empenho"),
        "Problema:", QString::fromUtf8("Credor sem CPF/CNPJ (Empenho: 15)"),
        QString::fromUtf8("Solução:"), QString::fromUtf8("Módulo Contas > Cadastros > Credores"),
        "Registro:", "7",
        "Problema:", QString::fromUtf8("Data do Empenho fora do mês (Empenho: 22)"),
        QString::fromUtf8("Solução:"), QString::fromUtf8("Módulo Contas > Despesa > 1 - Empenho"),
        "Arquivo: ", "LIQUIDACAO_EMPENHO.XML",
        "Registro:", "1",
        "Problema:", QString::fromUtf8("Liquidação sem documento fiscal (Liquidação: 4)"),
        QString::fromUtf8("Solução:"), QString::fromUtf8("Módulo Contas > Despesa > 2 - Liquidação"),
        "Registro:", "2",
        "Problema:", QString::fromUtf8("Liquidação com valor zero (Liquidação: 9)"),
        QString::fromUtf8("Solução:"), QString::fromUtf8("Módulo Contas > Despesa > 2 - Liquidação"),
        "ZEV/AZ - Contas Eletrônicas para o TCE-MT (APLIC)", "Data:", "01/06/2015", "Hora:", "08:15:00",
    };
    EXPECT_EQ(lines, expected);
    // The status and the load type are not printed; the logo and the footer's picture are.
    EXPECT_FALSE(lines.contains("ERRO"));
    EXPECT_FALSE(lines.contains("CARGA MENSAL"));
    int pictures = 0;
    // holds_alternative gives a bool, which adds as 0 or 1.
    for (const Item& item : doc.pages[0].items) pictures += std::holds_alternative<ImageItem>(item);
    EXPECT_EQ(pictures, 2);
}

TEST(LogReport, KeepsEachProblemOnOnePageAndCountsPages)
{
    MemoryDataSource log = logSource();
    // With k = 2 the memo is the text repeated twice, so the two problems of a record have
    // different heights.
    const QString longText = QString::fromUtf8(
        "Valor da liquidação difere da soma dos documentos fiscais vinculados, verifique os lançamentos do mês "
        "e os documentos anexados antes de gerar novamente os arquivos da carga mensal para o Tribunal. ");
    // 4 files × 6 records × 2 problems give the 48 entries counted below.
    for (int f = 1; f <= 4; ++f)
        for (int r = 1; r <= 6; ++r)
            for (int k = 1; k <= 2; ++k)
                addEntry(log, "ERRO", QStringLiteral("ARQUIVO_%1.XML").arg(f), r,
                         QStringLiteral("Problema %1-%2-%3: ").arg(f).arg(r).arg(k) + longText.repeated(k),
                         QString::fromUtf8("Módulo Contas > Despesa"));
    // With no client and no logo, the pages hold only log entries, heading and footer.
    const ReportDocument doc = app::layOutLogReport({&log, nullptr, nullptr}, PrintedAt);
    ASSERT_GE(doc.pageCount(), 3);

    QStringList problems;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const QStringList lines = doc.pages[p].lines();
        // A "Problema:" label and its "Solução:" label always land on the same page, so no problem
        // is split across a page break.
        EXPECT_EQ(lines.count("Problema:"), lines.count(QString::fromUtf8("Solução:"))) << "page " << p + 1;
        // Every page carries the "p de N" counter with the final page count.
        EXPECT_TRUE(lines.contains(QStringLiteral("%1 de %2").arg(p + 1).arg(doc.pageCount())));
        for (const QString& l : lines)
            if (l.startsWith("Problema ")) problems << l.section(':', 0, 0);
        // A problem's memo never runs into the footer.
        for (const TextRun& t : doc.pages[p].texts())
            if (t.text.startsWith("Problema ")) {
                // The bound is 297 − 6.35 − 10 = 280.65 mm.
                EXPECT_LT(t.rect.bottom(), 297 - 6.35 - 10);
            }
    }
    // The count shows no problem is lost or repeated across pages. The first and last tags show
    // the order held from start to end.
    ASSERT_EQ(problems.size(), 48);
    EXPECT_EQ(problems.first(), "Problema 1-1-1");
    EXPECT_EQ(problems.last(), "Problema 4-6-2");
}

TEST(LogReport, PdfOfTwoFileLogReadsBackInOrder)
{
    MemoryDataSource log = twoFileLog();
    const MemoryDataSource client = clientSource();
    const MemoryDataSource logo({"LOGO"}, {{logoPng()}});
    const ReportDocument doc = app::layOutLogReport({&log, &client, &logo}, PrintedAt);
    const QString pdf = outputDir() + QStringLiteral("/relog.pdf");
    QString error;
    // writePdf returns false on failure and puts the reason in error.
    ASSERT_TRUE(writePdf(doc, pdf, &error)) << error.toStdString();

    const QString text = pdfText(pdf);
    ASSERT_FALSE(text.isEmpty()) << "pdftotext gave nothing";
    const QStringList inOrder = {
        QString::fromUtf8("ARQUIVO DE LOG DA GERAÇÃO DOS ARQUIVOS"),
        "EMPENHO.XML",
        QString::fromUtf8("Histórico do Empenho não Informado (Empenho: 15)"),
        QString::fromUtf8("Credor sem CPF/CNPJ (Empenho: 15)"),
        QString::fromUtf8("Data do Empenho fora do mês (Empenho: 22)"),
        "LIQUIDACAO_EMPENHO.XML",
        QString::fromUtf8("Liquidação sem documento fiscal (Liquidação: 4)"),
        QString::fromUtf8("Liquidação com valor zero (Liquidação: 9)"),
        "01/06/2015",
    };
    // at moves past each match, so the strings must appear in this order. A missing string leaves
    // at where it was, and the later ones are still searched from there.
    qsizetype at = 0;
    for (const QString& s : inOrder) {
        const qsizetype found = text.indexOf(s, at);
        EXPECT_GE(found, 0) << "not found after position " << at << ": " << s.toStdString() << "\n" << text.toStdString();
        if (found >= 0) at = found + s.size();
    }
}

TEST(LogReport, ShowGoesToThePreviewAtEightyPercent)
{
    RecordingSink recorder;
    // While scoped is alive, reports shown go to recorder instead of a preview window.
    ScopedSink scoped(&recorder);
    MemoryDataSource log = twoFileLog();
    // Null client and logo are accepted here as in layOutLogReport.
    app::showLogReport({&log, nullptr, nullptr});
    ASSERT_EQ(recorder.entries.size(), 1);
    EXPECT_EQ(recorder.entries[0].settings.zoomPercent, 80);
    EXPECT_TRUE(recorder.entries[0].settings.allowSaveAsPdf);
    EXPECT_EQ(recorder.entries[0].document.pageCount(), 1);
}

// A folder path longer than a line is cut after one of its separators, and no
// line runs past the right margin, also in the preview's small picture.
TEST(LogReport, LongFolderPathsStayWithinTheMargin)
{
    MemoryDataSource log = logSource();
    // The path is longer than a text line, so the renderer has to break it.
    const QString folder = QStringLiteral("/home/contabilidade/prefeitura-municipal-de-sao-jose-do-exemplo/zevaz/"
                                          "dados/2015/NOTAS/EMPENHOS/LIQUIDACOES/");
    addEntry(log, "ERRO", "LIQUIDACAO_EMPENHO.XML", 1,
             QString::fromUtf8("Não foi encontrado no Caminho \"%1\" o Arquivo PDF da Nota Fiscal.").arg(folder),
             QStringLiteral("Providencie o PDF dentro da Pasta %1prefeitura-municipal-de-sao-jose-do-exemplo/arquivos/ e "
                            "tente gerar novamente.")
                 .arg(folder));
    const ReportDocument doc = app::layOutLogReport({&log, nullptr, nullptr}, PrintedAt);
    ASSERT_EQ(doc.pageCount(), 1);

    // The right margin sits at 203.65 mm.
    const qreal right = 210 - 6.35;
    QStringList lines;
    for (const TextRun& t : doc.pages[0].texts()) {
        // The 1e-6 allowance covers floating-point rounding of the run's right edge.
        EXPECT_LE(t.rect.right(), right + 1e-6) << t.text.toStdString();
        lines << t.text;
    }
    // The longer path is cut after a separator, not inside a name.
    EXPECT_TRUE(lines.contains(folder)) << lines.join('\n').toStdString();

    // The preview at 80 %: nothing printed right of the margin.
    const qreal dpi = 96 * 0.8;
    const QImage page = pageImage(doc, 0, dpi).convertToFormat(QImage::Format_RGB32);
    // 203.65 / 25.4 × 76.8 ≈ 615.76, which rounds up to 616, and +1 gives 617. Columns from 617 to
    // the edge of the roughly 635-pixel-wide page must stay white, leaving one pixel of slack for
    // antialiasing.
    const int firstOutside = qCeil(right / 25.4 * dpi) + 1;
    int inked = 0;
    for (int y = 0; y < page.height(); ++y)
        for (int x = firstOutside; x < page.width(); ++x)
            inked += page.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_EQ(inked, 0);
}
