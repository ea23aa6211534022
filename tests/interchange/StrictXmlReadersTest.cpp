// The XML files the program writes are read by strict XML readers, which refuse a whole file for one
// control character: a book (with the stored rich texts it carries) and a quiz file hold none, and the
// characters become U+FFFD; a book an older version wrote with such characters still opens.
#include "interchange/ExchangeFormats.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/storage/Datastorage.h"
#include "platform/richtext/RichDocument.h"
#include "platform/richtext/RichTextOps.h"
#include "tests/model/DatastorageTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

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

std::string Plain(const std::string& stored)
{
    lf::RichDocument view;
    std::string plain;
    GetPlainTextFromXML(stored, view, plain, false);
    return plain;
}

TEST(StrictXmlReaders, ReadTheBookAndQuizFileOfABookWithControlCharacters)
{
    const std::string oldBook = lf::test::DataFile("books/control-characters.lnf");
    // The reader used here refuses what an older version wrote.
    EXPECT_NE(StrictReaderError(lf::test::ReadFile(oldBook), true), "");

    const std::unique_ptr<IExchangeFormats> formats = lf::MakeExchangeFormats();
    lf::RichDocument views[2];
    StorageFixture f;
    f.storage.SetRichViews(&views[0], &views[1]);
    f.storage.SetExchangeFormats(formats.get());
    CItemsArray2& items = *f.storage.GetItemsPtr2();
    ASSERT_TRUE(f.storage.LoadXML(oldBook, &items, 0, true, false));
    ASSERT_EQ(items.GetCount(), 1);
    EXPECT_EQ(items.GetItem(0)->GetName(), "Bell\x01\x02"); // opened as it was written

    const std::string saved = f.dir.file("saved.lnf");
    ASSERT_TRUE(f.storage.SaveXML(saved, &items, false, true));
    const std::string bytes = lf::test::ReadFile(saved);
    EXPECT_EQ(StrictReaderError(bytes, true), "") << bytes;
    EXPECT_FALSE(HoldsDiscouragedCharacters(bytes)) << bytes;

    CItemsArray2 back;
    ASSERT_TRUE(f.storage.LoadXML(saved, &back, 0, true, false));
    ASSERT_EQ(back.GetCount(), 1);
    const std::string r = "\xEF\xBF\xBD";
    CBaseItem* question = back.GetItem(0);
    EXPECT_EQ(question->GetName(), "Bell" + r + r);
    EXPECT_EQ(back.GetCategoryName(1), "Ch" + r + "apter" + r);
    EXPECT_EQ(question->GetGeneralFeedback(), "raw " + r + r + " bytes");
    EXPECT_EQ(Plain(question->GetQuestionText()), "a" + r + "b" + r + r + "c" + r);

    // The quiz file of the book as it was opened.
    const std::string quiz = f.dir.file("quiz.xml");
    for (const lf::SExchangeFormat& row : lf::ExchangeFormatTable())
        if (std::string(row.name) == "Moodle XML")
        {
            ASSERT_TRUE(row.write(f.storage, quiz));
        }
    const std::string quizBytes = lf::test::ReadFile(quiz);
    EXPECT_EQ(StrictReaderError(quizBytes, false), "") << quizBytes;
    EXPECT_FALSE(HoldsDiscouragedCharacters(quizBytes)) << quizBytes;
}

} // namespace
