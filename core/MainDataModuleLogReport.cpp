// The log report `printGenerationLog` over the generation log.

#include "core/LogReport.h"
#include "core/MainDataModule.h"
#include "platform/report/RecordSetSource.h"

void MainDataModule::printGenerationLog(const data::RecordSet& log)
{
    // The heading's client record and logo are read again before printing.
    maindata::Chain& logo = chain(QStringLiteral("CdsLogo"));
    logo.open();
    maindata::Chain& client = clientChain();
    client.open();
    rpt::RecordSetSource entries(log);
    rpt::RecordSetSource clientSource(client.records());
    rpt::RecordSetSource logoSource(logo.records());
    // The heading reads the current record of each (the first after opening).
    clientSource.moveTo(client.records().currentRow());
    logoSource.moveTo(logo.records().currentRow());
    app::showLogReport({&entries, &clientSource, &logoSource});
}
