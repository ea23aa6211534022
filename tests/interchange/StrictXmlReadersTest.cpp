// The XML files the program writes are read by strict XML readers, which refuse a whole file for one
// control character: the book, the media book, the reader book, the quiz file, the clipboard's question
// set and the backup copy (with the stored rich texts they carry) hold none, and the characters become
// U+FFFD; a book an older version wrote with such characters still opens.
#include "interchange/ExchangeFormats.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/storage/Datastorage.h"
#include "platform/richtext/RichDocument.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/Clipboard.h"
#include "tests/model/DatastorageTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{

using lf::test::StorageFixture;

// What a strict reader makes of a whole XML text: "" when it reads it to the end, else its complaint.
// With cdataTexts, every CDATA section that is an XML document itself (a stored rich text) is read too.
std::string StrictReaderError(const std::string& xml, bool cdataTexts)
{
    QXmlStreamReader reader(QByteArray::fromStdString(xml));
    std::vector<std::string> inner;
    while (!reader.atEnd())
    {
        reader.readNext();
        if (reader.isCDATA() && reader.text().startsWith(QStringLiteral("<?xml")))
            inner.push_back(reader.text().toString().toStdString());
    }
    if (reader.hasError())
        return reader.errorString().toStdString() + " at line " + std::to_string(reader.lineNumber());
    if (cdataTexts)
        for (const std::string& text : inner)
            if (std::string error = StrictReaderError(text, false); !error.empty())
                return "in a stored text: " + error;
    return {};
}

// The characters the files must not hold raw, though a strict reader takes them: U+007F, U+0085 and
// the noncharacter U+FFFE.
bool HoldsDiscouragedCharacters(const std::string& bytes)
{
    return bytes.find('\x7F') != std::string::npos || bytes.find("\xC2\x85") != std::string::npos ||
           bytes.find("\xEF\xBF\xBE") != std::string::npos;
}

std::string PlainTextOf(const std::string& stored)
{
    lf::RichDocument view;
    std::string plain;
    GetPlainTextFromXML(stored, view, plain, false);
    return plain;
}

// One writer of an XML file: what it writes from the open book.
struct SXmlWriterCase
{
    const char* name;
    bool storedTexts; // the file carries the stored rich texts as CDATA documents
    std::function<std::string(CDataStorage&, const std::string& folder)> write;
};

std::string ReadWritten(const std::string& path, bool written)
{
    EXPECT_TRUE(written) << path;
    return lf::test::ReadFile(path);
}

std::string QuizFile(CDataStorage& storage, const std::string& path)
{
    for (const lf::SExchangeFormat& row : lf::ExchangeFormatTable())
        if (std::string(row.name) == "Moodle XML")
            return ReadWritten(path, row.write(storage, path));
    ADD_FAILURE() << "no quiz file format";
    return {};
}

const SXmlWriterCase kXmlWriters[] = {
    {"book", true,
     [](CDataStorage& s, const std::string& folder)
     {
         return ReadWritten(folder + "/saved.lnf",
                            s.SaveXML(folder + "/saved.lnf", s.GetItemsPtr2(), false, true));
     }},
    {"media book", true,
     [](CDataStorage& s, const std::string& folder)
     {
         const std::string path = folder + "/media.lnf4";
         return ReadWritten(path, s.SaveWithContentXML(path, s.GetItemsPtr2(), false, true));
     }},
    {"reader book", false,
     [](CDataStorage& s, const std::string& folder)
     {
         const std::string path = folder + "/reader.lnf2";
         return ReadWritten(path, s.SaveKindleXML(path, s.GetItemsPtr2(), true));
     }},
    {"quiz file", false,
     [](CDataStorage& s, const std::string& folder) { return QuizFile(s, folder + "/quiz.xml"); }},
    {"clipboard", true,
     [](CDataStorage& s, const std::string&)
     {
         lf::sys::MemoryClipboard clipboard;
         lf::sys::SetClipboard(&clipboard);
         for (std::int32_t i = 0; i < s.GetItemsPtr2()->GetCount(); ++i)
             s.GetItemsPtr2()->GetItem(i)->SetStatus(qsSelected | qsInSequence, true);
         EXPECT_TRUE(s.CopyToClipboardAsXML(s.GetItemsPtr2()));
         std::string text = clipboard.Data(lf::sys::kClipboardText);
         lf::sys::SetClipboard(nullptr);
         return text;
     }},
    {"backup", true,
     [](CDataStorage& s, const std::string& folder)
     {
         EXPECT_TRUE(s.MakeBackup());
         for (const auto& entry : std::filesystem::recursive_directory_iterator(folder + "/backups"))
             if (entry.is_regular_file())
                 return lf::test::ReadFile(entry.path().string());
         ADD_FAILURE() << "no backup written";
         return std::string();
     }},
};

// Every XML file written from a book that holds control characters, in its chapter's name, a question's
// name, its texts and the name of its picture, is read to the end by a strict reader.
TEST(StrictXmlReaders, ReadEveryXmlFileWrittenFromABookWithControlCharacters)
{
    const std::string oldBook = lf::test::DataFile("books/control-characters.lnf");
    // The reader used here refuses what an older version wrote.
    EXPECT_NE(StrictReaderError(lf::test::ReadFile(oldBook), true), "");

    const std::unique_ptr<IExchangeFormats> formats = lf::MakeExchangeFormats();
    lf::RichDocument views[2];
    StorageFixture f;
    f.env.prefs.m_BackupDirectory = f.dir.file("backups");
    f.storage.SetRichViews(&views[0], &views[1]);
    f.storage.SetExchangeFormats(formats.get());
    const std::string book = f.dir.file("control.lnf");
    std::filesystem::copy_file(oldBook, book);
    ASSERT_TRUE(f.storage.OpenBook(book));
    CItemsArray2& items = *f.storage.GetItemsPtr2();
    ASSERT_EQ(items.GetCount(), 1);
    EXPECT_EQ(items.GetItem(0)->GetName(), "Bell\x01\x02"); // opened as it was written
    // A picture beside the book whose name holds a control character.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(f.dir.file("Bell\x01.png")), "PNG"));
    items.GetItem(0)->SetImageToDisplay("Bell\x01.png");

    for (const SXmlWriterCase& writer : kXmlWriters)
    {
        SCOPED_TRACE(writer.name);
        const std::string bytes = writer.write(f.storage, f.dir.path().string());
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(StrictReaderError(bytes, writer.storedTexts), "") << bytes;
        EXPECT_FALSE(HoldsDiscouragedCharacters(bytes)) << bytes;
        EXPECT_EQ(bytes.find("&#0"), std::string::npos) << bytes;
    }
    // The media book carries the picture under the name its question gives it.
    const std::string r = "\xEF\xBF\xBD";
    pugi::xml_document media;
    ASSERT_TRUE(media.load_file(f.dir.file("media.lnf4").c_str()));
    EXPECT_EQ(std::string(media.select_node("//Question/@ImageToDisplay").attribute().value()),
              "Bell" + r + ".png");
    EXPECT_EQ(std::string(media.select_node("//Content/@FileName").attribute().value()), "Bell" + r + ".png");

    // The book comes back with U+FFFD where each such character stood.
    CItemsArray2 back;
    ASSERT_TRUE(f.storage.LoadXML(f.dir.file("saved.lnf"), &back, 0, true, false));
    ASSERT_EQ(back.GetCount(), 1);
    CBaseItem* question = back.GetItem(0);
    EXPECT_EQ(question->GetName(), "Bell" + r + r);
    EXPECT_EQ(back.GetCategoryName(1), "Ch" + r + "apter" + r);
    EXPECT_EQ(question->GetGeneralFeedback(), "raw " + r + r + " bytes");
    EXPECT_EQ(PlainTextOf(question->GetQuestionText()), "a" + r + "b" + r + r + "c" + r);
}

} // namespace
