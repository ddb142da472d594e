#pragma once

#include <QList>
#include <QString>

namespace db { class Connection; }

// The items of the generation window's entity list `entityCombo`: one per row of
// the accounting table TABEMPRESA in code order, shown as the code in at
// least four digits, " - " and the name in capitals. The code itself travels
// with the item, so that codes of five or more digits stay whole.
namespace gen {

struct EntityItem {
    qint64 code = 0;
    QString text;   // "0005 - PREFEITURA MUNICIPAL"
};

// "0005 - NAME": the code with "#0000" (at least four digits, leading zeros).
QString entityItemText(qint64 code, const QString& name);

// "SELECT * FROM TABEMPRESA ORDER BY EMPRESA ASC". Throws db::Error.
QList<EntityItem> loadEntityItems(db::Connection& connection);

} // namespace gen
