#pragma once

#include "core/ErrorHandler.h"
#include "core/MainDataModule.h"
#include "shell/ProgramComposition.h"
#include "platform/ui/WindowRegistry.h"
#include "fixtures/generator/StandardFilesData.h"
#include "platform/data/RecordSet.h"
#include "platform/db/Query.h"
#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/RecordSetRegisterData.h"
#include "registers/engine/RegisterForm.h"
#include "registers/engine/RegisterView.h"
#include "tests/platform/ui/ModalDriver.h"
#include "tests/support/TestDatabase.h"

#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace regtest {

// The window of the class as the program opens it, shown.
template <typename Window>
std::unique_ptr<Window> openShown(const char* windowClass)
{
    std::unique_ptr<Window> window(qobject_cast<Window*>(windows::createDialog(QString::fromLatin1(windowClass), nullptr)));
    EXPECT_TRUE(window) << windowClass;
    if (window)
        window->show();
    return window;
}

// A register's chain without a database: a record set, an apply whose result
// the test chooses, and a transaction flag; every step is logged.
struct FakeChain {
    data::RecordSet rs;
    QStringList log;
    bool transaction = false;
    int refuse = 0;   // changes the next apply refuses (0: all applied and merged)
    std::unique_ptr<reg::RecordSetRegisterData> data;

    FakeChain(const QList<data::FieldDef>& fields, const QString& zeroKey = {})
    {
        rs.setFields(fields);
        reg::ChainSteps steps{
            .reopen = [this](data::RecordSet&) { log << QStringLiteral("reopen"); },
            // Start when none is open, apply what the log holds, then commit
            // or roll back, as the program's chains save.
            .save = [this](data::RecordSet& r) {
                if (!transaction) {
                    transaction = true;
                    log << QStringLiteral("start");
                }
                int refused = 0;
                if (r.changeCount() > 0) {
                    log << QStringLiteral("apply %1").arg(r.changeCount());
                    refused = refuse;
                    if (!refused)
                        r.mergeChangeLog();
                }
                transaction = false;
                log << (refused ? QStringLiteral("rollback") : QStringLiteral("commit"));
                return refused;
            },
            .inTransaction = [this] { return transaction; },
            .startTransaction = [this] { transaction = true; log << QStringLiteral("start"); },
            .commit = [this] { transaction = false; log << QStringLiteral("commit"); },
            .rollback = [this] { transaction = false; log << QStringLiteral("rollback"); },
        };
        data = std::make_unique<reg::RecordSetRegisterData>(rs, std::move(steps), zeroKey);
    }
};

// A register window's screen as plain texts per field.
class FakeView final : public reg::RegisterView {
public:
    QHash<QString, QString> texts;
    std::function<Value(const QString&, const QString&)> parse;   // field, text -> value
    QList<reg::Mode> modes;
    QString closeCaption;
    bool closeEnabled = false;
    QString focused;
    bool closed = false;
    int shownRecords = 0;

    void applyMode(reg::Mode mode) override { modes << mode; }
    void setCloseButton(const QString& caption, bool enabled) override
    {
        closeCaption = caption;
        closeEnabled = enabled;
    }
    void focusField(const QString& field) override { focused = field; }
    QString controlText(const QString& field) const override { return texts.value(field); }
    void setControlText(const QString& field, const QString& text) override { texts[field] = text; }
    Value controlValue(const QString& field) const override
    {
        const QString t = texts.value(field);
        if (parse)
            return parse(field, t);
        return t.trimmed().isEmpty() ? Value() : Value(t);
    }
    void showRecord() override { ++shownRecords; }
    void refreshDescriptions() override {}
    void closeWindow() override { closed = true; }
};

// Every row the statement reads, each as its column values.
inline QList<QList<Value>> queryRows(db::Connection& connection, const QString& sql, const QList<Value>& params = {})
{
    db::Query q(connection);
    q.prepare(sql);
    q.execute(params);
    QList<QList<Value>> result;
    while (q.next()) {
        QList<Value> row;
        for (int i = 0; i < q.columnCount(); ++i)
            row << q.value(i);
        result << row;
    }
    return result;
}

// How a DemoWindowTest lays out its database and folders.
struct DemoSetup {
    QString prefix{};               // before the test's name in the database and folder names
    int nameLength = 36;            // characters of the test's name kept
    bool separateFolders = false;   // standard files in "TABDEF/" and data in "2015/" below the test's folder;
                                    // else both are the test's folder
    bool demoStandardFiles = true;  // the demo standard files written to the standard-files folder
};

// The user's actions on a register window's controls.
struct FormActions {
    static QLineEdit* edit(reg::RegisterForm& f, const QString& field) { return qobject_cast<QLineEdit*>(f.control(field)); }
    static QLineEdit* edit(reg::RegisterForm& f, const char* field) { return edit(f, QString::fromLatin1(field)); }
    static QComboBox* list(reg::RegisterForm& f, const char* field)
    {
        return qobject_cast<QComboBox*>(f.control(QString::fromLatin1(field)));
    }
    // Types the text over the edit's whole text and leaves the edit.
    static void type(reg::RegisterForm& f, const QString& field, const QString& text)
    {
        QLineEdit* e = edit(f, field);
        ASSERT_TRUE(e) << field.toStdString();
        e->setFocus();
        e->selectAll();
        e->insert(text);
        emit e->editingFinished();
    }
    static void type(reg::RegisterForm& f, const char* field, const QString& text)
    {
        type(f, QString::fromLatin1(field), text);
    }
    // The same with the selected text deleted first.
    static void retype(reg::RegisterForm& f, const char* field, const QString& text)
    {
        QLineEdit* e = edit(f, field);
        ASSERT_TRUE(e) << field;
        e->setFocus();
        e->selectAll();
        e->del();
        e->insert(text);
        emit e->editingFinished();
    }
    static void choose(reg::RegisterForm& f, const char* field, int index)
    {
        QComboBox* c = list(f, field);
        ASSERT_TRUE(c) << field;
        c->setCurrentIndex(index);
        emit c->activated(index);
    }
    static void click(reg::RegisterForm& f, const char* button) { f.button(QString::fromLatin1(button))->click(); }
};

// A register window test over a copy of the demo municipality: the program's
// composition over it, its folders, a message service that confirms every
// question, and the user's actions on a window's controls.
class DemoWindowTest : public ::testing::Test, public FormActions {
protected:
    void openDemo(const DemoSetup& setup)
    {
        // The running program has its application-wide error handler in
        // place before any window opens; so does every window test, whatever
        // ran before it in the same process.
        installErrorHandler();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const QString name = setup.prefix + QString::fromLatin1(info->name()).left(setup.nameLength);
        database = testsupport::demoDatabase(name);
        dataModule.connection.open(testsupport::paramsFor(database));
        root = testsupport::tempDir(name) + QLatin1Char('/');
        standardFiles = setup.separateFolders ? root + QStringLiteral("TABDEF/") : root;
        dataFolder = setup.separateFolders ? root + QStringLiteral("2015/") : root;
        QDir().mkpath(standardFiles);
        if (setup.demoStandardFiles)
            fixture::writeDemoStandardFiles(standardFiles);
        ProgramServices services;
        services.dataModule = &dataModule;
        services.programFolder = root;
        services.dataFolder = [this] { return dataFolder; };
        services.standardFilesFolder = [this] { return standardFiles; };
        composition = std::make_unique<ProgramComposition>(std::move(services));
    }

    // The window of the class, shown; `prepare` runs on it first.
    std::unique_ptr<reg::RegisterForm> open(const char* windowClass)
    {
        std::unique_ptr<reg::RegisterForm> form(
            qobject_cast<reg::RegisterForm*>(windows::createDialog(QString::fromLatin1(windowClass), nullptr)));
        EXPECT_TRUE(form);
        if (form) {
            prepare(*form);
            form->show();
        }
        return form;
    }
    std::unique_ptr<reg::RegisterForm> open(const QString& windowClass)
    {
        return open(windowClass.toLatin1().constData());
    }
    virtual void prepare(reg::RegisterForm&) {}

    Value scalar(const QString& sql, const QList<Value>& params = {})
    {
        db::Query q(connection);
        q.prepare(sql);
        q.execute(params);
        return q.next() ? q.value(0) : Value();
    }

    msg::ScriptedMessageService messages{msg::ScriptedMessageService::Policy::ConfirmingUser};
    msg::ScopedService scope{messages};
    MainDataModule dataModule;
    db::Connection& connection = dataModule.connection;
    QString database, root, standardFiles, dataFolder;
    const QString& folder = root;   // the test's folder, when it holds everything
    std::unique_ptr<ProgramComposition> composition;
};

// The SQL search windows a test cancels: how many opened, and the heading of
// the last one.
struct CancelledSearches {
    int count = 0;
    QString heading{};

    // The next modal window is a search: it is counted, its heading kept,
    // and it is cancelled.
    void cancelNext()
    {
        testui::whenModalShown([this](QWidget* modal) {
            ++count;
            heading = modal->findChild<QLabel*>(QStringLiteral("LabTitulo"))->text();
            modal->findChild<QPushButton*>(QStringLiteral("BtnCancelar"))->click();
        });
    }
};

} // namespace regtest
