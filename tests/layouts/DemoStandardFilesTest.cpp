// Every standard file that the program's code names is in the demo's
// standard-files folder, as a data packet the program reads.

#include "core/StandardFilesFolder.h"
#include "fixtures/generator/FixtureDatabase.h"
#include "fixtures/generator/StandardFilesData.h"
#include "generator/LayoutIndex.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

namespace {

// Files the program names that are not standard files: its own parameter,
// log and side files.
const QStringList programFiles = {"PARAM_ZEVAZ_PCASP", "PARAM_ZEVAZ", "LOG_ERROS", "ASSINATURA_RELATORIO",
                                  "PPAEXECUCAO", "LDORENUNCIA", "TCEPR_TIPO_BAIXA_BENS"};

// The standard files named in the program's sources: quoted "NAME.XML" texts
// and the names handed to the layout machinery's standard-file reader.
QSet<QString> standardFilesNamedInTheCode()
{
    const QDir root(QStringLiteral(ZEVAZ_FIXTURE_DIR "/.."));
    const QRegularExpression xmlName(QStringLiteral("\"([A-Za-z][A-Za-z_0-9]*)\\.(?:XML|xml)\""));
    const QRegularExpression reader(
        QStringLiteral("(?:ArqAplic|CourtTable\\s+\\w+)\\s*\\(\\s*(?:m\\s*,\\s*)?QStringLiteral\\(\"([A-Za-z_0-9]+)\"\\)"));
    const QRegularExpression listed(QStringLiteral("standardFiles\\s*=\\s*\\{([^}]*)\\}"));
    QSet<QString> retired;
    for (const QString& f : StandardFilesFolder::retiredFiles())
        retired.insert(QFileInfo(f).completeBaseName().toUpper());

    QSet<QString> names;
    for (const char* layer : {"app", "generator", "layouts", "registers", "annexes"}) {
        QDirIterator it(root.filePath(QString::fromLatin1(layer)), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const QString text = QString::fromUtf8(file.readAll());
            for (const QRegularExpression* re : {&xmlName, &reader})
                for (const QRegularExpressionMatch& m : re->globalMatch(text))
                    names.insert(m.captured(1).toUpper());
            for (const QRegularExpressionMatch& m : listed.globalMatch(text))
                for (const QRegularExpressionMatch& n :
                     QRegularExpression(QStringLiteral("\"([A-Za-z_0-9]+)\"")).globalMatch(m.captured(1)))
                    names.insert(n.captured(1).toUpper());
        }
    }
    QSet<QString> standard;
    for (const QString& name : names) {
        const bool layoutFile = gen::findLayout(name) != nullptr;
        if (!layoutFile && !retired.contains(name) && !programFiles.contains(name))
            standard.insert(name);
    }
    return standard;
}

} // namespace

TEST(DemoStandardFiles, EveryStandardFileTheCodeNamesIsInTheDemoFolder)
{
    const QSet<QString> named = standardFilesNamedInTheCode();
    // The scan finds what it is meant to find.
    for (const char* known : {"VERSAO", "TIPO_CONSELHO_MUNICIPAL", "TIPO_ORGAO", "ESPECIFICACAO_RECEITA"})
        EXPECT_TRUE(named.contains(QString::fromLatin1(known))) << known;

    const fixture::DemoFolder demo = fixture::createDemoFolder(testsupport::tempDir(QStringLiteral("demostandard")), 0);
    QSet<QString> present;
    for (const QString& f : QDir(demo.standardFilesFolder).entryList(QDir::Files))
        present.insert(QFileInfo(f).completeBaseName().toUpper());
    // The resource-source tables are read only when DESTINACAO_RECURSO_IDUSO
    // is there; the demo leaves that check out.
    const QStringList optional = {"DESTINACAO_RECURSO_IDUSO", "DESTINACAO_RECURSO_GRUPO",
                                  "DESTINACAO_RECURSO_ESPECIFIC", "DESTINACAO_RECURSO"};
    for (const QString& name : named) {
        if (optional.contains(name))
            continue;
        EXPECT_TRUE(present.contains(name)) << name.toStdString() << " is read by the program but not in the demo";
    }
    for (const QString& file : fixture::demoStandardFiles()) {
        data::RecordSet rows;
        ASSERT_NO_THROW(data::Packet::load(demo.standardFilesFolder + file, rows)) << file.toStdString();
        EXPECT_GT(rows.recordCount(), 0) << file.toStdString();
    }
}
