/*
 * Tests RichViewEdit, a Qt text edit widget that shows and edits a RichDocument. The fixture
 * builds a three-run paragraph in Document(), shows the editor and calls Format so the widget
 * shows that content. Tests then send keys, use the clipboard or call editor methods, and read
 * Document() back as a list of runs. Edits come back as items in the sheet's styles, and foreign
 * styles are added to the sheet once. Carets count item bytes, undo goes one user step at a time,
 * and zoom leaves the stored sizes alone. Hit tests, character looks, font sizes, colours, tables
 * and links are also checked. Whenever Document() is changed directly, Format() must be called
 * before the widget shows the change.
 */
#include "platform/qt/RichViewEdit.h"
#include "platform/richtext/PlainText.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/richtext/RichXml.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>
#include <QTextTable>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using namespace lf;
using lf::qt::RichViewEdit;

namespace
{

// The part of an item a test compares: its text, its style number and whether it starts a
// paragraph. The defaulted == and the << operator let gtest print the runs that differ.
struct SRun
{
    std::string text;
    int styleNo;
    bool newParagraph;
    friend bool operator==(const SRun&, const SRun&) = default;
    friend std::ostream& operator<<(std::ostream& out, const SRun& run)
    {
        return out << '"' << run.text << "\" style " << run.styleNo
                   << (run.newParagraph ? " new paragraph" : "");
    }
};

// Only top-level items are listed. A table is one item here, and its cells' contents are not
// included.
std::vector<SRun> Runs(const RichDocument& doc)
{
    std::vector<SRun> runs;
    for (const SRichItem& item : doc.content.items)
        runs.push_back({item.text, item.styleNo, item.newParagraph});
    return runs;
}

class RichViewEditTest : public ::testing::Test
{
protected:
    // "Hello " in Normal text, "world" in Keywords (3), "!" in Normal text, one paragraph.
    void SetUp() override
    {
        // The fourth AddText argument set to false continues the current paragraph. Without it,
        // the text starts a new one.
        RichDocument& doc = editor.Document();
        doc.content.AddText("Hello ", 0, 0);
        doc.content.AddText("world", 3, 0, false);
        doc.content.AddText("!", 0, 0, false);
        editor.resize(400, 300);
        editor.show();
        // Key clicks and layout need a shown, exposed window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&editor));
        // Format is called after the content is built, so the widget shows these three runs.
        editor.Format();
        editor.setFocus();
        // Taken before any test adds a style, so it is also the number the next added text style
        // receives.
        sheetSize = doc.styles.TextStyleCount();
    }

    // Sends each character of the text to the editor as a key click.
    void Keys(const char* text) { QTest::keyClicks(&editor, QString::fromUtf8(text)); }
    // Sends the same key, with the same modifiers, the given number of times.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(&editor, key, modifiers);
    }

    RichViewEdit editor;
    int sheetSize = 0;
};

} // namespace

TEST_F(RichViewEditTest, TypingDeletingAndPastingBecomeItemsInTheSheetsStyles)
{
    // Typing at the start of a run writes in that run's style.
    editor.SetCaret({1, 1});
    // Item offsets start at 1 (636 maps {0,1} to position 0), so {1,1} is before "world". Text
    // typed there joins run 1 in style 3.
    Keys("big ");
    EXPECT_EQ(Runs(editor.Document()),
              (std::vector<SRun>{{"Hello ", 0, true}, {"big world", 3, false}, {"!", 0, false}}));

    // Deleting across the style boundary: "lo " of the first run and "big" of the second.
    editor.SetCaret({0, 4});
    // {0,4} falls between "Hel" and "lo ". Six Shift+Right presses select the three characters of
    // "lo " and the three of "big".
    Key(Qt::Key_Right, Qt::ShiftModifier, 6);
    Key(Qt::Key_Delete);
    EXPECT_EQ(Runs(editor.Document()),
              (std::vector<SRun>{{"Hel", 0, true}, {" world", 3, false}, {"!", 0, false}}));

    // Pasting a fragment from another editor's sheet: "Heading" is found, the red style is added.
    RichDocument fragment(RichStyleSheet::Default());
    SRichTextStyle red;
    red.color = 0x0000FF;
    red.bold = true;
    red.standard = false;
    // Returns the style's number in the fragment's own sheet. The paste must map that number into
    // the editor's sheet.
    const int redNo = fragment.styles.FindOrAddTextStyle(red);
    fragment.content.AddText("Big", 1, 0);
    fragment.content.AddText(" red", redNo, 0, false);
    auto* mime = new QMimeData;
    const std::string stream = SaveRichStream(fragment, true);
    // The clipboard carries the rich stream under kRichMimeType together with plain text. The
    // styled result below shows that the editor pastes the rich form.
    mime->setData(qt::kRichMimeType, QByteArray(stream.data(), static_cast<qsizetype>(stream.size())));
    mime->setText("Big red");
    QApplication::clipboard()->setMimeData(mime);
    // {2,1} is just before "!".
    editor.SetCaret({2, 1});
    Key(Qt::Key_V, Qt::ControlModifier);
    // Style 1 already exists in both sheets, so "Big" keeps number 1. The red style is new and
    // takes sheetSize, the next free number.
    const std::vector<SRun> pasted{{"Hel", 0, true},
                                   {" world", 3, false},
                                   {"Big", 1, false},
                                   {" red", sheetSize, false},
                                   {"!", 0, false}};
    EXPECT_EQ(Runs(editor.Document()), pasted);
    ASSERT_EQ(editor.Document().styles.TextStyleCount(), sheetSize + 1);
    EXPECT_EQ(editor.Document().styles.textStyles[sheetSize].color, 0x0000FFu);

    // A second paste of the same look adds no style.
    Key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(editor.Document().styles.TextStyleCount(), sheetSize + 1);
    EXPECT_EQ(editor.Document().content.items[4].text, "Big");

    // The stored text holds exactly what was typed, in those styles.
    std::string stored;
    // The stored text is read back from XML, and its runs and sheet must equal the editor's.
    ASSERT_TRUE(GetXMLFormRE(stored, editor.Document()));
    RichDocument reread;
    ASSERT_EQ(ReadRichXml(stored, reread), RichXmlResult::Loaded);
    EXPECT_EQ(Runs(reread), (std::vector<SRun>{{"Hel", 0, true},
                                               {" world", 3, false},
                                               {"Big", 1, false},
                                               {" red", sheetSize, false},
                                               {"Big", 1, false},
                                               {" red", sheetSize, false},
                                               {"!", 0, false}}));
    EXPECT_EQ(reread.styles, editor.Document().styles);
}

// A word processor's numbered list pasted into an editor keeps its numbers and letters, as HTML alone and
// as RTF alone, and a one-line field reads HTML alone through the same importer.
TEST_F(RichViewEditTest, PastedNumberedListKeepsItsNumbersInEveryField)
{
    // A nested list with type a gives lettered items, so the expected text numbers "Q?" as 1 and
    // "x" and "y" as a and b.
    const QString html = QStringLiteral("<ol><li><p>Q?</p><ol type=\"a\"><li><p>x</p><li><p>y</p></ol></ol>");
    // The numbers come from the \listtext groups in the RTF. Only "Q?" and "x" are present, so
    // there are two lines.
    const QByteArray rtf("{\\rtf1{\\listtext 1.\\tab}Q?\\par{\\listtext\\pard\\plain a.\\tab}x\\par}");
    // Clears the editor, pastes the given MIME data and returns the document as plain text, one
    // line per paragraph.
    const auto pasted = [this](const std::function<void(QMimeData&)>& fill)
    {
        editor.ClearContent();
        QMimeData mime;
        fill(mime);
        EXPECT_TRUE(editor.InsertMimeData(&mime));
        return RichPlainText(editor.Document().content);
    };
    EXPECT_EQ(pasted([&](QMimeData& mime) { mime.setHtml(html); }), "1. Q?\r\na. x\r\nb. y");
    EXPECT_EQ(pasted([&](QMimeData& mime) { mime.setData(QStringLiteral("text/rtf"), rtf); }),
              "1. Q?\r\na. x");
    // In one-line mode, the paragraphs of the same HTML are joined with spaces instead of CRLF.
    editor.SetOneLine(true);
    EXPECT_EQ(pasted([&](QMimeData& mime) { mime.setHtml(html); }), "1. Q? a. x b. y");
}

// Undo takes back one user step at a time: a paste, a deletion, a run of typing.
TEST_F(RichViewEditTest, UndoTakesBackEditsStepByStep)
{
    const std::vector<SRun> start = Runs(editor.Document());
    editor.SetCaret({2, 1});
    // "abc" is typed at {2,1}, before "!". It stays a separate item from "!" while the inserted
    // document sits between them.
    Keys("abc");
    RichDocument fragment(RichStyleSheet::Default());
    fragment.content.AddText("inserted", 2, 0);
    // This AddText starts a new paragraph, so after insertion "!" follows "second line" in that
    // paragraph.
    fragment.content.AddText("second line", 0, 0);
    editor.InsertDocument(fragment);
    const std::vector<SRun> afterInsert = Runs(editor.Document());
    EXPECT_EQ(afterInsert, (std::vector<SRun>{{"Hello ", 0, true},
                                              {"world", 3, false},
                                              {"abc", 0, false},
                                              {"inserted", 2, false},
                                              {"second line", 0, true},
                                              {"!", 0, false}}));

    // Clearing is itself an undo step, so the first undo brings back the document as it was after
    // the insert.
    editor.ClearContent();
    EXPECT_TRUE(editor.Document().Empty() || IsRichViewEmpty(editor.Document()));
    editor.undo();
    EXPECT_EQ(Runs(editor.Document()), afterInsert);
    // With the insert undone, "abc" and "!" meet in the same style and come back as the single run
    // "abc!".
    editor.undo();
    EXPECT_EQ(Runs(editor.Document()),
              (std::vector<SRun>{{"Hello ", 0, true}, {"world", 3, false}, {"abc!", 0, false}}));
    // All three typed letters go in one undo step.
    editor.undo();
    EXPECT_EQ(Runs(editor.Document()), start);
    // A new content starts a new history.
    editor.Format();
    EXPECT_FALSE(editor.document()->isUndoAvailable());
}

TEST_F(RichViewEditTest, CaretAndSelectionCountBytesOfTheItems)
{
    RichDocument& doc = editor.Document();
    doc.content.Clear();
    // "Grüße " is 6 characters but 8 UTF-8 bytes, because ü and ß take two bytes each.
    doc.content.AddText("Grüße ", 0, 0);
    doc.content.AddText("aus", 1, 0, false);
    doc.content.AddText("Köln", 0, 0);
    editor.Format();
    struct Case
    {
        SRichPosition at;
        int qtPosition;
    };
    // Worked case: offset 5 has 4 bytes before it ("Grü" = 1+1+2), which is 3 characters, so
    // position 3. Offset 8 has 7 bytes ("Grüße"), position 5. "aus" starts at position 6. "Köln"
    // starts a paragraph, so the separator after "aus" puts it at 10, and offset 6 (5 bytes,
    // "Köln") is position 14.
    for (const Case c : {Case{{0, 1}, 0}, Case{{0, 5}, 3}, Case{{0, 8}, 5}, Case{{1, 1}, 6}, Case{{1, 4}, 9},
                         Case{{2, 1}, 10}, Case{{2, 6}, 14}})
    {
        editor.SetCaret(c.at);
        EXPECT_EQ(editor.textCursor().position(), c.qtPosition) << c.at.item << ":" << c.at.offset;
        EXPECT_EQ(editor.Caret(), c.at) << c.at.item << ":" << c.at.offset;
    }

    EXPECT_FALSE(editor.HasSelection());
    std::string xml;
    // Without a selection there is nothing to write, and the call returns false.
    EXPECT_FALSE(RichSelectionToXML(editor.Document(), xml, false, false));
    // "ße aus Kö" across three runs and a paragraph.
    QTextCursor cursor = editor.textCursor();
    // Position 3 is before ß, and 12 is after the ö of "Köln", so the selection spans three runs
    // and a paragraph break.
    cursor.setPosition(3);
    cursor.setPosition(12, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);
    ASSERT_TRUE(editor.HasSelection());
    EXPECT_EQ(Runs(editor.SelectionDocument()),
              (std::vector<SRun>{{"ße ", 0, true}, {"aus", 1, false}, {"Kö", 0, true}}));
    // The XML written for the selection must read back to the same runs as SelectionDocument.
    ASSERT_TRUE(RichSelectionToXML(editor.Document(), xml, false, false));
    RichDocument copied;
    ASSERT_EQ(ReadRichXml(xml, copied), RichXmlResult::Loaded);
    EXPECT_EQ(Runs(copied), Runs(editor.SelectionDocument()));

    editor.SelectAll();
    EXPECT_EQ(Runs(editor.SelectionDocument()), Runs(editor.Document()));
}

TEST_F(RichViewEditTest, InsertedTextTakesTheCaretsStyleAndStartsParagraphsAtLineBreaks)
{
    // {1,3} is after "wo" in "world".
    editor.SetCaret({1, 3});
    // Both CRLF and a bare LF start a new paragraph. Every inserted piece takes the caret's style
    // 3, and the tail "rld" joins the last line, "Z".
    editor.InsertText("X\r\nY\nZ");
    EXPECT_EQ(
        Runs(editor.Document()),
        (std::vector<SRun>{
            {"Hello ", 0, true}, {"woX", 3, false}, {"Y", 3, true}, {"Zrld", 3, true}, {"!", 0, false}}));
    for (const SRichItem& item : editor.Document().content.items)
        EXPECT_EQ(item.paraNo, 0);
}

// The zoom step draws bigger text, and what is typed under it is stored at the sheet's sizes.
TEST_F(RichViewEditTest, TypingUnderZoomKeepsTheStoredSizes)
{
    // Zoom step 4 draws text 4 points larger than the sheet's size. {1,6} is the end of "world" (5
    // bytes).
    editor.SetZoomStep(4);
    editor.SetCaret({1, 6});
    Keys("s");
    // The widget's format shows the zoomed size, but the typed "s" is stored in style 3 with no
    // new style added.
    EXPECT_EQ(editor.currentCharFormat().fontPointSize(), editor.Document().styles.textStyles[3].size + 4);
    EXPECT_EQ(Runs(editor.Document()),
              (std::vector<SRun>{{"Hello ", 0, true}, {"worlds", 3, false}, {"!", 0, false}}));
    EXPECT_EQ(editor.Document().styles.TextStyleCount(), sheetSize);
    editor.SetZoomStep(0);
    EXPECT_EQ(Runs(editor.Document())[1], (SRun{"worlds", 3, false}));
}

// Edits renumber items; a hit test names them as the document now has them, in cells too.
TEST_F(RichViewEditTest, HitTestsNameItemsAsEditedNow)
{
    RichDocument& doc = editor.Document();
    RichTable table(1, 1);
    table.Cell(0, 0).content.AddText("one", 0, 0);
    table.Cell(0, 0).content.AddText("two", 1, 0);
    // The table becomes item 3, after the three text runs. Each AddText in the cell starts its own
    // paragraph.
    doc.content.AddTable(std::move(table), "t", 0);
    editor.Format();
    editor.SetCaret({0, 1});
    // An empty paragraph is added before item 0. Every top-level item moves down one, and the
    // table becomes item 4.
    Key(Qt::Key_Return); // "Hello " moves to item 1 behind a new empty paragraph
    QTextCursor inCell(editor.document());
    inCell.setPosition(editor.document()->find("two").selectionStart());
    editor.setTextCursor(inCell);
    // The cell's items become "one", an empty paragraph and "two", so "two" is cell item 2.
    Key(Qt::Key_Return); // an empty paragraph in front of "two" in the cell

    // Finds the text in the widget and returns the centre of the caret rectangle at its middle
    // character position, a point over that text.
    auto centreOf = [&](const char* text)
    {
        const QTextCursor found = editor.document()->find(QString::fromLatin1(text));
        QTextCursor middle(editor.document());
        middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
        return editor.cursorRect(middle).center();
    };
    const qt::SRichHit hello = editor.HitTest(centreOf("Hello"));
    EXPECT_EQ(hello.item, 1);
    // table -1 marks an item at the top level, outside any table.
    EXPECT_EQ(hello.table, -1);
    EXPECT_EQ(editor.Document().content.items[1].text, "Hello ");
    const qt::SRichHit two = editor.HitTest(centreOf("two"));
    EXPECT_EQ(two.row, 0);
    EXPECT_EQ(two.item, 2);
    EXPECT_EQ(two.table, 4);
    ASSERT_TRUE(editor.Document().content.items[4].IsTable());
    EXPECT_EQ(editor.Document().content.items[4].table->Cell(0, 0).content.items[2].text, "two");
}

// The formatting operations of the editor: each changes the selection's runs only and is read back into
// the styles of the sheet; a second toggle takes the look away again.
TEST_F(RichViewEditTest, CharLooksToggleOnTheSelectionAndComeBackAsStyles)
{
    struct SCase
    {
        lf::qt::ERichCharLook look;
        std::function<bool(const SRichTextStyle&)> has;
    };
    const SCase cases[] = {
        {lf::qt::ERichCharLook::Bold, [](const SRichTextStyle& s) { return s.bold; }},
        {lf::qt::ERichCharLook::Italic, [](const SRichTextStyle& s) { return s.italic; }},
        {lf::qt::ERichCharLook::Underline, [](const SRichTextStyle& s) { return s.underline; }},
        {lf::qt::ERichCharLook::StrikeOut, [](const SRichTextStyle& s) { return s.strikeOut; }},
        {lf::qt::ERichCharLook::Superscript,
         [](const SRichTextStyle& s) { return s.subSuper == RichSubSuper::Super; }},
        {lf::qt::ERichCharLook::Subscript,
         [](const SRichTextStyle& s) { return s.subSuper == RichSubSuper::Sub; }},
    };
    for (const SCase& c : cases)
    {
        // Each case selects positions 0 to 5 ("Hello"). Toggling splits that run, so items[0] is
        // "Hello" and items[1] is the rest, still in the old style.
        editor.SetCaret({0, 1});
        QTextCursor select = editor.textCursor();
        select.setPosition(5, QTextCursor::KeepAnchor); // "Hello"
        editor.setTextCursor(select);
        editor.ToggleCharLook(c.look);
        const RichDocument& doc = editor.Document();
        ASSERT_EQ(doc.content.items.at(0).text, "Hello") << static_cast<int>(c.look);
        EXPECT_TRUE(c.has(doc.styles.textStyles.at(static_cast<std::size_t>(doc.content.items[0].styleNo))))
            << static_cast<int>(c.look);
        EXPECT_FALSE(c.has(doc.styles.textStyles.at(static_cast<std::size_t>(doc.content.items[1].styleNo))))
            << "the run after the selection keeps its look";
        // HasCharLook reads the look of the current selection.
        EXPECT_TRUE(editor.HasCharLook(c.look));
        // Toggling the same look again removes it, leaving the document ready for the next case.
        editor.ToggleCharLook(c.look);
        EXPECT_FALSE(c.has(editor.Document().styles.textStyles.at(
            static_cast<std::size_t>(editor.Document().content.items[0].styleNo))))
            << static_cast<int>(c.look);
    }
}

TEST_F(RichViewEditTest, FontSizesShiftRunByRunAndNeverBelowOnePoint)
{
    RichDocument& doc = editor.Document();
    const int normal = doc.styles.textStyles[0].size;
    const int keywords = doc.styles.textStyles[3].size;
    editor.SelectAll();
    // Each run grows by 2 from its own size, so Normal and Keywords keep their different sizes.
    editor.ShiftFontSize(2);
    const auto sizeOf = [this](int item)
    {
        const RichDocument& d = editor.Document();
        return d.styles.textStyles.at(static_cast<std::size_t>(d.content.items.at(item).styleNo)).size;
    };
    EXPECT_EQ(sizeOf(0), normal + 2);
    EXPECT_EQ(sizeOf(1), keywords + 2);
    // Sizes are clamped to 1 point: the -100 shift gives 1, not a negative size.
    editor.ShiftFontSize(-100);
    EXPECT_EQ(sizeOf(0), 1);
}

TEST_F(RichViewEditTest, ColoursAlignmentAndTablesComeBackIntoTheDocument)
{
    editor.SelectAll();
    editor.SetTextColor(0x0000FF);
    editor.SetTextBackColor(0x00FFFF);
    // The paragraph colour is stored as the paragraph style's backColor, separate from the text
    // back colour.
    editor.SetParagraphColor(0xC0C0C0);
    editor.SetParagraphAlign(RichAlign::Right);
    const RichDocument& doc = editor.Document();
    const SRichTextStyle& text =
        doc.styles.textStyles.at(static_cast<std::size_t>(doc.content.items[0].styleNo));
    EXPECT_EQ(text.color, 0x0000FFu);
    EXPECT_EQ(text.backColor, 0x00FFFFu);
    const SRichParaStyle& para =
        doc.styles.paraStyles.at(static_cast<std::size_t>(doc.content.items[0].paraNo));
    EXPECT_EQ(para.backColor, 0xC0C0C0u);
    EXPECT_EQ(para.align, RichAlign::Right);
    EXPECT_EQ(editor.ParagraphAlign(), RichAlign::Right);

    // The caret moves to the end so the table goes after the existing text.
    editor.moveCursor(QTextCursor::End);
    editor.InsertTable(2, 3);
    const RichDocument& withTable = editor.Document();
    const auto table = std::find_if(withTable.content.items.begin(), withTable.content.items.end(),
                                    [](const SRichItem& item) { return item.IsTable(); });
    ASSERT_NE(table, withTable.content.items.end());
    EXPECT_EQ(table->table->RowCount(), 2);
    EXPECT_EQ(table->table->ColCount(), 3);
    // A size of zero rows inserts nothing, so only one table item remains.
    editor.InsertTable(0, 3);
    EXPECT_EQ(std::count_if(editor.Document().content.items.begin(), editor.Document().content.items.end(),
                            [](const SRichItem& item) { return item.IsTable(); }),
              1)
        << "an empty size inserts nothing";
}

TEST_F(RichViewEditTest, TableRowsAreAddedBelowTheCaretAndDeletedByTheSelectionEachOneUndoStep)
{
    // With the caret outside any table, both calls return false and change nothing.
    EXPECT_FALSE(editor.InsertTableRowBelow()) << "the caret is in no table";
    EXPECT_FALSE(editor.DeleteTableRows());

    editor.moveCursor(QTextCursor::End);
    editor.InsertTable(3, 2);
    // Copies the top-level items and returns a copy of the first table, or an empty optional when
    // no table remains.
    const auto table = [&]
    {
        const auto items = editor.Document().content.items;
        const auto found =
            std::find_if(items.begin(), items.end(), [](const SRichItem& item) { return item.IsTable(); });
        return found == items.end() ? std::optional<RichTable>() : std::optional<RichTable>(*found->table);
    };
    QTextTable* qtTable = nullptr;
    // Keeps the first QTextTable among the root frame's child frames.
    for (QTextFrame* frame : editor.document()->rootFrame()->childFrames())
        qtTable = qtTable ? qtTable : qobject_cast<QTextTable*>(frame);
    ASSERT_NE(qtTable, nullptr);
    const auto caretIn = [&](int row, int col)
    { editor.setTextCursor(qtTable->cellAt(row, col).firstCursorPosition()); };
    caretIn(0, 1);
    // "a" in row 0 and "b" in row 1 mark the rows, so their new places can be checked after edits.
    QTest::keyClicks(&editor, "a");
    caretIn(1, 0);
    QTest::keyClicks(&editor, "b");

    caretIn(0, 1);
    // The caret is in row 0, so the new row becomes row 1 and "b" moves to row 2.
    ASSERT_TRUE(editor.InsertTableRowBelow());
    ASSERT_TRUE(table());
    EXPECT_EQ(table()->RowCount(), 4);
    EXPECT_EQ(qtTable->cellAt(0, 1).firstCursorPosition().block().text(), "a");
    EXPECT_EQ(qtTable->cellAt(1, 0).firstCursorPosition().block().text(), "") << "the new row is empty";
    EXPECT_EQ(qtTable->cellAt(2, 0).firstCursorPosition().block().text(), "b");
    editor.undo();
    EXPECT_EQ(table()->RowCount(), 3) << "one Undo takes the row back";

    // A selection from row 0 into row 1 deletes both rows.
    QTextCursor across = qtTable->cellAt(0, 0).firstCursorPosition();
    // A selection from cell (0,0) to (1,1) touches rows 0 and 1, so both go and one row remains.
    across.setPosition(qtTable->cellAt(1, 1).firstCursorPosition().position(), QTextCursor::KeepAnchor);
    editor.setTextCursor(across);
    ASSERT_TRUE(editor.DeleteTableRows());
    EXPECT_EQ(table()->RowCount(), 1);
    editor.undo();
    EXPECT_EQ(table()->RowCount(), 3);
    // After the undo, "b" is back in row 1.
    EXPECT_EQ(qtTable->cellAt(1, 0).firstCursorPosition().block().text(), "b");

    // Deleting every row deletes the table; the text before it stays.
    QTextCursor all = qtTable->cellAt(0, 0).firstCursorPosition();
    // The selection reaches from row 0 to row 2, every row of the table, so the whole table item
    // is removed.
    all.setPosition(qtTable->cellAt(2, 1).firstCursorPosition().position(), QTextCursor::KeepAnchor);
    editor.setTextCursor(all);
    ASSERT_TRUE(editor.DeleteTableRows());
    EXPECT_FALSE(table());
    EXPECT_EQ(editor.Document().content.items.front().text, "Hello ");
}

TEST_F(RichViewEditTest, ALinkAtTheCaretIsAJumpRun)
{
    RichDocument& doc = editor.Document();
    doc.content.Clear();
    doc.content.AddText("see ", 0, 0);
    // The second run uses style 4 with a tag set. That run is the link the caret test looks for.
    doc.content.AddText("here", 4, 0, false).tag = "https://example.org/";
    editor.Format();
    // {0,2} is inside "see ", which has no link. {1,2} is inside "here".
    editor.SetCaret({0, 2});
    EXPECT_FALSE(editor.IsLinkAtCaret());
    editor.SetCaret({1, 2});
    EXPECT_TRUE(editor.IsLinkAtCaret());
}
