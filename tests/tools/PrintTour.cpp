// Prints to PDF files what File > Print and the score dialog's Print send to the printer after their
// dialogs, for looking at the pages and reading their text back: the sample book (or the book given) and a
// generated book of 200 questions with long answers and pictures (some answers taller than a page) in every
// print type, on A4, Letter, A5, Legal and Envelope US 10 paper, upright and on its side, and the score sheet
// of a book of 60 chapters. Each file's line names the pages the preview shows on that paper.
//   lf_print_tour <output folder> [book file]
#include "bench/GeneratedBook.h"
#include "mainwindow/dialogs/ScoreReport.h"
#include "mainwindow/rules/PrintDocument.h"
#include "model/collection/Itemsarray.h"
#include "model/formulas/Formulamanager.h"
#include "model/items/Datatypes.h"
#include "model/storage/Datastorage.h"
#include "model/storage/NativeBook.h"
#include "platform/qt/Pictures.h"
#include "platform/qt/RichPrint.h"
#include "platform/richtext/RichXml.h"
#include "platform/sys/NumberText.h"
#include "tests/mainwindow/LongAnswersBook.h"
#include "tests/model/BookBuilder.h"
#include "tests/support/ScratchHome.h"

#include <QApplication>
#include <QDir>
#include <QPageSize>
#include <QPrinter>

#include <iostream>
#include <string>
#include <vector>

namespace
{

// The same margins go to every paper, so pages differ only by paper size and orientation.
constexpr double kPrintMargins = 20.0; // as the program prints

// One paper of the tour: the size and orientation set on the printer, and the name that ends the
// PDF file's name.
struct SPaper
{
    QPageSize::PageSizeId size;
    QPageLayout::Orientation orientation;
    const char* name;
};

// Ten entries: five sizes, each upright and then on its side. Every document is printed once per
// entry, giving ten files each.
const SPaper kPapers[] = {{QPageSize::A4, QPageLayout::Portrait, "a4"},
                          {QPageSize::A4, QPageLayout::Landscape, "a4-landscape"},
                          {QPageSize::Letter, QPageLayout::Portrait, "letter"},
                          {QPageSize::Letter, QPageLayout::Landscape, "letter-landscape"},
                          {QPageSize::A5, QPageLayout::Portrait, "a5"},
                          {QPageSize::A5, QPageLayout::Landscape, "a5-landscape"},
                          {QPageSize::Legal, QPageLayout::Portrait, "legal"},
                          {QPageSize::Legal, QPageLayout::Landscape, "legal-landscape"},
                          {QPageSize::Envelope10, QPageLayout::Portrait, "envelope10"},
                          {QPageSize::Envelope10, QPageLayout::Landscape, "envelope10-landscape"}};

// Prints one document as a PDF file on one paper and reports its page count. The return value is
// whether Print succeeded. The pictures arrive by value and are moved into the engine, so each
// call works on its own copy of the caller's vector.
bool PrintPdf(const lf::RichDocument& doc, std::vector<QImage> pictures, const SPaper& paper,
              const QString& file)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    printer.setPageSize(QPageSize(paper.size));
    printer.setPageOrientation(paper.orientation);
    lf::qt::RichPrint engine;
    engine.SetMargins(kPrintMargins);
    engine.AssignSource(&doc, std::move(pictures));
    // The page count comes from FormatPages, which lays the pages out for this printer's paper
    // before Print runs. A failed Print still reports the count, followed by NOT PRINTED.
    const int pages = engine.FormatPages(printer);
    const bool printed = engine.Print(printer, "Lernfold");
    std::cout << file.toStdString() << ": " << pages << " pages" << (printed ? "" : ", NOT PRINTED") << "\n";
    return printed;
}

// Prints the book in four phases, each as page saver and as presentation, on every paper: 4 × 2 ×
// 10 = 80 PDF files per book. Returns false at once if a document cannot be built; otherwise
// returns false when any PDF failed, after printing the rest.
bool PrintBook(CItemsArray2& items, const QString& out, const std::string& name)
{
    std::vector<QImage> pictures;
    for (int i = 0; i < lf::qt::kAnswerPictureCount; ++i)
        pictures.push_back(lf::qt::AnswerPicture(i));
    // Every item is marked for printing, so the print order takes in the whole book.
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
        items.GetItem(i)->SetStatus(qsPrint, true);
    // Index into this table by the same number given to PhaseFromNumber. For example, phase 1 in
    // presentation on A4 writes <name>_review_presentation_a4.pdf.
    const char* const phases[] = {"test", "review", "flash", "edit"};
    bool printed = true;
    for (int phase = 0; phase <= 3; ++phase)
        for (const bool presentation : {false, true})
        {
            lf::print::SPrintSettings print{PhaseFromNumber(phase), false, presentation};
            lf::print::CItemLayerSortArray order;
            lf::print::BuildPrintOrder(items, print.printPhase, order);
            lf::RichDocument doc(lf::print::PrintStyleSheet());
            CFormulaManager manager;
            if (!lf::print::BuildPrintDocument(doc, order, print, manager))
                return false;
            for (const SPaper& paper : kPapers)
                printed =
                    PrintPdf(doc, pictures, paper,
                             out + "/" + QString::fromStdString(name) + "_" + phases[phase] +
                                 (presentation ? "_presentation_" : "_pagesaver_") + paper.name + ".pdf") &&
                    printed;
        }
    return printed;
}

} // namespace

// Exits with 2 when no folder is given, and with 1 when the book cannot be read, the score report
// fails or any PDF fails; otherwise 0.
int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::cerr << "usage: lf_print_tour <output folder> [book file]\n";
        return 2;
    }
    const auto home = lf::test::EnterScratchHome();
    int result = 0;
    {
        // The application lives in this block, so it is destroyed before LeaveScratchHome runs.
        QApplication app(argc, argv);
        // A relative folder is made absolute and created together with any missing parents.
        const QString out = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
        QDir().mkpath(out);

        CItemsArray2 sample;
        // A second argument replaces the sample book.
        const std::string file = argc > 2 ? argv[2] : LF_SOURCE_DIR "/samples/The Sample Book.lnf";
        if (!LoadNativeBook(file, &sample, SBookReadOptions{}, SBookProgress{}))
        {
            std::cerr << file << " cannot be read\n";
            return 1;
        }
        result |= PrintBook(sample, out, "sample") ? 0 : 1;

        CItemsArray2 generated;
        lf::test::BuildLongAnswersBook(generated, 200);
        result |= PrintBook(generated, out, "long200") ? 0 : 1;

        CItemsArray2 chapters;
        lf::test::BookBuilder book(chapters);
        // Each of the 60 chapters gets three questions. The second is answered true only when the
        // chapter is a multiple of 3 (chapters 3, 6, … 60, 20 in all), and the third is never
        // answered.
        for (int chapter = 1; chapter <= 60; ++chapter)
        {
            book.chapter("Chapter " + lf::sys::NumberText(chapter));
            book.multipleChoice("Right?", {"a", "b"}, 0).answered(true);
            book.multipleChoice("Wrong?", {"a", "b"}, 0).answered(chapter % 3 == 0);
            book.multipleChoice("Open?", {"a", "b"}, 0);
        }
        // The report is built in Test mode with every chapter active.
        chapters.SetCurrentMode(EPhase::Test, false);
        chapters.SetActiveCategory(kAllCategoriesID, true);
        lf::RichDocument score;
        // The book name and date are fixed strings, so the sheets match from run to run.
        if (!BuildScoreReport(chapters, "Sixty chapters.lnf", "1/2/2027", score))
            return 1;
        // The score sheet takes the legend squares as its pictures, not the answer pictures.
        std::vector<QImage> squares;
        for (int square = 0; square < lf::qt::kLegendSquareCount; ++square)
            squares.push_back(lf::qt::LegendSquare(square));
        for (const SPaper& paper : kPapers)
            result |= PrintPdf(score, squares, paper, out + "/score60_" + paper.name + ".pdf") ? 0 : 1;
    }
    lf::test::LeaveScratchHome(home);
    return result;
}
