#pragma once

#include "platform/data/RecordSet.h"
#include "registers/pick/PickConfig.h"
#include "registers/pick/PickRowSource.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableView;

namespace data { class RecordSetModel; }

namespace reg::pick {

// The one pick window: lists the rows of a statement or of a standard file
// and hands the row the user chooses back to its caller. "Confirmar" and a
// double click end it with OK, the second button (and Esc, where the
// configuration allows) with Cancel. It reads and returns; it writes nothing.
class PickWindow final : public QDialog {
    Q_OBJECT
public:
    // Loads the rows at once; a statement or file that fails raises its error.
    PickWindow(const PickConfig& config, PickRowSource& rowSource, QWidget* parent = nullptr);
    ~PickWindow() override;

    const PickConfig& config() const { return m_config; }
    data::RecordSet& rows() { return m_rows; }
    QTableView* grid() const { return m_grid; }
    QLineEdit* filterEdit() const { return m_filter; }

    // A column of the current row, by name in any case; null when no row.
    Value chosen(const QString& column) const;
    // For the rows of a standard file, what the user is told of the first of
    // `columns` (those the caller reads from the row picked) that the file
    // lacks; empty when it has them all, and for rows of the database.
    QString missingColumnMessage(const QStringList& columns) const;
    // The filtered column of the search window (empty while none is chosen).
    QString filterColumn() const { return m_filterColumn; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildUi();
    void chooseColumn(int modelColumn);
    void applyFilter(const QString& typed);
    QString typedFilter(const QString& typed) const;
    QString contractFilter(const QString& typed) const;

    PickRowSource& m_rowSource;
    PickConfig m_config;
    data::RecordSet m_rows;
    data::RecordSetModel* m_model = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_filter = nullptr;
    QLabel* m_column = nullptr;
    QString m_filterColumn;
    bool m_filterColumnIsInteger = false;
};

// Shows the window modally; true for OK.
bool runPick(PickWindow& window);

} // namespace reg::pick
