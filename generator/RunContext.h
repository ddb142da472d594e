#pragma once

#include "generator/LoadType.h"

#include <QDate>
#include <QString>

namespace gen {

// The options of a run, as the generation window's check boxes hold them.
struct RunOptions {
    bool emptyFiles = false;                 // `CkReg` "Gerar Arquivos sem Registros"
    bool hashList = true;                    // `CheckAssinatura` "Gerar Assinatura Digital no Final da Geração"
    bool journalDatesAtPeriodEnd = true;     // `CheckData31`
    bool markAll = true;                     // `CheckBoxXML` "Marcar/Desmarcar Todos."
    // Developer options.
    bool filesWithErrors = false;            // `CheckFazComErros` "Fazer XMLs mesmo com Erros? (Desenv.)"
    bool validateResourceSources = true;     // `CheckFonteRecurso` "Validar Fonte de Recurso?  (Desenv.)"
    bool ignoreRevenueExpenseCheck = true;   // `CheckIgnoraRecDes` "Ignorar Verificação Receita x Despesa"
    int revenueVersion = 0;                  // `ComboRecNov`: 0 "Nova Receita", 1 "Antiga Receita"
    bool debug = false;                      // `FazDEBUG` (developer mode opened)
};

// Everything a run fixes at its start and the producers read: the load, its
// period codes, the entity, the folders and the values the driver looks up for
// all producers (the unit globals of the original window). One per run; the
// driver fills it before the first producer and nothing changes it afterwards.
struct RunContext {
    LoadType load = LoadType::Monthly;
    QString TipoPasta;     // load type text: "CARGA MENSAL", ...
    QString monthItem;     // the month combo's text in the monthly load: "05 - MAIO"
    QString Mes;           // "00", "99", "01".."12", "20".."23"
    QString Dia;           // "00", "99", last day of the month; empty in the immediate load
    QString Ano;           // fiscal year: the client record's MEXER
    QString Entidade;      // chosen entity as plain digits ("5"); "0" for all
    QString DTemp;         // immediate load: reference date as dd.mm.yyyy
    QDate referenceDate;   // the same as a date

    QString Caminho;       // output folder, ending in a separator
    QString Pasta;         // load-type folder inside it, ending in a separator
    QString PathAplic;     // standard-files folder, ending in a separator
    QString dataFolder;    // the year data folder (settings, attachments folder NOTAS)

    RunOptions options;

    // Looked up by the driver for every producer.
    QString Codtce;             // the entity's COD_TCE ("0" when null)
    QString TIpoENT;            // the entity's Tipo
    QString CodRECDeduz1;       // revenue prefixes of the deductions
    QString CodRECDeduz2;
    QString TipoContaCorrente = QStringLiteral("CONTAC");
    QString TipoDataMov = QStringLiteral("INICIAL");   // settings key DATAMOVDIARIO

    // The load-type folder where the layout files of this run go.
    QString outputFolder() const { return Caminho + Pasta; }
    bool is(LoadType t) const { return load == t; }
};

// Per-row values that the family routines of the producers leave for each
// other (the unit globals `VarCPFCNPJ`, `VarArqPDF`, `FILTRO`, ...). Each
// producer sets what it uses before using it.
struct ProducerVars {
    QString VarCPFCNPJ;     // the row's CPF or CNPJ, masked
    QString VarArqPDF;      // the row's attachment file name
    QString FILTRO;         // a WHERE fragment built before a query
    QString VarLeiNumero;   // the row's law text
    QString VarContNumero;  // contract number left by the contract routines
    QString VarContNumAdit;
    QString VarConvNumero;  // agreement number left by the agreement routines
    QString VarConvNumAditivo;  // agreement amendment number a producer keeps from them
    QString LicitacaoTIPO;  // tender grouping text shown in the SQL memo header
};

} // namespace gen
