#pragma once

#include "annexes/print/AnnexPrinter.h"

#include <QString>
#include <QWidget>
#include <span>

class MainDataModule;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace annex {

// One item of the annex list. Its position is the contract between the list,
// the visibility of the dependent controls, the print dispatcher and the
// data-entry dispatcher.
struct AnnexItem {
    const char* caption;
    const char* printForm;       // the print form's class
    const char* entryWindow;     // what "Digitação" opens; null: nothing
    bool entityGroup = true;     // the entity group is shown (false: always all entities)
    bool subtotals = false;      // "Imprimir SubTotais nas Páginas."
    bool analyticOnly = false;   // "Imprimir Somente Contas Analiticas"
    bool typing = false;         // "Digitação"
    bool advancesNote = false;   // the note on advances
};
std::span<const AnnexItem> annexItems();

// The item whose "Digitação" shows a message instead of a window.
constexpr int kDailyAllowancesItem = 9;
inline const QString kDailyAllowancesMessage =
    QStringLiteral("A Inclusão de Diárias foi transferida para o Sistema de Contas >> Liquidação >> botão Diaria.");

// What is shown for a chosen item (-1: none chosen yet), besides the month group.
struct AnnexControls {
    bool entityGroup = false;
    bool subtotals = false;
    bool analyticOnly = false;
    bool typing = false;
    bool advancesNote = false;
    bool operator==(const AnnexControls&) const = default;
};
AnnexControls controlsFor(int index);

// The entity code the annexes receive: the typed code reduced to its last
// four digits (zeros in front) as an integer in text ("0012" and "12" give
// "12", "12345" gives "2345"); "0" when the entity group is hidden or
// "Consolidado" is chosen (the edit is then empty).
QString entityCodeForPrint(bool entityGroupShown, const QString& typedCode);
// The month the annexes receive: the first two characters of the month item.
QString monthForPrint(const QString& monthItem);

// "Anexos": chooses the annex, the month and the entity, makes sure report
// signatures exist and dispatches to the print form or the data-entry window
// of the chosen item. A child window of the main window, freed when closed.
class AnnexWindow final : public QWidget {
    Q_OBJECT
public:
    AnnexWindow(MainDataModule& dataModule, QWidget* parent = nullptr);

    // The fields the last "Imprimir" handed to the print forms.
    const AnnexChoice& choice() const { return m_choice; }
    MainDataModule& dataModule() const { return m_dataModule; }

    QListWidget* annexList() const { return m_list; }
    QComboBox* monthList() const { return m_month; }
    QGroupBox* entityGroup() const { return m_entityGroup; }
    QRadioButton* consolidatedButton() const { return m_consolidated; }
    QRadioButton* entityButton() const { return m_entity; }
    QLineEdit* entityEdit() const { return m_entityEdit; }
    QLabel* entityName() const { return m_entityName; }
    QCheckBox* subtotalsBox() const { return m_subtotals; }
    QCheckBox* analyticOnlyBox() const { return m_analyticOnly; }
    QPushButton* typingButton() const { return m_typing; }
    QLabel* advancesNote() const { return m_note; }
    int chosenIndex() const;

public slots:
    // Ticking or clicking an item chooses it alone and sets the dependent controls.
    void chooseItem(QListWidgetItem* item);
    void print();            // "Imprimir"
    void openTyping();       // "Digitação"
    void openSignatures();   // "Assinaturas"
    void pickEntity();       // the entity pick button
    void lookUpEntity();     // leaving the entity code

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void applyControls();
    void entityKindChanged();

    MainDataModule& m_dataModule;
    AnnexChoice m_choice;
    bool m_shownOnce = false;
    QComboBox* m_month = nullptr;
    QGroupBox* m_monthGroup = nullptr;
    QGroupBox* m_entityGroup = nullptr;
    QRadioButton* m_consolidated = nullptr;
    QRadioButton* m_entity = nullptr;
    QLineEdit* m_entityEdit = nullptr;
    QToolButton* m_pick = nullptr;
    QLabel* m_entityName = nullptr;
    QCheckBox* m_subtotals = nullptr;
    QCheckBox* m_analyticOnly = nullptr;
    QPushButton* m_typing = nullptr;
    QPushButton* m_signatures = nullptr;
    QListWidget* m_list = nullptr;
    QLabel* m_note = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_close = nullptr;
};

QWidget* createAnnexWindow(QWidget* owner, MainDataModule& dataModule);

} // namespace annex
