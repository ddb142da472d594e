/*
 * Keeps one program-wide opener in a function-local static; installing swaps the new opener in and
 * returns the old one, and opening calls the stored opener only when it holds a target.
 */
#include "generator/ui/JustificationWindowOpener.h"

#include <utility>

namespace gen {

namespace {

JustificationWindowOpener& installed()
{
    static JustificationWindowOpener opener;
    return opener;
}

} // namespace

JustificationWindowOpener installJustificationWindow(JustificationWindowOpener opener)
{
    return std::exchange(installed(), std::move(opener));
}

void openJustificationWindow(QWidget* owner, const QString& outputFolder, int sendKind)
{
    if (installed())
        installed()(owner, outputFolder, sendKind);
}

} // namespace gen
