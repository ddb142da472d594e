#pragma once

#include "platform/data/RecordSet.h"
#include "registers/engine/RecordSetRegisterData.h"
#include "registers/engine/RegisterView.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <functional>

// A register's chain without a database: a record set, an apply whose result
// the test chooses, and a transaction flag; every step is logged.
namespace regtest {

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

} // namespace regtest
