// The one place that knows how the system asks a process to end: on POSIX
// systems SIGINT and SIGTERM, held back from every thread and taken by a
// thread of their own; on Windows the console's control handler (a program
// with a console only).
#include "platform/os/TerminationSignals.h"

#include "platform/Error.h"
#include "platform/os/FileErrorText.h"

#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>

#ifdef Q_OS_WIN
#include <QMetaObject>
#include <io.h>
#include <windows.h>
#else
#include <cerrno>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#endif

namespace {

// What the signal's taker, run in a thread of its own or in a signal handler,
// shares with the instance: lock-free atomics only.
static_assert(std::atomic<int>::is_always_lock_free);
std::atomic<int> firstRequest{0};
std::atomic<TerminationSignals*> current{nullptr};

// The line a second request writes before the process ends, one for each
// signal, made beforehand: in a signal handler only write(2) of bytes ready
// is safe. The length is set last, once the bytes are there.
constexpr std::size_t SecondRequestLineCapacity = 512;
struct SecondRequestLine {
    char bytes[SecondRequestLineCapacity] = {};
    std::atomic<std::size_t> length{0};
};
static_assert(std::atomic<std::size_t>::is_always_lock_free);
SecondRequestLine secondInterrupt;
SecondRequestLine secondTerminate;

SecondRequestLine* secondRequestLineOf(int signalNumber)
{
    return signalNumber == SIGINT ? &secondInterrupt : signalNumber == SIGTERM ? &secondTerminate : nullptr;
}

void writeSecondRequestLine(int signalNumber)
{
    const SecondRequestLine* line = secondRequestLineOf(signalNumber);
    const std::size_t length = line ? line->length.load(std::memory_order_acquire) : 0;
    if (length == 0)
        return;
#ifdef Q_OS_WIN
    [[maybe_unused]] const int written = _write(2, line->bytes, unsigned(length));
#else
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, line->bytes, length);
#endif
}

// The first request is kept for the program, which ends at its next safe
// point. A second one, while the program is still on its way there (a read
// that does not return, a run that takes its time), ends the process at once
// with the status a shell gives a process the signal ended: every file the
// program writes is whole or not there, and the next run takes its folder's
// lock over. Called from the signals' own thread or a signal handler.
void keepRequest(int signalNumber)
{
    int none = 0;
    if (!firstRequest.compare_exchange_strong(none, signalNumber)) {
        writeSecondRequestLine(signalNumber);
        std::_Exit(128 + signalNumber);
    }
}

#ifdef Q_OS_WIN

BOOL WINAPI onConsoleEvent(DWORD event)
{
    switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
        keepRequest(SIGINT);
        break;
    case CTRL_CLOSE_EVENT:
    // Sent only to a console program that loads no window library, which no
    // Qt program is: in practice the close of the console is what comes.
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT:
        keepRequest(SIGTERM);
        break;
    default:
        return FALSE;
    }
    if (TerminationSignals* target = current.load())
        QMetaObject::invokeMethod(target, "requested", Qt::QueuedConnection, Q_ARG(int, firstRequest.load()));
    // Windows ends the process when this handler returns from the console's
    // close: it waits a while for the program to end.
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        for (int waited = 0; current.load() && waited < 4500; waited += 50)
            Sleep(50);
    return TRUE;
}

#else

// A signal that interrupts a thread in the middle of a system call can leave
// the database engine's shared state broken (a detach that never ends): the
// signals are held back from every thread (each thread started keeps the
// blocked signals of the thread that starts it) and taken by one that waits
// for nothing else. The taker wakes the instance's notifier through a pipe.
sigset_t terminationSet()
{
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

std::atomic<int> wakeFd{-1};
int readFd = -1;
std::atomic<bool> stopping{false};
pthread_t taker;
sigset_t previousMask;
struct sigaction previousInterrupt;
struct sigaction previousTerminate;

void wake(int signalNumber)
{
    keepRequest(signalNumber);
    if (const int fd = wakeFd.load(); fd >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);   // a full pipe already wakes the notifier
    }
}

// The instance could not be made (the system's error `error`): said in the
// program's words. A thread without memory for its stack is the common case.
[[noreturn]] void refuseStart(int error)
{
    if (error == ENOMEM || error == EAGAIN)
        throw Error(QStringLiteral("Não há memória suficiente para iniciar o programa."));
    throw Error(QStringLiteral("O sistema não permitiu preparar o programa para os pedidos de encerramento: %1.")
                    .arg(systemErrorReason(std::error_code(error, std::generic_category()))));
}

void* takeSignals(void*)
{
    const sigset_t set = terminationSet();
    for (;;) {
        int signalNumber = 0;
        if (sigwait(&set, &signalNumber) != 0)
            continue;
        if (stopping.load())
            return nullptr;
        wake(signalNumber);
    }
}

// For a thread that was running before the signals were held back, where
// the system may still deliver them.
void onSignal(int signalNumber)
{
    const int savedErrno = errno;
    wake(signalNumber);
    errno = savedErrno;
}

void setFlags(int fd)
{
    ::fcntl(fd, F_SETFD, ::fcntl(fd, F_GETFD) | FD_CLOEXEC);
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// Puts the earlier handler back unless someone put another one in ours' place.
void restore(int signalNumber, const struct sigaction& previous)
{
    struct sigaction inPlace {};
    if (::sigaction(signalNumber, nullptr, &inPlace) == 0 && inPlace.sa_handler == &onSignal)
        ::sigaction(signalNumber, &previous, nullptr);
}

// Takes the signals sent meanwhile, which nobody would answer any more.
void discardPending()
{
    const sigset_t set = terminationSet();
#if defined(Q_OS_LINUX)
    // Without waiting: a signal seen pending may yet go to a thread that
    // does not hold it back, and a wait for it would never end.
    const timespec now{};
    while (sigtimedwait(&set, nullptr, &now) > 0 || errno == EINTR) {
    }
#else
    sigset_t pending;
    while (sigpending(&pending) == 0 && (sigismember(&pending, SIGINT) == 1 || sigismember(&pending, SIGTERM) == 1)) {
        int signalNumber = 0;
        sigwait(&set, &signalNumber);
    }
#endif
}

#endif

} // namespace

void TerminationSignals::holdBackInThisThread()
{
#ifndef Q_OS_WIN
    const sigset_t set = terminationSet();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
#endif
}

TerminationSignals::TerminationSignals(QObject* parent)
    : QObject(parent)
{
    TerminationSignals* none = nullptr;
    if (!current.compare_exchange_strong(none, this))
        throw std::logic_error("TerminationSignals: one instance at a time");
    firstRequest = 0;
#ifdef Q_OS_WIN
    SetConsoleCtrlHandler(&onConsoleEvent, TRUE);
#else
    int fds[2];
    if (::pipe(fds) != 0) {
        current = nullptr;
        refuseStart(errno);
    }
    setFlags(fds[0]);
    setFlags(fds[1]);
    readFd = fds[0];
    wakeFd = fds[1];
    m_notifier = new QSocketNotifier(qintptr(readFd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::takeRequests);

    const sigset_t set = terminationSet();
    pthread_sigmask(SIG_BLOCK, &set, &previousMask);
    struct sigaction action {};
    action.sa_handler = &onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, &previousInterrupt);
    ::sigaction(SIGTERM, &action, &previousTerminate);
    stopping = false;
    if (const int failure = pthread_create(&taker, nullptr, &takeSignals, nullptr)) {
        ::sigaction(SIGINT, &previousInterrupt, nullptr);
        ::sigaction(SIGTERM, &previousTerminate, nullptr);
        pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
        wakeFd = -1;
        delete m_notifier;
        m_notifier = nullptr;
        ::close(fds[0]);
        ::close(fds[1]);
        current = nullptr;
        refuseStart(failure);
    }
#endif
}

TerminationSignals::~TerminationSignals()
{
#ifdef Q_OS_WIN
    SetConsoleCtrlHandler(&onConsoleEvent, FALSE);
#else
    stopping = true;
    pthread_kill(taker, SIGTERM);
    pthread_join(taker, nullptr);
    restore(SIGINT, previousInterrupt);
    restore(SIGTERM, previousTerminate);
    discardPending();
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    // A handler still called by whoever chained it finds no pipe.
    const int fd = wakeFd.exchange(-1);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(fd);
    ::close(readFd);
    readFd = -1;
#endif
    current = nullptr;
}

int TerminationSignals::received() const
{
    return firstRequest.load();
}

QString TerminationSignals::nameOf(int signalNumber)
{
    switch (signalNumber) {
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    default:
        return QStringLiteral("sinal %1").arg(signalNumber);
    }
}

void TerminationSignals::setSecondRequestLine(const QString& line)
{
    for (const int signalNumber : {SIGINT, SIGTERM}) {
        SecondRequestLine& target = *secondRequestLineOf(signalNumber);
        QByteArray bytes = line.isEmpty() ? QByteArray() : line.arg(nameOf(signalNumber)).toLocal8Bit();
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            bytes += '\n';
        if (bytes.size() > qsizetype(SecondRequestLineCapacity)) {
            bytes.truncate(qsizetype(SecondRequestLineCapacity) - 1);
            bytes += '\n';
        }
        target.length.store(0, std::memory_order_release);
        std::memcpy(target.bytes, bytes.constData(), std::size_t(bytes.size()));
        target.length.store(std::size_t(bytes.size()), std::memory_order_release);
    }
}

void TerminationSignals::takeRequests()
{
#ifndef Q_OS_WIN
    char bytes[64];
    while (::read(readFd, bytes, sizeof bytes) > 0) {
    }
#endif
    if (const int signalNumber = received())
        emit requested(signalNumber);
}
