#pragma once

#include "platform/data/Provider.h"
#include "platform/data/RecordSetModel.h"
#include "registers/common/RecordSetSorting.h"
#include "registers/engine/StandardFiles.h"

#include <QSet>
#include <QStyledItemDelegate>

class QPushButton;
namespace db { class Connection; }

// What the grid settings windows share: the grid's model with its editable
// columns, the drop-down lists of pick-list columns and the sorting by title.
namespace reg::gridsettings {

struct SettingsColumn;
class SettingsGrid;

// A record set model whose cells are editable only in the listed columns and
// only while editing is switched on. A column whose codes come from standard
// files takes only those files' codes.
class SettingsGridModel final : public data::RecordSetModel {
public:
    SettingsGridModel(data::RecordSet* recordSet, const QList<SettingsColumn>& columns, QObject* parent = nullptr);

    void setEditing(bool editing);
    bool isEditing() const { return m_editing; }
    // The folder of the standard files the code columns read (ends in its separator).
    void setStandardFilesFolder(const QString& folder) { m_files.setFolder(folder); }
    // How many typed cells were refused so far.
    int refusedEdits() const { return m_refusedEdits; }

    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

private:
    bool isCodeOfItsFiles(int column, const QString& typed);
    bool isAboveZeroWhereAsked(int column, const QString& typed) const;

    QList<SettingsColumn> m_columns;
    QSet<int> m_editableColumns;
    reg::StandardFiles m_files;
    int m_refusedEdits = 0;
    bool m_editing = true;
};

// The refusal of a code that is none of its column's standard files' codes.
QString invalidCodeMessage(const SettingsColumn& column);

// The drop-down list of a pick-list column: the chosen item's text is stored.
class PickListDelegate final : public QStyledItemDelegate {
public:
    PickListDelegate(QStringList items, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

private:
    QStringList m_items;
};

// Puts the columns, their titles and their drop-down lists on a grid.
void showColumns(SettingsGrid* grid, SettingsGridModel* model, const QList<SettingsColumn>& columns);

// Opens the grid's rows again with the list's statement and its parameters
// and fits the columns to what they show, within the grid's width.
void reopenList(data::Provider& provider, data::RecordSet& rows, SettingsGrid* grid, const QString& sql,
                const QList<Value>& params);

// Said when a save finds nothing changed.
inline QString nothingToSaveMessage() { return QStringLiteral("Nenhum registro a ser salvo!"); }

// Writes what was edited in the grid in one transaction. A cell the grid
// refuses as it is posted saves nothing (its refusal has been shown), and
// with nothing changed nothingToSaveMessage() is said and no transaction is
// begun; the answer is false in both. When the database refuses a row, the
// first refusal is shown, the transaction is rolled back,
// "Erro ao Gravar o Registro!" is reported and the answer is false. Otherwise
// the transaction is committed, the close button becomes "Fechar" and
// "Salvo com sucesso!" is reported.
bool saveGridEdits(db::Connection& connection, SettingsGrid* grid, data::Provider& provider, data::RecordSet& rows,
                   QPushButton* closeButton);

} // namespace reg::gridsettings
