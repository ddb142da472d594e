#pragma once

#include "core/GeneralSettings.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

// The general settings window ("Configurações"): the standard-files folder,
// the court settings of the client record, the journal date of the initial
// load and the start of the tender-document numbering.
class GeneralSettingsWindow final : public QDialog {
    Q_OBJECT
public:
    GeneralSettingsWindow(generalsettings::GeneralSettings settings, QWidget* owner = nullptr);

    // The values the controls hold.
    generalsettings::Values values() const;

    // "Confirmar", "Atualizar", the folder button's choice and leaving the
    // reference-date edit.
    void confirm();
    void updateSequence();
    void chooseFolder(const QString& folder);   // as the folder dialog returns it
    void referenceDateLeft();

    QButtonGroup* detailLevelGroup;   // detail level
    QButtonGroup* bankAccountGroup;   // bank account (always the complete account, disabled)
    QButtonGroup* tenderNumberingGroup;   // tender numbering
    QGroupBox* detailLevelBox;
    QGroupBox* bankAccountBox;
    QGroupBox* tenderNumberingBox;
    QComboBox* journalDateCombo;
    QLineEdit* standardFolderEdit;
    QToolButton* folderButton;
    QLineEdit* referenceDateEdit;
    QLineEdit* sequenceEdit;
    QPushButton* updateButton;
    QPushButton* confirmButton;
    QPushButton* closeButton;

private:
    void showValues(const generalsettings::Values& values);
    QGroupBox* radioGroup(const QString& caption, const QString& first, const QString& second, QButtonGroup*& group);
    QWidget* sequencePanel();
    QString referenceDateText() const;
    // A reference date typed that is no calendar date is said, and the focus
    // goes back to it; false then.
    bool referenceDateValid();
    // Says what is wrong with the reference date and puts the focus back on it.
    void refuseReferenceDate(const QString& message);

    generalsettings::GeneralSettings m_settings;
    bool m_checkingDate = false;
};

namespace db { class Connection; }
// The window of the main window's " Config. Gerais" on the given connection,
// program folder and year data folder.
QWidget* createGeneralSettingsWindow(QWidget* owner, db::Connection& connection, const QString& programFolder,
                                     const QString& dataFolder);
