/*
 * Keeps one process-wide pointer to the sink that receives laid-out reports, starting at a
 * fallback that only prints the title and page count to standard error; installSink swaps it and
 * returns the old one for restoring, and present and preview forward to whichever sink is current.
 */
#include "platform/report/ReportSink.h"

#include <cstdio>

namespace rpt {
namespace {

class FallbackSink final : public ReportSink {
public:
    void present(const ReportDocument& document, const PreviewSettings&) override
    {
        std::fprintf(stderr, "[report] %s: %d page(s)\n", qPrintable(document.title), document.pageCount());
    }
};

FallbackSink fallback;
ReportSink* current = &fallback;

} // namespace

ReportSink* installSink(ReportSink* s)
{
    ReportSink* previous = current;
    // Null maps back to the fallback, so current is never null and sink() can always dereference
    // it.
    current = s ? s : &fallback;
    return previous;
}

ReportSink& sink() { return *current; }

void present(const ReportDocument& document, const PreviewSettings& settings)
{
    current->present(document, settings);
}

void preview(const ReportDefinition& definition, const ReportInputs& inputs)
{
    current->present(layOut(definition, inputs), definition.preview);
}

} // namespace rpt
