#pragma once

#include "platform/data/RecordSet.h"

#include <QObject>

// The layout data module: the working record set that the standard-files
// folder lookup reads the parameter file into. The record sets of the court
// layouts themselves are built by the generator for each run from the layouts'
// column lists (gen::LayoutDataset), and a producer's source rows are its
// gen::SourceRows; the generator gets everything it needs through its
// DriverEnvironment, never from here.
class LayoutDataModule final : public QObject {
    Q_OBJECT
public:
    explicit LayoutDataModule(QObject* parent = nullptr) : QObject(parent) { setObjectName(QStringLiteral("DMAplic2015")); }

    data::RecordSet parameterRecords;     // the parameter file
};
