#pragma once

#include <QString>
#include <functional>

class QWidget;

// The tender send-dates window `TFrmLicitTemp` that the generation window's
// button "Licitações" opens. The window lives with the court registers; it
// installs itself here, so that the generation window needs no knowledge of
// it. Until it is installed a placeholder answers Cancel and shows nothing.
namespace gen {

struct TenderDatesChoice {
    int modalResult = 2;   // msg::Ok (1) or msg::Cancel (2)
    QString sendDate;      // the chosen procurement's DTENVIO_TCE as text ("15/03/2015"), empty when none
};

// Shows the window modally, owned by owner, for the entity, frees it and
// returns what it closed with.
using TenderDatesWindowOpener = std::function<TenderDatesChoice(QWidget* owner, qint64 entityCode)>;

// Installs the window (an empty opener puts the placeholder back); returns the
// opener in use before.
TenderDatesWindowOpener installTenderDatesWindow(TenderDatesWindowOpener opener);

// Opens the installed window.
TenderDatesChoice openTenderDatesWindow(QWidget* owner, qint64 entityCode);

} // namespace gen
