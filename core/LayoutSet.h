#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace db { class Connection; }

// The stored layouts of one window's report in RB_RELATORIOS: the rows of
// folder 0 with that window (FORMULARIO) and report (COMPONENTE), both in
// capitals. Every change is saved in a transaction of its own (or in the one
// already open): a refused change is rolled back, shown as a database error
// and answered false.
namespace layoutmanager {

struct StoredLayout {
    int code = 0;
    QString name;
    QDateTime modified;          // when the layout was created
    bool isDefault = false;      // PADRAO "S"
    bool fromMaker = false;      // CHAVE_VANTOREL set: cannot be altered, renamed or deleted
    QByteArray layout;
};

// The moment as the table keeps it: days since 30/12/1899, the time of day
// as the fraction; and back.
double dayNumber(const QDateTime& moment);
QDateTime momentOfDayNumber(double days);

class LayoutSet {
public:
    LayoutSet(db::Connection& connection, const QString& form, const QString& component);

    const QString& form() const { return m_form; }
    const QString& component() const { return m_component; }

    // Every layout of the set, ordered by name.
    QList<StoredLayout> rows() const;
    std::optional<StoredLayout> defaultLayout() const;
    std::optional<StoredLayout> byName(const QString& name) const;

    // A new row: CODIGO 0 (the database assigns it), PASTA 0, TIPO 1,
    // MODIFICADO now; the set's default mark cleared first when `isDefault`.
    bool insert(const QString& name, const QByteArray& layout, bool isDefault);
    bool rename(int code, const QString& name);
    bool setLayout(int code, const QByteArray& layout);
    bool remove(int code);
    // Every row "N", then the row `code` (if any) "S".
    bool markDefault(std::optional<int> code);

private:
    template <typename F>
    bool saving(F work);

    db::Connection& m_connection;
    QString m_form;
    QString m_component;
};

} // namespace layoutmanager
