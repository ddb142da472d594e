#pragma once

// The manual-entry register windows tried as a table of windows: each refuses
// its first missing field and saves a complete row, and each asks for its
// fields in its own order. The fiscal registers' and the municipal pension
// scheme's tests share it.

#include "platform/messages/ScriptedMessageService.h"
#include "registers/engine/RegisterForm.h"
#include "tests/registers/RegisterTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QList>
#include <QString>
#include <gtest/gtest.h>

namespace regtest {

inline const QString LawMissing = QStringLiteral("Campo de LEI e Ano da Lei não existem no cadastro de LEIS!!!");
inline const QString RowSaved = QStringLiteral("Registro Gravado com Sucesso!!!");
inline const QString EntityRequired = QStringLiteral("Campo Entidade Obrigatório!!!");

struct Entry {
    const char* field;
    QString text;
};

// A window refusing its first missing field, then saving a complete row.
struct SaveCase {
    const char* window;
    const char* table;
    // What "Confirmar" on a new, empty row says first (empty: the row is saved).
    QString firstMessage;
    msg::Kind firstKind;
    const char* firstFocus;
    QList<Entry> row;            // a complete row
    const char* savedCondition;  // finds the saved row
    msg::Kind savedKind;         // how its save is reported
};

// A row that lacks a field: what "Confirmar" says and where the focus goes.
struct OrderCase {
    const char* window;
    QList<Entry> row;
    QString message;
    const char* focus;
};

// The demo municipality and its standard files; the windows open through the
// program's composition as the menu opens them.
class ManualEntryWindowTest : public DemoWindowTest {
protected:
    void SetUp() override
    {
        openDemo({.prefix = QStringLiteral("pp-"), .separateFolders = true});
        // A law of the demo: its number as typed and its year.
        db::Query q(dataModule.connection);
        q.prepare(QStringLiteral("select first 1 LEI_NUMERO, LEI_ANO from ZEVAZ_LEI order by LEI_ANO, LEI_NUMERO"));
        q.execute();
        if (q.next()) {
            lawNumber = QString::number(q.value(0).asText().trimmed().toLongLong());
            lawYear = QString::number(q.value(1).asInt());
        }
        q.close();
    }

    // Puts a text into a field's control as the user would: typed into an
    // edit, chosen by its text in a list, "S" ticks a check box.
    static void enter(reg::RegisterForm& f, const QString& field, const QString& text)
    {
        QWidget* c = f.control(field);
        ASSERT_TRUE(c) << field.toStdString();
        if (auto* edit = qobject_cast<QLineEdit*>(c)) {
            edit->setFocus();
            edit->selectAll();
            edit->insert(text);
            emit edit->editingFinished();
        } else if (auto* combo = qobject_cast<QComboBox*>(c)) {
            const int index = combo->findText(text);
            ASSERT_GE(index, 0) << text.toStdString();
            combo->setCurrentIndex(index);
            emit combo->activated(index);
        } else if (auto* box = qobject_cast<QCheckBox*>(c)) {
            box->setChecked(text == QLatin1String("S"));
        }
    }
    // The field whose control holds (or takes, once the window is active) the focus.
    static QString focused(reg::RegisterForm& f)
    {
        for (QWidget* w = f.focusWidget(); w && w != &f; w = w->parentWidget())
            if (const QVariant field = w->property("dataField"); field.isValid())
                return field.toString();
        return {};
    }

    void expectEachRefusesItsFirstMissingFieldAndSaves(const QList<SaveCase>& cases)
    {
        for (const SaveCase& c : cases) {
            SCOPED_TRACE(c.window);
            messages.clear();
            auto form = open(QString::fromLatin1(c.window));
            ASSERT_TRUE(form);
            const QString table = QString::fromLatin1(c.table);
            const std::int64_t before = scalar(QStringLiteral("select count(*) from ") + table).asInt();

            click(*form, "BtnIncluir");
            click(*form, "BtnConfirmar");
            ASSERT_EQ(messages.count(), 1);
            if (c.firstMessage.isEmpty()) {
                EXPECT_EQ(messages.last().text, RowSaved);
                EXPECT_EQ(scalar(QStringLiteral("select count(*) from ") + table).asInt(), before + 1);
                click(*form, "BtnIncluir");
            } else {
                EXPECT_EQ(messages.last().text, c.firstMessage);
                EXPECT_EQ(messages.last().kind, c.firstKind);
                EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
                EXPECT_EQ(focused(*form), QString::fromLatin1(c.firstFocus));
                EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
            }

            messages.clear();
            for (const Entry& e : c.row)
                enter(*form, QString::fromLatin1(e.field), e.text);
            EXPECT_EQ(messages.count(), 0);
            click(*form, "BtnConfirmar");
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, RowSaved) << messages.last().text.toStdString();
            EXPECT_EQ(messages.last().kind, c.savedKind);
            EXPECT_EQ(form->controller().mode(), reg::Mode::Browse);
            EXPECT_EQ(scalar(QStringLiteral("select count(*) from %1 where %2").arg(table, QString::fromUtf8(c.savedCondition))),
                      Value(1));
            EXPECT_FALSE(dataModule.connection.inTransaction());
        }
    }

    void expectEachAsksInItsOwnOrder(const QList<OrderCase>& cases)
    {
        for (const OrderCase& c : cases) {
            SCOPED_TRACE(c.message.toStdString());
            auto form = open(QString::fromLatin1(c.window));
            click(*form, "BtnIncluir");
            for (const Entry& e : c.row)
                enter(*form, QString::fromLatin1(e.field), e.text);
            messages.clear();
            click(*form, "BtnConfirmar");
            ASSERT_EQ(messages.count(), 1);
            EXPECT_EQ(messages.last().text, c.message);
            EXPECT_EQ(messages.last().icon, c.message == LawMissing ? msg::Icon::Error : msg::Icon::Warning);
            EXPECT_EQ(focused(*form), QString::fromLatin1(c.focus));
            EXPECT_EQ(form->controller().mode(), reg::Mode::Edit);
        }
    }

    QString lawNumber, lawYear;
};

} // namespace regtest
