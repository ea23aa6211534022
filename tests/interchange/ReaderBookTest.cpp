// The reader book: its file and folder names, the structure of the "book" XML against a pinned file, the
// text cells of stored texts, the pictures cut into bands, and the mends (a failed pass still writes what
// it built and says so; a second export overwrites nothing).
#include "interchange/ReaderBook.h"

#include "interchange/ExchangeFormats.h"
#include "model/items/Datatypes.h"
#include "model/storage/Datastorage.h"
#include "model/support/Log.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/NumberText.h"
#include "tests/model/BookBuilder.h"
#include "tests/support/TestSupport.h"

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using lf::test::AnswerOf;
using lf::test::BookBuilder;
using lf::test::DataFile;
using lf::test::ExpectSameAsPinnedFile;
using lf::test::FakeSystem;
using lf::test::FindByName;
using lf::test::ReadFile;
using lf::test::TempDir;

// Pictures of the format "fake" whose bytes spell their natural size ("600x900"); drawn as a gradient.
class FakeRaster final : public lf::IPictureRaster
{
public:
    // Reads the size back out of the data by splitting at the first 'x', so "600x900" gives width
    // 600 and height 900; any other format, or data with no 'x', is refused.
    bool NaturalSize(const lf::SRichPicture& picture, int& width, int& height) const override
    {
        const std::size_t x = picture.data.find('x');
        if (picture.format != "fake" || x == std::string::npos)
            return false;
        width = std::stoi(picture.data.substr(0, x));
        height = std::stoi(picture.data.substr(x + 1));
        return true;
    }
    // Draws only a picture NaturalSize accepts and only at a positive size, filling width*height
    // pixels row by row: red rises from left to right, green from top to bottom, and blue stays
    // 0x40, so at width 500 the pixel in column 250 has red 250*255/500 = 127.
    bool Draw(const lf::SRichPicture& picture, int width, int height, lf::SRasterImage& out) const override
    {
        int w = 0;
        int h = 0;
        if (!NaturalSize(picture, w, h) || width <= 0 || height <= 0)
            return false;
        out.width = width;
        out.height = height;
        // The size is multiplied in std::size_t so a large picture does not overflow int.
        out.pixels.resize(static_cast<std::size_t>(width) * height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                out.pixels[static_cast<std::size_t>(y) * width + x] =
                    static_cast<std::uint32_t>(((x * 255 / width) << 16) | ((y * 255 / height) << 8) | 0x40);
        ++draws;
        return true;
    }
    // Mutable because Draw is const; it counts the successful draws.
    mutable int draws = 0;
};

// Writes the size as data that FakeRaster reads back: FakePicture(40, 30) is the picture "40x30"
// of format "fake".
lf::SRichPicture FakePicture(int width, int height)
{
    return {lf::sys::NumberText(width) + "x" + lf::sys::NumberText(height), "fake"};
}

// A stored text built as a rich document: runs and pictures in the order given.
class StoredText
{
public:
    // Adds two styles copied from style 0, one superscript and one in the Symbol font, and keeps
    // their indexes for Super and Symbol; style 0 must already exist, as at() throws otherwise.
    StoredText()
    {
        lf::SRichTextStyle super = doc.styles.textStyles.at(0);
        super.name = "Super";
        super.subSuper = lf::RichSubSuper::Super;
        doc.styles.textStyles.push_back(super);
        m_super = static_cast<int>(doc.styles.textStyles.size()) - 1;
        lf::SRichTextStyle symbol = doc.styles.textStyles.at(0);
        symbol.name = "Symbol";
        symbol.fontName = "Symbol";
        doc.styles.textStyles.push_back(symbol);
        m_symbol = static_cast<int>(doc.styles.textStyles.size()) - 1;
    }
    // Para starts a new paragraph and Run continues the current one, through the last argument to
    // AddText, the same flag Picture passes as newParagraph.
    StoredText& Para(const std::string& text)
    {
        doc.content.AddText(text, 0, 0, true);
        return *this;
    }
    StoredText& Run(const std::string& text, int style = 0)
    {
        doc.content.AddText(text, style, 0, false);
        return *this;
    }
    StoredText& Super(const std::string& text) { return Run(text, m_super); }
    StoredText& Symbol(const std::string& text) { return Run(text, m_symbol); }
    // Only a display width is given; the height passed is 0.
    StoredText& Picture(lf::SRichPicture picture, int width, bool newParagraph = false)
    {
        doc.content.AddPicture(std::move(picture), width, 0, 0, newParagraph);
        return *this;
    }
    // The stored-text XML, in the form a question's text holds it, that the cell maker parses.
    std::string Xml() const
    {
        std::string text;
        GetXMLFormRE(text, doc);
        return text;
    }

private:
    lf::RichDocument doc;
    int m_super = 0;
    int m_symbol = 0;
};

// One cell of the reader book: its text and the name of its picture file, each empty when absent;
// == and << let gtest compare and print whole vectors of cells.
struct SCell
{
    std::string t;
    std::string img;
    friend bool operator==(const SCell&, const SCell&) = default;
    friend std::ostream& operator<<(std::ostream& os, const SCell& cell)
    {
        return os << "{t=\"" << cell.t << "\", img=\"" << cell.img << "\"}";
    }
};

// A tc without a t or img child yields "" for it, as pugixml's child_value does on a missing node.
std::vector<SCell> CellsOf(pugi::xml_node element)
{
    std::vector<SCell> cells;
    for (pugi::xml_node tc : element.children("tc"))
        cells.push_back({tc.child_value("t"), tc.child_value("img")});
    return cells;
}

// Width and height of a GIF file as giflib reads it; -1 when it does not decode.
std::pair<int, int> GifSize(const std::string& path)
{
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif)
        return {-1, -1};
    std::pair<int, int> size{-1, -1};
    // Only a file that decodes whole into exactly one image counts; a failed read or several
    // frames leave {-1, -1}.
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1)
        size = {gif->SavedImages[0].ImageDesc.Width, gif->SavedImages[0].ImageDesc.Height};
    // Closed whether or not the read worked, so the handle is freed on every path past the open.
    DGifCloseFile(gif, &error);
    return size;
}

// Lists only the names directly in the folder; the error_code overload turns a missing folder into
// an empty set instead of an exception.
std::set<std::string> FilesIn(const std::string& folder)
{
    std::set<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        names.insert(entry.path().filename().string());
    return names;
}

// Each test gets its own temporary folder, fake system and raster, so files and draw counts never
// carry over from one test to the next.
struct ReaderBookFixture : ::testing::Test
{
    FakeSystem system;
    TempDir dir;
    FakeRaster raster;
    lf::RichDocument view;
    CItemsArray2 items;

    // Only the view and the picture drawer are set; a test that needs a failing pass clears view
    // itself.
    SExchangeContext Context()
    {
        SExchangeContext context;
        context.view = &view;
        context.pictures = &raster;
        return context;
    }
    // The cells one stored text renders into, its pictures written into the folder.
    std::vector<SCell> Render(const std::string& stored, bool* ok = nullptr)
    {
        pugi::xml_document doc;
        // The cells are collected under a bare "q" element, the element a question's text fills in
        // the book.
        pugi::xml_node element = doc.append_child("q");
        // Picture files go straight into the temporary folder, so a test can list or read them
        // there by name.
        CReaderPictureWriter pictures(dir.folder(), &raster);
        const bool result = MakeKindleCellsFromXML(stored, &view, element, pictures, Context());
        // ok is optional; a caller that passes no pointer ignores the result.
        if (ok)
            *ok = result;
        return CellsOf(element);
    }
};

using ReaderBookNames = ReaderBookFixture;
using ReaderBookStructure = ReaderBookFixture;
using ReaderBookCells = ReaderBookFixture;
using ReaderBookPictures = ReaderBookFixture;

// --- Names ---

TEST_F(ReaderBookNames, AppendsTheExtensionUnlessTheNameEndsInItInAnyCase)
{
    // Each name is checked twice, as ReaderBookFileName derives it and as the export writes it:
    // with keepName the name stays as given, otherwise ".lnf2" is appended unless the name already
    // ends in it in any case, so "x.lnf" becomes "x.lnf.lnf2" while "BOOK.LNF2" stays.
    const struct
    {
        const char* given;
        bool keepName;
        const char* written;
    } cases[] = {
        {"Biology", false, "Biology.lnf2"}, {"x.lnf", false, "x.lnf.lnf2"}, {"BOOK.LNF2", false, "BOOK.LNF2"},
        {"notes.txt", true, "notes.txt"},   {"b.lnf2", false, "b.lnf2"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(ReaderBookFileName(c.given, c.keepName), c.written) << c.given;
        ASSERT_TRUE(SaveKindleXML(dir.file(c.given), &items, c.keepName, Context())) << c.given;
        EXPECT_TRUE(fs::exists(dir.file(c.written))) << c.given;
    }
    // Five characters or fewer are never the extension alone.
    EXPECT_EQ(ReaderBookFileName(".lnf2", false), ".lnf2.lnf2");
}

TEST_F(ReaderBookNames, MediaFolderIsNamedAfterTheFileWithoutItsExtension)
{
    // Only the last extension is cut and a slash added, so "/b/a.b.lnf2" gives "/b/a.b/"; a name
    // without an extension, or one that is only ".lnf2", gives its parent folder.
    EXPECT_EQ(ReaderBookMediaFolder("/b/Biology.lnf2"), "/b/Biology/");
    EXPECT_EQ(ReaderBookMediaFolder("/b/a.b.lnf2"), "/b/a.b/");
    EXPECT_EQ(ReaderBookMediaFolder("/b/plain"), "/b/");
    EXPECT_EQ(ReaderBookMediaFolder("/b/.lnf2"), "/b/");
}

TEST_F(ReaderBookNames, EmptyNameFailsWithoutLoggingOrWriting)
{
    // The log goes to a folder of its own so the test can see whether a log file appears; it is
    // pointed back to "" at the end so later tests do not log there.
    TempDir logs;
    SetLogBooksDirectory(logs.folder());
    EXPECT_FALSE(SaveKindleXML("", &items, false, Context()));
    EXPECT_FALSE(fs::exists(logs.file("Lernfold.log")));
    // The empty name also left no file in the book folder.
    EXPECT_TRUE(fs::is_empty(dir.path()));
    // A named export says in the log what it writes.
    ASSERT_TRUE(SaveKindleXML(dir.file("named"), &items, false, Context()));
    // The log line names the full path the export was given.
    EXPECT_NE(ReadFile(logs.file("Lernfold.log"))
                  .find("CDataStorage::SaveKindleXML, File name - " + dir.file("named")),
              std::string::npos);
    SetLogBooksDirectory("");
}

// --- Structure ---

TEST_F(ReaderBookStructure, WritesChaptersAndTheMultipleChoiceQuestionsAsPinned)
{
    BookBuilder book(items);
    // The book mixes a marked, answered question, a true/false question, a trashed one, one set
    // deleted, and a name and explanation holding quotes and an ampersand; the pinned file shows
    // which of them are written and how each is escaped.
    book.chapter("Bio")
        .multipleChoice("What is a cell?", {"Unit of life", "A room", "A battery"}, 0)
        .marked()
        .answered(true)
        .unfiled()
        .trueFalse("Cells are small.", true)
        .multipleChoice("Trashed?", {"a"}, 0)
        .trashed()
        .multipleChoice("Deleted?", {"a"}, 0);
    book.last()->SetStatus(qsDeleted, true);
    book.multipleChoice("Unfiled & plain", {"yes", "no"}, 1).explanation("Because \"it\" is.");
    // Grades: empty counts as right, "0" and a penalty as wrong.
    CBaseItem* first = FindByName(items, "What is a cell?");
    ASSERT_NE(first, nullptr);
    AnswerOf(first, 0)->Correct = "";
    AnswerOf(first, 2)->Correct = "-0.5";

    ASSERT_TRUE(SaveKindleXML(dir.file("Biology"), &items, false, Context()));
    // The written file must match the pinned data file; any change to what the export writes needs
    // that file updated.
    ExpectSameAsPinnedFile(ReadFile(dir.file("Biology.lnf2")), "interchange/reader-book_ref.lnf2");
    // Nothing to draw: the media folder exists and holds nothing.
    EXPECT_TRUE(fs::is_directory(dir.file("Biology")));
    EXPECT_TRUE(fs::is_empty(dir.file("Biology")));
}

TEST_F(ReaderBookStructure, BookWithoutMultipleChoiceHasEveryChapterAndNoQuestions)
{
    // Only true/false and essay questions, so no question reaches the questions element.
    BookBuilder(items).chapter("One").trueFalse("T?", true).chapter("Two").essay("E?");
    ASSERT_TRUE(SaveKindleXML(dir.file("b.lnf2"), &items, false, Context()));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(dir.file("b.lnf2").c_str()));
    std::vector<std::string> chapters;
    for (pugi::xml_node chapter : doc.child("book").child("chapters").children("chapter"))
        chapters.push_back(std::string(chapter.attribute("id").value()) + ":" + chapter.child_value());
    // Chapter 0 is the unfiled part, listed before the book's own chapters in their order, even
    // though no question is written.
    EXPECT_EQ(chapters, (std::vector<std::string>{"0:Unfiled", "1:One", "2:Two"}));
    pugi::xml_node questions = doc.child("book").child("questions");
    ASSERT_TRUE(questions);
    // The questions element is still written, only empty.
    EXPECT_FALSE(questions.first_child());
}

TEST_F(ReaderBookStructure, FailedQuestionPassStillWritesWhatItBuiltButReportsFailure)
{
    BookBuilder(items).chapter("One").multipleChoice("Q?", {"a"}, 0);
    SExchangeContext context = Context();
    context.view = nullptr; // no view to render texts in: the question pass fails at the first text
    EXPECT_FALSE(SaveKindleXML(dir.file("half.lnf2"), &items, false, context));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(dir.file("half.lnf2").c_str()));
    // The chapters were all written before the question pass failed.
    EXPECT_STREQ(doc.child("book").child("chapters").last_child().child_value(), "One");
    // The first question's element is in the file even though its text could not be rendered.
    EXPECT_TRUE(doc.child("book").child("questions").child("question").child("q"));
}

TEST_F(ReaderBookStructure, StorageSaveAsWritesTheReaderBookWithoutTakingItsName)
{
    CDataStorage storage;
    const auto formats = lf::MakeExchangeFormats(&raster);
    storage.SetExchangeFormats(formats.get());
    storage.SetRichViews(&view, nullptr);
    BookBuilder(*storage.GetItemsPtr2()).multipleChoice("Q?", {"a", "b"}, 0);
    storage.GetItemsPtr2()->SetModified(true);
    // Saving under the reader-book extension writes the reader book but leaves the storage's file
    // name empty and the book still marked modified.
    ASSERT_TRUE(storage.SaveBookAs(dir.file("Reader.LNF2"), true));
    EXPECT_TRUE(fs::exists(dir.file("Reader.LNF2")));
    EXPECT_EQ(storage.GetFileName(), "");
    EXPECT_TRUE(storage.GetItemsPtr2()->IsModified());
    // formats is destroyed before storage, so the storage's pointer to it is cleared first.
    storage.SetExchangeFormats(nullptr);
}

// --- Text cells ---

TEST_F(ReaderBookCells, TextsBecomeCellsOfPlainTextWithTokens)
{
    // A stored text may be rich XML or plain text; paragraphs join with CR LF inside one cell,
    // runs of superscript share one caret until normal text intervenes, and an empty text gives no
    // cell at all.
    const struct
    {
        const char* name;
        std::string stored;
        std::vector<SCell> cells;
    } cases[] = {
        {"TwoParagraphs", StoredText().Para("A").Para("B").Xml(), {{"A\r\nB", ""}}},
        {"PlainTextLines", "A\r\nB", {{"A\r\nB", ""}}},
        {"SuperscriptRunsShareOneCaret", StoredText().Para("x").Super("2").Super("3").Xml(), {{"x^23", ""}}},
        {"SuperscriptAfterNormalAgain",
         StoredText().Para("x").Super("2").Run("+y").Super("3").Xml(),
         {{"x^2+y^3", ""}}},
        {"SymbolFontLetters", StoredText().Para("").Symbol("p").Xml(), {{"[pi]", ""}}},
        {"TypographicCharacters",
         StoredText().Para("\xE2\x80\x9Cq\xE2\x80\x9D \xC3\xB0").Xml(),
         {{"\"q\" [pi]", ""}}},
        {"EmptyText", "", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Render(c.stored), c.cells) << c.name << "\n" << c.stored;
}

TEST_F(ReaderBookCells, PictureCutsTheTextAndTheLineBreakAfterItStays)
{
    // The picture closes the first cell, which carries the text before it and the picture's file;
    // the text after it starts a new cell that keeps the line break.
    const std::vector<SCell> cells =
        Render(StoredText().Para("A").Picture(FakePicture(40, 30), 0).Para("B").Xml());
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[0].t, "A");
    EXPECT_EQ(cells[0].img, "img1700000000"
                            "1.gif");
    EXPECT_EQ(cells[1], (SCell{"\r\nB", ""}));
    // At display width 0 the 40x30 picture is written at its natural size.
    EXPECT_EQ(GifSize(dir.file(cells[0].img)), std::make_pair(40, 30));
}

TEST_F(ReaderBookCells, PictureThatCannotBeDrawnLeavesItsTextAndNoFile)
{
    // Starts false so the check shows that the call set it to true.
    bool ok = false;
    const std::vector<SCell> cells =
        Render(StoredText().Para("A").Picture({"broken", "png"}, 0).Run("B").Xml(), &ok);
    EXPECT_TRUE(ok);
    // The picture that cannot be sized still splits the text into two cells, neither naming a
    // file.
    EXPECT_EQ(cells, (std::vector<SCell>{{"A", ""}, {"B", ""}}));
    // Nothing was written, not even an empty file.
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

// --- Pictures ---

TEST(ReaderPictureSize, ScalesToFiveHundredWideAndCutsAtTheBandEdges)
{
    // Worked cases: 620 shown on a 600x900 picture is within 10%, so the natural size is scaled to
    // 500 wide and 900*500/600 = 750 high, cut into two pieces; 1000x1002 scales to 501 high, just
    // over one band; 200 shown on 600 is under 90%, so the display size 200x100 stays; 540 is
    // exactly 90%, so the natural size wins and the display height 10 is ignored; a picture
    // already 500 wide is neither scaled nor cut, even 2000 high.
    const struct
    {
        const char* name;
        int displayWidth, displayHeight, naturalWidth, naturalHeight;
        SReaderPictureSize size;
    } cases[] = {
        {"ShownWithinTenPercentIsNatural", 620, 930, 600, 900, {500, 750, 2}},
        {"ExactlyFiveHundredWideIsNotScaled", 0, 0, 500, 300, {500, 300, 1}},
        {"NarrowAndTallIsWrittenWhole", 0, 0, 500, 2000, {500, 2000, 1}},
        {"ScaledHeightOfFiveHundredIsOnePiece", 0, 0, 1000, 1000, {500, 500, 1}},
        {"ScaledHeightOfFiveHundredAndOneIsTwoPieces", 0, 0, 1000, 1002, {500, 501, 2}},
        {"ShownSmallerThanNinetyPercentKeepsItsDisplaySize", 200, 100, 600, 300, {200, 100, 1}},
        {"NinetyPercentIsStillNatural", 540, 10, 600, 300, {500, 250, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ReaderPictureSize(c.displayWidth, c.displayHeight, c.naturalWidth, c.naturalHeight), c.size)
            << c.name;

    // Pieces count from 1 and each spans up to 500 rows, so piece 2 of 750 rows starts at row 500
    // with 250 rows; piece 0, a piece past the last, or any piece of a picture at most 500 high is
    // refused.
    const struct
    {
        int height, piece;
        bool ok;
        int first, count;
    } bands[] = {{750, 1, true, 0, 500}, {750, 2, true, 500, 250}, {501, 2, true, 500, 1},
                 {501, 3, false, 0, 0},  {500, 1, false, 0, 0},    {750, 0, false, 0, 0}};
    for (const auto& b : bands)
    {
        int first = 0;
        int count = 0;
        EXPECT_EQ(ReaderBandRows(b.height, b.piece, first, count), b.ok) << b.height << "/" << b.piece;
        // The rows are compared only when the call succeeds.
        if (b.ok)
        {
            EXPECT_EQ(std::make_pair(first, count), std::make_pair(b.first, b.count))
                << b.height << "/" << b.piece;
        }
    }
}

TEST_F(ReaderBookPictures, TallPictureIsWrittenWholeAndInTwoBandsWithTheTextOnTheFirst)
{
    // Shown at 620, the 600x900 picture becomes 500x750, which is two bands.
    const std::vector<SCell> cells =
        Render(StoredText().Para("Look:").Picture(FakePicture(600, 900), 620).Xml());
    ASSERT_EQ(cells.size(), 2u);
    // The text goes with the first band; the second band gets a cell of its own with empty text.
    EXPECT_EQ(cells[0], (SCell{"Look:", "img1700000000multi_12.gif"}));
    EXPECT_EQ(cells[1], (SCell{"", "img1700000000multi_23.gif"}));
    // The whole scaled picture is written as well, though no cell names it.
    EXPECT_EQ(FilesIn(dir.folder()),
              (std::set<std::string>{"img1700000000multi_full1.gif", "img1700000000multi_12.gif",
                                     "img1700000000multi_23.gif"}));
    EXPECT_EQ(GifSize(dir.file("img1700000000multi_full1.gif")), std::make_pair(500, 750));
    EXPECT_EQ(GifSize(dir.file("img1700000000multi_12.gif")), std::make_pair(500, 500));
    EXPECT_EQ(GifSize(dir.file("img1700000000multi_23.gif")), std::make_pair(500, 250));
}

TEST_F(ReaderBookPictures, SecondExportIntoTheSameFolderOverwritesNothing)
{
    // The picture's display width is 0, so its natural 600x900 is used and, as above, gives one
    // whole file and two bands.
    BookBuilder(items).multipleChoice(StoredText().Para("Q").Picture(FakePicture(600, 900), 0).Xml(), {"a"},
                                      0);
    ASSERT_TRUE(SaveKindleXML(dir.file("Pics"), &items, false, Context()));
    const std::string media = dir.file("Pics") + "/";
    const std::set<std::string> first = FilesIn(media);
    ASSERT_EQ(first.size(), 3u);
    std::vector<std::string> bytes;
    for (const std::string& name : first)
        bytes.push_back(ReadFile(media + name));

    // The same book is exported again under the same name, into the same media folder.
    ASSERT_TRUE(SaveKindleXML(dir.file("Pics"), &items, false, Context()));
    const std::set<std::string> both = FilesIn(media);
    // Six files: the second export chose three names of its own.
    EXPECT_EQ(both.size(), 6u);
    std::size_t i = 0;
    // A std::set iterates in the same sorted order both times, so bytes[i] belongs to this name.
    for (const std::string& name : first)
        EXPECT_EQ(ReadFile(media + name), bytes[i++]) << name;
    // The second book names its own files.
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(dir.file("Pics.lnf2").c_str()));
    // No picture the new book names is one of the first export's files.
    for (pugi::xml_node tc : doc.child("book").child("questions").child("question").child("q").children("tc"))
        EXPECT_EQ(first.count(tc.child_value("img")), 0u) << tc.child_value("img");
}

} // namespace
