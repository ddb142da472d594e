#pragma once

#include "registers/engine/RegisterDescription.h"

#include <QString>

// What a register window says, and how: the one difference between the two
// families of register windows besides the close button.
namespace reg {

class MessagePolicy {
public:
    virtual ~MessagePolicy() = default;

    static const MessagePolicy& of(MessageStyle style);

    // A required field or another check of the window failed.
    virtual void requiredMissing(const QString& text) const = 0;
    // A check against other registers failed (the law check).
    virtual void checkFailed(const QString& text) const = 0;
    virtual void nothingToAlter() const = 0;
    virtual void nothingToDelete() const = 0;
    // "Deseja realmente Excluir o Registro?"; true for Yes.
    virtual bool confirmDelete() const = 0;
    virtual void saveFailed() const = 0;
    virtual void saved() const = 0;
    virtual void deleteFailed() const = 0;
    virtual void deleted() const = 0;

    // The close button's caption in browse mode and in edit mode.
    virtual QString closeCaption() const = 0;
    virtual QString cancelCaption() const = 0;
};

} // namespace reg
