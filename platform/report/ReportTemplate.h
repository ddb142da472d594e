#pragma once

#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportLayout.h"

#include <QByteArray>
#include <QString>
#include <functional>

// A report's layout as stored by the report-layout manager: the definition's
// page, bands, elements, groups and totals written as JSON (the content of
// LAYOUT in RB_RELATORIOS and of ".RTM" files). Behaviour that is code (band
// hooks, computed values, print events) is not stored: it stays with the
// program's report and is kept when a stored layout is loaded into it.
namespace layoutmanager {

// A report a window hands to the manager: its component name and its layout.
struct ManagedReport {
    QString name;                       // the component's name ("ppRelatorio")
    rpt::ReportDefinition definition;
    QString templateFile;               // the file its layout was last saved to or loaded from
    // The report's data, when it has any open: the preview lays it out with them.
    std::function<rpt::ReportInputs()> inputs;
};

QByteArray templateBytes(const rpt::ReportDefinition& definition);

// Loads a stored layout into `definition`, keeping its code (report and band
// hooks, and the computed values and print events of elements found under the
// same name). Throws Error "Layout de relatório inválido" for bytes that are
// no stored layout; the definition is then unchanged.
void loadTemplate(const QByteArray& bytes, rpt::ReportDefinition& definition);

// Template files: written as an atomic file (a failed save raises Error naming
// the file and the reason, and keeps the old file).
void saveTemplateFile(const rpt::ReportDefinition& definition, const QString& path);
void loadTemplateFile(const QString& path, rpt::ReportDefinition& definition);

} // namespace layoutmanager
