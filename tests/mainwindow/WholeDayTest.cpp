// One whole day of a user with the sample book, through the real main window and the windows it opens,
// every dialog answered as the user answers it and time kept by the manual clock: new questions written
// in the Edit phase and one parsed from the clipboard, Flash, a timed Test with a wrong answer of each
// kind, the end of the book's chapters, Review of the incorrect ones, Flash with hints, the list window's
// search, renumbering and the Trash, Moodle XML out and into a new book, a PDF print, save, the timed
// backup and a restore from it, and the book opened again with everything in it. The program's log of
// the day holds no error.
#include "editing/Listfrm.h"
#include "editing/rules/ListCells.h"
#include "mainwindow/dialogs/Timerfrm.h"
#include "mainwindow/rules/AnswerTables.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/items/Grades.h"
#include "model/storage/ExportLosses.h"
#include "platform/qt/RichPrint.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/TextTrim.h"
#include "tests/editing/ListWindowTestSupport.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/support/qt/SystemClipboard.h"
#include "windows/dialogs/MoveToTrashAskDlg.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTextCursor>

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace lf::test
{
namespace
{

namespace fs = std::filesystem;

std::string Plain(const std::string& stored)
{
    lf::RichDocument view;
    std::string plain;
    GetPlainTextFromXML(stored, view, plain, true);
    return lf::sys::Trim(plain);
}

// A question the day writes, as it must be found in the book at the end.
struct SWritten
{
    EQuestionType kind;
    std::string question;
    std::string answer; // the right answer's text ("" for true/false)
    std::string right;  // its grade
};

class WholeDay : public testing::Test, public MainWindowHarness
{
protected:
    WholeDay() : MainWindowHarness(EClock::Fake) {}
    ~WholeDay() override
    {
        QGuiApplication::clipboard()->clear();
        windows.reset();
    }

    CBaseItem* Current() { return Items().GetCurrentItem(); }
    // The focus moves to a control as a click on it moves it.
    void MoveFocus(QWidget* to)
    {
        Main().activateWindow();
        QApplication::setActiveWindow(&Main());
        to->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }
    // Text typed into the question pane's editor at its end.
    void TypeQuestion(const std::string& text)
    {
        Click("m_QuestionBtn");
        lf::qt::RichViewEdit* editor = Probe().DescriptionEditor();
        MoveFocus(editor);
        editor->moveCursor(QTextCursor::End);
        QTest::keyClicks(editor, QString::fromStdString(text));
    }
    // The first answer slot of the answer frame: its text typed and its grade chosen.
    void TypeFirstAnswer(const std::string& text, const std::string& grade)
    {
        Click("m_AnswerBtn");
        auto* answer = Child<QLineEdit>("m_pAnswer1");
        ASSERT_NE(answer, nullptr);
        MoveFocus(answer);
        QTest::keyClicks(answer, QString::fromStdString(text));
        Choose("m_pGrade1ComboBox", GradeFractionToIndex(grade));
    }
    // The session panel of the phase with the chapter "All" chosen, then Start Session.
    void StartOnAllChapters()
    {
        if (Shows("m_SessionView"))
        {
            auto* chapters = Child<QComboBox>("m_TestList");
            chapters->setCurrentIndex(chapters->findData(kAllCategoriesID));
            StartSession();
        }
        ASSERT_TRUE(Shows("m_MainView"));
        ASSERT_NE(Current(), nullptr);
    }
    // The phase button of the phase, with the save question answered Yes when the book has changes.
    void EnterPhase(EPhase phase)
    {
        if (Items().IsModified() && Storage().GetPhase() == EPhase::Edit)
            dialogs.AnswerMessage(lf::qt::mrYes);
        ASSERT_TRUE(ChoosePhase(phase));
    }
    // The question holds what was written for it: its kind, its text and its first answer with the grade.
    static void ExpectWritten(CBaseItem& item, const SWritten& question)
    {
        SCOPED_TRACE(question.question);
        EXPECT_EQ(item.GetQuestionType(), question.kind);
        EXPECT_EQ(Plain(item.GetQuestionText()), question.question);
        SAnswerItem* first = nullptr;
        ASSERT_TRUE(item.GetAnswer(0, first));
        if (question.kind != EQuestionType::qtTrueFalse)
        {
            EXPECT_EQ(Plain(first->AnswerText), question.answer);
        }
        EXPECT_EQ(first->Correct, question.right);
    }
    CBaseItem* FindQuestion(CItemsArray2& items, const std::string& text)
    {
        for (std::int32_t i = 0; i < items.GetCount(); ++i)
            if (Plain(items.GetItem(i)->GetQuestionText()) == text)
                return items.GetItem(i);
        return nullptr;
    }
    std::vector<std::string> BackupCopies()
    {
        std::vector<std::string> names;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(BookPath("Temp"), error))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The lines of the program's log that report an error.
    std::vector<std::string> ErrorLines()
    {
        std::vector<std::string> lines;
        std::istringstream log(LogText());
        for (std::string line; std::getline(log, line);)
            if (line.find("ERROR") != std::string::npos)
                lines.push_back(line);
        return lines;
    }
    Tm_ListFrm& List() { return windows->ListFrm(); }

    TempDir work;
};

TEST_F(WholeDay, TheSampleBookThroughEveryPhaseAndBackAgain)
{
    const std::string book = BookPath("Sample.lnf");
    fs::copy_file(SampleBookPath(), book);

    // --- The book on the command line opens in the Flash phase ---
    Start(book);
    Main().resize(1100, 800);
    ASSERT_TRUE(Storage().IsBookLoaded());
    ASSERT_EQ(Storage().GetPhase(), EPhase::Flash);
    const std::int32_t sampleCount = Items().GetCount();
    ASSERT_EQ(sampleCount, 20);
    // The Moodle style: every choice is shown in the answer table.
    Trigger("MoodleMenuItem");

    // --- Edit: three new questions written in the editors and one parsed from the clipboard ---
    EnterPhase(EPhase::Edit);
    StartOnAllChapters();
    const std::vector<SWritten> written = {
        {EQuestionType::qtTrueFalse, "The Moon orbits the Earth.", "", "1"},
        {EQuestionType::qtShortAnswer, "Which planet has the Great Red Spot?", "Jupiter", "1"},
        {EQuestionType::qtNumerical, "How many moons does Mars have?", "2", "1"},
    };
    const std::map<EQuestionType, const char*> newCommand = {{EQuestionType::qtTrueFalse, "TrueFalse1"},
                                                             {EQuestionType::qtShortAnswer, "ShortAnswer1"},
                                                             {EQuestionType::qtNumerical, "Numerical1"}};
    for (const SWritten& question : written)
    {
        SCOPED_TRACE(question.question);
        const std::int32_t before = Items().GetCount();
        Trigger(newCommand.at(question.kind));
        ASSERT_EQ(Items().GetCount(), before + 1);
        ASSERT_EQ(Current()->GetQuestionType(), question.kind);
        TypeQuestion(question.question);
        if (question.kind == EQuestionType::qtTrueFalse)
        {
            Click("m_AnswerBtn");
            Choose("m_pTrueFalseComboBox", 1); // the statement is true
        }
        else
            TypeFirstAnswer(question.answer, question.right);
        // Back to the question pane: what the answer pane holds is stored.
        Click("m_QuestionBtn");
        ExpectWritten(*Current(), question);
    }
    CopyHtml("<p>21. Which gas do plants take in?</p><p>a. Oxygen</p><p><b>b. Carbon dioxide</b></p>");
    {
        const std::int32_t before = Items().GetCount();
        Trigger("m_pParsePasteMenuItem");
        ASSERT_EQ(Items().GetCount(), before + 1);
    }
    CBaseItem* parsed = Current();
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(Plain(parsed->GetQuestionText()), "Which gas do plants take in?");
    EXPECT_EQ(parsed->GetQuestionType(), EQuestionType::qtMultipleChoice);
    const std::int32_t dayCount = Items().GetCount();
    ASSERT_EQ(dayCount, sampleCount + 4);

    // --- Flash: the cards one after the other ---
    EnterPhase(EPhase::Flash);
    StartOnAllChapters();
    EXPECT_EQ(Items().GetCurrentNumber(), 1);
    Click("m_NextBtn");
    Click("m_NextBtn");
    EXPECT_EQ(Items().GetCurrentNumber(), 3);

    // --- Test with the clock on, a wrong answer of each kind ---
    EnterPhase(EPhase::Test);
    dialogs.AnswerModal(
        [](QDialog& window)
        {
            auto& timer = dynamic_cast<Tm_TimerFrm&>(window);
            timer.FormShow();
            timer.findChild<QSpinBox*>("m_minute")->setValue(30);
            Named<QPushButton>(timer, "m_OkBtn")->click();
            return timer.result();
        });
    Click("m_TimerBtn");
    ASSERT_TRUE(Items().IsTimerOn());
    StartOnAllChapters();
    EXPECT_TRUE(Probe().TestTimer().Enabled());
    const std::int32_t tested = Items().GetSequenceCount();
    ASSERT_EQ(tested, dayCount);
    std::set<EQuestionType> kindsAnsweredWrong;
    // Questions by their IDs: the new ones share the name "Unnamed".
    std::set<std::int32_t> answeredWrong;
    std::map<std::int32_t, std::string> typed;
    for (int q = 0;; ++q)
    {
        ASSERT_LT(q, tested) << "Next did not reach the last question";
        const EQuestionType kind = Current()->GetQuestionType();
        const std::int32_t id = Current()->GetID();
        // The first question of each kind is answered wrong; an essay is never wrong.
        const bool wrong = kind != EQuestionType::qtEssay && kindsAnsweredWrong.insert(kind).second;
        std::string text;
        AnswerCurrentQuestion(wrong, &text);
        if (!text.empty())
            typed[id] = text;
        if (wrong)
            answeredWrong.insert(id);
        clock.Advance(20'000);
        if (Items().GetCurrentNumber() == tested)
            break;
        Click("m_NextBtn");
    }
    EXPECT_EQ(kindsAnsweredWrong,
              (std::set<EQuestionType>{EQuestionType::qtMultipleChoice, EQuestionType::qtTrueFalse,
                                       EQuestionType::qtShortAnswer, EQuestionType::qtNumerical,
                                       EQuestionType::qtMatching}));
    // Twenty-four answers of twenty seconds each off the thirty minutes.
    EXPECT_EQ(Items().GetTimerText(false), "0:22:00");

    // --- The end of the chapter: the score offers the incorrect questions for Review ---
    std::string buttons;
    AnswerScore(Tm_ScoreDlg::kIncorrect, &buttons);
    Click("m_NextBtn");
    EXPECT_EQ(buttons, "Continue Test|Review All|Review Incorrect");
    ASSERT_EQ(Storage().GetPhase(), EPhase::Review);
    EXPECT_TRUE(Child<QCheckBox>("m_pFilterCheckBox")->isChecked());

    // --- Incorrect: Review shows only the questions answered wrong ---
    StartOnAllChapters();
    EXPECT_EQ(Child<QComboBox>("m_FilterList")->currentText().toStdString(), "Incorrect");
    std::set<std::int32_t> reviewed;
    for (int q = 0;; ++q)
    {
        ASSERT_LT(q, tested) << "Next did not reach the last question";
        reviewed.insert(Current()->GetID());
        EXPECT_EQ(Label(), "Incorrect") << Current()->GetName();
        if (Items().GetCurrentNumber() == Items().GetSequenceCount())
            break;
        Click("m_NextBtn");
    }
    EXPECT_EQ(reviewed, answeredWrong);

    // --- Review's end leads to Flash; the hint dials: two seconds before the hint, shown 1.5 seconds ---
    AnswerScore(Tm_ScoreDlg::kAll);
    Click("m_NextBtn");
    ASSERT_EQ(Storage().GetPhase(), EPhase::Flash);
    ASSERT_TRUE(Shows("m_SessionView"));
    Child<QSlider>("m_pDelayBeforeHintTrackBar")->setValue(2);
    Child<QSlider>("m_HintTimeTrBar")->setValue(15);
    StartOnAllChapters();
    // On to the first multiple-choice card; its hint comes on the dials' time after it shows.
    for (int guard = 0; Current()->GetQuestionType() != EQuestionType::qtMultipleChoice && guard < dayCount;
         ++guard)
        Click("m_NextBtn");
    Click("m_AnswerBtn");
    ASSERT_EQ(Current()->GetQuestionType(), EQuestionType::qtMultipleChoice);
    const int rightRow = RowOfAnswer(FirstAnswer(*Current(), true));
    ASSERT_GE(rightRow, 0);
    EXPECT_EQ(Colour(rightRow), lf::kNoColor);
    clock.Advance(1'999);
    EXPECT_EQ(Colour(rightRow), lf::kNoColor);
    clock.Advance(1);
    EXPECT_EQ(Colour(rightRow), lf::display::kCorrectColor);
    clock.Advance(1'500);
    EXPECT_EQ(Colour(rightRow), lf::kNoColor);

    // --- The list window in the Edit phase: search, renumber, to the Trash and back ---
    EnterPhase(EPhase::Edit);
    StartOnAllChapters();
    // An Edit session starts with the list window beside the main window.
    ASSERT_TRUE(List().isVisible());
    QApplication::processEvents();
    auto* findText = List().findChild<QLineEdit*>("m_FindStr");
    ASSERT_NE(findText, nullptr);
    findText->setText("planet");
    List().findChild<QAbstractButton*>("m_FindBtn")->click();
    const int found = ListProbe().Model().rowCount();
    ASSERT_GE(found, 3);
    std::vector<std::string> listed;
    for (int row = 0; row < found; ++row)
    {
        const std::string text = ListCell(List(), row, lf::list::lcQuestion);
        EXPECT_NE(lf::sys::Trim(text).size(), 0u);
        listed.push_back(text);
    }
    // The first three found are renumbered 3.1, 3.2, 3.3.
    std::map<std::int32_t, std::string> renumbered;
    ClickListCell(List(), 0, 0);
    ClickListCell(List(), 1, 0, Qt::ControlModifier);
    ClickListCell(List(), 2, 0, Qt::ControlModifier);
    for (int row = 0; row < 3; ++row)
        renumbered[Items().GetGridListItem(row)->GetID()] = "3." + std::to_string(row + 1);
    dialogs.AnswerModal(RenumberWith(1, 1, "3"));
    List().findChild<QAbstractButton*>("m_ReNumber_Btn")->click();
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(ListCell(List(), row, lf::list::lcLayer), "3." + std::to_string(row + 1));
    // The fourth found goes to the Trash and comes back to its chapter.
    CBaseItem* trashed = Items().GetGridListItem(3);
    const std::int32_t trashedChapter = trashed->GetCategoryID();
    ClickListCell(List(), 3, 0);
    dialogs.AnswerModal(TCMoveQuestionToRecycleBinAskDlg::kYes);
    List().findChild<QAbstractButton*>("m_DeleteRecordsBtn")->click();
    ASSERT_TRUE(trashed->TestStatus(qsInTrash));
    ASSERT_EQ(Items().GetTrashCount(), 1);
    auto* listChapters = List().findChild<QComboBox*>("m_CategoryList");
    const int trashEntry = listChapters->findText("Trash");
    ASSERT_GE(trashEntry, 0);
    listChapters->setCurrentIndex(trashEntry);
    emit listChapters->activated(trashEntry);
    ASSERT_EQ(ListProbe().Model().rowCount(), 1);
    ClickListCell(List(), 0, 0);
    auto* moveTo = List().findChild<QComboBox*>("m_RecordCategoryList");
    const int chapterEntry = moveTo->findData(trashedChapter);
    ASSERT_GE(chapterEntry, 0);
    moveTo->setCurrentIndex(chapterEntry);
    emit moveTo->activated(chapterEntry);
    EXPECT_FALSE(trashed->TestStatus(qsInTrash));
    EXPECT_EQ(trashed->GetCategoryID(), trashedChapter);
    EXPECT_EQ(Items().GetTrashCount(), 0);
    // The Trash view emptied: the list shows every question again, and the main window one of them.
    EXPECT_EQ(Items().GetActiveCategory(), kAllCategoriesID);
    EXPECT_EQ(ListProbe().Model().rowCount(), dayCount);
    EXPECT_NE(Current(), nullptr);
    Trigger("m_ListBtn");
    EXPECT_FALSE(List().isVisible());

    // --- Moodle XML out of the book (Tools > Import and Export) ---
    const std::string moodle = Tm_ImpExpFrm2::ExportTargetName(kExportMoodle, work.file("day"));
    dialogs.AnswerModal(
        [this](QDialog& window)
        {
            auto& dialog = dynamic_cast<Tm_ImpExpFrm2&>(window);
            ChooseExport(dialog, kExportMoodle, work.file("day"));
            if (CountExportLosses(Items(), EExportFormat::QuizXml).Any())
                dialogs.AnswerMessage(lf::qt::mrYes);
            dialogs.AnswerMessage(lf::qt::mrOk);
            Named<QPushButton>(dialog, "m_ExportBtn")->click();
            return int(lf::qt::mrOk);
        });
    Trigger("ImportandExport1");
    EXPECT_EQ(MessageTexts().back().rfind(Tm_ImpExpFrm2::kExported, 0), 0u) << MessageTexts().back();
    ASSERT_TRUE(fs::exists(moodle));

    // --- ... and into a new book ---
    if (Items().IsModified())
        dialogs.AnswerMessage(lf::qt::mrYes);
    Click("m_NewBtn");
    ASSERT_EQ(Storage().GetFileName(), "");
    const std::int32_t blank = Items().GetCount();
    dialogs.AnswerModal(
        [this, moodle](QDialog& window)
        {
            auto& dialog = dynamic_cast<Tm_ImpExpFrm2&>(window);
            ChooseImport(dialog, kImportMoodle, moodle);
            dialogs.AnswerMessage(lf::qt::mrOk);
            Named<QPushButton>(dialog, "m_ImportBtn")->click();
            return int(lf::qt::mrOk);
        });
    Trigger("ImportandExport1");
    EXPECT_EQ(MessageTexts().back(), Tm_ImpExpFrm2::kImported);
    ASSERT_EQ(Items().GetCount() - blank, dayCount);
    for (const SWritten& question : written)
    {
        CBaseItem* imported = FindQuestion(Items(), question.question);
        ASSERT_NE(imported, nullptr) << question.question;
        EXPECT_EQ(imported->GetQuestionType(), question.kind) << question.question;
    }
    ASSERT_NE(FindQuestion(Items(), "Which gas do plants take in?"), nullptr);
    // The new book goes unsaved; the sample book is taken up again from the book chooser.
    dialogs.messages.clear();
    dialogs.AnswerMessage(lf::qt::mrNo);
    Trigger("CloseBook1");
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Do you want to save the changes?"});
    ASSERT_FALSE(Storage().IsBookLoaded());
    ASSERT_TRUE(ChoosePhase(EPhase::Edit));
    PickBook(book);
    StartOnAllChapters();
    ASSERT_EQ(Storage().GetFileName(), book);
    ASSERT_EQ(Items().GetCount(), dayCount);

    // --- Print to PDF ---
    int previewPages = 0;
    const std::string pdf = work.file("day.pdf");
    AnswerPrintSettings(3);
    AnswerPreviewPrint(&previewPages);
    lf::qt::SPrintChoice allPages;
    dialogs.AnswerPrintToPdf(allPages, pdf);
    Trigger("Print1");
    ASSERT_GT(previewPages, 0);
    EXPECT_EQ(PdfPageCount(pdf), previewPages);

    // --- Save, the timed backup, a slip, and the restore from the backup ---
    Trigger("SaveBook1");
    EXPECT_FALSE(Items().IsModified());
    const std::vector<std::string> copiesBefore = BackupCopies();
    ASSERT_TRUE(Probe().BackupTimer().Enabled());
    clock.Advance(Probe().BackupTimer().Interval());
    const std::vector<std::string> copiesAfter = BackupCopies();
    ASSERT_EQ(copiesAfter.size(), copiesBefore.size() + 1);
    std::string backup;
    for (const std::string& name : copiesAfter)
        if (std::find(copiesBefore.begin(), copiesBefore.end(), name) == copiesBefore.end())
            backup = name;
    ASSERT_EQ(backup.rfind("Sample_(", 0), 0u) << backup;
    Trigger("MultipleChoice1");
    ASSERT_EQ(Items().GetCount(), dayCount + 1);
    AnswerRestore(backup);
    Trigger("RestoreBook1");
    ASSERT_TRUE(Storage().IsBookLoaded());
    EXPECT_EQ(Storage().GetFileName(), book);
    EXPECT_EQ(Items().GetCount(), dayCount);

    // --- Close, and the book opened again holds every change of the day ---
    if (Items().IsModified())
        dialogs.AnswerMessage(lf::qt::mrYes);
    EXPECT_TRUE(Main().close());
    EXPECT_TRUE(dialogs.AllAnswersUsed());
    windows.reset();
    Start(book);
    ASSERT_TRUE(Storage().IsBookLoaded());
    CItemsArray2& reopened = Items();
    ASSERT_EQ(reopened.GetCount(), dayCount);
    for (const SWritten& question : written)
    {
        CBaseItem* item = FindQuestion(reopened, question.question);
        ASSERT_NE(item, nullptr) << question.question;
        ExpectWritten(*item, question);
    }
    CBaseItem* parsedAgain = FindQuestion(reopened, "Which gas do plants take in?");
    ASSERT_NE(parsedAgain, nullptr);
    EXPECT_EQ(parsedAgain->GetQuestionType(), EQuestionType::qtMultipleChoice);
    EXPECT_EQ(parsedAgain->GetAnswerCount(), 2);
    EXPECT_EQ(FirstAnswer(*parsedAgain, true), 1);
    for (const auto& [id, layer] : renumbered)
    {
        CBaseItem* item = nullptr;
        for (std::int32_t i = 0; i < reopened.GetCount(); ++i)
            if (reopened.GetItem(i)->GetID() == id)
                item = reopened.GetItem(i);
        ASSERT_NE(item, nullptr) << id;
        EXPECT_EQ(item->GetLayersStr(), layer) << item->GetName();
    }
    EXPECT_EQ(reopened.GetTrashCount(), 0);
    for (std::int32_t i = 0; i < reopened.GetCount(); ++i)
    {
        CBaseItem& item = *reopened.GetItem(i);
        SCOPED_TRACE(Plain(item.GetQuestionText()));
        EXPECT_TRUE(item.IsAnswered());
        if (item.GetQuestionType() == EQuestionType::qtEssay)
        {
            EXPECT_EQ(Plain(item.GetCommonUserAnswerInfo().UserAnswer), "Because of the tilt of its axis.");
            continue;
        }
        EXPECT_EQ(item.GetResult() != 1, answeredWrong.count(item.GetID()) == 1);
        if (typed.count(item.GetID()))
        {
            EXPECT_EQ(item.GetCommonUserAnswerInfo().UserAnswer, typed[item.GetID()]);
        }
    }

    // --- The log of the day ---
    // Both runs of the program wrote it, the day's files named in it.
    const std::string log = LogText();
    EXPECT_NE(log.find("Session ended"), std::string::npos);
    EXPECT_NE(log.find("CDataStorage::LoadMoodleXML, File name - " + moodle), std::string::npos);
    EXPECT_NE(log.find("CDataStorage::LoadXML, File name - " + BookPath("Temp/" + backup)),
              std::string::npos);
    EXPECT_EQ(ErrorLines(), std::vector<std::string>{});
}

} // namespace
} // namespace lf::test
