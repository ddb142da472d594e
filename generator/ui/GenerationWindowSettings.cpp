// The generation window's settings in TCEMTPARAM.INI of the year data folder,
// section [ZEVAZ]. Keys of other owners in the file are left as they are.
#include "generator/ui/GenerationWindow.h"

#include "generator/ui/ReferenceDateEdit.h"
#include "platform/text/IniFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QSignalBlocker>
#include <optional>

namespace gen {

namespace {

// An index read from the file, kept within the items the list has.
int clampedIndex(int index, int lowest, int count)
{
    if (count <= 0)
        return -1;
    return qBound(lowest, index, count - 1);
}

QString settingsPath(const QString& dataFolder)
{
    QString folder = dataFolder;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')) && !folder.endsWith(QLatin1Char('\\')))
        folder += QDir::separator();
    return folder + TFrmAplic2015::settingsFileName();
}

} // namespace

void TFrmAplic2015::readSettings()
{
    // Without a year data folder there is no settings file: the defaults.
    const std::optional<IniFile> ini =
        env_.dataFolder.isEmpty() ? std::nullopt : std::optional<IniFile>(IniFile(settingsPath(env_.dataFolder)));
    const QString s = settingsSection();
    const auto text = [&](const char* key) { return ini ? ini->readString(s, QString::fromLatin1(key)) : QString(); };
    const auto number = [&](const char* key, int fallback) {
        return ini ? ini->readInteger(s, QString::fromLatin1(key), fallback) : fallback;
    };
    const QSignalBlocker blockLoad(ComboTIPO);
    edtLocal->setText(text("CAMINHO"));
    ComboTIPO->setCurrentIndex(clampedIndex(number("TIPOARQUIVO", 2), 0, ComboTIPO->count()));
    CheckData31->setChecked(ini ? ini->readBool(s, QStringLiteral("CHECKDATA_31"), true) : true);
    EdDtTemp->setText(text("DATATEMPESTIVO"));
    // No month (-1) is a value of its own: the monthly load then starts in January.
    CbMes->setCurrentIndex(clampedIndex(number("REFERENCIA", -1), -1, CbMes->count()));
    Cbent->setCurrentIndex(clampedIndex(number("ENTIDADE", 0), 0, Cbent->count()));
}

// The load-type folder of the chosen load; with none chosen, the folder of
// the previous choice.
QString TFrmAplic2015::chosenLoadFolder() const
{
    const std::optional<LoadType> load = chosenLoad();
    if (!load)
        return pasta_;
    return loadFolderName(*load, CbMes->currentText()) + QDir::separator();
}

void TFrmAplic2015::GravaINI()
{
    pasta_ = chosenLoadFolder();
    if (env_.dataFolder.isEmpty())
        return;
    IniFile ini(settingsPath(env_.dataFolder));
    const QString s = settingsSection();
    const QString folder = edtLocal->text();
    ini.writeString(s, QStringLiteral("CAMINHO"), folder);
    ini.writeString(s, QStringLiteral("CAMINHOVISUAL"), folder + pasta_);
    ini.writeInteger(s, QStringLiteral("TIPOARQUIVO"), ComboTIPO->currentIndex());
    ini.writeString(s, QStringLiteral("DATATEMPESTIVO"), EdDtTemp->text());
    ini.writeInteger(s, QStringLiteral("REFERENCIA"), CbMes->currentIndex());
    ini.writeInteger(s, QStringLiteral("ENTIDADE"), Cbent->currentIndex());
    // The folder of the last run actually made; without a run in this window
    // the value of an earlier session stays.
    if (!lastRunFolder_.isEmpty())
        ini.writeString(s, QStringLiteral("ULTIMOCAMINHOGERADO"), lastRunFolder_);
}

} // namespace gen
