#pragma once

#include <QObject>
#include <QPointer>

// The two data modules of the program that subsystem 1 creates but does not
// use: both live from the start of the program to its end.

// The report-layout data module. Its report-layout manager belongs to the
// reports; nothing of the program shell reads it.
class TdmRelatorios final : public QObject {
    Q_OBJECT
public:
    explicit TdmRelatorios(QObject* parent = nullptr) : QObject(parent) { setObjectName(QStringLiteral("dmRelatorios")); }
};

// The image lists of the windows. Qt windows carry their icons themselves,
// so the module holds nothing.
class TDMImg final : public QObject {
    Q_OBJECT
public:
    explicit TDMImg(QObject* parent = nullptr) : QObject(parent) { setObjectName(QStringLiteral("DMImg")); }
};

extern QPointer<TdmRelatorios> dmRelatorios;
extern QPointer<TDMImg> DMImg;
