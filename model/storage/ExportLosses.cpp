/*
 * Decides, before a book is written in another format, what that format will leave out or change,
 * and turns the counts into a message for the user. HoldsOf says what each format keeps.
 * CountExportLosses walks the items, either the whole book or the highlighted grid rows, and sorts
 * each question into written, left out by kind, or left out in the Trash. For each written
 * question, CountQuestionLosses checks every feature the format lacks by reading the question's
 * stored texts as rich text. For the handheld database it also builds the records the writer would
 * build, to collect the chapter names that get cut or dropped. DescribeExportLosses then turns the
 * counts into one line per kind of loss.
 */
#include "model/storage/ExportLosses.h"

#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/items/Datatypes_Lists.h"
#include "model/items/Grades.h"
#include "model/storage/Itemsarrayrecords.h"
#include "model/storage/Palmdatabase.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/NumberText.h"
#include "platform/sys/TextCase.h"
#include "platform/sys/TextTrim.h"

#include <algorithm>

// Each case sets only the flags the format keeps; every field not named keeps its default, which
// is false, or All for answers and grades.
SFormatHolds HoldsOf(EExportFormat format)
{
    switch (format)
    {
    // None shares ContentBook's row, so a count for None reports no loss at all.
    case EExportFormat::None:
    case EExportFormat::ContentBook:
        return {.everyKind = true,
                .trash = true,
                .pictures = true,
                .pictureToDisplay = true,
                .sounds = true,
                .explanations = true,
                .chapters = true,
                .numbers = true,
                .names = true};
    case EExportFormat::HandheldDatabase:
        // Plain texts and no picture or sound name; the Trash is a category of its own.
        return {.trash = true,
                .answers = EAnswersHeld::FirstFive,
                .grades = EGradesHeld::RightOrWrong,
                .explanations = true,
                .chapters = true,
                .numbers = true};
    case EExportFormat::ReaderBook:
        // The picture to display goes in as the question's last picture; a reader's cell holds text and
        // pictures, no table.
        return {.grades = EGradesHeld::RightOrWrong,
                .pictures = true,
                .pictureToDisplay = true,
                .explanations = true,
                .chapters = true,
                .dropsTables = true};
    case EExportFormat::QuizXml:
        // The pictures inside the texts go beside the file; the picture to display is written by its
        // name alone, which names no file the quiz file's readers have.
        return {.everyKind = true,
                .grades = EGradesHeld::GradeTable,
                .pictures = true,
                .explanations = true,
                .names = true};
    case EExportFormat::DelimitedText:
        return {.answers = EAnswersHeld::OneRightAnswer, .grades = EGradesHeld::RightOrWrong};
    case EExportFormat::DelimitedTextWithExplanation:
        return {.answers = EAnswersHeld::OneRightAnswer,
                .grades = EGradesHeld::RightOrWrong,
                .explanations = true};
    case EExportFormat::OneLineText:
        return {
            .answers = EAnswersHeld::OneRightAnswer, .grades = EGradesHeld::RightOrWrong, .oneLine = true};
    case EExportFormat::OneLineTextWithExplanation:
        return {.answers = EAnswersHeld::OneRightAnswer,
                .grades = EGradesHeld::RightOrWrong,
                .explanations = true,
                .oneLine = true};
    }
    // Reached only for a value outside the listed cases: the result is the defaults,
    // multiple-choice only, with nothing but answers and grades kept.
    return {};
}

// The per-kind counts plus the Trash count. Written questions and the per-question losses are not
// part of this sum.
std::int32_t SExportLosses::LeftOutCount() const
{
    std::int32_t count = leftOutInTrash;
    for (const auto& [kind, n] : leftOutByKind)
        count += n;
    return count;
}

// The written count is left out on purpose, so a format that writes everything unchanged reports
// nothing even when it writes many questions.
bool SExportLosses::Any() const
{
    return LeftOutCount() > 0 || !cutNames.empty() || !droppedChapters.empty() ||
           questionsLosingAnswers > 0 || questionsLosingGradeSizes > 0 || questionsLosingPictures > 0 ||
           questionsLosingSounds > 0 || questionsLosingExplanations > 0 || questionsLosingChapters > 0 ||
           questionsLosingNumbers > 0 || questionsLosingNames > 0 || questionsLosingLineBreaks > 0 ||
           questionsLosingTables > 0;
}

// Keeps leftOutByKind sorted by kind with one entry per kind, which DescribeExportLosses relies on
// to list kinds in ascending order.
void SExportLosses::LeaveOut(EQuestionType kind)
{
    const auto at = std::lower_bound(leftOutByKind.begin(), leftOutByKind.end(), kind,
                                     [](const std::pair<EQuestionType, std::int32_t>& entry, EQuestionType k)
                                     { return entry.first < k; });
    // For entries {(A,1),(C,3)}, LeaveOut(C) finds C and makes it (C,4); LeaveOut(B) finds no
    // match and inserts (B,1) before C, so the order is kept.
    if (at != leftOutByKind.end() && at->first == kind)
        ++at->second;
    else
        leftOutByKind.insert(at, {kind, 1});
}

// Both the loss count and the writers use this test, so the two cannot disagree about which
// questions are written.
bool IsWrittenQuestion(const CBaseItem& item, EExportFormat format)
{
    const SFormatHolds holds = HoldsOf(format);
    // All three conditions must hold: a kind the format keeps, not deleted for good, and either
    // outside the Trash or in a format that keeps the Trash. For None and ContentBook only deleted
    // questions fail.
    return (holds.everyKind || item.GetQuestionType() == EQuestionType::qtMultipleChoice) &&
           !item.TestStatus(qsDeleted) && (holds.trash || !item.TestStatus(qsInTrash));
}

bool IsReaderBookQuestion(const CBaseItem& item)
{
    return IsWrittenQuestion(item, EExportFormat::ReaderBook);
}

namespace
{

// A stored text as the program reads it for a view, pictures left unfetched.
lf::RichDocument ReadStoredText(const std::string& stored)
{
    lf::RichDocument view;
    SetXMLToRE(stored, view, true, true, false, {});
    return view;
}

// Looks through the top-level items and every table cell at any depth, and stops at the first
// picture it finds.
bool ContentHoldsPicture(const lf::RichContent& content)
{
    // Tables nest in the cells of tables; the walk keeps its own list, not the call stack.
    std::vector<const lf::RichContent*> pending{&content};
    // Which content is visited first does not matter, because the walk only asks whether a picture
    // exists anywhere.
    while (!pending.empty())
    {
        const lf::RichContent* next = pending.back();
        pending.pop_back();
        for (const lf::SRichItem& item : next->items)
        {
            if (item.IsPicture())
                return true;
            if (item.IsTable())
                for (const auto& row : item.table->rows)
                    for (const lf::SRichCell& cell : row)
                        pending.push_back(&cell.content);
        }
    }
    return false;
}

} // namespace

bool TextHoldsPicture(const std::string& stored)
{
    // A book's rich text names its pictures "picture" and "hotpicture", HTML "img": a text naming none of
    // them holds none, and is not read.
    if (stored.find("<picture") == std::string::npos && stored.find("<hotpicture") == std::string::npos &&
        lf::sys::AsciiLower(stored).find("<img") == std::string::npos)
        return false;
    // The text-based check only saves a parse. A text that passes it may still hold no picture
    // once parsed, for instance when the tag name only appears inside a text.
    return ContentHoldsPicture(ReadStoredText(stored).content);
}

// An all-blank stored text returns false without parsing. Otherwise the text counts only when its
// plain text, with the markup removed, has a character other than a blank, tab or line break.
bool TextHoldsCharacters(const std::string& stored)
{
    if (lf::sys::TrimView(stored).empty())
        return false;
    std::string plain;
    GetControlText(ReadStoredText(stored), plain, false, false);
    // Rich text made only of markup or empty paragraphs yields an empty or blank plain text, so it
    // counts as holding nothing.
    return plain.find_first_not_of(" \t\r\n") != std::string::npos;
}

bool TextHoldsTable(const std::string& stored)
{
    // A book's rich text and HTML both name a table "table": a text naming none holds none.
    if (lf::sys::AsciiLower(stored).find("<table") == std::string::npos)
        return false;
    // Only top-level items are checked: a table nested in a cell always lies inside a top-level
    // table, so finding the outer one is enough.
    const lf::RichDocument view = ReadStoredText(stored);
    return std::any_of(view.content.items.begin(), view.content.items.end(),
                       [](const lf::SRichItem& item) { return item.IsTable(); });
}

// True only when a line break sits between characters of the plain text. "a\n" trims to "a" and
// gives false; "a\nb" gives true.
bool TextHoldsLineBreaks(const std::string& stored)
{
    // A text with no CR, no LF and no markup is already a single line, so it is not parsed.
    if (stored.find_first_of("\r\n") == std::string::npos && stored.find("<") == std::string::npos)
        return false;
    std::string plain;
    GetControlText(ReadStoredText(stored), plain, false, false);
    // Trimming first keeps leading and trailing breaks, such as a closing paragraph, from counting
    // as a loss.
    return lf::sys::TrimView(plain).find_first_of("\r\n") != std::string_view::npos;
}

bool IsHighlightedRow(const CBaseItem& item)
{
    return item.TestStatus(qsInSequence) && item.TestStatus(qsSelected);
}

namespace
{

bool Blank(const std::string& text)
{
    return lf::sys::TrimView(text).empty();
}

} // namespace

// A name counts as given only when it is not blank, not one of the two placeholders, and not the
// start of the question's plain text.
bool HasGivenName(const CBaseItem& item)
{
    const std::string name = lf::sys::Trim(item.GetName());
    if (name.empty() || name == "Unnamed" || name == "No name")
        return false;
    lf::RichDocument view;
    std::string plain;
    GetPlainTextFromXML(item.GetQuestionText(), view, plain, false);
    // A name that merely repeats the opening of the question text, for example "What is" for "What
    // is 2+2?", is not the question's own name and so is not counted as lost.
    return !lf::sys::Trim(plain).starts_with(name);
}

namespace
{

// The grades of a question's answers that are grades (a matching answer's holds its partner instead).
std::vector<std::string> GradesOf(CBaseItem& item)
{
    std::vector<std::string> grades;
    // Only these four kinds give grades. Every other kind returns an empty list, so it never
    // counts as losing grades.
    switch (item.GetQuestionType())
    {
    case EQuestionType::qtMultipleChoice:
    case EQuestionType::qtShortAnswer:
    case EQuestionType::qtNumerical:
        for (std::int32_t i = 0; i < item.GetAnswerCount(); ++i)
            if (SAnswerItem* answer = nullptr; item.GetAnswer(i, answer) && answer)
                grades.push_back(answer->Correct);
        break;
    case EQuestionType::qtCalculated:
        if (CCalculatedItem* calculated = item.GetCalculated())
            for (std::int32_t i = 0; i < calculated->GetAnswerCount(); ++i)
                if (SCalculatedAnswerItem* answer = nullptr;
                    calculated->GetCalculatedAnswer(i, answer) && answer)
                    grades.push_back(answer->Correct);
        break;
    default:
        break;
    }
    return grades;
}

// True when the format writes the grade as another: a part grade or a penalty where only right or wrong
// is held, a grade outside the grade table where only its grades are.
bool GradeChanges(const std::string& grade, EGradesHeld held)
{
    // A blank grade, or any grade in a format that keeps all grades, never changes.
    if (held == EGradesHeld::All || Blank(grade))
        return false;
    double value = 0.0;
    if (!lf::items::ReadNumber(grade, value))
        return false; // no number: a wrong answer, written as one
    // Under RightOrWrong only exactly 0 and 1 survive: 0.5, or a penalty such as -0.25, counts as
    // changed.
    if (held == EGradesHeld::RightOrWrong)
        return value != 0.0 && value != 1.0;
    // Under GradeTable a zero grade is kept, and any other grade changes when GradeNumberToIndex
    // finds no table entry for it (a negative index).
    return value != 0.0 && GradeNumberToIndex(grade) < 0;
}

// A picture inside the question's texts.
bool QuestionHoldsPicture(CBaseItem& item)
{
    if (TextHoldsPicture(item.GetQuestionText()) || TextHoldsPicture(item.GetGeneralFeedback()))
        return true;
    for (std::int32_t i = 0; i < item.GetAnswerCount(); ++i)
        if (SAnswerItem* answer = nullptr;
            item.GetAnswer(i, answer) && answer && TextHoldsPicture(answer->AnswerText))
            return true;
    return false;
}

// Answers beside the one a delimited line writes that hold a choice: a character or a picture once read as
// the program reads them. A stored rich text of no character is an empty slot, no choice lost.
bool HasAnswersBesideTheWrittenOne(CBaseItem& item)
{
    // The skipped answer is the one FindShownCreditedAnswer picks. When that index is negative, no
    // answer is skipped, so any answer with content counts as a lost choice.
    const std::int32_t written = FindShownCreditedAnswer(item);
    for (std::int32_t i = 0; i < item.GetAnswerCount(); ++i)
        if (SAnswerItem* answer = nullptr;
            i != written && item.GetAnswer(i, answer) && answer &&
            (TextHoldsCharacters(answer->AnswerText) || TextHoldsPicture(answer->AnswerText)))
            return true;
    return false;
}

// True when a text the one-line formats write of the question has more than one line.
bool WrittenTextHoldsLineBreaks(CBaseItem& item, const SFormatHolds& holds)
{
    // The explanation is checked only when the format writes it, since a text that is not written
    // cannot lose its line breaks.
    if (TextHoldsLineBreaks(item.GetQuestionText()) ||
        (holds.explanations && TextHoldsLineBreaks(item.GetGeneralFeedback())))
        return true;
    // Of the answers, only the one that is written is checked, the same one
    // HasAnswersBesideTheWrittenOne skips.
    SAnswerItem* answer = nullptr;
    const std::int32_t written = FindShownCreditedAnswer(item);
    return written >= 0 && item.GetAnswer(written, answer) && answer &&
           TextHoldsLineBreaks(answer->AnswerText);
}

// True when the question, its explanation or one of its answers holds a table.
bool QuestionHoldsTable(CBaseItem& item)
{
    if (TextHoldsTable(item.GetQuestionText()) || TextHoldsTable(item.GetGeneralFeedback()))
        return true;
    for (std::int32_t i = 0; i < item.GetAnswerCount(); ++i)
        if (SAnswerItem* answer = nullptr;
            item.GetAnswer(i, answer) && answer && TextHoldsTable(answer->AnswerText))
            return true;
    return false;
}

// Counts one written question and adds at most one to each loss counter, however many texts show
// that loss.
void CountQuestionLosses(CBaseItem& item, const SFormatHolds& holds, SExportLosses& losses)
{
    ++losses.written;
    // Only OneRightAnswer is checked here. The handheld database's FirstFive losses come from the
    // records built in CountExportLosses, so they are not counted twice.
    if (holds.answers == EAnswersHeld::OneRightAnswer && HasAnswersBesideTheWrittenOne(item))
        ++losses.questionsLosingAnswers;
    if (holds.grades != EGradesHeld::All)
    {
        const std::vector<std::string> grades = GradesOf(item);
        if (std::any_of(grades.begin(), grades.end(),
                        [&holds](const std::string& grade) { return GradeChanges(grade, holds.grades); }))
            ++losses.questionsLosingGradeSizes;
    }
    // A display picture and pictures inside the texts add up to a single picture loss for the
    // question.
    if ((!holds.pictureToDisplay && !Blank(item.GetImageToDisplay())) ||
        (!holds.pictures && QuestionHoldsPicture(item)))
        ++losses.questionsLosingPictures;
    if (!holds.sounds && !Blank(item.GetAudioFileName()))
        ++losses.questionsLosingSounds;
    if (!holds.explanations && TextHoldsCharacters(item.GetGeneralFeedback()))
        ++losses.questionsLosingExplanations;
    // A question in the Trash is not counted as losing its chapter, and neither is one whose
    // category ID is 0.
    if (!holds.chapters && item.GetCategoryID() != 0 && !item.TestStatus(qsInTrash))
        ++losses.questionsLosingChapters;
    if (!holds.numbers && !Blank(item.GetLayersStr()))
        ++losses.questionsLosingNumbers;
    if (!holds.names && HasGivenName(item))
        ++losses.questionsLosingNames;
    if (holds.oneLine && WrittenTextHoldsLineBreaks(item, holds))
        ++losses.questionsLosingLineBreaks;
    if (holds.dropsTables && QuestionHoldsTable(item))
        ++losses.questionsLosingTables;
}

} // namespace

// Every count starts from zero. For the handheld database, the cut names, the dropped chapters and
// the answer count are taken from a record build, and the per-question counters come from the walk
// below.
SExportLosses CountExportLosses(CItemsArray2& items, EExportFormat format, ELossScope scope)
{
    SExportLosses losses;
    if (format == EExportFormat::HandheldDatabase)
    {
        // The records are built as the writer builds them, which tells what it cuts and drops.
        SExportLosses records;
        CItemsArray image;
        // The records go into a throwaway array, so the items given are not changed.
        ItemsToRecords(items, image, &records);
        losses.cutNames = std::move(records.cutNames);
        losses.droppedChapters = std::move(records.droppedChapters);
        losses.questionsLosingAnswers = records.questionsLosingAnswers;
    }
    const SFormatHolds holds = HoldsOf(format);
    losses.answersHeld = holds.answers;
    losses.gradesHeld = holds.grades;
    // Deleted questions are skipped. A question that is not written but whose kind the format
    // keeps can only have failed the Trash test, so it is counted as left out in the Trash. Every
    // other unwritten question is counted by its kind.
    const auto count = [&](CBaseItem& item)
    {
        if (item.TestStatus(qsDeleted))
            return;
        if (IsWrittenQuestion(item, format))
            CountQuestionLosses(item, holds, losses);
        else if (holds.everyKind || item.GetQuestionType() == EQuestionType::qtMultipleChoice)
            ++losses.leftOutInTrash;
        else
            losses.LeaveOut(item.GetQuestionType());
    };
    // A row is counted only when it is both in the sequence and selected. The first row with no
    // item stops the walk, and later rows are not looked at.
    if (scope == ELossScope::HighlightedRows)
    {
        // In row order, as the copies walk them; a row without a question ends the copy, and the count.
        for (std::int32_t row = 0; row < items.GetGridCount(); ++row)
        {
            CBaseItem* item = items.GetGridListItem(row);
            if (!item)
                break;
            if (IsHighlightedRow(*item))
                count(*item);
        }
        return losses;
    }
    // The whole book, in item order. An empty slot is skipped and does not end the walk.
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
        if (CBaseItem* item = items.GetItem(i))
            count(*item);
    return losses;
}

// (2, "True/False") gives "2 True/False questions"; (1, "") gives "1 question"; a count of 0 takes
// the plural, "0 questions".
std::string CountedQuestions(std::int32_t count, const std::string& kind)
{
    return lf::sys::NumberText(count) + (kind.empty() ? "" : " " + kind) +
           (count == 1 ? " question" : " questions");
}

namespace
{

// "1 question loses its sound." or "3 questions lose their sounds."
std::string Each(std::int32_t count, const char* one, const char* many)
{
    return CountedQuestions(count) + " " + (count == 1 ? one : many) + ".";
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

} // namespace

std::string DescribeExportLosses(const SExportLosses& losses)
{
    return DescribeExportLosses(losses, "This file format cannot hold everything in the book:");
}

// Each loss becomes a line that starts with CRLF and "- ", in a fixed order. The heading is added
// only when at least one line was written, so a format that loses nothing gives an empty string.
std::string DescribeExportLosses(const SExportLosses& losses, const std::string& heading)
{
    std::string text;
    const auto line = [&text](const std::string& fact) { text += "\r\n- " + fact; };
    // With 2 questions of kind X left out and 1 in the Trash, the line reads "3 questions left
    // out: 2 X, 1 in the Trash." Kinds appear in the sorted order LeaveOut keeps.
    if (const std::int32_t leftOut = losses.LeftOutCount(); leftOut > 0)
    {
        std::string kinds;
        for (const auto& [kind, count] : losses.leftOutByKind)
            kinds += (kinds.empty() ? "" : ", ") + lf::sys::NumberText(count) + " " +
                     CBaseItem::GetQuestionTypeName(kind);
        if (losses.leftOutInTrash > 0)
            kinds +=
                (kinds.empty() ? "" : ", ") + lf::sys::NumberText(losses.leftOutInTrash) + " in the Trash";
        line(CountedQuestions(leftOut) + " left out: " + kinds + ".");
    }
    // answersHeld picks the wording: FirstFive for the handheld database, any other value for the
    // one-answer formats.
    if (losses.questionsLosingAnswers > 0)
        line(losses.answersHeld == EAnswersHeld::FirstFive
                 ? Each(losses.questionsLosingAnswers, "keeps only its first five answers",
                        "keep only their first five answers")
                 : Each(losses.questionsLosingAnswers, "keeps only its first right answer, no other choice",
                        "keep only their first right answer, no other choices"));
    if (losses.questionsLosingGradeSizes > 0)
        line(losses.gradesHeld == EGradesHeld::GradeTable
                 ? Each(losses.questionsLosingGradeSizes,
                        "has grades outside the grade table: they become 0%",
                        "have grades outside the grade table: they become 0%")
                 : Each(losses.questionsLosingGradeSizes,
                        "has part grades or penalties: they become plain right or wrong answers",
                        "have part grades or penalties: they become plain right or wrong answers"));
    if (losses.questionsLosingPictures > 0)
        line(Each(losses.questionsLosingPictures, "loses its pictures", "lose their pictures"));
    if (losses.questionsLosingSounds > 0)
        line(Each(losses.questionsLosingSounds, "loses its sound", "lose their sounds"));
    if (losses.questionsLosingExplanations > 0)
        line(Each(losses.questionsLosingExplanations, "loses its explanation", "lose their explanations"));
    if (losses.questionsLosingChapters > 0)
        line(Each(losses.questionsLosingChapters, "loses its chapter", "lose their chapters"));
    // Dropped chapters are listed by name, each in quotes, on one line, because their questions
    // all go to "Unfiled".
    if (!losses.droppedChapters.empty())
    {
        std::string names;
        for (const std::string& name : losses.droppedChapters)
            names += (names.empty() ? "" : ", ") + Quoted(name);
        line("No room for the chapters " + names + ": their questions go to \"Unfiled\".");
    }
    if (losses.questionsLosingNumbers > 0)
        line(Each(losses.questionsLosingNumbers, "loses its \"#\" number", "lose their \"#\" numbers"));
    if (losses.questionsLosingNames > 0)
        line(Each(losses.questionsLosingNames, "loses its name", "lose their names"));
    if (losses.questionsLosingTables > 0)
        line(Each(losses.questionsLosingTables, "loses its tables", "lose their tables"));
    if (losses.questionsLosingLineBreaks > 0)
        line(Each(losses.questionsLosingLineBreaks,
                  "loses its line breaks and table rows: each text goes on one line",
                  "lose their line breaks and table rows: each text goes on one line"));
    for (const auto& [name, cut] : losses.cutNames)
        line("The chapter name " + Quoted(name) + " will be cut to " + Quoted(cut) + ".");
    // Cut names come last, one line for each chapter, showing the old and the new name.
    return text.empty() ? text : heading + text;
}
