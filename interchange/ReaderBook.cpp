/*
 * Builds the reader book: a `book` XML whose `chapters` come from the chapter table and whose
 * `questions` come from the exportable items, each stored text rendered through the context's view
 * into cells, with its pictures drawn, scaled and, when too tall, cut into GIF bands.
 * SaveKindleXML drives the export: it settles the file name and media folder, then runs the
 * chapter pass and then the question pass with one CReaderPictureWriter, so picture numbers and
 * counts run across the whole book, and finally writes the document in one piece. Within one text
 * an SCellWalk gathers runs into pending text, which a picture or the end of the text turns into a
 * cell.
 */
#include "interchange/ReaderBook.h"

#include "interchange/TextUtils.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/items/Grades.h"
#include "model/storage/ExportLosses.h"
#include "model/support/Folders.h"
#include "model/support/Log.h"
#include "model/support/Utils.h"
#include "platform/richtext/GifEncoder.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/NumberText.h"
#include "platform/sys/PathText.h"
#include "platform/sys/TextCase.h"
#include "platform/sys/TextTrim.h"
#include "platform/sys/Utf8Text.h"

#include <filesystem>
#include <sstream>
#include <system_error>

namespace
{

namespace fs = std::filesystem;

// ReaderBookFileName compares the name's last characters of this length, lower-cased, with it.
constexpr std::string_view kReaderExtension = ".lnf2";

// The error_code overload reports an unreadable path as absent instead of throwing, which lets
// NextFileName's search end.
bool FileExists(const std::string& path)
{
    std::error_code error;
    return fs::exists(path, error);
}

// Encodes first and writes only a whole encoding; the error text of whichever step failed goes
// into the log line.
bool WriteGif(const lf::SRasterImage& image, const std::string& fileName)
{
    std::string bytes;
    std::string error;
    if (!lf::EncodeGif(image, bytes, &error) || !lf::sys::WriteFileAtomically(fileName, bytes, &error))
    {
        WriteLog("SaveKindleXML - the picture " + fileName + " was not written (" + error + ")");
        return false;
    }
    return true;
}

// Null for any number outside the table, negatives included; AddRun then treats the run as plain
// text, neither Symbol nor superscript.
const lf::SRichTextStyle* StyleOf(const lf::RichDocument& view, int styleNo)
{
    const auto& styles = view.styles.textStyles;
    return styleNo >= 0 && static_cast<std::size_t>(styleNo) < styles.size() ? &styles[styleNo] : nullptr;
}

// The state of one text's walk.
struct SCellWalk
{
    // Text of the cell being built, not yet appended to the element.
    std::string pending;
    // Suppresses the line break that every later paragraph start adds.
    bool firstParagraph = true;
    // Set once "^" has marked the current stretch of superscript runs.
    bool inSuperscript = false;
    // True right after a picture flushed the cell, so the end of the text adds no empty trailing
    // cell.
    bool pendingWritten = false;
};

// Consecutive superscript runs share one "^": runs "x", super "2", super "3", "y" give "x^23y".
// The marker is inserted before punctuation replacement, so it is not altered by it.
void AddRun(SCellWalk& walk, const lf::SRichItem& item, const lf::RichDocument& view)
{
    if (item.StartsLine())
    {
        if (walk.firstParagraph)
            walk.firstParagraph = false;
        else
            walk.pending += "\r\n";
    }
    const lf::SRichTextStyle* style = StyleOf(view, item.styleNo);
    std::string text;
    if (style && lf::sys::LowerCase(style->fontName) == "symbol")
        SymbolFontTextToTokens(text, item.text);
    else
        text = item.text;
    if (style && style->subSuper == lf::RichSubSuper::Super)
    {
        if (!walk.inSuperscript)
        {
            text.insert(0, "^");
            walk.inSuperscript = true;
        }
    }
    else
        walk.inSuperscript = false;
    ReplaceAnsiPunctuation(text);
    walk.pending += text;
    // Any gathered text, even from earlier runs, must be flushed at the end of the text.
    if (!walk.pending.empty())
        walk.pendingWritten = false;
}

// Draws one picture into its GIF files and cells; false only when a band cannot be written, which the user
// is told.
bool AddPicture(SCellWalk& walk, const lf::SRichItem& item, pugi::xml_node element,
                CReaderPictureWriter& pictures, const SExchangeContext& context)
{
    const lf::IPictureRaster* raster = pictures.Raster();
    int naturalWidth = 0;
    int naturalHeight = 0;
    lf::SRasterImage bitmap;
    SReaderPictureSize size;
    // With no raster, or a picture whose natural size cannot be read, nothing is drawn and only
    // the pending text becomes a cell.
    bool drawn = raster && raster->NaturalSize(item.picture, naturalWidth, naturalHeight);
    if (drawn)
    {
        size = ReaderPictureSize(item.width, item.height, naturalWidth, naturalHeight);
        drawn = raster->Draw(item.picture, size.width, size.height, bitmap);
    }
    const std::string time = lf::sys::NumberText(TimeNow());
    if (drawn && size.pieces == 1)
    {
        // Only the name part goes into the cell; the folder is the writer's media folder.
        const std::string name = pictures.NextFileName("img" + time);
        drawn = WriteGif(bitmap, name);
        if (drawn)
        {
            pictures.CountWritten();
            AppendTextCellElement(walk.pending, lf::sys::NamePart(name), element);
        }
    }
    else if (drawn)
    {
        // Example: natural 1000x1600 scales to 500x800, two pieces: a full GIF that no cell names,
        // then one cell per band, rows 0-499 and 500-799.
        const std::string prefix = "img" + time + "multi_";
        const std::string full = pictures.NextFileName(prefix + "full");
        drawn = WriteGif(bitmap, full);
        if (drawn)
        {
            pictures.CountWritten();
            for (int piece = 1; piece <= size.pieces; ++piece)
            {
                const std::string name = pictures.NextFileName(prefix + lf::sys::NumberText(piece));
                if (!SaveBitmapPieceAsGif(bitmap, piece, name))
                {
                    WriteLog("Troubles with cut images");
                    context.ShowNotice("Troubles with cut images");
                    // Stops the whole walk; AddReaderQuestions then stops too.
                    return false;
                }
                pictures.CountWritten();
                AppendTextCellElement(walk.pending, lf::sys::NamePart(name), element);
                // Only the first band's cell carries the text gathered before the picture.
                walk.pending.clear();
            }
        }
    }
    if (!drawn)
    {
        WriteLog("MakeKindleCellsFromXML - a picture could not be drawn and is left out", ELogLevel::Notice);
        AppendTextCellElement(walk.pending, {}, element);
    }
    // The next superscript run starts a new "^" and a fresh cell.
    walk.pending.clear();
    walk.inSuperscript = false;
    walk.pendingWritten = true;
    return true;
}

// The question's "Image to display" picture goes into its question as a last picture cell, as the
// pictures of its text do. A picture that is not on this computer is left out with a log line.
bool AddImageToDisplay(const CBaseItem& item, pugi::xml_node element, CReaderPictureWriter& pictures,
                       const SExchangeContext& context)
{
    // A blank path adds nothing and succeeds.
    std::string path = item.GetImageToDisplay();
    if (lf::sys::TrimView(path).empty())
        return true;
    if (!lf::sys::IsWebAddress(path))
        ResolveMediaFileName(path, context.storage ? context.storage->GetFileName() : std::string());
    lf::SRichItem picture;
    picture.styleNo = lf::kRichStylePicture;
    // Checked again after resolving; a web address is not fetched, and a missing or unreadable
    // file is skipped with success.
    if (lf::sys::IsWebAddress(path) || path.empty() || !lf::sys::ReadWholeFile(path, picture.picture.data))
    {
        WriteLog("SaveKindleXML - the picture " + item.GetImageToDisplay() + " is not found and is left out",
                 ELogLevel::Notice);
        return true;
    }
    std::string format = lf::sys::AsciiLower(lf::sys::ExtensionOf(path));
    if (!format.empty())
        format.erase(0, 1);
    // The format is the lower-cased extension without its dot.
    picture.picture.format = format == "jpg" ? "jpeg" : format;
    // A fresh walk makes the picture's cell carry no text.
    SCellWalk walk;
    return AddPicture(walk, picture, element, pictures, context);
}

} // namespace

SReaderPictureSize ReaderPictureSize(int displayWidth, int displayHeight, int naturalWidth, int naturalHeight)
{
    SReaderPictureSize size;
    size.width = displayWidth < 1 ? naturalWidth : displayWidth;
    size.height = displayHeight < 1 ? naturalHeight : displayHeight;
    // A display width within 10 % of the natural one, both limits included, is the natural size.
    const std::int64_t width10 = std::int64_t{size.width} * 10;
    if (width10 >= std::int64_t{naturalWidth} * 9 && width10 <= std::int64_t{naturalWidth} * 11)
    {
        size.width = naturalWidth;
        size.height = naturalHeight;
    }
    // Example: natural 1000x3000 becomes 500x1500, cut into 3 pieces. A picture at most 500 wide
    // keeps one piece however tall it is.
    if (size.width > kReaderPictureLimit)
    {
        size.height = static_cast<int>(std::int64_t{size.height} * kReaderPictureLimit / size.width);
        size.width = kReaderPictureLimit;
        if (size.height > kReaderPictureLimit)
            size.pieces = (size.height + kReaderPictureLimit - 1) / kReaderPictureLimit;
    }
    // A sliver scaled below one row still makes a picture of one row.
    if (size.height < 1)
        size.height = 1;
    return size;
}

// Rounds up with the same limit as ReaderPictureSize, so their piece numbers agree. Example:
// height 1300 gives three bands, and piece 3 is rows 1000..1299.
bool ReaderBandRows(int height, int piece, int& firstRow, int& rowCount)
{
    if (height <= kReaderPictureLimit)
        return false;
    const int count = (height + kReaderPictureLimit - 1) / kReaderPictureLimit;
    if (piece < 1 || piece > count)
        return false;
    firstRow = (piece - 1) * kReaderPictureLimit;
    rowCount = piece < count ? kReaderPictureLimit : height - firstRow;
    return true;
}

std::string ReaderBookFileName(const std::string& fileName, bool keepName)
{
    if (keepName)
        return fileName;
    // Only a name longer than the extension is tested, so "Bio.LNF2" is kept while ".lnf2" alone
    // gets a second ".lnf2".
    const std::string tail = fileName.size() > kReaderExtension.size()
                                 ? fileName.substr(fileName.size() - kReaderExtension.size())
                                 : "";
    return lf::sys::LowerCase(tail) == kReaderExtension ? fileName : fileName + std::string(kReaderExtension);
}

std::string ReaderBookMediaFolder(const std::string& finalName)
{
    const std::string folder = lf::sys::FolderOf(finalName);
    const std::string name = lf::sys::NamePart(finalName);
    const std::string extension = lf::sys::ExtensionOf(finalName);
    // Example: ".lnf2" has a name and an extension of five characters each.
    if (extension.empty() || extension.size() >= name.size())
        return folder;
    return folder + lf::sys::WithoutExtension(name) + "/";
}

// The number is pre-incremented, so it starts at 1. It is shared by all prefixes, and every name
// found on disk uses up a number.
std::string CReaderPictureWriter::NextFileName(const std::string& prefix)
{
    std::string name;
    do
        name = m_folder + prefix + lf::sys::NumberText(++m_number) + ".gif";
    while (FileExists(name));
    return name;
}

bool SaveBitmapPieceAsGif(const lf::SRasterImage& bitmap, int piece, const std::string& fileName)
{
    int first = 0;
    int count = 0;
    // The band is taken from the bitmap's own height, which is the drawn height ReaderPictureSize
    // gave.
    if (!ReaderBandRows(bitmap.height, piece, first, count))
        return false;
    return WriteGif(bitmap.Rows(first, count), fileName);
}

// A text with no items still yields one empty cell, while a text ending in a picture gets no
// trailing empty cell.
bool MakeKindleCellsFromXML(const std::string& storedText, lf::RichDocument* view, pugi::xml_node element,
                            CReaderPictureWriter& pictures, const SExchangeContext& context)
{
    if (!view)
        return false;
    SetXMLToRE(storedText, *view, true, true, true, context.webPictures);
    SCellWalk walk;
    for (const lf::SRichItem& item : view->content.items)
    {
        if (item.IsText())
            AddRun(walk, item, *view);
        else if (item.IsPicture() && !AddPicture(walk, item, element, pictures, context))
            return false;
        // Tables, hotspots and breaks have no place in a reader cell.
    }
    if (!walk.pendingWritten)
        AppendTextCellElement(walk.pending, {}, element);
    return true;
}

bool AddReaderChapters(pugi::xml_node book, const CItemsArray2* items, const SExchangeContext& context)
{
    pugi::xml_node chapters = book.append_child("chapters");
    if (!chapters)
        return false;
    // A row that cannot be read is skipped without failing the pass; the context is pumped once
    // for every row.
    for (std::int32_t row = 0; row < items->GetCategoryCount(); ++row)
    {
        SCategoryInfo info;
        if (items->GetCategoryAt(row, info))
        {
            pugi::xml_node chapter = chapters.append_child("chapter");
            chapter.append_attribute("id").set_value(lf::sys::NumberText(info.ID).c_str());
            chapter.append_child(pugi::node_pcdata).set_value(info.Name.c_str());
        }
        context.Pump();
    }
    return true;
}

bool AddReaderQuestions(pugi::xml_node book, CItemsArray2* items, CReaderPictureWriter& pictures,
                        const SExchangeContext& context)
{
    pugi::xml_node questions = book.append_child("questions");
    if (!questions)
        return false;
    // Progress counts every index, skipped items included; it reaches count/count only when the
    // walk ends without failing.
    const std::int32_t count = items->GetCount();
    for (std::int32_t index = 0; index < count; ++index)
    {
        context.ShowProgress(index, count);
        CBaseItem* item = items->GetItem(index);
        // A null item ends the pass, and what was built so far stays in the document.
        if (!item)
            return false;
        if (!IsReaderBookQuestion(*item))
            continue;
        pugi::xml_node question = questions.append_child("question");
        question.append_attribute("id").set_value(lf::sys::NumberText(item->GetID()).c_str());
        question.append_attribute("chapter").set_value(lf::sys::NumberText(item->GetCategoryID()).c_str());
        question.append_attribute("marked").set_value(item->IsMarked() ? "1" : "0");
        question.append_attribute("answered").set_value(item->IsAnswered() ? "1" : "0");
        // The attributes "pid" and "answer" are written as "0" for every question and answer.
        question.append_attribute("pid").set_value("0");
        pugi::xml_node q = question.append_child("q");
        // The "Image to display" picture is appended after the question text's own cells.
        if (!MakeKindleCellsFromXML(item->GetQuestionText(), context.view, q, pictures, context) ||
            !AddImageToDisplay(*item, q, pictures, context))
            return false;
        for (std::int32_t a = 0; a < item->GetAnswerCount(); ++a)
        {
            SAnswerItem* answer = nullptr;
            if (!item->GetAnswer(a, answer) || !answer)
                return false;
            pugi::xml_node element = question.append_child("a");
            // Only a credited answer is ticked: a penalty is never shown as the right one.
            element.append_attribute("checked").set_value(IsCreditedGrade(answer->Correct) ? "1" : "0");
            element.append_attribute("answer").set_value("0");
            if (!MakeKindleCellsFromXML(answer->AnswerText, context.view, element, pictures, context))
                return false;
        }
        // The general feedback becomes the `x` cells after the answers.
        if (!MakeKindleCellsFromXML(item->GetGeneralFeedback(), context.view, question.append_child("x"),
                                    pictures, context))
            return false;
    }
    context.ShowProgress(count, count);
    return true;
}

bool SaveKindleXML(const std::string& fileName, CItemsArray2* items, bool keepName,
                   const SExchangeContext& context)
{
    // Returns before anything is logged.
    if (fileName.empty())
        return false;
    WriteLog("CDataStorage::SaveKindleXML, File name - " + fileName, ELogLevel::File);
    if (!items)
        return false;
    const std::string target = ReaderBookFileName(fileName, keepName);

    pugi::xml_document doc;
    // The root is looked up again after appending, so a failed append is caught by the null check.
    doc.append_child("book");
    pugi::xml_node book = doc.child("book");
    if (!book)
        return false;

    std::string mediaFolder = ReaderBookMediaFolder(target);
    std::error_code error;
    // When the media folder is missing and cannot be created, pictures go beside the book.
    if (!mediaFolder.empty() && !fs::is_directory(mediaFolder, error) && !CreateFolder(mediaFolder))
        mediaFolder = lf::sys::FolderOf(target);
    CReaderPictureWriter pictures(mediaFolder, context.pictures);

    context.ShowStatus("Start save book...");
    // Both passes always run, so questions are written even when the chapter pass failed.
    const bool chapters = AddReaderChapters(book, items, context);
    const bool questions = AddReaderQuestions(book, items, pictures, context);
    if (!chapters || !questions)
        WriteLog("CDataStorage::SaveKindleXML - the book was written as far as it could be built");

    lf::sys::KeepToCharactersXmlHolds(doc);
    std::ostringstream out;
    doc.save(out, "\t", pugi::format_indent, pugi::encoding_utf8);
    const std::string bytes = out.str();
    std::string writeError;
    // An empty serialisation is treated as a failed write, and the status line is cleared.
    if (bytes.empty() || !lf::sys::WriteFileAtomically(target, bytes, &writeError))
    {
        WriteLog("CDataStorage::SaveKindleXML - " + target + " was not written (" + writeError + ")");
        context.ShowStatus("");
        return false;
    }
    context.ShowStatus("Book saved.");
    // The file can be written and the result still be false when a pass stopped early.
    return chapters && questions;
}
