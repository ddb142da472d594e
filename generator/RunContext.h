#pragma once

#include "generator/LoadType.h"

#include <QDate>
#include <QString>

namespace gen {

// The options of a run, as the generation window's check boxes hold them.
struct RunOptions {
    bool emptyFiles = false;                 // `emptyFilesBox` "Gerar Arquivos sem Registros"
    bool hashList = true;                    // `hashListBox` "Gerar Assinatura Digital no Final da Geração"
    bool journalDatesAtPeriodEnd = true;     // `periodEndDatesBox`
    bool markAll = true;                     // `markAllBox` "Marcar/Desmarcar Todos."
    // Developer options.
    bool filesWithErrors = false;            // `filesWithErrorsBox` "Fazer XMLs mesmo com Erros? (Desenv.)"
    bool validateResourceSources = true;     // `resourceSourcesBox` "Validar Fonte de Recurso?  (Desenv.)"
    bool ignoreRevenueExpenseCheck = true;   // `ignoreRevenueExpenseBox` "Ignorar Verificação Receita x Despesa"
    int revenueVersion = 0;                  // `revenueVersionCombo`: 0 "Nova Receita", 1 "Antiga Receita"
    bool debug = false;                      // developer mode opened
};

// Everything a run fixes at its start and the producers read: the load, its
// period codes, the entity, the folders and the values the driver looks up for
// all producers. One per run; the
// driver fills it before the first producer and nothing changes it afterwards.
struct RunContext {
    LoadType load = LoadType::Monthly;
    QString loadTypeLabel;     // load type text: "CARGA MENSAL", ...
    QString monthItem;     // the month combo's text in the monthly load: "05 - MAIO"
    QString monthCode;           // "00", "99", "01".."12", "20".."23"
    QString dayCode;           // "00", "99", last day of the month; empty in the immediate load
    QString year;           // fiscal year: the client record's MEXER
    QString entity;      // chosen entity as plain digits ("5"); "0" for all
    QString referenceDateText;         // immediate load: reference date as dd.mm.yyyy
    QDate referenceDate;   // the same as a date

    QString baseFolder;       // output folder, ending in a separator
    QString loadFolder;         // load-type folder inside it, ending in a separator
    QString standardFilesFolder;     // standard-files folder, ending in a separator
    QString dataFolder;    // the year data folder (settings, attachments folder NOTAS)

    RunOptions options;

    // Looked up by the driver for every producer.
    QString codTce;             // the entity's COD_TCE ("0" when null)
    QString entityType;            // the entity's Tipo
    QString deductionPrefix1;       // revenue prefixes of the deductions
    QString deductionPrefix2;
    QString currentAccountKind = QStringLiteral("CONTAC");
    QString movementDateKind = QStringLiteral("INICIAL");   // settings key DATAMOVDIARIO

    // The load-type folder where the layout files of this run go.
    QString outputFolder() const { return baseFolder + loadFolder; }
    bool is(LoadType t) const { return load == t; }
};

} // namespace gen
