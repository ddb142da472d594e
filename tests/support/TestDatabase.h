#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace testsupport {

// A new database file under the test temp folder with every DDL file of
// fixtures/ddl applied (empty tables, triggers, procedures). The schema is
// built once into a template shared by all test processes (keyed by the DDL
// text) and copied per call.
QString freshDatabase(const QString& name);
// The same with the demo municipality (scale 1) generated into it; its
// template is rebuilt whenever the test program changes.
QString demoDatabase(const QString& name);
db::ConnectionParams paramsFor(const QString& path);
// A fresh empty folder for one test; removed when the test process ends
// unless ZEVAZ_KEEP_TEST_TMP is set.
QString tempDir(const QString& name);
// The root of the test temp folders ($ZEVAZ_TEST_TMP or the system's temp folder).
QString tempRoot();

} // namespace testsupport
