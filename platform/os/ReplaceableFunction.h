#pragma once

#include <mutex>
#include <utility>

// A function the program calls through one process-wide place, that tests
// replace to play a failing system (a disk that fills up, a folder that
// cannot be synced). Safe across threads; `replace` answers the function it
// replaces (empty: the program's own was in use), and an empty one restores
// the program's own. Kept in objects that are never destroyed, so that a
// file written while the program's statics end still finds it.
// `Function` is a std::function type.
template <typename Function>
class ReplaceableFunction {
public:
    explicit ReplaceableFunction(Function own)
        : m_own(std::move(own))
    {
    }

    Function replace(Function function)
    {
        std::lock_guard lock(m_mutex);
        return std::exchange(m_installed, std::move(function));
    }

    Function current() const
    {
        std::lock_guard lock(m_mutex);
        return m_installed ? m_installed : m_own;
    }

private:
    mutable std::mutex m_mutex;
    const Function m_own;
    Function m_installed;
};
