// The main window's book-wide picture tools: their questions, what they change and how they report.
#include "mainwindow/dialogs/Scalefrm.h"
#include "mainwindow/frame/Mainfrm.h"
#include "model/items/Datatypes.h"
#include "platform/qt/Pictures.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/richtext/PlainText.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/richtext/RichXml.h"
#include "tests/mainwindow/MainWindowTestSupport.h"

#include "mainwindow/dialogs/InsertSymbolDlg.h"
#include "platform/qt/RichViewEdit.h"
#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QTextCursor>

#include <filesystem>
#include <set>

#include <gtest/gtest.h>

namespace
{

using lf::test::MainWindowHarness;
using lf::test::TextWithBitmap;

class PictureTools : public testing::Test
{
protected:
    void SetUp() override
    {
        h.OpenBook(
            [](lf::test::BookBuilder& b)
            {
                b.multipleChoice(TextWithBitmap(), {"a", "b"}, 0);
                b.essay(TextWithBitmap());
            },
            EPhase::Edit);
        h.StartSession();
    }
    void TearDown() override
    {
        // The close question of a changed book.
        h.dialogs.AnswerMessage(lf::qt::mrNo);
    }
    // Returns the stored text of the question at a zero-based index, as rich-text XML. The tests
    // check it by searching for attribute text such as format="bmp" or width="20", or by comparing
    // it whole.
    std::string QuestionText(int index) { return h.Items().GetItem(index)->GetQuestionText(); }

    MainWindowHarness h;
};

TEST_F(PictureTools, ConvertingBitmapsAsksAndLeavesOtherKindsUnchanged)
{
    const std::string essay = QuestionText(1);
    // Answers are queued before the call that asks. This No is used up by the first run's
    // conversion question, so the bitmap of question 0 must keep its bmp format.
    h.dialogs.AnswerMessage(lf::qt::mrNo);
    h.Main().ConvertBmpImagesToPng(false);
    EXPECT_NE(QuestionText(0).find("format=\"bmp\""), std::string::npos);

    // The second run takes both queued answers: Yes to the conversion question, then Ok to the
    // closing "Done!" message.
    h.dialogs.AnswerMessage(lf::qt::mrYes);
    h.dialogs.AnswerMessage(lf::qt::mrOk);
    h.Main().ConvertBmpImagesToPng(false);
    EXPECT_NE(QuestionText(0).find("format=\"png\""), std::string::npos);
    // The essay's text was captured before either run and must come back unchanged, even though it
    // was built from the same TextWithBitmap text.
    EXPECT_EQ(QuestionText(1), essay);
    const std::vector<std::string> shown = h.MessageTexts();
    // At least three messages are expected: the question of the refused run, the question of the
    // accepted run, and the final "Done!".
    ASSERT_GE(shown.size(), 3U);
    EXPECT_EQ(shown[0], "Do you want to convert BMP images to PNG format?");
    EXPECT_EQ(shown.back(), "Done!");
}

TEST_F(PictureTools, SymbolsToImagesAsksItsQuestion)
{
    h.dialogs.AnswerMessage(lf::qt::mrNo);
    // Refusing the question makes the tool return false.
    EXPECT_FALSE(h.Main().SymbolsToImages(false));
    ASSERT_FALSE(h.MessageTexts().empty());
    EXPECT_EQ(h.MessageTexts().back(),
              "Do you want to make images instead symbol font and super scripts and subscripts?");
}

TEST_F(PictureTools, ScalingUnscaledPicturesRunsOnlyAfterTheScaleDialog)
{
    // Cancelling the scale dialog must stop the tool before it changes anything: the tool returns
    // false and no width="20" appears.
    h.dialogs.AnswerModal(lf::qt::mrCancel);
    EXPECT_FALSE(h.Main().ScaleUnscaledImages(false));
    EXPECT_EQ(QuestionText(0).find("width=\"20\""), std::string::npos);

    h.dialogs.AnswerModal(
        [](QDialog& dialog)
        {
            // The modal shown here is the scale dialog, so the cast holds. The dialog is set to 50
            // percent, and the last argument is the text of its option.
            static_cast<Tm_pScaleFrm&>(dialog).SetScale(50, true, true,
                                                        "Apply for images without any scale only");
            return lf::qt::mrOk;
        });
    h.dialogs.AnswerMessage(lf::qt::mrOk);
    EXPECT_TRUE(h.Main().ScaleUnscaledImages(false));
    // The new width and the png format in the stored text show that the 50 percent scale reached
    // question 0's picture.
    EXPECT_NE(QuestionText(0).find("width=\"20\""), std::string::npos);
    EXPECT_NE(QuestionText(0).find("format=\"png\""), std::string::npos);
    EXPECT_EQ(h.MessageTexts().back(), "Done!");
}

TEST_F(PictureTools, DefaultFontSizeReachesTheSelectedQuestionsWithTheEditorsLastEdit)
{
    // The preference size 17 is the size every text style of the selected question must end with.
    h.Prefs().m_FieldFontSize = 17;
    CItemsArray2& items = h.Items();
    CBaseItem* first = items.GetItem(0);
    items.GetItem(1)->SetQuestionText("<p>Other</p>");
    const std::string other = QuestionText(1);
    // Only question 0 is selected, and it is also the current question. Question 1 is left
    // unselected, so it serves as the control that must not change.
    first->SetStatus(qsSelected, true);
    // Typed into the editor of the current question but not stored yet.
    lf::qt::RichViewEdit* editor = h.Probe().DescriptionEditor();
    ASSERT_EQ(items.GetCurrentItem(), first);
    editor->SetCaret({0, 0});
    editor->InsertText("Typed ");
    // The normalizing must first take the editor's unstored typing into question 0. Otherwise
    // "Typed " would be missing from the stored text read back below.
    h.Main().NormalizeFontsOfSelectedItems();
    lf::RichDocument stored;
    // Parsing the stored XML proves the rewritten text still loads before its plain text and
    // styles are inspected.
    ASSERT_EQ(lf::ReadRichXml(QuestionText(0), stored), lf::RichXmlResult::Loaded);
    EXPECT_NE(lf::RichPlainText(stored.content).find("Typed "), std::string::npos);
    for (const auto& style : stored.styles.textStyles)
        EXPECT_EQ(style.size, 17);
    EXPECT_EQ(QuestionText(1), other);
    EXPECT_TRUE(items.IsModified());
}

// The picture bytes of a filled image in a format.
lf::SRichPicture PictureOf(int width, int height, const char* format)
{
    // Builds a solid-colour RGB32 image and saves it into an in-memory buffer in the named Qt
    // format.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    // Copying with the buffer's explicit size keeps any zero bytes of the encoded image. Only the
    // name "JPG" is labelled "jpeg"; every other name is labelled "png".
    return {std::string(bytes.constData(), static_cast<std::size_t>(bytes.size())),
            std::string(format) == "JPG" ? "jpeg" : "png"};
}

// A stored text with one run in the Symbol font: a word far wider than a line picture may be.
std::string TextWithWideSymbolWord()
{
    lf::RichDocument doc;
    lf::SRichTextStyle symbol;
    symbol.fontName = "Symbol";
    symbol.size = 12;
    // The Symbol style is added to the sheet so the run can refer to it by number. The run is 300
    // 'w' letters in a new paragraph.
    const int style = doc.styles.FindOrAddTextStyle(symbol);
    doc.content.AddText(std::string(300, 'w'), style, 0, true);
    std::string text;
    // The document is serialized to the stored XML form that question texts use.
    GetXMLFormRE(text, doc);
    return text;
}

TEST_F(PictureTools, ATextTheReworkFailsOnIsLoggedByNameAndTheToolIsDone)
{
    // This test opens a book of its own, with one question, over the fixture's book, then starts a
    // new session on it.
    h.OpenBook(
        [](lf::test::BookBuilder& b) {
            b.multipleChoice(TextWithWideSymbolWord(), {"a", "b"}, 0);
        },
        EPhase::Edit);
    h.StartSession();
    const std::string before = QuestionText(0);
    h.dialogs.AnswerMessage(lf::qt::mrYes);
    h.dialogs.AnswerMessage(lf::qt::mrOk);
    EXPECT_TRUE(h.Main().SymbolsToImages(false));
    ASSERT_FALSE(h.dialogs.messages.empty());
    EXPECT_EQ(h.dialogs.messages.back().text, "Done!");
    EXPECT_EQ(h.dialogs.messages.back().kind, lf::qt::MsgKind::Information);
    // The log numbers questions from 1, while GetItem counts from 0, so item 0 is "question 1".
    // The ID in the log line is that item's own ID.
    EXPECT_TRUE(h.LogHas("CDataStorage::ReformatRichTexts - ERROR, the question text of question 1 (ID " +
                         std::to_string(h.Items().GetItem(0)->GetID()) +
                         ") could not be reworked and was left as it was"));
    // A failed rework must leave the text byte for byte as it was, while the tool still reports
    // success.
    EXPECT_EQ(QuestionText(0), before); // the line that cannot be drawn stays text
}

// The picture commands on the text of the question editor.
class PictureCommands : public testing::Test
{
protected:
    void SetUp() override
    {
        h.OpenBook(lf::test::OneQuestion("Only?"), EPhase::Edit);
        h.StartSession();
        // The test stops here if there is no active rich editor, because every PictureCommands
        // test drives that editor.
        editor = h.Probe().ActiveRichEdit();
        ASSERT_NE(editor, nullptr);
    }
    void TearDown() override { h.dialogs.AnswerMessage(lf::qt::mrNo); }
    // Puts the document into the editor (its own sheet) and draws it.
    void Show(const std::function<void(lf::RichDocument&)>& fill)
    {
        // Only the content is cleared, so the editor's own style sheet stays and style 0 refers to
        // its first style. Format redraws the widget so that cursor positions match the new
        // document.
        lf::RichDocument& doc = editor->Document();
        doc.content.Clear();
        fill(doc);
        editor->Format();
    }
    void Select(int from, int to)
    {
        // The anchor is set at from and the position moves to to, so the selection runs between
        // the two widget positions.
        QTextCursor cursor = editor->textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor->setTextCursor(cursor);
    }
    std::vector<lf::SRichItem> Pictures()
    {
        // Collects copies of the picture items in document order; text items are skipped.
        std::vector<lf::SRichItem> pictures;
        for (const lf::SRichItem& item : editor->Document().content.items)
            if (item.IsPicture())
                pictures.push_back(item);
        return pictures;
    }

    MainWindowHarness h;
    lf::qt::RichViewEdit* editor = nullptr;
};

TEST_F(PictureCommands, ScalingASelectionTakesTheNaturalSizeNotTheShownOne)
{
    Show(
        [](lf::RichDocument& doc)
        {
            doc.content.AddText("See ", 0, 0, true);
            // The picture's natural size is 400 x 300, but it is shown at 200 x 150. Scaling 50
            // percent from the natural size gives 200 x 150; scaling from the shown size would
            // give 100 x 75.
            doc.content.AddPicture(PictureOf(400, 300, "PNG"), 200, 150, 0, false);
        });
    editor->selectAll();
    h.dialogs.AnswerModal(
        [](QDialog& dialog)
        {
            auto& scale = static_cast<Tm_pScaleFrm&>(dialog);
            EXPECT_FALSE(scale.IsCheckBoxShown());
            int percent = 0;
            bool checked = true;
            scale.GetScale(percent, checked);
            // The dialog must open at the shown size's share of the natural size, 50 percent, and
            // must hide its check box for a selection.
            EXPECT_EQ(percent, 50);
            return lf::qt::mrOk;
        });
    h.Trigger("m_pScaleBtn");
    ASSERT_EQ(Pictures().size(), 1U);
    EXPECT_EQ(Pictures()[0].width, 200);
    EXPECT_EQ(Pictures()[0].height, 150);

    // Without a selection nothing is asked.
    QTextCursor caret = editor->textCursor();
    caret.clearSelection();
    editor->setTextCursor(caret);
    h.Trigger("m_pScaleBtn");
    // The modal count is still one after the second trigger: with no selection the dialog is not
    // opened again.
    EXPECT_EQ(h.dialogs.modalWindows.size(), 1U);
}

TEST_F(PictureCommands, SavingThePicturesWritesNewFilesAndNeverOverwrites)
{
    Show(
        [](lf::RichDocument& doc)
        {
            doc.content.AddPicture(PictureOf(40, 30, "PNG"), 0, 0, 0, true);
            doc.content.AddText(" and ", 0, 0, false);
            doc.content.AddPicture(PictureOf(20, 10, "PNG"), 0, 0, 0, false);
            doc.content.AddPicture(PictureOf(30, 30, "JPG"), 0, 0, 0, false);
        });
    lf::test::TempDir folder;
    // Lists the folder: the extensions as a multiset, each file's bytes by file name, and a check
    // that every name begins with "img".
    const auto files = [&folder]
    {
        std::multiset<std::string> extensions;
        std::map<std::string, std::string> bytes;
        for (const auto& entry : std::filesystem::directory_iterator(folder.folder()))
        {
            extensions.insert(entry.path().extension().string());
            bytes[entry.path().filename().string()] = lf::test::ReadFile(entry.path().string());
            EXPECT_EQ(entry.path().filename().string().rfind("img", 0), 0U) << entry.path();
        }
        return std::make_pair(extensions, bytes);
    };
    h.dialogs.AnswerFolder(folder.folder());
    h.Trigger("m_pSavePicturesBtn");
    const auto first = files();
    // Two PNG pictures and one JPEG picture give two ".png" files and one ".jpg" file.
    EXPECT_EQ(first.first, (std::multiset<std::string>{".jpg", ".png", ".png"}));

    // Again into the same folder: three more files, the first three as they were.
    h.dialogs.AnswerFolder(folder.folder());
    h.Trigger("m_pSavePicturesBtn");
    const auto second = files();
    EXPECT_EQ(second.first.size(), 6U);
    for (const auto& [name, content] : first.second)
        EXPECT_EQ(second.second.at(name), content) << name;

    // Cancel writes nothing.
    h.dialogs.AnswerFolder(std::nullopt);
    h.Trigger("m_pSavePicturesBtn");
    EXPECT_EQ(files().first.size(), 6U);
}

TEST_F(PictureCommands, TextToPictureReplacesTheSelectionByOnePictureThatOneUndoTakesBack)
{
    editor->setPlainText(QStringLiteral("Hello world"));
    h.Trigger("m_pTextToWmf"); // no selection: nothing
    EXPECT_TRUE(Pictures().empty());

    // Selects "Hello", the first five characters.
    Select(0, 5);
    h.Trigger("m_pTextToWmf");
    const std::vector<lf::SRichItem> pictures = Pictures();
    ASSERT_EQ(pictures.size(), 1U);
    EXPECT_EQ(pictures[0].picture.format, "png");
    EXPECT_GT(pictures[0].width, 0);
    EXPECT_GT(pictures[0].height, 0);
    // The selected word is gone and the rest of the line stays as text after the picture.
    EXPECT_EQ(editor->toPlainText().contains(QStringLiteral("Hello")), false);
    EXPECT_TRUE(editor->toPlainText().endsWith(QStringLiteral(" world")));

    // One undo must remove the picture and restore the word, so the replacement counts as a single
    // undoable step.
    h.Trigger("m_UndoBtn");
    EXPECT_TRUE(Pictures().empty());
    EXPECT_EQ(editor->toPlainText().toStdString(), "Hello world");
}

TEST_F(PictureCommands, InsertSymbolPutsOneCharacterInTheChosenFontAndTypingGoesOnInTheOldStyle)
{
    editor->setPlainText(QStringLiteral("a"));
    QTextCursor caret = editor->textCursor();
    caret.movePosition(QTextCursor::End);
    editor->setTextCursor(caret);
    h.dialogs.AnswerModal(
        [](QDialog& dialog)
        {
            auto& symbol = static_cast<TfrmRVInsertSymbol&>(dialog);
            EXPECT_EQ(symbol.Character(), 185);
            EXPECT_EQ(symbol.FontName(), "Symbol");
            EXPECT_EQ(symbol.CharSet(), 2);
            return lf::qt::mrOk;
        });
    h.Trigger("Symbol1");
    // Typed after the symbol, "b" must return to the style of "a", style 0, and not stay in
    // Symbol.
    editor->insertPlainText(QStringLiteral("b"));

    const lf::RichDocument& doc = editor->Document();
    std::vector<std::string> runs;
    for (const lf::SRichItem& item : doc.content.items)
        if (item.IsText())
        {
            const lf::SRichTextStyle& style = doc.styles.textStyles[static_cast<std::size_t>(item.styleNo)];
            runs.push_back(item.text + "|" + style.fontName + "|" + std::to_string(style.charSet));
        }
    const std::string normal =
        doc.styles.textStyles[0].fontName + "|" + std::to_string(doc.styles.textStyles[0].charSet);
    // Each run is written as text, font and charset, so one comparison checks all three runs in
    // order.
    EXPECT_EQ(runs, (std::vector<std::string>{"a|" + normal, "\u00b9|Symbol|2", "b|" + normal}));
}

} // namespace
