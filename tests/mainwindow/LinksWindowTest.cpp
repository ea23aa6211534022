// Links in the Edit phase's question editor through the real window: a link over a selection and at the
// caret, each one Undo step; the dialog's refusals; addresses typed before a separator; removing a link;
// recordings the dialog cancels; and following links of the question view outside the Edit phase.
#include "editing/frames/Playerframe.h"
#include "mainwindow/dialogs/Linkvaluefrm.h"
#include "mainwindow/rules/LinkRules.h"
#include "platform/qt/RichViewEdit.h"
#include "tests/editing/frames/FakeMedia.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/platform/qt/RichTestDocs.h"
#include "tests/support/qt/FindControl.h"
#include "tests/support/qt/RecordingDesktop.h"

#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextCursor>
#include <QToolTip>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace
{

using lf::test::MainWindowHarness;

class LinksWindow : public testing::Test, public MainWindowHarness
{
protected:
    // A frame editor of the answers pane (Moodle style) of a one-question book, active as a click in it
    // makes it.
    lf::qt::RichViewEdit& FrameEditor(const char* name)
    {
        Start();
        Prefs().m_ViewMode = 3;
        OpenBook(lf::test::OneQuestion("Only?"), EPhase::Edit);
        StartSession();
        Click("m_AnswerBtn");
        auto* editor = Child<lf::qt::RichViewEdit>(name);
        EXPECT_NE(editor, nullptr) << name;
        Main().activateWindow();
        QApplication::setActiveWindow(&Main());
        editor->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        EXPECT_EQ(Probe().ActiveRichEdit(), editor);
        return *editor;
    }
    // The enabled states of the popup menu's link items: Add Hyperlink, Add Voice, Edit, Remove.
    std::vector<bool> LinkItemsEnabled(QMenu& menu)
    {
        std::vector<bool> enabled;
        for (const char* name : {"m_pAddHyperlinkPopupMenuItem", "m_pAddVoicePopupMenuItem",
                                 "m_pEditHyperlinkPopupMenuItem", "m_pRemoveHyperlinkPopupMenuItem"})
            enabled.push_back(lf::test::Named<QAction>(menu, name)->isEnabled());
        return enabled;
    }
    void ChooseFromPopup(const char* item)
    {
        QMenu menu;
        Probe().FillEditorPopupMenu(menu);
        QAction* action = lf::test::Named<QAction>(menu, item);
        ASSERT_TRUE(action->isEnabled()) << item;
        action->trigger();
    }
    lf::qt::RichViewEdit& EditorWithText(const QString& text)
    {
        OpenBook(lf::test::OneQuestion("Only?"), EPhase::Edit);
        StartSession();
        lf::qt::RichViewEdit* editor = Probe().ActiveRichEdit();
        EXPECT_NE(editor, nullptr);
        editor->setPlainText(text);
        return *editor;
    }
    static void Select(lf::qt::RichViewEdit& editor, int from, int to)
    {
        QTextCursor cursor = editor.textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        editor.setTextCursor(cursor);
    }
    static void CaretAtEnd(lf::qt::RichViewEdit& editor)
    {
        QTextCursor cursor = editor.textCursor();
        cursor.movePosition(QTextCursor::End);
        editor.setTextCursor(cursor);
    }
    // The text runs of the editor's document that carry a tag: "text=tag" each.
    static std::vector<std::string> LinkedRuns(lf::qt::RichViewEdit& editor)
    {
        std::vector<std::string> runs;
        const lf::RichDocument& doc = editor.Document();
        for (const lf::SRichItem& item : doc.content.items)
            if (!item.tag.empty())
            {
                runs.push_back(item.text + "=" + item.tag);
                EXPECT_TRUE(doc.styles.HasTextStyle(item.styleNo)) << item.text;
                if (doc.styles.HasTextStyle(item.styleNo))
                {
                    const lf::SRichTextStyle& style =
                        doc.styles.textStyles[static_cast<std::size_t>(item.styleNo)];
                    EXPECT_TRUE(style.jump) << item.text;
                    EXPECT_TRUE(style.underline) << item.text;
                    EXPECT_EQ(style.color, lf::links::kJumpColour) << item.text;
                }
            }
        return runs;
    }
    // Answers the link dialog: checks the shown-text field, types the link and presses OK.
    void AnswerLinkDialog(const std::string& link, const std::string& expectShown, bool shownEnabled)
    {
        dialogs.AnswerModal(
            [=](QDialog& shown)
            {
                auto& dialog = static_cast<Tm_LinkValueFrm&>(shown);
                EXPECT_EQ(lf::test::FindControl<QLineEdit>(dialog, "m_Velue2Str")->text().toStdString(),
                          expectShown);
                EXPECT_EQ(lf::test::FindControl<QLineEdit>(dialog, "m_Velue2Str")->isEnabled(), shownEnabled);
                lf::test::FindControl<QLineEdit>(dialog, "m_VelueStr")->setText(QString::fromStdString(link));
                lf::test::FindControl<QPushButton>(dialog, "m_OkBtn")->click();
                return shown.result();
            });
    }
};

TEST_F(LinksWindow, AddUrlOverASelectionLinksTheSelectedRunsInOneUndoStep)
{
    lf::qt::RichViewEdit& editor = EditorWithText("see this page");
    Select(editor, 4, 8);
    AnswerLinkDialog("http://x.org", "<selected>", false);
    Trigger("m_pInsertHyperlinkBtn");
    EXPECT_EQ(LinkedRuns(editor), (std::vector<std::string>{"this=http://x.org"}));
    EXPECT_EQ(editor.toPlainText().toStdString(), "see this page");
    // The book's Undo takes back the link alone, then the typing before it.
    Trigger("m_UndoBtn");
    EXPECT_TRUE(LinkedRuns(editor).empty());
    EXPECT_EQ(editor.toPlainText().toStdString(), "see this page");
    Trigger("m_UndoBtn");
    EXPECT_EQ(editor.toPlainText().toStdString(), "Only?");
}

TEST_F(LinksWindow, AddWithoutASelectionInsertsNewLinkAtTheCaretAsOneStep)
{
    lf::qt::RichViewEdit& editor = EditorWithText("Read ");
    CaretAtEnd(editor);
    dialogs.AnswerModal(
        [](QDialog& shown)
        {
            auto& dialog = static_cast<Tm_LinkValueFrm&>(shown);
            EXPECT_EQ(dialog.windowTitle().toStdString(), "Edit Hyperlink");
            EXPECT_EQ(lf::test::FindControl<QLineEdit>(dialog, "m_VelueStr")->text().toStdString(),
                      "http://");
            lf::test::FindControl<QLineEdit>(dialog, "m_Velue2Str")->clear();
            lf::test::FindControl<QLineEdit>(dialog, "m_VelueStr")->setText("http://x.org");
            lf::test::FindControl<QPushButton>(dialog, "m_OkBtn")->click();
            return shown.result();
        });
    Trigger("Hyperlink1");
    EXPECT_EQ(editor.toPlainText().toStdString(), "Read New link");
    EXPECT_EQ(LinkedRuns(editor), (std::vector<std::string>{"New link=http://x.org"}));
    // Text typed next is no part of the link.
    editor.insertPlainText(" now");
    EXPECT_EQ(LinkedRuns(editor), (std::vector<std::string>{"New link=http://x.org"}));
    // Each Undo takes back one step: the typing after the link, the link, the typing before it.
    Trigger("m_UndoBtn");
    EXPECT_EQ(editor.toPlainText().toStdString(), "Read New link");
    EXPECT_EQ(LinkedRuns(editor), (std::vector<std::string>{"New link=http://x.org"}));
    Trigger("m_UndoBtn");
    EXPECT_EQ(editor.toPlainText().toStdString(), "Read ");
    EXPECT_TRUE(LinkedRuns(editor).empty());
    Trigger("m_UndoBtn");
    EXPECT_EQ(editor.toPlainText().toStdString(), "Only?");
}

// Add URL and Add Record over a selection edit the link the selection starts on, and add one over a
// selection that starts on plain text.
TEST_F(LinksWindow, LinkButtonsOverASelectionEditTheLinkItStartsOn)
{
    lf::qt::RichViewEdit& editor = EditorWithText("go there now");
    Select(editor, 3, 8);
    AnswerLinkDialog("http://a.org", "<selected>", false);
    Trigger("m_pInsertHyperlinkBtn");
    struct SCase
    {
        const char* button;
        int from;
        int to;
        const char* linkShown; // what the link field offers: the link for Edit, the proposal for Add
    };
    for (const SCase& c :
         {SCase{"m_pInsertHyperlinkBtn", 3, 12, "http://a.org"},
          SCase{"m_pVoiceCaptureBtn", 5, 12, "http://a.org"}, SCase{"m_pInsertHyperlinkBtn", 0, 8, "http://"},
          SCase{"m_pVoiceCaptureBtn", 0, 8, "<Press record button.>"}})
    {
        Select(editor, c.from, c.to);
        std::string offered;
        dialogs.AnswerModal(
            [&offered](QDialog& shown)
            {
                offered = lf::test::FindControl<QLineEdit>(shown, "m_VelueStr")->text().toStdString();
                return lf::qt::mrCancel;
            });
        Trigger(c.button);
        EXPECT_EQ(offered, c.linkShown) << c.button << " " << c.from << ".." << c.to;
    }
    EXPECT_EQ(LinkedRuns(editor), (std::vector<std::string>{"there=http://a.org"}));
}

TEST_F(LinksWindow, TheLinkButtonEditsTheLinkAtTheCaretAndRemovingItIsUndone)
{
    lf::qt::RichViewEdit& editor = EditorWithText("go there now");
    Select(editor, 3, 8);
    AnswerLinkDialog("http://a.org", "<selected>", false);
    Trigger("m_pInsertHyperlinkBtn");
    // On the link the button edits it: a new address and text in one step.
    Select(editor, 5, 5);
    dialogs.AnswerModal(
        [](QDialog& shown)
        {
            auto& dialog = static_cast<Tm_LinkValueFrm&>(shown);
            EXPECT_EQ(lf::test::FindControl<QLineEdit>(dialog, "m_VelueStr")->text().toStdString(),
                      "http://a.org");
            EXPECT_EQ(lf::test::FindControl<QLineEdit>(dialog, "m_Velue2Str")->text().toStdString(), "there");
            lf::test::FindControl<QLineEdit>(dialog, "m_VelueStr")->setText("http://b.org");
            lf::test::FindControl<QLineEdit>(dialog, "m_Velue2Str")->setText("elsewhere");
            lf::test::FindControl<QPushButton>(dialog, "m_OkBtn")->click();
            return shown.result();
        });
    Trigger("m_pInsertHyperlinkBtn");
    EXPECT_EQ(LinkedRuns(editor), (std::vector<std::string>{"elsewhere=http://b.org"}));
    Trigger("m_UndoBtn");
    EXPECT_EQ(LinkedRuns(editor), (std::vector<std::string>{"there=http://a.org"}));
    EXPECT_EQ(editor.toPlainText().toStdString(), "go there now");

    Select(editor, 5, 5);
    ChooseFromPopup("m_pRemoveHyperlinkPopupMenuItem");
    EXPECT_TRUE(LinkedRuns(editor).empty());
    EXPECT_EQ(editor.toPlainText().toStdString(), "go there now");
    Trigger("m_UndoBtn");
    EXPECT_EQ(LinkedRuns(editor), (std::vector<std::string>{"there=http://a.org"}));
    // The steps before: the link added, then the typing.
    Trigger("m_UndoBtn");
    EXPECT_TRUE(LinkedRuns(editor).empty());
    EXPECT_EQ(editor.toPlainText().toStdString(), "go there now");
    Trigger("m_UndoBtn");
    EXPECT_EQ(editor.toPlainText().toStdString(), "Only?");
}

TEST_F(LinksWindow, AnAddressTypedBeforeEachSeparatorBecomesALink)
{
    const std::pair<Qt::Key, const char*> separators[] = {{Qt::Key_Space, " "},
                                                          {Qt::Key_Return, "\n"},
                                                          {Qt::Key_Tab, "\t"},
                                                          {Qt::Key_Semicolon, ";"},
                                                          {Qt::Key_Comma, ","}};
    lf::qt::RichViewEdit& editor = EditorWithText("");
    for (const auto& [key, typed] : separators)
    {
        editor.setPlainText("see http://x.org");
        CaretAtEnd(editor);
        QTest::keyClick(&editor, key);
        EXPECT_EQ(LinkedRuns(editor), (std::vector<std::string>{"http://x.org=http://x.org"})) << typed;
        // What follows the separator is plain text.
        QTest::keyClicks(&editor, "next");
        EXPECT_EQ(LinkedRuns(editor), (std::vector<std::string>{"http://x.org=http://x.org"})) << typed;
    }
    editor.setPlainText("no address");
    CaretAtEnd(editor);
    QTest::keyClick(&editor, Qt::Key_Space);
    EXPECT_TRUE(LinkedRuns(editor).empty());
}

TEST_F(LinksWindow, OkKeepsTheDialogOpenWhileTheLinkIsEmptyOrAProposal)
{
    Start();
    struct SCase
    {
        const char* link;
        bool voice;
        const char* warning;
    };
    const SCase cases[] = {{"http://", false, lf::links::kNeedLink},
                           {"", false, lf::links::kNeedLink},
                           {"<Press record button.>", true, lf::links::kNeedLinkOrRecording},
                           {"", true, lf::links::kNeedLinkOrRecording}};
    for (const SCase& c : cases)
    {
        Tm_LinkValueFrm dialog(Prefs(), &Main());
        dialog.SetupLinkDialog(c.link, "New link", "Link:", "Display:", "Edit Hyperlink", c.voice);
        dialogs.AnswerMessage(lf::qt::mrOk);
        dialog.m_OkBtnClick();
        ASSERT_FALSE(dialogs.messages.empty());
        EXPECT_EQ(dialogs.messages.back().text, c.warning) << c.link;
        EXPECT_EQ(dialog.result(), 0) << c.link;
    }
    Tm_LinkValueFrm dialog(Prefs(), &Main());
    dialog.SetupLinkDialog("http://x.org", "x", "Link:", "Display:", "Edit Hyperlink", false);
    dialog.m_OkBtnClick();
    EXPECT_EQ(dialog.result(), lf::qt::mrOk);
}

TEST_F(LinksWindow, RecordingsAreNamedByQuestionAndViewAndCancelDeletesANewRecording)
{
    // The recorder plays and records through a stand-in: the system's media stack would leave its
    // threads running to the end of the program.
    lf::test::FakeMediaBackend mediaBackend;
    Start();
    const std::string book = BookPath("Bio.lnf");
    const std::string media = BooksFolder() + "Bio/";
    std::filesystem::create_directories(media);
    lf::test::WriteFile(media + "Bio_1234_q_1.wav", "RIFF");
    Tm_LinkValueFrm dialog(Prefs(), &Main());
    dialog.SetRecordingPlace(book, "1234", "q");
    dialog.SetupLinkDialog("<Press record button.>", "New voice",
                           "Voice File:", "Display:", "Edit Voice File", true);
    // The recorder records into the next free name; OK keeps it under its name alone.
    std::string recorded;
    const auto record = [&](int result)
    {
        dialogs.AnswerModal(
            [&recorded, result, media](QDialog&)
            {
                recorded = media + "Bio_1234_q_2.wav";
                lf::test::WriteFile(recorded, "RIFF");
                return result;
            });
    };
    record(lf::qt::mrOk);
    dialog.m_pRecordBtnClick();
    EXPECT_EQ(dialog.Value().toStdString(), "Bio_1234_q_2.wav");
    EXPECT_TRUE(std::filesystem::exists(recorded));

    // Delete removes the file and empties the field.
    dialogs.AnswerModal(lf::qt::mrNo);
    dialog.m_pRecordBtnClick();
    EXPECT_FALSE(std::filesystem::exists(recorded));
    EXPECT_TRUE(dialog.Value().isEmpty());

    // Cancel of a new recording deletes it, whatever the field shows.
    dialog.SetValue("<Press record button.>");
    record(lf::qt::mrCancel);
    dialog.m_pRecordBtnClick();
    EXPECT_FALSE(std::filesystem::exists(recorded));
    EXPECT_EQ(dialog.Value().toStdString(), "<Press record button.>");
    EXPECT_TRUE(std::filesystem::exists(media + "Bio_1234_q_1.wav"));
}

TEST_F(LinksWindow, FollowingLinksOutsideEditPlaysMediaOpensAddressesAndRefusesTheRest)
{
    lf::test::RecordingDesktop desktop;
    lf::test::FakeMediaBackend mediaBackend;
    OpenBook(lf::test::OneQuestion("Only?"), EPhase::Review);
    StartSession();
    std::filesystem::create_directories(BooksFolder() + "Quiz");
    lf::test::WriteFile(BooksFolder() + "Quiz/song.wav", "RIFF");
    lf::qt::RichView* view = Probe().QuestionView();

    emit view->Jump("song.wav");
    EXPECT_NE(Main().findChild<TCPlayerFrame*>(), nullptr);
    emit view->Jump("http://x.org");
    EXPECT_EQ(desktop.opened, (std::vector<std::string>{"http://x.org"}));
    // A missing file and a program are not handed to the desktop.
    emit view->Jump("gone.wav");
    emit view->Jump("/bin/sh");
    EXPECT_EQ(desktop.opened.size(), 1u);
    EXPECT_EQ(desktop.beeps, 2);
    EXPECT_TRUE(LogHas("the link was not opened: gone.wav"));
    // The answers take the player away before its media back-end goes.
    Click("m_AnswerBtn");
    EXPECT_EQ(Main().findChild<TCPlayerFrame*>(), nullptr);
}

TEST_F(LinksWindow, AFrameEditorTakesTypedAddressesAndThePopupMenusLinkCommands)
{
    lf::qt::RichViewEdit& editor = FrameEditor("m_pAnswerFeedback2RVE");
    editor.setPlainText("see http://x.org");
    CaretAtEnd(editor);
    QTest::keyClick(&editor, Qt::Key_Space);
    EXPECT_EQ(LinkedRuns(editor), (std::vector<std::string>{"http://x.org=http://x.org"}));

    // On the link: edit and remove; elsewhere: add.
    Select(editor, 6, 6);
    QMenu onLink;
    Probe().FillEditorPopupMenu(onLink);
    EXPECT_EQ(LinkItemsEnabled(onLink), (std::vector<bool>{false, false, true, true}));
    ChooseFromPopup("m_pRemoveHyperlinkPopupMenuItem");
    EXPECT_TRUE(LinkedRuns(editor).empty());

    Select(editor, 0, 3);
    QMenu offLink;
    Probe().FillEditorPopupMenu(offLink);
    EXPECT_EQ(LinkItemsEnabled(offLink), (std::vector<bool>{true, true, false, false}));
    AnswerLinkDialog("http://y.org", "<selected>", false);
    ChooseFromPopup("m_pAddHyperlinkPopupMenuItem");
    EXPECT_EQ(LinkedRuns(editor), (std::vector<std::string>{"see=http://y.org"}));

    // Add Voice asks in voice mode; Cancel changes nothing.
    CaretAtEnd(editor);
    std::string caption;
    dialogs.AnswerModal(
        [&caption](QDialog& shown)
        {
            caption = shown.windowTitle().toStdString();
            return lf::qt::mrCancel;
        });
    ChooseFromPopup("m_pAddVoicePopupMenuItem");
    EXPECT_EQ(caption, "Edit Voice File");
    EXPECT_EQ(LinkedRuns(editor), (std::vector<std::string>{"see=http://y.org"}));

    // The link is stored with the answer's feedback.
    Click("m_QuestionBtn");
    SAnswerItem* answer = nullptr;
    ASSERT_TRUE(Items().GetCurrentItem()->GetAnswer(1, answer));
    EXPECT_NE(answer->Feedback.find("tag=\"http://y.org\""), std::string::npos) << answer->Feedback;
}

TEST_F(LinksWindow, AHotPicturesHintIsItsTagAndRemovingItsLinkIsOneUndoStep)
{
    lf::qt::RichViewEdit& editor = FrameEditor("m_pAnswer1RVE");
    lf::RichDocument doc(lf::RichStyleSheet::Default());
    doc.content.AddText("x", 0, 0);
    doc.content.AddPicture(lf::test::SolidPng(30, 30, QColor(0, 0, 220)), 0, 0, 0, false, true).tag =
        "http://x.org";
    editor.Document() = doc;
    editor.Format();
    const auto pictureItem = [&editor]() -> const lf::SRichItem&
    { return editor.Document().content.items[1]; };
    ASSERT_EQ(pictureItem().styleNo, lf::kRichStyleHotPicture);

    // The hint over the picture shows its tag.
    QTextCursor at(editor.document());
    at.setPosition(1);
    const QRect caret = editor.cursorRect(at);
    const QPoint over(caret.x() + 12, caret.center().y());
    QHelpEvent hint(QEvent::ToolTip, over, editor.viewport()->mapToGlobal(over));
    QApplication::sendEvent(editor.viewport(), &hint);
    EXPECT_EQ(QToolTip::text().toStdString(), "http://x.org");

    Select(editor, 1, 1);
    ChooseFromPopup("m_pRemoveHyperlinkPopupMenuItem");
    EXPECT_EQ(pictureItem().styleNo, lf::kRichStylePicture);
    EXPECT_TRUE(pictureItem().tag.empty());
    // The book's Undo takes back the removal alone: the picture put in before it stays, hot again.
    Trigger("m_UndoBtn");
    auto* shown = Child<lf::qt::RichViewEdit>("m_pAnswer1RVE");
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->Document().content.items.size(), 2U);
    EXPECT_EQ(shown->Document().content.items[1].styleNo, lf::kRichStyleHotPicture);
    EXPECT_EQ(shown->Document().content.items[1].tag, "http://x.org");
}

TEST_F(LinksWindow, TheRecordButtonHasAPictureAtEverySize)
{
    Start();
    QAction* record = Probe().FindAction("m_pVoiceCaptureBtn");
    ASSERT_NE(record, nullptr);
    for (const int size : {16, 24, 32})
        EXPECT_FALSE(record->icon().pixmap(size).isNull()) << size;
}

} // namespace
