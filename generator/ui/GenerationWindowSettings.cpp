// The generation window's settings in TCEMTPARAM.INI of the year data folder,
// section [ZEVAZ]. Keys of other owners in the file are left as they are.
#include "generator/ui/GenerationWindow.h"

#include "generator/GenerationSettings.h"
#include "generator/ui/ReferenceDateEdit.h"
#include "platform/messages/MessageService.h"
#include "platform/os/FileError.h"
#include "platform/text/IniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSignalBlocker>

namespace gen {

namespace {

// An index read from the file, kept within the items the list has.
int clampedIndex(int index, int lowest, int count)
{
    if (count <= 0)
        return -1;
    return qBound(lowest, index, count - 1);
}

} // namespace

QString GenerationWindow::dataFolder() const
{
    const QString& folder = m_env.run.dataFolder;
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))
        return folder;
    return folder + QDir::separator();
}

void GenerationWindow::readSettings()
{
    // Without a year data folder there is no settings file: the defaults.
    // A file that cannot be read is told, and the defaults are shown.
    GenerationSettings settings;
    try {
        if (!dataFolder().isEmpty())
            settings = GenerationSettings::read(dataFolder());
    } catch (const FileError& e) {
        msg::box(e.message(), QStringLiteral("Erro"), msg::Icon::Error);
    }
    const QSignalBlocker blockLoad(loadTypeCombo);
    outputFolderEdit->setText(settings.outputFolder);
    loadTypeCombo->setCurrentIndex(clampedIndex(settings.loadIndex, 0, loadTypeCombo->count()));
    periodEndDatesBox->setChecked(settings.periodEndDates);
    referenceDateEdit->setText(settings.referenceDate);
    // No month (-1) is a value of its own: the monthly load then starts in January.
    monthCombo->setCurrentIndex(clampedIndex(settings.monthIndex, -1, monthCombo->count()));
    entityCombo->setCurrentIndex(clampedIndex(settings.entityIndex, 0, entityCombo->count()));
}

// The load-type folder of the chosen load; with none chosen, the folder of
// the previous choice.
QString GenerationWindow::chosenLoadFolder() const
{
    const std::optional<LoadType> load = chosenLoad();
    if (!load)
        return m_loadFolder;
    return loadFolderName(*load, monthCombo->currentText()) + QDir::separator();
}

void GenerationWindow::writeSettings()
{
    m_loadFolder = chosenLoadFolder();
    if (dataFolder().isEmpty())
        return;
    SavedChoices choices;
    choices.outputFolderText = outputFolderEdit->text();
    choices.loadFolder = m_loadFolder;
    choices.loadIndex = loadTypeCombo->currentIndex();
    choices.referenceDate = referenceDateEdit->text();
    choices.monthIndex = monthCombo->currentIndex();
    choices.entityIndex = entityCombo->currentIndex();
    // The last generated folder is the one the last run wrote (each run saves
    // it when it starts); closing the window does not change it.
    choices.lastFolder = IniFile(dataFolder() + GenerationSettings::fileName())
                             .readString(settingsSection(), QStringLiteral("ULTIMOCAMINHOGERADO"));
    try {
        saveGenerationChoices(dataFolder(), choices, m_env.run.dataFolderOrigin);
    } catch (const FileError& e) {
        msg::box(e.message(), QStringLiteral("Erro"), msg::Icon::Error);
    }
}

} // namespace gen
