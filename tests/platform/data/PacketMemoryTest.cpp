// A data packet for which there is no memory (a standard file of gigabytes)
// is refused with its file named, in the program's words.

#include "platform/data/DataError.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// While it lives, the process may hold no more than `room` bytes of memory
// beyond what it holds now: a larger allocation fails as on a machine whose
// memory ran out. Where the limit cannot be set, `active()` is false.
class MemoryRoomLimit {
public:
    explicit MemoryRoomLimit(qint64 room)
    {
        if (::getrlimit(RLIMIT_AS, &m_saved) != 0)
            return;
        QFile statm("/proc/self/statm");
        if (!statm.open(QIODevice::ReadOnly))
            return;
        const qint64 pages = statm.readAll().split(' ').value(0).toLongLong();
        rlimit limit = m_saved;
        limit.rlim_cur = rlim_t(pages * ::sysconf(_SC_PAGESIZE) + room);
        m_active = pages > 0 && ::setrlimit(RLIMIT_AS, &limit) == 0;
    }
    ~MemoryRoomLimit()
    {
        if (m_active)
            ::setrlimit(RLIMIT_AS, &m_saved);
    }
    MemoryRoomLimit(const MemoryRoomLimit&) = delete;
    MemoryRoomLimit& operator=(const MemoryRoomLimit&) = delete;
    bool active() const { return m_active; }

private:
    rlimit m_saved {};
    bool m_active = false;
};

} // namespace

TEST(PacketMemory, APacketThatDoesNotFitInMemoryIsNamed)
{
    const QString path = testsupport::tempDir("packet-memory") + "/ESPECIFICACAO_RECEITA.XML";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<?xml version=\"1.0\" standalone=\"yes\"?>");
        ASSERT_TRUE(f.resize(qint64(8) << 30));   // sparse: no room on the disk
    }
    data::RecordSet rows;
    QString message;
    {
        const MemoryRoomLimit limit(qint64(1) << 30);
        if (!limit.active())
            GTEST_SKIP() << "the memory of the process cannot be limited here";
        try {
            data::Packet::load(path, rows);
        } catch (const data::PacketError& e) {
            message = e.message();
        }
    }
    EXPECT_EQ(message.toStdString(), ("Erro ao fazer a leitura do arquivo XML \"" + QDir::toNativeSeparators(path)
                           + "\": não há memória suficiente para ler o arquivo (8.589.934.592 bytes).").toStdString());
    QFile::remove(path);
}
