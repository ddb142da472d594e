#pragma once

#include <QDialog>
#include <QString>
#include <array>

class MainDataModule;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace annex {

// The three places of a signature block on a report.
enum class SignaturePlace { Left, Centre, Right };

// The signatures window: the three signature blocks of the reports of one
// entity, typed by hand or taken from the entity's office holders, kept in
// the report signatures file of the year data folder (one record per entity
// code, "0" for all entities together). Modal; the caller sets the entity
// code before showing it.
class ReportSignaturesWindow final : public QDialog {
    Q_OBJECT
public:
    struct Block {
        QCheckBox* shown = nullptr;     // "Mostrar Assinatura no Relatorio"
        QComboBox* role = nullptr;      // "Redefinir para:"
        QLineEdit* name = nullptr;
        QLineEdit* post = nullptr;
        QLineEdit* cpf = nullptr;
    };

    explicit ReportSignaturesWindow(MainDataModule& dataModule, QWidget* parent = nullptr);

    // The entity code as typed by the caller (empty: all entities together).
    void setEntityCode(const QString& code) { m_entityCode = code; }
    // The code the signatures are kept under once the window is shown.
    const QString& entityCode() const { return m_entityCode; }

    const Block& block(SignaturePlace place) const { return m_blocks[std::size_t(place)]; }
    QLabel* entityLabel() const { return m_entityLabel; }

    // A role chosen in a block's list: its office holder fills the block; the
    // empty item (or an entity without a row) brings back the saved block.
    void chooseRole(SignaturePlace place, int index);
    // "Confirmar": the entity's record is written and the file saved.
    void confirm();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void prepare();
    // The block (every block when none is given) as saved; the lists too when
    // all are loaded.
    void loadSaved(const SignaturePlace* place);
    void fillFromOfficeHolder(SignaturePlace place, int roleIndex);
    int savedRow() const;

    MainDataModule& m_dataModule;
    QString m_entityCode;
    QLabel* m_entityLabel = nullptr;
    std::array<Block, 3> m_blocks{};
    bool m_prepared = false;
};

// The signatures window for an entity code, shown modally and freed.
void defineReportSignatures(MainDataModule& dataModule, const QString& entityCode, QWidget* owner);

} // namespace annex
