#pragma once

#include "platform/data/RecordSet.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QSet>
#include <functional>

namespace data {

// A grid's view of a record set: one row per row of the record set's current
// order (filtered and indexed), one column per shown column. Nothing is done
// per row when the model is made or reset: a cell's value is read when the
// view paints it, so large record sets scroll without delay. The model
// follows every change of the record set (appends, edits, deletes, filter
// and order changes). Editing a cell edits and posts that row; a cell left
// with the value it had is not written, and its row stays unmodified.
//
// Display texts follow the regional settings (dates dd/mm/yyyy, decimal
// comma, floating-point numbers in plain decimals); the edit role gives typed
// values (exact decimals as regional text, a date, date-time or time cell a
// value of its type, also when empty). A value the column cannot keep as
// typed is refused: setData answers false and valueRefused tells why, for
// the window to say it.
class RecordSetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Formatter = std::function<QString(const FieldDef&, const Value&)>;

    explicit RecordSetModel(RecordSet* recordSet, QObject* parent = nullptr);

    RecordSet* recordSet() const { return m_rs; }
    // The columns shown, by name; empty: every column that is not hidden.
    void setColumns(const QStringList& fieldNames);
    void setColumnTitle(int column, const QString& title);
    // A column that must have a value refuses an emptied cell; so does the
    // column of a field defined as required.
    void setColumnRequired(int column);
    int fieldOfColumn(int column) const;           // -1 outside
    int columnOfField(const QString& name) const;  // -1 when not shown
    void setDisplayFormatter(Formatter formatter);

    static QString displayText(const FieldDef& field, const Value& value);
    static QVariant editValue(const FieldDef& field, const Value& value);
    // A value typed into a cell of the column (regional decimal comma; a date,
    // date-time or time as its masked edit gives it: dd/mm/yyyy, dd/mm/yyyy
    // hh:mm:ss, hh:mm:ss). Text the column cannot read is kept as text, for
    // setData to refuse.
    static Value valueFromEdit(const FieldDef& field, const QVariant& edited);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

signals:
    // A value typed into the cell was refused and the cell kept its value;
    // `message` says why, naming the column by its heading.
    void valueRefused(const QModelIndex& index, const QString& message);

private:
    QString refusalOf(int column, const Value& typed) const;

    void mapColumns();
    void connectRecordSet();

    QPointer<RecordSet> m_rs;
    QStringList m_wanted;
    QList<int> m_fields;          // record set column of each model column
    QHash<int, QString> m_titles;
    QSet<int> m_requiredColumns;
    Formatter m_formatter;
};

} // namespace data
