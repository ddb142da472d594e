// Everyday windows benchmark: the program as main() puts it together, on the
// demo municipality at a scale, offscreen, each figure beside the bare fetch
// of its own statements in the same run:
//  1. the program's start up to the main window shown;
//  2. each register window of the manual-entries menu opened and its largest
//     grid scrolled to its end;
//  3. each annex printed to the report preview (the trial balances II and III
//     among them);
//  4. the citizen LRF export ("LRF Cidadão") of a bimester for every entity;
//  5. the standard-files viewer on a file of 100,000 rows: opened, scrolled to
//     the end, sorted and filtered;
//  6. the spreadsheet import of a workbook of 10,000 rows.
// The statements a measure runs are seen through the db layer's statement
// watcher, with the time spent inside the database client; its bare fetch runs
// the reading ones again on a connection of its own, every row and value read
// and nothing kept. The viewer's baseline is the bare load of its file, the
// import's the bare read of every cell of its workbook.
//
// The program's own time is the wall time less the time inside its
// statements. Goals, one check each: a figure at most 1.5 times its bare
// fetch; a window opened (start, register, viewer) in less than one second of
// the program's own time. Each figure is the median of the runs with their
// range, "median [min-max]"; a ratio is taken within each run.
//
//   build/bench/windows [--scales 1600] [--runs R] [--folder DIR] [--keep-demo]
//                       [--parts registers,annexes,lrf,viewer,import]
//
// Everything is written below the folder (default: windows-data beside the
// benchmark); the demo folders are kept between runs.

#include "annexes/AnnexWindow.h"
#include "annexes/LrfExportWindow.h"
#include "bench/BenchSupport.h"
#include "core/ErrorHandler.h"
#include "core/MainConnection.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/data/RecordSetModel.h"
#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "platform/messages/ScriptedMessageService.h"
#include "platform/print/ReportPreview.h"
#include "platform/report/ReportSink.h"
#include "platform/sheet/XlsWorkbook.h"
#include "platform/text/Regional.h"
#include "registers/StandardFilesViewerWindow.h"
#include "registers/spreadsheet/SpreadsheetImport.h"
#include "registers/spreadsheet/SpreadsheetImportWindow.h"
#include "fixtures/generator/SpreadsheetImportData.h"
#include "shell/Application.h"
#include "shell/ProgramInstance.h"
#include "tools/SourceFetch.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCommandLineParser>
#include <QComboBox>
#include <QDialog>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>

#include <atomic>
#include <functional>
#include <map>

namespace {

using bench::Spread;

// ---------------------------------------------------------------- the statements of a measure

struct Statement {
    QString sql;
    QList<Value> params;
};

// The statements run while it listens, and the time spent inside the client.
class StatementLog final : public db::StatementWatcher {
public:
    void executed(const QString& sql, const QList<Value>& params) override
    {
        if (m_listening)
            statements.append({sql, params});
    }
    void inside(qint64 nanoseconds) override
    {
        if (m_listening)
            insideNs += nanoseconds;
    }
    void start()
    {
        statements.clear();
        insideNs = 0;
        m_listening = true;
    }
    void stop() { m_listening = false; }

    QList<Statement> statements;
    std::atomic<qint64> insideNs{0};

private:
    std::atomic<bool> m_listening{false};
};

bool reads(const QString& sql)
{
    const QString head = sql.trimmed().left(6).toUpper();
    return head.startsWith(QLatin1String("SELECT")) || head.startsWith(QLatin1String("WITH"));
}

// The bare fetch of the reading statements of a measure, in nanoseconds;
// `rows` gets the rows read.
qint64 bareFetch(db::Connection& connection, const QList<Statement>& statements, qint64* rows = nullptr)
{
    QElapsedTimer t;
    t.start();
    qint64 read = 0;
    int replayed = 0;
    for (const Statement& s : statements) {
        if (!reads(s.sql))
            continue;
        ++replayed;
        try {
            read += fetchStatement(connection, s.sql, s.params).rows;
        } catch (const db::Error& e) {
            std::fprintf(stderr, "bare fetch: %s\n", e.what());
        }
    }
    if (rows)
        *rows = read;
    return replayed ? t.nsecsElapsed() : 0;   // nothing to fetch: no baseline
}

// ---------------------------------------------------------------- figures

struct Figure {
    double bareMs = 0;      // the bare fetch (or the baseline read)
    double programMs = 0;   // the program's wall time
    double insideMs = 0;    // of which inside the database client
    double ownMs() const { return programMs - insideMs; }
};

enum class Goal {
    Ratio,        // at most 1.5 times its bare fetch
    WindowOpen,   // that, and under one second of the program's own time
    None,         // shown for information
};

struct Line {
    std::string what;
    Goal goal = Goal::Ratio;
    std::vector<Figure> runs;
    std::string note;   // rows, pages, statements
};

class Table {
public:
    void add(const std::string& what, Goal goal, const Figure& figure, const std::string& note = {})
    {
        auto it = m_index.find(what);
        if (it == m_index.end()) {
            it = m_index.emplace(what, m_lines.size()).first;
            m_lines.push_back({what, goal, {}, note});
        }
        m_lines[it->second].runs.push_back(figure);
        // Progress, for a long run: each figure as it is measured.
        std::fprintf(stderr, "%s: %.1f ms (bare %.1f ms)\n", what.c_str(), figure.programMs, figure.bareMs);
        if (!note.empty())
            m_lines[it->second].note = note;
    }

    // Prints the table; returns the number of checks that fail.
    int print(int scale, int runs) const
    {
        std::printf("\nscale %d, median [min-max] of %d runs\n", scale, runs);
        std::printf("%-58s | %-22s | %-22s | %-20s | %-22s | %s\n", "what", "bare fetch ms", "program ms", "ratio",
                    "own ms", "check");
        int failures = 0;
        for (const Line& line : m_lines) {
            Spread bare, program, ratio, own;
            for (const Figure& f : line.runs) {
                bare.add(f.bareMs);
                program.add(f.programMs);
                own.add(f.ownMs());
                ratio.add(f.bareMs > 0 ? f.programMs / f.bareMs : 0.0);
            }
            std::string check;
            const bool hasBare = bare.median() > 0;
            if (line.goal != Goal::None) {
                const bool ratioOk = hasBare && ratio.median() <= 1.5;
                check = hasBare ? (ratioOk ? "ok <=1.5x" : "fails <=1.5x") : "n/a <=1.5x (no bare fetch)";
                failures += hasBare && !ratioOk;
            }
            if (line.goal == Goal::WindowOpen) {
                const bool ownOk = own.median() < 1000.0;
                check += ownOk ? ", ok own<1s" : ", fails own<1s";
                failures += !ownOk;
            }
            if (line.goal == Goal::None)
                check = "(no goal)";
            std::printf("%-58s | %-22s | %-22s | %-20s | %-22s | %s%s%s\n", line.what.c_str(), bare.text(1).c_str(),
                        program.text(1).c_str(), hasBare ? ratio.text(2).c_str() : "-", own.text(1).c_str(),
                        check.c_str(), line.note.empty() ? "" : "  ", line.note.c_str());
        }
        std::fflush(stdout);
        return failures;
    }

private:
    std::vector<Line> m_lines;
    std::map<std::string, size_t> m_index;
};

// ---------------------------------------------------------------- windows

// Lets the offscreen platform lay out and paint what is pending.
void settle(QWidget* w = nullptr)
{
    QApplication::processEvents();
    if (w)
        w->repaint();
}

// Runs `action`, which shows modal windows; `onModal` gets each one once it is
// visible and must close it.
void whileModal(const std::function<void()>& action, const std::function<void(QDialog*)>& onModal)
{
    QList<QPointer<QDialog>> seen;
    QTimer timer;
    timer.setInterval(0);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!modal || !modal->isVisible() || seen.contains(modal))
            return;
        seen.append(modal);
        onModal(modal);
    });
    timer.start();
    action();
}

// The grid of a window with the most rows (every row fetched), null when it has none.
QAbstractItemView* largestGrid(QWidget* window)
{
    QAbstractItemView* largest = nullptr;
    int most = -1;
    for (QAbstractItemView* view : window->findChildren<QAbstractItemView*>()) {
        QAbstractItemModel* model = view->model();
        if (!model)
            continue;
        while (model->canFetchMore({}))
            model->fetchMore({});
        if (model->rowCount() > most) {
            most = model->rowCount();
            largest = view;
        }
    }
    return largest;
}

// Scrolls the grid to its last row and paints it; its rows.
int scrollToEnd(QAbstractItemView* grid)
{
    if (!grid)
        return 0;
    grid->scrollToBottom();
    grid->viewport()->repaint();
    return grid->model()->rowCount();
}

// Each report presented is shown in the program's preview (not modal, so
// that the benchmark goes on), its first page painted, and closed.
class PreviewShown final : public rpt::ReportSink {
public:
    void present(const rpt::ReportDocument& document, const rpt::PreviewSettings& settings) override
    {
        rpt::ReportPreview preview(document, settings);
        preview.show();
        settle(&preview);
        pages += document.pageCount();
        ++reports;
        preview.close();
    }
    int pages = 0;
    int reports = 0;
};

// The answers of a user who refuses (no signatures are created, nothing
// asked is confirmed), every box recorded.
struct Messages {
    msg::ScriptedMessageService service{msg::ScriptedMessageService::Policy::RefusingUser};
    msg::ScopedService scope{service};
};

std::string number(qint64 n) { return std::to_string(n); }

// ---------------------------------------------------------------- the files of the viewer and the import

// A standard file of 100,000 rows in its own folder (with the version file
// the viewer looks for).
QString largeStandardFile(const QString& folder)
{
    using data::FieldDef;
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("GRANDE.XML");
    if (QFileInfo::exists(file) && QFileInfo::exists(folder + QStringLiteral("VERSAO.XML")))
        return file;
    data::RecordSet rs({FieldDef::fixedText("ELEM_Codigo", 8), FieldDef::fixedText("ELEM_Descricao", 120),
                        FieldDef::fixedText("ELEM_Valor", 16), FieldDef::integer("ELEM_Ano")});
    for (int i = 0; i < 100000; ++i)
        rs.appendRecord({QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')),
                         QStringLiteral("SUBELEMENTO DE DESPESA NÚMERO %1").arg(i),
                         QStringLiteral("%1.%2").arg(i).arg(i % 100), 2015});
    rs.mergeChangeLog();
    data::Packet::save(rs, file, data::Packet::Encoding::Utf8);
    data::Packet::save(rs, folder + QStringLiteral("VERSAO.XML"), data::Packet::Encoding::Utf8);
    return file;
}

// A workbook of `rows` data rows over the three sheets the import reads (the
// demo workbook's rows repeated), written by the fixture's script.
QString largeWorkbook(const QString& folder, int rows)
{
    QDir().mkpath(folder);
    const QString workbook = folder + QStringLiteral("planilha-%1.xls").arg(rows);
    if (QFileInfo::exists(workbook))
        return workbook;
    QJsonArray sheets = QJsonDocument::fromJson(fixture::demoWorkbookSheets()).array();
    for (int s = 0; s < 3 && s < sheets.size(); ++s) {
        QJsonObject sheet = sheets[s].toObject();
        const QJsonArray demo = sheet.value(QStringLiteral("rows")).toArray();
        QJsonArray grown{demo.first()};
        const int wanted = rows / 3 + (s < rows % 3 ? 1 : 0);
        for (int i = 0; i < wanted && demo.size() > 1; ++i)
            grown.append(demo[1 + i % (demo.size() - 1)]);
        sheet.insert(QStringLiteral("rows"), grown);
        sheets[s] = sheet;
    }
    const QString json = folder + QStringLiteral("planilha-%1.json").arg(rows);
    if (!writeFileAtomically(json, QJsonDocument(sheets).toJson(QJsonDocument::Compact)))
        return {};
    const int exit = QProcess::execute(QStringLiteral(ZEVAZ_WORKBOOK_PYTHON),
                                       {QStringLiteral(ZEVAZ_WORKBOOK_SCRIPT), QStringLiteral("sheets"), json,
                                        workbook + QStringLiteral(".part")});
    if (exit != 0 || !renameFile(workbook + QStringLiteral(".part"), workbook))
        return {};
    return workbook;
}

// The bare read of a workbook: every cell of the sheets the import reads, as text.
qint64 bareWorkbookRead(const QString& path, qint64* cells)
{
    QElapsedTimer t;
    t.start();
    const Regional regional = Regional::current();
    XlsWorkbook book(path);
    qint64 read = 0;
    for (const reg::spreadsheet::StandardFileSheet& sheet : reg::spreadsheet::standardFileSheets()) {
        book.selectSheet(sheet.sheet);
        const int columns = int(sheet.columns.size());
        for (int row = 1; row <= book.usedRows(); ++row)
            for (int column = 1; column <= columns; ++column)
                read += !book.cellText(row, column, regional).isNull();
    }
    *cells = read;
    return t.nsecsElapsed();
}

// ---------------------------------------------------------------- one run

struct Session {
    StatementLog& log;
    db::Connection& bare;
    Table& table;
    QString folder;   // the scale's working folder, ends in "/"
    QStringList parts;   // the measures after the start: registers, annexes, lrf, viewer, import
    bool wants(const char* part) const { return parts.contains(QLatin1String(part)); }
};

double ms(qint64 ns) { return double(ns) / 1e6; }

// The figure of what `run` did while the statement log listened, beside the
// bare fetch of its statements.
template <typename F>
Figure measured(Session& s, F run, qint64* rows = nullptr, int* statements = nullptr)
{
    s.log.start();
    QElapsedTimer t;
    t.start();
    run();
    const qint64 wall = t.nsecsElapsed();
    s.log.stop();
    Figure f;
    f.programMs = ms(wall);
    f.insideMs = ms(s.log.insideNs.load());
    const QList<Statement> seen = s.log.statements;
    if (statements)
        *statements = int(seen.size());
    f.bareMs = ms(bareFetch(s.bare, seen, rows));
    return f;
}

// The register windows of the manual-entries menu, and those the main
// window's own buttons open over a table of their own.
QStringList registerWindowNames()
{
    QStringList names;
    for (const RegisterWindow& w : registerWindows())
        names << QString::fromLatin1(w.windowClass);
    for (const char* name : {"TFrmConfigReceita", "TFrmDotacao", "TFrmCadastroGeral"})
        if (!names.contains(QLatin1String(name)))
            names << QString::fromLatin1(name);
    return names;
}

void registerFigures(Session& s, ProgramInstance& program)
{
    for (const QString& name : registerWindowNames()) {
        int rows = 0;
        int statements = 0;
        const auto scrolled = [&rows](QWidget* window) {
            settle(window);
            rows = scrollToEnd(largestGrid(window));
        };
        Figure f = measured(
            s,
            [&] {
                QWidget* child = nullptr;
                whileModal([&] { child = program.window().openWindow(name); },
                           [&](QDialog* dialog) {
                               scrolled(dialog);
                               dialog->reject();
                           });
                if (child) {
                    scrolled(child);
                    program.window().closeActiveChild();
                }
            },
            nullptr, &statements);
        s.table.add("register " + name.toStdString() + ": open, scroll to the end", Goal::WindowOpen, f,
                    number(rows) + " rows, " + number(statements) + " statements");
    }
}

void annexes(Session& s, ProgramInstance& program)
{
    auto* window = qobject_cast<annex::AnnexWindow*>(program.window().openWindow(QStringLiteral("TFrmAnexos")));
    if (!window) {
        std::fprintf(stderr, "the annex window did not open\n");
        return;
    }
    settle(window);
    PreviewShown preview;
    rpt::ScopedSink sink(&preview);
    window->monthList()->setCurrentIndex(4);   // May
    const auto items = annex::annexItems();
    for (int i = 0; i < int(items.size()); ++i) {
        window->chooseItem(window->annexList()->item(i));
        window->consolidatedButton()->setChecked(true);
        const int pagesBefore = preview.pages;
        const int reportsBefore = preview.reports;
        qint64 rows = 0;
        const Figure f = measured(
            s,
            [&] {
                // A print form with a window of its own prints from it.
                whileModal([&] { window->print(); },
                           [&](QDialog* dialog) {
                               settle(dialog);
                               for (QPushButton* b : dialog->findChildren<QPushButton*>())
                                   if (b->text().contains(QStringLiteral("Imprimir")) && b->isEnabled()) {
                                       b->click();
                                       break;
                                   }
                               if (dialog->isVisible())
                                   dialog->reject();
                           });
            },
            &rows);
        const QString caption = QString::fromUtf8(items[size_t(i)].caption).section(QStringLiteral(" - "), 0, 0);
        s.table.add(caption.toStdString() + ": print to the preview", Goal::Ratio, f,
                    number(preview.reports - reportsBefore) + " report(s), " + number(preview.pages - pagesBefore)
                        + " pages, " + number(rows) + " rows fetched");
    }
    program.window().closeActiveChild();
}

void citizenLrf(Session& s, ProgramInstance& program)
{
    QWidget* window = program.window().openWindow(QStringLiteral("TFrmLRF2015"));
    if (!window) {
        std::fprintf(stderr, "the LRF window did not open\n");
        return;
    }
    settle(window);
    const QString output = s.folder + QStringLiteral("lrf-cidadao/");
    QDir(output).removeRecursively();
    QDir().mkpath(output);
    window->findChild<QComboBox*>(QStringLiteral("CbBimestre"))->setCurrentIndex(2);   // May and June
    window->findChild<QLineEdit*>(QStringLiteral("EdDiretorio"))->setText(output);
    auto* entities = window->findChild<QListWidget*>(QStringLiteral("Lista"));
    for (int i = 0; i < entities->count(); ++i)
        entities->item(i)->setCheckState(Qt::Checked);
    auto* start = window->findChild<QPushButton*>(QStringLiteral("BtnConfirma"));
    qint64 rows = 0;
    const Figure f = measured(s, [&] { start->click(); }, &rows);
    const QStringList log = window->findChild<QPlainTextEdit*>(QStringLiteral("Memo1"))->toPlainText().split(QLatin1Char('\n'));
    s.table.add("LRF Cidadão: 3rd bimester, every entity", Goal::Ratio, f,
                number(entities->count()) + " entities, " + number(rows) + " rows fetched; "
                    + log.value(log.size() - 2).toStdString());
    program.window().closeActiveChild();
}

void viewer(Session& s)
{
    const QString folder = s.folder + QStringLiteral("visualizador/");
    const QString file = largeStandardFile(folder);
    // The baseline: the file loaded as a record set and nothing else.
    QElapsedTimer t;
    t.start();
    {
        data::RecordSet loaded;
        data::Packet::load(file, loaded);
    }
    const double loadMs = ms(t.nsecsElapsed());

    StandardFilesViewerWindow form([folder] { return folder; }, folder + QStringLiteral("TCEMTPARAM.INI"));
    form.show();
    settle();
    const int row = int(form.viewer().files().indexOf(QStringLiteral("GRANDE.XML")));

    t.restart();
    form.fileList->setCurrentRow(row);
    settle(form.grid->viewport());
    const double opened = ms(t.nsecsElapsed());
    const int rows = form.model()->rowCount();

    t.restart();
    QScrollBar* bar = form.grid->verticalScrollBar();
    for (int step = 0; step <= 50; ++step) {
        bar->setValue(bar->maximum() * step / 50);
        form.grid->viewport()->repaint();
    }
    const double scrolled = ms(t.nsecsElapsed());

    t.restart();
    emit form.grid->horizontalHeader()->sectionClicked(1);
    form.grid->viewport()->repaint();
    const double sorted = ms(t.nsecsElapsed());

    t.restart();
    form.filterEdit->setPlainText(QStringLiteral("ELEM_Codigo >= '00050000'"));
    form.filterButton->click();
    form.grid->viewport()->repaint();
    const double filtered = ms(t.nsecsElapsed());
    const int kept = form.model()->rowCount();

    const std::string rowsNote = number(rows) + " rows" + (rows == 100000 ? "" : " (100000 expected)");
    s.table.add("viewer: open a file of 100,000 rows, scroll to the end", Goal::WindowOpen,
                {loadMs, opened + scrolled, 0}, rowsNote);
    s.table.add("viewer: open (first page shown)", Goal::None, {loadMs, opened, 0});
    s.table.add("viewer: 51 scroll steps with repaint", Goal::None, {loadMs, scrolled, 0});
    s.table.add("viewer: sort by a text column", Goal::None, {loadMs, sorted, 0});
    s.table.add("viewer: filter", Goal::None, {loadMs, filtered, 0},
                number(kept) + " rows kept" + (kept == 50000 ? "" : " (50000 expected)"));
}

void spreadsheetImport(Session& s)
{
    const QString folder = s.folder + QStringLiteral("planilha/");
    const QString workbook = largeWorkbook(folder, 10000);
    if (workbook.isEmpty()) {
        std::fprintf(stderr, "the workbook of 10,000 rows could not be written\n");
        return;
    }
    const QString standard = folder + QStringLiteral("MT/");
    QDir().mkpath(standard);
    qint64 cells = 0;
    const double bareMs = ms(bareWorkbookRead(workbook, &cells));

    Messages messages;
    reg::spreadsheet::SpreadsheetImportWindow window({[standard] { return standard; }, [folder] { return folder; }});
    window.show();
    settle(&window);
    window.workbookEdit->setText(workbook);
    QElapsedTimer t;
    t.start();
    window.generateButton->click();
    const double programMs = ms(t.nsecsElapsed());
    const QString said = messages.service.count() ? messages.service.last().text : QString();
    s.table.add("spreadsheet import: workbook of 10,000 rows", Goal::Ratio, {bareMs, programMs, 0},
                number(cells) + " cells; \"" + said.toStdString() + "\"");
}

void oneRun(Session& s)
{
    Messages messages;
    PreviewShown preview;
    rpt::ScopedSink sink(&preview);
    std::unique_ptr<ProgramInstance> program;
    int statements = 0;
    const Figure start = measured(
        s,
        [&] {
            program = std::make_unique<ProgramInstance>();
            program->start();
            settle(&program->window());
        },
        nullptr, &statements);
    s.table.add("start: main window shown", Goal::WindowOpen, start,
                number(statements) + " statements"
                    + (messages.service.count() ? "; said: " + messages.service.last().text.toStdString() : ""));
    if (!program->window().isVisible()) {
        std::fprintf(stderr, "the program did not start on the demo\n");
        return;
    }
    if (s.wants("registers"))
        registerFigures(s, *program);
    if (s.wants("annexes"))
        annexes(s, *program);
    if (s.wants("lrf"))
        citizenLrf(s, *program);
    program.reset();
    if (s.wants("viewer"))
        viewer(s);
    if (s.wants("import"))
        spreadsheetImport(s);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption scalesOpt(QStringLiteral("scales"), QStringLiteral("Demo scales (default 1600)."),
                                       QStringLiteral("N,..."), QStringLiteral("1600"));
    const QCommandLineOption runsOpt(QStringLiteral("runs"), QStringLiteral("Runs of each measure (default 3)."),
                                     QStringLiteral("R"), QStringLiteral("3"));
    const QCommandLineOption folderOpt(QStringLiteral("folder"),
                                       QStringLiteral("Folder of the demo folders and files (default: windows-data "
                                                      "beside the benchmark)."),
                                       QStringLiteral("DIR"));
    const QCommandLineOption keepOpt(QStringLiteral("keep-demo"),
                                     QStringLiteral("Use a demo folder of the same scale built by an earlier build."));
    const QCommandLineOption partsOpt(QStringLiteral("parts"),
                                      QStringLiteral("The measures after the start (default: all of "
                                                     "registers,annexes,lrf,viewer,import)."),
                                      QStringLiteral("P,..."), QStringLiteral("registers,annexes,lrf,viewer,import"));
    parser.addOptions({scalesOpt, runsOpt, folderOpt, keepOpt, partsOpt});
    parser.process(app);
    const int runs = std::max(1, parser.value(runsOpt).toInt());
    const QString base = QDir(parser.isSet(folderOpt) ? parser.value(folderOpt)
                                                      : QDir(QCoreApplication::applicationDirPath())
                                                            .filePath(QStringLiteral("windows-data")))
                             .absolutePath();
    QDir().mkpath(base);
    installErrorHandler();
    StatementLog log;
    db::watchStatements(&log);

    int failures = 0;
    for (const QString& n : parser.value(scalesOpt).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int scale = std::max(1, n.trimmed().toInt());
        const QString root = QDir(base).filePath(QStringLiteral("scale-%1").arg(scale));
        const fixture::DemoFolder demo = bench::demoFolder(root, scale, parser.isSet(keepOpt));
        qputenv("ZEVAZ_PROGRAM_FOLDER", QFile::encodeName(QDir(demo.root).absolutePath() + QLatin1Char('/')));
        db::Connection bare;
        bare.open(mainConnectionParams());
        Table table;
        Session session{log, bare, table, QDir(root).absolutePath() + QStringLiteral("/work/"),
                        parser.value(partsOpt).split(QLatin1Char(','), Qt::SkipEmptyParts)};
        QDir().mkpath(session.folder);
        for (int i = 0; i < runs; ++i)
            oneRun(session);
        failures += table.print(scale, runs);
    }
    std::printf("%d check(s) fail\n", failures);
    db::watchStatements(nullptr);
    return failures ? 1 : 0;
}
