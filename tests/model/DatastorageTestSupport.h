// What the book storage tests share: a storage with captured status texts and warnings, and a book that
// holds every kind of question with chapters, marks, the Trash, user answers, units and data sets.
#pragma once

#include "model/items/Datatypes_Kinds.h"
#include "model/storage/Datastorage.h"
#include "tests/model/BookBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lf::test
{

// Implements the status, message and event-pump hooks by recording each call, so a test can
// compare the exact sequence of texts the storage produced; one object serves all three hooks.
class CapturedSinks : public IStatusTextSink, public IMessageSink, public IEventPump
{
public:
    void SetStatusText(const std::string& text) override { statusTexts.push_back(text); }
    void ShowWarning(const std::string& text) override { warnings.push_back(text); }
    void ProcessPendingEvents() override { ++pumped; }

    // Texts in call order, empty ones included: the tests expect an entry of "" after a failed
    // save or load, so an empty text counts in the sequence like any other.
    std::vector<std::string> statusTexts;
    std::vector<std::string> warnings;
    // Counts ProcessPendingEvents calls; the storage's event pumping does nothing else here.
    int pumped = 0;
};

// A storage wired to captured sinks, in a book environment with a fixed clock and a scratch log.
struct StorageFixture
{
    StorageFixture()
    {
        // The storage keeps these pointers for later calls, so sinks must outlive it; members are
        // destroyed in reverse order, so storage goes before sinks.
        storage.SetStatusBar(&sinks);
        storage.SetMessageSink(&sinks);
        storage.SetEventPump(&sinks);
    }

    BookEnvironment env;
    TempDir dir;
    CapturedSinks sinks;
    // Declared after env because it is built from env.prefs: members are constructed in
    // declaration order, so moving this line above env would hand the storage preferences that do
    // not exist yet.
    CDataStorage storage{env.prefs};
};

// Fills items with one question of every kind and the features the book file carries.
inline void FillEveryKindBook(CItemsArray2& items)
{
    // The builder appends to items, and last() gives the question it just added; each static_cast
    // below is right only because it follows the builder call that made that kind.
    BookBuilder book(items);
    book.chapter("Biology");
    // Added with 0 and parent 1, this chapter is later found as chapter 2 under parent 1 by the
    // round trip test, with the markup characters of its description intact.
    SCategoryInfo sub{0, 1, "Cells", "Inside <the> cell & more"};
    items.AddCategory(sub, true, false);

    // The question text holds markup and quotes, and the third answer holds "]]>", which would end
    // a CDATA section; the round trip test reads that answer back unchanged.
    book.multipleChoice("<LFDRoot>rich & \"quoted\"</LFDRoot>", {"Paris", "Rome", "a]]>b"}, 0)
        .name("choice")
        .layer("1.2")
        .marked()
        .cycles(3)
        .answered(true);
    auto* choice = static_cast<CMultipleChoiceItem*>(book.last());
    choice->SetFeedbackForAnyCorrectResponse("Well done");
    choice->SetFeedbackForAnyIncorrectResponse("line one\r\nline two");
    choice->SetLetMultipleAnswers(0);
    choice->SetNumberAnswerType(2);
    choice->SetShuffle(1);
    choice->SetFormatQAXData(200); // written as -56
    choice->SetEncryptionMethod(255);
    // Two "]]>", one at the very end, so this text cannot stand in a single CDATA section as it
    // is.
    choice->SetGeneralFeedback("split ]]> in the middle ]]>");
    choice->SetKeywords("cells; organelles");
    choice->SetImageToDisplay("pics\\cell.png");
    choice->SetAudioFileName("/home/a/sound.wav");
    choice->SetID_Str("Q-1");

    book.trueFalse("The sky is blue", true).answered(false);
    static_cast<CTrueFalseItem*>(book.last())->SetFeedbackForTheResponseFalse("It is blue");
    book.description("Read this first").trashed();
    book.essay("Explain osmosis").essayAnswer("Water moves", "1");
    book.unfiled();
    book.item(EQuestionType::qtShortAnswer, "Capital of France?");
    {
        // A short answer with a wildcard answer text and a stored user answer, so both the answer
        // list and the common user answer section carry values.
        auto* shortAnswer = static_cast<CShortAnswerItem*>(book.last());
        shortAnswer->SetCaseSensitivity(1);
        SAnswerItem a;
        a.ID = 7;
        a.AnswerText = "Par*";
        a.Correct = "1";
        a.Feedback = "Yes";
        shortAnswer->AddAnswer(a);
        SCommonUserAnswerInfo info;
        info.TimeAnswer = 42;
        info.UserAnswer = "paris";
        shortAnswer->SetCommonUserAnswerInfo(info);
    }
    book.matching("Match them", {{"H2O", "water"}, {"NaCl", "salt"}});
    static_cast<CMatchingItem*>(book.last())->SetShuffle(1);

    book.item(EQuestionType::qtCalculated, "Area of {a} by {b}");
    {
        auto* calculated = static_cast<CCalculatedItem*>(book.last());
        SCalculatedAnswerItem answer;
        answer.ID = 1;
        answer.AnswerFormula = "{a}*{b}";
        answer.Correct = "1";
        answer.Feedback = "Multiply";
        answer.FormulaParams.Tolerance = "0.01";
        answer.FormulaParams.ToleranceType = 1;
        answer.FormulaParams.CorrectAnswerLength = 2;
        answer.FormulaParams.CorrectAnswerFormat = 1;
        // SetVariableRange gives the variable its name and range; the values added below are the
        // data set rows.
        SetVariableRange(answer, "a", "1", "10");
        SetVariableRange(answer, "b", "2.5", "7");
        // a gets 2 values and b gets 3; a row needs a value for both, so 2 rows are complete and
        // the round trip test reads a data set size of 2.
        answer.Variables[0].Values.Add("3.1");
        answer.Variables[0].Values.Add("4.2");
        answer.Variables[1].Values.Add("5.5");
        answer.Variables[1].Values.Add("6.6");
        answer.Variables[1].Values.Add("7.7"); // beyond the complete rows: not written
        calculated->AddCalculatedAnswer(answer);
        calculated->AddUnit(SUnitItem{"1", "m2"});
        SCommonUserAnswerInfo info;
        info.UserAnswer = "17.05";
        info.UserAnswerAdditionalInfo = "0";
        calculated->SetCommonUserAnswerInfo(info);
    }
    book.item(EQuestionType::qtNumerical, "Speed of light in km/s?");
    {
        auto* numerical = static_cast<CNumericalItem*>(book.last());
        SAnswerItem a;
        a.ID = 1;
        a.AnswerText = "300000";
        a.Correct = "1";
        a.Tolerance = "500";
        numerical->AddAnswer(a);
        // Two units here against the calculated question's one, so a unit list with more than one
        // entry is written.
        numerical->AddUnit(SUnitItem{"1", "km/s"});
        numerical->AddUnit(SUnitItem{"1000", "m/s"});
    }
    // No answers and no units: this question writes the empty lists, as the layout test shows for
    // a numerical.
    book.item(EQuestionType::qtNumerical, "Without units");
    book.item(EQuestionType::qtRandomShortAnswerMatching, "Draw some");
    static_cast<CRandomShortAnswerMatchingItem*>(book.last())->SetNumberOfQuestionsToSelect(5);
    book.item(EQuestionType::qtEmbedded, "{1:SHORTANSWER:=Berlin}");
    // A negative creation time, for a field the reader takes as a signed 64-bit number.
    book.item(EQuestionType::qtDescription, "Negative times").created(-5);
    // An empty grade and a long penalty text; the byte-for-byte round trip needs both back exactly
    // as written.
    book.last()->SetDefaultQuestionGrade("");
    book.last()->SetPenaltyFactor("0.3333333");

    // The book stands for every kind the book file holds: a new kind gets its question here.
    for (const EQuestionType kind : kQuestionTypes)
    {
        bool held = false;
        // held stays true once set, so the rest of the scan cannot clear it.
        for (std::int32_t i = 0; i < items.GetCount(); ++i)
            held = held || items.GetItem(i)->GetQuestionType() == kind;
        // EXPECT, not ASSERT, so the filling finishes and each missing kind is reported by its own
        // failure.
        EXPECT_TRUE(held) << "FillEveryKindBook holds no question of kind " << QuestionTypeCode(kind)
                          << ": add one";
    }
}

} // namespace lf::test
