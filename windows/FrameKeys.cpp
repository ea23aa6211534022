/*
 * Maps each edit frame to the digit keys it takes and answers a key press with an Alt focus and a
 * Ctrl command. FrameKeyAction turns the key into a digit, fetches the frame's row from KeysOf,
 * checks the Alt range first and then scans the Ctrl column. The grade combo texts are built once
 * and shared. The two toggles choose the next combo index.
 */
#include "windows/FrameKeys.h"

#include <utility>

namespace
{

struct SCtrlKey
{
    int digit;
    EFrameCommand command;
};

// One row per frame: the Alt digits it focuses a control for, and its Ctrl digits.
struct SFrameKeys
{
    // The Alt range is inclusive. For example, Numerical's row {1, 7} focuses a control for Alt+1
    // through Alt+7.
    int altFirst = 0; // 0: no Alt digit
    int altLast = 0;
    std::vector<SCtrlKey> ctrl;
    bool altOnly = false; // with Alt held, the Ctrl column is not looked at
};

// Gives digits 1 to 5 the same command, one per answer slot, so Ctrl+3 runs it for slot 3.
std::vector<SCtrlKey> Slots(EFrameCommand command)
{
    std::vector<SCtrlKey> keys;
    for (int digit = 1; digit <= 5; ++digit)
        keys.push_back({digit, command});
    return keys;
}

// The brace lists fill altFirst, altLast, ctrl and altOnly in that order, and omitted fields keep
// their defaults, so only the true/false answer frame is altOnly. Player and any unlisted value
// get the empty row, so they take no key. Calculated, for example, focuses for Alt+1 to Alt+9,
// gives "0%" on Ctrl+1 and "100 %" on Ctrl+2.
SFrameKeys KeysOf(EEditFrame frame)
{
    using C = EFrameCommand;
    switch (frame)
    {
    case EEditFrame::TrueFalseAnswer:
        return {1, 1, {{1, C::SwitchTrueFalse}}, true};
    case EEditFrame::EssayFeedback:
        return {2, 2, {}};
    case EEditFrame::ShortAnswer:
    case EEditFrame::MultiChoice:
        return {1, 5, Slots(C::GradeToggle)};
    case EEditFrame::Matching:
        return {1, 5, Slots(C::FocusAnswerText)};
    case EEditFrame::Numerical:
        return {1, 7, Slots(C::GradeToggle)};
    case EEditFrame::RandomShortAnswerMatching:
        return {1, 1, {}};
    case EEditFrame::Calculated:
        return {1, 9, {{1, C::GradeNone}, {2, C::Grade100}}};
    case EEditFrame::Header:
        return {1, 5, {{1, C::PictureChoice}, {2, C::VoiceRecording}, {3, C::MediaFileChoice}}};
    case EEditFrame::MultiChoiceFeedback:
        return {2, 4, {}};
    case EEditFrame::TrueFalseFeedback:
        return {2, 3, {}};
    case EEditFrame::MultiChoiceV3:
        return {1, 5, Slots(C::FlipCorrect)};
    case EEditFrame::Player:
        return {};
    }
    return {};
}

} // namespace

int FrameKeyDigit(const SShortcutKey& key)
{
    // 0x31 to 0x39 are the ASCII digits '1' to '9', so subtracting 0x30 gives 1 to 9. For example,
    // 0x35 gives 5.
    return key.key >= 0x31 && key.key <= 0x39 ? key.key - 0x30 : 0;
}

SFrameKeyAction FrameKeyAction(EEditFrame frame, const SShortcutKey& key)
{
    SFrameKeyAction action;
    const int digit = FrameKeyDigit(key);
    // A key that is not a digit gives the empty action, whose Taken() is false.
    if (digit == 0)
        return action;
    const SFrameKeys keys = KeysOf(frame);
    // The digit must fall inside the frame's range. For MultiChoiceFeedback {2, 4}, Alt+1 leaves
    // focus at 0.
    if (key.alt != 0 && keys.altFirst != 0 && digit >= keys.altFirst && digit <= keys.altLast)
    {
        action.focus = digit;
        // With Alt+Ctrl+1 held, the true/false answer frame only moves the focus and skips
        // SwitchTrueFalse.
        if (keys.altOnly)
            return action;
    }
    // Each row lists a digit at most once, so at most one entry matches, and slot records that
    // digit.
    if (key.ctrl != 0)
        for (const SCtrlKey& ctrl : keys.ctrl)
            if (ctrl.digit == digit)
            {
                action.command = ctrl.command;
                action.slot = digit;
            }
    return action;
}

const std::vector<std::string>& GradeComboTexts(bool withPenalties)
{
    // The lists as the grade boxes have always shown them, the blank after "83.333 %" and the missing
    // one in "0%" included.
    static const std::vector<std::string> credits = {
        "100 %",    "90 %",      "83.333 % ", "80 %",     "75 %", "70 %", "66.666 %",
        "60 %",     "50 %",      "40 %",      "33.333 %", "30 %", "25 %", "20 %",
        "16.666 %", "14.2857 %", "12.5 %",    "11.111 %", "10 %", "5 %",  "0%"};
    // Built on the first call by copying the 21 credits and appending the 20 penalties, so index
    // 21 is "-5 %" and index 40 is "-100 %". Both lists are function statics, so the returned
    // reference stays valid.
    static const std::vector<std::string> all = []
    {
        std::vector<std::string> list = credits;
        for (const char* text :
             {"-5 %",  "-10 %", "-11.111 %", "-12.5 %",   "-14.2857 %", "-16.666 %", "-20 %",
              "-25 %", "-30 %", "-33.333 %", "-40 %",     "-50 %",      "-60 %",     "-66.666 %",
              "-70 %", "-75 %", "-80 %",     "-83.333 %", "-90 %",      "-100 %"})
            list.emplace_back(text);
        return list;
    }();
    return withPenalties ? all : credits;
}

int ToggledGradeIndex(int currentIndex)
{
    // For example, 20 gives 0, while 0 or a penalty such as 33 gives 20.
    return currentIndex == kGradeIndexNone ? kGradeIndex100 : kGradeIndexNone;
}

int SwitchedTrueFalseIndex(int currentIndex)
{
    // For example, 0 gives 1, and 1 or 2 gives 0.
    return currentIndex == 0 ? 1 : 0;
}
