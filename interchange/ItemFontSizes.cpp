/*
 * Gives every stored text of a question, or of the selected questions of a list, one font size.
 * Each text is copied, reworked by SetFontSizeInXMLText and stored back through its own setter
 * only when the copy changed. A failure on one text is remembered but does not stop the texts
 * after it. The list version visits the grid's rows and then marks the collection modified.
 */
#include "interchange/ItemFontSizes.h"

#include "interchange/TextUtils.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/items/KindTraits.h"

#include <functional>
#include <string>

bool SetFontSizeOfItemTexts(CBaseItem& item, lf::RichDocument* view, int size)
{
    // Cleared by any text that could not be reworked; the lambda writes to it, and the function
    // returns it once every text has been tried.
    bool ok = true;
    // Reworks one text; the store runs only for a changed text. A text that cannot be read is left.
    const auto resize = [&](const std::string& text, const std::function<void(std::string &&)>& store)
    {
        // Reworked on a copy so the changed text can be compared with the stored one; an unchanged
        // text never goes through its setter.
        std::string changed = text;
        if (!SetFontSizeInXMLText(changed, view, size))
            ok = false;
        else if (changed != text)
            store(std::move(changed));
    };
    resize(item.GetQuestionText(), [&](std::string&& t) { item.SetQuestionText(std::move(t)); });
    resize(item.GetGeneralFeedback(), [&](std::string&& t) { item.SetGeneralFeedback(std::move(t)); });
    if (item.HasAnswerList())
    {
        // Read before the branch because only the plain-answer path needs plainAnswers; the
        // calculated path keeps its formulas untouched and reworks only each answer's feedback.
        const SKindTraits& kind = KindTraitsOf(item.GetQuestionType());
        if (CCalculatedItem* calculated = item.GetCalculated())
        {
            for (std::int32_t i = 0; i < item.GetAnswerCount(); ++i)
            {
                SCalculatedAnswerItem* answer = nullptr;
                if (calculated->GetCalculatedAnswer(i, answer))
                    resize(answer->Feedback, [&](std::string&& t) { answer->Feedback = std::move(t); });
            }
        }
        else
        {
            const bool plainAnswers = kind.plainAnswers;
            for (std::int32_t i = 0; i < item.GetAnswerCount(); ++i)
            {
                SAnswerItem* answer = nullptr;
                // An index the item does not give an answer for is skipped; the loop still runs
                // over the full answer count.
                if (!item.GetAnswer(i, answer))
                    continue;
                // Kinds whose traits mark plain answers keep their answer text untouched, but
                // their feedback is still reworked.
                if (!plainAnswers)
                    resize(answer->AnswerText, [&](std::string&& t) { answer->AnswerText = std::move(t); });
                resize(answer->Feedback, [&](std::string&& t) { answer->Feedback = std::move(t); });
            }
        }
    }
    // Only one of the two branches can run: the overall feedbacks of multiple choice or the two
    // response feedbacks of true/false.
    if (CMultipleChoiceItem* choice = item.GetMultipleChoice())
    {
        resize(choice->GetFeedbackForAnyCorrectResponse(),
               [&](std::string&& t) { choice->SetFeedbackForAnyCorrectResponse(std::move(t)); });
        resize(choice->GetFeedbackForAnyPartiallyCorrectResponse(),
               [&](std::string&& t) { choice->SetFeedbackForAnyPartiallyCorrectResponse(std::move(t)); });
        resize(choice->GetFeedbackForAnyIncorrectResponse(),
               [&](std::string&& t) { choice->SetFeedbackForAnyIncorrectResponse(std::move(t)); });
    }
    else if (CTrueFalseItem* trueFalse = item.GetTrueFalse())
    {
        resize(trueFalse->GetFeedbackForTheResponseTrue(),
               [&](std::string&& t) { trueFalse->SetFeedbackForTheResponseTrue(std::move(t)); });
        resize(trueFalse->GetFeedbackForTheResponseFalse(),
               [&](std::string&& t) { trueFalse->SetFeedbackForTheResponseFalse(std::move(t)); });
    }
    return ok;
}

bool SetFontSizeOfSelectedItems(CItemsArray2& items, lf::RichDocument* view, int size)
{
    bool ok = true;
    for (std::int32_t row = 0; row < items.GetGridCount(); ++row)
    {
        CBaseItem* item = items.GetGridListItem(row);
        // Rows without an item, rows outside the sequence and unselected rows are passed over.
        if (item && item->IsInSequence() && item->TestStatus(qsSelected))
            ok = SetFontSizeOfItemTexts(*item, view, size) && ok;
    }
    // Set whatever happened, even when no row was selected or no text changed.
    items.SetModified(true);
    return ok;
}
