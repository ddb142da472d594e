#pragma once

#include <QString>
#include <QTreeWidget>

class QStyleOptionViewItem;

// The file list `fileList` of the generation window: one row per layout of the
// run with the columns "Arquivo", "Tipo de Arquivo", "Registros", "Data",
// "Tamanho", "Status" and a narrow empty one, and the row's state image
// (see StateImages.h). A finished row whose status ends with "COM ERROS!" is
// painted light red, one ending with "COM ADVERTÊNCIA!" in the button face.
namespace gen {

class FileList final : public QTreeWidget {
    Q_OBJECT
public:
    enum Column { File, LoadType, Records, Date, Size, Status, Spare, ColumnCount };

    explicit FileList(QWidget* parent = nullptr);

    // A new row: the file, the load type and the "being filled" image; the
    // list scrolls to it. Returns its index.
    int addRow(const QString& file, const QString& loadType);
    // Completes a row with its last four columns and its state image.
    void finishRow(int row, int records, const QString& date, const QString& size, const QString& status,
                   int stateImage);
    void setStateImage(int row, int stateImage);

    int rowCount() const { return topLevelItemCount(); }
    int stateImage(int row) const;
    QString text(int row, Column column) const;
    bool isFinished(int row) const;
    // The background a row is painted with; invalid for the default one.
    QColor rowBackground(int row) const;

private:
    void paintRow(QTreeWidgetItem* item);
};

} // namespace gen
