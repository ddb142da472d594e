#pragma once

#include "generator/GenerationLog.h"
#include "generator/RunContext.h"
#include "generator/SourceRows.h"
#include "platform/db/Connection.h"

#include <QMap>
#include <QSet>
#include <QStringList>

// Runs of a family's layouts on the demo municipality: the loads' contexts,
// the run itself and the reading of the written files.
namespace demorun {

// The monthly load of `month` of 2015 (its folder "CARGA MENSAL (MM)/"),
// on the 31st or on the month's last day.
gen::RunContext monthlyLoad(const QString& folder, int month);
gen::RunContext monthlyLoadToItsLastDay(const QString& folder, int month);
// The planning load ("PEÇAS DE PLANEJAMENTO/") and the initial load ("CARGA INICIAL/").
gen::RunContext planningLoad(const QString& folder);
gen::RunContext initialLoad(const QString& folder);

// Runs the registered `producers` in the order given, as a load with the
// layouts `ticked` selected; returns the ticked layouts' row counts (-1: no
// file).
QMap<QString, int> runProducers(db::Connection& connection, const gen::RunContext& ctx, gen::GenerationLog& log,
                                const QStringList& producers, const QStringList& ticked);

// The rows of a written layout file.
gen::SourceRows rowsOf(const gen::RunContext& ctx, const QString& layout);
// The values of one column (which must exist) in row order, and as a set.
QStringList columnOf(const gen::RunContext& ctx, const QString& layout, const QString& column);
QSet<QString> valuesOf(const gen::RunContext& ctx, const QString& layout, const QString& column);

} // namespace demorun
