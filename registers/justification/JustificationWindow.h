#pragma once

#include "platform/data/RecordSet.h"
#include "registers/engine/RegisterView.h"

#include <QDialog>
#include <QString>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;

// The justification of documents not sent, kept in a file rather than in the
// database: JUSTIFICATIVA_NAO_ENVIO_DOC.XML in the folder of a send kind
// inside the output folder, one file per kind.
namespace reg {
class RecordSetRegisterData;
class RegisterController;
struct RegisterDescription;
} // namespace reg

namespace reg::justification {

// The file of one send kind, held in memory while the window works on it.
// Every confirmed change is written at once as a UTF-8 data packet.
class JustificationFile {
public:
    explicit JustificationFile(QString outputFolder = {});

    void setOutputFolder(const QString& folder) { m_outputFolder = folder; }
    data::RecordSet& rows() { return m_rows; }
    // The kind's folder and file (valid after `open`).
    const QString& folder() const { return m_folder; }
    QString path() const;

    // Opens the file of a send kind: the folder is created when missing
    // (Error "Não é possível criar o diretório: " + folder when that fails), a
    // missing file is created empty. A file that cannot be read is kept aside
    // under another name (answered, so the user can be told) and the kind
    // starts empty.
    struct Opened {
        QString keptAside;   // the unreadable file's new name; empty when none
    };
    Opened open(int kind);
    // Writes every row, change log merged, over the file.
    void save();
    // Empties the file.
    void clear();
    // Reads the file of the kind last opened again.
    void reload();

private:
    void startEmpty();

    QString m_outputFolder;
    QString m_folder;
    data::RecordSet m_rows;
};

// The register of a send kind's file, as the window shows it: the five
// columns, the required ones checked in this order on "Confirmar".
const RegisterDescription& justificationRegister();

// The window runs the register engine's browse, edit and confirm over the
// file of the chosen send kind.
class JustificationWindow final : public QDialog, public RegisterView {
    Q_OBJECT
public:
    explicit JustificationWindow(QWidget* parent = nullptr);
    ~JustificationWindow() override;

    // The output folder (ending in a separator) and the starting send kind.
    void setOutputFolder(const QString& folder) { m_file.setOutputFolder(folder); }
    void setStartKind(int kind) { m_startKind = kind; }

    JustificationFile& file() { return m_file; }
    QComboBox* kindCombo() const { return m_kind; }
    QLineEdit* fileNameEdit() const { return m_fileName; }
    QComboBox* typeCombo() const { return m_type; }
    QLineEdit* descriptionEdit() const { return m_description; }
    QLineEdit* cpfEdit() const { return m_cpf; }
    QLineEdit* pageEdit() const { return m_page; }
    QTableView* grid() const { return m_grid; }
    QPushButton* insertButton() const { return m_insertButton; }
    QPushButton* deleteButton() const { return m_deleteButton; }
    QPushButton* alterButton() const { return m_alterButton; }
    QPushButton* confirmButton() const { return m_confirmButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    QPushButton* clearButton() const { return m_clearButton; }
    QString statusText() const;

    // What showing the window does: browse mode, the starting kind loaded.
    void start();
    void kindChosen(int kind);
    void insertRow();
    void alterRow();
    void confirm();
    void deleteRow();
    void clearFile();
    void closeOrCancel();
    void typeChosen();

    RegisterController& controller() { return *m_controller; }

    // RegisterView
    void applyMode(Mode mode) override;
    void setCloseButton(const QString& caption, bool enabled) override;
    void focusField(const QString& field) override;
    QString controlText(const QString& field) const override;
    Value controlValue(const QString& field) const override;
    void showRecord() override;
    void refreshDescriptions() override {}
    void closeWindow() override { reject(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Every column of the grid in sight, the window wider when they need it,
    // and room for the rows every register window keeps; a window grown for
    // them stays inside the screen.
    void fitGrid();
    void buildUi();
    void browseMode();
    void editMode();
    void showCurrent();
    void selectTypeOfRow();
    bool inEditMode() const;
    QWidget* controlOf(const QString& field) const;

    JustificationFile m_file;
    std::unique_ptr<RecordSetRegisterData> m_data;
    std::unique_ptr<RegisterController> m_controller;
    int m_startKind = 0;
    bool m_started = false;
    QComboBox* m_kind = nullptr;
    QLineEdit* m_fileName = nullptr;
    QComboBox* m_type = nullptr;
    QLineEdit* m_description = nullptr;
    QLineEdit* m_cpf = nullptr;
    QLineEdit* m_page = nullptr;
    QTableView* m_grid = nullptr;
    QPushButton* m_insertButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QPushButton* m_alterButton = nullptr;
    QPushButton* m_confirmButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QPushButton* m_clearButton = nullptr;
    QStatusBar* m_status = nullptr;
};

} // namespace reg::justification
