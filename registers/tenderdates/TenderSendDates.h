#pragma once

#include "platform/data/RecordSet.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
namespace db { class Connection; }
namespace reg { class RecordSetSortSource; }

// The tender send-dates window: the procurements of one entity, each with
// the date on which the court's immediate load sends it ("Data Geração").
// A date typed into the grid is written to the procurement at once;
// "Selecionar" hands the current row's date back to the generation window.
namespace reg::tenderdates {

class TenderSendDatesModel;

class TenderSendDatesWindow final : public QDialog {
    Q_OBJECT
public:
    TenderSendDatesWindow(db::Connection& connection, qint64 entityCode, QWidget* parent = nullptr);
    ~TenderSendDatesWindow() override;

    QTableView* grid() const { return m_grid; }
    QComboBox* columnList() const { return m_columnList; }
    QLineEdit* searchEdit() const { return m_searchEdit; }
    QPushButton* selectButton() const { return m_select; }
    QPushButton* closeButton() const { return m_close; }
    data::RecordSet& rows() { return m_rows; }

    // The current row's send date as the generation window takes it
    // ("15/05/2015"); empty when it has none.
    QString currentSendDate() const;

    // Writes the send date typed into a grid row (0-based) to its
    // procurement: "" or a mask without digits clears it. Reopens the list on
    // the same row. False when the text is no date or the database refused.
    bool storeSendDate(int row, const QString& typed);

    // The search of the edit's text over the chosen column.
    void search();

private:
    void reopen(int recNo);
    void selectRow(int recNo);

    db::Connection& m_connection;
    qint64 m_entityCode;
    data::RecordSet m_rows;
    TenderSendDatesModel* m_model = nullptr;
    std::unique_ptr<reg::RecordSetSortSource> m_sort;
    QTableView* m_grid = nullptr;
    QComboBox* m_columnList = nullptr;
    QLineEdit* m_searchEdit = nullptr;
    QPushButton* m_select = nullptr;
    QPushButton* m_close = nullptr;
};

// The statement of the list, for one entity (its only parameter).
QString tenderListSql();

// What the window closed with.
struct SendDateChoice {
    int modalResult = 2;   // msg::Ok (1) or msg::Cancel (2)
    QString sendDate;      // the chosen procurement's DTENVIO_TCE as text ("15/03/2015"), empty when none
};

// Shows the window modally for the entity, frees it and returns what it
// closed with: what the generation window's "Licitações" opens.
SendDateChoice chooseTenderSendDate(QWidget* owner, db::Connection& connection, qint64 entityCode);

} // namespace reg::tenderdates
