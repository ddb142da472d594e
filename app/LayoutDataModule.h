#pragma once

#include "platform/data/RecordSet.h"

#include <QObject>

// The layout data module `layoutDataModule`: the working record sets that the
// main window, the standard-files viewer and the spreadsheet import borrow
// for short reads (the parameter file, standard files, generated files read
// back). The record sets of the court layouts themselves are built by the
// generator for each run from the layouts' column lists (gen::LayoutDataset),
// and a producer's source rows are its gen::SourceRows; the generator gets
// everything it needs through its DriverEnvironment, never from here.
class LayoutDataModule final : public QObject {
    Q_OBJECT
public:
    explicit LayoutDataModule(QObject* parent = nullptr) : QObject(parent) { setObjectName(QStringLiteral("DMAplic2015")); }

    data::RecordSet sourceRecords;   // the current source query
    data::RecordSet parameterRecords;     // the parameter file, standard files
    data::RecordSet workRecords2;
    data::RecordSet workRecords3;
    data::RecordSet scratchRecords;
};
