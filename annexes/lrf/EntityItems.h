#pragma once

#include <QList>
#include <QString>

namespace db { class Connection; }

namespace lrf {

// One item of the export window's entity list: the code written with leading
// zeros to the number of digits of the longest code, " - " and the name
// (codes 1 to 12 give "01 - ..." to "12 - ...").
struct EntityItem {
    qint64 code = 0;
    QString text;
};

// The entities of TABEMPRESA in ascending code order.
QList<EntityItem> entityItems(db::Connection& connection);

// The items for (code, name) pairs already read.
QList<EntityItem> entityItems(const QList<QPair<qint64, QString>>& entities);

} // namespace lrf
