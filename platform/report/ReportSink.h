#pragma once

#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportDocument.h"
#include "platform/report/ReportLayout.h"

#include <QList>

// Where a laid-out report goes when the program "prints to the preview".
// The program installs the preview window (PreviewSink, ReportPreview.h);
// tests and unattended runs install a RecordingSink, so that no window opens.
namespace rpt {

class ReportSink {
public:
    virtual ~ReportSink() = default;
    virtual void present(const ReportDocument& document, const PreviewSettings& settings) = 0;
};

// Installs the sink in use and returns the previous one; null restores the
// fallback, which writes one line to standard error and shows nothing.
ReportSink* installSink(ReportSink* sink);
ReportSink& sink();
void present(const ReportDocument& document, const PreviewSettings& settings);
// Lays the report out and presents it with the definition's preview settings.
void preview(const ReportDefinition& definition, const ReportInputs& inputs);

// Keeps every report presented to it.
class RecordingSink final : public ReportSink {
public:
    struct Entry {
        ReportDocument document;
        PreviewSettings settings;
    };
    void present(const ReportDocument& document, const PreviewSettings& settings) override
    {
        entries.append({document, settings});
    }
    QList<Entry> entries;
};

// Installs a sink for the lifetime of a scope (tests).
class ScopedSink {
public:
    explicit ScopedSink(ReportSink* sink) : m_previous(installSink(sink)) {}
    ~ScopedSink() { installSink(m_previous); }
    ScopedSink(const ScopedSink&) = delete;
    ScopedSink& operator=(const ScopedSink&) = delete;

private:
    ReportSink* m_previous;
};

} // namespace rpt
