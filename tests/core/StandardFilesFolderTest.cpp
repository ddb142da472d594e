/*
 * Checks StandardFilesFolder::lookup, which reads the LOCAL_APLIC field of the parameter file in
 * the program folder and returns the standard files folder it names. The fixture lays out a
 * program folder and KORV_8/TABDEF/MT under a per-test root and builds a new lookup for each call.
 * The tests cover retired files being deleted, an older install path being rewritten to TABDEF/MT,
 * an older parameter file being converted, warnings that name the place looked in, and unreadable
 * or oversized files thrown to the caller with no box.
 */
#include "core/StandardFilesFolder.h"
#include "platform/data/DataError.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/messages/ScriptedMessageService.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace {

// Expected warning texts; "\r" separates their lines.
const char* const NoFolder = "Arquivos padrões do Aplic não encontrado!!!\rExecute o Instalador de Auxiliares do "
                             "Sistema!!!\r\rObs.: Verifique tambem se tem a pasta \"MT\" dentro da Pasta do TABDEF do "
                             "Sistema KORV.";
const char* const NoParameterFile = "Arquivo de Configurações do Aplic não encontrado!!!\rEntre em Configurações > "
                                    "Gerais e informe o local da pasta dos arquivos padrões!!!\r\rObs.: Verifique "
                                    "tambem se tem a pasta \"MT\" dentro da Pasta do TABDEF do Sistema KORV.";

class StandardFilesFolderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        root = testsupport::tempDir(QStringLiteral("aplic-") + name.left(40)) + QLatin1Char('/');
        program = root + QStringLiteral("programa/");
        tableDefinitionFolder = root + QStringLiteral("KORV_8/TABDEF/");
        standard = tableDefinitionFolder + QStringLiteral("MT/");
        QDir().mkpath(program);
        QDir().mkpath(standard);
    }

    // Each call builds a new lookup, so a second call proves what was written to disk rather than
    // anything kept in memory.
    StandardFilesFolder lookup() { return StandardFilesFolder(program, [this] { return tableDefinitionFolder; }, working); }

    void writeParameters(const QString& fileName, const QString& folder)
    {
        data::RecordSet p({data::FieldDef::text(QStringLiteral("LOCAL_APLIC"), 255)});
        p.appendRecord({folder});
        data::Packet::save(p, program + fileName, data::Packet::Encoding::Utf8);
    }

    static void touch(const QString& path)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<x/>");
    }

    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QString root, program, tableDefinitionFolder, standard;
    data::RecordSet working;
    msg::ScriptedMessageService messages;
    msg::ScopedService scope{messages};
};

TEST_F(StandardFilesFolderTest, ConfiguredFolderIsReturnedAndLosesTheRetiredFiles)
{
    writeParameters(QStringLiteral("param_zevaz_pcasp.xml"), standard);   // found whatever its case
    // Names in mixed case. Only TIPO_ORGAO.XML and VERSAO.XML survive, so the others are removed
    // whatever their case.
    for (const char* name : {"CARGO_NATUREZA.XML", "tipo_ato_pessoal.xml", "Beneficio_Especie.Xml", "TIPO_ORGAO.XML",
                             "VERSAO.XML"})
        touch(standard + QString::fromLatin1(name));

    EXPECT_EQ(lookup().lookup(), standard);

    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(QDir(standard).entryList(QDir::Files, QDir::Name), QStringList({"TIPO_ORGAO.XML", "VERSAO.XML"}));
    EXPECT_EQ(StandardFilesFolder::retiredFiles().size(), 12);
}

TEST_F(StandardFilesFolderTest, OlderInstallationFolderBecomesTheTableDefinitionsMtFolderOnce)
{
    const QString file = program + QStringLiteral("PARAM_ZEVAZ_PCASP.XML");
    // The older install path is replaced by the TABDEF/MT folder from the getter, and the file is
    // rewritten.
    writeParameters(QStringLiteral("PARAM_ZEVAZ_PCASP.XML"), QStringLiteral("C:\\KORV\\APLIC_XML\\"));

    EXPECT_EQ(lookup().lookup(), standard);
    EXPECT_TRUE(messages.shown().isEmpty());
    const QByteArray rewritten = bytes(file);
    EXPECT_FALSE(rewritten.contains("UTF-8"));   // rewritten in the ANSI form
    data::RecordSet back;
    data::Packet::load(file, back);
    back.first();
    ASSERT_EQ(back.recordCount(), 1);
    EXPECT_EQ(back.value(QStringLiteral("LOCAL_APLIC")).asText(), standard);
    EXPECT_EQ(back.changeCount(), 1);   // the change stays in the file's change log

    EXPECT_EQ(lookup().lookup(), standard);   // the next call reads the new value
    EXPECT_EQ(bytes(file), rewritten);        // and writes nothing
}

TEST_F(StandardFilesFolderTest, FolderThatOnlyResemblesTheOlderOneIsUsedUnchanged)
{
    // The comparison is exact: a lower-case folder of that name is a folder like any other.
    const QString folder = root + QStringLiteral("antigo/aplic_xml\\");
    // A lower-case name with a trailing backslash; it is returned as given and the file is left
    // untouched.
    QDir().mkpath(folder);
    writeParameters(QStringLiteral("PARAM_ZEVAZ_PCASP.XML"), folder);
    const QByteArray before = bytes(program + QStringLiteral("PARAM_ZEVAZ_PCASP.XML"));

    EXPECT_EQ(lookup().lookup(), folder);
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_EQ(bytes(program + QStringLiteral("PARAM_ZEVAZ_PCASP.XML")), before);
}

// The box names the folder looked for, as the parameter file gives it, and
// that file.
TEST_F(StandardFilesFolderTest, MissingOrEmptyFolderIsReportedWithThePlaceLookedIn)
{
    // The parameter path is shown with native separators, and the folder exactly as the file holds
    // it.
    const QString parameters = QDir::toNativeSeparators(program + QStringLiteral("PARAM_ZEVAZ_PCASP.XML"));
    const QString missing = root + QStringLiteral("nao/existe/");
    const struct {
        QString folder;
        QString lookedIn;
    } cases[] = {
        {missing, QStringLiteral("Pasta procurada: \"") + missing + QStringLiteral("\" (informada em \"") + parameters
                      + QStringLiteral("\")")},
        {QString(), QStringLiteral("Nenhuma pasta informada em \"") + parameters + QLatin1Char('"')},
    };
    for (const auto& c : cases) {
        writeParameters(QStringLiteral("PARAM_ZEVAZ_PCASP.XML"), c.folder);
        // Cleared for each case so that exactly one box is counted per case.
        messages.clear();
        EXPECT_EQ(lookup().lookup(), QString());
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().text, QString::fromUtf8(NoFolder) + QStringLiteral("\r\r") + c.lookedIn);
        EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
        EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
    }
}

// Converted silently and used at once: a lookup that gave nothing for this
// call would stop a generation run without a word.
TEST_F(StandardFilesFolderTest, OlderParameterFileIsConvertedSilentlyAndUsedAtOnce)
{
    // Only the older file name exists. It is converted to PARAM_ZEVAZ_PCASP.XML in the ANSI form,
    // and the retired file in the folder is removed in the same call.
    writeParameters(QStringLiteral("PARAM_ZEVAZ.XML"), standard);
    touch(standard + QStringLiteral("CARGO_NATUREZA.XML"));

    EXPECT_EQ(lookup().lookup(), standard);
    EXPECT_TRUE(messages.shown().isEmpty());
    const QString converted = program + QStringLiteral("PARAM_ZEVAZ_PCASP.XML");
    ASSERT_TRUE(QFile::exists(converted));
    EXPECT_FALSE(bytes(converted).contains("UTF-8"));
    EXPECT_FALSE(QFile::exists(standard + QStringLiteral("CARGO_NATUREZA.XML")));

    const QByteArray before = bytes(converted);
    EXPECT_EQ(lookup().lookup(), standard);   // the next call reads the new file
    EXPECT_EQ(bytes(converted), before);
}

TEST_F(StandardFilesFolderTest, WithoutParameterFileEveryCallWarns)
{
    touch(program + QStringLiteral("CARGO_NATUREZA.XML"));
    // Nothing is remembered between calls, so each call warns again.
    for (int call = 1; call <= 2; ++call) {
        EXPECT_EQ(lookup().lookup(), QString());
        ASSERT_EQ(messages.count(), call);
        EXPECT_EQ(messages.last().text, QString::fromUtf8(NoParameterFile) + QStringLiteral("\r\rArquivo procurado: \"")
                                            + QDir::toNativeSeparators(program + QStringLiteral("PARAM_ZEVAZ_PCASP.XML"))
                                            + QLatin1Char('"'));
        EXPECT_EQ(messages.last().caption, QStringLiteral("Atenção"));
        EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
    }
    // Without a parameter file no folder is cleaned, so the retired name in the program folder
    // survives.
    EXPECT_TRUE(QFile::exists(program + QStringLiteral("CARGO_NATUREZA.XML")));
}

TEST_F(StandardFilesFolderTest, UnreadableParameterFileReachesTheCaller)
{
    // Bytes that are not a packet make lookup throw, and no box is shown.
    QFile f(program + QStringLiteral("PARAM_ZEVAZ_PCASP.XML"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("não é um pacote");
    f.close();
    EXPECT_ANY_THROW(lookup().lookup());
    EXPECT_TRUE(messages.shown().isEmpty());
}


// Something in the place of the parameter file or of the folder it names is
// said as what it is, under the name it has, never as a file or folder not
// found.
TEST_F(StandardFilesFolderTest, WhatStandsInThePlaceOfTheFileOrFolderIsSaid)
{
    // A folder where the parameter file should be: its read refuses it by its name.
    ASSERT_TRUE(QDir().mkpath(program + QStringLiteral("Param_Zevaz_Pcasp.xml")));
    try {
        lookup().lookup();
        ADD_FAILURE() << "a folder was read as the parameter file";
    } catch (const data::DataError& e) {
        // The error names the folder by its native path and ends by saying a folder has that name.
        EXPECT_TRUE(e.message().contains(QDir::toNativeSeparators(program + QStringLiteral("Param_Zevaz_Pcasp.xml"))))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral("Existe uma pasta com esse nome."))) << e.message().toStdString();
    }
    EXPECT_TRUE(messages.shown().isEmpty());
    ASSERT_TRUE(QDir(program + QStringLiteral("Param_Zevaz_Pcasp.xml")).removeRecursively());

    const QString parameters = QDir::toNativeSeparators(program + QStringLiteral("PARAM_ZEVAZ_PCASP.XML"));
    const QString file = root + QStringLiteral("arquivo");
    touch(file);
    const QString loop = root + QStringLiteral("ciclo");
    // A link pointing at itself gives a path with a symbolic-link cycle.
    ASSERT_TRUE(QFile::link(loop, loop));
    const struct {
        QString folder;
        const char* reason;
    } cases[] = {
        {file + QLatin1Char('/'), "é um arquivo, não uma pasta"},
        {loop + QLatin1Char('/'), "o caminho tem um ciclo de links simbólicos"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        writeParameters(QStringLiteral("PARAM_ZEVAZ_PCASP.XML"), c.folder);
        messages.clear();
        EXPECT_EQ(lookup().lookup(), QString());
        ASSERT_EQ(messages.count(), 1);
        // The box fills in the folder as written, the native parameter path and the reason for
        // each case.
        EXPECT_EQ(messages.last().text,
                  QStringLiteral("A pasta dos arquivos padrões do Aplic \"%1\", informada em \"%2\", não pode ser "
                                 "usada: %3.\rEntre em Configurações > Gerais e informe o local da pasta dos arquivos "
                                 "padrões!!!")
                      .arg(c.folder, parameters, QString::fromUtf8(c.reason)));
        EXPECT_EQ(messages.last().icon, msg::Icon::Warning);
    }
    // The self-link is removed so that it does not outlast the test.
    QFile::remove(loop);
}

} // namespace

namespace {

// A parameter file far larger than any (a file of gigabytes, sparse here) is
// refused before it is read, with the file and its size.
TEST_F(StandardFilesFolderTest, AParameterFileLargerThanAnyIsRefusedUnread)
{
    writeParameters(QStringLiteral("PARAM_ZEVAZ_PCASP.XML"), standard);
    const QString file = program + QStringLiteral("PARAM_ZEVAZ_PCASP.XML");
    // 4 << 30 is 4,294,967,296 bytes, well above the 1,048,576-byte limit given in the message.
    // The size is checked before any read, so no box appears.
    ASSERT_TRUE(QFile::resize(file, qint64(4) << 30));
    try {
        lookup().lookup();
        ADD_FAILURE() << "a parameter file of 4 GiB was read";
    } catch (const data::PacketError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Não foi possível ler o arquivo \"%1\". O arquivo tem 4.294.967.296 bytes; "
                                              "um arquivo deste tipo não passa de 1.048.576 bytes.")
                                   .arg(QDir::toNativeSeparators(file)));
    }
    EXPECT_TRUE(messages.shown().isEmpty());
}

} // namespace
