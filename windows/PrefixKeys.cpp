/*
 * Lets Enter without left Ctrl, any key with right Ctrl, Esc, Backspace, digits and dots reach the
 * prefix.
 */
#include "windows/PrefixKeys.h"

namespace lf::keys
{

bool PrefixKeyPasses(char32_t typed, bool leftCtrlDown, bool rightCtrlDown)
{
    if (typed == 13 && !leftCtrlDown)
        return true;
    if (rightCtrlDown)
        return true;
    if (typed == 27 || typed == 8)
        return true;
    return (typed >= U'0' && typed <= U'9') || typed == U'.';
}

} // namespace lf::keys
