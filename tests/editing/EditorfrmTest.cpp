/*
 * Drives the quick-edit form on a two-question book through its widgets, found by object name,
 * with scripted dialogs answering message boxes and file pickers and a recording desktop counting
 * beeps. The fixture makes the first question current in Edit phase, and each test opens the form
 * on a field number, then types, chooses selector entries or clicks buttons. Assertions read back
 * both the editor text and the item's stored fields, so they check when the form writes a field
 * into the item and when it reports a modification.
 */
#include "editing/Editorfrm.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/support/Prefs.h"
#include "platform/qt/RichViewEdit.h"
#include "tests/model/BookBuilder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/qt/RecordingDesktop.h"
#include "tests/support/qt/ScriptedDialogs.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using lf::test::BookBuilder;

namespace
{

// Members are built in declaration order, so the form is constructed last, after the collection
// and options it is given, and destroyed first.
class EditorfrmTest : public testing::Test
{
protected:
    // A multiple-choice question with an explanation, current in a book of two, in the given style.
    void SetUp() override
    {
        // The flashcard test clears beta's Correct flag and then expects no right answers, so beta
        // must be the only answer marked right here.
        BookBuilder(items)
            .multipleChoice("The question", {"alpha", "beta"}, 1)
            .multipleChoice("Other", {"x"}, 0);
        items.GetItem(0)->SetGeneralFeedback("The explanation");
        // The ASSERT ends SetUp with a fatal failure if the item cannot be made current, so no
        // test body runs against a form without a current item.
        items.SetCurrentMode(EPhase::Edit, true);
        ASSERT_TRUE(items.SetCurrentItem(items.GetItem(0)));
        Style(EQuestionStyle::Moodle);
    }
    // The style lives in the options as the integer view mode; every test that changes it does so
    // before Open.
    void Style(EQuestionStyle style) { prefs.m_ViewMode = static_cast<int>(style); }

    CBaseItem& Item() { return *items.GetItem(0); }
    QComboBox& Selector() { return *form.findChild<QComboBox*>("m_pQuestionFieldComboBox"); }
    // Plain text only, with formatting dropped, so it compares directly with the texts stored in
    // the item.
    std::string Shown() { return form.Editor().toPlainText().toStdString(); }
    void Open(int field)
    {
        // Mode flag 1 is the field-editing mode these tests expect to show the selector and a Save
        // button; the field is set before FormShow, which loads it.
        form.SetModeFlag(1);
        form.SetFieldID(field);
        form.FormShow();
    }
    // Chooses a selector entry as the user does.
    void Choose(const char* caption)
    {
        // findText matches the whole caption and gives -1 when absent; the ASSERT prints the
        // caption that was missing.
        const int index = Selector().findText(caption);
        ASSERT_GE(index, 0) << caption;
        // setCurrentIndex alone does not emit activated, which Qt sends only on user interaction,
        // so the signal is emitted by hand to make the form switch fields as it would for a click.
        Selector().setCurrentIndex(index);
        emit Selector().activated(index);
    }
    void TypeAtEnd(const char* text)
    {
        // The cursor goes to the end first so the typed words follow the loaded text instead of
        // landing wherever the caret was left.
        form.Editor().moveCursor(QTextCursor::End);
        form.Editor().InsertText(text);
    }

    lf::test::ScriptedDialogs dialogs;
    lf::test::RecordingDesktop desktop;
    CItemsArray2 items;
    CPrefs prefs;
    TEditorForm form{items, prefs};
};

// Quick Edit's picture command offers the picture types, starting among the books and then in the folder
// a picture was last taken from, and puts the picture into the field.
TEST_F(EditorfrmTest, PictureCommandOffersPicturesFromTheBooksThenFromTheLastFolder)
{
    lf::test::TempDir dir;
    prefs.SetBooksDirectory(dir.folder() + "books/");
    std::filesystem::create_directories(dir.file("trip"));
    // A real 6x4 PNG is saved so the picker's scripted answer names a file the form can load.
    QImage image(6, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(QString::fromStdString(dir.file("trip/red.png"))));
    Open(0);
    QAction* command = form.findChild<QAction*>("m_InsertPictureAct");
    ASSERT_TRUE(command);

    // The first request is answered with the file, the second is cancelled with nullopt, so
    // exactly one picture should end up in the document.
    dialogs.AnswerOpen(dir.file("trip/red.png"));
    command->trigger();
    dialogs.AnswerOpen(std::nullopt);
    command->trigger();
    // The cancelled request still counts, as the picker was shown.
    ASSERT_EQ(dialogs.openRequests.size(), 2u);
    for (const lf::qt::SFileDialog& request : dialogs.openRequests)
        EXPECT_EQ(lf::qt::ToQtFileFilter(request.filter),
                  "Pictures (*.png *.jpg *.jpeg *.gif *.bmp *.dib *.ico);;All Files (*)");
    EXPECT_EQ(dialogs.openRequests[0].initialFolder, dir.folder() + "books/");
    // The second picker starts in the folder of the picture taken the first time, not in the books
    // folder.
    EXPECT_EQ(dialogs.openRequests[1].initialFolder, dir.folder() + "trip/");
    // This local shadows the fixture's items: it is the editor document's rich items, not the
    // book.
    const auto& items = form.Editor().Document().content.items;
    EXPECT_EQ(
        std::count_if(items.begin(), items.end(), [](const lf::SRichItem& item) { return item.IsPicture(); }),
        1);
}

TEST_F(EditorfrmTest, SwitchingAfterTypingStoresTheFieldAndLoadsTheNextOne)
{
    Open(0);
    // Field 0 is shown under the Question caption, the OK button reads Save, and loading alone is
    // no modification.
    EXPECT_EQ(Selector().currentText().toStdString(), "Question");
    EXPECT_EQ(Shown(), "The question");
    EXPECT_EQ(form.findChild<QPushButton*>("m_pOkBtn")->text().toStdString(), "Save");
    EXPECT_FALSE(form.IsModified());

    TypeAtEnd(" edited");
    // Choosing another entry stores the typed question first; the check below uses find, accepting
    // whatever the store puts around the typed words.
    Choose("Explanation");
    EXPECT_EQ(form.FieldID(), 3000);
    EXPECT_EQ(Shown(), "The explanation");
    EXPECT_NE(Item().GetQuestionText().find("The question edited"), std::string::npos)
        << Item().GetQuestionText();
    EXPECT_TRUE(form.IsModified());
    // The explanation was only loaded, not typed into, so it is stored unchanged.
    EXPECT_EQ(Item().GetGeneralFeedback(), "The explanation");
}

TEST_F(EditorfrmTest, SwitchingWithoutTypingWritesNothing)
{
    Open(0);
    // Three switches with no typing in between must leave every field exactly as built and the
    // form unmodified.
    Choose("Explanation");
    Choose("Answer 2");
    Choose("Feedback 1");
    EXPECT_EQ(Item().GetQuestionText(), "The question");
    EXPECT_EQ(Item().GetGeneralFeedback(), "The explanation");
    SAnswerItem* answer = nullptr;
    ASSERT_TRUE(Item().GetAnswer(1, answer));
    EXPECT_EQ(answer->AnswerText, "beta");
    EXPECT_FALSE(form.IsModified());
}

TEST_F(EditorfrmTest, SaveStoresTheFieldOnShowAndAnswersOk)
{
    // Field 1002 is expected to show beta, the second answer.
    Open(1002);
    EXPECT_EQ(Shown(), "beta");
    // Clearing first leaves the field holding only the new word.
    form.Editor().ClearContent();
    TypeAtEnd("gamma");
    form.findChild<QPushButton*>("m_pOkBtn")->click();
    EXPECT_EQ(form.result(), TEditorForm::kOk);
    SAnswerItem* answer = nullptr;
    ASSERT_TRUE(Item().GetAnswer(1, answer));
    EXPECT_NE(answer->AnswerText.find("gamma"), std::string::npos);
    EXPECT_TRUE(form.IsModified());
}

TEST_F(EditorfrmTest, AStartFieldWithoutAnEntryOpensTheQuestion)
{
    // Neither number has a selector entry in this two-answer question; the same form is opened
    // twice and both times falls back to field 0.
    for (int start : {1000, 1009})
    {
        Open(start);
        EXPECT_EQ(form.FieldID(), 0) << start;
        EXPECT_EQ(Shown(), "The question") << start;
    }
}

TEST_F(EditorfrmTest, APairsQuestionIsStoredIntoThatPairOnly)
{
    // The book is rebuilt as a single matching question with two pairs.
    items.Clear();
    BookBuilder(items).matching("Match", {{"one", "1"}, {"two", "2"}});
    // The book takes the options' style (Moodle), as the storage hands it over, so the matching question
    // is a member of the sequence.
    items.SetQuestionStyle(prefs.GetViewMode());
    items.SetCurrentMode(EPhase::Edit, true);
    ASSERT_TRUE(items.SetCurrentItem(items.GetItem(0)));
    // The form's options now name a different style from the one the book took; field 1 is still
    // expected to open the first pair.
    Style(EQuestionStyle::MultipleChoice);
    Open(1);
    EXPECT_EQ(Shown(), "one");
    form.Editor().ClearContent();
    TypeAtEnd("uno");
    // Switching stores the first pair's question and shows that pair's answer, 1.
    Choose("Answer 1");
    EXPECT_EQ(Shown(), "1");
    SAnswerItem* first = nullptr;
    SAnswerItem* second = nullptr;
    ASSERT_TRUE(Item().GetAnswer(0, first));
    ASSERT_TRUE(Item().GetAnswer(1, second));
    EXPECT_NE(first->AnswerText.find("uno"), std::string::npos);
    EXPECT_EQ(first->Correct, "1");
    EXPECT_EQ(second->AnswerText, "two");
    EXPECT_EQ(second->Correct, "2");
}

TEST_F(EditorfrmTest, FlashcardAnswerWithoutARightOneIsRepairedAndReportedAsAChange)
{
    SAnswerItem* answer = nullptr;
    ASSERT_TRUE(Item().GetAnswer(1, answer));
    // With beta no longer right the question has no right answer at all.
    answer->Correct = "0";
    Style(EQuestionStyle::Flashcard);
    // The message is answered before Open because FormShow raises it.
    dialogs.AnswerMessage(lf::qt::mrOk);
    Open(1001);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "There are no right answers.");
    EXPECT_EQ(Shown(), "alpha");
    ASSERT_TRUE(Item().GetAnswer(0, answer));
    EXPECT_EQ(answer->Correct, "1");
    EXPECT_TRUE(form.IsModified()) << "the repair is a change the caller keeps";
    std::vector<std::string> captions;
    for (int i = 0; i < Selector().count(); ++i)
        captions.push_back(Selector().itemText(i).toStdString());
    // In the flashcard style the selector offers only these two entries.
    EXPECT_EQ(captions, (std::vector<std::string>{"Question", "Answer"}));
}

TEST_F(EditorfrmTest, InsertModeHidesTheSelectorAndWritesNothingIntoTheQuestion)
{
    // Text handed in before FormShow, as an insert caller does; mode flag 0 is expected to keep it
    // and label the button Insert.
    form.Editor().InsertText("Handed text");
    form.SetModeFlag(0);
    form.FormShow();
    // isVisibleTo answers relative to the form, so it works while the form itself is not on
    // screen.
    EXPECT_FALSE(Selector().isVisibleTo(&form));
    EXPECT_EQ(form.findChild<QPushButton*>("m_pOkBtn")->text().toStdString(), "Insert");
    EXPECT_EQ(Shown(), "Handed text") << "nothing is loaded over the handed text";
    TypeAtEnd(" more");
    form.findChild<QPushButton*>("m_pOkBtn")->click();
    EXPECT_EQ(form.result(), TEditorForm::kOk);
    // The inserted text goes back to the caller; the question field is untouched.
    EXPECT_EQ(Item().GetQuestionText(), "The question");
    EXPECT_FALSE(form.IsModified());
}

TEST_F(EditorfrmTest, CancelAndClosingAnswerTwo)
{
    Open(0);
    form.findChild<QPushButton*>("m_pCancelBtn")->click();
    EXPECT_EQ(form.result(), TEditorForm::kCancel);
}

TEST_F(EditorfrmTest, TheSizeBoxBeepsAtTextAndSetsANumberOnTheSelection)
{
    Open(0);
    // Focus changes and key clicks need a shown, exposed window.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Editor().SelectAll();
    auto* size = form.findChild<QComboBox*>("cmbFontSize");
    size->setFocus();

    // A non-number beeps once and adds no text style to the document.
    size->lineEdit()->setText("abc");
    QTest::keyClick(size->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(desktop.beeps, 1);
    EXPECT_EQ(form.Editor().Document().styles.TextStyleCount(),
              lf::RichStyleSheet::Default().TextStyleCount())
        << "nothing changed";

    // A number costs no further beep, returns focus to the editor and sets that size on the
    // selected run.
    size->lineEdit()->setText("14");
    QTest::keyClick(size->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(desktop.beeps, 1);
    EXPECT_TRUE(form.Editor().hasFocus());
    const lf::RichDocument& doc = form.Editor().Document();
    ASSERT_FALSE(doc.content.items.empty());
    EXPECT_EQ(doc.styles.textStyles.at(static_cast<std::size_t>(doc.content.items[0].styleNo)).size, 14);
}

TEST_F(EditorfrmTest, FormattingButtonsAndShortcutsActOnTheSelection)
{
    Open(0);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Editor().setFocus();
    form.Editor().SelectAll();
    // Ctrl+B goes to the editor, which has focus, and bolds the whole selection.
    QTest::keyClick(&form.Editor(), Qt::Key_B, Qt::ControlModifier);
    form.findChild<QAction*>("rvActionAlignCenter")->trigger();
    const lf::RichDocument& doc = form.Editor().Document();
    ASSERT_FALSE(doc.content.items.empty());
    const lf::SRichItem& run = doc.content.items[0];
    EXPECT_TRUE(doc.styles.textStyles.at(static_cast<std::size_t>(run.styleNo)).bold);
    EXPECT_EQ(doc.styles.paraStyles.at(static_cast<std::size_t>(run.paraNo)).align, lf::RichAlign::Center);
    // The Bold action's checked state follows the formatting of the selection.
    EXPECT_TRUE(form.findChild<QAction*>("rvActionBold")->isChecked());

    form.findChild<QAction*>("m_ClearREBtn")->trigger();
    EXPECT_EQ(Shown(), "");
    // Clearing is an undoable step: Ctrl+Z brings the question text back.
    QTest::keyClick(&form.Editor(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Shown(), "The question");
}

TEST_F(EditorfrmTest, ThePopupMenuOffersTheLinkCommandsByTheItemAtTheCaret)
{
    int added = 0;
    SEditorFormHooks hooks;
    // The hook only counts calls, so the menu's effect is visible without a hyperlink dialog.
    hooks.addHyperlink = [&](lf::qt::RichViewEdit*) { ++added; };
    form.SetHooks(hooks);
    Open(0);
    // The menu is rebuilt for the item at the caret; on plain text only Add Hyperlink is expected
    // to be enabled.
    form.UpdatePopupMenu();
    QAction* add = nullptr;
    QAction* edit = nullptr;
    for (QAction* action : form.PopupMenu()->actions())
    {
        if (action->text() == "Add Hyperlink")
            add = action;
        if (action->text() == "Edit Hyperlink")
            edit = action;
    }
    ASSERT_TRUE(add && edit);
    EXPECT_TRUE(add->isEnabled());
    EXPECT_FALSE(edit->isEnabled());
    add->trigger();
    EXPECT_EQ(added, 1);
}

} // namespace

namespace
{

TEST_F(EditorfrmTest, TheFontBoxBeepsAtAnUnknownFontAndSetsAnInstalledOne)
{
    QString installed;
    // Takes the last Latin family that is present and not private, other than Arial; which one
    // depends on the machine's fonts, and the ASSERT stops the test where none qualifies.
    for (const QString& family : QFontDatabase::families(QFontDatabase::Latin))
        if (family != "Arial" && QFontDatabase::hasFamily(family) && !QFontDatabase::isPrivateFamily(family))
            installed = family;
    ASSERT_FALSE(installed.isEmpty());
    Open(0);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.Editor().SelectAll();
    auto* font = form.findChild<QComboBox*>("cmbFont");
    font->setFocus();

    // An unknown family name beeps once and changes nothing.
    font->lineEdit()->setText("No Such Font Anywhere");
    QTest::keyClick(font->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(desktop.beeps, 1);

    // An installed family costs no further beep, sends focus back to the editor and sets that font
    // on the first run.
    font->lineEdit()->setText(installed);
    QTest::keyClick(font->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(desktop.beeps, 1);
    EXPECT_TRUE(form.Editor().hasFocus());
    const lf::RichDocument& doc = form.Editor().Document();
    ASSERT_FALSE(doc.content.items.empty());
    EXPECT_EQ(doc.styles.textStyles.at(static_cast<std::size_t>(doc.content.items[0].styleNo)).fontName,
              installed.toStdString());
}

} // namespace
