/*
 * Shows a laid-out report one page at a time in a modal dialog. The toolbar buttons, the
 * shortcuts, the page box and the zoom box all end in showPage or setZoom. These store the clamped
 * page or zoom and call render, which redraws the page picture at the screen's resolution times
 * the zoom. render also updates both boxes with their signals blocked. Printing and saving go
 * through the renderer, and their failures appear in a message box. The sink builds one such
 * dialog per report, maximised.
 */
#include "platform/print/ReportPreview.h"

#include "platform/print/ReportRenderer.h"
#include "platform/messages/MessageService.h"
#include "platform/os/FileErrorText.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QSpinBox>
#include <QVBoxLayout>

namespace rpt {

namespace {

// The box of a PDF file that could not be written.
QString fileNotWrittenText(const QString& fileName, const QString& reason)
{
    // The reason given by the writer or the printer becomes the second part of a message that
    // names the file.
    return fileFailureMessage(QStringLiteral("gravar"), fileName, reason);
}

} // namespace

// The zoom box offers these values, but setZoom accepts any percentage from 10 to 400. A value
// outside this list changes the picture and leaves the box on its previous item.
QList<int> ReportPreview::zoomSteps() { return {50, 80, 99, 100, 125, 150, 200}; }

ReportPreview::ReportPreview(ReportDocument document, PreviewSettings settings, QWidget* parent)
    : QDialog(parent), m_document(std::move(document)), m_settings(std::move(settings))
{
    // An empty caption falls back to the default title.
    setWindowTitle(m_settings.caption.isEmpty() ? QStringLiteral("Visualização de Impressão") : m_settings.caption);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);

    auto* printButton = new QPushButton(QStringLiteral("Imprimir"), this);
    m_saveButton = new QPushButton(QStringLiteral("Salvar PDF"), this);
    // saveAsPdf checks the same setting again, so hiding the button is not the only barrier.
    m_saveButton->setVisible(m_settings.allowSaveAsPdf);
    auto* first = new QPushButton(QStringLiteral("|<"), this);
    auto* prior = new QPushButton(QStringLiteral("<"), this);
    auto* next = new QPushButton(QStringLiteral(">"), this);
    auto* last = new QPushButton(QStringLiteral(">|"), this);
    m_pageBox = new QSpinBox(this);
    // With no pages the range stays 1 to 1, so the box always has a valid value.
    m_pageBox->setRange(1, qMax(1, m_document.pageCount()));
    m_pageCount = new QLabel(QStringLiteral("de %1").arg(m_document.pageCount()), this);
    m_zoomBox = new QComboBox(this);
    for (int z : zoomSteps()) m_zoomBox->addItem(QStringLiteral("%1 %").arg(z), z);
    auto* close = new QPushButton(QStringLiteral("Fechar"), this);

    auto* bar = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{printButton, m_saveButton, first, prior, m_pageBox, m_pageCount, next, last, m_zoomBox})
        bar->addWidget(w);
    bar->addStretch();
    bar->addWidget(close);

    m_view = new QLabel;
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(printButton, &QPushButton::clicked, this, &ReportPreview::askPrint);
    connect(m_saveButton, &QPushButton::clicked, this, &ReportPreview::askSaveAsPdf);
    connect(first, &QPushButton::clicked, this, &ReportPreview::firstPage);
    connect(prior, &QPushButton::clicked, this, &ReportPreview::previousPage);
    connect(next, &QPushButton::clicked, this, &ReportPreview::nextPage);
    connect(last, &QPushButton::clicked, this, &ReportPreview::lastPage);
    // The box counts pages from 1, the preview from 0.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int v) { showPage(v - 1); });
    // Each item's data holds its percentage, as added above.
    connect(m_zoomBox, &QComboBox::currentIndexChanged, this, [this](int i) { setZoom(m_zoomBox->itemData(i).toInt()); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(new QShortcut(QKeySequence::MoveToNextPage, this), &QShortcut::activated, this, &ReportPreview::nextPage);
    connect(new QShortcut(QKeySequence::MoveToPreviousPage, this), &QShortcut::activated, this, &ReportPreview::previousPage);

    // The first picture is drawn here: setZoom renders page 0 and selects the matching zoom item.
    setZoom(m_settings.zoomPercent);
}

void ReportPreview::showPage(int page)
{
    // Clamps the page into 0..pageCount-1. A document with no pages gives 0, for which pageImage
    // draws a blank white picture.
    const int clamped = qBound(0, page, qMax(0, m_document.pageCount() - 1));
    // The redraw is skipped only when the page is unchanged and a picture is already shown.
    if (clamped == m_page && !m_view->pixmap().isNull()) return;
    m_page = clamped;
    render();
}

void ReportPreview::setZoom(int percent)
{
    // Example: 500 becomes 400 and 5 becomes 10.
    m_zoom = qBound(10, percent, 400);
    render();
}

void ReportPreview::render()
{
    // Without the blockers, setting the boxes here would emit valueChanged or currentIndexChanged.
    // That would call showPage or setZoom and render a second time.
    const QSignalBlocker pageBlock(m_pageBox);
    const QSignalBlocker zoomBlock(m_zoomBox);
    m_pageBox->setValue(m_page + 1);
    const int index = m_zoomBox->findData(m_zoom);
    if (index >= 0) m_zoomBox->setCurrentIndex(index);
    // Example: at a logical 96 dpi and 125 % zoom, the page is drawn at 120 dpi.
    const qreal dpi = logicalDpiX() * m_zoom / 100.0;
    m_view->setPixmap(QPixmap::fromImage(pageImage(m_document, m_page, dpi)));
}

bool ReportPreview::saveAsPdf(const QString& fileName)
{
    // Refuses silently when the settings forbid PDF, even when the slot is called directly.
    if (!m_settings.allowSaveAsPdf) return false;
    QString reason;
    if (writePdf(m_document, fileName, &reason)) return true;
    msg::box(fileNotWrittenText(fileName, reason), QStringLiteral("Erro"), msg::Icon::Error);
    return false;
}

bool ReportPreview::printTo(QPrinter& printer)
{
    QString reason;
    if (printDocument(m_document, printer, &reason)) return true;
    // When the output went to a PDF file, the message names that file; otherwise the renderer's
    // reason is shown alone.
    msg::box(printsToPdfFile(printer) ? fileNotWrittenText(printer.outputFileName(), reason) : reason,
             QStringLiteral("Erro"), msg::Icon::Error);
    return false;
}

void ReportPreview::askPrint()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(m_document.title);
    QPrintDialog dialog(&printer, this);
    // Printing to a file writes a PDF, so it follows the same permission as the save button.
    dialog.setOption(QAbstractPrintDialog::PrintToFile, m_settings.allowSaveAsPdf);
    // The dialog's page range is limited to the document's pages; a document with no pages still
    // gets 1 to 1.
    dialog.setMinMax(1, qMax(1, m_document.pageCount()));
    // A cancelled dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted) return;
    printTo(printer);
}

void ReportPreview::askSaveAsPdf()
{
    // The suggested name is the document's title, or "Relatorio" when it has none, followed by
    // ".pdf".
    const QString suggested = (m_document.title.isEmpty() ? QStringLiteral("Relatorio") : m_document.title) + QStringLiteral(".pdf");
    const QString fileName = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar como PDF"), suggested,
                                                          QStringLiteral("Arquivo PDF (*.pdf)"));
    // An empty name means the user cancelled the file dialog.
    if (!fileName.isEmpty()) saveAsPdf(fileName);
}

void PreviewSink::present(const ReportDocument& document, const PreviewSettings& settings)
{
    // The dialog takes its own copies of the document and the settings, since its constructor
    // takes them by value.
    ReportPreview preview(document, settings);
    // The whole work area, also where no window manager maximises windows.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        preview.setGeometry(screen->availableGeometry());
    // The state is set after the geometry, so the window is maximised even where the window
    // manager honours only the state.
    preview.setWindowState(Qt::WindowMaximized);
    // Blocks until the dialog closes, so present returns only after the user is done with the
    // report.
    preview.exec();
}

} // namespace rpt
