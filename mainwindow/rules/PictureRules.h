// Rules of the picture tools that need no widget: the display size of a capture or a scaled picture, the
// file names pictures are saved under, and when a capture goes into the question.
#pragma once

#include "model/support/ModelTypes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lf::pictures
{

struct SSize
{
    int width = 0;
    int height = 0;
    friend bool operator==(const SSize&, const SSize&) = default;
};

// The display size of a picture scaled to a percent of its natural size (integer arithmetic). Always
// from the natural size, so scaling twice by 50 % gives 50 %.
SSize ScaledSize(SSize natural, int percent);

// The display size a capture is inserted with: none (0 x 0, its own size) at 100 percent or at a percent
// of 0 or less; otherwise the captured size scaled.
SSize CaptureDisplaySize(SSize captured, int percent);

// The first and last item a selection covers, from (startItem, startOffset) to (endItem, endOffset).
// Offsets count as in the editor: a text run from 1 (before its first byte) to its byte count + 1, any
// other item 0 (before) or 1 (after); endOffsets holds the offset each item ends at and isText which
// items are text runs. A selection that starts at the end of an item leaves that item out, one that ends
// at the start of an item leaves that one out; none when a bound lies outside the items or nothing is
// left.
std::optional<std::pair<int, int>> SelectedItemRange(int startItem, int startOffset, int endItem,
                                                     int endOffset, const std::vector<int>& endOffsets,
                                                     const std::vector<bool>& isText);

// The next free file name for a saved picture: the folder, prefix, a number from 1 up and "." plus the
// extension; exists tells which names are taken, so no file is ever overwritten.
std::string GetNextFileName(const std::string& folder, const std::string& prefix,
                            const std::string& extension,
                            const std::function<bool(const std::string&)>& exists);

// The prefix of the pictures saved at a time: "img" and the seconds since 1970.
std::string SavedPicturePrefix(std::int64_t secondsSince1970);

// A capture is inserted only in the Edit phase while the question, answers or explanation view is
// shown.
bool CaptureGoesIntoQuestion(EPhase phase, EView activeView);

// What a capture takes; the numbers are the capture keys' ids.
enum class ECaptureKind
{
    Desktop = 0,    // the whole desktop
    Window = 1,     // the window in front with its frame
    ClientArea = 2, // the client area of the window in front
    Region = 3,     // a rectangle chosen in the region-selection window
};

// The capture kind of a hot key id; none for an id outside 0 to 3.
std::optional<ECaptureKind> CaptureKindOfHotKey(int id);

// The letter a capture key takes with Ctrl+Alt: D, W, C and R for ids 0 to 3.
char CaptureHotKeyLetter(int id);

// The log line of a hot key that could not be registered.
std::string HotKeyRegistrationError(int id);

// The four capture keys as the window registers them with whatever offers keys (the X server, the
// desktop portal, or the application's shortcuts). Registration tries ids 0 to 3 in order; a key that cannot
// be registered is logged and left out, the others stay. Release frees them once registration has run.
class CCaptureHotKeys
{
public:
    // tryRegister(id) -> true when the key is now registered; release(id) frees one; log writes a line.
    CCaptureHotKeys(std::function<bool(int)> tryRegister, std::function<void(int)> release,
                    std::function<void(const std::string&)> log);

    void RegisterHotKeys(bool unregisterFirst);
    void UnregisterHotKeys();
    bool HasRegistered() const { return m_bHotKeysRegistered; }

private:
    std::function<bool(int)> m_tryRegister;
    std::function<void(int)> m_release;
    std::function<void(const std::string&)> m_log;
    bool m_bHotKeysRegistered = false; // set once registration has run, never cleared
};

} // namespace lf::pictures
