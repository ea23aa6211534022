// Where the print engine ends its pages, read from the laid-out pages: an answer row is never cut by a
// page break (a row taller than a page aside) and a question's number is printed on the page of the
// question's first line, in every print type and on the score sheet.
#include "bench/GeneratedBook.h"
#include "mainwindow/dialogs/ScoreReport.h"
#include "mainwindow/rules/PrintDocument.h"
#include "model/formulas/Formulamanager.h"
#include "platform/qt/Pictures.h"
#include "platform/qt/RichPrint.h"
#include "platform/richtext/RichXml.h"
#include "platform/sys/NumberText.h"
#include "tests/model/BookBuilder.h"

#include <QImage>
#include <QPrinter>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

using lf::qt::SPrintedPiece;

// A stored text of several paragraphs, with a picture of the given height after the first one.
std::string LongText(const std::string& what, int paragraphs, int pictureHeight = 0)
{
    lf::RichDocument doc;
    for (int i = 0; i < paragraphs; ++i)
    {
        doc.content.AddText(
            what + ", paragraph " + lf::sys::NumberText(i + 1) +
                ": a sentence long enough to wrap at least once on a printed page, so that the "
                "rows and paragraphs of the sheet take more than one line each.",
            0, 0);
        if (i == 0 && pictureHeight > 0)
        {
            QImage picture(160, pictureHeight, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            doc.content.AddPicture(lf::qt::ToPng(picture), 160, pictureHeight, 0, true);
        }
    }
    return lf::WriteRichXml(doc);
}

// The generated book of every kind, made longer to print: answers of up to a dozen paragraphs, pictures in
// questions, answers and explanations, half the multiple-choice questions answered (their Review rows get a
// feedback column) and essays answered; one answer's picture is taller than a page.
void LongBook(CItemsArray2& items, int count)
{
    lf::bench::BuildBook(items, count);
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
    {
        CBaseItem* item = items.GetItem(i);
        if (i % 4 == 1)
            item->SetQuestionText(
                LongText("Question " + lf::sys::NumberText(i), 1 + i % 3, i % 8 == 1 ? 120 : 0));
        if (i % 3 == 0)
            item->SetGeneralFeedback(LongText("Explanation", 1 + i % 5, i % 9 == 0 ? 90 : 0));
        if (item->GetQuestionType() == EQuestionType::qtEssay)
        {
            SCommonUserAnswerInfo info = item->GetCommonUserAnswerInfo();
            info.UserAnswer = LongText("Essay", 2 + i % 6);
            item->SetCommonUserAnswerInfo(info);
        }
        if (auto* choice = item->GetMultipleChoice())
        {
            for (std::int32_t a = 0; a < choice->GetAnswerCount(); ++a)
            {
                SAnswerItem* answer = nullptr;
                const bool tall = i == 40 && a == 0;
                if (!choice->GetAnswer(a, answer) || ((i + a) % 3 != 0 && !tall))
                    continue;
                const int height = tall ? 1400 : (i + a) % 4 == 0 ? 70 : 0;
                answer->AnswerText = LongText("Answer", 1 + (i * 7 + a) % 12, height);
                answer->Feedback = LongText("Feedback", 1 + a);
            }
            SAnswerItem* first = nullptr;
            if (i % 2 == 0 && choice->GetAnswer(0, first))
                choice->ToggleUserChoice(0, first, true);
        }
        item->SetStatus(qsPrint, true);
    }
}

struct SPagesFault
{
    int numbers = 0;
    int cutRows = 0;
    int numbersAlone = 0;
    int tallRows = 0;
    std::string first; // the first fault found
};

// The faults of the pages: rows whose top and bottom are on different pages (rows taller than a page
// aside) and numbers (the items of numberStyle that are digits and dots) whose paragraph ends on another
// page than the line or row after it begins.
SPagesFault FaultsOf(const lf::RichDocument& doc, const std::vector<SPrintedPiece>& pieces, int numberStyle)
{
    SPagesFault fault;
    const auto note = [&](const std::string& what, const SPrintedPiece& piece)
    {
        if (fault.first.empty())
            fault.first = what + " at item " + lf::sys::NumberText(piece.item) + " row " +
                          lf::sys::NumberText(piece.row) + ", pages " + lf::sys::NumberText(piece.topPage) +
                          " to " + lf::sys::NumberText(piece.bottomPage);
    };
    for (std::size_t p = 0; p < pieces.size(); ++p)
    {
        const SPrintedPiece& piece = pieces[p];
        if (piece.row >= 0)
        {
            if (piece.tallerThanPage)
                ++fault.tallRows;
            else if (piece.topPage != piece.bottomPage)
            {
                ++fault.cutRows;
                note("a row cut", piece);
            }
            continue;
        }
        // The items of the paragraph: up to the next paragraph or table.
        const int end = p + 1 < pieces.size() ? pieces[p + 1].item : doc.content.Count();
        bool number = false;
        for (int i = piece.item; i < end; ++i)
        {
            const lf::SRichItem& item = doc.content.items[static_cast<std::size_t>(i)];
            number = number || (item.styleNo == numberStyle && !item.text.empty() &&
                                item.text.find_first_not_of("0123456789.") == std::string::npos);
        }
        fault.numbers += number ? 1 : 0;
        if (number && p + 1 < pieces.size() && pieces[p + 1].topPage != piece.bottomPage)
        {
            ++fault.numbersAlone;
            note("a number alone", piece);
        }
    }
    return fault;
}

class PrintPages : public ::testing::Test
{
protected:
    PrintPages() : printer(QPrinter::HighResolution) { engine.SetMargins(20.0); }

    // Formats the document and answers its pieces; every row and number of the document is listed.
    std::vector<SPrintedPiece> Format(const lf::RichDocument& doc, std::vector<QImage> pictures)
    {
        engine.AssignSource(&doc, std::move(pictures));
        EXPECT_GT(engine.FormatPages(printer), 1);
        return engine.PrintedPieces();
    }

    static std::vector<QImage> AnswerPictures()
    {
        std::vector<QImage> images;
        for (int i = 0; i < lf::qt::kAnswerPictureCount; ++i)
            images.push_back(lf::qt::AnswerPicture(i));
        return images;
    }

    lf::test::BookEnvironment env;
    QPrinter printer;
    lf::qt::RichPrint engine;
};

TEST_F(PrintPages, EveryPrintTypeKeepsRowsWholeAndNumbersWithTheirQuestions)
{
    CItemsArray2 items;
    LongBook(items, 240);
    CFormulaManager manager;
    for (const EPhase phase : {EPhase::Test, EPhase::Review, EPhase::Flash, EPhase::Edit})
        for (const bool presentation : {false, true})
            for (const bool byLayers : {false, true})
            {
                SCOPED_TRACE(testing::Message() << "print phase " << static_cast<int>(ToNumber(phase))
                                                << (presentation ? ", presentation" : ", page saver")
                                                << (byLayers ? ", layers" : ", sequential"));
                lf::print::CItemLayerSortArray order;
                lf::print::BuildPrintOrder(items, phase, order);
                lf::RichDocument doc(lf::print::PrintStyleSheet());
                lf::print::SPrintSettings settings{phase, byLayers, presentation};
                ASSERT_TRUE(lf::print::BuildPrintDocument(doc, order, settings, manager));
                const std::vector<SPrintedPiece> pieces = Format(doc, AnswerPictures());

                int rows = 0;
                for (const SPrintedPiece& piece : pieces)
                    rows += piece.row >= 0 ? 1 : 0;
                EXPECT_GT(rows, 100);
                const SPagesFault fault = FaultsOf(doc, pieces, 1);
                // Every question's number, and in the Test print phase every number of the key too.
                EXPECT_EQ(fault.numbers, static_cast<int>(order.size()) * (phase == EPhase::Test ? 2 : 1));
                EXPECT_EQ(fault.cutRows, 0) << fault.first;
                EXPECT_EQ(fault.numbersAlone, 0) << fault.first;
                // The one answer taller than a page is printed over two pages, as it must be.
                EXPECT_EQ(fault.tallRows, 1);
            }
}

TEST_F(PrintPages, TheScoreSheetKeepsItsRowsWhole)
{
    CItemsArray2 items;
    lf::test::BookBuilder book(items);
    for (int chapter = 1; chapter <= 90; ++chapter)
    {
        // Long names wrap in the table's first column, so that its rows take several lines.
        std::string name = "Chapter " + lf::sys::NumberText(chapter);
        for (int words = 0; words < chapter % 4; ++words)
            name += " with a long name that wraps in the first column of the score table";
        book.chapter(name);
        book.multipleChoice("Right?", {"a", "b"}, 0).answered(true);
        book.multipleChoice("Wrong?", {"a", "b"}, 0).answered(chapter % 3 == 0);
    }
    items.SetCurrentMode(EPhase::Test, false);
    items.SetActiveCategory(kAllCategoriesID, true);
    lf::RichDocument doc;
    ASSERT_TRUE(BuildScoreReport(items, "Many chapters.lnf", "1/2/2027", doc));
    std::vector<QImage> squares;
    for (int square = 0; square < lf::qt::kLegendSquareCount; ++square)
        squares.push_back(lf::qt::LegendSquare(square));
    const std::vector<SPrintedPiece> pieces = Format(doc, std::move(squares));

    int rows = 0;
    for (const SPrintedPiece& piece : pieces)
        rows += piece.row >= 0 ? 1 : 0;
    EXPECT_GT(rows, 90);
    const SPagesFault fault = FaultsOf(doc, pieces, -1);
    EXPECT_EQ(fault.cutRows, 0) << fault.first;
    EXPECT_EQ(fault.tallRows, 0);
}

} // namespace
