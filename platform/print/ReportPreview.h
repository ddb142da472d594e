#pragma once

#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportSink.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPrinter;
class QPushButton;
class QScrollArea;
class QSpinBox;

namespace rpt {

// The print preview: one page at a time at a chosen zoom, page navigation,
// printing, and saving as PDF when the report allows it.
class ReportPreview final : public QDialog {
    Q_OBJECT
public:
    ReportPreview(ReportDocument document, PreviewSettings settings, QWidget* parent = nullptr);

    const ReportDocument& document() const { return m_document; }
    int currentPage() const { return m_page; }        // 0-based
    int zoomPercent() const { return m_zoom; }
    bool canSaveAsPdf() const { return m_settings.allowSaveAsPdf; }
    static QList<int> zoomSteps();

public slots:
    void showPage(int page);
    void firstPage() { showPage(0); }
    void previousPage() { showPage(m_page - 1); }
    void nextPage() { showPage(m_page + 1); }
    void lastPage() { showPage(m_document.pageCount() - 1); }
    void setZoom(int percent);
    // Writes the PDF; a failure is reported in a message box. False on failure or when not allowed.
    bool saveAsPdf(const QString& fileName);
    // Prints (or writes the printer's PDF file); a failure is reported in a message box.
    bool printTo(QPrinter& printer);

private slots:
    void askPrint();
    void askSaveAsPdf();

private:
    void render();

    ReportDocument m_document;
    PreviewSettings m_settings;
    int m_page = 0;
    int m_zoom = 100;
    QScrollArea* m_scroll;
    QLabel* m_view;
    QSpinBox* m_pageBox;
    QLabel* m_pageCount;
    QComboBox* m_zoomBox;
    QPushButton* m_saveButton;
};

// The sink the program installs: shows each report in a maximised, modal preview.
class PreviewSink final : public ReportSink {
public:
    void present(const ReportDocument& document, const PreviewSettings& settings) override;
};

} // namespace rpt
