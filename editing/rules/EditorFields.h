// The fields of a question that the Quick Edit form edits one at a time: the selector's entries by kind
// and question style, and where each field id reads and writes in the item. No widget here; the form
// loads and stores through these.
#pragma once

#include "model/support/ModelTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CBaseItem;

namespace lf::editing
{

// The field ids: the question text, pair questions (1 + i), answers (1001 + i; in the Flashcard styles
// 1001 is the shown answer), answer feedback (2001 + i), the explanation and the general feedbacks.
inline constexpr int kFieldQuestion = 0;
inline constexpr int kFieldPairQuestion = 1;
inline constexpr int kFieldAnswers = 1000;
inline constexpr int kFieldAnswer = 1001;
inline constexpr int kFieldFeedback = 2001;
inline constexpr int kFieldExplanation = 3000;
inline constexpr int kFieldGeneral1 = 3001;
inline constexpr int kFieldGeneral2 = 3002;
inline constexpr int kFieldGeneral3 = 3003;

struct SEditorField
{
    int id = 0;
    std::string caption;
    friend bool operator==(const SEditorField&, const SEditorField&) = default;
};

// The selector's entries for a question in a style, in order; empty without a question. In the Flashcard
// styles only a multiple-choice question lists "Answer": the other kinds have no answer this form can
// load and store there.
std::vector<SEditorField> EditorFieldsOf(CBaseItem* item, EQuestionStyle style);

// Where a field id stands in an item.
enum class EFieldPlace
{
    Text,           // a text field: read it, write it
    Emptied,        // the kind lacks that general feedback: loading empties the editor, storing is refused
    Ignored,        // nothing to load, and a store counts as done (an answer beyond the list, other kinds)
    NotMatching,    // a pair's question asked of a question that is not a matching one
    NotChoice,      // the shown answer asked of a question that is not a multiple-choice one
    NoCorrectAnswer // the shown answer asked of a multiple-choice question without a credited answer
};

struct SFieldRef
{
    EFieldPlace place = EFieldPlace::Ignored;
    std::string text;                       // the field's present text (Text only)
    std::function<void(std::string)> write; // writes the field (Text only)
};

// The field of an id in an item in a style. The shown answer (Flashcard styles, 1001) is the first
// credited answer with a text, else the first credited one.
SFieldRef LocateEditorField(CBaseItem& item, int id, EQuestionStyle style);

// Writes text into the field when it differs from the field's present text; true when it wrote.
bool WriteEditorField(const SFieldRef& field, std::string text);

// The log lines of refused loads and stores.
inline constexpr const char* kNotMatchingLog = "TEditorForm::OnUpdate() - ERROR: ItemType != eqtMatching!";
inline constexpr const char* kNotChoiceLog =
    "TEditorForm::OnUpdate() - ERROR: ItemType != eqtMultipleChoice!";
inline constexpr const char* kNoCorrectAnswerLog = "TEditorForm::OnUpdate() - ERROR: No correct answer!";

} // namespace lf::editing
