#pragma once

#include "generator/LoadType.h"
#include "generator/ui/EntityItems.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace db { class Connection; }

namespace gen {

class ChoiceList;
class FileList;
class ReferenceDateEdit;

// What the generation window needs from the program around it.
struct GenerationWindowEnvironment {
    db::Connection* connection = nullptr;   // the accounting database (entity list)
    QString dataFolder;                     // year data folder: TCEMTPARAM.INI
    QString programFolder;                  // LOG_ERROS.XML lies there
    bool developerMode = false;             // the main data module's developer mode ("vorlem")
    // The folder dialog (caption, starting folder); empty answer: cancelled.
    // Null: the platform's folder dialog.
    std::function<QString(QWidget* parent, const QString& caption, const QString& start)> chooseFolder;
};

// The generation window `TFrmAplic2015` ("Gerador XML (Aplic)"): the load
// type, month or reference date, entity, output folder and layouts of a
// generation run and its options; during a run it shows the progress, the
// file list and the counters, and afterwards the generation log. The main
// window shows it maximised as a child window; closing frees it.
//
// The controls carry the names the users' guide and the support staff use.
class TFrmAplic2015 final : public QWidget {
    Q_OBJECT
public:
    static QString settingsFileName() { return QStringLiteral("TCEMTPARAM.INI"); }
    static QString settingsSection() { return QStringLiteral("ZEVAZ"); }

    explicit TFrmAplic2015(GenerationWindowEnvironment environment, QWidget* parent = nullptr);
    ~TFrmAplic2015() override;

    // ---- handlers
    void FormShow();
    bool FormKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void ComboTIPOChange();
    void CheckBoxXMLClick();
    void CheckIgnoradosClick();
    void CheckFazComErrosClick();
    void BtnAbreClick();
    void BtnLicitacaoClick();
    void BtnFecharClick();

    // ---- routines
    void PreencheEscolheArq();
    void GravaINI();
    void FazAberturaDesenv();

    // The chosen load type; none when no item is chosen.
    std::optional<LoadType> chosenLoad() const;
    // The chosen entity's code (0 when none is chosen).
    qint64 chosenEntityCode() const;
    // Developer mode opened with Ctrl+F11 (`FazDEBUG`).
    bool FazDEBUG() const { return fazDebug_; }
    // `Pasta`: the load-type folder of the chosen load, ending in a separator.
    const QString& Pasta() const { return pasta_; }
    // True while a generation run is under way.
    bool isRunning() const { return running_; }

    // ---- page "Geração de Arquivos"
    QTabWidget* PageGeral;
    QWidget* TabGeracao;
    QWidget* TabErros;
    QWidget* TabEscolha;
    QWidget* TabSQL;

    QComboBox* ComboTIPO;
    QLabel* LabMes;
    QComboBox* CbMes;
    ReferenceDateEdit* EdDtTemp;
    QPushButton* BtnLicitacao;
    QComboBox* Cbent;
    QLineEdit* edtLocal;
    QToolButton* btnAbre;
    FileList* lstArqs;
    QLabel* LabContaErros;
    QLabel* LabContaMov;
    QLabel* LabTotal;
    QProgressBar* ProgTotal;
    QLabel* LabParcial;
    QProgressBar* ProgParcial;

    QCheckBox* CkReg;
    QCheckBox* CheckAssinatura;
    QCheckBox* CheckData31;
    QCheckBox* CheckFazComErros;
    QCheckBox* CheckFonteRecurso;
    QCheckBox* CheckIgnoraRecDes;
    QComboBox* ComboRecNov;
    QLabel* LabErroIgnorado;
    QLabel* LabContaDuplicada;
    QPushButton* BtnConfirma;
    QPushButton* BtnFechar;

    // ---- page "Escolha os XMLs"
    ChoiceList* CheckXML;
    QCheckBox* CheckBoxXML;
    QCheckBox* CheckIgnorados;

    // ---- page "SQL dos Arquivos"
    QPlainTextEdit* Memo1;

    // ---- page "Log de Erros"
    QLabel* LabInfoErro;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildGeneralPage();
    QWidget* buildLegend();
    QWidget* buildOptionsBar();
    void buildChoicePage();
    void buildSqlPage();
    void buildLogPage();
    void installShortcuts();

    void fillEntities();
    void readSettings();
    QString chosenLoadFolder() const;

    GenerationWindowEnvironment env_;
    QList<EntityItem> entities_;
    QString pasta_;
    QString lastRunFolder_;   // `Caminho` + `Pasta` of the last run made in this window
    bool shown_ = false;
    bool fazDebug_ = false;
    bool running_ = false;
};

} // namespace gen
