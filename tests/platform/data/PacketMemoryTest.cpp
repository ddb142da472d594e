// A data packet for which there is no memory (a standard file of gigabytes)
// is refused with its file named, in the program's words; memory that runs
// out while a packet is written is said the same way, and the earlier file
// stays.

#include "platform/data/DataError.h"
#include "platform/data/Packet.h"
#include "platform/data/RecordSet.h"
#include "platform/os/FileSink.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <system_error>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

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

// While it lives, a write of a file whose name ends in `file` throws what
// `fail` throws, as the system's allocation does when memory runs out midway;
// the thread it was thrown on is kept.
class ThrowingSink {
public:
    ThrowingSink(QString file, std::function<void()> fail)
    {
        m_previous = setFileSink([this, file = std::move(file), fail = std::move(fail)](
                                     QFileDevice& device, const char* bytes, qint64 size, std::error_code&) {
            if (!device.fileName().endsWith(QLatin1Char('/') + file))
                return device.write(bytes, size);
            m_thread = std::this_thread::get_id();
            fail();
            return qint64(-1);
        });
    }
    ~ThrowingSink() { setFileSink(std::move(m_previous)); }
    ThrowingSink(const ThrowingSink&) = delete;
    ThrowingSink& operator=(const ThrowingSink&) = delete;
    std::thread::id thread() const { return m_thread; }

private:
    FileSink m_previous;
    std::atomic<std::thread::id> m_thread{};
};

// `count` rows of a text column of `width` characters, each full.
void fill(data::RecordSet& rows, int count, int width)
{
    rows.setFields({data::FieldDef::text("T", width)});
    for (int i = 0; i < count; ++i)
        rows.appendRecord({QString(width, QLatin1Char('x'))});
}

QByteArray contentsOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// While it lives, threads that wait for its end, started until the system
// starts no more (or a thousand of them).
class ThreadsUntilNoneStarts {
public:
    ThreadsUntilNoneStarts()
    {
        m_threads.reserve(1000);
        while (m_threads.size() < 1000) {
            try {
                m_threads.emplace_back([this] {
                    std::unique_lock lock(m_mutex);
                    m_ended.wait(lock, [this] { return m_ending; });
                });
            } catch (const std::system_error&) {
                m_noneStarts = true;
                return;
            }
        }
    }
    ~ThreadsUntilNoneStarts()
    {
        {
            std::lock_guard lock(m_mutex);
            m_ending = true;
        }
        m_ended.notify_all();
        for (std::thread& t : m_threads)
            t.join();
    }
    ThreadsUntilNoneStarts(const ThreadsUntilNoneStarts&) = delete;
    ThreadsUntilNoneStarts& operator=(const ThreadsUntilNoneStarts&) = delete;
    bool noneStarts() const { return m_noneStarts; }

private:
    std::vector<std::thread> m_threads;
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_ending = false;
    bool m_noneStarts = false;
};

} // namespace

// Thrown on the thread that writes the file, the failure reaches the caller
// as the file's: a small packet (at its end) and a large one (while the
// caller still hands chunks over), memory that ran out and a container that
// could not grow. The earlier file is kept and no temporary file is left.
TEST(PacketMemory, MemoryThatRunsOutWhileAPacketIsWrittenIsSaidWithTheFile)
{
    const QDir dir(testsupport::tempDir("packet-memory-write"));
    const QString path = dir.filePath("EMPENHO.XML");
    const struct {
        const char* what;
        int rows;
        std::function<void()> fail;
    } cases[] = {
        {"small packet, no memory", 1, [] { throw std::bad_alloc(); }},
        {"large packet, no memory", 40000, [] { throw std::bad_alloc(); }},
        {"large packet, a container that cannot grow", 40000, [] { throw std::length_error("vector::_M_realloc_insert"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        data::RecordSet earlier;
        fill(earlier, 1, 10);
        data::Packet::save(earlier, path, data::Packet::Encoding::Utf8);
        const QByteArray before = contentsOf(path);
        data::RecordSet rows;
        fill(rows, c.rows, 200);
        QString message;
        std::thread::id thrownOn;
        {
            const ThrowingSink sink("EMPENHO.XML", c.fail);
            try {
                data::Packet::save(rows, path, data::Packet::Encoding::Utf8);
            } catch (const data::PacketError& e) {
                message = e.message();
            }
            thrownOn = sink.thread();
        }
        EXPECT_NE(thrownOn, std::this_thread::get_id());
        EXPECT_EQ(message, "Não foi possível gravar o arquivo \"" + QDir::toNativeSeparators(path)
                               + "\". Não há memória suficiente.");
        EXPECT_EQ(contentsOf(path), before);
        EXPECT_EQ(dir.entryList(QDir::Files | QDir::Hidden), QStringList{"EMPENHO.XML"});
    }
}

// A process that has no memory left for a thread's stack still writes its
// packets, on its own thread.
TEST(PacketMemory, APacketIsWrittenWhenNoThreadCanBeStarted)
{
    const QDir dir(testsupport::tempDir("packet-memory-thread"));
    const QString path = dir.filePath("LOG_ERROS.XML");
    data::RecordSet rows;
    fill(rows, 3000, 200);   // a few chunks
    const QByteArray expected = data::Packet::toBytes(rows, data::Packet::Encoding::Utf8);
    {
        // Room for the packet's buffers, not for a new thread's stack.
        const MemoryRoomLimit limit(qint64(6) << 20);
        if (!limit.active())
            GTEST_SKIP() << "the memory of the process cannot be limited here";
        // The stacks of threads that ended are kept for new ones: they are
        // taken first, until no thread starts.
        const ThreadsUntilNoneStarts waiting;
        if (!waiting.noneStarts())
            GTEST_SKIP() << "threads start within the limit here";
        data::Packet::save(rows, path, data::Packet::Encoding::Utf8);
    }
    EXPECT_EQ(contentsOf(path), expected);
}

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
