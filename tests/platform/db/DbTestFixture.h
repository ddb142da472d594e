#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Query.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

// A fresh copy of the fixture schema with one open connection.
class DbTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path = testsupport::freshDatabase(QString::fromLatin1(info->name()).left(40));
        connection.open(testsupport::paramsFor(path));
    }

    // The single value of a one-row query.
    Value scalar(const QString& sql, const QList<Value>& params = {})
    {
        db::Query q(connection);
        q.prepare(sql);
        q.execute(params);
        EXPECT_TRUE(q.next()) << sql.toStdString();
        return q.value(0);
    }

    QString path;
    db::Connection connection;
};
