// The key the main window hands to a docked edit frame.
#pragma once

#include <cstdint>

// A key handed to the docked edit frame: Alt and Ctrl held, then the key code (letters 65..90, digits
// 48..57, arrows 37..40).
struct SShortcutKey
{
    std::uint8_t alt = 0;
    std::uint8_t ctrl = 0;
    std::uint8_t reserved = 0;
    std::uint16_t key = 0;
};
