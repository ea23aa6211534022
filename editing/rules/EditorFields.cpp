/*
 * Builds the Quick Edit selector's list of fields for a question and maps each field id back onto
 * the item's text. EditorFieldsOf reads the kind's traits and the style to list ids in order.
 * LocateEditorField sorts an id into its band and returns an SFieldRef holding the present text
 * and a closure that writes it. The closures hold the item by reference or one of its answers by
 * pointer, so a ref is only good while that item and answer live. WriteEditorField stores through
 * the closure only when the text differs.
 */
#include "editing/rules/EditorFields.h"

#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/items/KindTraits.h"

namespace lf::editing
{

namespace
{

// Caption of a numbered entry; for example Numbered("Answer", 2) gives "Answer 2".
std::string Numbered(const char* word, int number)
{
    return std::string(word) + " " + std::to_string(number);
}

// The general feedbacks of the Moodle style by kind.
std::vector<SEditorField> GeneralFeedbackFields(const SKindTraits& kind)
{
    std::vector<SEditorField> fields;
    // Stops at the first empty caption, so captions after a gap are never listed. The i-th caption
    // gets id kFieldGeneral1 + i; for example the third is 3003, kFieldGeneral3.
    for (std::size_t i = 0; i < kind.feedbacks.size() && !kind.feedbacks[i].empty(); ++i)
        fields.push_back({kFieldGeneral1 + static_cast<int>(i), std::string(kind.feedbacks[i])});
    return fields;
}

SFieldRef TextOf(const std::string& text, std::function<void(std::string)> write)
{
    return {EFieldPlace::Text, text, std::move(write)};
}

// One string member of the answer at index, chosen by pointer-to-member so the same path serves
// the text, the match and the feedback. An index outside the list or a failed lookup gives the
// default ref, Ignored.
SFieldRef AnswerField(CBaseItem& item, int index, std::string SAnswerItem::*member)
{
    SAnswerItem* answer = nullptr;
    if (index < 0 || index >= item.GetAnswerCount() || !item.GetAnswer(index, answer) || !answer)
        return {};
    // The writer captures the answer pointer itself, so it writes into that answer and must not be
    // called after the answer is gone.
    return TextOf(answer->*member, [answer, member](std::string text) { answer->*member = std::move(text); });
}

// Maps a general-feedback id to the kind's own setters: multiple choice has three (any correct,
// partially correct, incorrect) and true/false has two (true, false). An id beyond those is
// Emptied.
SFieldRef GeneralFeedbackField(CBaseItem& item, int id)
{
    if (CMultipleChoiceItem* choice = item.GetMultipleChoice())
    {
        switch (id)
        {
        case kFieldGeneral1:
            return TextOf(choice->GetFeedbackForAnyCorrectResponse(), [choice](std::string t)
                          { choice->SetFeedbackForAnyCorrectResponse(std::move(t)); });
        case kFieldGeneral2:
            return TextOf(choice->GetFeedbackForAnyPartiallyCorrectResponse(), [choice](std::string t)
                          { choice->SetFeedbackForAnyPartiallyCorrectResponse(std::move(t)); });
        case kFieldGeneral3:
            return TextOf(choice->GetFeedbackForAnyIncorrectResponse(), [choice](std::string t)
                          { choice->SetFeedbackForAnyIncorrectResponse(std::move(t)); });
        default:
            return {EFieldPlace::Emptied, {}, {}};
        }
    }
    if (CTrueFalseItem* trueFalse = item.GetTrueFalse())
    {
        switch (id)
        {
        case kFieldGeneral1:
            return TextOf(trueFalse->GetFeedbackForTheResponseTrue(), [trueFalse](std::string t)
                          { trueFalse->SetFeedbackForTheResponseTrue(std::move(t)); });
        case kFieldGeneral2:
            return TextOf(trueFalse->GetFeedbackForTheResponseFalse(), [trueFalse](std::string t)
                          { trueFalse->SetFeedbackForTheResponseFalse(std::move(t)); });
        default:
            return {EFieldPlace::Emptied, {}, {}};
        }
    }
    // A kind with one feedback of its own and no choices keeps it in its answer (the essay).
    if (!KindTraitsOf(item.GetQuestionType()).feedbacks[0].empty())
    {
        SFieldRef feedback =
            id == kFieldGeneral1 ? AnswerField(item, 0, &SAnswerItem::Feedback) : SFieldRef{};
        // A missing first answer, or any id other than General1, turns into Emptied rather than
        // Ignored, so the form clears the editor and refuses the store.
        if (feedback.place != EFieldPlace::Text)
            feedback.place = EFieldPlace::Emptied;
        return feedback;
    }
    // Kinds with no general feedback at all come back Ignored.
    return {};
}

} // namespace

// Entries come in this order: the question, then for each answer its pair question, answer and
// feedback, then the explanation, then the Moodle general feedbacks.
std::vector<SEditorField> EditorFieldsOf(CBaseItem* item, EQuestionStyle style)
{
    std::vector<SEditorField> fields;
    if (!item)
        return fields;
    const SKindTraits& kind = KindTraitsOf(item->GetQuestionType());
    fields.push_back({kFieldQuestion, "Question"});
    if (IsFlashcardStyle(style))
    {
        if (kind.inEveryStyle)
            fields.push_back({kFieldAnswer, "Answer"});
    }
    else if (kind.answerSlots)
    {
        // The choices show their feedbacks in the Moodle style only.
        const bool feedback = kind.answerFeedback && (kind.plainAnswers || style == EQuestionStyle::Moodle);
        // Ids follow the answer index; for example, answer 2 of a matching question with feedback
        // gives Question 2 (id 2), Answer 2 (id 1002) and Feedback 2 (id 2002).
        for (int i = 0; i < item->GetAnswerCount(); ++i)
        {
            if (kind.pairs)
                fields.push_back({kFieldPairQuestion + i, Numbered("Question", i + 1)});
            fields.push_back({kFieldAnswer + i, Numbered("Answer", i + 1)});
            if (feedback)
                fields.push_back({kFieldFeedback + i, Numbered("Feedback", i + 1)});
        }
    }
    // This test compares against EQuestionStyle::Flashcard alone, not the IsFlashcardStyle test
    // used above.
    if (style != EQuestionStyle::Flashcard)
        fields.push_back({kFieldExplanation, "Explanation"});
    if (style == EQuestionStyle::Moodle)
        for (SEditorField& general : GeneralFeedbackFields(kind))
            fields.push_back(std::move(general));
    return fields;
}

// Tests the id bands from the top down, so their order matters: 3000 is the explanation, above it
// the general feedbacks, 2001 and up answer feedback, 1000 and up answers, 1 and up pair
// questions. For example id 2003 is the feedback of answer 2, and id 1000 reaches AnswerField as
// index -1 and comes back Ignored.
SFieldRef LocateEditorField(CBaseItem& item, int id, EQuestionStyle style)
{
    const SKindTraits& kind = KindTraitsOf(item.GetQuestionType());
    if (id == kFieldQuestion)
        return TextOf(item.GetQuestionText(), [&item](std::string t) { item.SetQuestionText(std::move(t)); });
    if (id == kFieldExplanation)
        return TextOf(item.GetGeneralFeedback(),
                      [&item](std::string t) { item.SetGeneralFeedback(std::move(t)); });
    if (id > kFieldExplanation)
        return GeneralFeedbackField(item, id);
    if (id >= kFieldFeedback)
        return AnswerField(item, id - kFieldFeedback, &SAnswerItem::Feedback);
    if (id >= kFieldAnswers)
    {
        // In a Flashcard style only 1001 means the shown credited answer; other answer ids still
        // map by index.
        if (IsFlashcardStyle(style) && id == kFieldAnswer)
        {
            if (!kind.inEveryStyle)
                return {EFieldPlace::NotChoice, {}, {}};
            const int shown = FindShownCreditedAnswer(item);
            // A negative index means no answer is credited, which the form logs as
            // kNoCorrectAnswerLog.
            if (shown < 0)
                return {EFieldPlace::NoCorrectAnswer, {}, {}};
            return AnswerField(item, shown, &SAnswerItem::AnswerText);
        }
        // A matching pair's answer is its match.
        return AnswerField(item, id - kFieldAnswer,
                           kind.pairs ? &SAnswerItem::Correct : &SAnswerItem::AnswerText);
    }
    if (id >= kFieldPairQuestion)
    {
        if (!kind.pairs)
            return {EFieldPlace::NotMatching, {}, {}};
        return AnswerField(item, id - kFieldPairQuestion, &SAnswerItem::AnswerText);
    }
    return {};
}

// Any place other than Text, or unchanged text, returns false without calling the writer, so
// loading and storing the same text writes nothing.
bool WriteEditorField(const SFieldRef& field, std::string text)
{
    if (field.place != EFieldPlace::Text || field.text == text)
        return false;
    field.write(std::move(text));
    return true;
}

} // namespace lf::editing
