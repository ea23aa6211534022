// What each question kind is, in one table beside the item factory: how it is answered, how its answers
// are edited and shown, its feedbacks, the frames that edit it, its entries in the kind menus and the
// styles and phases that show it. The windows, the list and the formats ask this table instead of testing
// the kind one by one; a new kind is a row here and a class behind the factory.
#pragma once

#include "model/items/Datatypes.h"
#include "model/support/ModelTypes.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

struct SKindTraits
{
    EQuestionType kind = EQuestionType::qtMultipleChoice;
    // The kind's name in the pane caption, the list and the kind menus ("Multiple Choice").
    std::string_view name;
    // The object names of its entries in the three kind menus of the edit toolbar (new, duplicate to,
    // convert to); a hidden kind is in the menus but not shown.
    std::string_view newMenuItem;
    std::string_view duplicateMenuItem;
    std::string_view convertMenuItem;
    bool hiddenInMenus = false;
    // Making one warns that it can be edited but not studied.
    bool warnsWhenMade = false;
    // The kind column's picture in the question list: one or two letters on a square of this colour
    // (0xRRGGBB).
    std::string_view listLetters;
    std::uint32_t listColour = 0;

    // Answered in Test phase by typing into the pane's editor (essay, short answer, calculated, numerical).
    bool typedAnswer = false;
    // Of those, the answer is one line (all but the essay).
    bool oneLineAnswer = false;
    // The answers are rows of a table the user clicks (multiple choice, true/false, matching).
    bool choiceTable = false;
    // Each answer is a sub-question with the answer it matches (matching).
    bool pairs = false;
    // The answers' texts are plain text, compared with what the user types (short answer, numerical).
    bool plainAnswers = false;
    // Numerical answers with an accepted error (numerical).
    bool tolerance = false;
    // The answers are formulas with data sets, one page for each answer (calculated).
    bool formulaAnswers = false;
    // The answers carry units (numerical, calculated).
    bool units = false;

    // The Edit phase pages the answers five slots at a time (multiple choice, short answer, matching,
    // numerical).
    bool answerSlots = false;
    // Each answer has a feedback of its own (multiple choice, short answer, numerical).
    bool answerFeedback = false;
    // The captions of the question's own feedbacks, general feedbacks 1 to 3 in order; empty past the
    // last one it has.
    std::array<std::string_view, 3> feedbacks{};
    // The frames docked beside the main editor: the answers pane's in the Moodle style and in the
    // Multiple Choice style, the explanation pane's in the Moodle style.
    std::optional<EEditFrame> answersFrame;
    std::optional<EEditFrame> choiceStyleFrame;
    std::optional<EEditFrame> feedbackFrame;

    // The Flashcard, Flashcard+ and Multiple Choice styles show it, a card showing one of its credited
    // choices (multiple choice alone); the Moodle style shows every kind.
    bool inEveryStyle = false;
    // The Flashcard styles show its credited answer and edit it in the main editor (multiple choice,
    // short answer, numerical).
    bool flashcardAnswer = false;
    // Flash phase offers its answer (every kind but the essay, whose answer is the user's own text).
    bool flashAnswer = true;
    // Kept for editing only: the Edit phase is the only phase that shows it.
    bool editOnly = false;
};

// The row of the table for a kind.
const SKindTraits& KindTraitsOf(EQuestionType kind);

// Whether a table kept by kind (the kind menus' order, a file format's names of the kinds) has one row for
// each kind, kindOf giving a row's kind. Such a table is sized by kQuestionKindCount and checked with
// static_assert, so a kind it lacks stops the build at the table.
template <class Row, std::size_t N, class KindOf>
constexpr bool HoldsEveryKindOnce(const std::array<Row, N>& rows, KindOf kindOf)
{
    if (N != static_cast<std::size_t>(kQuestionKindCount))
        return false;
    for (const EQuestionType kind : kQuestionTypes)
    {
        int rowsOfKind = 0;
        for (const Row& row : rows)
            rowsOfKind += kindOf(row) == kind ? 1 : 0;
        if (rowsOfKind != 1)
            return false;
    }
    return true;
}
