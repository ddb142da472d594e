/*
 * Keeps one process-wide opener for the tender send-dates window in a function-local static that
 * starts as a placeholder answering Cancel with no date. installTenderDatesWindow swaps in a new
 * opener and returns the old one, and openTenderDatesWindow calls whichever opener is installed.
 */
#include "generator/ui/TenderDatesWindow.h"

#include "platform/messages/MessageService.h"

#include <utility>

namespace gen {

namespace {

TenderDatesChoice placeholder(QWidget*, qint64)
{
    return TenderDatesChoice{msg::Cancel, QString()};
}

TenderDatesWindowOpener& installed()
{
    static TenderDatesWindowOpener opener = placeholder;
    return opener;
}

} // namespace

TenderDatesWindowOpener installTenderDatesWindow(TenderDatesWindowOpener opener)
{
    if (!opener)
        opener = placeholder;
    return std::exchange(installed(), std::move(opener));
}

TenderDatesChoice openTenderDatesWindow(QWidget* owner, qint64 entityCode)
{
    return installed()(owner, entityCode);
}

} // namespace gen
