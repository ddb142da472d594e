/*
 * Loads Qt's qtbase Brazilian Portuguese catalogue from Qt's translations folder and installs it
 * on the application.
 */
#include "shell/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installQtTranslations(QCoreApplication& application)
{
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    // Parented to the application, so it lives for the run; deleted at once when loading fails.
    auto* translator = new QTranslator(&application);
    if (!translator->load(brazil, QStringLiteral("qtbase"), QStringLiteral("_"), folder)) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}
