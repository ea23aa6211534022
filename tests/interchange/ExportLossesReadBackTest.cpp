// Every export tells before it writes what its file will not hold: a book of every kind, and books whose
// texts only look like they hold something, go out through each writer of the Import/Export table, the
// handheld database and the reader book of Save As and the list window's copies, are read back into a new
// book (the copies through the list's paste) and compared question by question; the warning counts every loss
// the comparison finds, question for question, and nothing else.
#include "interchange/DelimitedText.h"
#include "interchange/ExchangeFormats.h"
#include "model/items/Datatypes_Lists.h"
#include "model/storage/ExportLosses.h"
#include "model/storage/XmlUtils.h"
#include "model/support/Folders.h"
#include "model/support/Utils.h"
#include "platform/qt/Pictures.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/Clipboard.h"
#include "platform/sys/TextTrim.h"
#include "tests/model/DatastorageTestSupport.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <iterator>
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
    LineBreaks,
    Tables,
};

const char* NameOf(ELoss loss)
{
    constexpr const char* kNames[] = {"kinds",     "trash",        "answers",  "grades",  "pictures",
                                      "sounds",    "explanations", "chapters", "numbers", "names",
                                      "cut names", "line breaks",  "tables"};
    return kNames[static_cast<int>(loss)];
}

// Words of the warning that tell of each loss.
const char* WordsOf(ELoss loss)
{
    constexpr const char* kWords[] = {" left out: ",  " in the Trash", " only ",           " grades ",
                                      " picture",     " sound",        " explanation",     " chapter",
                                      "\"#\" number", " name",         " will be cut to ", " line breaks ",
                                      " tables"};
    return kWords[static_cast<int>(loss)];
}

// Each loss with the number of questions that suffer it.
using LossCounts = std::map<ELoss, std::int32_t>;

std::string Listed(const LossCounts& losses)
{
    std::string text;
    for (const auto& [loss, count] : losses)
        if (count > 0)
            text += std::string(text.empty() ? "" : ", ") + NameOf(loss) + " " + std::to_string(count);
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

// The pictures a stored text shows, read as the views read it (no picture is fetched).
std::size_t PicturesIn(const std::string& stored)
{
    lf::RichDocument view;
    SetXMLToRE(stored, view, true, true, false, {});
    return static_cast<std::size_t>(std::count_if(view.content.items.begin(), view.content.items.end(),
                                                  [](const lf::SRichItem& item)
                                                  { return item.IsPicture(); }));
}

// The answers that show something: a word or a picture.
std::vector<SAnswerItem> AnswersOf(CBaseItem& item)
{
    std::vector<SAnswerItem> answers;
    if (HasAnswerList(item))
        for (std::int32_t i = 0; i < item.GetAnswerCount(); ++i)
            if (SAnswerItem* answer = nullptr;
                item.GetAnswer(i, answer) && answer &&
                (!Plain(answer->AnswerText).empty() || PicturesIn(answer->AnswerText) > 0))
                answers.push_back(*answer);
    return answers;
}

// The line breaks between the characters of a stored text's plain text (a CR LF pair is one).
std::size_t LineBreaksIn(const std::string& stored)
{
    lf::RichDocument view;
    std::string plain;
    GetPlainTextFromXML(stored, view, plain, true);
    const std::string_view text = lf::sys::TrimView(plain);
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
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

// The picture to display as the book shows it: a file found where the book looks for it.
std::size_t PictureToDisplay(const CBaseItem& item, const std::string& bookFile)
{
    std::string path = item.GetImageToDisplay();
    if (Blank(path))
        return 0;
    ResolveMediaFileName(path, bookFile);
    return !path.empty() && std::filesystem::is_regular_file(path) ? 1 : 0;
}

// What of one question the read-back lost (the books' files: where their pictures are looked for).
void CompareQuestion(const CItemsArray2& beforeBook, CBaseItem& before, const CItemsArray2& afterBook,
                     CBaseItem& after, const std::string& beforeFile, const std::string& afterFile,
                     std::set<ELoss>& seen)
{
    const std::vector<SAnswerItem> answersBefore = AnswersOf(before);
    const std::vector<SAnswerItem> answersAfter = AnswersOf(after);
    if (answersAfter.size() < answersBefore.size())
        seen.insert(ELoss::Answers);
    for (const SAnswerItem& back : answersAfter)
        for (const SAnswerItem& written : answersBefore)
            if (Plain(written.AnswerText) == Plain(back.AnswerText))
            {
                if (GradeValue(written.Correct) != GradeValue(back.Correct))
                    seen.insert(ELoss::Grades);
                if (LineBreaksIn(back.AnswerText) < LineBreaksIn(written.AnswerText))
                    seen.insert(ELoss::LineBreaks);
            }
    // A table whose words did not come back was left out; one whose words came back on fewer lines lost
    // its rows' line breaks, as any other text that came back on fewer lines.
    const auto words = [](const std::string& stored)
    {
        std::istringstream text(Plain(stored));
        return static_cast<std::size_t>(
            std::distance(std::istream_iterator<std::string>(text), std::istream_iterator<std::string>()));
    };
    if (TextHoldsTable(before.GetQuestionText()) &&
        words(after.GetQuestionText()) < words(before.GetQuestionText()))
        seen.insert(ELoss::Tables);
    else if (LineBreaksIn(after.GetQuestionText()) < LineBreaksIn(before.GetQuestionText()) ||
             (!Plain(after.GetGeneralFeedback()).empty() &&
              LineBreaksIn(after.GetGeneralFeedback()) < LineBreaksIn(before.GetGeneralFeedback())))
        seen.insert(ELoss::LineBreaks);
    const std::vector<std::string> formulasBefore = FormulaGradesOf(before);
    const std::vector<std::string> formulasAfter = FormulaGradesOf(after);
    for (std::size_t i = 0; i < std::min(formulasBefore.size(), formulasAfter.size()); ++i)
        if (GradeValue(formulasBefore[i]) != GradeValue(formulasAfter[i]))
            seen.insert(ELoss::Grades);

    // The reader book shows the picture to display inside the question's text.
    const auto pictures = [](const CBaseItem& item, const std::string& bookFile)
    { return PictureToDisplay(item, bookFile) + PicturesIn(item.GetQuestionText()); };
    if (pictures(before, beforeFile) > pictures(after, afterFile))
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

// What the book read back lost of the questions written (taken: those of before a copy takes, else every
// one): each question read back is paired with the written one of its text (else the next of its kind),
// and a written question without a pair is left out.
LossCounts SeenLosses(CItemsArray2& before, CItemsArray2& after, const std::string& beforeFile,
                      const std::string& afterFile, const std::function<bool(const CBaseItem&)>& taken)
{
    std::vector<CBaseItem*> written;
    for (std::int32_t i = 0; i < before.GetCount(); ++i)
        if (!before.GetItem(i)->TestStatus(qsDeleted) && taken(*before.GetItem(i)))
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
    LossCounts seen;
    for (std::size_t w = 0; w < written.size(); ++w)
    {
        std::set<ELoss> lost;
        if (!pairOf[w])
            lost.insert(kindsHeld.contains(written[w]->GetQuestionType()) && written[w]->TestStatus(qsInTrash)
                            ? ELoss::Trash
                            : ELoss::Kinds);
        else
            CompareQuestion(before, *written[w], after, *pairOf[w], beforeFile, afterFile, lost);
        for (ELoss loss : lost)
            ++seen[loss];
    }
    // The warning names the chapters it cuts or drops, not their questions.
    for (ELoss byChapter : {ELoss::CutNames})
        if (seen.contains(byChapter))
            seen[byChapter] = 1;
    return seen;
}

LossCounts NamedLosses(const SExportLosses& losses)
{
    LossCounts named;
    const auto name = [&named](std::int32_t count, ELoss loss)
    {
        if (count > 0)
            named[loss] = count;
    };
    std::int32_t leftOut = 0;
    for (const auto& [kind, count] : losses.leftOutByKind)
        leftOut += count;
    name(leftOut, ELoss::Kinds);
    name(losses.leftOutInTrash, ELoss::Trash);
    name(losses.questionsLosingAnswers, ELoss::Answers);
    name(losses.questionsLosingGradeSizes, ELoss::Grades);
    name(losses.questionsLosingPictures, ELoss::Pictures);
    name(losses.questionsLosingSounds, ELoss::Sounds);
    name(losses.questionsLosingExplanations, ELoss::Explanations);
    name(losses.questionsLosingChapters, ELoss::Chapters);
    name(losses.questionsLosingNumbers, ELoss::Numbers);
    name(losses.questionsLosingNames, ELoss::Names);
    name(losses.cutNames.empty() ? 0 : 1, ELoss::CutNames);
    name(losses.questionsLosingLineBreaks, ELoss::LineBreaks);
    name(losses.questionsLosingTables, ELoss::Tables);
    return named;
}

// A picture of one pixel.
const std::string kPng("\x89\x50\x4E\x47\x0D\x0A\x1A\x0A\x00\x00\x00\x0D\x49\x48\x44\x52\x00\x00"
                       "\x00\x01\x00\x00\x00\x01\x08\x04\x00\x00\x00\xB5\x1C\x0C\x02\x00\x00\x00"
                       "\x0B\x49\x44\x41\x54\x78\xDA\x63\x64\x60\x00\x00\x00\x06\x00\x02\x30\x81"
                       "\xD0\x2F\x00\x00\x00\x00\x49\x45\x4E\x44\xAE\x42\x60\x82",
                       68);

// The book of every kind, with what it lacks for the losses of grades and pictures: a question with part
// grades, a penalty and a grade outside the grade table, and a picture in its text.
void FillBook(CItemsArray2& items)
{
    FillEveryKindBook(items);
    lf::RichDocument doc;
    doc.content.AddText("Which part?", 0, 0, true);
    doc.content.AddPicture({kPng, "png"}, 0, 0, 0, false);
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
    // Texts of several lines: a question of two paragraphs with a table, an explanation of two lines.
    lf::RichDocument lines;
    lines.content.AddText("Which row?", 0, 0, true);
    lines.content.AddText("Look below.", 0, 0, true);
    lf::RichTable table(2, 2);
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 2; ++col)
            table.Cell(row, col).content.AddText(row == 0 ? "first" : "second", 0, 0, true);
    lines.content.AddTable(std::move(table), "", 0);
    std::string linesText;
    GetXMLFormRE(linesText, lines);
    lf::test::BookBuilder(items).multipleChoice(linesText, {"one", "two"}, 0).name("Lines");
    items.GetItem(items.GetCount() - 1)->SetGeneralFeedback("Because\r\nof this.");
    // A book reading a file numbers its new questions "1", "2", ... itself: numbers it would not make
    // tell a number the file kept from one it lost.
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
        if (CBaseItem* item = items.GetItem(i); !Blank(item->GetLayersStr()))
            item->SetLayersStr("9." + lf::sys::Trim(item->GetLayersStr()));
}

struct SWrittenBook
{
    std::string name;
    EExportFormat holds;
    // Writes the open book of storage to the file; reads the file into the open book of the other.
    std::function<bool(CDataStorage&, const std::string&)> write;
    std::function<bool(CDataStorage&, const std::string&)> read;
    std::string fileName;
    ELossScope scope = ELossScope::Book;
};

// The reader book as a reader shows it, made a book again: each question with its chapter, its text and
// pictures (the picture to display among them), its answers ticked or not, and its explanation.
bool ReadReaderBook(CDataStorage& storage, const std::string& file)
{
    pugi::xml_document doc;
    if (!doc.load_file(file.c_str()))
        return false;
    CItemsArray2& items = *storage.GetItemsPtr2();
    const pugi::xml_node book = doc.child("book");
    std::map<std::string, std::int32_t> chapters{{"0", 0}};
    for (pugi::xml_node chapter : book.child("chapters").children("chapter"))
        if (std::string(chapter.attribute("id").value()) != "0")
            chapters[chapter.attribute("id").value()] =
                items.GetCategoryIDAt(items.GetOrAddCategoryByName(chapter.child_value()));
    const auto cellsText = [](pugi::xml_node cells)
    {
        lf::RichDocument text;
        for (pugi::xml_node cell : cells.children("tc"))
        {
            if (*cell.child_value("t"))
                text.content.AddText(cell.child_value("t"), 0, 0, false);
            if (*cell.child_value("img"))
                text.content.AddPicture({kPng, "png"}, 0, 0, 0, false);
        }
        std::string stored;
        GetXMLFormRE(stored, text);
        return stored;
    };
    for (pugi::xml_node question : book.child("questions").children("question"))
    {
        lf::test::BookBuilder(items).multipleChoice(cellsText(question.child("q")), {}, -1);
        CBaseItem* item = items.GetItem(items.GetCount() - 1);
        item->SetCategoryID(chapters.at(question.attribute("chapter").value()));
        item->SetGeneralFeedback(cellsText(question.child("x")));
        std::int32_t id = 0;
        for (pugi::xml_node answer : question.children("a"))
        {
            SAnswerItem back;
            back.ID = id++;
            back.AnswerText = cellsText(answer);
            back.Correct = std::string(answer.attribute("checked").value()) == "1" ? "1" : "0";
            item->AddAnswer(back);
        }
    }
    return true;
}

// The list's paste of copied lines, row by row as the list window reads them: spreadsheet rows split as
// quoted cells, flash-card lines at every tab.
bool PasteCopiedLines(CDataStorage& storage, bool quotedCells)
{
    const CStringArray lines = SplitTextLines(lf::sys::CurrentClipboard().Data(lf::sys::kClipboardText));
    for (std::int32_t i = 0; i < lines.GetSize(); ++i)
    {
        CStringArray fields;
        if (quotedCells ? !SplitDelimitedRow(lines[i], &lines, &i, "\t", &fields)
                        : !SplitTextBySeparator(lines[i], &fields, "\t"))
            return false;
        if (!storage.AddQuestionFromFields(fields, storage.GetItemsPtr2(), EQuestionType::qtMultipleChoice,
                                           -1, false))
            return false;
    }
    return true;
}

// The rows of the question list, every one highlighted, as Select All leaves them.
void HighlightEveryRow(CItemsArray2& items)
{
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
        items.GetItem(i)->SetStatus(qsSelected, true);
    items.SetCurrentMode(eamEditMode, false);
    items.SetActiveCategory(kAllCategoriesID, false);
    items.SetFilterQuestion(true);
}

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
    books.push_back({"Save As .lnf2", EExportFormat::ReaderBook,
                     [](CDataStorage& storage, const std::string& file)
                     { return storage.SaveBookAs(file, false); },
                     ReadReaderBook, "book.lnf2"});
    // The list window's copy-as items: what each copies, and the paste it is read back with.
    const struct
    {
        const char* name;
        bool excel;
        bool withExplanation;
    } copies[] = {{"Copy MS Excel Q A", true, false},
                  {"Copy MS Excel Q A X", true, true},
                  {"Copy FlashCardExchange", false, true},
                  {"Copy Quizlet", false, false}};
    for (const auto& copy : copies)
        books.push_back({copy.name,
                         copy.excel ? (copy.withExplanation ? EExportFormat::DelimitedTextWithExplanation
                                                            : EExportFormat::DelimitedText)
                                    : (copy.withExplanation ? EExportFormat::OneLineTextWithExplanation
                                                            : EExportFormat::OneLineText),
                         [copy](CDataStorage& storage, const std::string&)
                         {
                             CItemsArray2& items = *storage.GetItemsPtr2();
                             return copy.excel
                                        ? storage.CopyToClipboardForExcel(&items, "\t", copy.withExplanation)
                                        : storage.CopyToClipboardForFlashCardExchange(&items, "\t",
                                                                                      copy.withExplanation);
                         },
                         [copy](CDataStorage& storage, const std::string&)
                         { return PasteCopiedLines(storage, copy.excel); },
                         "", ELossScope::HighlightedRows});
    return books;
}

// The books written: one of every kind, and books whose texts look as though they held what they do not
// (an explanation or an answer of no characters, a plain text with "<img" in it).
struct SSourceBook
{
    const char* name;
    const char* dataFile; // empty: the book of every kind
};

constexpr SSourceBook kSourceBooks[] = {
    {"every kind", ""},
    {"explanations without characters", "fuzz/exportloss-emptyexpl-1.lnf"},
    {"plain text reading like a picture", "fuzz/exportloss-imgtext-1.lnf"},
    {"answers without characters", "fuzz/exportloss-emptyanswer-1.lnf"},
};

TEST(ExportLossesReadBack, EveryWarningCountsWhatItsReadBackLoses)
{
    const lf::qt::PictureRaster raster;
    const std::unique_ptr<IExchangeFormats> formats = lf::MakeExchangeFormats(&raster);
    lf::sys::MemoryClipboard clipboard;
    lf::sys::SetClipboard(&clipboard);
    for (const SSourceBook& source : kSourceBooks)
        for (const SWrittenBook& format : WrittenBooks())
        {
            SCOPED_TRACE(std::string(source.name) + ", " + format.name);
            lf::RichDocument views[4];
            StorageFixture out;
            out.storage.SetRichViews(&views[0], &views[1]);
            out.storage.SetExchangeFormats(formats.get());
            std::string bookFile = out.dir.file("every.lnf");
            if (*source.dataFile)
                std::filesystem::copy_file(lf::test::DataFile(source.dataFile), bookFile);
            ASSERT_TRUE(out.storage.OpenBook(bookFile));
            CItemsArray2& items = *out.storage.GetItemsPtr2();
            if (!*source.dataFile)
            {
                FillBook(items);
                // The picture to display is there, for the formats that carry its file.
                std::filesystem::create_directories(out.dir.file("every/pics"));
                lf::test::WriteFile(out.dir.file("every/pics/cell.png"), kPng);
            }
            HighlightEveryRow(items);

            const SExportLosses losses = CountExportLosses(items, format.holds, format.scope);
            const std::string warning = DescribeExportLosses(losses);
            const std::string file = out.dir.file(format.fileName.empty() ? "unused" : format.fileName);
            ASSERT_TRUE(format.write(out.storage, file));

            StorageFixture in;
            in.storage.SetRichViews(&views[2], &views[3]);
            in.storage.SetExchangeFormats(formats.get());
            const std::string backFile = in.dir.file("back.lnf");
            ASSERT_TRUE(in.storage.OpenBook(backFile));
            CItemsArray2& back = *in.storage.GetItemsPtr2();
            back.Clear();
            ASSERT_TRUE(format.read(in.storage, file));

            const LossCounts seen =
                SeenLosses(items, back, bookFile, backFile,
                           [&format](const CBaseItem& item)
                           { return format.scope == ELossScope::Book || IsHighlightedRow(item); });
            EXPECT_EQ(Listed(NamedLosses(losses)), Listed(seen)) << warning;
            for (const auto& [loss, count] : seen)
                EXPECT_NE(warning.find(WordsOf(loss)), std::string::npos) << NameOf(loss) << " in:\n"
                                                                          << warning;
            EXPECT_EQ(warning.empty(), seen.empty()) << warning;
            // The count the message after the export gives is the count read back.
            EXPECT_EQ(losses.written, back.GetCount());
        }
    lf::sys::SetClipboard(nullptr);
}

} // namespace
