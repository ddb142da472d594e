/*
 * Builds the folders and files the viewer's tests read. makeFolders makes a temporary root holding
 * a standard folder, a generation folder and an INI file. It saves the record sets from the
 * builders below into those folders through data::Packet: UTF-8 in the standard folder and ANSI in
 * the generation folder. It also plants one plain text file among the packets. readAll and
 * writeAll let tests compare or plant raw bytes around these files.
 */
#pragma once

#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/text/IniFile.h"
#include "tests/support/TestDatabase.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>

// Folders of standard files and of a generation run for the viewer's tests.
namespace viewertest {

// When the file can't be opened this returns the marker text "<unreadable>" rather than an empty
// array, so a comparison against expected bytes fails with a visible value instead of matching an
// empty expectation.
inline QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// ASSERT_TRUE in a void helper returns only from this helper on failure; the calling test goes on
// unless it checks for a fatal failure itself.
inline void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// A standard file: codes, names and amounts written as text with a point.
inline std::unique_ptr<data::RecordSet> organTypes()
{
    using data::FieldDef;
    // The amounts are text with a decimal point and differing precision: two decimals, three
    // decimals ("0.005") and none ("100").
    auto rs = std::make_unique<data::RecordSet>(QList<data::FieldDef>{FieldDef::text("CODIGO", 3), FieldDef::text("DESCRICAO", 60), FieldDef::text("VALOR", 20)});
    rs->appendRecord({"01", "PREFEITURA MUNICIPAL", "1234.56"});
    rs->appendRecord({"02", "CÂMARA MUNICIPAL", "10.10"});
    rs->appendRecord({"03", "FUNDO MUNICIPAL DE SAÚDE", "0.005"});
    rs->appendRecord({"04", "CÂMARA DE VEREADORES", "100"});
    rs->mergeChangeLog();
    return rs;
}

// A layout file as the generation writes it.
inline std::unique_ptr<data::RecordSet> commitments()
{
    using data::FieldDef;
    // Number and amount are fixed-width text, and the year is an integer; each number is
    // zero-padded to the 11 characters of EMP_Numero.
    auto rs = std::make_unique<data::RecordSet>(QList<data::FieldDef>{FieldDef::fixedText("EMP_Numero", 11), FieldDef::integer("EMP_Ano"),
                        FieldDef::fixedText("EMP_Valor", 16)});
    rs->appendRecord({"00000000001", 2015, "150.00"});
    rs->appendRecord({"00000000002", 2015, "49.99"});
    rs->mergeChangeLog();
    return rs;
}

// makeFolders saves this set under the same file name in both the standard and the generation
// folder, so one table exists in each.
inline std::unique_ptr<data::RecordSet> materialMovements()
{
    using data::FieldDef;
    auto rs = std::make_unique<data::RecordSet>(QList<data::FieldDef>{FieldDef::fixedText("MM_Codigo", 10), FieldDef::fixedText("MM_Quantidade", 16)});
    rs->appendRecord({"A1", "3.000"});
    rs->mergeChangeLog();
    return rs;
}

// standard and generation come from withSlash and end in a slash, so a file name can be appended
// directly; ini is a full file path.
struct Folders {
    QString standard;     // holds VERSAO.XML
    QString generation;   // a load-type folder of a run
    QString ini;          // TCEMTPARAM.INI
};

// The folder is made absolute, then exactly one '/' is appended.
inline QString withSlash(const QString& folder) { return QDir(folder).absolutePath() + QLatin1Char('/'); }

inline Folders makeFolders(const QString& name)
{
    Folders f;
    // mkpath also creates the intermediate GERACAO folder.
    const QString root = testsupport::tempDir(name);
    QDir(root).mkpath(QStringLiteral("MT"));
    QDir(root).mkpath(QStringLiteral("GERACAO/MENSAL"));
    f.standard = withSlash(root + QStringLiteral("/MT"));
    f.generation = withSlash(root + QStringLiteral("/GERACAO/MENSAL"));
    f.ini = root + QStringLiteral("/TCEMTPARAM.INI");

    // The version packet has a single record with a single text field.
    data::RecordSet version({data::FieldDef::text("VERSAO", 10)});
    version.appendRecord({"8.0.0.192"});
    version.mergeChangeLog();
    data::Packet::save(version, f.standard + QStringLiteral("VERSAO.XML"), data::Packet::Encoding::Utf8);
    data::Packet::save(*organTypes(), f.standard + QStringLiteral("TIPO_ORGAO.XML"), data::Packet::Encoding::Utf8);
    data::Packet::save(*materialMovements(), f.standard + QStringLiteral("MOVIMENTO_MATERIAL.XML"),
                       data::Packet::Encoding::Utf8);
    // A file that is not a packet sits among the packets in the standard folder, so tests meet it
    // when they list that folder.
    writeAll(f.standard + QStringLiteral("LEIAME.TXT"), "not a packet");

    data::Packet::save(*commitments(), f.generation + QStringLiteral("EMPENHO.XML"), data::Packet::Encoding::Ansi);
    data::Packet::save(*materialMovements(), f.generation + QStringLiteral("MOVIMENTO_MATERIAL.XML"),
                       data::Packet::Encoding::Ansi);

    // The INI's ZEVAZ section gets the generation folder (with its trailing slash) as
    // ULTIMOCAMINHOGERADO and a dd/MM/yyyy date as DATATEMPESTIVO.
    IniFile ini(f.ini);
    ini.writeString(QStringLiteral("ZEVAZ"), QStringLiteral("ULTIMOCAMINHOGERADO"), f.generation);
    ini.writeString(QStringLiteral("ZEVAZ"), QStringLiteral("DATATEMPESTIVO"), QStringLiteral("31/01/2015"));
    return f;
}

} // namespace viewertest
