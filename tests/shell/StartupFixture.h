#pragma once

#include "shell/StartupServices.h"
#include "fixtures/generator/DataPacketText.h"
#include "fixtures/generator/PeStub.h"
#include "platform/data/RecordSet.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QStringList>
#include <optional>
#include <stdexcept>

// A program folder for the start-up checks, and collaborators that write
// down what the start-up asked of them, in order.
namespace mainwintest {

// Holds each call in the order made; has() tells only whether a call appears at all, not where or
// how often.
struct Journal {
    QStringList calls;
    bool has(const QString& call) const { return calls.contains(call); }
};

class FakeDatabase final : public startup::Database {
public:
    explicit FakeDatabase(Journal& journal) : m_journal(journal) {}

    bool connects = true;
    std::exception_ptr connectFailure;   // what connect() raises when it does not connect
    startup::ClientRecord client{QStringLiteral("2015"), QStringLiteral("PREFEITURA MUNICIPAL DE DEMO")};
    // Returned by tableDefinitionVersion(); 9336 is the number the start-up tests accept, so the
    // default passes and 9335 counts as outdated.
    int databaseScriptNumber = 9336;

    void connect() override
    {
        m_journal.calls << QStringLiteral("connect");
        // When connects is false, connect() still journals the call first, then throws
        // connectFailure if it is set, else a runtime_error whose text "unavailable" becomes the
        // box's reason line.
        if (!connects) {
            if (connectFailure)
                std::rethrow_exception(connectFailure);
            throw std::runtime_error("unavailable");
        }
    }
    startup::ClientRecord reopenClientRecord() override
    {
        m_journal.calls << QStringLiteral("client");
        return client;
    }
    int tableDefinitionVersion() override
    {
        m_journal.calls << QStringLiteral("tabdef");
        return databaseScriptNumber;
    }
    void fixRevenueLevels() override { m_journal.calls << QStringLiteral("revenue levels"); }
    bool executeSilently(const QString& statement) override
    {
        m_journal.calls << QStringLiteral("execute ") + statement;
        return true;
    }

private:
    Journal& m_journal;
};

class FakeView final : public startup::View {
public:
    explicit FakeView(Journal& journal) : m_journal(journal) {}

    // Only the last text set is kept; these setters write nothing to the journal, so the order
    // checks never see them.
    QString caption, exercise, clientName;

    void setCaption(const QString& text) override { caption = text; }
    void setExercise(const QString& text) override { exercise = text; }
    void setClientName(const QString& text) override { clientName = text; }
    void closeAllGroups() override { m_journal.calls << QStringLiteral("close groups"); }
    void closeWindow() override { m_journal.calls << QStringLiteral("close window"); }
    void openGeneralSettings() override { m_journal.calls << QStringLiteral("general settings"); }
    void endProgram() override { m_journal.calls << QStringLiteral("end program"); }

private:
    Journal& m_journal;
};

// The program folder with the installer, the standard-files folder MT/ with
// its version file; each piece can be left out or changed.
struct ProgramFolder {
    QString root;       // ends in "/"
    QString standard;   // ends in "/"

    explicit ProgramFolder(const QString& name)
        : root(testsupport::tempDir(name) + QLatin1Char('/'))
        , standard(root + QStringLiteral("TABDEF/MT/"))
    {
        QDir().mkpath(standard);
        installer(8, 0, 0, 192);
        versionFile(QStringLiteral("8.0.0.192"));
    }
    void installer(std::uint16_t a, std::uint16_t b, std::uint16_t c, std::uint16_t d, const QString& name = QStringLiteral("brental8.exe"))
    {
        // Removing first leaves exactly one installer, so a test that writes BRENTAL8.EXE does not
        // leave the lower-case brental8.exe behind to be found instead.
        removeInstaller();
        fixture::writePeStub(root + name, a, b, c, d);
    }
    void removeInstaller()
    {
        // Both spellings are listed because the name filter may match case-sensitively on the
        // platform the tests run on.
        for (const QString& f : QDir(root).entryList({QStringLiteral("*.exe"), QStringLiteral("*.EXE")}, QDir::Files))
            QFile::remove(root + f);
    }
    void versionFile(const QString& standardFilesVersion)
    {
        fixture::writeFileAtomically(standard + QStringLiteral("VERSAO.XML"),
                                     fixture::oneRowTextPacket(QStringLiteral("VERSAO"), 20, standardFilesVersion, false));
    }
    void brokenVersionFile()
    {
        // A truncated packet: the file exists but the loader cannot parse it, which the start-up
        // reports as an unreadable XML rather than a missing one.
        fixture::writeFileAtomically(standard + QStringLiteral("VERSAO.XML"), QByteArray("<DATAPACKET><METADATA>"));
    }
    void removeVersionFile() { QFile::remove(standard + QStringLiteral("VERSAO.XML")); }
};

// The standard files through the real data-packet loader; the folder lookup
// is scripted.
class Files final : public startup::StandardFiles {
public:
    Files(Journal& journal, QString folder) : m_folder(std::move(folder)), m_journal(journal) {}

    bool lookupFails = false;
    data::RecordSet versions;

    QString folder() override
    {
        m_journal.calls << QStringLiteral("folder lookup");
        // Throwing after journaling keeps "folder lookup" in the journal, so a test can see the
        // lookup was tried before it failed.
        if (lookupFails)
            throw std::runtime_error("unreadable parameter file");
        return m_folder;
    }
    QString readVersion(const QString& path) override
    {
        m_journal.calls << QStringLiteral("read version");
        return m_packetFiles.readVersion(path);
    }
    void setFolder(const QString& folder) { m_folder = folder; }

private:
    QString m_folder;
    Journal& m_journal;
    // Declared after versions, so versions already exists when this loader is built with it; its
    // folder function answers an empty string because readVersion always receives a full path.
    startup::PacketStandardFiles m_packetFiles{[] { return QString(); }, versions};
};

} // namespace mainwintest
