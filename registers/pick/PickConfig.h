#pragma once

#include <QList>
#include <QString>

#include "platform/data/Value.h"

// A pick window's configuration: where its rows come from, what it shows and
// how typing filters. The program's named pick windows are configurations of
// the one pick window (PickWindow).
namespace reg::pick {

enum class FilterMode {
    None,        // no filter edit
    TypeToFilter,// searchPick: the clicked column, contains (text) or equals (integer)
    Contracts,   // contractPick: code or object / term or description contains
    Revenues,    // revenuePick: every change fetches the revenue subset again
};

struct PickColumn {
    QString field;
    QString title;   // empty: the field's name
};

struct PickConfig {
    QString windowClass;     // "TFrmPesquisar", "TFrmLocInterno", ...
    QString heading;         // the title strip
    QString caption = QStringLiteral("ZUV - UZ");
    QString sql;             // rows of the database
    QString standardFile;    // or rows of a standard file (its whole path)
    QList<PickColumn> columns;   // empty: every column of the rows
    FilterMode filter = FilterMode::None;
    QString filterHelp;      // help line above the filter edit
    QString closeCaption = QStringLiteral("Cancelar");
    bool escapeCancels = true;
};

// The search window over any statement: every column shown, typing filters
// the clicked column.
PickConfig searchPick(const QString& heading, const QString& sql);
// The standard-file pick window: "T.I. " headings, every column of the file.
PickConfig standardFilePick(const QString& heading, const QString& filePath);
// The entity pick window.
PickConfig entityPick(const QString& sql = QStringLiteral("SELECT * FROM TABEMPRESA"));
// The council pick window.
PickConfig councilPick(const QString& sql = QStringLiteral("SELECT * FROM ZEVAZ_CONSMUNIC"));
// The law-limits pick window.
PickConfig lawLimitPick(const QString& sql = QStringLiteral("SELECT * FROM LIMLIC"));
// The organ pick window.
PickConfig organPick(const QString& sql = QStringLiteral("SELECT DISTINCT ORGAO,NOME FROM TABORGAO ORDER BY ORGAO"));
// The responsible-person pick window.
PickConfig responsiblePick(const QString& sql = QStringLiteral("SELECT * FROM ZEVAZ_RESP ORDER BY NOME"));
// The activity-period pick window.
PickConfig activityPeriodPick(const QString& sql = QStringLiteral("SELECT * FROM ZEVAZ_RESPATIV ORDER BY CODIGO"));
// The revenue pick window: the caller's rows until the user types.
PickConfig revenuePick(const QString& sql);
// The revenues whose code is an analytic revenue account of the court chart,
// restricted to the code or name containing `text` (bound as parameters).
QString revenueSubsetSql(const QString& text);
QList<Value> revenueSubsetParams(const QString& text);

// The contract (1) or amendment (any other kind) pick window.
PickConfig contractPick(const QString& heading, int kind, const QString& contract);

// The configuration a class name stands for, with the caller's rows (null
// configuration: empty windowClass, for a name that is no pick window).
// TFrmLocContrato by its class name lists the contracts.
PickConfig configFor(const QString& windowClass, const QString& heading, const QString& sqlOrFile);

} // namespace reg::pick
