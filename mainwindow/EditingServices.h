// What the editing windows share with the main window: the key handed to a docked edit frame, and the log
// line of a command whose work is still to come.
#pragma once

#include <cstdint>
#include <string>

// A key handed to the docked edit frame: Alt and Ctrl held, then the key code (letters 65..90, digits
// 48..57, arrows 37..40).
struct SShortcutKey
{
    std::uint8_t alt = 0;
    std::uint8_t ctrl = 0;
    std::uint8_t reserved = 0;
    std::uint16_t key = 0;
};

// Writes the log line of a command whose work is still to come: "<name> - not built yet".
void LogNotBuiltYet(const std::string& name);
