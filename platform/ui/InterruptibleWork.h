#pragma once

namespace ui {

// A window whose work (a run that writes files) may be under way when the
// program must end at once, the system having asked it to (SIGTERM at
// logout): `interruptWork` asks the work to stop at its next safe point,
// where every file it has written is whole, instead of finishing what it is
// doing as a user's cancel would; the window then closes as usual once the
// work has stopped. Nothing is said to the user.
class InterruptibleWork {
public:
    virtual ~InterruptibleWork() = default;
    virtual void interruptWork() = 0;
};

} // namespace ui
