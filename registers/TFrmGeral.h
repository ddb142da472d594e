#pragma once

#include "registers/GeneralSettings.h"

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
class TFrmGeral final : public QDialog {
    Q_OBJECT
public:
    TFrmGeral(generalsettings::GeneralSettings settings, QWidget* owner = nullptr);

    // The values the controls hold.
    generalsettings::Values values() const;

    // "Confirmar", "Atualizar", the folder button's choice and leaving the
    // reference-date edit.
    void BtnConfirmaClick();
    void BtnAtualizarClick();
    void chooseFolder(const QString& folder);   // as the folder dialog returns it
    void EdDtTempExit();

    QButtonGroup* RadioGroup1;   // detail level
    QButtonGroup* RadioGroup2;   // bank account (always the complete account, disabled)
    QButtonGroup* RadioGroup3;   // tender numbering
    QGroupBox* gbNivel;
    QGroupBox* gbConta;
    QGroupBox* gbNumLic;
    QComboBox* ComboDataMov;
    QLineEdit* EdtAplic;
    QToolButton* sb;
    QLineEdit* EdDtTemp;
    QLineEdit* edSeq;
    QPushButton* BtnAtualizar;
    QPushButton* BtnConfirma;
    QPushButton* BtnFechar;

private:
    void show(const generalsettings::Values& values);
    QGroupBox* radioGroup(const QString& caption, const QString& first, const QString& second, QButtonGroup*& group);
    QWidget* sequencePanel();
    QString referenceDateText() const;

    generalsettings::GeneralSettings settings_;
};

namespace db { class Connection; }
// The window of the main window's " Config. Gerais" on the given connection,
// program folder and year data folder.
QWidget* createGeneralSettingsWindow(QWidget* owner, db::Connection& connection, const QString& programFolder,
                                     const QString& dataFolder);
