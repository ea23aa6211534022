// Where the print engine ends its pages, read from the laid-out pages: an answer row is never cut by a
// page break (a row taller than a page aside) and a question's number is printed on the page of the
// question's first line, in every print type, on every paper and on the score sheet; a chart taller than a
// page is cut between its bars; and what each page draws, as a printer receives it: every line once, on the
// page that shows it.
#include "bench/GeneratedBook.h"
#include "mainwindow/dialogs/ScoreReport.h"
#include "mainwindow/rules/PrintDocument.h"
#include "model/formulas/Formulamanager.h"
#include "platform/qt/Pictures.h"
#include "platform/qt/RichPrint.h"
#include "platform/richtext/RichXml.h"
#include "platform/sys/NumberText.h"
#include "tests/mainwindow/LongAnswersBook.h"
#include "tests/model/BookBuilder.h"

#include <QImage>
#include <QPageSize>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QPrinter>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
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

// A stored text of the given paragraphs, each a random number of words, with a picture of the given height
// (none for 0) after the first one, at times wider than a narrow column of the answers table.
std::string RandomText(std::mt19937& random, int paragraphs, int pictureHeight = 0)
{
    const int pictureWidth = pictureHeight > 0 ? 60 + static_cast<int>(random() % 200) : 0;
    static const char* const kWords[] = {"a",  "cell",        "membrane", "photosynthesis",
                                         "of", "the",         "water",    "mitochondrion",
                                         "is", "chlorophyll", "light",    "carbon"};
    lf::RichDocument doc;
    for (int i = 0; i < paragraphs; ++i)
    {
        std::string text;
        for (int words = 1 + static_cast<int>(random() % 70); words > 0; --words)
            text += std::string(text.empty() ? "" : " ") + kWords[random() % std::size(kWords)];
        doc.content.AddText(text, 0, 0);
        if (i == 0 && pictureHeight > 0)
        {
            QImage picture(pictureWidth, pictureHeight, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            doc.content.AddPicture(lf::qt::ToPng(picture), pictureWidth, pictureHeight, 0, true);
        }
    }
    return lf::WriteRichXml(doc);
}

// A book of every kind whose questions, answers, feedback, essays and explanations are of random length,
// some with pictures; some of the choices and essays are answered.
void RandomBook(CItemsArray2& items, std::mt19937& random)
{
    lf::bench::BuildBook(items, 10 + random() % 14);
    const auto picture = [&random] { return random() % 5 == 0 ? 20 + static_cast<int>(random() % 260) : 0; };
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
    {
        CBaseItem* item = items.GetItem(i);
        item->SetQuestionText(RandomText(random, 1 + random() % 3, picture()));
        item->SetGeneralFeedback(RandomText(random, random() % 4, picture()));
        if (item->GetQuestionType() == EQuestionType::qtEssay && random() % 2 == 0)
        {
            SCommonUserAnswerInfo info = item->GetCommonUserAnswerInfo();
            info.UserAnswer = RandomText(random, 1 + random() % 5);
            item->SetCommonUserAnswerInfo(info);
        }
        if (auto* choice = item->GetMultipleChoice())
        {
            for (std::int32_t a = 0; a < choice->GetAnswerCount(); ++a)
            {
                SAnswerItem* answer = nullptr;
                if (!choice->GetAnswer(a, answer))
                    continue;
                answer->AnswerText = RandomText(random, 1 + random() % 6, picture());
                if (random() % 2 == 0)
                    answer->Feedback = RandomText(random, 1 + random() % 3);
            }
            SAnswerItem* first = nullptr;
            if (random() % 2 == 0 && choice->GetAnswer(0, first))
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

// What a painter draws on a page, as a printer or a PDF file receives it: each run of text with the box it
// takes on the device, and each picture with the part of it that the clip leaves on show.
struct SDrawnText
{
    QString text;
    QRectF box;         // from the run's ascent to its descent
    QPainterPath shown; // the part of the page the clip leaves on show (the whole device without a clip)
};

struct SDrawnPicture
{
    QRectF target; // where the whole picture is drawn
    QRectF shown;  // the part of the target inside the clip
    QSizeF size;   // of the picture drawn, in its own pixels
};

struct SDrawnPage
{
    std::vector<SDrawnText> texts;
    std::vector<SDrawnPicture> pictures;
};

class RecordingEngine final : public QPaintEngine
{
public:
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF&) override
    {
        Picture(target, pixmap.size());
    }
    void drawImage(const QRectF& target, const QImage& image, const QRectF&,
                   Qt::ImageConversionFlags) override
    {
        Picture(target, image.size());
    }
    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        const QRectF box(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        const QTransform transform = painter()->combinedTransform();
        QPainterPath shown;
        if (painter()->hasClipping())
            shown = transform.map(painter()->clipPath());
        else
            shown.addRect(QRectF(0, 0, 1e9, 1e9));
        drawn.texts.push_back({item.text(), transform.mapRect(box), shown});
    }

    SDrawnPage drawn;

private:
    void Picture(const QRectF& target, const QSize& size)
    {
        const QTransform transform = painter()->combinedTransform();
        QRectF shown = transform.mapRect(target);
        if (painter()->hasClipping())
            shown &= transform.mapRect(painter()->clipBoundingRect());
        drawn.pictures.push_back({transform.mapRect(target), shown, QSizeF(size)});
    }
};

// A page of the printer's size and resolution that keeps what is drawn on it.
class RecordingDevice final : public QPaintDevice
{
public:
    RecordingDevice(const QPrinter& printer)
        : m_Resolution(printer.resolution()), m_Size(printer.pageLayout().fullRectPixels(m_Resolution).size())
    {
    }

    QPaintEngine* paintEngine() const override { return &engine; }
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric)
        {
        case PdmWidth:
            return m_Size.width();
        case PdmHeight:
            return m_Size.height();
        case PdmWidthMM:
            return m_Size.width() * 254 / m_Resolution / 10;
        case PdmHeightMM:
            return m_Size.height() * 254 / m_Resolution / 10;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return m_Resolution;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return std::numeric_limits<int>::max();
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    int m_Resolution;
    QSize m_Size;
};

// What each formatted page draws (the first page first), drawn as the printer draws it.
std::vector<SDrawnPage> DrawnPages(lf::qt::RichPrint& engine, const QPrinter& printer)
{
    std::vector<SDrawnPage> pages;
    for (int page = 1; page <= engine.PagesCount(); ++page)
    {
        RecordingDevice device(printer);
        {
            QPainter painter(&device);
            engine.DrawPage(painter, printer.pageLayout(), printer.resolution(), page);
        }
        pages.push_back(std::move(device.engine.drawn));
    }
    return pages;
}

// The part of the paper inside the margins, in device pixels.
QRectF BodyOf(const QPrinter& printer, double margins)
{
    const double margin = margins / 25.4 * printer.resolution();
    return QRectF(printer.pageLayout().fullRectPixels(printer.resolution()))
        .adjusted(margin, margin, -margin, -margin);
}

// The runs of text not drawn whole inside their page's printed area: the body within the margins, and the
// part of it the clip leaves on show. A line cut by a page end keeps its centre on one page, where the clip
// cuts off its feet, or loses its top on the next.
struct SCutRuns
{
    int count = 0;
    std::string first;
};

SCutRuns CutRuns(const std::vector<SDrawnPage>& pages, const QRectF& body)
{
    // A run's box is rounded to the device's pixels.
    constexpr double kSlack = 1.0;
    QPainterPath printed;
    printed.addRect(body);
    SCutRuns cut;
    for (std::size_t p = 0; p < pages.size(); ++p)
        for (const SDrawnText& text : pages[p].texts)
        {
            const QPainterPath area = printed.intersected(text.shown);
            QPainterPath run;
            run.addRect(text.box.adjusted(kSlack, kSlack, -kSlack, -kSlack));
            // What is left of the run outside the area (the operations leave no more than a sliver).
            const QRectF outside = run.subtracted(area).boundingRect();
            if (outside.width() < 0.01 || outside.height() < 0.01)
                continue;
            const QRectF bounds = area.boundingRect();

            if (cut.count++ == 0)
                cut.first = "\"" + text.text.toStdString() + "\" on page " +
                            lf::sys::NumberText(static_cast<int>(p + 1)) + " at x " +
                            lf::sys::NumberText(static_cast<int>(text.box.left())) + "-" +
                            lf::sys::NumberText(static_cast<int>(text.box.right())) + " y " +
                            lf::sys::NumberText(static_cast<int>(text.box.top())) + " to " +
                            lf::sys::NumberText(static_cast<int>(text.box.bottom())) + ", printed from " +
                            lf::sys::NumberText(static_cast<int>(bounds.top())) + " to " +
                            lf::sys::NumberText(static_cast<int>(bounds.bottom()));
        }
    return cut;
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

// How often each text is drawn on the pages.
std::map<QString, int> TextCounts(const std::vector<SDrawnPage>& pages)
{
    std::map<QString, int> counts;
    for (const SDrawnPage& page : pages)
        for (const SDrawnText& text : page.texts)
            ++counts[text.text];
    return counts;
}

// The texts drawn more or less often than the reference has them, for a failure's message.
std::string CountsDiffer(const std::map<QString, int>& reference, const std::map<QString, int>& counts)
{
    std::string differ;
    std::map<QString, int> all = reference;
    all.insert(counts.begin(), counts.end());
    for (const auto& [text, unused] : all)
    {
        const auto once = reference.find(text);
        const auto drawn = counts.find(text);
        const int want = once == reference.end() ? 0 : once->second;
        const int got = drawn == counts.end() ? 0 : drawn->second;
        if (want != got)
            differ += "\n  \"" + text.toStdString() + "\" drawn " + lf::sys::NumberText(got) +
                      " times, not " + lf::sys::NumberText(want);
    }
    return differ;
}

// Every line of text is written once, whole, into the page that shows it: a line drawn outside the page's
// body, hidden there by the clip, is still found by a search, a copy or a screen reader of the printed file,
// and a line a page end cuts is whole on neither page.
TEST_F(PrintPages, EveryPrintTypeWritesEachLineOnceIntoThePageThatShowsIt)
{
    CItemsArray2 items;
    LongBook(items, 200);
    CFormulaManager manager;
    // One page as wide as the printer's and long enough for the whole document: each line drawn once.
    QPrinter tall(QPrinter::HighResolution);
    tall.setPageSize(
        QPageSize(QSizeF(printer.pageLayout().fullRectPoints().width(), 400000), QPageSize::Point));
    const QRectF body = BodyOf(printer, 20.0);
    for (const EPhase phase : {EPhase::Test, EPhase::Review, EPhase::Flash, EPhase::Edit})
        for (const bool presentation : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "print phase " << static_cast<int>(ToNumber(phase))
                                            << (presentation ? ", presentation" : ", page saver"));
            lf::print::CItemLayerSortArray order;
            lf::print::BuildPrintOrder(items, phase, order);
            lf::RichDocument doc(lf::print::PrintStyleSheet());
            ASSERT_TRUE(lf::print::BuildPrintDocument(doc, order, {phase, false, presentation}, manager));
            engine.AssignSource(&doc, AnswerPictures());
            ASSERT_EQ(engine.FormatPages(tall), 1);
            const std::map<QString, int> once = TextCounts(DrawnPages(engine, tall));

            ASSERT_GE(engine.FormatPages(printer), 5);
            const std::vector<SDrawnPage> pages = DrawnPages(engine, printer);
            const SCutRuns cut = CutRuns(pages, body);
            EXPECT_EQ(cut.count, 0) << "not whole inside the page's printed area: " << cut.first;
            const std::map<QString, int> printed = TextCounts(pages);
            EXPECT_TRUE(printed == once) << CountsDiffer(once, printed);
        }
}

// An answer taller than a page is read from its first line on: its letter, which stands in the middle of a
// row that fits, stands on the page of that line, in each print type and upright or on its side.
TEST_F(PrintPages, TheLetterOfAnAnswerTallerThanAPageStandsOnThePageOfItsFirstLine)
{
    CItemsArray2 items;
    lf::test::BookBuilder book(items);
    book.chapter("Tall");
    book.multipleChoice("Which picture?", {"short", "other"}, 0).answered(true);
    book.multipleChoice("Which one?", {"one", "two"}, 1);
    CMultipleChoiceItem* choice = items.GetItem(0)->GetMultipleChoice();
    SAnswerItem* tall = nullptr;
    ASSERT_TRUE(choice && choice->GetAnswer(0, tall));
    tall->AnswerText = LongText("Answer", 3, 1400);
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
        items.GetItem(i)->SetStatus(qsPrint, true);
    CFormulaManager manager;
    for (const EPhase phase : {EPhase::Test, EPhase::Review, EPhase::Flash, EPhase::Edit})
        for (const QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape})
        {
            SCOPED_TRACE(testing::Message() << "print phase " << static_cast<int>(ToNumber(phase))
                                            << (orientation == QPageLayout::Landscape ? " landscape" : ""));
            printer.setPageOrientation(orientation);
            lf::print::CItemLayerSortArray order;
            lf::print::BuildPrintOrder(items, phase, order);
            lf::RichDocument doc(lf::print::PrintStyleSheet());
            ASSERT_TRUE(lf::print::BuildPrintDocument(doc, order, {phase, false, false}, manager));
            const std::vector<SPrintedPiece> pieces = Format(doc, AnswerPictures());
            const auto row = std::find_if(pieces.begin(), pieces.end(),
                                          [](const SPrintedPiece& piece) { return piece.tallerThanPage; });
            ASSERT_NE(row, pieces.end());
            ASSERT_LT(row->topPage, row->bottomPage);
            // The tall answer is the first row of the first question's table: the first box or circle drawn
            // is its mark.
            const std::vector<SDrawnPage> pages = DrawnPages(engine, printer);
            const QSizeF mark = lf::qt::AnswerPicture(0).size();
            std::vector<int> letterPages;
            for (std::size_t p = 0; p < pages.size(); ++p)
                for (const SDrawnPicture& picture : pages[p].pictures)
                    if (picture.size == mark && !picture.shown.isEmpty())
                        letterPages.push_back(static_cast<int>(p + 1));
            ASSERT_FALSE(letterPages.empty());
            EXPECT_EQ(letterPages.front(), row->topPage);
        }
}

// The preview draws each page as it prints, shrunk to the screen: the score chart, drawn at its size on the
// screen and printed a little smaller to fit between the margins, shows every stroke of its labels (a
// picture shrunk by dropping columns of pixels reads "80%" as "30%"). The page is drawn as the preview draws
// it at 100 %, and the chart on it is compared with the chart shrunk smoothly, as a PDF reader shows it.
TEST_F(PrintPages, ThePreviewDrawsTheScoreChartAsItPrints)
{
    CItemsArray2 items;
    lf::test::BookBuilder book(items);
    for (const char* chapter : {"First", "Second", "Third"})
    {
        book.chapter(chapter);
        for (int i = 0; i < 5; ++i)
            book.multipleChoice("Right?", {"a", "b"}, 0).answered(i != 0);
    }
    items.SetCurrentMode(EPhase::Test, false);
    items.SetActiveCategory(kAllCategoriesID, true);
    lf::RichDocument doc;
    ASSERT_TRUE(BuildScoreReport(items, "Three chapters.lnf", "1/2/2027", doc));
    QImage chart;
    for (const lf::SRichItem& item : doc.content.items)
        if (item.IsPicture() && chart.isNull())
            chart.loadFromData(reinterpret_cast<const uchar*>(item.picture.data.data()),
                               static_cast<int>(item.picture.data.size()));
    ASSERT_FALSE(chart.isNull());
    std::vector<QImage> squares;
    for (int square = 0; square < lf::qt::kLegendSquareCount; ++square)
        squares.push_back(lf::qt::LegendSquare(square));

    for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::A5})
    {
        SCOPED_TRACE(QPageSize::name(paper).toStdString());
        printer.setPageSize(QPageSize(paper));
        engine.AssignSource(&doc, squares);
        ASSERT_EQ(engine.FormatPages(printer), 1);
        QRectF target;
        const std::vector<SDrawnPage> pages = DrawnPages(engine, printer);
        for (const SDrawnPicture& picture : pages.front().pictures)
            if (picture.size == QSizeF(chart.size()))
                target = picture.target;
        ASSERT_FALSE(target.isEmpty());

        constexpr double kScreen = 96.0;
        const double shrink = kScreen / printer.resolution();
        const QRect full = printer.pageLayout().fullRectPixels(printer.resolution());
        // The preview records the page at the printer's resolution and shows the record shrunk.
        QPicture record;
        {
            QPainter painter(&record);
            engine.DrawPage(painter, printer.pageLayout(), printer.resolution(), 1, true, kScreen);
        }
        QImage page((QSizeF(full.size()) * shrink).toSize(), QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            painter.scale(shrink, shrink);
            painter.drawPicture(0, 0, record);
        }
        const QRect shown = QRectF(target.topLeft() * shrink, target.size() * shrink).toAlignedRect();
        ASSERT_LT(shown.width(), chart.width()) << "the chart is printed smaller than on the screen";
        const QImage drawn = page.copy(shown).convertToFormat(QImage::Format_Grayscale8);
        const QImage smooth = chart.scaled(shown.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                  .convertToFormat(QImage::Format_Grayscale8);
        // Pixels far from the smooth picture: a stroke dropped, or one drawn where the picture has none.
        int far = 0;
        for (int y = 1; y + 1 < drawn.height(); ++y)
            for (int x = 1; x + 1 < drawn.width(); ++x)
                far +=
                    std::abs(drawn.pixelColor(x, y).value() - smooth.pixelColor(x, y).value()) > 128 ? 1 : 0;
        EXPECT_LT(far, drawn.width() * drawn.height() / 1000) << "of " << drawn.width() * drawn.height();
    }
}

// A chart taller than a page (a book of many chapters) is cut between its bars: each page shows a part of
// it that begins and ends in a gap between two bars, and the parts together show all of it.
TEST_F(PrintPages, TheScoreChartIsCutBetweenItsBars)
{
    CItemsArray2 items;
    lf::test::BookBuilder book(items);
    for (int chapter = 1; chapter <= 60; ++chapter)
    {
        book.chapter("Chapter " + lf::sys::NumberText(chapter));
        book.multipleChoice("Right?", {"a", "b"}, 0).answered(true);
        book.multipleChoice("Wrong?", {"a", "b"}, 0).answered(chapter % 3 == 0);
        book.multipleChoice("Open?", {"a", "b"}, 0);
    }
    items.SetCurrentMode(EPhase::Test, false);
    items.SetActiveCategory(kAllCategoriesID, true);
    lf::RichDocument doc;
    ASSERT_TRUE(BuildScoreReport(items, "Many chapters.lnf", "1/2/2027", doc));
    // The bars do not depend on the names' widths.
    const SScoreChartLayout chart = LayoutScoreChart(
        ReadScoreRows(items), [](const std::string&, bool) { return 0; }, 0);
    ASSERT_EQ(chart.rows.size(), 61u); // the chapters and the total
    std::vector<QImage> squares;
    for (int square = 0; square < lf::qt::kLegendSquareCount; ++square)
        squares.push_back(lf::qt::LegendSquare(square));

    for (const QPageSize::PageSizeId paper : {QPageSize::A4, QPageSize::Letter, QPageSize::A5})
        for (const QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape})
        {
            SCOPED_TRACE(testing::Message() << QPageSize::name(paper).toStdString()
                                            << (orientation == QPageLayout::Landscape ? " landscape" : ""));
            printer.setPageSize(QPageSize(paper));
            printer.setPageOrientation(orientation);
            Format(doc, squares);
            std::vector<std::pair<double, double>> shown; // the rows of the chart on show, page by page
            for (const SDrawnPage& page : DrawnPages(engine, printer))
                for (const SDrawnPicture& picture : page.pictures)
                    if (picture.size.height() == chart.height && !picture.shown.isEmpty())
                    {
                        const double scale = chart.height / picture.target.height();
                        shown.emplace_back((picture.shown.top() - picture.target.top()) * scale,
                                           (picture.shown.bottom() - picture.target.top()) * scale);
                    }
            ASSERT_GE(shown.size(), 3u);
            EXPECT_NEAR(shown.front().first, 0, 0.5);
            EXPECT_NEAR(shown.back().second, chart.height, 0.5);
            for (std::size_t part = 0; part + 1 < shown.size(); ++part)
            {
                const double cut = shown[part].second;
                EXPECT_NEAR(shown[part + 1].first, cut, 1.0) << "the parts on show leave out a strip";
                for (const SScoreChartRow& row : chart.rows)
                    EXPECT_FALSE(cut > row.band.top && cut < row.band.bottom)
                        << "a page ends at " << cut << ", across the bar from " << row.band.top << " to "
                        << row.band.bottom;
            }
        }
}

// The paper sizes the print dialog offers for a PDF file (a printer offers some of them), each upright and
// on its side, with the program's margins: a presentation page never cuts a table row that fits on it, nor
// parts a question's number from its first line; on twelve common papers no page cuts a line of text, those
// of a row taller than a page included.
TEST_F(PrintPages, RowsThatFitAPageStayWholeOnEveryPaper)
{
    std::mt19937 random(92);
    CFormulaManager manager;
    std::vector<std::unique_ptr<CItemsArray2>> books;
    std::vector<std::unique_ptr<lf::RichDocument>> docs;
    std::vector<std::string> names;
    for (int book = 0; book < 5; ++book)
    {
        books.push_back(std::make_unique<CItemsArray2>());
        if (book < 4)
            RandomBook(*books.back(), random);
        else
            lf::test::BuildLongAnswersBook(*books.back(), 24);
        for (const EPhase phase : {EPhase::Test, EPhase::Review, EPhase::Flash, EPhase::Edit})
        {
            lf::print::CItemLayerSortArray order;
            lf::print::BuildPrintOrder(*books.back(), phase, order);
            docs.push_back(std::make_unique<lf::RichDocument>(lf::print::PrintStyleSheet()));
            ASSERT_TRUE(
                lf::print::BuildPrintDocument(*docs.back(), order, {phase, book % 2 == 1, true}, manager));
            names.push_back("book " + lf::sys::NumberText(book) + ", print phase " +
                            lf::sys::NumberText(static_cast<int>(ToNumber(phase))));
        }
    }
    const std::vector<QPageSize::PageSizeId> drawn = {
        QPageSize::A3,      QPageSize::A4,         QPageSize::A5,         QPageSize::A6,
        QPageSize::B5,      QPageSize::Letter,     QPageSize::Legal,      QPageSize::Executive,
        QPageSize::Tabloid, QPageSize::EnvelopeC5, QPageSize::EnvelopeDL, QPageSize::Envelope10};
    int layouts = 0;
    int rows = 0;
    int cut = 0;
    int alone = 0;
    int drawnLayouts = 0;
    int countedLayouts = 0;
    int tallRows = 0;
    SCutRuns cutRuns;
    std::string first;
    std::string firstAlone;
    for (int id = 0; id <= QPageSize::LastPageSize; ++id)
    {
        const auto paper = static_cast<QPageSize::PageSizeId>(id);
        if (paper == QPageSize::Custom)
            continue;
        for (const QPageLayout::Orientation orientation : {QPageLayout::Portrait, QPageLayout::Landscape})
        {
            printer.setPageSize(QPageSize(paper));
            printer.setPageOrientation(orientation);
            // Each paper lays out another book in another print phase, the common papers all of them.
            const bool common = paper == QPageSize::A4 || paper == QPageSize::A5 || paper == QPageSize::A6 ||
                                paper == QPageSize::Letter || paper == QPageSize::Legal;
            const bool draw = std::find(drawn.begin(), drawn.end(), paper) != drawn.end();
            const std::size_t mine = static_cast<std::size_t>(id * 2 + orientation) % docs.size();
            for (std::size_t d = 0; d < docs.size(); ++d)
            {
                if (!common && !draw && d != mine)
                    continue;
                engine.AssignSource(docs[d].get(), AnswerPictures());
                engine.FormatPages(printer);
                ++layouts;
                const std::vector<SPrintedPiece> pieces = engine.PrintedPieces();
                const SPagesFault fault = FaultsOf(*docs[d], pieces, 1);
                // On a paper hardly larger than its margins a number and its line may not fit together.
                const QSizeF paperSize = printer.pageLayout().fullRect(QPageLayout::Millimeter).size();
                const bool roomy = paperSize.width() >= 80 && paperSize.height() >= 80;
                if (roomy && fault.numbersAlone > 0 && alone == 0)
                    firstAlone =
                        names[d] + " on " + QPageSize::name(paper).toStdString() + ": " + fault.first;
                alone += roomy ? fault.numbersAlone : 0;
                if (draw)
                {
                    // What each page draws: every run of text whole inside the page's printed area; and for
                    // one book of each paper, every run as often as one page as long as the document has it.
                    const std::string where =
                        names[d] + " on " + QPageSize::name(paper).toStdString() +
                        (orientation == QPageLayout::Landscape ? " landscape" : " portrait");
                    ++drawnLayouts;
                    const std::vector<SDrawnPage> pages = DrawnPages(engine, printer);
                    const SCutRuns runs = CutRuns(pages, BodyOf(printer, 20.0));
                    if (runs.count > 0 && cutRuns.count == 0)
                        cutRuns.first = where + ": " + runs.first;
                    cutRuns.count += runs.count;
                    if (d == mine)
                    {
                        QPrinter tall(QPrinter::HighResolution);
                        tall.setPageSize(QPageSize(
                            QSizeF(printer.pageLayout().fullRectPoints().width(), 400000), QPageSize::Point));
                        engine.FormatPages(tall);
                        const std::map<QString, int> once = TextCounts(DrawnPages(engine, tall));
                        const std::map<QString, int> printed = TextCounts(pages);
                        EXPECT_TRUE(printed == once) << where << CountsDiffer(once, printed);
                        ++countedLayouts;
                    }
                }
                for (const SPrintedPiece& piece : pieces)
                {
                    tallRows += piece.row >= 0 && piece.tallerThanPage ? 1 : 0;
                    if (piece.row < 0 || piece.tallerThanPage)
                        continue;
                    ++rows;
                    if (piece.topPage != piece.bottomPage && cut++ == 0)
                        first = names[d] + " on " + QPageSize::name(paper).toStdString() +
                                (orientation == QPageLayout::Landscape ? " landscape" : " portrait") +
                                ": item " + lf::sys::NumberText(piece.item) + " row " +
                                lf::sys::NumberText(piece.row) + ", pages " +
                                lf::sys::NumberText(piece.topPage) + " to " +
                                lf::sys::NumberText(piece.bottomPage);
                }
            }
        }
    }
    EXPECT_GT(layouts, 350);
    EXPECT_GT(rows, 5000);
    EXPECT_EQ(cut, 0) << "rows cut in " << layouts << " layouts, the first: " << first;
    EXPECT_EQ(alone, 0) << "numbers alone, the first: " << firstAlone;
    // The twelve papers of the page setup drawn with every book, each way.
    EXPECT_EQ(drawnLayouts, static_cast<int>(drawn.size() * 2 * docs.size()));
    EXPECT_EQ(countedLayouts, static_cast<int>(drawn.size() * 2));
    // Rows taller than a page are among them, to be cut between their lines.
    EXPECT_GT(tallRows, 20);
    EXPECT_EQ(cutRuns.count, 0) << "runs of text cut by a page end, the first: " << cutRuns.first;
}

} // namespace
