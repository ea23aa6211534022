#include "interchange/ItemFontSizes.h"

#include "interchange/TextUtils.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"

#include <functional>
#include <string>

namespace
{

// Reworks one text through a getter and a setter; the setter runs only for a changed text.
bool Resize(const std::string& text, const std::function<void(std::string&&)>& store, lf::RichDocument* view,
            int size)
{
    std::string changed = text;
    if (!SetFontSizeInXMLText(changed, view, size))
        return false;
    if (changed != text)
        store(std::move(changed));
    return true;
}

} // namespace

bool SetFontSizeOfItemTexts(CBaseItem& item, lf::RichDocument* view, int size)
{
    bool ok = Resize(
        item.GetQuestionText(), [&](std::string&& t) { item.SetQuestionText(std::move(t)); }, view, size);
    ok = Resize(
             item.GetGeneralFeedback(), [&](std::string&& t) { item.SetGeneralFeedback(std::move(t)); }, view,
             size) &&
         ok;
    if (item.HasAnswerList())
    {
        const int kind = item.GetQuestionType();
        if (CCalculatedItem* calculated = item.GetCalculated())
        {
            for (std::int32_t i = 0; i < item.GetAnswerCount(); ++i)
            {
                SCalculatedAnswerItem* answer = nullptr;
                if (calculated->GetCalculatedAnswer(i, answer))
                    ok = Resize(
                             answer->Feedback, [&](std::string&& t) { answer->Feedback = std::move(t); },
                             view, size) &&
                         ok;
            }
        }
        else
        {
            const bool plainAnswers = kind == qtShortAnswer || kind == qtNumerical;
            for (std::int32_t i = 0; i < item.GetAnswerCount(); ++i)
            {
                SAnswerItem* answer = nullptr;
                if (!item.GetAnswer(i, answer))
                    continue;
                if (!plainAnswers)
                    ok = Resize(
                             answer->AnswerText, [&](std::string&& t) { answer->AnswerText = std::move(t); },
                             view, size) &&
                         ok;
                ok = Resize(
                         answer->Feedback, [&](std::string&& t) { answer->Feedback = std::move(t); }, view,
                         size) &&
                     ok;
            }
        }
    }
    if (CMultipleChoiceItem* choice = item.GetMultipleChoice())
    {
        ok = Resize(
                 choice->GetFeedbackForAnyCorrectResponse(),
                 [&](std::string&& t) { choice->SetFeedbackForAnyCorrectResponse(std::move(t)); }, view,
                 size) &&
             ok;
        ok = Resize(
                 choice->GetFeedbackForAnyPartiallyCorrectResponse(),
                 [&](std::string&& t) { choice->SetFeedbackForAnyPartiallyCorrectResponse(std::move(t)); },
                 view, size) &&
             ok;
        ok = Resize(
                 choice->GetFeedbackForAnyIncorrectResponse(),
                 [&](std::string&& t) { choice->SetFeedbackForAnyIncorrectResponse(std::move(t)); }, view,
                 size) &&
             ok;
    }
    else if (CTrueFalseItem* trueFalse = item.GetTrueFalse())
    {
        ok = Resize(
                 trueFalse->GetFeedbackForTheResponseTrue(),
                 [&](std::string&& t) { trueFalse->SetFeedbackForTheResponseTrue(std::move(t)); }, view,
                 size) &&
             ok;
        ok = Resize(
                 trueFalse->GetFeedbackForTheResponseFalse(),
                 [&](std::string&& t) { trueFalse->SetFeedbackForTheResponseFalse(std::move(t)); }, view,
                 size) &&
             ok;
    }
    return ok;
}

bool SetFontSizeOfSelectedItems(CItemsArray2& items, lf::RichDocument* view, int size)
{
    bool ok = true;
    for (std::int32_t row = 0; row < items.GetGridCount(); ++row)
    {
        CBaseItem* item = items.GetGridListItem(row);
        if (item && item->IsInSequence() && item->TestStatus(qsSelected))
            ok = SetFontSizeOfItemTexts(*item, view, size) && ok;
    }
    items.SetModified(true);
    return ok;
}
