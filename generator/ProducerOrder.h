#pragma once

#include "generator/LoadType.h"

#include <QString>
#include <QStringList>
#include <QStringView>

// The order in which the generation driver calls the layout producers of a
// load. The order matters: referential checks and a few producers read the
// layout files written earlier in the same run.
namespace gen {

// The revenue-version choice of the developer options: index 0 "Nova Receita"
// calls PREVISAO_RECEITA_NOVO, index 1 "Antiga Receita" PREVISAO_RECEITA.
enum class RevenueVersion { New = 0, Old = 1 };

// The producers of a load in call order (planning 34, initial 27, monthly 207,
// immediate 56; the judgment load DECRETO_LEGISLATIVO; the loads of government
// accounts, PPA, LDO and LOA DOCUMENTO_DIVERSO).
QStringList producerOrder(LoadType t, RevenueVersion revenue = RevenueVersion::New);

// The layout a producer writes: its own name, except PREVISAO_RECEITA_NOVO
// (PREVISAO_RECEITA) and MOVIMENTO_CONTA_CONTABIL_ZEVAZ_NOVO
// (MOVIMENTO_CONTA_CONTABIL_ZEVAZ).
QString layoutOfProducer(QStringView producer);
// The file a producer writes: its layout name + ".XML".
QString layoutFileOfProducer(QStringView producer);

} // namespace gen
