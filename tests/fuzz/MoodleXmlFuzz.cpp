// Fuzz entry of the quiz reader and writer: any bytes as a quiz file, read into a fresh book (or, when
// they are no quiz, as a book of our own); whatever was read is written back as quiz XML, so the writer
// sees every shape the reader lets through. Properties: every text read is valid UTF-8; the file written
// holds only characters XML 1.0 allows (strict readers refuse a whole file for one other); and read
// again, each question text and explanation made of text alone keeps its lines, empty ones included, and
// on each line its tabs, its blanks (also those that end it) and its no-break spaces (so does every text
// of a multiple-choice question).
#include "interchange/MoodleXml.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/storage/Datastorage.h"
#include "platform/richtext/RichDocument.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/Utf8Text.h"
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/BookTexts.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The lines of a stored text and the white space on each, as "|" for a line start, "t" for a tab, "s" for
// a blank, "n" for a no-break space and "x" for a run of other characters; empty for a text that holds
// anything but text runs, or nothing but blanks, which the file does not carry as lines.
std::string LinesAndBlanks(const std::string& stored)
{
    lf::RichDocument view;
    ApplyDefaultFont(view.styles);
    SetXMLToRE(stored, view, true, false, false);
    std::string shape;
    bool blank = true;
    for (const lf::SRichItem& item : view.content.items)
    {
        if (!item.IsText())
            return {};
        if (item.StartsLine() || shape.empty())
            shape += '|';
        for (std::size_t at = 0; at < item.text.size(); ++at)
        {
            const char ch = item.text[at];
            // A run read from a stored text may hold a line end of its own, which no reader keeps apart.
            if (ch == '\r' || ch == '\n')
                return {};
            if (static_cast<unsigned char>(ch) > ' ')
                blank = false;
            if (ch == '\t')
                shape += 't';
            else if (ch == ' ')
                shape += 's';
            else if (item.text.compare(at, 2, "\xC2\xA0") == 0)
            {
                shape += 'n';
                ++at;
            }
            else if (shape.back() != 'x')
                shape += 'x';
        }
    }
    return blank ? std::string() : shape;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string path = lf::fuzz::WriteInput("quiz.xml", data, size);
    CItemsArray2 book;
    book.Clear();
    lf::RichDocument view;
    const SExchangeContext context{nullptr, nullptr, &view};
    if (!LoadMoodleXML(path, &book, false, context))
    {
        CDataStorage books;
        book.Clear();
        if (!books.LoadXML(path, &book, 0, false, false) || book.GetCount() == 0)
            return 0;
    }
    if (!lf::sys::IsValidUtf8(lf::test::BookTexts(book)))
        lf::fuzz::Fail("a text read from the quiz is not valid UTF-8");
    const std::string folder = lf::fuzz::FreshOutputFolder();
    pugi::xml_document doc;
    SaveMoodleQuestionsToXML(doc.append_child("quiz"), &book, context, folder, "fuzz_");
    std::ostringstream written;
    doc.save(written, "\t", pugi::format_indent, pugi::encoding_utf8);
    const std::string file = written.str();
    if (file.find("&#") != std::string::npos || std::any_of(file.begin(), file.end(),
                                                            [](char ch) {
                                                                return static_cast<unsigned char>(ch) < ' ' &&
                                                                       ch != '\t' && ch != '\n' && ch != '\r';
                                                            }))
        lf::fuzz::Fail("the quiz written holds a character XML 1.0 cannot hold");

    const std::string again =
        lf::fuzz::WriteInput("again.xml", reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    CItemsArray2 back;
    back.Clear();
    if (!LoadMoodleXML(again, &back, false, context))
        lf::fuzz::Fail("the quiz written does not read back");
    // Questions in the Trash are not written.
    std::int32_t next = 0;
    for (std::int32_t i = 0; i < book.GetCount(); ++i)
    {
        CBaseItem* before = book.GetItem(i);
        if (before->TestStatus(qsDeleted | qsInTrash))
            continue;
        if (next >= back.GetCount())
            lf::fuzz::Fail("a question written was not read back");
        CBaseItem* after = back.GetItem(next++);
        std::vector<std::pair<std::string, std::string>> texts = {
            {before->GetQuestionText(), after->GetQuestionText()},
            {before->GetGeneralFeedback(), after->GetGeneralFeedback()}};
        // A multiple-choice question carries every text of its own as HTML too.
        auto* choice = dynamic_cast<CMultipleChoiceItem*>(before);
        auto* choiceBack = dynamic_cast<CMultipleChoiceItem*>(after);
        if (choice && choiceBack && choice->GetAnswerCount() == choiceBack->GetAnswerCount())
        {
            texts.insert(texts.end(), {{choice->GetFeedbackForAnyCorrectResponse(),
                                        choiceBack->GetFeedbackForAnyCorrectResponse()},
                                       {choice->GetFeedbackForAnyPartiallyCorrectResponse(),
                                        choiceBack->GetFeedbackForAnyPartiallyCorrectResponse()},
                                       {choice->GetFeedbackForAnyIncorrectResponse(),
                                        choiceBack->GetFeedbackForAnyIncorrectResponse()}});
            for (std::int32_t a = 0; a < choice->GetAnswerCount(); ++a)
            {
                SAnswerItem* x = nullptr;
                SAnswerItem* y = nullptr;
                if (choice->GetAnswer(a, x) && choiceBack->GetAnswer(a, y) && x && y)
                    texts.insert(texts.end(), {{x->AnswerText, y->AnswerText}, {x->Feedback, y->Feedback}});
            }
        }
        for (const auto& [first, second] : texts)
            if (const std::string shape = LinesAndBlanks(first);
                !shape.empty() && LinesAndBlanks(second) != shape)
                lf::fuzz::Fail("a text lost lines, tabs or blanks over the quiz file: " + shape + " became " +
                               LinesAndBlanks(second));
    }
    return 0;
}
