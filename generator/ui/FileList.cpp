/*
 * Keeps one row per generated file in a flat tree list. addRow starts a row as unfinished, with
 * state image 3. finishRow later fills in its counts, date, size and status, marks it finished and
 * colours it by its status. The state image number and the finished flag live as item data on the
 * File column, so stateImage and isFinished read them back by row index.
 */
#include "generator/ui/FileList.h"

#include "generator/ui/StateImages.h"
#include "platform/ui/Colors.h"

#include <QHeaderView>

namespace gen {

namespace {

// Custom data roles on the File column hold the state image number and the finished flag beside
// the shown text.
constexpr int StateRole = Qt::UserRole + 1;
constexpr int FinishedRole = Qt::UserRole + 2;

constexpr quint32 ErrorRowColor = 0xE6E6FF;   // light red

} // namespace

FileList::FileList(QWidget* parent)
    : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("lstArqs"));
    setColumnCount(ColumnCount);
    setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Tipo de Arquivo"), QStringLiteral("Registros"),
                     QStringLiteral("Data"), QStringLiteral("Tamanho"), QStringLiteral("Status"), QString()});
    setRootIsDecorated(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With no stretching, the spare last column keeps its width instead of absorbing the free
    // space.
    header()->setStretchLastSection(false);
    setColumnWidth(File, 280);
    setColumnWidth(LoadType, 220);
    setColumnWidth(Records, 80);
    setColumnWidth(Date, 90);
    setColumnWidth(Size, 100);
    setColumnWidth(Status, 220);
    setColumnWidth(Spare, 10);
}

int FileList::addRow(const QString& file, const QString& loadType)
{
    auto* item = new QTreeWidgetItem(this);
    item->setText(File, file);
    item->setText(LoadType, loadType);
    item->setTextAlignment(Records, Qt::AlignRight | Qt::AlignVCenter);
    item->setTextAlignment(Size, Qt::AlignRight | Qt::AlignVCenter);
    item->setData(File, FinishedRole, false);
    // A new row shows state image 3 until finishRow gives it its final image.
    setStateImage(indexOfTopLevelItem(item), 3);
    // Scrolling keeps the newest row in view while files are being added.
    scrollToItem(item);
    return indexOfTopLevelItem(item);
}

void FileList::finishRow(int row, int records, const QString& date, const QString& size, const QString& status,
                         int image)
{
    QTreeWidgetItem* item = topLevelItem(row);
    // Finishing a row that does not exist does nothing.
    if (!item)
        return;
    item->setText(Records, QString::number(records));
    item->setText(Date, date);
    item->setText(Size, size);
    item->setText(Status, status);
    // The row is marked finished before it is painted, and only finishRow ever calls paintRow.
    item->setData(File, FinishedRole, true);
    setStateImage(row, image);
    paintRow(item);
}

void FileList::setStateImage(int row, int image)
{
    QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return;
    item->setData(File, StateRole, image);
    item->setIcon(File, gen::stateImage(image));
}

int FileList::stateImage(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    // A missing row gives -1, which no stored image number can be confused with.
    return item ? item->data(File, StateRole).toInt() : -1;
}

QString FileList::text(int row, Column column) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item ? item->text(column) : QString();
}

bool FileList::isFinished(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item && item->data(File, FinishedRole).toBool();
}

QColor FileList::rowBackground(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    if (!item)
        return {};
    const QBrush brush = item->background(File);
    // Rows that were never painted, or whose status matched neither ending, carry no brush and
    // give an invalid colour.
    return brush.style() == Qt::NoBrush ? QColor() : brush.color();
}

// Only finished rows are coloured: light red for errors, the button face for
// warnings; any other row keeps the list's own look.
void FileList::paintRow(QTreeWidgetItem* item)
{
    const QString status = item->text(Status);
    // A default brush has no fill. A status that matches neither ending therefore clears any
    // earlier colour from the row.
    QBrush brush;
    if (status.endsWith(QStringLiteral("COM ERROS!")))
        brush = QBrush(ui::fromWindowsColor(ErrorRowColor));
    else if (status.endsWith(QStringLiteral("COM ADVERTÊNCIA!")))
        brush = palette().brush(QPalette::Button);
    // The brush is set on every column, so the whole row carries the colour and not just the file
    // name.
    for (int c = 0; c < ColumnCount; ++c)
        item->setBackground(c, brush);
}

} // namespace gen
