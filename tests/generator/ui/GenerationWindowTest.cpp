/*
 * Tests the generation window outside of runs: its defaults, how month, reference date and tabs
 * follow the load type, and how settings go to an INI file and come back, clamped when out of
 * range and without losing other keys. It also covers the entity list built from TABEMPRESA, the
 * folder and tender-date dialogs, the developer shortcuts, the room given to a lock-wait caption
 * and the ReferenceDateEdit with its calendar. Each test builds its own database through
 * EntityDatabase and a temporary folder through environment. Injected hooks stand in for dialogs,
 * and WindowUnderTest answers message boxes.
 */
#include "core/DateRoutines.h"
#include "generator/RowLockWait.h"
#include "generator/ui/ReferenceDateEdit.h"
#include "generator/ui/TenderDatesWindow.h"
#include "platform/db/Connection.h"
#include "platform/text/Cp1252.h"
#include "platform/text/IniFile.h"
#include "tests/generator/ui/GenerationWindowSupport.h"
#include "tests/support/TestDatabase.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QTimer>
#include <QToolButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace gen;
using genwintest::WindowUnderTest;

namespace {

// Writes the INI in cp1252 so that accented values such as MARÇO come back through IniFile as
// written. A failed open returns from this helper only, and the test goes on.
void writeFile(const QString& path, const QString& text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(cp1252::encode(text));
}

// The same folder serves as data and program folder, so the settings file lives there.
GenerationWindowEnvironment environment(db::Connection* connection, const QString& folder)
{
    GenerationWindowEnvironment env;
    env.run.connection = connection;
    env.run.dataFolder = folder;
    env.run.programFolder = folder;
    return env;
}

bool tabVisible(const GenerationWindow& w, QWidget* tab)
{
    return w.pageTabs->isTabVisible(w.pageTabs->indexOf(tab));
}

// A database whose TABEMPRESA holds the given entities.
class EntityDatabase {
public:
    // Opens a fresh database and inserts one TABEMPRESA row per pair, in the given order. The
    // window sorts them itself.
    explicit EntityDatabase(const QString& name, const QList<QPair<int, QString>>& entities)
        : path(testsupport::freshDatabase(name))
    {
        connection.open(testsupport::paramsFor(path));
        for (const auto& [code, entityName] : entities)
            connection.execute(QStringLiteral("INSERT INTO TABEMPRESA (EMPRESA, NOME) VALUES (?, ?)"),
                               {code, entityName});
    }
    QString path;
    db::Connection connection;
};

} // namespace

TEST(GenerationWindow, FirstUseOpensOnTheMonthlyLoadInJanuary)
{
    const QString folder = testsupport::tempDir("genwin-first-use");
    EntityDatabase data("genwin-first-use", {{1, "Prefeitura"}, {2, "Camara"}});
    WindowUnderTest w(environment(&data.connection, folder));

    EXPECT_EQ(w->windowTitle(), "Gerador XML (Aplic)");
    EXPECT_EQ(w->loadTypeCombo->currentText(), "CARGA MENSAL");
    EXPECT_EQ(w->monthCombo->currentText(), "01 - JANEIRO");
    EXPECT_EQ(w->entityCombo->currentIndex(), 0);
    EXPECT_TRUE(w->outputFolderEdit->text().isEmpty());
    EXPECT_EQ(w->referenceDateEdit->text(), "00/00/0000");
    EXPECT_EQ(w->pageTabs->currentWidget(), w->generationTab);
    EXPECT_FALSE(tabVisible(*w.get(), w->logTab));
    EXPECT_FALSE(tabVisible(*w.get(), w->sqlTab));
    EXPECT_TRUE(tabVisible(*w.get(), w->choiceTab));
    EXPECT_EQ(w->errorCountLabel->text(), "...");
    EXPECT_EQ(w->closeButton->text(), "Fechar");
    EXPECT_FALSE(w->emptyFilesBox->isChecked());
    EXPECT_TRUE(w->hashListBox->isChecked());
    EXPECT_FALSE(w->periodEndDatesBox->isVisible());
}

// The tab bar's keys reach only the tabs shown: Right from the first page goes
// to "Escolha os XMLs", never to the hidden log page, and stops there while
// the SQL page is hidden; Ctrl+Tab, where the window has it, skips it as well.
TEST(GenerationWindow, TheTabKeysSkipTheHiddenPages)
{
    WindowUnderTest w({});
    QTabBar* bar = w->pageTabs->tabBar();
    bar->setFocus();
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(w->pageTabs->currentWidget(), w->choiceTab);
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(w->pageTabs->currentWidget(), w->choiceTab);
    QTest::keyClick(bar, Qt::Key_Left);
    EXPECT_EQ(w->pageTabs->currentWidget(), w->generationTab);
    // Ctrl+Tab is sent to the tab widget rather than the bar and must also skip the hidden log
    // page.
    QTest::keyClick(w->pageTabs, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(w->pageTabs->currentWidget(), w->choiceTab);
}

TEST(GenerationWindow, MonthAndReferenceDateFollowTheLoadType)
{
    WindowUnderTest w({});
    for (int index = 0; index < LoadTypeCount; ++index) {
        SCOPED_TRACE(index);
        w->loadTypeCombo->setCurrentIndex(index);
        const bool monthly = index == loadTypeIndex(LoadType::Monthly);
        const bool immediate = index == loadTypeIndex(LoadType::Immediate);
        EXPECT_EQ(w->monthCombo->isEnabled(), monthly);
        // The month combo is emptied (-1) for each non-monthly type and set to January when the
        // monthly type is chosen.
        EXPECT_EQ(w->monthCombo->currentIndex(), monthly ? 0 : -1);
        EXPECT_EQ(w->referenceDateEdit->isVisible(), immediate);
        EXPECT_EQ(w->tenderDatesButton->isEnabled(), immediate);
        EXPECT_EQ(w->periodLabel->text(), immediate ? QString("Data de Referência") : QString("Mês de Referência"));
    }
    // A month chosen by hand survives until another load type clears it.
    w->loadTypeCombo->setCurrentIndex(loadTypeIndex(LoadType::Monthly));
    w->monthCombo->setCurrentIndex(4);
    // Qt emits no change for an index that is already current, so reselecting Monthly must not
    // reset the month picked by hand.
    w->loadTypeCombo->setCurrentIndex(loadTypeIndex(LoadType::Monthly));
    EXPECT_EQ(w->monthCombo->currentText(), "05 - MAIO");
}

TEST(GenerationWindow, SettingsAreWrittenAndReadBackKeepingOtherKeys)
{
    const QString folder = testsupport::tempDir("genwin-settings");
    const QString ini = folder + "/TCEMTPARAM.INI";
    // The file holds keys this window does not own, in its own section and in another one. They
    // must survive the save.
    writeFile(ini, QStringLiteral("[ZEVAZ]\r\nDATAMOVDIARIO=FINAL\r\nCAMINHOLRF=C:\\LRF\\\r\n"
                                  "ULTIMOCAMINHOGERADO=C:\\ANTES\\CARGA MENSAL (03 - MARÇO)\\\r\n"
                                  "[OUTRO]\r\nCHAVE=valor\r\n"));
    EntityDatabase data("genwin-settings", {{1, "Prefeitura"}, {2, "Camara"}, {3, "Previdencia"}});
    {
        WindowUnderTest w(environment(&data.connection, folder));
        w->loadTypeCombo->setCurrentIndex(loadTypeIndex(LoadType::Immediate));
        w->referenceDateEdit->setText("15/03/2015");
        w->entityCombo->setCurrentIndex(2);
        w->outputFolderEdit->setText("/saida/");
        w->close();
        EXPECT_FALSE(w.alive());
    }
    IniFile file(ini);
    EXPECT_EQ(file.readString("ZEVAZ", "CAMINHO"), "/saida/");
    // CAMINHOVISUAL is the output folder plus the load folder name and a native separator.
    EXPECT_EQ(file.readString("ZEVAZ", "CAMINHOVISUAL"), "/saida/CARGA DE ENVIO IMEDIATO" + QString(QDir::separator()));
    // 8 is the index of the immediate load in the combo, as the reopened window confirms.
    EXPECT_EQ(file.readInteger("ZEVAZ", "TIPOARQUIVO", -9), 8);
    EXPECT_EQ(file.readString("ZEVAZ", "DATATEMPESTIVO"), "15/03/2015");
    // -1 because the month combo is empty for a non-monthly load.
    EXPECT_EQ(file.readInteger("ZEVAZ", "REFERENCIA", -9), -1);
    EXPECT_EQ(file.readInteger("ZEVAZ", "ENTIDADE", -9), 2);
    // Keys of other owners stay, and no run was made: the last run's folder too.
    EXPECT_EQ(file.readString("ZEVAZ", "DATAMOVDIARIO"), "FINAL");
    EXPECT_EQ(file.readString("ZEVAZ", "CAMINHOLRF"), "C:\\LRF\\");
    EXPECT_EQ(file.readString("ZEVAZ", "ULTIMOCAMINHOGERADO"), QString::fromUtf8("C:\\ANTES\\CARGA MENSAL (03 - MARÇO)\\"));
    EXPECT_EQ(file.readString("OUTRO", "CHAVE"), "valor");

    WindowUnderTest again(environment(&data.connection, folder));
    EXPECT_EQ(again->loadTypeCombo->currentIndex(), 8);
    EXPECT_EQ(again->referenceDateEdit->text(), "15/03/2015");
    EXPECT_TRUE(again->referenceDateEdit->isVisible());
    EXPECT_EQ(again->entityCombo->currentIndex(), 2);
    EXPECT_EQ(again->outputFolderEdit->text(), "/saida/");

    // The monthly load keeps its month.
    again->loadTypeCombo->setCurrentIndex(loadTypeIndex(LoadType::Monthly));
    again->monthCombo->setCurrentIndex(11);
    again->writeSettings();
    // Month index 11 gives the December folder name, with a native separator at the end.
    EXPECT_EQ(again->loadFolder(), QString::fromUtf8("CARGA MENSAL (12 - DEZEMBRO)") + QDir::separator());
    file.reload();
    EXPECT_EQ(file.readInteger("ZEVAZ", "REFERENCIA", -9), 11);
    EXPECT_EQ(file.readInteger("ZEVAZ", "TIPOARQUIVO", -9), 2);
}

// A year data folder that is not there: the window opens on the defaults, and
// its settings, which cannot be saved there, are said with the file, the
// folder's KORV.INI key and what to put in it.
TEST(GenerationWindow, SettingsOfADataFolderThatIsNotThereNameItsKey)
{
    // The ARQ2015 folder is never created, so the settings file has nowhere to go.
    const QString folder = testsupport::tempDir("genwin-no-data-folder") + "/ARQ2015";
    EntityDatabase data("genwin-no-data-folder", {{1, "Prefeitura"}});
    gen::GenerationWindowEnvironment env = environment(&data.connection, folder);
    env.run.dataFolderOrigin = "A pasta de dados do exercício é a pasta ARQ2015 dentro da pasta informada na chave ...";
    WindowUnderTest w(std::move(env));
    // Opening shows nothing. The failure is only reported when closing tries to save.
    EXPECT_TRUE(w.messages.shown().empty());
    w->close();
    ASSERT_EQ(w.messages.shown().size(), 1u);
    EXPECT_EQ(w.messages.last().text.toStdString(),
              ("Não foi possível criar o arquivo \"" + QDir::toNativeSeparators(folder + "/TCEMTPARAM.INI")
               + "\". A pasta onde ele seria criado não existe.\rA pasta de dados do exercício é a pasta ARQ2015 "
                 "dentro da pasta informada na chave ...")
                  .toStdString());
    // Saving must not create the missing folder.
    EXPECT_FALSE(QFileInfo::exists(folder));
}

TEST(GenerationWindow, IndexesOutOfRangeInTheSettingsAreClamped)
{
    struct Case {
        const char* typeSetting;
        const char* referenceSetting;
        const char* entitySetting;
        int load;
        int month;
        int entity;
    };
    // Values past the end clamp to the last index, which is 8 for the load type and 2 for the
    // three entities. Values below zero clamp to the first, with no month for a non-monthly load.
    // A month of 40 clamps to December. Text that is not a number falls back to the defaults:
    // monthly, January, first entity.
    const Case cases[] = {
        {"15", "40", "99", 8, 0, 2},    // past the end: the last item (a monthly month index is unused here)
        {"-4", "-7", "-2", 0, -1, 0},   // below: the first item, no month
        {"2", "40", "1", 2, 11, 1},
        {"x", "", "", 2, 0, 0},         // not numbers: the defaults
    };
    EntityDatabase data("genwin-clamp", {{1, "A"}, {2, "B"}, {3, "C"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typeSetting);
        const QString folder = testsupport::tempDir("genwin-clamp");
        writeFile(folder + "/TCEMTPARAM.INI", QStringLiteral("[ZEVAZ]\r\nTIPOARQUIVO=%1\r\nREFERENCIA=%2\r\nENTIDADE=%3\r\n")
                                                  .arg(c.typeSetting, c.referenceSetting, c.entitySetting));
        WindowUnderTest w(environment(&data.connection, folder));
        EXPECT_EQ(w->loadTypeCombo->currentIndex(), c.load);
        EXPECT_EQ(w->entityCombo->currentIndex(), c.entity);
        // The month is only kept for the monthly load; any other type shows an empty month.
        if (c.load == loadTypeIndex(LoadType::Monthly))
            EXPECT_EQ(w->monthCombo->currentIndex(), c.month);
        else
            EXPECT_EQ(w->monthCombo->currentIndex(), -1);
    }
}

TEST(GenerationWindow, EntityListShowsFourDigitCodesAndKeepsLongCodesWhole)
{
    // 12345 is inserted first but shown last, so the list is ordered by code. Codes are padded to
    // four digits and names uppercased.
    EntityDatabase data("genwin-entities", {{12345, "Consorcio"}, {5, QString::fromUtf8("Câmara Municipal")}, {1, "Prefeitura"}});
    WindowUnderTest w(environment(&data.connection, QString()));
    ASSERT_EQ(w->entityCombo->count(), 3);
    EXPECT_EQ(w->entityCombo->itemText(0), "0001 - PREFEITURA");
    EXPECT_EQ(w->entityCombo->itemText(1), QString::fromUtf8("0005 - CÂMARA MUNICIPAL"));
    EXPECT_EQ(w->entityCombo->itemText(2), "12345 - CONSORCIO");
    w->entityCombo->setCurrentIndex(2);
    // chosenEntityCode reads the code of the chosen item, not its index.
    EXPECT_EQ(w->chosenEntityCode(), 12345);
    w->entityCombo->setCurrentIndex(1);
    EXPECT_EQ(w->chosenEntityCode(), 5);
}

TEST(GenerationWindow, FolderDialogAnswerEndsWithASeparator)
{
    QString caption, start;
    QString answer = QDir::toNativeSeparators("/dados/saida");
    GenerationWindowEnvironment env;
    // Stands in for the folder dialog, records what the window asked with, and answers with
    // whatever answer holds at the time.
    env.chooseFolder = [&](QWidget*, const QString& c, const QString& s) {
        caption = c;
        start = s;
        return answer;
    };
    WindowUnderTest w(env);
    w->outputFolderEdit->setText("/inicio/");
    w->browseOutputFolder();
    EXPECT_EQ(caption, QString::fromUtf8("Selecione onde o Arquivo será Gerado"));
    EXPECT_EQ(start, "/inicio/");
    // A separator is added to an answer without one.
    EXPECT_EQ(w->outputFolderEdit->text(), answer + QDir::separator());
    // A folder that already ends with one keeps it; a cancelled dialog changes nothing.
    answer += QDir::separator();
    w->browseOutputFolder();
    EXPECT_EQ(w->outputFolderEdit->text(), answer);
    answer.clear();
    w->browseOutputFolder();
    // An empty answer counts as a cancel, so the edit keeps the previous folder.
    EXPECT_FALSE(w->outputFolderEdit->text().isEmpty());
}

TEST(GenerationWindow, TenderDatesWindowHandsItsDateToTheReferenceDate)
{
    EntityDatabase data("genwin-tenders", {{1, "A"}, {23456, "B"}});
    WindowUnderTest w(environment(&data.connection, QString()));
    w->loadTypeCombo->setCurrentIndex(loadTypeIndex(LoadType::Immediate));
    w->entityCombo->setCurrentIndex(1);

    // The placeholder answers Cancel: nothing changes.
    w->chooseTenderSendDate();
    // No opener installed, so the default answers Cancel and the edit still reads the zero date.
    EXPECT_EQ(w->referenceDateEdit->text(), "00/00/0000");

    qint64 entity = -1;
    TenderDatesChoice answer{msg::Ok, "15/03/2015"};
    // installTenderDatesWindow returns the previous opener, and it is put back at the end so that
    // other tests get the default.
    const TenderDatesWindowOpener previous = installTenderDatesWindow([&](QWidget* owner, qint64 code) {
        EXPECT_EQ(owner, w.get());
        entity = code;
        return answer;
    });
    w->chooseTenderSendDate();
    // The opener gets the chosen entity's code, 23456, not its index 1.
    EXPECT_EQ(entity, 23456);
    EXPECT_EQ(w->referenceDateEdit->text(), "15/03/2015");
    // OK without a date, or Cancel with one, keeps the edit.
    answer = {msg::Ok, ""};
    w->chooseTenderSendDate();
    answer = {msg::Cancel, "01/01/2016"};
    w->chooseTenderSendDate();
    EXPECT_EQ(w->referenceDateEdit->text(), "15/03/2015");
    installTenderDatesWindow(previous);
}

TEST(GenerationWindow, DeveloperKeysOpenTheDeveloperOptionsOnlyInDeveloperMode)
{
    {
        WindowUnderTest w({});
        // Ctrl+F11 counts as handled even outside developer mode, but nothing opens.
        EXPECT_TRUE(w->handleShortcut(Qt::Key_F11, Qt::ControlModifier));
        EXPECT_FALSE(w->developerModeOpen());
        EXPECT_FALSE(tabVisible(*w.get(), w->sqlTab));
        EXPECT_FALSE(w->filesWithErrorsBox->isVisible());
        // Ctrl+F10 toggles the journal-date option in any mode.
        EXPECT_TRUE(w->handleShortcut(Qt::Key_F10, Qt::ControlModifier));
        EXPECT_TRUE(w->periodEndDatesBox->isVisible());
        w->handleShortcut(Qt::Key_F10, Qt::ControlModifier);
        EXPECT_FALSE(w->periodEndDatesBox->isVisible());
        // Without Ctrl the key is not handled at all.
        EXPECT_FALSE(w->handleShortcut(Qt::Key_F11, Qt::NoModifier));
    }
    // The scratch folder lies in the system's temporary folder.
    const QString base = testsupport::tempDir("genwin-dev");
    const QByteArray tmp = qgetenv("TMPDIR");
    // On Unix QDir::tempPath follows TMPDIR, so the scratch folder is created under this test's
    // own folder.
    qputenv("TMPDIR", base.toLocal8Bit());
    GenerationWindowEnvironment env;
    env.developerMode = true;
    env.run.dataFolder = "C:\\KORV_8\\DADOS\\CLI__MIRASSOL\\ANO2015\\";
    WindowUnderTest w(env);
    w->handleShortcut(Qt::Key_F11, Qt::ControlModifier);
    EXPECT_TRUE(w->developerModeOpen());
    EXPECT_TRUE(tabVisible(*w.get(), w->sqlTab));
    EXPECT_TRUE(w->filesWithErrorsBox->isVisible());
    EXPECT_TRUE(w->filesWithErrorsBox->isChecked());
    EXPECT_FALSE(w->errorsNote->isVisibleTo(w->logTab));
    EXPECT_TRUE(w->resourceSourcesBox->isVisible());
    EXPECT_FALSE(w->resourceSourcesBox->isChecked());
    EXPECT_TRUE(w->ignoreRevenueExpenseBox->isVisible());
    EXPECT_TRUE(w->revenueVersionCombo->isVisible());
    EXPECT_EQ(w->revenueVersionCombo->currentText(), "Nova Receita");
    const QString local = w->outputFolderEdit->text();
    // The scratch folder is named from the data folder: the client folder without its CLI__
    // prefix, then the year taken from ANO2015. The window also creates it.
    EXPECT_TRUE(local.endsWith(QDir::toNativeSeparators("MIRASSOL/2015/"))) << local.toStdString();
    EXPECT_TRUE(QDir(local).exists());
    // Restores TMPDIR, or removes it if it was unset before.
    if (tmp.isNull())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", tmp);
}

// The wait for another user's row is read whole in the window, at the size
// the main window gives it on a 1366x768 screen: what it waits for, and that
// the run goes on once the other user saves or cancels.
TEST(GenerationWindow, AWaitForAnotherUsersRowIsShownWhole)
{
    WindowUnderTest w({});
    // The size the main window gives this window on a 1366x768 screen.
    w->resize(1108, 650);
    const QString waiting = lockWaitText(QStringLiteral("o registro do cliente (tabela CADCLI)"));
    w->setPartialCaption(waiting);
    QCoreApplication::processEvents();
    w->layout()->activate();
    // Events are processed and the layout activated so the label's geometry is final before it is
    // measured.
    QCoreApplication::processEvents();
    const QRect room = w->partialLabel->contentsRect();
    // With word wrap inside the label's contents width, this is the height the wrapped text needs.
    // It must fit the height actually given.
    const QRect needed = QFontMetrics(w->partialLabel->font()).boundingRect(room, Qt::TextWordWrap, waiting);
    EXPECT_LE(needed.height(), room.height()) << "room " << room.height() << ", needed " << needed.height();
    EXPECT_LE(needed.width(), room.width());
    // Within the window's size, which the text does not widen.
    EXPECT_LE(w->width(), 1108);
    const QPoint corner = w->partialLabel->mapTo(w.get(), room.bottomRight());
    EXPECT_LE(corner.x(), w->width());
    EXPECT_LE(corner.y(), w->height());
}

TEST(ReferenceDateEdit, EmptyDateReadsZerosAndTextsKeepTheirPlaces)
{
    ReferenceDateEdit edit;
    EXPECT_EQ(edit.text(), "00/00/0000");
    EXPECT_FALSE(edit.date().isValid());
    edit.setText("15/03/2015");
    EXPECT_EQ(edit.text(), "15/03/2015");
    EXPECT_EQ(edit.date(), QDate(2015, 3, 15));
    edit.setText("5/03/2015x");   // not of the edit's shape: its digits in order
    // Text not in dd/mm/yyyy shape is reduced to its digits, which fill the eight places in order:
    // 5,0,3,2,0,1,5 gives 50/32/015, and the last place stays 0, so it reads 50/32/0150 and is not
    // a valid date.
    EXPECT_EQ(edit.text(), "50/32/0150");
    EXPECT_FALSE(edit.date().isValid());
    edit.setText("15.03.2015");
    // Dots are accepted, and the date is stored with slashes.
    EXPECT_EQ(edit.text(), "15/03/2015");
    edit.clear();
    EXPECT_EQ(edit.text(), "00/00/0000");
    edit.setDate(QDate(2016, 1, 2));
    EXPECT_EQ(edit.text(), "02/01/2016");
}

// The reference date's calendar opens in the fiscal year (the client record's
// MEXER), not in today's year; a typed day wins.
TEST(GenerationWindow, ReferenceDateCalendarOpensInTheFiscalYear)
{
    struct Case {
        QDate typed, today;
        int fiscalYear;
        QDate start;
    };
    // With no typed day, today's day and month are moved into the fiscal year. 29 February falls
    // back to the 28th in a year without it. A typed day wins, and fiscal year 0 leaves today
    // unchanged.
    const Case cases[] = {
        {{}, {2026, 3, 31}, 2015, {2015, 3, 31}},
        {{}, {2016, 2, 29}, 2015, {2015, 2, 28}},   // no 29 February in the fiscal year
        {{}, {2015, 6, 10}, 2015, {2015, 6, 10}},
        {{2015, 1, 5}, {2026, 3, 31}, 2015, {2015, 1, 5}},
        {{}, {2026, 3, 31}, 0, {2026, 3, 31}},       // no fiscal year known
    };
    for (const Case& c : cases)
        EXPECT_EQ(calendarStartDay(c.typed, c.today, c.fiscalYear), c.start)
            << c.today.toString().toStdString() << " " << c.fiscalYear;

    const QString folder = testsupport::tempDir("genwin-calendar");
    EntityDatabase data("genwin-calendar", {{1, "Prefeitura"}});
    // Three years back, so the fiscal year cannot be today's year by chance.
    const int fiscalYear = QDate::currentDate().year() - 3;
    data.connection.execute(QStringLiteral("INSERT INTO CADCLI (MEXER) VALUES (?)"), {QString::number(fiscalYear)});
    WindowUnderTest w(environment(&data.connection, folder));
    w->loadTypeCombo->setCurrentIndex(loadTypeIndex(LoadType::Immediate));
    int yearShown = 0, monthShown = 0;
    // The checks after click() need this timer to have run, so the click is expected to show the
    // calendar in a nested event loop. The timer reads the page shown and closes the popup so that
    // the click returns.
    QTimer::singleShot(0, [&] {
        if (QCalendarWidget* calendar = w->referenceDateEdit->openCalendar()) {
            yearShown = calendar->yearShown();
            monthShown = calendar->monthShown();
        }
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    w->referenceDateEdit->calendarButton()->click();
    EXPECT_EQ(yearShown, fiscalYear);
    // Only the year moves into the fiscal year; the month stays today's.
    EXPECT_EQ(monthShown, QDate::currentDate().month());
}
