// The services of question editing that the main window calls: new, duplicate and delete question,
// Quick Edit, links and media, screen capture, the clipboard notice and the picture cache of HTML import. The
// editing windows provide them; until they exist the main window runs on the placeholder below.
#pragma once

#include "model/support/ModelTypes.h"

#include <cstdint>
#include <string>

class CBaseItem;

// A key handed to the docked edit frame: Alt and Ctrl held, then the key code (letters 65..90, digits
// 48..57, arrows 37..40).
struct SShortcutKey
{
    std::uint8_t alt = 0;
    std::uint8_t ctrl = 0;
    std::uint8_t reserved = 0;
    std::uint16_t key = 0;
};

class IEditingServices
{
public:
    virtual ~IEditingServices();

    // Quick Edit of the current question, starting at a field code (0 question, 1000+n answers, 3000
    // explanation).
    virtual void QuickEdit(int startField) = 0;
    // The clipboard changed: archive it and refresh the edit buttons.
    virtual void OnClipboardChange() = 0;
    virtual void RegisterHotKeys(bool unregisterFirst) = 0;
    virtual void UnregisterHotKeys() = 0;
    virtual void ClearImportedImageCache() = 0;
    virtual void UpdateEditButtons() = 0;
};

// Services that do nothing: no frame, no shortcut taken. The base of the placeholder below and of test
// doubles, which override only what they look at.
class CNullEditingServices : public IEditingServices
{
public:
    void QuickEdit(int) override {}
    void OnClipboardChange() override {}
    void RegisterHotKeys(bool) override {}
    void UnregisterHotKeys() override {}
    void ClearImportedImageCache() override {}
    void UpdateEditButtons() override {}
};

// Stands in for the editing windows until they are built: each command writes "<name> - not built yet"
// to the log and does nothing else; the steps that run on every phase change or window teardown stay
// quiet.
class CPendingEditingServices final : public CNullEditingServices
{
public:
};

// Writes the placeholder's log line for a service: "<name> - not built yet".
void LogNotBuiltYet(const std::string& name);
