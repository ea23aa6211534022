// The reader book's pictures drawn by the program's own raster: a real picture scaled and cut into bands,
// each GIF file read back by decoders other than the one that wrote it (Qt's reader, and ImageMagick's
// identify where it is installed).
#include "interchange/ReaderBook.h"

#include "model/collection/Itemsarray.h"
#include "platform/qt/Pictures.h"
#include "platform/richtext/RichTextOps.h"
#include "tests/model/BookBuilder.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

namespace fs = std::filesystem;
using lf::test::BookBuilder;
using lf::test::FakeSystem;
using lf::test::TempDir;

// A 600 x 900 PNG: a red top half over a blue bottom half, so the bands differ.
lf::SRichPicture TallPicture()
{
    QImage image(600, 900, QImage::Format_RGB32);
    image.fill(Qt::red);
    // The QPainter is a temporary, so its painting ends with this statement, before the image is
    // turned into PNG bytes.
    QPainter(&image).fillRect(0, 450, 600, 450, Qt::blue);
    return lf::qt::ToPng(image);
}

std::string StoredTextWithPicture(const lf::SRichPicture& picture, int shownWidth)
{
    lf::RichDocument doc;
    doc.content.AddText("Before", 0, 0, true);
    doc.content.AddPicture(picture, shownWidth, 0, 0, false);
    std::string text;
    // Fills text from the document, so the question carries the word "Before" followed by the
    // picture shown at shownWidth.
    GetXMLFormRE(text, doc);
    return text;
}

// "WIDTHxHEIGHT" as ImageMagick's identify reads the file; empty when identify is not installed.
std::string IdentifySize(const std::string& path)
{
    // identify is looked up through the shell first; when it is absent the empty result tells the
    // caller to skip this check.
    if (std::system("command -v identify >/dev/null 2>&1") != 0)
        return {};
    // For example, a 500 by 750 GIF should print "500x750" with no newline, which matches the
    // expected string directly.
    const std::string command = "identify -format '%wx%h' '" + path + "' 2>/dev/null";
    // pclose is the deleter, so the pipe closes on every return. A failed popen leaves it null,
    // and the loop below then reads nothing.
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    std::string out;
    char buffer[64];
    while (pipe && fgets(buffer, sizeof buffer, pipe.get()))
        out += buffer;
    // Output that is empty while identify exists becomes "unreadable", so the size comparison
    // fails instead of being skipped.
    return out.empty() ? "unreadable" : out;
}

TEST(ReaderBookPictures, TallPictureGivesThreeGifFilesThatOtherDecodersRead)
{
    FakeSystem system;
    TempDir dir;
    lf::qt::PictureRaster raster;
    lf::RichDocument view;
    CItemsArray2 items;
    // Showing the 600 by 900 picture at width 620 gives, per the expected sizes below, a 500 by
    // 750 copy. It is cut into a 500-high band and a 250-high rest.
    BookBuilder(items).multipleChoice(StoredTextWithPicture(TallPicture(), 620), {"a"}, 0);
    SExchangeContext context;
    context.view = &view;
    context.pictures = &raster;
    ASSERT_TRUE(SaveKindleXML(dir.file("Tall"), &items, false, context));

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(dir.file("Tall.lnf2").c_str()));
    pugi::xml_node q = doc.child("book").child("questions").child("question").child("q");
    std::vector<std::string> cells;
    // Each cell becomes "text|picture". A missing child reads as an empty string, so either half
    // may be blank.
    for (pugi::xml_node tc : q.children("tc"))
        cells.push_back(std::string(tc.child_value("t")) + "|" + tc.child_value("img"));
    // The first band shares the cell with "Before", and the second band gets its own cell with no
    // text. The full-size file is written but no cell names it.
    EXPECT_EQ(cells,
              (std::vector<std::string>{"Before|img1700000000multi_12.gif", "|img1700000000multi_23.gif"}));

    const struct
    {
        const char* name;
        int width, height;
        QRgb top;
    } files[] = {{"img1700000000multi_full1.gif", 500, 750, qRgb(255, 0, 0)},
                 {"img1700000000multi_12.gif", 500, 500, qRgb(255, 0, 0)},
                 {"img1700000000multi_23.gif", 500, 250, qRgb(0, 0, 255)}};
    const std::string media = dir.file("Tall") + "/";
    // Exactly the full picture and its two bands are expected, with no stray files.
    EXPECT_EQ(std::distance(fs::directory_iterator(media), fs::directory_iterator()), 3);
    for (const auto& f : files)
    {
        const std::string path = media + f.name;
        QImageReader reader(QString::fromStdString(path));
        // format() checks the file's header, not its name, so this proves the bytes are really
        // GIF.
        EXPECT_EQ(reader.format().toStdString(), "gif") << f.name;
        const QImage image = reader.read();
        ASSERT_FALSE(image.isNull()) << f.name << ": " << reader.errorString().toStdString();
        EXPECT_EQ(image.size(), QSize(f.width, f.height)) << f.name;
        // The quantiser keeps five bits of each channel: the colour stays within eight steps.
        const QRgb pixel = image.pixel(10, 10);
        EXPECT_NEAR(qRed(pixel), qRed(f.top), 8) << f.name;
        EXPECT_NEAR(qBlue(pixel), qBlue(f.top), 8) << f.name;
        const std::string identified = IdentifySize(path);
        // An empty result means identify is not installed; any other text must equal the expected
        // size.
        if (!identified.empty())
        {
            EXPECT_EQ(identified, std::to_string(f.width) + "x" + std::to_string(f.height)) << f.name;
        }
    }
}

TEST(ReaderBookPictures, PictureThatDoesNotDecodeIsLeftOutWithItsTextKept)
{
    FakeSystem system;
    TempDir dir;
    lf::qt::PictureRaster raster;
    lf::RichDocument view;
    CItemsArray2 items;
    // These bytes cannot be decoded as PNG, and width 0 is passed as shownWidth.
    BookBuilder(items).multipleChoice(StoredTextWithPicture({"not a picture", "png"}, 0), {"a"}, 0);
    SExchangeContext context;
    context.view = &view;
    context.pictures = &raster;
    // The save still succeeds; the broken picture is dropped quietly rather than failing the book.
    ASSERT_TRUE(SaveKindleXML(dir.file("Broken"), &items, false, context));
    // The media folder is created but gets no file.
    EXPECT_TRUE(fs::is_empty(dir.file("Broken")));
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(dir.file("Broken.lnf2").c_str()));
    pugi::xml_node q = doc.child("book").child("questions").child("question").child("q");
    EXPECT_STREQ(q.child("tc").child_value("t"), "Before");
    EXPECT_FALSE(q.child("tc").child("img"));
}

// The question's "Image to display" picture travels as a last picture cell of its question, as a GIF file
// in the media folder.
TEST(ReaderBookPictures, ImageToDisplayGoesIntoTheQuestionAsAGif)
{
    FakeSystem system;
    TempDir dir;
    lf::qt::PictureRaster raster;
    lf::RichDocument view;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::green);
    const std::string png = dir.file("map.png");
    ASSERT_TRUE(image.save(QString::fromStdString(png)));
    CItemsArray2 items;
    BookBuilder(items).multipleChoice("Where?", {"a"}, 0);
    // The picture is given as a path to the PNG just saved on disk.
    items.GetItem(0)->SetImageToDisplay(png);
    SExchangeContext context;
    context.view = &view;
    context.pictures = &raster;
    ASSERT_TRUE(SaveKindleXML(dir.file("Map"), &items, false, context));

    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(dir.file("Map.lnf2").c_str()));
    pugi::xml_node q = doc.child("book").child("questions").child("question").child("q");
    std::vector<std::string> cells;
    for (pugi::xml_node tc : q.children("tc"))
        cells.push_back(std::string(tc.child_value("t")) + "|" + tc.child_value("img"));
    ASSERT_EQ(cells.size(), 2u) << testing::PrintToString(cells);
    EXPECT_EQ(cells[0], "Where?|");
    // The second cell must have empty text and a picture name starting with "img"; the rest of the
    // name is not fixed here.
    ASSERT_EQ(cells[1].rfind("|img", 0), 0u) << cells[1];
    // substr(1) drops the leading "|" to leave the GIF file name. The 40 by 30 picture must keep
    // its size.
    const QImage written(QString::fromStdString(dir.file("Map") + "/" + cells[1].substr(1)));
    EXPECT_EQ(written.size(), QSize(40, 30));
}

} // namespace
