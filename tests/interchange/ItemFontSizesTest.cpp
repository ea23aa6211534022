// The default font size given to every stored text of a question, by kind, and only to the selected
// questions of the list.
#include "interchange/ItemFontSizes.h"

#include "platform/richtext/RichDocument.h"
#include "platform/richtext/RichXml.h"
#include "tests/model/BookBuilder.h"

#include <gtest/gtest.h>

#include <vector>

using namespace lf::test;

namespace
{

// A stored rich text in one style of the size given.
std::string Sized(const std::string& text, int size)
{
    // One text style and one paragraph style, both at index 0 that the text uses, so Sizes of the
    // result reads back exactly {size}.
    lf::RichDocument doc;
    doc.styles.textStyles.resize(1);
    doc.styles.textStyles[0].size = size;
    doc.styles.paraStyles.resize(1);
    doc.content.AddText(text, 0, 0);
    return lf::WriteRichXml(doc);
}

// The sizes of a stored text's styles; {} for a text that is no stored rich text.
std::vector<int> Sizes(const std::string& text)
{
    lf::RichDocument doc;
    // Anything that does not load as stored rich text, such as a short answer's plain pattern
    // "cat", gives {}, which never equals {20}.
    if (lf::ReadRichXml(text, doc) != lf::RichXmlResult::Loaded)
        return {};
    std::vector<int> sizes;
    for (const auto& style : doc.styles.textStyles)
        sizes.push_back(style.size);
    return sizes;
}

TEST(ItemFontSizes, EveryStoredTextOfTheKindGetsTheSize)
{
    BookEnvironment env;
    BookBuilder book;
    book.chapter("One").multipleChoice("q", {"a", "b"}, 0);
    book.trueFalse("t", true);
    book.shortAnswer("s", {{"cat", "1"}});
    CItemsArray2& items = book.items();
    CBaseItem* choice = items.GetItem(0);
    CBaseItem* trueFalse = items.GetItem(1);
    CBaseItem* typed = items.GetItem(2);
    // Each kind gets its question and explanation at size 10, so reading 20 afterwards shows the
    // call reached that text.
    for (CBaseItem* item : {choice, trueFalse, typed})
    {
        item->SetQuestionText(Sized("question", 10));
        item->SetGeneralFeedback(Sized("explanation", 10));
    }
    SAnswerItem* answer = nullptr;
    ASSERT_TRUE(choice->GetAnswer(0, answer));
    answer->AnswerText = Sized("answer", 10);
    answer->Feedback = Sized("feedback", 10);
    // The three whole-question feedbacks of the multiple choice and the two of the true/false are
    // filled too, so each kind's own texts are covered.
    choice->GetMultipleChoice()->SetFeedbackForAnyCorrectResponse(Sized("right", 10));
    choice->GetMultipleChoice()->SetFeedbackForAnyPartiallyCorrectResponse(Sized("part", 10));
    choice->GetMultipleChoice()->SetFeedbackForAnyIncorrectResponse(Sized("wrong", 10));
    trueFalse->GetTrueFalse()->SetFeedbackForTheResponseTrue(Sized("yes", 10));
    trueFalse->GetTrueFalse()->SetFeedbackForTheResponseFalse(Sized("no", 10));
    SAnswerItem* pattern = nullptr;
    ASSERT_TRUE(typed->GetAnswer(0, pattern));
    pattern->Feedback = Sized("typed feedback", 10);

    lf::RichDocument view;
    for (CBaseItem* item : {choice, trueFalse, typed})
        ASSERT_TRUE(SetFontSizeOfItemTexts(*item, &view, 20));
    // Every text was written with one style, so after the call its sizes must read exactly {20},
    // not merely hold a 20.
    const std::vector<int> twenty{20};
    for (const std::string& text :
         {choice->GetQuestionText(), choice->GetGeneralFeedback(), answer->AnswerText, answer->Feedback,
          choice->GetMultipleChoice()->GetFeedbackForAnyCorrectResponse(),
          choice->GetMultipleChoice()->GetFeedbackForAnyPartiallyCorrectResponse(),
          choice->GetMultipleChoice()->GetFeedbackForAnyIncorrectResponse(), trueFalse->GetQuestionText(),
          trueFalse->GetTrueFalse()->GetFeedbackForTheResponseTrue(),
          trueFalse->GetTrueFalse()->GetFeedbackForTheResponseFalse(), typed->GetQuestionText(),
          pattern->Feedback})
        EXPECT_EQ(Sizes(text), twenty) << text;
    // A short answer's pattern is plain text and stays as it is; an empty text stays empty.
    EXPECT_EQ(pattern->AnswerText, "cat");
    // The second answer was never given feedback: the call must leave its empty text empty rather
    // than write a sized text into it.
    SAnswerItem* second = nullptr;
    ASSERT_TRUE(choice->GetAnswer(1, second));
    EXPECT_EQ(second->Feedback, "");
    // With no view to work the texts through, the call is expected to report failure.
    EXPECT_FALSE(SetFontSizeOfItemTexts(*choice, nullptr, 20));
}

TEST(ItemFontSizes, OnlyTheSelectedRowsOfTheListChange)
{
    BookEnvironment env;
    BookBuilder book;
    book.chapter("One").multipleChoice("a", {"x"}, 0).multipleChoice("b", {"x"}, 0);
    CItemsArray2& items = book.items();
    // Edit mode with every chapter active, so the list's rows show both questions and rows 0 and 1
    // reach them.
    items.SetCurrentMode(EPhase::Edit, false);
    items.SetActiveCategory(kAllCategoriesID, true);
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
        items.GetItem(i)->SetQuestionText(Sized("text", 10));
    // Only row 1 is selected; row 0 keeps its 10 as the check that unselected rows stay as they
    // are.
    items.GetGridListItem(1)->SetStatus(qsSelected, true);
    // Cleared here so the IsModified check below can only pass if the size change marked the book
    // modified.
    items.SetModified(false);
    lf::RichDocument view;
    EXPECT_TRUE(SetFontSizeOfSelectedItems(items, &view, 14));
    EXPECT_EQ(Sizes(items.GetGridListItem(0)->GetQuestionText()), std::vector<int>{10});
    EXPECT_EQ(Sizes(items.GetGridListItem(1)->GetQuestionText()), std::vector<int>{14});
    EXPECT_TRUE(items.IsModified());
}

} // namespace
