#include "tests/support/FilePermissions.h"

#include <QtGlobal>

#if defined(Q_OS_LINUX)
#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace testsupport {

#if defined(Q_OS_LINUX)

// The administrator passes over permissions by capabilities of the thread
// (the files' by two, another user's process's by a third): they are taken
// out of its effective set and put back afterwards.
struct EnforcedPermissions::Saved {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
};

EnforcedPermissions::EnforcedPermissions() : m_saved(std::make_unique<Saved>())
{
    if (::geteuid() != 0) {
        m_active = true;   // the permissions hold already
        m_saved.reset();
        return;
    }
    if (::syscall(SYS_capget, &m_saved->header, m_saved->data) != 0) {
        m_saved.reset();
        return;
    }
    __user_cap_data_struct reduced[2] = {m_saved->data[0], m_saved->data[1]};
    reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_SYS_PTRACE));
    __user_cap_header_struct header = m_saved->header;
    if (::syscall(SYS_capset, &header, reduced) != 0) {
        m_saved.reset();
        return;
    }
    m_active = true;
}

EnforcedPermissions::~EnforcedPermissions()
{
    if (m_saved)
        ::syscall(SYS_capset, &m_saved->header, m_saved->data);
}

#else

struct EnforcedPermissions::Saved {};

EnforcedPermissions::EnforcedPermissions() = default;
EnforcedPermissions::~EnforcedPermissions() = default;

#endif

} // namespace testsupport
