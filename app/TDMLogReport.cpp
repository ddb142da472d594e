// The log report `RelLog` over the generation log.

#include "app/LogReport.h"
#include "app/TDM.h"
#include "platform/report/RecordSetSource.h"

void TDM::RelLog(const data::RecordSet& log)
{
    // The heading's client record and logo are read again before printing.
    tdm::Chain& logo = chain(QStringLiteral("CdsLogo"));
    logo.open();
    tdm::Chain& client = CdsCliente();
    client.open();
    rpt::RecordSetSource entries(log);
    rpt::RecordSetSource clientSource(client.Cds());
    rpt::RecordSetSource logoSource(logo.Cds());
    // The heading reads the current record of each (the first after opening).
    clientSource.moveTo(client.Cds().currentRow());
    logoSource.moveTo(logo.Cds().currentRow());
    app::showLogReport({&entries, &clientSource, &logoSource});
}
