// Phases, the window title, the toolbars and menus by phase, the session panel and the book tree.
#include "editing/frames/Baseeditanswerframe.h"
#include "mainwindow/dialogs/TreeViewPopup.h"
#include "mainwindow/frame/Mainfrm.h"
#include "mainwindow/frame/NamedChildren.h"
#include "mainwindow/rules/BookTree.h"
#include "mainwindow/rules/SessionPanelRules.h"
#include "mainwindow/rules/ToolbarState.h"
#include "mainwindow/rules/WindowTitle.h"
#include "mainwindow/rules/ZoomRules.h"
#include "model/support/Folders.h"
#include "model/support/Log.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RichView.h"
#include "platform/sys/PathText.h"
#include "ui_Mainfrm.h"

#include <QApplication>
#include <QHash>
#include <QKeySequence>
#include <QPointer>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>

#include <vector>

using lf::qt::ToQString;

namespace
{

constexpr const char* kBooksNotFound =
    "Books are not found. You may need to adjust your preferences to point to the right directory.";

// Replaces every entry of the combo with the given strings. The signal blocker keeps clear() and
// addItem() from firing the combo's change handlers, such as m_FilterListSessionChange, with the
// passing positions.
void FillCombo(QComboBox* combo, const std::vector<std::string>& entries)
{
    const QSignalBlocker block(combo);
    combo->clear();
    for (const std::string& entry : entries)
        combo->addItem(ToQString(entry));
}

// "Short|Long" hints: the short part is the tool tip, the long one goes to the status bar.
void SetHint(QWidget* widget, const std::string& hint)
{
    // With no '|', substr(0, npos) is the whole hint, so it serves as both tool tip and status
    // tip. Example: "Save|Save the book" gives tool tip "Save" and status tip "Save the book".
    const std::size_t bar = hint.find('|');
    widget->setToolTip(ToQString(hint.substr(0, bar)));
    widget->setStatusTip(ToQString(bar == std::string::npos ? hint : hint.substr(bar + 1)));
}

// The button's own tool tip, followed by its key in brackets when it has one now.
void SetKeyInToolTip(QAction& button, const QKeySequence& key)
{
    // The tool tip the button had before any key was added is kept once in a dynamic property, and
    // each later call rebuilds from it instead of stacking brackets. "Save" with Ctrl+S becomes
    // "Save (Ctrl+S)", and a later call with an empty key brings back plain "Save".
    static const char* const kOwnToolTip = "lfOwnToolTip";
    QVariant own = button.property(kOwnToolTip);
    if (!own.isValid())
    {
        own = button.toolTip();
        button.setProperty(kOwnToolTip, own);
    }
    const QString tip = own.toString();
    button.setToolTip(
        key.isEmpty() ? tip : QStringLiteral("%1 (%2)").arg(tip, key.toString(QKeySequence::NativeText)));
}

} // namespace

// --- Phase ---

bool Tm_MainFrm::SetPhase(EPhase phase, bool noPanel)
{
    // The empty book list is only reported; the phase change goes on regardless.
    if (m_DataStorage.GetBookList()->GetCount() <= 0)
        lf::qt::MessageDlg(kBooksNotFound, lf::qt::MsgKind::Warning, lf::qt::MsgButtons::Ok);
    // Nothing is torn down unless OnSave(true, true) succeeds; on failure only the toolbars are
    // refreshed and the caller gets false.
    if (!OnSave(true, true))
    {
        // The phase stays: its buttons show it again, not the one the user clicked.
        UpdateToolbars(false);
        return false;
    }
    ui->m_MainView->hide();
    m_bPhaseChosen = true;
    HideListWindow(false, false);
    // The mode is stored before the title and the toolbars are rebuilt, since UpdateWindowTitle
    // and UpdateToolbars read the phase back from the storage.
    m_DataStorage.SetCurrentMode(phase);
    // Backups are made while a book is edited only.
    if (!PhaseTraitsOf(phase).keepsBackups)
        StopBackupTimer();
    UpdateWindowTitle();
    DestroyEditFrame();
    DestroyPlayerFrame();
    if (m_DataStorage.IsBookLoaded() || m_DataStorage.IsCategoriesOnlyLoaded())
        m_DataStorage.GetItemsPtr()->SetFilterKind(0, true);
    ui->m_IntroView->hide();
    ui->m_pNoticeLabel->hide();
    if (noPanel)
    {
        ui->m_SessionView->hide();
        ui->m_pBookSelectorViewViewPanel->hide();
    }
    else
    {
        // A control of the panel the user stands on keeps the keyboard when the new phase shows it too.
        const QPointer<QWidget> focused = QApplication::focusWidget();
        // Whether the focus sits on the session panel is taken before OnUpdateSeesionView shows
        // and hides its controls. The QPointer turns null if the focused widget is deleted
        // meanwhile, which the later checks of focused guard against.
        const bool onPanel = focused && ui->m_SessionView->isVisibleTo(this) &&
                             ui->m_SessionView->isAncestorOf(focused) && focused->isVisibleTo(this);
        OnUpdateSeesionView();
        ui->m_SessionView->show();
        // Otherwise the keyboard starts on Start Session: Enter starts the session, Tab reaches the other
        // controls. A control the new phase hides has given the focus to the next one by now.
        const bool keeps = onPanel && focused && QApplication::focusWidget() == focused &&
                           focused->isVisibleTo(this) && focused->isEnabled();
        if (!keeps)
            ui->m_StartSessionBtn->setFocus();
    }
    // The buttons of the phase too: the Edit phase's book commands leave the study phases' panels.
    UpdateToolbars(false);
    return true;
}

void Tm_MainFrm::m_TestBtnClick()
{
    // Clearing m_bAutoPhaseChange makes OnUpdateSeesionView show the book chooser even with a book
    // open, since its chooser flag is !(m_bAutoPhaseChange && openIndex >= 0).
    m_bAutoPhaseChange = false;
    SetPhase(EPhase::Test, false);
}

void Tm_MainFrm::m_RewieBtnClick()
{
    m_bAutoPhaseChange = false;
    SetPhase(EPhase::Review, false);
}

void Tm_MainFrm::m_LearnMaterialBtnClick()
{
    m_bAutoPhaseChange = false;
    SetPhase(EPhase::Flash, false);
}

void Tm_MainFrm::m_EditBtnClick()
{
    m_bAutoPhaseChange = false;
    SetPhase(EPhase::Edit, false);
}

// --- Title ---

void Tm_MainFrm::UpdateWindowTitle()
{
    // MakeWindowTitle gets only these four values, so the title follows the phase, whether a whole
    // book is loaded, the book's index and its file name.
    STitleInput input;
    input.phase = m_DataStorage.GetPhase();
    input.wholeBookLoaded = m_DataStorage.IsBookLoaded();
    input.bookIndex = m_DataStorage.GetCurrentBookIndex();
    input.fileName = m_DataStorage.GetFileName();
    // The window's title is what the desktop's task bar shows for the program as well.
    setWindowTitle(ToQString(MakeWindowTitle(input)));
}

// --- Toolbars and menus ---

void Tm_MainFrm::UpdatePrintCommands()
{
    SToolbarState state;
    // Only the print commands are computed here. ApplyToolbarState touches just the names a state
    // holds, so the rest of the toolbars keep their settings.
    ComputePrintCommands(m_DataStorage.IsBookLoaded(), state);
    ApplyToolbarState(state);
}

void Tm_MainFrm::UpdateToolbars(bool keepButtons)
{
    SToolbarInput input;
    input.phase = m_DataStorage.GetPhase();
    input.viewMode = m_Prefs.GetQuestionStyle();
    input.wholeBookLoaded = m_DataStorage.IsBookLoaded();
    // isHidden reads each panel's own hidden flag, apart from whether its ancestors show, so these
    // inputs hold even while the main window itself is not yet shown.
    input.sessionPanelVisible = !ui->m_SessionView->isHidden();
    input.selectorVisible = !ui->m_pBookSelectorViewViewPanel->isHidden();
    input.mainViewVisible = !ui->m_MainView->isHidden();
    input.showStandardToolbar = m_Prefs.m_ShowStandartToolbar;
    input.showFormattingToolbar = m_Prefs.m_ShowFormatingToolbar;
    input.timerOn = m_DataStorage.GetItemsPtr2()->IsTimerOn();
    input.childToolBarVisible = true;
    input.listWindowVisible = IsListWindowVisible();
    input.keepButtons = keepButtons != 0;
    ApplyToolbarState(ComputeToolbarState(input));
    // The zoom buttons and the history commands are set by their own rules after the computed
    // state is applied.
    UpdateZoomButtons();
    RefreshHistoryCommands();
}

void Tm_MainFrm::ApplyToolbarState(const SToolbarState& state)
{
    // What a state names is made with the window and lives as long, so one walk serves every update: a
    // walk of the whole window for each move through the questions cost more than the move.
    if (!m_pNamedChildren)
        m_pNamedChildren = std::make_unique<CNamedChildren>(*this);
    const CNamedChildren& named = *m_pNamedChildren;
    for (const auto& [name, visible] : state.visible)
    {
        // Each name is tried as a toolbar, then as a menu, whose menuAction is hidden so it leaves
        // the menu bar, then as an action. A name that matches nothing is skipped without notice.
        if (auto* toolbar = named.Find<QToolBar>(name))
            toolbar->setVisible(visible);
        else if (auto* menu = named.Find<QMenu>(name))
            menu->menuAction()->setVisible(visible);
        else if (QAction* action = named.Find<QAction>(name))
            action->setVisible(visible);
    }
    for (const auto& [name, enabled] : state.enabled)
        if (QAction* action = named.Find<QAction>(name))
            action->setEnabled(enabled);
    for (const auto& [name, checked] : state.checked)
        if (QAction* action = named.Find<QAction>(name))
            action->setChecked(checked);
    // Pressed entries also set the checked state. Because they come after the checked entries, a
    // name listed in both ends with its pressed value.
    for (const auto& [name, pressed] : state.pressed)
        if (QAction* action = named.Find<QAction>(name))
            action->setChecked(pressed);
    for (const auto& [name, hint] : state.hints)
        if (auto* button = named.Find<QWidget>(name))
            SetHint(button, hint);
    for (const SCommandKey& command : state.keys)
    {
        // Each command's key becomes the menu item's shortcut and is shown in the toolbar button's
        // tip. An empty key string gives an empty sequence, which clears the shortcut and leaves
        // the plain tip.
        const QKeySequence key(ToQString(command.key));
        if (QAction* item = named.Find<QAction>(command.menuItem))
            item->setShortcut(key);
        if (QAction* button = named.Find<QAction>(command.button))
            SetKeyInToolTip(*button, key);
    }
    // The style button names the question style.
    static const char* const styleNames[] = {"Flashcard", "Flashcard+", "Multiple Choice", "Moodle"};
    // The style index is viewModeImage minus 66. For example, 68 gives index 2 and the text
    // "Multiple Choice". Any value outside 0 to 3 leaves the button's text as it was.
    const int style = state.viewModeImage - 66;
    if (style >= 0 && style < 4)
        ui->m_pViewModeBtn->setText(styleNames[style]);
}

void Tm_MainFrm::resizeEvent(QResizeEvent* event)
{
    // The base class handles the resize first, then the toolbars are fitted to the new height.
    QMainWindow::resizeEvent(event);
    FitToolbarsToHeight();
}

void Tm_MainFrm::FitToolbarsToHeight()
{
    // Below this height, in the window's units, four rows of large buttons leave the pane too little room.
    constexpr int kCompactBelow = 640;
    const bool compact = height() < kCompactBelow;
    // Settings change only when the height crosses the threshold. Going from 700 to 650 does
    // nothing; going on to 600 switches to compact.
    if (compact == m_bCompactToolbars)
        return;
    m_bCompactToolbars = compact;
    const int iconSize =
        style()->pixelMetric(compact ? QStyle::PM_SmallIconSize : QStyle::PM_ToolBarIconSize);
    for (QToolBar* toolbar :
         {ui->m_pToolbar1Panel, ui->m_pToolbar2Panel, ui->m_pToolbar3Panel, ui->m_pToolbar4Panel})
    {
        toolbar->setIconSize(QSize(iconSize, iconSize));
        toolbar->setToolButtonStyle(compact ? Qt::ToolButtonTextBesideIcon : Qt::ToolButtonTextUnderIcon);
    }
    // In compact mode the fourth toolbar joins the row before it instead of starting a row of its
    // own, and the break is put back once the window is tall enough again.
    if (compact)
        removeToolBarBreak(ui->m_pToolbar4Panel);
    else
        insertToolBarBreak(ui->m_pToolbar4Panel);
}

void Tm_MainFrm::UpdateZoomButtons()
{
    // The three zoom buttons disappear only in a phase that edits a book, and only while a book is
    // loaded.
    const bool hidden = PhaseTraits().editsBook && m_DataStorage.IsBookLoaded();
    for (QWidget* button :
         {static_cast<QWidget*>(ui->m_DecreaseBtn), static_cast<QWidget*>(ui->m_IncreaseBtn),
          static_cast<QWidget*>(ui->m_FontNormalBtn)})
        button->setVisible(!hidden);
    ui->m_IncreaseBtn->setEnabled(lf::zoom::CanZoomIn(m_FontSizeStep));
    const bool paneShown =
        !ui->m_MainView->isHidden() && (!m_DescriptionStr->isHidden() || !m_DescriptionViewStr->isHidden());
    // Zooming in depends on the step alone. Zooming out also needs a description pane on show and
    // a smallest zoomed text size that can still shrink.
    ui->m_DecreaseBtn->setEnabled(paneShown && lf::zoom::CanZoomOut(SmallestZoomedTextSize()));
}

int Tm_MainFrm::SmallestZoomedTextSize() const
{
    // The zoomed view: the editor when it shows, else the read-only view.
    lf::qt::RichView* zoomed = !m_DescriptionStr->isHidden() ? m_DescriptionStr : m_DescriptionViewStr;
    // Stays -1 when the zoomed document has no text styles, and CanZoomOut receives that -1.
    int smallest = -1;
    for (const auto& style : zoomed->Document().styles.textStyles)
    {
        const int size = lf::zoom::ZoomedTextSize(style.size, m_FontSizeStep);
        if (smallest < 0 || size < smallest)
            smallest = size;
    }
    return smallest;
}

// --- Session panel ---

void Tm_MainFrm::OnUpdateSeesionView()
{
    const std::string booksFolder = lf::sys::WithSlash(m_Prefs.GetBooksDirectory());
    const bool bookLoaded = m_DataStorage.IsBookLoaded() || m_DataStorage.IsCategoriesOnlyLoaded();
    const std::int32_t openIndex = bookLoaded ? m_DataStorage.GetCurrentBookIndex() : -1;
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    CBookList& books = *m_DataStorage.GetBookList();
    const EPhase phase = m_DataStorage.GetPhase();

    m_pTreeViewPopupForm->Clear();
    // The chooser controls are hidden, and the book-name label shown, only after an automatic
    // phase change with a book open.
    const bool chooser = !(m_bAutoPhaseChange && openIndex >= 0);
    m_pBookComboBox->setVisible(chooser);
    ui->m_BookListStr->setVisible(chooser);
    ui->m_pFilterBtn->setVisible(chooser);
    ui->m_pBrowseBtn->setVisible(chooser);
    ui->m_pBookNameSessionViewLabel->setVisible(!chooser);

    const SSessionPanelLists lists = SessionPanelLists(phase, m_Prefs.GetQuestionStyle());
    if (PhaseTraitsOf(phase).inSession)
    {
        FillCombo(ui->m_FilterListSession, lists.filters);
        ui->m_pPhaseLabel->setText(ToQString(lists.phaseLabel));
    }

    ui->m_ModeStr->setVisible(lists.modeShown);
    ui->m_pModeCheckBox->setVisible(lists.modeShown);
    ui->m_ModeList->setVisible(lists.modeShown && ui->m_pModeCheckBox->isChecked());
    // An unchecked mode box resets the items' mode position to 0. Likewise, an unchecked filter
    // box below resets the view to All without refiltering.
    if (!ui->m_pModeCheckBox->isChecked())
        ApplyModePosition(items, 0);

    ui->m_TestList->setVisible(lists.chaptersShown);
    ui->m_TestListStr->setVisible(lists.chaptersShown);
    {
        const QSignalBlocker block(ui->m_TestList);
        // The chapter list is emptied with its signals blocked. It is refilled further down only
        // in a study phase with a book open.
        ui->m_TestList->clear();
    }
    ui->m_FilterSessionStr->setVisible(lists.filterShown);
    ui->m_pFilterCheckBox->setVisible(lists.filterShown);
    ui->m_FilterListSession->setVisible(lists.filterShown && ui->m_pFilterCheckBox->isChecked());
    if (!ui->m_pFilterCheckBox->isChecked())
        items.SetCurrentView(EViewFilter::All, /*refilter=*/false);

    FillCombo(ui->m_ModeList, SessionModeEntries());

    ui->m_pTimerLabel->setVisible(lists.timerShown);
    ui->m_pTimerCheckBox->setVisible(lists.timerShown);
    ui->m_pClearButtons->setVisible(lists.timerShown);
    ui->m_TimerSeesoinBtn->setVisible(lists.timerShown && ui->m_pTimerCheckBox->isChecked());

    for (QWidget* widget :
         {static_cast<QWidget*>(ui->m_FlashDelayStr), static_cast<QWidget*>(ui->m_pDelayBar),
          static_cast<QWidget*>(ui->m_FlashDisplayTimeStr), static_cast<QWidget*>(ui->m_pHintBar)})
        widget->setVisible(lists.hintBarsShown);

    // isVisibleTo(m_SessionView) asks whether the combo would show inside the panel, so the tree
    // is filled even while the panel itself is still hidden.
    if ((books.GetCount() > 0 || m_DataStorage.IsCategoriesOnlyLoaded()) && !booksFolder.empty() &&
        m_pBookComboBox->isVisibleTo(ui->m_SessionView))
    {
        m_pTreeViewPopupForm->Fill(BuildBookTree(books, booksFolder, PhaseTraitsOf(phase).editsBook));
        m_pBookComboBox->setEditText(
            openIndex >= 0 && openIndex < books.GetCount() ? ToQString(books.GetName(openIndex)) : QString());
    }

    // The filter entries are filled only for phases in a session, so outside one the combo keeps
    // its earlier entries. When it is empty, the warning ends the refresh before the book name,
    // mode, chapters and hint bars are set.
    if (ui->m_FilterListSession->count() == 0)
    {
        lf::qt::MessageDlg(kBooksNotFound, lf::qt::MsgKind::Warning, lf::qt::MsgButtons::Ok);
        return;
    }

    const bool studyPhase = IsStudyPhase(phase);
    if (openIndex >= 0 && bookLoaded)
    {
        // An index past the end of the book list gives an empty name rather than a lookup out of
        // range.
        const QString name = openIndex < books.GetCount() ? ToQString(books.GetName(openIndex)) : QString();
        m_pBookComboBox->setEditText(name);
        if (ui->m_pBookNameSessionViewLabel->isVisibleTo(ui->m_SessionView))
            ui->m_pBookNameSessionViewLabel->setText(name);
        if (studyPhase)
        {
            const QSignalBlocker blockMode(ui->m_ModeList);
            ui->m_ModeList->setCurrentIndex(ModePositionOf(items));
            const QSignalBlocker blockChapters(ui->m_TestList);
            for (const auto& [text, id] :
                 FillCategoryList(items, /*withAll=*/true, /*withTrash=*/false, /*withEdit=*/false))
                ui->m_TestList->addItem(ToQString(text), id);
            // findData returns -1 when the active category is not in the list, which leaves no
            // chapter selected.
            ui->m_TestList->setCurrentIndex(ui->m_TestList->findData(items.GetActiveCategory()));
        }
    }
    else
    {
        m_pBookComboBox->setEditText(QString());
        // With no book open, the stored book index is reset to -1 as well as the combo's text.
        m_DataStorage.SetCurrentBookIndex(-1);
        if (studyPhase)
        {
            const QSignalBlocker block(ui->m_ModeList);
            ui->m_ModeList->setCurrentIndex(0);
        }
    }

    // The hint bars take their values from the preferences only in phases with a hint path. Their
    // signals are blocked so setting them does not run their change handlers.
    if (PhaseTraitsOf(phase).hintPath)
    {
        const QSignalBlocker blockHint(ui->m_HintTimeTrBar);
        const QSignalBlocker blockDelay(ui->m_pDelayBeforeHintTrackBar);
        ui->m_HintTimeTrBar->setValue(m_Prefs.m_HintDelayForLearnMode);
        ui->m_pDelayBeforeHintTrackBar->setValue(m_Prefs.m_DelayBeforeHintDelayForLearnMode);
    }
    ui->m_TimerBtn->setText("Timer");
    const QSignalBlocker block(ui->m_FilterListSession);
    // The items' current view is used directly as the position in the filter combo, which
    // m_FilterListSessionChange casts back when the user picks one.
    ui->m_FilterListSession->setCurrentIndex(items.GetCurrentView());
}

void Tm_MainFrm::m_FilterListSessionChange(int position)
{
    // When only the categories are loaded, picking a filter first loads the whole current book.
    // Start Session stays disabled while it loads and is enabled again even when no book index is
    // set.
    if (m_DataStorage.IsCategoriesOnlyLoaded())
    {
        if (!ui->m_SessionView->isHidden())
            ui->m_StartSessionBtn->setEnabled(false);
        lf::qt::BusyCursor busy;
        if (m_DataStorage.GetCurrentBookIndex() >= 0)
            LoadBook(m_DataStorage.GetCurrentBookIndex(), false);
        ui->m_StartSessionBtn->setEnabled(true);
    }
    m_DataStorage.GetItemsPtr2()->SetCurrentView(static_cast<std::uint8_t>(position), /*refilter=*/false);
}

void Tm_MainFrm::m_ModeListChange(int position)
{
    ApplyModePosition(*m_DataStorage.GetItemsPtr2(), position);
}

void Tm_MainFrm::m_pSessionViewCheckBoxClick()
{
    OnUpdateSeesionView();
}

// --- Book tree ---

void Tm_MainFrm::TreeViewPopupFormClose()
{
    std::string text;
    std::int32_t data = 0;
    int image = 0;
    // GetSelectedNode fills text, data and image. When it returns false, every branch below is
    // skipped and only the refreshes at the end run.
    const bool selected = m_pTreeViewPopupForm->GetSelectedNode(text, data, image);

    // A changed book is not left unasked; Cancel keeps the open book as it is.
    if (selected && image <= kBrowseNodeImage && !AskBeforeReplacingBook())
    {
        UpdateToolbars(true);
        return;
    }

    const EPhase phase = m_DataStorage.GetPhase();
    CBookList& books = *m_DataStorage.GetBookList();
    if (selected && image > kBrowseNodeImage)
    {
        // Folders and "External" stand for no book: choosing one loads nothing.
    }
    else if (selected && data < books.GetCount() &&
             !(PhaseTraitsOf(phase).editsBook && data == kCreateBookNodeData))
    {
        m_pBookComboBox->setEditText(ToQString(text));
        ui->m_StartSessionBtn->setEnabled(false);
        {
            lf::qt::BusyCursor busy;
            // The busy cursor's scope ends with the load, before Start Session is enabled again.
            LoadBook(data, true);
        }
        ui->m_StartSessionBtn->setEnabled(true);
    }
    else if (selected && PhaseTraitsOf(phase).editsBook && data == kCreateBookNodeData)
    {
        m_pBookComboBox->setEditText(ToQString(text));
        if (m_pListWindow)
            m_pListWindow->ResetSearch(false);
        // The backup timer is stopped around NewBook and started again once the new book exists.
        StopBackupTimer();
        m_DataStorage.NewBook();
        StartBackupTimer();
    }
    else if (selected && data == kBrowseNodeData)
    {
        if (const auto chosen = ChooseBookFile(m_Prefs.GetBooksDirectory(), ".lnf"))
        {
            const std::int32_t index = ListChosenBook(*chosen);
            // A negative index from ListChosenBook is only logged, and nothing is loaded.
            if (index < 0)
                WriteLog("Tm_MainFrm::TreeViewPopupFormClose - ERROR: Can't open browsed book.!");
            else
            {
                ui->m_StartSessionBtn->setEnabled(false);
                LoadBook(index, true);
                ui->m_StartSessionBtn->setEnabled(true);
                // The session panel is rebuilt so it shows the book just loaded from the browsed
                // file.
                OnUpdateSeesionView();
            }
        }
    }
    else if (selected)
        WriteLog("Tm_MainFrm::TreeViewPopupFormClose - ERROR: 2!");

    // Every path through the choice, including no selection, ends by refreshing the print
    // commands, the title and the toolbars, with the buttons kept.
    UpdatePrintCommands();
    UpdateWindowTitle();
    UpdateToolbars(true);
}
