// Every export tells before it writes what its file will not hold: a book of every kind goes out through
// each writer of the Import/Export table and the handheld database of Save As, is read back into a new book
// and compared question by question; the warning names every loss the comparison finds, and nothing else.
#include "interchange/ExchangeFormats.h"
#include "model/items/Datatypes_Lists.h"
#include "model/storage/ExportLosses.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/TextTrim.h"
#include "tests/model/DatastorageTestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace
{

using lf::test::FillEveryKindBook;
using lf::test::StorageFixture;

enum class ELoss
{
    Kinds,
    Trash,
    Answers,
    Grades,
    Pictures,
    Sounds,
    Explanations,
    Chapters,
    Numbers,
    Names,
    CutNames,
};

const char* NameOf(ELoss loss)
{
    constexpr const char* kNames[] = {"kinds",        "trash",    "answers", "grades", "pictures", "sounds",
                                      "explanations", "chapters", "numbers", "names",  "cut names"};
    return kNames[static_cast<int>(loss)];
}

// Words of the warning that tell of each loss.
const char* WordsOf(ELoss loss)
{
    constexpr const char* kWords[] = {" left out: ",  " in the Trash", " only ",          " grades ",
                                      " picture",     " sound",        " explanation",    " chapter",
                                      "\"#\" number", " name",         " will be cut to "};
    return kWords[static_cast<int>(loss)];
}

std::string Listed(const std::set<ELoss>& losses)
{
    std::string text;
    for (ELoss loss : losses)
        text += std::string(text.empty() ? "" : ", ") + NameOf(loss);
    return "{" + text + "}";
}

std::string Plain(const std::string& stored)
{
    lf::RichDocument view;
    std::string plain;
    GetPlainTextFromXML(stored, view, plain, false);
    std::istringstream words(plain);
    std::string word, text;
    while (words >> word)
        text += (text.empty() ? "" : " ") + word;
    return text;
}

bool Blank(const std::string& text)
{
    return lf::sys::TrimView(text).empty();
}

double GradeValue(const std::string& grade)
{
    double value = 0.0;
    return Blank(grade) ? 1.0 : lf::items::ReadNumber(grade, value) ? value : 0.0;
}

bool HasAnswerList(const CBaseItem& item)
{
    const EQuestionType kind = item.GetQuestionType();
    return kind == EQuestionType::qtMultipleChoice || kind == EQuestionType::qtShortAnswer ||
           kind == EQuestionType::qtNumerical;
}

std::vector<SAnswerItem> AnswersOf(CBaseItem& item)
{
    std::vector<SAnswerItem> answers;
    if (HasAnswerList(item))
        for (std::int32_t i = 0; i < item.GetAnswerCount(); ++i)
            if (SAnswerItem* answer = nullptr;
                item.GetAnswer(i, answer) && answer && !Blank(answer->AnswerText))
                answers.push_back(*answer);
    return answers;
}

std::vector<std::string> FormulaGradesOf(CBaseItem& item)
{
    std::vector<std::string> grades;
    if (CCalculatedItem* calculated = item.GetCalculated())
        for (std::int32_t i = 0; i < calculated->GetAnswerCount(); ++i)
            if (SCalculatedAnswerItem* answer = nullptr; calculated->GetCalculatedAnswer(i, answer) && answer)
                grades.push_back(answer->Correct);
    return grades;
}

std::string ChapterOf(const CItemsArray2& items, const CBaseItem& item)
{
    return item.GetCategoryID() == 0 ? std::string() : items.GetCategoryName(item.GetCategoryID());
}

// What of one question the read-back lost.
void CompareQuestion(const CItemsArray2& beforeBook, CBaseItem& before, const CItemsArray2& afterBook,
                     CBaseItem& after, std::set<ELoss>& seen)
{
    const std::vector<SAnswerItem> answersBefore = AnswersOf(before);
    const std::vector<SAnswerItem> answersAfter = AnswersOf(after);
    if (answersAfter.size() < answersBefore.size())
        seen.insert(ELoss::Answers);
    for (const SAnswerItem& back : answersAfter)
        for (const SAnswerItem& written : answersBefore)
            if (Plain(written.AnswerText) == Plain(back.AnswerText) &&
                GradeValue(written.Correct) != GradeValue(back.Correct))
                seen.insert(ELoss::Grades);
    const std::vector<std::string> formulasBefore = FormulaGradesOf(before);
    const std::vector<std::string> formulasAfter = FormulaGradesOf(after);
    for (std::size_t i = 0; i < std::min(formulasBefore.size(), formulasAfter.size()); ++i)
        if (GradeValue(formulasBefore[i]) != GradeValue(formulasAfter[i]))
            seen.insert(ELoss::Grades);

    if ((!Blank(before.GetImageToDisplay()) && Blank(after.GetImageToDisplay())) ||
        (TextHoldsPicture(before.GetQuestionText()) && !TextHoldsPicture(after.GetQuestionText())))
        seen.insert(ELoss::Pictures);
    if (!Blank(before.GetAudioFileName()) && Blank(after.GetAudioFileName()))
        seen.insert(ELoss::Sounds);
    if (!Plain(before.GetGeneralFeedback()).empty() && Plain(after.GetGeneralFeedback()).empty())
        seen.insert(ELoss::Explanations);
    if (!Blank(before.GetLayersStr()) &&
        lf::sys::Trim(before.GetLayersStr()) != lf::sys::Trim(after.GetLayersStr()))
        seen.insert(ELoss::Numbers);
    if (HasGivenName(before) && before.GetName() != after.GetName())
        seen.insert(ELoss::Names);
    const std::string chapterBefore = ChapterOf(beforeBook, before);
    const std::string chapterAfter = ChapterOf(afterBook, after);
    if (!before.TestStatus(qsInTrash) && !chapterBefore.empty() && chapterAfter != chapterBefore)
        seen.insert(!chapterAfter.empty() && chapterBefore.starts_with(chapterAfter) ? ELoss::CutNames
                                                                                     : ELoss::Chapters);
}

// What the book read back lost of the book written: each question read back is paired with the written one
// of its text (else the next of its kind), and a written question without a pair is left out.
std::set<ELoss> SeenLosses(CItemsArray2& before, CItemsArray2& after)
{
    std::vector<CBaseItem*> written;
    for (std::int32_t i = 0; i < before.GetCount(); ++i)
        if (!before.GetItem(i)->TestStatus(qsDeleted))
            written.push_back(before.GetItem(i));
    std::vector<CBaseItem*> pairOf(written.size(), nullptr);
    std::vector<CBaseItem*> unpaired;
    for (std::int32_t i = 0; i < after.GetCount(); ++i)
    {
        CBaseItem* back = after.GetItem(i);
        bool paired = false;
        for (std::size_t w = 0; w < written.size() && !paired; ++w)
            if (!pairOf[w] && written[w]->GetQuestionType() == back->GetQuestionType() &&
                Plain(written[w]->GetQuestionText()) == Plain(back->GetQuestionText()))
            {
                pairOf[w] = back;
                paired = true;
            }
        if (!paired)
            unpaired.push_back(back);
    }
    for (CBaseItem* back : unpaired)
        for (std::size_t w = 0; w < written.size(); ++w)
            if (!pairOf[w] && !written[w]->TestStatus(qsInTrash) &&
                written[w]->GetQuestionType() == back->GetQuestionType())
            {
                pairOf[w] = back;
                break;
            }

    // A kind read back is a kind the format holds: a question of it that did not come back was left out
    // for being in the Trash.
    std::set<EQuestionType> kindsHeld;
    for (std::int32_t i = 0; i < after.GetCount(); ++i)
        kindsHeld.insert(after.GetItem(i)->GetQuestionType());
    std::set<ELoss> seen;
    for (std::size_t w = 0; w < written.size(); ++w)
    {
        if (!pairOf[w])
            seen.insert(kindsHeld.contains(written[w]->GetQuestionType()) && written[w]->TestStatus(qsInTrash)
                            ? ELoss::Trash
                            : ELoss::Kinds);
        else
            CompareQuestion(before, *written[w], after, *pairOf[w], seen);
    }
    return seen;
}

std::set<ELoss> NamedLosses(const SExportLosses& losses)
{
    std::set<ELoss> named;
    const auto name = [&named](bool any, ELoss loss)
    {
        if (any)
            named.insert(loss);
    };
    name(!losses.leftOutByKind.empty(), ELoss::Kinds);
    name(losses.leftOutInTrash > 0, ELoss::Trash);
    name(losses.questionsLosingAnswers > 0, ELoss::Answers);
    name(losses.questionsLosingGradeSizes > 0, ELoss::Grades);
    name(losses.questionsLosingPictures > 0, ELoss::Pictures);
    name(losses.questionsLosingSounds > 0, ELoss::Sounds);
    name(losses.questionsLosingExplanations > 0, ELoss::Explanations);
    name(losses.questionsLosingChapters > 0 || !losses.droppedChapters.empty(), ELoss::Chapters);
    name(losses.questionsLosingNumbers > 0, ELoss::Numbers);
    name(losses.questionsLosingNames > 0, ELoss::Names);
    name(!losses.cutNames.empty(), ELoss::CutNames);
    return named;
}

// The book of every kind, with what it lacks for the losses of grades and pictures: a question with part
// grades, a penalty and a grade outside the grade table, and a picture in its text.
void FillBook(CItemsArray2& items)
{
    FillEveryKindBook(items);
    lf::RichDocument doc;
    doc.content.AddText("Which part?", 0, 0, true);
    doc.content.AddPicture(
        {std::string("\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00"
                     "\x00\x01\x00\x00\x00\x01\x08\x04\x00\x00\x00\xB5\x1C\x0C\x02\x00\x00\x00"
                     "\x0B\x49\x44\x41\x54\x78\xDA\x63\x64\x60\x00\x00\x00\x06\x00\x02\x30\x81"
                     "\xD0\x2F\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82",
                     68),
         "png"},
        0, 0, 0, false);
    std::string text;
    GetXMLFormRE(text, doc);
    lf::test::BookBuilder(items)
        .chapter("Biology")
        .multipleChoice(text, {"half", "whole", "none", "odd", "minus"}, 1)
        .name("Partly");
    CBaseItem* partly = items.GetItem(items.GetCount() - 1);
    const char* grades[] = {"0.5", "1", "0", "0.42", "-0.5"};
    for (std::int32_t i = 0; i < partly->GetAnswerCount(); ++i)
        if (SAnswerItem* answer = nullptr; partly->GetAnswer(i, answer) && answer)
            answer->Correct = grades[i];
}

struct SWrittenBook
{
    std::string name;
    EExportFormat holds;
    // Writes the open book of storage to the file; reads the file into the open book of the other.
    std::function<bool(CDataStorage&, const std::string&)> write;
    std::function<bool(CDataStorage&, const std::string&)> read;
    std::string fileName;
};

std::vector<SWrittenBook> WrittenBooks()
{
    std::vector<SWrittenBook> books;
    for (const lf::SExchangeFormat& row : lf::ExchangeFormatTable())
        if (row.write)
            books.push_back(
                {row.name, row.writeHolds, row.write, row.read, lf::WrittenFileName(row, "book")});
    books.push_back({"Save As .pdb", EExportFormat::HandheldDatabase,
                     [](CDataStorage& storage, const std::string& file)
                     { return storage.SaveBookAs(file, false); },
                     [](CDataStorage& storage, const std::string& file) { return storage.AppendBook(file); },
                     "book.pdb"});
    return books;
}

TEST(ExportLossesReadBack, EveryWarningNamesWhatItsReadBackLoses)
{
    const std::unique_ptr<IExchangeFormats> formats = lf::MakeExchangeFormats();
    for (const SWrittenBook& format : WrittenBooks())
    {
        SCOPED_TRACE(format.name);
        lf::RichDocument views[4];
        StorageFixture out;
        out.storage.SetRichViews(&views[0], &views[1]);
        out.storage.SetExchangeFormats(formats.get());
        ASSERT_TRUE(out.storage.OpenBook(out.dir.file("every.lnf")));
        CItemsArray2& items = *out.storage.GetItemsPtr2();
        FillBook(items);

        const SExportLosses losses = CountExportLosses(items, format.holds);
        const std::string warning = DescribeExportLosses(losses);
        const std::string file = out.dir.file(format.fileName);
        ASSERT_TRUE(format.write(out.storage, file));

        StorageFixture in;
        in.storage.SetRichViews(&views[2], &views[3]);
        in.storage.SetExchangeFormats(formats.get());
        ASSERT_TRUE(in.storage.OpenBook(in.dir.file("back.lnf")));
        CItemsArray2& back = *in.storage.GetItemsPtr2();
        back.Clear();
        ASSERT_TRUE(format.read(in.storage, file));

        const std::set<ELoss> seen = SeenLosses(items, back);
        EXPECT_EQ(Listed(NamedLosses(losses)), Listed(seen)) << warning;
        for (ELoss loss : seen)
            EXPECT_NE(warning.find(WordsOf(loss)), std::string::npos) << NameOf(loss) << " in:\n" << warning;
        EXPECT_EQ(warning.empty(), seen.empty()) << warning;
        // The count the message after the export gives is the count read back.
        EXPECT_EQ(losses.written, back.GetCount());
    }
}

} // namespace
