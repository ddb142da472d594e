#pragma once

#include <memory>

// For the tests of files the program may not read or write: while it lives,
// the calling thread meets the files' permissions as any user does, even
// when the tests run as the administrator (whose rights pass over them). A
// file of mode 000 cannot be read then, a folder of mode 555 takes no new
// file, and the program another user's process runs is not shown. Where
// this cannot be arranged, `active()` is false.
namespace testsupport {

class EnforcedPermissions {
public:
    EnforcedPermissions();
    ~EnforcedPermissions();
    EnforcedPermissions(const EnforcedPermissions&) = delete;
    EnforcedPermissions& operator=(const EnforcedPermissions&) = delete;

    bool active() const { return m_active; }

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
    bool m_active = false;
};

} // namespace testsupport
