// Rich text drawn into pictures and the picture rework of stored texts: layouts are checked by their
// relations (wider, taller, within), pictures by what they decode to.
#include "windows/pictures/RichPictures.h"

#include "platform/qt/Pictures.h"
#include "platform/richtext/GifEncoder.h"
#include "platform/richtext/RichTextOps.h"
#include "tests/support/TestSupport.h"
#include "tests/support/qt/ScriptedDialogs.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <memory>

namespace
{

using lf::RichDocument;
using lf::RichSubSuper;
using lf::SRichItem;
using lf::SRichPicture;

// The one colour gives later checks a known size and a known darkness, so a decoded picture can be
// judged by its size or by the grey value of a single pixel.
QImage Filled(int width, int height, QColor color = Qt::darkBlue)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The bytes are written through a memory buffer in Qt's format. If Qt cannot write the format, the
// failure is reported and the picture comes back with empty bytes.
SRichPicture Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    // The stored kind is the lowercased format: "PNG" gives "png" and "BMP" gives "bmp". Qt's
    // "JPG" is stored as "jpeg".
    std::string kind = QByteArray(format).toLower().toStdString();
    return {std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())),
            kind == "jpg" ? "jpeg" : kind};
}

// GIF bytes come from the project's own encoder rather than from Qt, so the rework tests hold a
// GIF made the same way the program makes one.
SRichPicture Gif(const QImage& image)
{
    lf::SRasterImage raster;
    raster.width = image.width();
    raster.height = image.height();
    // Pixels are pushed row by row, left to right. The mask keeps the red, green and blue bits of
    // each QRgb value and drops alpha.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            raster.pixels.push_back(image.pixel(x, y) & 0xFFFFFFu);
    SRichPicture gif{{}, "gif"};
    // A failed encode is reported, but the picture is still returned with whatever bytes the
    // encoder left in it.
    EXPECT_TRUE(lf::EncodeGif(raster, gif.data));
    return gif;
}

// Qt guesses the format from the bytes themselves. Bytes it cannot read give a null image, which
// callers check with isNull or by its size.
QImage Decoded(const SRichPicture& picture)
{
    return QImage::fromData(reinterpret_cast<const uchar*>(picture.data.data()),
                            static_cast<int>(picture.data.size()));
}

// A document in the default sheet with styles for superscript, subscript and the Symbol font.
class Doc
{
public:
    // The normal style is resized to 12 points before it is copied. The superscript, subscript and
    // Symbol styles therefore differ from it in one property each. Their indexes are whatever
    // FindOrAddTextStyle hands back.
    Doc()
    {
        lf::SRichTextStyle normal = doc.styles.textStyles[0];
        normal.size = 12;
        doc.styles.textStyles[0] = normal;
        lf::SRichTextStyle super = normal;
        super.subSuper = RichSubSuper::Super;
        superStyle = doc.styles.FindOrAddTextStyle(super);
        lf::SRichTextStyle sub = normal;
        sub.subSuper = RichSubSuper::Sub;
        subStyle = doc.styles.FindOrAddTextStyle(sub);
        lf::SRichTextStyle symbol = normal;
        symbol.fontName = "Symbol";
        symbol.charSet = 2;
        symbolStyle = doc.styles.FindOrAddTextStyle(symbol);
    }

    // Text on a new line (newLine) or continuing it.
    Doc& Text(const std::string& text, int style = 0, bool newLine = false)
    {
        // The first item of an empty document always starts a paragraph, so Text on a fresh Doc
        // behaves like Line.
        doc.content.AddText(text, style, 0, newLine || doc.Empty());
        return *this;
    }
    Doc& Line(const std::string& text, int style = 0) { return Text(text, style, true); }
    // A width and height of 0 are passed on as they are. The rework tests below treat such a
    // picture as unscaled.
    Doc& Picture(SRichPicture picture, int width = 0, int height = 0, bool newLine = false)
    {
        doc.content.AddPicture(std::move(picture), width, height, 0, newLine || doc.Empty());
        return *this;
    }

    RichDocument doc;
    // All three indexes stay 0, the normal style, until the constructor sets them.
    int superStyle = 0;
    int subStyle = 0;
    int symbolStyle = 0;
};

// The document is taken by value, so the caller's copy stays untouched. If the line cannot be
// drawn, the default QSize is returned, which is invalid. On success the first item is the new
// picture.
QSize LinePictureSize(RichDocument doc)
{
    if (!MakeLinePictureFromRE(doc, 0))
        return {};
    return Decoded(doc.content.items[0].picture).size();
}

// --- which lines need drawing ---

TEST(LineNeedsSpecialRendering, LooksOnlyAtTheLineTheItemStarts)
{
    Doc d;
    d.Line("plain").Line("x").Text("2", d.superStyle).Line("H").Text("2", d.subStyle).Text("O");
    d.Line("p", d.symbolStyle).Line("after");
    // Items here are 0 "plain", 1 "x", 2 superscript "2", 3 "H", 4 subscript "2", 5 "O", 6 Symbol
    // "p", 7 "after". Index 8 lies past the end, and -1 before the start.
    EXPECT_FALSE(LineNeedsSpecialRendering(d.doc, 0));
    EXPECT_TRUE(LineNeedsSpecialRendering(d.doc, 1));
    EXPECT_TRUE(LineNeedsSpecialRendering(d.doc, 3));
    EXPECT_TRUE(LineNeedsSpecialRendering(d.doc, 6));
    EXPECT_FALSE(LineNeedsSpecialRendering(d.doc, 7));
    EXPECT_FALSE(LineNeedsSpecialRendering(d.doc, 8));
    EXPECT_FALSE(LineNeedsSpecialRendering(d.doc, -1));
}

// --- one line as a GIF picture ---

TEST(MakeLinePicture, ReplacesTheWholeLineByOneGifAndLeavesTheOtherLines)
{
    Doc d;
    d.Line("x").Text("2", d.superStyle).Text(" + y").Line("plain line");
    ASSERT_TRUE(MakeLinePictureFromRE(d.doc, 0));
    // The three items "x", superscript "2" and " + y" merge into one picture. The following line
    // stays, so two items remain.
    ASSERT_EQ(d.doc.ItemCount(), 2);
    const SRichItem& picture = d.doc.content.items[0];
    EXPECT_EQ(picture.styleNo, lf::kRichStylePicture);
    EXPECT_EQ(picture.picture.format, "gif");
    EXPECT_EQ(picture.name, "");
    EXPECT_EQ(picture.vAlign, lf::RichPictureAlign::Baseline);
    EXPECT_TRUE(picture.newParagraph);
    EXPECT_EQ(d.doc.content.items[1].text, "plain line");
    const QImage image = Decoded(picture.picture);
    ASSERT_FALSE(image.isNull());
    EXPECT_LE(image.width(), kLinePictureMaxWidth);
}

TEST(MakeLinePicture, IsDrawnAtOneAndAHalfTimesTheTextSizeWithTheSuperscriptRaised)
{
    Doc plain;
    plain.Line("x");
    Doc squared;
    squared.Line("x").Text("2", squared.superStyle);
    const QSize x = LinePictureSize(plain.doc);
    const QSize x2 = LinePictureSize(squared.doc);
    // A 12-point line is 16 pixels high on the screen; at 150 % clearly more.
    EXPECT_GT(x.height(), 20);
    // The raised "2" adds width and reaches above the plain "x", so the picture grows both wider
    // and taller.
    EXPECT_GT(x2.width(), x.width());
    EXPECT_GT(x2.height(), x.height());
}

TEST(MakeLinePicture, WrapsALongLineWithinFiveHundredPixels)
{
    Doc shortLine;
    shortLine.Line("one two three");
    std::string words;
    for (int i = 0; i < 30; ++i)
        words += "word" + std::to_string(i) + " ";
    Doc longLine;
    longLine.Line(words);
    const QSize one = LinePictureSize(shortLine.doc);
    const QSize wrapped = LinePictureSize(longLine.doc);
    EXPECT_LE(wrapped.width(), kLinePictureMaxWidth);
    // Wrapped lines fill the width to within 10 pixels of the limit without passing it.
    EXPECT_GE(wrapped.width(), kLinePictureMaxWidth - 10);
    // The wrapped picture is at least three single-line heights, each counted 4 pixels short, so
    // the 30 words take at least three lines.
    EXPECT_GE(wrapped.height(), 3 * (one.height() - 4));
}

TEST(MakeLinePicture, AWordWiderThanALineFailsAndLeavesTheEditorAlone)
{
    Doc d;
    // The 120 W's make a single word wider than any line, so it cannot be wrapped.
    d.Line("x").Text("2", d.superStyle).Text(" " + std::string(120, 'W')).Line("next");
    const RichDocument before = d.doc;
    EXPECT_FALSE(MakeLinePictureFromRE(d.doc, 0));
    EXPECT_EQ(d.doc, before);
    // Index 7 lies past the four items ("x", "2", the W run, "next"), so the call fails there too.
    EXPECT_FALSE(MakeLinePictureFromRE(d.doc, 7));
}

TEST(MakeLinePicture, PunctuationStaysOnItsLineWhereAWordWouldMoveOn)
{
    // A picture fills the line up to a few pixels before the edge (330 x 150 % = 495 pixels).
    const SRichPicture block = Encoded(Filled(330, 10), "PNG");
    Doc dot;
    dot.Picture(block).Text(".");
    Doc word;
    word.Picture(block).Text("word");
    const QSize withDot = LinePictureSize(dot.doc);
    const QSize withWord = LinePictureSize(word.doc);
    ASSERT_TRUE(withDot.isValid());
    // The 495-pixel block leaves room for the dot but not for the word. The word moves to a second
    // line, which makes that picture taller.
    EXPECT_GT(withWord.height(), withDot.height());
}

TEST(MakeLinePicture, APictureAtTheEndOfALineWidensThePicture)
{
    // At 150 %, 100 x 20 becomes a 150 x 30 slot in the line.
    const SRichPicture block = Encoded(Filled(100, 20), "PNG");
    Doc text;
    text.Line("ab");
    Doc withPicture;
    withPicture.Line("ab").Picture(block);
    const QSize alone = LinePictureSize(text.doc);
    const QSize both = LinePictureSize(withPicture.doc);
    // The picture's slot is 150 pixels wide: nothing of it is cut.
    EXPECT_GE(both.width(), alone.width() + 150);
    // Drawn at its display size at the bottom of the line: the dark block shows in the picture.
    const QImage image = Decoded(withPicture.doc.content.items[0].picture);
    // This samples 50 pixels into the picture's slot and 8 pixels above the bottom. Dark blue's
    // grey value is well under 100, while the background's is not.
    EXPECT_LT(qGray(image.pixel(alone.width() + 50, image.height() - 8)), 100);
}

TEST(MakeLinePicture, TheGifOpensInASecondDecoder)
{
    Doc d;
    d.Line("E = mc").Text("2", d.superStyle);
    ASSERT_TRUE(MakeLinePictureFromRE(d.doc, 0));
    const SRichPicture& gif = d.doc.content.items[0].picture;
    const QImage image = Decoded(gif);
    lf::test::TempDir dir;
    const std::string path = dir.file("line.gif");
    std::ofstream(path, std::ios::binary) << gif.data;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(
        popen(("identify -format '%m %w %h' '" + path + "' 2>/dev/null").c_str(), "r"), pclose);
    ASSERT_TRUE(pipe);
    std::array<char, 256> out{};
    const std::size_t read = fread(out.data(), 1, out.size() - 1, pipe.get());
    // No output at all means identify is absent, so the test is skipped rather than failed.
    if (read == 0)
        GTEST_SKIP() << "ImageMagick's identify is not installed (scripts/install-deps installs it)";
    EXPECT_EQ(std::string(out.data(), read),
              "GIF " + std::to_string(image.width()) + " " + std::to_string(image.height()));
}

// --- the text picture of a selection ---

TEST(MakeMetafile, IsTheWidestLineWideAndTheLinesHigh)
{
    Doc first;
    first.Line("short");
    Doc second;
    second.Line("a rather longer line");
    Doc both;
    both.Line("short").Line("a rather longer line");
    STextPicture a, b, ab;
    ASSERT_TRUE(MakeMetafileFromRE(a, first.doc));
    ASSERT_TRUE(MakeMetafileFromRE(b, second.doc));
    ASSERT_TRUE(MakeMetafileFromRE(ab, both.doc));
    EXPECT_GT(b.width, a.width);
    EXPECT_EQ(ab.width, b.width);
    // The height of the two lines together is the sum of the single-line heights less 3 pixels.
    EXPECT_EQ(ab.height, a.height + b.height - 3);
    // Twice the screen scale (the offscreen screen has scale 1).
    const QImage image = Decoded(ab.picture);
    EXPECT_EQ(image.size(), QSize(2 * ab.width, 2 * ab.height));
    // Only the made text picture counts as a metafile. An ordinary PNG does not.
    EXPECT_TRUE(IsMetafilePicture(ab.picture));
    EXPECT_FALSE(IsMetafilePicture(Encoded(Filled(4, 4), "PNG")));
}

TEST(MakeMetafile, DrawsNoTableAndFailsOnAnEmptyView)
{
    Doc text;
    text.Line("line");
    Doc withTable;
    withTable.Line("line");
    withTable.doc.content.AddTable(lf::RichTable(2, 2), "t", 0);
    withTable.doc.content.items.back().table->Cell(0, 0).content.AddText("a very long cell text indeed", 0,
                                                                         0);
    STextPicture plain, table;
    ASSERT_TRUE(MakeMetafileFromRE(plain, text.doc));
    ASSERT_TRUE(MakeMetafileFromRE(table, withTable.doc));
    // A table item adds neither width nor height, even when a cell holds a line longer than the
    // text.
    EXPECT_EQ(table.width, plain.width);
    EXPECT_EQ(table.height, plain.height);
    STextPicture none;
    // An empty document has nothing to draw, so MakeMetafileFromRE returns false.
    EXPECT_FALSE(MakeMetafileFromRE(none, RichDocument{}));
}

TEST(MakeMetafile, SubscriptsAndSuperscriptsMakeTheLineTaller)
{
    Doc plain;
    plain.Line("H O");
    Doc scripts;
    scripts.Line("H").Text("2", scripts.subStyle).Text("O").Text("n", scripts.superStyle);
    STextPicture a, b;
    ASSERT_TRUE(MakeMetafileFromRE(a, plain.doc));
    ASSERT_TRUE(MakeMetafileFromRE(b, scripts.doc));
    EXPECT_GT(b.height, a.height);
}

// --- loading picture files ---

class LoadPicture : public testing::Test
{
protected:
    LoadPicture()
    {
        // Bio holds a real 7 x 5 PNG, a .png file whose bytes are plain text, and a file with an
        // extension no format matches.
        std::filesystem::create_directories(dir.path() / "Bio");
        EXPECT_TRUE(Filled(7, 5).save(QString::fromStdString(dir.file("Bio/pic.png")), "PNG"));
        std::ofstream(dir.file("Bio/broken.png"), std::ios::binary) << "not a picture";
        std::ofstream(dir.file("Bio/notes.xyz"), std::ios::binary) << "text";
    }
    lf::test::TempDir dir;
};

TEST_F(LoadPicture, ARelativeNameIsTakenBelowTheFolder)
{
    std::optional<SRichPicture> graphic;
    // The name is looked up relative to the folder given as the third argument.
    ASSERT_TRUE(LoadPictureFile("pic.png", graphic, dir.file("Bio")));
    ASSERT_TRUE(graphic);
    EXPECT_EQ(graphic->format, "png");
    EXPECT_EQ(Decoded(*graphic).size(), QSize(7, 5));
    // Written with "\" as books store them.
    graphic.reset();
    // The backslash separator is taken as a folder step below the given folder.
    ASSERT_TRUE(LoadPictureFile("Bio\\pic.png", graphic, dir.folder()));
    EXPECT_TRUE(graphic);
}

TEST_F(LoadPicture, AFullPathOrAFileAddressDoesNotUseTheFolder)
{
    std::optional<SRichPicture> graphic;
    // The folder "/nowhere" does not exist. A success here shows that a full path or a file:
    // address never uses it.
    ASSERT_TRUE(LoadPictureFile(dir.file("Bio/pic.png"), graphic, "/nowhere"));
    EXPECT_TRUE(graphic);
    graphic.reset();
    ASSERT_TRUE(LoadPictureFile("file://" + dir.file("Bio/pic.png"), graphic, "/nowhere"));
    EXPECT_TRUE(graphic);
}

TEST_F(LoadPicture, AMissingFileGivesTrueWithoutAPicture)
{
    // The picture is filled in beforehand to show that a missing file clears it while the call
    // still returns true.
    std::optional<SRichPicture> graphic = SRichPicture{"x", "png"};
    EXPECT_TRUE(LoadPictureFile("gone.png", graphic, dir.file("Bio")));
    EXPECT_FALSE(graphic);
}

TEST_F(LoadPicture, AFileThatIsNoPictureOfItsFormatGivesFalse)
{
    for (const char* name : {"broken.png", "notes.xyz"})
    {
        std::optional<SRichPicture> graphic;
        EXPECT_FALSE(LoadPictureFile(name, graphic, dir.file("Bio"))) << name;
        EXPECT_FALSE(graphic) << name;
    }
}

TEST(SelectBooksFolder, GivesTheChosenFolderAndLeavesItOnCancel)
{
    lf::test::ScriptedDialogs dialogs;
    // Folder answers are used in order. The first, a cancel, must leave the string alone and
    // return false. The second replaces the string and returns true.
    dialogs.AnswerFolder(std::nullopt);
    dialogs.AnswerFolder(std::string("/books/"));
    std::string folder = "/before/";
    EXPECT_FALSE(SelectBooksFolder(nullptr, folder));
    EXPECT_EQ(folder, "/before/");
    EXPECT_TRUE(SelectBooksFolder(nullptr, folder));
    EXPECT_EQ(folder, "/books/");
}

// --- reworking the pictures of a stored text ---

class Rework : public testing::Test
{
protected:
    // Stored and Loaded go through the stored XML form, so every rework is checked the way a book
    // keeps it.
    std::string Stored(const RichDocument& doc)
    {
        std::string text;
        GetXMLFormRE(text, doc);
        return text;
    }
    RichDocument Loaded(const std::string& text)
    {
        RichDocument doc;
        SetXMLToRE(text, doc, true, true, false);
        return doc;
    }
    bool Run(std::string& text, const SRichPictureRework& settings)
    {
        // The fixture's view and editor are passed in. The last test shows that a missing one of
        // either fails the call.
        return ReformatRichTextPictures(text, &view, &editor, settings);
    }

    RichDocument view;
    RichDocument editor;
};

TEST_F(Rework, BitmapsBecomePngKeepingNameAlignmentTagAndOtherKindsStay)
{
    const QImage image = Filled(40, 30);
    Doc d;
    // The bitmap is 40 x 30 but shown at 20 x 15. The conversion must keep the natural size and
    // the display size apart.
    d.Picture(Encoded(image, "BMP"), 20, 15);
    SRichItem& bitmap = d.doc.content.items.back();
    bitmap.name = "diagram";
    bitmap.tag = "Answer";
    bitmap.vAlign = lf::RichPictureAlign::Middle;
    const SRichPicture jpeg = Encoded(image, "JPG");
    const SRichPicture png = Encoded(image, "PNG");
    const SRichPicture gif = Gif(image);
    const SRichPicture svg{"<svg xmlns='http://www.w3.org/2000/svg' width='4' height='4'/>", "svg"};
    d.Picture(jpeg).Picture(png).Picture(gif).Picture(svg);
    std::string text = Stored(d.doc);
    SRichPictureRework toPng;
    toPng.toPng = true;
    ASSERT_TRUE(Run(text, toPng));

    const RichDocument after = Loaded(text);
    ASSERT_EQ(after.ItemCount(), 5);
    const SRichItem& converted = after.content.items[0];
    EXPECT_EQ(converted.picture.format, "png");
    EXPECT_EQ(Decoded(converted.picture).size(), image.size());
    EXPECT_EQ(converted.name, "diagram");
    EXPECT_EQ(converted.tag, "Answer");
    EXPECT_EQ(converted.vAlign, lf::RichPictureAlign::Middle);
    EXPECT_EQ(converted.width, 20);
    EXPECT_EQ(converted.height, 15);
    // Every non-bitmap picture must come back byte for byte as it went in.
    EXPECT_EQ(after.content.items[1].picture, jpeg);
    EXPECT_EQ(after.content.items[2].picture, png);
    EXPECT_EQ(after.content.items[3].picture, gif);
    EXPECT_EQ(after.content.items[4].picture, svg);
}

TEST_F(Rework, ScalingTakesTheNaturalSizeAndLeavesMetafiles)
{
    const SRichPicture picture = Encoded(Filled(400, 300), "PNG");
    Doc textPicture;
    textPicture.Line("text");
    STextPicture made;
    ASSERT_TRUE(MakeMetafileFromRE(made, textPicture.doc));
    Doc d;
    // The items are an unscaled 400 x 300 PNG, the same PNG shown at 120 x 90, and a text picture.
    d.Picture(picture).Picture(picture, 120, 90).Picture(made.picture);
    std::string text = Stored(d.doc);

    SRichPictureRework onlyUnscaled;
    onlyUnscaled.scale = true;
    onlyUnscaled.onlyUnscaled = true;
    onlyUnscaled.percent = 50;
    ASSERT_TRUE(Run(text, onlyUnscaled));
    RichDocument after = Loaded(text);
    // 50 % of the natural 400 x 300 gives 200 x 150. With onlyUnscaled, the item that already has
    // a size stays at 120 x 90.
    EXPECT_EQ(QSize(after.content.items[0].width, after.content.items[0].height), QSize(200, 150));
    EXPECT_EQ(QSize(after.content.items[1].width, after.content.items[1].height), QSize(120, 90));
    EXPECT_EQ(QSize(after.content.items[2].width, after.content.items[2].height), QSize(0, 0));

    // Every picture, twice: still half the natural size, and the text picture still as it was.
    SRichPictureRework all = onlyUnscaled;
    all.onlyUnscaled = false;
    // Scaling starts from the natural size, not the current one. A second run at 50 % therefore
    // gives 200 x 150 again, not 100 x 75.
    ASSERT_TRUE(Run(text, all));
    ASSERT_TRUE(Run(text, all));
    after = Loaded(text);
    EXPECT_EQ(QSize(after.content.items[0].width, after.content.items[0].height), QSize(200, 150));
    EXPECT_EQ(QSize(after.content.items[1].width, after.content.items[1].height), QSize(200, 150));
    EXPECT_EQ(QSize(after.content.items[2].width, after.content.items[2].height), QSize(0, 0));
    EXPECT_EQ(after.content.items[2].picture, made.picture);
}

TEST_F(Rework, SymbolLinesBecomePicturesAndPlainLinesStayText)
{
    Doc d;
    // The six items "first plain", "x", "2", "a ", "p" and "last plain" become four. Each of the
    // two special lines turns into one GIF.
    d.Line("first plain").Line("x").Text("2", d.superStyle).Line("a ").Text("p", d.symbolStyle);
    d.Line("last plain");
    std::string text = Stored(d.doc);
    SRichPictureRework symbols;
    symbols.symbolFont = true;
    symbols.toPng = true; // not looked at with symbols
    ASSERT_TRUE(Run(text, symbols));
    const RichDocument after = Loaded(text);
    ASSERT_EQ(after.ItemCount(), 4);
    EXPECT_EQ(after.content.items[0].text, "first plain");
    EXPECT_EQ(after.content.items[1].picture.format, "gif");
    EXPECT_EQ(after.content.items[2].picture.format, "gif");
    EXPECT_EQ(after.content.items[3].text, "last plain");
    for (const SRichItem& item : after.content.items)
        EXPECT_TRUE(item.newParagraph);
}

// A text the tool finds nothing to rework in is left as it was stored, byte for byte, whether rich or
// plain: a change of its form alone would be a change of the question that nobody sees.
TEST_F(Rework, ATextWithNothingToReworkIsLeftAsItWasStored)
{
    Doc lines;
    lines.Line("one").Line("two");
    Doc scaled;
    const SRichPicture png = Encoded(Filled(40, 30), "PNG");
    // A 40 x 30 PNG shown at 20 x 15 is already half its natural size, so the 50 % setting finds
    // nothing to change.
    scaled.Picture(png, 20, 15);
    SRichPictureRework symbols;
    symbols.symbolFont = true;
    SRichPictureRework toPng;
    toPng.toPng = true;
    SRichPictureRework half;
    half.scale = true;
    half.percent = 50;
    for (const std::string& stored :
         {Stored(lines.doc), Stored(scaled.doc), std::string("plain words"), std::string()})
        for (const SRichPictureRework& settings : {symbols, toPng, half})
        {
            std::string text = stored;
            ASSERT_TRUE(Run(text, settings)) << stored;
            EXPECT_EQ(text, stored);
        }
}

TEST_F(Rework, AnUndrawableLineStopsTheWalkKeepingTheLinesBefore)
{
    Doc d;
    // Items: "x" and "2", then "y", "2" and the W run, then "z" and "3", seven in all.
    d.Line("x").Text("2", d.superStyle).Line("y").Text("2", d.superStyle).Text(" " + std::string(120, 'W'));
    d.Line("z").Text("3", d.superStyle);
    std::string text = Stored(d.doc);
    SRichPictureRework symbols;
    symbols.symbolFont = true;
    EXPECT_FALSE(Run(text, symbols));
    const RichDocument after = Loaded(text);
    // Only the first line became a picture: 7 - 2 + 1 = 6. Line "z" stays text at index 4 even
    // though it has a superscript, because the walk stopped at "y". The text is still rewritten
    // even though Run returned false.
    ASSERT_EQ(after.ItemCount(), 6);
    EXPECT_EQ(after.content.items[0].picture.format, "gif");
    EXPECT_EQ(after.content.items[1].text, "y");
    EXPECT_EQ(after.content.items[4].text, "z");
}

TEST_F(Rework, WithoutViewOrEditorNothingIsDone)
{
    std::string text = "plain";
    // With either pointer null, the call fails before the text is touched.
    EXPECT_FALSE(ReformatRichTextPictures(text, nullptr, &editor, {}));
    EXPECT_FALSE(ReformatRichTextPictures(text, &view, nullptr, {}));
    EXPECT_EQ(text, "plain");
}

} // namespace
