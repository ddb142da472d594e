#pragma once

#include "annexes/print/AnnexPrinter.h"

#include <QDialog>
#include <QList>

class MainDataModule;
class QCheckBox;
class QPushButton;

namespace annex {

// "Anexo XXVI": the kinds of acquisition to print, only "C- Compras" ticked
// at start. "Imprimir" prints the annex for the annex window's choice with
// the kinds ticked and closes; closing the window otherwise prints nothing.
class AcquisitionKindsWindow final : public QDialog {
    Q_OBJECT
public:
    AcquisitionKindsWindow(MainDataModule& dataModule, AnnexChoice choice, QWidget* owner = nullptr);

    // The boxes in the order of acquisitionKinds().
    const QList<QCheckBox*>& kindBoxes() const { return m_boxes; }
    QPushButton* printButton() const { return m_print; }
    // The condition of the kinds ticked now.
    QString kindCondition() const;

    void print();

private:
    MainDataModule& m_dataModule;
    AnnexChoice m_choice;
    QList<QCheckBox*> m_boxes;
    QPushButton* m_print = nullptr;
};

} // namespace annex
