/*
 * Asks which acquisition kinds Annex XXVI prints, with one check box per entry of
 * acquisitionKinds(). "Imprimir" turns the ticked codes into a condition and prints the
 * assets-acquired annex with a copy of the annex window's choice carrying that condition, then
 * closes the dialog. The registry declaration builds the dialog from the annex window that opens
 * it, taking that window's data module and its choice as it stands at opening.
 */
#include "annexes/print/AcquisitionKindsWindow.h"

#include "annexes/AnnexWindow.h"
#include "annexes/print/OccurrenceAnnexes.h"
#include "platform/ui/WindowRegistry.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace annex {

AcquisitionKindsWindow::AcquisitionKindsWindow(MainDataModule& dataModule, AnnexChoice choice, QWidget* owner)
    : QDialog(owner)
    , m_dataModule(dataModule)
    , m_choice(std::move(choice))
{
    // The object name matches the class name the registry declaration below uses.
    setObjectName(QStringLiteral("TFrmAnexoXXVI"));
    setWindowTitle(QStringLiteral("ZUV - UZ"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Anexo XXVI"), this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    title->setFont(titleFont);
    title->setAlignment(Qt::AlignCenter);
    title->setAutoFillBackground(true);
    layout->addWidget(title);

    auto* group = new QGroupBox(QStringLiteral(" Indicar Tipos de  Movimentos para Impressão "), this);
    auto* grid = new QGridLayout(group);
    const QList<AcquisitionKind>& kinds = acquisitionKinds();
    for (int i = 0; i < kinds.size(); ++i) {
        auto* box = new QCheckBox(kinds[i].caption, group);
        box->setChecked(kinds[i].code == u'C');
        // Six boxes per column, filled top to bottom: the eighth kind (i = 7) lands in row 1,
        // column 1.
        grid->addWidget(box, i % 6, i / 6);
        m_boxes << box;
    }
    layout->addWidget(group);

    auto* buttons = new QHBoxLayout;
    m_print = new QPushButton(QStringLiteral("Imprimir"), this);
    buttons->addStretch();
    buttons->addWidget(m_print);
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(m_print, &QPushButton::clicked, this, &AcquisitionKindsWindow::print);
}

QString AcquisitionKindsWindow::kindCondition() const
{
    QList<QChar> ticked;
    const QList<AcquisitionKind>& kinds = acquisitionKinds();
    // Box i stands for kinds[i], so the boxes must stay in the order of acquisitionKinds().
    for (int i = 0; i < m_boxes.size(); ++i)
        if (m_boxes[i]->isChecked())
            ticked << kinds[i].code;
    return acquisitionKindCondition(ticked);
}

void AcquisitionKindsWindow::print()
{
    // The stored choice is copied, so the kind condition never enters m_choice.
    AnnexChoice choice = m_choice;
    choice.optionsCondition = kindCondition();
    printAnnex(assetsAcquiredAnnex(), m_dataModule, choice);
    accept();
}

namespace {

// The annex window opens the options window by its class, for its own choice.
const bool declared = [] {
    windows::declare({QStringLiteral("TFrmAnexoXXVI"), QStringLiteral("Anexo XXVI"), windows::OpenMode::ModalFrame,
                      false, [](QWidget* owner) -> QWidget* {
                          // When the owner is anything other than an AnnexWindow, the factory
                          // gives a placeholder with the same class name and title instead of the
                          // dialog.
                          auto* annexWindow = qobject_cast<AnnexWindow*>(owner);
                          if (!annexWindow)
                              return windows::placeholder({QStringLiteral("TFrmAnexoXXVI"),
                                                           QStringLiteral("Anexo XXVI"),
                                                           windows::OpenMode::ModalFrame, false, {}},
                                                          owner);
                          return new AcquisitionKindsWindow(annexWindow->dataModule(), annexWindow->choice(),
                                                            annexWindow);
                      }});
    return true;
}();

} // namespace

} // namespace annex
