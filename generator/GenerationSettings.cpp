/*
 * Reads and writes the generation window's choices in one section of the data folder's INI file.
 * `read` fills a GenerationSettings, with each key's default used when the key is absent.
 * `saveGenerationChoices` writes seven keys in a fixed order through one checking writer. A write
 * that fails throws, so the keys before it stay written and the ones after it are not tried.
 */
#include "generator/GenerationSettings.h"

#include "platform/os/FileError.h"
#include "platform/os/FolderAccess.h"
#include "platform/text/IniFile.h"

#include <QFileInfo>

namespace gen {

namespace {
const QString Section = QStringLiteral("ZEVAZ");

const QString SharedFolderRefused = QStringLiteral(
    "Este usuário não tem permissão de gravação na pasta de dados do exercício, onde cada geração, de qualquer "
    "estação de trabalho, grava o arquivo %1 com as escolhas da janela de geração. Peça ao administrador que dê a "
    "este usuário (ou a um grupo de que ele faça parte) permissão de gravação nessa pasta e volte a executar a "
    "rotina.");
}

GenerationSettings GenerationSettings::read(const QString& dataFolder)
{
    const IniFile ini(dataFolder + fileName());
    // A failed read raises FileError with the reader's message instead of yielding defaults.
    if (!ini.lastRead())
        throw FileError(ini.lastRead().message());
    GenerationSettings s;
    s.outputFolder = ini.readString(Section, QStringLiteral("CAMINHO"), QString());
    // The defaults passed here equal the struct's initial values, so an absent key and a fresh
    // GenerationSettings agree.
    s.loadIndex = ini.readInteger(Section, QStringLiteral("TIPOARQUIVO"), 2);
    s.periodEndDates = ini.readBool(Section, QStringLiteral("CHECKDATA_31"), true);
    s.referenceDate = ini.readString(Section, QStringLiteral("DATATEMPESTIVO"), QString());
    s.monthIndex = ini.readInteger(Section, QStringLiteral("REFERENCIA"), -1);
    s.entityIndex = ini.readInteger(Section, QStringLiteral("ENTIDADE"), 0);
    s.movementDateKind = ini.readString(Section, QStringLiteral("DATAMOVDIARIO"), QStringLiteral("INICIAL"));
    return s;
}

void saveGenerationChoices(const QString& dataFolder, const SavedChoices& c, const QString& folderOrigin)
{
    IniFile ini(dataFolder + GenerationSettings::fileName());
    // Each write replaces the file; a value that did not change is not written again.
    auto put = [&](const QString& key, const QString& value) {
        // A key is written only when it is missing or holds another text; the comparison is on
        // text, so a stored "05" for index 5 is rewritten as "5".
        if ((!ini.valueExists(Section, key) || ini.readString(Section, key) != value)
            && !ini.writeString(Section, key, value)) {
            // A data folder that is not there is a setting to mend, not a disk.
            const QFileInfo folder(dataFolder);
            // Advice follows the writer's message after a carriage return. A missing folder gets
            // the origin text only when the caller passed one. A present folder where this user
            // may not create files gets the shared-folder text. Any other failure carries the
            // writer's message alone.
            if (!folderOrigin.isEmpty() && !folder.isDir())
                throw FileError(ini.lastWrite().message() + QLatin1Char('\r') + folderOrigin);
            // A folder this user may not write in: the run of every workstation writes there.
            if (folder.isDir() && !mayCreateFilesIn(dataFolder))
                throw FileError(ini.lastWrite().message() + QLatin1Char('\r') + SharedFolderRefused.arg(GenerationSettings::fileName()));
            throw FileError(ini.lastWrite().message());
        }
    };
    put(QStringLiteral("CAMINHO"), c.outputFolderText);
    // The two texts are joined with nothing between them: "X\" and "MENSAL\" give "X\MENSAL\".
    put(QStringLiteral("CAMINHOVISUAL"), c.outputFolderText + c.loadFolder);
    put(QStringLiteral("TIPOARQUIVO"), QString::number(c.loadIndex));
    put(QStringLiteral("DATATEMPESTIVO"), c.referenceDate);
    put(QStringLiteral("REFERENCIA"), QString::number(c.monthIndex));
    put(QStringLiteral("ENTIDADE"), QString::number(c.entityIndex));
    put(QStringLiteral("ULTIMOCAMINHOGERADO"), c.lastFolder);
}

} // namespace gen
