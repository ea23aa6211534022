// The study loop of the main window: the views, Start Session, the moves through the sequence, the end of
// a chapter with the score dialog and the phase cycle Test -> Review -> Flash -> Test, the chapter
// choices made while a session runs, and the clock of a timed Test.
#include "editing/frames/Baseeditanswerframe.h"
#include "mainwindow/dialogs/Categoryeditfrm.h"
#include "mainwindow/dialogs/Scoredlg.h"
#include "mainwindow/dialogs/Timerfrm.h"
#include "mainwindow/dialogs/TreeViewPopup.h"
#include "mainwindow/frame/Mainfrm.h"
#include "mainwindow/rules/AnswerTables.h"
#include "mainwindow/rules/KeyRules.h"
#include "mainwindow/rules/QuestionPane.h"
#include "mainwindow/rules/SessionPanelRules.h"
#include "mainwindow/rules/SessionStart.h"
#include "mainwindow/rules/ZoomRules.h"
#include "model/items/Datatypes.h"
#include "model/support/Log.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/EventRules.h"
#include "platform/qt/QtText.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/NumberText.h"
#include "platform/sys/SystemServices.h"
#include "ui_Mainfrm.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextEdit>

using lf::qt::MessageDlg;
using lf::qt::MsgButtons;
using lf::qt::MsgKind;

using lf::display::kSearchTooStrict;

namespace
{

// Each handler first stores what was typed into the book through OnStorageData, then drives the
// items array (its sequence, filter, active chapter and timer) and redraws through SetActiveView
// or OnUpdateForm. Moves end in ShowQuestionAfterMove, or in EndOfChapter when the sequence runs
// out or the time limit is up. The score dialog's answer there either closes the book or starts
// the next phase through RestartInNextPhase, which raises m_bFilterRestart and m_bAutoPhaseChange
// around SetPhase. The Test clock shares m_bRestartClock, m_bClockPaused and m_ClockPauseTick: the
// start is reset when a new limit is set, and it is shifted by the paused ticks on resume.
constexpr const char* kTooStrictClear = "Your search was too strict. \n\n Clear your answer choices?";
constexpr const char* kMustNotHappen = "It must not happen! Please send LogFile to software developers.";

// Item data of the chapter boxes' entry that opens the chapter editor instead of choosing a
// chapter. RefreshCategoryLists also uses it to mean that no question chapter was chosen before.
constexpr std::int32_t kEditChaptersEntry = -3;
// The interval of the Test clock's redraw.
constexpr int kTestClockInterval = 200;

// Test gives Review, Review gives Flash, any other phase gives Test.
EPhase NextPhaseOfCycle(EPhase phase)
{
    // The cycle is kept in the phase traits table; this only reads the step for the given phase.
    return PhaseTraitsOf(phase).nextInCycle;
}

// True when anything beyond the chapter narrows the sequence. Search text with no search target
// ticked does not count.
bool HasSearchOrProblem(const SFilterOptions& options)
{
    return options.markedOnly || options.searchInQuestion || options.searchInAnswers ||
           options.searchInFeedback || options.searchInKeywords || options.problemKind;
}

// The search options are cleared first, then read back, so the options written below keep that
// clearing and lose only the text and the problem filter. Nothing is refiltered here: callers
// follow with Refilter or SetActiveCategory.
void ClearSearchAndProblem(CItemsArray2& items)
{
    items.ClearSearchOptions();
    SFilterOptions options;
    items.GetFilterOptions(options);
    options.searchText.clear();
    options.problemKind = 0;
    options.problemNumber = 0;
    items.SetFilterOptions(options);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Views

void Tm_MainFrm::SetActiveView(EView view, CViewParts parts, bool redraw)
{
    // Outside a session the Explanation view is refused, and the window stays on whatever view it
    // had.
    const SPhaseTraits& phase = PhaseTraits();
    if (view == EView::Explanation && !phase.inSession)
        return;
    // The player frame belongs to the question itself: the answers, the explanation and the panels take
    // it away (and stop what it plays).
    if (view != EView::Question)
        DestroyPlayerFrame();
    // A question-family view rebuilds the edit frame for the new view, but only in a phase that
    // edits the book, so a study phase never shows one.
    if (IsQuestionView(view))
    {
        DestroyEditFrame();
        if (phase.editsBook)
            CreateEditFrame(view);
        ui->m_FilterView->show();
        ui->m_MainView->show();
        ui->m_SessionView->hide();
        ui->m_IntroView->hide();
        ui->m_pNoticeLabel->hide();
    }
    else
    {
        // Intro shows the intro page and its notice, while Blank hides every view. In both, the
        // list window and edit frame go away.
        ui->m_IntroView->setVisible(view == EView::Intro);
        ui->m_pNoticeLabel->setVisible(view == EView::Intro);
        ui->m_MainView->hide();
        ui->m_SessionView->hide();
        ui->m_FilterView->hide();
        ui->m_pBookSelectorViewViewPanel->hide();
        DestroyEditFrame();
        HideListWindow(false, false);
        UpdateToolbars(false);
    }
    // The view is recorded only after the frames are switched, and the pane refresh below runs
    // with the new view already in place.
    m_ActiveView = view;
    // Only the Question view makes the description editor the active one. The other views leave
    // the active editor as it was.
    if (view == EView::Question)
        m_pActiveRichEdit = m_DescriptionStr;
    if (IsQuestionView(view))
    {
        // The panes are made visible before OnUpdateForm fills them, and the hidden editor is left
        // only after the redraw.
        ApplyPaneVisibility();
        OnUpdateForm(parts, redraw);
        UpdateToolbars(false);
        LeaveHiddenEditor();
    }
    UpdateWindowTitle();
}

void Tm_MainFrm::CloseToIntro(bool blank)
{
    // The phase goes to None before the view changes, so SetActiveView reads the traits of no
    // phase. With blank set, the window shows nothing instead of the intro page.
    m_DataStorage.SetCurrentMode(EPhase::None);
    SetActiveView(blank ? EView::Blank : EView::Intro, EViewPart::Pane, /*redraw=*/true);
    // With no phase running, none of the phase buttons stays checked.
    for (QAction* button : {ui->m_TestBtn, ui->m_RewieBtn, ui->m_LearnMaterialBtn, ui->m_EditBtn})
        button->setChecked(false);
    if (m_pListWindow)
        m_pListWindow->ResetSearch(false);
}

void Tm_MainFrm::CloseBook1Click()
{
    // The book's unsaved work goes the road it goes when the window closes: stored from the editors, then
    // saved unasked in a study phase, or kept or dropped on the user's word in the Edit phase, where Cancel
    // keeps the book open in its phase.
    if (!OnSave(true, true))
        return;
    // The view leaves the book before the book closes. When only the chapters were loaded, or
    // nothing was, only the view changes.
    CloseToIntro(false);
    if (m_DataStorage.IsBookLoaded())
    {
        StopBackupTimer();
        m_DataStorage.CloseBook();
    }
    UpdateToolbars(false);
}

void Tm_MainFrm::m_BackBtnClick()
{
    SetActiveView(EView::Intro, EViewPart::Pane, /*redraw=*/true);
}

void Tm_MainFrm::HideBookSelectorPanel()
{
    ui->m_pBookSelectorViewViewPanel->hide();
}

void Tm_MainFrm::m_QAXBtnsClick(QObject* sender)
{
    OnStorageData();
    // The sender chooses the view. Opening the answers always starts them again at page 1.
    EView view = EView::Question;
    if (sender == ui->m_QuestionBtn)
        view = EView::Question;
    else if (sender == ui->m_AnswerBtn)
    {
        view = EView::Answers;
        m_CalculatedPage = 1;
    }
    else if (sender == ui->m_ExplainBtn)
        view = EView::Explanation;
    else
    {
        // Typed edits were already stored above, so an unknown sender changes nothing but the log.
        WriteLog("Tm_MainFrm::m_QADBtnClick - ERROR: Wrong sender pointer!");
        return;
    }
    // Clicking the view already on show does nothing, not even the list sync below.
    if (m_ActiveView == view)
        return;
    // In a hint phase with a positive hint delay, the view change goes through the hint start
    // instead of straight to SetActiveView.
    if (PhaseTraits().hintPath && m_Prefs.m_HintDelayForLearnMode > 0)
        StartCorrectAnswerHint(view, EViewPart::Pane, /*focus=*/true);
    else
        SetActiveView(view, EViewPart::Pane, /*redraw=*/true);
    // The list's active cell follows to the view's column.
    SyncListView(lf::keys::ListSyncCode(view), true);
}

// ---------------------------------------------------------------------------------------------------------
// Session start

void Tm_MainFrm::LoadOnDemand()
{
    // Acts only when the chapters are loaded without their book. After a full load, or with
    // nothing loaded, it returns.
    if (!m_DataStorage.IsCategoriesOnlyLoaded() || m_DataStorage.IsBookLoaded())
        return;
    const bool panel = ui->m_SessionView->isVisibleTo(this);
    // The start button is disabled only while the panel is visible, but it is enabled again after
    // the load in every case.
    if (panel)
        ui->m_StartSessionBtn->setEnabled(false);
    {
        lf::qt::BusyCursor busy;
        // A negative book index means no book is chosen, and nothing is loaded.
        if (m_DataStorage.GetCurrentBookIndex() >= 0)
            LoadBook(m_DataStorage.GetCurrentBookIndex(), false);
    }
    ui->m_StartSessionBtn->setEnabled(true);
}

void Tm_MainFrm::m_StartSessionBtnClick()
{
    const EPhase phase = m_DataStorage.GetPhase();
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    // Only Yes to the too-strict question of the Cycle mode starts again from the top.
    for (bool again = true; again;)
    {
        again = false;
        // Hot keys are registered only in the phase that edits the book and dropped in every other
        // phase.
        if (PhaseTraitsOf(phase).editsBook)
            RegisterHotKeys(true);
        else
            UnregisterHotKeys();
        // A new session shows every question's answers from their first page again.
        m_Paging.m_PagedItem = 0;
        // A book whose chapters alone are loaded is loaded in full before the inputs are read, so
        // bookLoaded below sees the result.
        LoadOnDemand();
        QWidget* panel = ui->m_SessionView;
        SSessionStartInputs inputs;
        inputs.phase = phase;
        inputs.bookLoaded = m_DataStorage.IsBookLoaded();
        inputs.panelShown = panel->isVisibleTo(this);
        inputs.bookNameEmpty = m_pBookComboBox->currentText().isEmpty();
        inputs.chapterChosen = ui->m_TestList->currentIndex() >= 0;
        inputs.chapterID = ui->m_TestList->currentData().toInt();
        // A control hidden on the panel gives 0 instead of its value. For example, with the mode
        // list hidden, modePosition is 0 whatever it last showed.
        inputs.modePosition = ui->m_ModeList->isVisibleTo(panel) ? ui->m_ModeList->currentIndex() : 0;
        inputs.hintTime = ui->m_HintTimeTrBar->isVisibleTo(panel) ? ui->m_HintTimeTrBar->value() : 0;
        inputs.delayBeforeHint =
            ui->m_pDelayBeforeHintTrackBar->isVisibleTo(panel) ? ui->m_pDelayBeforeHintTrackBar->value() : 0;
        ESessionStart outcome = ESessionStart::NoBook;
        {
            // A question the start adds to an empty book in Edit phase is no edit of the user's.
            const lf::qt::ScopedFlag updating(m_bUpdating);
            // StartSession decides from the inputs alone, and the switch below only acts on its
            // outcome.
            outcome = StartSession(inputs, items, m_Prefs);
        }
        switch (outcome)
        {
        // No book or no chapter ends the click at once, without the clock start at the end of the
        // loop.
        case ESessionStart::NoBook:
            MessageDlg("Please select a book.", MsgKind::Information, MsgButtons::Ok);
            return;
        case ESessionStart::NoChapter:
            MessageDlg("Please select a chapter.", MsgKind::Information, MsgButtons::Ok);
            return;
        case ESessionStart::Started:
        {
            StopHintTimers();
            if (IsHintPath())
                StartCorrectAnswerHint(EView::Question, CViewParts::All(), /*focus=*/true);
            else
                SetActiveView(EView::Question, CViewParts::All(), /*redraw=*/true);
            const SPhaseTraits& traits = PhaseTraitsOf(phase);
            // A clock phase resumes a paused clock, which does nothing unless it was paused.
            // Otherwise the list window opens when the phase names a preference for it and that
            // preference is set.
            if (traits.runsClock)
                ResumeTestClock();
            else if (traits.listOption && m_Prefs.*traits.listOption)
                ShowListWindow(false);
            StartBackupTimer();
            break;
        }
        case ESessionStart::TooStrict:
            MessageDlg(kSearchTooStrict, MsgKind::Warning, MsgButtons::Ok);
            break;
        case ESessionStart::AskToClear:
        {
            // Yes or No are both passed on. Only when AnswerClearQuestion returns true does the
            // loop start again, and then continue skips the clock start for this pass.
            const bool clear =
                MessageDlg(kTooStrictClear, MsgKind::Confirmation, MsgButtons::YesNo) == lf::qt::mrYes;
            if (AnswerClearQuestion(inputs, clear, m_DataStorage.IsBookLoaded(), items))
            {
                again = true;
                continue;
            }
            break;
        }
        }
        // Runs after Started, TooStrict and an AskToClear that does not start again, and it starts
        // the clock only in a clock phase with a limit set.
        StartTestClockIfLimited();
    }
}

bool Tm_MainFrm::IsHintPath() const
{
    // The hint path needs the phase's hint trait, learn type 0 and a multiple-choice or Moodle
    // question style, all three.
    const EQuestionStyle style = m_Prefs.GetQuestionStyle();
    return PhaseTraits().hintPath && m_Prefs.m_QAX_TYPE_LEARN == 0 &&
           (style == EQuestionStyle::MultipleChoice || style == EQuestionStyle::Moodle);
}

// ---------------------------------------------------------------------------------------------------------
// Moves

void Tm_MainFrm::ShowQuestionAfterMove(EMoveKind kind)
{
    StopHintTimers();
    bool hint = IsHintPath();
    // Forward keeps the hint for any nonzero delay, while Back needs a delay of at least 1, and
    // Scroll keeps IsHintPath as it is. For example, delay -1 gives a hint on Next but none on
    // Prev, and delay 0 gives none on either.
    if (kind == EMoveKind::Forward)
        hint = hint && m_Prefs.m_HintDelayForLearnMode != 0;
    else if (kind == EMoveKind::Back)
        hint = hint && m_Prefs.m_HintDelayForLearnMode >= 1;
    if (hint)
        StartCorrectAnswerHint(EView::Question, EViewPart::Pane, /*focus=*/true);
    else
        SetActiveView(EView::Question, EViewPart::Pane, /*redraw=*/true);
    // The list window's row follows the question now on show after every kind of move.
    SyncListView(EFormEvent::ShowQuestion, true);
}

void Tm_MainFrm::m_NextBtnClick()
{
    OnStorageData();
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    // Once the limit is up, the timer stops and no move is made; the code falls through to the end
    // of the chapter as it does when Next finds no question after this one.
    if (items.IsTimeUp())
    {
        items.StopTimer();
    }
    else if (items.Next())
    {
        ShowQuestionAfterMove(EMoveKind::Forward);
        return;
    }
    // The Edit phase and the Intro or Blank views reach the end of the sequence without a score
    // dialog.
    if (PhaseTraits().editsBook || m_ActiveView == EView::Intro || m_ActiveView == EView::Blank)
        return;
    EndOfChapter(EHomeLimit::Off);
}

void Tm_MainFrm::m_PrevBtnClick()
{
    OnStorageData();
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    // With the time up, Prev ends the chapter at once instead of moving back, unless no question
    // view is on show.
    if (items.IsTimeUp() && m_ActiveView != EView::Intro && m_ActiveView != EView::Blank)
    {
        EndOfChapter(EHomeLimit::Off);
        return;
    }
    // A failed Prev, at the first question, leaves everything as it was.
    if (items.Prev())
        ShowQuestionAfterMove(EMoveKind::Back);
}

void Tm_MainFrm::AdvanceAfterAnswer()
{
    // Nothing moves in the book here: the question now current is shown with the Forward hint
    // rule.
    if (!m_DataStorage.GetItemsPtr2()->IsTimeUp())
    {
        ShowQuestionAfterMove(EMoveKind::Forward);
        return;
    }
    if (!PhaseTraits().editsBook && m_ActiveView != EView::Intro && m_ActiveView != EView::Blank)
        EndOfChapter(EHomeLimit::OffWhenTimeUp);
}

void Tm_MainFrm::m_QuestionScrollScroll(EScrollCode code, int position)
{
    OnStorageData();
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    if (items.IsTimeUp())
    {
        // Only Continue goes on with the scroll step; any other answer closed the book or changed the phase.
        const int result = EndOfChapter(EHomeLimit::Off);
        // A result of 0 also goes on with the scroll step, like Continue.
        if (result != Tm_ScoreDlg::kContinue && result != 0)
            return;
    }
    WriteLog("Tm_MainFrm::m_QuestionScrollScroll  " + lf::sys::NumberText(position), ELogLevel::Trace);
    switch (code)
    {
    case EScrollCode::LineUp:
    case EScrollCode::PageUp:
        m_PrevBtnClick();
        break;
    case EScrollCode::LineDown:
    case EScrollCode::PageDown:
        m_NextBtnClick();
        break;
    case EScrollCode::Track:
    {
        std::int32_t number = items.GetCurrentNumber();
        // Number 0 or less means no current question, and the slider's own position means there is
        // nothing to do.
        if (number <= 0 || number == position)
            break;
        const bool forward = position > number;
        // A Cycle pass starts again at 1, so a position beyond the sequence would never be reached.
        for (std::int32_t steps = items.GetSequenceCount(); steps > 0 && number != position; --steps)
        {
            if (!(forward ? items.Next() : items.Prev()))
                break;
            const std::int32_t now = items.GetCurrentNumber();
            if (now == number)
                break;
            number = now;
        }
        ShowQuestionAfterMove(EMoveKind::Scroll);
        // ShowQuestionAfterMove refreshes only the pane, so the whole form is drawn again after a
        // jump.
        OnUpdateForm(CViewParts::All(), true);
        break;
    }
    case EScrollCode::Other:
        break;
    }
    // At the time of the signal the slider already stands where the user's action put it. It is
    // put back on the question really current, for example when a Track walk stopped short or a
    // Next ended the chapter. It is set only when it differs.
    const std::int32_t current = items.GetCurrentNumber();
    if (ui->m_QuestionScroll->sliderPosition() != current)
        ui->m_QuestionScroll->setSliderPosition(current);
}

// ---------------------------------------------------------------------------------------------------------
// End of chapter

int Tm_MainFrm::RunScoreDialog()
{
    // Typed edits are stored first, so the score counts the answer being typed. The dialog's
    // result code is returned as it is.
    OnStorageData();
    Tm_ScoreDlg dialog(m_DataStorage, this);
    dialog.SetPrintPaper(&m_PrintPaper);
    return lf::qt::CurrentDialogs().RunModal(dialog);
}

int Tm_MainFrm::EndOfChapter(EHomeLimit home)
{
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    const int result = RunScoreDialog();
    switch (result)
    {
    case Tm_ScoreDlg::kHome:
        // Off always stops the timer on Home, OffWhenTimeUp does so only when the time is up, and
        // Keep never does.
        if (home == EHomeLimit::Off || (home == EHomeLimit::OffWhenTimeUp && items.IsTimeUp()))
            items.StopTimer();
        // The answers of the session are saved as a phase change saves them before the book closes.
        CloseBook1Click();
        break;
    case Tm_ScoreDlg::kAll:
    {
        // The flag is taken before the filter box handler runs, and it is the value
        // RestartInNextPhase puts back after SetPhase.
        const bool filterRestart = m_bFilterRestart;
        // Changing the box from here runs its click handler, which refills the session panel.
        ui->m_pFilterCheckBox->setChecked(false);
        m_pSessionViewCheckBoxClick();
        items.StopTimer();
        items.SetCurrentView(EViewFilter::All, /*refilter=*/false);
        RestartInNextPhase(filterRestart);
        break;
    }
    case Tm_ScoreDlg::kIncorrect:
    {
        const bool filterRestart = m_bFilterRestart;
        items.StopTimer();
        items.SetCurrentView(EViewFilter::UnansweredOrIncorrect, /*refilter=*/false);
        ui->m_pFilterCheckBox->setChecked(true);
        m_pSessionViewCheckBoxClick();
        RestartInNextPhase(filterRestart);
        break;
    }
    // Continue, 0 and any other result leave the session as it is and are only returned to the
    // caller.
    default:
        break;
    }
    return result;
}

void Tm_MainFrm::RestartInNextPhase(bool filterRestart)
{
    // Both flags are raised for SetPhase, which reads them. Only the filter flag is put back to
    // the caller's value afterwards.
    m_bFilterRestart = true;
    HideBookSelectorPanel();
    ui->m_MainView->hide();
    m_bAutoPhaseChange = true;
    // For example, the end of a Test chapter moves to Review, the end of Review moves to Flash,
    // and the end of any other phase moves to Test.
    SetPhase(NextPhaseOfCycle(m_DataStorage.GetPhase()), false);
    m_bFilterRestart = filterRestart;
}

void Tm_MainFrm::m_ScoreBtnClick()
{
    // The Score button never stops the timer before Home closes the book.
    EndOfChapter(EHomeLimit::Keep);
}

void Tm_MainFrm::m_EndSessionBtnClick()
{
    OnStorageData();
    // Only Yes runs the end of the chapter, with the timer stopped on Home.
    if (MessageDlg("Do you want to end the chapter?", MsgKind::Confirmation, MsgButtons::YesNo) ==
        lf::qt::mrYes)
        EndOfChapter(EHomeLimit::Off);
}

// ---------------------------------------------------------------------------------------------------------
// Chapters

bool Tm_MainFrm::WidenEmptyView()
{
    // Widening stops once the sequence holds at least one question.
    return WidenViewUntil([](CItemsArray2& items) { return items.GetSequenceCount() > 0; });
}

bool Tm_MainFrm::WidenViewToHold(const CBaseItem* item)
{
    // A deleted question or one in the trash is never sought, and the result is false.
    if (!item || item->TestStatus(qsDeleted) || item->TestStatus(qsInTrash))
        return false;
    const auto holds = [item](CItemsArray2& items) { return items.SetCurrentItem(item); };
    // A question already in the view is made current, and false says nothing was widened.
    if (holds(*m_DataStorage.GetItemsPtr2()))
        return false;
    const bool widened = WidenViewUntil(holds);
    // Selecting again after the widening makes the question current when it is now in the view.
    // The result only says whether the view was widened.
    holds(*m_DataStorage.GetItemsPtr2());
    return widened;
}

bool Tm_MainFrm::WidenViewUntil(const std::function<bool(CItemsArray2&)>& enough)
{
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    SFilterOptions options;
    items.GetFilterOptions(options);
    bool widened = false;
    // The search and the problem filter are always dropped when set, whether or not enough would
    // already hold.
    if (HasSearchOrProblem(options))
    {
        ClearSearchAndProblem(items);
        items.Refilter(false);
        widened = true;
    }
    // The chapter widens to all chapters only when the cleared search was not enough. For example,
    // with a search set, chapter 5 active and the question in chapter 2, both steps run and the
    // result is true.
    if (!enough(items) && items.GetActiveCategory() != kAllCategoriesID)
    {
        items.SetActiveCategory(kAllCategoriesID, true);
        widened = true;
    }
    return widened;
}

void Tm_MainFrm::ClearFilterAndRefresh()
{
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    SFilterOptions options;
    items.GetFilterOptions(options);
    if (HasSearchOrProblem(options))
    {
        ClearSearchAndProblem(items);
        items.Refilter(false);
    }
    // A search that leaves nothing is widened to all chapters, and a book that is empty even then
    // gets one new multiple-choice question.
    if (items.GetSequenceCount() <= 0)
    {
        items.SetActiveCategory(kAllCategoriesID, true);
        if (items.GetSequenceCount() <= 0)
        {
            CBaseItem* blank = items.AddNewItem(EQuestionType::qtMultipleChoice, /*source=*/nullptr,
                                                /*position=*/-1, /*category=*/-1);
            // The blank question belongs to the step of the command that left the style with none: Undo
            // takes it away with the rest.
            CBackupItem& history = items.GetBackupItem();
            // The blank question is pushed into the latest history step only in the phase that
            // edits the book, and only when steps were recorded after m_RecordedAtStore.
            if (blank && PhaseTraits().editsBook && history.GetRecordedCount() > m_RecordedAtStore)
                history.PushAddedWithLatest(items.GetRecordIndex(blank));
        }
        else if (!items.RestoreCurrentItem())
            items.First();
    }
    // The question on show may be one the command took away with the search (deleted, cut, moved out of
    // the chapter): the one last on show when it is still among them, else the first; never none while
    // there are questions.
    if (!items.GetCurrentItem() && !items.RestoreCurrentItem())
        items.First();
    // The whole form is drawn again, since the sequence, chapter or current question may all have
    // changed.
    OnUpdateForm(CViewParts::All(), true);
}

void Tm_MainFrm::m_CategoryListChange(QComboBox* sender)
{
    if (m_DataStorage.IsCategoriesOnlyLoaded() && sender != nullptr)
    {
        // The user's position is read before the book loads and put back after it, with the
        // combo's signals blocked.
        const int position = sender->currentIndex();
        LoadOnDemand();
        const QSignalBlocker block(sender);
        sender->setCurrentIndex(position);
    }
    ApplyChapterChoice(sender, true);
}

void Tm_MainFrm::SelectChapter(std::int32_t chapterID)
{
    {
        // The box is moved with its signals blocked, and the choice is applied without focus as if
        // the user had made it.
        const QSignalBlocker block(ui->m_CategoryList);
        ui->m_CategoryList->setCurrentIndex(ui->m_CategoryList->findData(chapterID));
    }
    ApplyChapterChoice(ui->m_CategoryList, false);
}

void Tm_MainFrm::ShowChapterEditor()
{
    lf::qt::CurrentDialogs().RunModal(*m_CategoryEditFrm);
}

void Tm_MainFrm::ApplyChapterChoice(QComboBox* combo, bool focus)
{
    // Only the session panel's chapter list and the main chapter list are handled here.
    if (combo != ui->m_TestList && combo != ui->m_CategoryList)
    {
        WriteLog("Tm_MainFrm::m_CategoryListChange - Unknown Sender");
        return;
    }
    if (combo->currentIndex() < 0)
        return;
    const std::int32_t id = combo->currentData().toInt();
    OnStorageData();
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    const bool edit = PhaseTraits().editsBook;

    // The edit entry puts the box back on the active chapter before the chapter editor opens.
    // Afterwards the book is sorted again and the main window is told.
    if (id == kEditChaptersEntry && edit)
    {
        {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(combo->findData(items.GetActiveCategory()));
        }
        ShowChapterEditor();
        items.SortItems();
        m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::Sort);
        return;
    }
    // Chapter ids of 0 or more and All are taken, Trash only in the Edit phase, and anything else
    // is ignored.
    if (!(id >= 0 || id == kAllCategoriesID || (id == kTrashCategoryID && edit)))
        return;

    // The filter is saved before the chapter changes, so RestoreFilter below can go back to it
    // when the chapter turns out to be empty.
    items.SaveFilter();
    items.SetActiveCategory(id, true);
    SFilterOptions options;
    items.GetFilterOptions(options);
    // An empty result under a search gets one more try in the same chapter with the search
    // cleared.
    if (items.GetSequenceCount() <= 0 && HasSearchOrProblem(options))
    {
        ClearSearchAndProblem(items);
        items.SetActiveCategory(id, true);
    }
    if (items.GetSequenceCount() > 0)
    {
        // First should not fail on a sequence with questions, and here it only gets a warning and
        // a log entry.
        if (!items.First())
        {
            MessageDlg(kMustNotHappen, MsgKind::Warning, MsgButtons::Ok);
            WriteLog("CItemsArray::RestoreFilter() - It must not happen!");
        }
        OnUpdateForm(EViewPart::Pane, focus);
    }
    else
    {
        // In the Edit phase an empty chapter other than Trash offers a new question, which is
        // added to that chapter. Answering No falls through to restore the previous filter.
        if (edit && id != kTrashCategoryID)
        {
            if (MessageDlg("There are no questions in this chapter. Do you want create a new question?",
                           MsgKind::Confirmation, MsgButtons::YesNo) == lf::qt::mrYes)
            {
                items.AddNewItem(EQuestionType::qtMultipleChoice, /*source=*/nullptr, /*position=*/-1, id);
                OnUpdateForm(CViewParts::All(), focus);
                m_FormManager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::Reload);
                return;
            }
        }
        else if (!edit)
        {
            MessageDlg(
                "There are currently no questions in this chapter.\nYou can go to Edit phase to create one.",
                MsgKind::Warning, MsgButtons::Ok);
        }
        // The session list goes back to the previous chapter, or to no selection when the saved
        // filter cannot be restored.
        if (combo == ui->m_TestList)
        {
            const QSignalBlocker block(combo);
            if (items.RestoreFilter(true))
                combo->setCurrentIndex(combo->findData(items.GetActiveCategory()));
            else
                combo->setCurrentIndex(-1);
        }
        else
        {
            // The trash notice is shown only from the main chapter list. When the restore fails
            // there, the whole form is redrawn.
            if (edit && id == kTrashCategoryID)
                MessageDlg("Trash is empty", MsgKind::Information, MsgButtons::Ok);
            if (items.RestoreFilter(true))
            {
                const QSignalBlocker block(combo);
                combo->setCurrentIndex(combo->findData(items.GetActiveCategory()));
                OnUpdateForm(EViewPart::ChapterList, focus);
            }
            else
            {
                OnUpdateForm(CViewParts::All(), true);
            }
        }
    }
    m_FormManager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::Reload);
}

void Tm_MainFrm::m_FilterListChange(int position)
{
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    // The box position is taken as the view filter's value as it is.
    items.SetCurrentView(static_cast<std::uint8_t>(position), /*refilter=*/true);
    if (items.First())
        SetActiveView(EView::Question, CViewParts::All(), /*redraw=*/false);
    else
    {
        // A filter that leaves nothing warns and falls back to the All view, so a question is
        // still shown.
        MessageDlg(kSearchTooStrict, MsgKind::Warning, MsgButtons::Ok);
        items.SetCurrentView(EViewFilter::All, /*refilter=*/true);
        items.First();
        SetActiveView(EView::Question, CViewParts::All(), /*redraw=*/false);
    }
}

void Tm_MainFrm::RefreshCategoryLists()
{
    // The lists are rebuilt only in the phase that edits the book.
    if (!PhaseTraits().editsBook)
        return;
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    QComboBox* chapters = ui->m_CategoryList;
    {
        const QSignalBlocker block(chapters);
        chapters->clear();
        for (const auto& [text, id] :
             FillCategoryList(items, /*withAll=*/true, /*withTrash=*/true, /*withEdit=*/true))
            chapters->addItem(lf::qt::ToQString(text), id);
        chapters->setCurrentIndex(chapters->findData(items.GetActiveCategory()));
    }
    // The active chapter is no longer in the list, for example after the chapter editor removed
    // it, so both the box and the book go to All chapters.
    if (chapters->currentIndex() < 0)
    {
        {
            const QSignalBlocker block(chapters);
            chapters->setCurrentIndex(chapters->findData(kAllCategoriesID));
        }
        if (chapters->currentIndex() < 0)
        {
            MessageDlg("Unknown error.", MsgKind::Error, MsgButtons::Ok);
            WriteLog("Tm_MainFrm::RefreshCategoryLists() - Unknown ERROR! #1");
            return;
        }
        items.SetActiveCategory(kAllCategoriesID, true);
        if (items.GetSequenceCount() <= 0)
        {
            MessageDlg(kSearchTooStrict, MsgKind::Warning, MsgButtons::Ok);
            // With nothing to show even under All, the view is set to Intro directly, without
            // SetActiveView.
            m_ActiveView = EView::Intro;
        }
        else if (!items.First())
        {
            MessageDlg(kMustNotHappen, MsgKind::Warning, MsgButtons::Ok);
            WriteLog("CItemsArray::RestoreFilter() - It must not happen!");
        }
        OnUpdateForm(CViewParts::All(), true);
        return;
    }

    // The question's chapter list has no All entry. Its choice comes from the chapter kept from
    // before, then the current question's chapter, then chapter 0.
    QComboBox* setTo = ui->m_RecordCategoryList;
    const std::int32_t kept = setTo->currentIndex() >= 0 ? setTo->currentData().toInt() : kEditChaptersEntry;
    {
        const QSignalBlocker block(setTo);
        setTo->clear();
        for (const auto& [text, id] :
             FillCategoryList(items, /*withAll=*/false, /*withTrash=*/true, /*withEdit=*/true))
            setTo->addItem(lf::qt::ToQString(text), id);
        int index = kept != kEditChaptersEntry ? setTo->findData(kept) : -1;
        if (index < 0 && items.GetCurrentItem() != nullptr)
            index = setTo->findData(items.GetCurrentItem()->GetCategoryID());
        if (index < 0)
            index = setTo->findData(0);
        if (index < 0)
        {
            MessageDlg("Unknown error.", MsgKind::Error, MsgButtons::Ok);
            WriteLog("Tm_MainFrm::RefreshCategoryLists() - Unknown ERROR! #2");
            return;
        }
        setTo->setCurrentIndex(index);
        // The index is remembered so a later choice of the edit entry can put the box back on it.
        m_LastRecordCategoryIndex = index;
    }
    m_FormManager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::Reload);
}

void Tm_MainFrm::m_RecordCategoryListChange(int position)
{
    QComboBox* setTo = ui->m_RecordCategoryList;
    // Choosing the edit entry puts the box back on the last real chapter, stores typed edits,
    // opens the chapter editor and rebuilds both lists.
    if (position >= 0 && setTo->itemData(position).toInt() == kEditChaptersEntry && PhaseTraits().editsBook)
    {
        {
            const QSignalBlocker block(setTo);
            setTo->setCurrentIndex(m_LastRecordCategoryIndex);
        }
        OnStorageData();
        ShowChapterEditor();
        RefreshCategoryLists();
        return;
    }
    m_LastRecordCategoryIndex = position;
    // Any other choice is stored as the current question's chapter and reported to the list
    // window.
    StoreEditsAndNotifyList(EFormEvent::ChapterChanged);
}

void Tm_MainFrm::StoreEditsAndNotifyList(EFormEvent field)
{
    // Only phases whose traits store typed edits change the book from these fields.
    if (!PhaseTraits().storesTypedEdits)
        return;
    StoreAndNotifyList(nullptr, field);
    UpdateEditButtons();
}

void Tm_MainFrm::m_ClearAnswersBtnClick()
{
    // Without a loaded book there are no answers to clear.
    if (m_DataStorage.IsBookLoaded())
        m_DataStorage.GetItemsPtr2()->ResetAnswers(true);
}

void Tm_MainFrm::m_ClearMarksBtnClick()
{
    if (m_DataStorage.IsBookLoaded())
        m_DataStorage.GetItemsPtr2()->ClearMarks(false);
}

// ---------------------------------------------------------------------------------------------------------
// The Test clock

void Tm_MainFrm::m_TestTimerTimer()
{
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    if (items.IsTimerOn())
    {
        // Reading the clock also notes when the limit has run out; the next move acts on it.
        const std::string text = items.GetTimerText(false);
        // The text is read even when neither view is visible, so the limit is still noted.
        if (ui->m_MainView->isVisibleTo(this))
            OnUpdateForm(EViewPart::Clock, true);
        if (ui->m_SessionView->isVisibleTo(this))
            ui->m_TimerSeesoinBtn->setText(lf::qt::ToQString(text));
        return;
    }
    // With the timer off, the ticks stop, and the button captions go back to the plain label only
    // when the session panel is on show.
    m_TestTimer.SetEnabled(false);
    if (ui->m_SessionView->isVisibleTo(this))
    {
        ui->m_TimerBtn->setText("Timer");
        ui->m_TimerSeesoinBtn->setText("Timer");
    }
}

void Tm_MainFrm::m_TimerBtnClick()
{
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    // A limit that has run out is stopped before the dialog opens.
    if (items.IsTimeUp())
        items.StopTimer();
    // A pending restart moves the clock's start to now before the dialog shows it.
    if (m_bRestartClock)
        items.SetTimerStart(lf::sys::Services().TickCount());
    if (lf::qt::CurrentDialogs().RunModal(*m_TimerFrm) != Tm_TimerFrm::kOk)
        return;
    // Setting a limit marks the start to be reset the next time the clock starts, so the time
    // spent before it is not counted.
    if (items.IsTimerOn())
        m_bRestartClock = true;
    if (ui->m_MainView->isVisibleTo(this))
        OnUpdateForm(EViewPart::Clock, true);
    if (ui->m_SessionView->isVisibleTo(this))
        OnUpdateSeesionView();
}

void Tm_MainFrm::StartTestClockIfLimited()
{
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    // Only a clock phase with a limit set starts the ticks.
    if (!PhaseTraits().runsClock || !items.IsTimerOn())
        return;
    if (m_bRestartClock)
    {
        items.SetTimerStart(lf::sys::Services().TickCount());
        m_bRestartClock = false;
    }
    if (!m_TestTimer.Enabled())
        m_TestTimer.SetEnabled(true);
}

void Tm_MainFrm::PauseTestClock()
{
    // The guard keeps a second pause from overwriting the tick of the first.
    if (!PhaseTraits().runsClock || m_bClockPaused)
        return;
    m_bClockPaused = true;
    m_TestTimer.SetEnabled(false);
    m_ClockPauseTick = lf::sys::Services().TickCount();
}

void Tm_MainFrm::ResumeTestClock()
{
    if (!PhaseTraits().runsClock || !m_bClockPaused)
        return;
    m_bClockPaused = false;
    // The start moves forward by the paused ticks, so the pause does not count against the limit.
    // For example, paused at tick 10000 and resumed at 25000, the start moves by 15000.
    m_DataStorage.GetItemsPtr2()->ShiftTimerStart(lf::sys::Services().TickCount() - m_ClockPauseTick);
    m_TestTimer.SetEnabled(true);
}

void Tm_MainFrm::m_BackToolBarBtnClick()
{
    const bool filterRestart = m_bFilterRestart;
    const EPhase phase = m_DataStorage.GetPhase();
    // A refused save leaves the session as it is.
    if (!OnSave(true, true))
        return;
    // The phase in force before the save is put back when the save changed it.
    if (m_DataStorage.GetPhase() != phase)
        m_DataStorage.SetCurrentMode(phase);
    PauseTestClock();
    m_bFilterRestart = true;
    HideBookSelectorPanel();
    m_bAutoPhaseChange = true;
    // The same phase starts again with the clock paused, and its resume in Start Session picks up
    // the time where it stopped.
    SetPhase(phase, false);
    m_bFilterRestart = filterRestart;
}

// ---------------------------------------------------------------------------------------------------------
// Wiring

void Tm_MainFrm::CreateSessionWindows()
{
    // Both dialogs are made only when first shown, over the book's items array.
    m_CategoryEditFrm = lf::qt::MadeOnFirstUse<Tm_CategoryEditFrm>(
        [this] { return std::make_shared<Tm_CategoryEditFrm>(*m_DataStorage.GetItemsPtr2(), this); });
    m_TimerFrm = lf::qt::MadeOnFirstUse<Tm_TimerFrm>(
        [this] { return std::make_shared<Tm_TimerFrm>(*m_DataStorage.GetItemsPtr2(), this); });
    m_TestTimer.SetInterval(kTestClockInterval);
    // Each tick runs the clock handler, which stops the ticks once the timer is off.
    m_TestTimer.OnTimer = [this] { m_TestTimerTimer(); };

    connect(ui->m_TimerSeesoinBtn, &QPushButton::clicked, this, [this] { m_TimerBtnClick(); });
    connect(ui->m_NextBtn, &QPushButton::clicked, this, [this] { m_NextBtnClick(); });
    connect(ui->m_PrevBtn, &QPushButton::clicked, this, [this] { m_PrevBtnClick(); });
    for (QPushButton* button : {ui->m_QuestionBtn, ui->m_AnswerBtn, ui->m_ExplainBtn})
        connect(button, &QPushButton::clicked, this, [this, button] { m_QAXBtnsClick(button); });
    connect(ui->m_ClearAnswersBtn, &QPushButton::clicked, this, [this] { m_ClearAnswersBtnClick(); });
    connect(ui->m_ClearMarksBtn, &QPushButton::clicked, this, [this] { m_ClearMarksBtnClick(); });
    // Only the user's choices run the chapter handlers; the program's own selections do not.
    for (QComboBox* combo : {ui->m_TestList, ui->m_CategoryList})
        connect(combo, &QComboBox::activated, this, [this, combo] { m_CategoryListChange(combo); });
    // The question's chapter list passes the chosen position straight to its handler.
    connect(ui->m_RecordCategoryList, &QComboBox::activated, this, &Tm_MainFrm::m_RecordCategoryListChange);
    connect(ui->m_QuestionScroll, &QScrollBar::actionTriggered, this,
            [this](int action)
            {
                // Line and page steps move one question whatever the position. Moves to the ends
                // and other actions change nothing but the slider's place.
                EScrollCode code = EScrollCode::Other;
                switch (action)
                {
                case QAbstractSlider::SliderSingleStepSub:
                    code = EScrollCode::LineUp;
                    break;
                case QAbstractSlider::SliderSingleStepAdd:
                    code = EScrollCode::LineDown;
                    break;
                case QAbstractSlider::SliderPageStepSub:
                    code = EScrollCode::PageUp;
                    break;
                case QAbstractSlider::SliderPageStepAdd:
                    code = EScrollCode::PageDown;
                    break;
                case QAbstractSlider::SliderMove:
                    code = EScrollCode::Track;
                    break;
                default:
                    break;
                }
                // The position is read when the action fires. Only Track uses it as the number to
                // reach.
                m_QuestionScrollScroll(code, ui->m_QuestionScroll->sliderPosition());
            });
}

// The text zoom of the question view: the step is added to every text size when the view is drawn.
void Tm_MainFrm::m_IncreaseBtnClick()
{
    // Zooming in is limited by the step itself.
    if (!lf::zoom::CanZoomIn(m_FontSizeStep))
        return;
    ++m_FontSizeStep;
    ApplyZoom();
}

void Tm_MainFrm::m_DecreaseBtnClick()
{
    // Zooming out is limited by the smallest text size the step would give.
    if (!lf::zoom::CanZoomOut(SmallestZoomedTextSize()))
        return;
    --m_FontSizeStep;
    ApplyZoom();
}

void Tm_MainFrm::m_FontNormalBtnClick()
{
    // Step 0 shows every text at its own size.
    m_FontSizeStep = 0;
    ApplyZoom();
}
