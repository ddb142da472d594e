#pragma once

// Private to the database layer: the Firebird OO API entry points, a status
// holder that turns a failed call into db::Error, and small RAII helpers.

#include "platform/db/Error.h"

#include <firebird/Interface.h>

namespace db::fb {

Firebird::IMaster* master();

// Builds the Error for a status vector: one line per fb_interpret entry,
// isc_sqlcode and the primary GDS code.
Error errorFrom(const ISC_STATUS* vector);

// One status object for a sequence of calls. Call check() after each call
// whose failure must be reported.
class Status {
public:
    Status() : m_status(master()->getStatus()), m_wrapper(m_status) {}
    ~Status() { m_status->dispose(); }
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* get() { return &m_wrapper; }
    bool failed() const { return (m_status->getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    void check() { if (failed()) throw errorFrom(m_status->getErrors()); }

private:
    Firebird::IStatus* m_status;
    Firebird::CheckStatusWrapper m_wrapper;
};

// Releases (or disposes of) an interface when it leaves scope.
template <typename T>
class Ref {
public:
    Ref() = default;
    explicit Ref(T* p) : m_p(p) {}
    ~Ref() { reset(); }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    Ref(Ref&& o) noexcept : m_p(o.m_p) { o.m_p = nullptr; }
    Ref& operator=(Ref&& o) noexcept { if (this != &o) { reset(); m_p = o.m_p; o.m_p = nullptr; } return *this; }

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    void reset(T* p = nullptr)
    {
        if (m_p) {
            if constexpr (requires(T* t) { t->release(); })
                m_p->release();
            else
                m_p->dispose();
        }
        m_p = p;
    }
    T* take() { T* p = m_p; m_p = nullptr; return p; }

private:
    T* m_p = nullptr;
};

} // namespace db::fb
