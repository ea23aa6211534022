/*
 * Widget-free rules for pictures and capture keys: display sizes scaled by a percent, the first
 * and last item a selection covers, free file names, and which hot key id maps to which capture
 * kind and letter. All of them except CCaptureHotKeys are pure functions of their arguments.
 * CCaptureHotKeys holds three callbacks and one flag. RegisterHotKeys tries every id and sets the
 * flag. UnregisterHotKeys releases ids only once that flag is set, and since the flag is never
 * cleared, each later call releases all four again.
 */
#include "mainwindow/rules/PictureRules.h"

#include <utility>

namespace lf::pictures
{

SSize ScaledSize(SSize natural, int percent)
{
    // Integer division truncates toward zero: a 333 x 201 picture at 50 percent gives 166 x 100.
    return {natural.width * percent / 100, natural.height * percent / 100};
}

SSize CaptureDisplaySize(SSize captured, int percent)
{
    if (percent <= 0 || percent == 100)
        return {};
    return ScaledSize(captured, percent);
}

std::optional<std::pair<int, int>> SelectedItemRange(int startItem, int startOffset, int endItem,
                                                     int endOffset, const std::vector<int>& endOffsets,
                                                     const std::vector<bool>& isText)
{
    const int count = static_cast<int>(endOffsets.size());
    const auto inside = [count](int item) { return item >= 0 && item < count; };
    if (!inside(startItem) || !inside(endItem) || static_cast<int>(isText.size()) != count)
        return std::nullopt;
    // Bounds given backwards are swapped first, so (3, 2) to (1, 5) is handled as (1, 5) to (3,
    // 2).
    if (startItem > endItem || (startItem == endItem && startOffset > endOffset))
    {
        std::swap(startItem, endItem);
        std::swap(startOffset, endOffset);
    }
    // A text run of 4 bytes ends at offset 5, so a start at offset 5 or more leaves that item out.
    // An end at offset 1 of a text run, or 0 of any other item, lies before the item's content.
    const bool startsAtAnEnd = startOffset >= endOffsets[startItem];
    const bool endsAtAStart = endOffset <= (isText[endItem] ? 1 : 0);
    if (startsAtAnEnd)
        ++startItem;
    if (endsAtAStart)
        --endItem;
    // Stepping can cross the bounds: a start at the end of item 2 and an end at the start of item
    // 3 give 3 to 2, which is none.
    if (!inside(startItem) || !inside(endItem) || startItem > endItem)
        return std::nullopt;
    return std::make_pair(startItem, endItem);
}

std::string GetNextFileName(const std::string& folder, const std::string& prefix,
                            const std::string& extension,
                            const std::function<bool(const std::string&)>& exists)
{
    // Nothing separates the prefix from the number: prefix "img5" and extension "png" try
    // "img51.png", then "img52.png", until exists returns false.
    for (long long number = 1;; ++number)
    {
        std::string name = folder + prefix + std::to_string(number) + "." + extension;
        if (!exists(name))
            return name;
    }
}

std::string SavedPicturePrefix(std::int64_t secondsSince1970)
{
    return "img" + std::to_string(secondsSince1970);
}

bool CaptureGoesIntoQuestion(EPhase phase, EView activeView)
{
    return phase == EPhase::Edit && IsQuestionView(activeView);
}

std::optional<ECaptureKind> CaptureKindOfHotKey(int id)
{
    // The array's positions match the enum's values 0 to 3, so the id indexes it directly.
    static constexpr ECaptureKind kKinds[] = {ECaptureKind::Desktop, ECaptureKind::Window,
                                              ECaptureKind::ClientArea, ECaptureKind::Region};
    if (id < 0 || id > 3)
        return std::nullopt;
    return kKinds[id];
}

char CaptureHotKeyLetter(int id)
{
    // The check keeps the index to 0 to 3, so the literal's closing null is never returned as a
    // letter.
    static constexpr char kLetters[] = "DWCR";
    return id >= 0 && id <= 3 ? kLetters[id] : '\0';
}

std::string HotKeyRegistrationError(int id)
{
    return "Tm_MainFrm::RegisterHotKeys - ERROR: Can't Registr Hot Key, group - " + std::to_string(id) + "!";
}

CCaptureHotKeys::CCaptureHotKeys(std::function<bool(int)> tryRegister, std::function<void(int)> release,
                                 std::function<void(const std::string&)> log)
    : m_tryRegister(std::move(tryRegister)), m_release(std::move(release)), m_log(std::move(log))
{
}

void CCaptureHotKeys::RegisterHotKeys(bool unregisterFirst)
{
    if (unregisterFirst)
        UnregisterHotKeys();
    // A failure does not stop the loop: every id is tried, and a failed one is only logged.
    for (int id = 0; id <= 3; ++id)
        if (!m_tryRegister(id))
            m_log(HotKeyRegistrationError(id));
    // The flag is set even when all four failed, so a later release frees all four ids.
    m_bHotKeysRegistered = true;
}

void CCaptureHotKeys::UnregisterHotKeys()
{
    if (!m_bHotKeysRegistered)
        return;
    for (int id = 0; id <= 3; ++id)
        m_release(id);
}

} // namespace lf::pictures
