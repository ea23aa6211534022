// The one-value dialog, the about box, the help pages and the help commands of the main window.
#include "mainwindow/dialogs/Aboutfrm.h"
#include "mainwindow/dialogs/HelpPages.h"
#include "mainwindow/dialogs/Helpfrm.h"
#include "mainwindow/dialogs/Onevaluefrm.h"
#include "platform/qt/RichView.h"
#include "platform/richtext/PlainText.h"
#include "platform/sys/SystemServices.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/support/qt/RecordingDesktop.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QMimeData>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{

using lf::test::MainWindowHarness;
using lf::test::Named;

// --- One value ---

TEST(OneValueFrm, PasteFollowsTheClipboardFromTheStart)
{
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("there");
    Tm_OneValueFrm dialog;
    EXPECT_TRUE(Named<QToolButton>(dialog, "m_PasteBtn")->isEnabled());
    clipboard->clear();
    EXPECT_FALSE(Named<QToolButton>(dialog, "m_PasteBtn")->isEnabled());
    clipboard->setImage(QImage(4, 4, QImage::Format_RGB32));
    EXPECT_FALSE(Named<QToolButton>(dialog, "m_PasteBtn")->isEnabled());
    clipboard->setText("again");
    EXPECT_TRUE(Named<QToolButton>(dialog, "m_PasteBtn")->isEnabled());
}

TEST(OneValueFrm, CopyWithoutSelectionCopiesTheWholeValueAndLeavesNoSelection)
{
    Tm_OneValueFrm dialog;
    dialog.SetValue("http://example.com/a");
    Named<QToolButton>(dialog, "m_CopyBtn")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "http://example.com/a");
    EXPECT_FALSE(Named<QLineEdit>(dialog, "m_VelueStr")->hasSelectedText());

    // With a selection only the selected part goes.
    Named<QLineEdit>(dialog, "m_VelueStr")->setSelection(7, 7);
    Named<QToolButton>(dialog, "m_CopyBtn")->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "example");
}

TEST(OneValueFrm, ValueIsCutToTwoHundredCharactersTypedOrPasted)
{
    Tm_OneValueFrm dialog;
    const QString longText(250, QChar('x'));
    dialog.SetValue(longText);
    EXPECT_EQ(dialog.Value().size(), 200);

    dialog.SetValue("ab");
    Named<QLineEdit>(dialog, "m_VelueStr")->setCursorPosition(1);
    QGuiApplication::clipboard()->setText(longText);
    Named<QToolButton>(dialog, "m_PasteBtn")->click();
    EXPECT_EQ(dialog.Value().size(), 200);
    EXPECT_TRUE(dialog.Value().startsWith("ax"));
    EXPECT_TRUE(dialog.Value().endsWith("b"));

    dialog.SetValue(QString(199, QChar('y')));
    Named<QLineEdit>(dialog, "m_VelueStr")->end(false);
    QTest::keyClicks(Named<QLineEdit>(dialog, "m_VelueStr"), "zzz");
    EXPECT_EQ(dialog.Value().size(), 200);
}

TEST(OneValueFrm, ButtonsAnswerOkAndCancel)
{
    lf::test::ScriptedDialogs dialogs;
    Tm_OneValueFrm dialog;
    dialogs.AnswerModal(
        [](QDialog& shown)
        {
            Named<QPushButton>(static_cast<Tm_OneValueFrm&>(shown), "m_OkBtn")->click();
            return shown.result();
        });
    EXPECT_EQ(lf::qt::CurrentDialogs().RunModal(dialog), 1);
    Named<QPushButton>(dialog, "m_CancelBtn")->click();
    EXPECT_EQ(dialog.result(), 2);
    EXPECT_EQ(dialog.size(), QSize(310, 166));
}

// --- About ---

TEST(AboutFrm, ShowsTheVersionAndOpensItsLinks)
{
    lf::test::RecordingDesktop desktop;
    TCAboutFrm about;
    about.show();
    EXPECT_EQ(about.windowTitle().toStdString(), "About...");
    EXPECT_EQ(Named<QLabel>(about, "m_VersionStr")->text().toStdString(), "Version 4.9.610");
    EXPECT_EQ(Named<QLabel>(about, "m_VersionStr2")->text().toStdString(), "Version 4.9.610");
    EXPECT_EQ(Named<QLabel>(about, "m_EmailStr")->text().toStdString(), SupportEmailAddress());
    EXPECT_EQ(Named<QLabel>(about, "m_WebSiteStr")->text().toStdString(), HomePageAddress());
    EXPECT_FALSE(SupportEmailAddress().empty());

    QTest::mouseClick(Named<QLabel>(about, "m_EmailStr"), Qt::LeftButton);
    QTest::mouseClick(Named<QLabel>(about, "m_WebSiteStr"), Qt::LeftButton);
    EXPECT_EQ(desktop.opened,
              (std::vector<std::string>{"mailto:" + SupportEmailAddress(), HomePageAddress()}));

    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_EQ(about.result(), 1);
}

// --- Help ---

TEST(HelpPages, PageOfEachPhaseAndItsPath)
{
    EXPECT_EQ(HelpPageOfPhase(EPhase::Test), "Test.rvf");
    EXPECT_EQ(HelpPageOfPhase(EPhase::Review), "Review.rvf");
    EXPECT_EQ(HelpPageOfPhase(EPhase::Flash), "Flash.rvf");
    EXPECT_EQ(HelpPageOfPhase(EPhase::Edit), "Edit.rvf");
    EXPECT_EQ(HelpPageOfPhase(EPhase::None), "Tutorial.rvf");
    EXPECT_EQ(HelpPagePath("/opt/lf", "Test.rvf"), "/opt/lf/Help/Test.rvf");
    EXPECT_EQ(HelpPagePath("/opt/lf/", "Test.rvf"), "/opt/lf/Help/Test.rvf");
}

// Every page the program ships loads as a document with a heading and at least one table.
TEST(HelpPages, ShippedPagesLoadWithHeadingAndTable)
{
    for (const char* page : {"Tutorial.rvf", "Test.rvf", "Review.rvf", "Flash.rvf", "Edit.rvf"})
    {
        Tm_pHelpFrm help;
        ASSERT_TRUE(LoadHelpPage(help.RichView(), std::string(LF_HELP_DIR) + "/" + page)) << page;
        const lf::RichDocument& doc = help.RichView().Document();
        bool table = false;
        for (const lf::SRichItem& item : doc.content.items)
            table = table || item.IsTable();
        EXPECT_TRUE(table) << page;
        EXPECT_FALSE(help.RichView().toPlainText().isEmpty()) << page;
    }
}

// The Test page says what Pause does: the session panel comes back, and Start Session goes on; Pause is
// not on show there to be pressed again.
TEST(HelpPages, TestPageSaysPauseReturnsToTheSessionPanel)
{
    Tm_pHelpFrm help;
    ASSERT_TRUE(LoadHelpPage(help.RichView(), std::string(LF_HELP_DIR) + "/Test.rvf"));
    const QStringList lines = help.RichView().toPlainText().split(QChar('\n'));
    const qsizetype pause = lines.indexOf("Pause");
    ASSERT_GE(pause, 0);
    ASSERT_LT(pause + 1, lines.size());
    const QString says = lines[pause + 1];
    EXPECT_TRUE(says.contains("session panel")) << says.toStdString();
    EXPECT_TRUE(says.contains("Start Session")) << says.toStdString();
    EXPECT_FALSE(says.contains("again")) << says.toStdString();
}

class HelpCommandTest : public testing::Test, public MainWindowHarness
{
protected:
    HelpCommandTest() : previous(QDir::currentPath())
    {
        // A phase needs a book in the books folder.
        WriteBook(BookPath("a.lnf"), lf::test::ThreeQuestions);
        QDir::setCurrent(QString::fromStdString(folder.folder()));
        std::filesystem::create_directories(folder.folder() + "Help");
        for (const char* page : {"Tutorial", "Test", "Edit"})
            lf::test::WriteFile(
                folder.folder() + "Help/" + page + ".rvf",
                std::string("<?xml version=\"1.0\"?>\n<LFDRoot><document><text textstyleno=\"0\" "
                            "parastyleno=\"0\" newpara=\"1\" br=\"0\">") +
                    page + " page</text></document></LFDRoot>\n");
    }
    ~HelpCommandTest() override { QDir::setCurrent(previous); }

    // Scripts the help window's showing and returns what it showed.
    std::shared_ptr<std::string> ExpectHelp()
    {
        auto shown = std::make_shared<std::string>();
        dialogs.AnswerModal(
            [shown](QDialog& window)
            {
                *shown = static_cast<Tm_pHelpFrm&>(window).RichView().toPlainText().toStdString();
                return 1;
            });
        return shown;
    }

    lf::test::TempDir folder;
    QString previous;
};

// --- The help pages against the program ---

// The rows of the page's table that begins with the header cell, as the first column's names (split at
// ", ") beside the second column's text.
std::vector<std::pair<std::string, std::string>> TableRows(const char* page, const std::string& header)
{
    Tm_pHelpFrm help;
    EXPECT_TRUE(LoadHelpPage(help.RichView(), std::string(LF_HELP_DIR) + "/" + page)) << page;
    std::vector<std::pair<std::string, std::string>> rows;
    for (const lf::SRichItem& item : help.RichView().Document().content.items)
    {
        if (!item.IsTable() || lf::RichPlainText(item.table->Cell(0, 0).content) != header)
            continue;
        for (int r = 1; r < item.table->RowCount(); ++r)
        {
            const std::string names = lf::RichPlainText(item.table->Cell(r, 0).content);
            const std::string says = lf::RichPlainText(item.table->Cell(r, 1).content);
            for (const QString& name : QString::fromStdString(names).split(QStringLiteral(", ")))
                rows.emplace_back(name.trimmed().toStdString(), says);
        }
    }
    return rows;
}

// A caption as the page names the button: no letter mark, no arrows, no blanks around it.
std::string Bare(const QString& caption)
{
    return QString(caption)
        .remove(QLatin1Char('&'))
        .remove(QLatin1Char('<'))
        .remove(QLatin1Char('>'))
        .trimmed()
        .toStdString();
}

class HelpPagesAgainstTheProgram : public testing::Test, public MainWindowHarness
{
protected:
    // The captions of the buttons and toolbar buttons on show.
    void NoteShownButtons(std::set<std::string>& shown)
    {
        for (QToolBar* bar : Main().findChildren<QToolBar*>())
            if (bar->isVisibleTo(&Main()))
                for (QAction* action : bar->actions())
                    if (action->isVisible() && !action->isSeparator())
                        shown.insert(Bare(action->text()));
        for (QAbstractButton* button : Main().findChildren<QAbstractButton*>())
            if (button->isVisibleTo(&Main()) && !qobject_cast<const QDialog*>(button->window()))
                shown.insert(Bare(button->text()));
    }
};

// Each phase's page names only buttons that the phase shows, on its session panel or with a question on
// show, in one question style or another (a Test also against a time limit).
TEST_F(HelpPagesAgainstTheProgram, EveryButtonAPhasePageNamesIsOnShowInThatPhase)
{
    const struct
    {
        const char* page;
        EPhase phase;
    } pages[] = {{"Test.rvf", EPhase::Test},
                 {"Review.rvf", EPhase::Review},
                 {"Flash.rvf", EPhase::Flash},
                 {"Edit.rvf", EPhase::Edit}};
    for (const auto& page : pages)
    {
        std::set<std::string> shown;
        for (const char* style :
             {"Flashcard1MenuItem", "Flashcard1PlusMenuItem", "MultipleChoice1MenuItem", "Moodle1MenuItem"})
            for (const bool limit : {false, true})
            {
                OpenBook(lf::test::ThreeQuestions, page.phase);
                Trigger(style);
                if (limit)
                    Items().SetTimer(true, false, lf::sys::Services().TickCount(), 600);
                NoteShownButtons(shown);
                StartSession();
                NoteShownButtons(shown);
                // Previous shows from the second question on.
                Click("m_NextBtn");
                NoteShownButtons(shown);
                Items().StopTimer();
            }
        const auto rows = TableRows(page.page, "Button");
        EXPECT_FALSE(rows.empty()) << page.page;
        for (const auto& [name, says] : rows)
            EXPECT_TRUE(shown.count(name))
                << page.page << " names \"" << name << "\", which its phase does not show";
    }
}

// The Edit page's Alt+digit keys say where each goes, and they go there: the pane's editor, or a field of
// the frame docked with it (in the Moodle style's question pane Alt+1 is Question name, the editor Alt+6).
TEST_F(HelpPagesAgainstTheProgram, EditPageSaysWhereAltDigitsGoAndTheyGoThere)
{
    const struct
    {
        const char* style;
        const char* pane;
        Qt::Key key;
        const char* focus; // the control that has the focus afterwards
    } cases[] = {
        {"Flashcard1MenuItem", "m_QuestionBtn", Qt::Key_1, "m_DescriptionStr"},
        {"Flashcard1MenuItem", "m_AnswerBtn", Qt::Key_1, "m_DescriptionStr"},
        {"Flashcard1MenuItem", "m_ExplainBtn", Qt::Key_0, "m_DescriptionStr"},
        {"MultipleChoice1MenuItem", "m_QuestionBtn", Qt::Key_1, "m_DescriptionStr"},
        {"MultipleChoice1MenuItem", "m_AnswerBtn", Qt::Key_1, "m_pAnswer1RVE"},
        {"MultipleChoice1MenuItem", "m_AnswerBtn", Qt::Key_2, "m_pAnswer2RVE"},
        {"MultipleChoice1MenuItem", "m_ExplainBtn", Qt::Key_1, "m_DescriptionStr"},
        {"Moodle1MenuItem", "m_QuestionBtn", Qt::Key_1, "m_pQuestionNameStr"},
        {"Moodle1MenuItem", "m_QuestionBtn", Qt::Key_2, "m_pImageStr"},
        {"Moodle1MenuItem", "m_QuestionBtn", Qt::Key_6, "m_DescriptionStr"},
        {"Moodle1MenuItem", "m_QuestionBtn", Qt::Key_0, "m_DescriptionStr"},
        {"Moodle1MenuItem", "m_AnswerBtn", Qt::Key_1, "m_pAnswer1RVE"},
        {"Moodle1MenuItem", "m_ExplainBtn", Qt::Key_1, "m_DescriptionStr"},
        {"Moodle1MenuItem", "m_ExplainBtn", Qt::Key_2, "m_pOverallFeedback1RVE"},
    };
    const char* style = "";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.style) + " " + c.pane + " Alt+" +
                     QKeySequence(c.key).toString().toStdString());
        if (std::string(style) != c.style)
        {
            style = c.style;
            OpenBook(lf::test::ThreeQuestions, EPhase::Edit);
            Trigger(style);
            StartSession();
        }
        Click(c.pane);
        Main().activateWindow();
        QApplication::setActiveWindow(&Main());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
        Child<QPushButton>(c.pane)->setFocus();
        QTest::keyClick(QApplication::focusWidget(), c.key, Qt::AltModifier);
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), c.focus);
    }
    std::map<std::string, std::string> keys;
    for (const auto& [key, says] : TableRows("Edit.rvf", "Key"))
        keys[key] += says;
    EXPECT_NE(keys["Alt+0"].find("editor"), std::string::npos) << keys["Alt+0"];
    for (const char* words : {"Question name", "Alt+6", "first answer"})
        EXPECT_NE(keys["Alt+1"].find(words), std::string::npos) << words << " in " << keys["Alt+1"];
}

TEST_F(HelpCommandTest, TutorialAndHelpButtonOpenThePageOfThePhase)
{
    Start();
    EXPECT_TRUE(Child<QLabel>("m_pNoticeLabel")->text().isEmpty());
    EXPECT_TRUE(Child<QLabel>("m_pBookPackInfoLabel")->text().isEmpty());
    EXPECT_TRUE(Child<QLabel>("m_pBookPackInfoShadowLabel")->text().isEmpty());

    auto tutorial = ExpectHelp();
    Child<QPushButton>("m_pTutorialBtn")->click();
    EXPECT_EQ(*tutorial, "Tutorial page");

    // No phase chosen yet: the Help button shows the tutorial too.
    auto noPhase = ExpectHelp();
    Child<QAction>("m_HelpBtn")->trigger();
    EXPECT_EQ(*noPhase, "Tutorial page");

    ChoosePhase(EPhase::Test);
    auto test = ExpectHelp();
    Child<QAction>("m_HelpBtn")->trigger();
    EXPECT_EQ(*test, "Test page");
    EXPECT_EQ(dialogs.modalWindows, (std::vector<std::string>(3, "Tm_pHelpFrm")));
}

TEST_F(HelpCommandTest, AMissingPageShowsAnEmptyWindowWithoutAMessage)
{
    Start();
    auto tutorial = ExpectHelp();
    Child<QPushButton>("m_pTutorialBtn")->click();
    ASSERT_EQ(*tutorial, "Tutorial page");
    ChoosePhase(EPhase::Review); // there is no Review page
    auto review = ExpectHelp();
    Child<QAction>("m_HelpBtn")->trigger();
    EXPECT_EQ(*review, "");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(HelpCommandTest, AboutCommandShowsTheAboutBoxOnce)
{
    Start();
    dialogs.AnswerModal(1);
    Child<QAction>("AboutLernfold1")->trigger();
    EXPECT_EQ(dialogs.modalWindows, std::vector<std::string>{"TCAboutFrm"});
}

} // namespace
