#pragma once

#include "platform/report/ReportDataSource.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportDocument.h"

#include <QDateTime>

// The log report `printGenerationLog` of the main data module: the generation log
// (LOG_ERROS.XML, `generationLog`) printed by file, record and problem, under the
// client's heading.
namespace app {

struct LogReportSources {
    // The log entries in print order: STATUS, TIPOARQUIVO, ARQUIVO, REGISTRO,
    // DESCRICAO, RESOLVER, DATA, HORA.
    rpt::DataSource* log = nullptr;
    // The client record (pipeline "Cliente"): CLNT1, ENDERE, CGC. May be null.
    const rpt::DataSource* client = nullptr;
    // The client's logo (pipeline "Logo"): LOGO, the picture's bytes. May be null.
    const rpt::DataSource* logo = nullptr;
};

// The report's definition: A4 portrait, 6.35 mm margins, three nested groups
// (file, record, problem) each kept together on a page; previewed at 80 %,
// PDF saving allowed.
rpt::ReportDefinition logReport();

rpt::ReportDocument layOutLogReport(const LogReportSources& sources,
                                    const QDateTime& printedAt = QDateTime::currentDateTime());

// Lays the report out and hands it to the report sink (the preview window).
void showLogReport(const LogReportSources& sources);

} // namespace app
