// The events of the form manager's notification path between the main window and the list window, and
// its two ends.
#pragma once

#include <cstdint>

// The two ends of the form manager's notification path.
enum class EFormTarget : std::uint8_t
{
    ListWindow = 1,
    MainWindow = 2,
};

// The form manager's events between the main window and the list window; the numbers are the codes the
// two windows have always exchanged. 4 to 11 name the field of a question that changed, 12 to 20 ask to
// show a field.
enum class EFormEvent : std::uint8_t
{
    Reload = 1, // to the main window with a chapter: select that chapter
    Nothing = 2,
    RowChanged = 3,
    NameChanged = 4,
    QuestionChanged = 5,
    AnswersChanged = 6,
    ExplanationChanged = 7,
    KeyChanged = 8,
    LayerChanged = 9,
    ChapterChanged = 10,
    MarkChanged = 11,
    ShowLayer = 12,
    ShowFirst = ShowLayer,
    ShowQuestion = 13,
    ShowName = 14,
    ShowAnswers = 15,
    ShowExplanation = 16,
    ShowAnswersToo = 17,
    ShowChapter = 18,
    ShowMark = 19,
    ShowLast = 20,
    ClipboardChanged = 21,
    NewOfCurrentKind = 22,
    NewOfKind = 23,
    Refilter = 24,
    DeleteCurrent = 25,
    ItemsDeleted = 26,
    Sort = 27,
    ListClosed = 28,
};

// A field of a question changed (4 to 11).
constexpr bool IsFieldChange(EFormEvent event)
{
    return event >= EFormEvent::NameChanged && event <= EFormEvent::MarkChanged;
}

// A field is asked to show (12 to 20).
constexpr bool IsShowRequest(EFormEvent event)
{
    return event >= EFormEvent::ShowFirst && event <= EFormEvent::ShowLast;
}
