// The main window's lifetime: construction, creation, first showing, closing and destruction, the window
// placements, the private messages and the clipboard notice.
#include "mainwindow/frame/Mainfrm.h"
#include "editing/frames/Baseeditanswerframe.h"
#include "mainwindow/frame/NamedChildren.h"

#include "mainwindow/dialogs/Booksfilterfrm.h"
#include "mainwindow/dialogs/Categoryeditfrm.h"
#include "mainwindow/dialogs/Helpfrm.h"
#include "mainwindow/dialogs/NewVersionNotification.h"
#include "mainwindow/dialogs/Restorefrm.h"
#include "mainwindow/dialogs/Scalefrm.h"
#include "mainwindow/dialogs/Skins.h"
#include "mainwindow/dialogs/Timerfrm.h"
#include "mainwindow/dialogs/TreeViewPopup.h"
#include "mainwindow/rules/WindowMetrics.h"
#include "model/support/Folders.h"
#include "model/support/Log.h"
#include "model/support/Registry.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/EventRules.h"
#include "platform/qt/GlobalKeys.h"
#include "platform/qt/HttpClient.h"
#include "platform/qt/PointerHints.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RichView.h"
#include "platform/qt/Toolbars.h"
#include "platform/qt/WindowPlacement.h"
#include "platform/sys/StartProfile.h"
#include "platform/sys/SystemServices.h"
#include "ui_Mainfrm.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <vector>

using lf::qt::ToQString;
using lf::qt::ToStdString;

namespace
{

SWorkArea WorkAreaOf(const QScreen& screen)
{
    // Qt's available geometry is the screen minus task bars and docks; it is copied into the
    // options' work area as x, y, width, height.
    const QRect rect = screen.availableGeometry();
    return {rect.x(), rect.y(), rect.width(), rect.height()};
}

SWorkArea ScreenWorkArea()
{
    // When Qt reports no primary screen the work area is a default-constructed SWorkArea.
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? WorkAreaOf(*screen) : SWorkArea{};
}

// The work areas of the desktop's screens other than the primary one.
std::vector<SWorkArea> OtherScreenWorkAreas()
{
    std::vector<SWorkArea> areas;
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            areas.push_back(WorkAreaOf(*screen));
    return areas;
}

} // namespace

// --- Construction ---

Tm_MainFrm::Tm_MainFrm(CPrefs& prefs, CDataStorage& storage, FormManager& formManager, QWidget* parent)
    : QMainWindow(parent), ui(std::make_unique<Ui::Tm_MainFrm>()), m_Prefs(prefs), m_DataStorage(storage),
      m_FormManager(formManager)
{
    // Seeds the random generator from the UTC clock in seconds, so two starts within the same
    // second draw the same sequence.
    lf::sys::SeedRandom(static_cast<std::uint32_t>(lf::sys::Services().UtcSeconds()));
    // The screens' work areas are put into the options before Load reads the stored options.
    m_Prefs.SetWorkArea(ScreenWorkArea());
    m_Prefs.SetOtherScreenAreas(OtherScreenWorkAreas());
    m_Prefs.Load();
    lf::sys::MarkStart("options");
    // The screen size and logical DPI go to the log before the session-start line is written.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        SetLogScreenInfo(screen->geometry().width(), screen->geometry().height(),
                         static_cast<int>(screen->logicalDotsPerInch()));
    // An empty text with the SessionStart kind writes the log's session banner.
    WriteLog("", ELogLevel::Normal, ELogLineKind::SessionStart);
    lf::sys::MarkStart("log banner");

    // Pictures of every format Qt reads are available to the views without registration.
    // The skin goes first: the controls made afterwards take its look when they are first shown, whereas
    // a skin applied after them would restyle every control of the window, the hidden ones too.
    ApplySkin(m_Prefs);
    lf::sys::MarkStart("skin");
    // setupUi creates every control of the form, after ApplySkin for the reason above.
    ui->setupUi(this);
    setObjectName("m_MainFrm");
    // A toolbar cut off by a narrow window (beside the list window) offers the rest through its overflow
    // button.
    for (QToolBar* toolbar : findChildren<QToolBar*>())
    {
        // Every toolbar found by type after setupUi keeps its overflow button and offers the
        // commands it cuts off.
        lf::qt::KeepOverflowButtonVisible(*toolbar);
        lf::qt::OfferCutOffCommandsInOverflow(*toolbar);
    }

    // The font size step comes from the options here; FormClose writes it back.
    m_FontSizeStep = m_Prefs.GetMainFormFontSize();
    // These three menu items stay hidden from the start.
    ui->SelectedRange75MenuItem->setVisible(false);
    ui->SelectedRange50MenuItem->setVisible(false);
    ui->SelectedRange25MenuItem->setVisible(false);
    lf::sys::MarkStart("main form");

    // A failed book list reload only writes a log line; the window still opens.
    if (!m_DataStorage.ReloadBookList())
        WriteLog(
            "Books are not found. You may need to adjust your preferences to point to the right directory.");
    lf::sys::MarkStart("book list");

    m_WheelScrollLines = ClampWheelScrollLines(QApplication::wheelScrollLines());

    // FormCreate runs last, once the options, skin, form and book list exist.
    FormCreate();
}

void Tm_MainFrm::FormCreate()
{
    WriteLog("Tm_MainFrm::FormCreate 1", ELogLevel::Trace);
    WriteLog("Tm_MainFrm::FormCreate 2", ELogLevel::Trace);
    // Each clipboard change calls OnClipboardChainMessage; the destructor disconnects this before
    // anything else.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this,
            &Tm_MainFrm::OnClipboardChainMessage);
    WriteLog("Tm_MainFrm::FormCreate 3", ELogLevel::Trace);

    RegisterFileType("lnf", lf::sys::Services().ProgramPath());
    ResetBookPackLabels();

    // The status bar sink, event pump and message sink are owned by the window and lent to the
    // storage just below; the destructor takes them back.
    m_pStatusSink = std::make_unique<CStatusBarSink>(ui->StatusLine);
    m_pEventPump = std::make_unique<CDesktopEventPump>();
    m_pMessageSink = std::make_unique<CDialogMessageSink>();
    // The scratch views must exist before SetRichViews lends them to the storage.
    CreateScratchViews();
    m_DataStorage.SetRichViews(&m_RichViewTMP, &m_pRichViewEditTMP->Document());
    m_DataStorage.SetPictureRework(&m_PictureRework);
    m_DataStorage.SetStatusBar(m_pStatusSink.get());
    m_DataStorage.SetEventPump(m_pEventPump.get());
    m_DataStorage.SetMessageSink(m_pMessageSink.get());

    m_pTreeViewPopupForm = std::make_unique<TTreeViewPopupForm>(this);
    // OnClose runs inside the popup's hide event; posting the message lets TreeViewPopupFormClose
    // run later from the event loop, after the hide has finished.
    m_pTreeViewPopupForm->OnClose = [this] { PostMessage(kMsgBookTreeClosed); };

    // The combo lives in the session view and opens the popup tree instead of a list.
    m_pBookComboBox = std::make_unique<TMyComboBox>(ui->m_SessionView);
    m_pBookComboBox->m_pTreeForm = m_pTreeViewPopupForm.get();
    m_pBookComboBox->setMinimumWidth(ui->m_TestList->minimumWidth());
    m_pBookComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui->m_pBookComboLayout->insertWidget(0, m_pBookComboBox.get(), 1);
    // Tab reaches the book box before the buttons beside it.
    QWidget::setTabOrder(ui->m_pFilterBtn->previousInFocusChain(), m_pBookComboBox.get());
    // Together with the line above, this puts the combo into the focus chain right before the
    // filter button.
    QWidget::setTabOrder(m_pBookComboBox.get(), ui->m_pFilterBtn);

    // The backup timer calls m_pBackupTimerTimer; the destructor clears this callback, which
    // captures this.
    m_pBackupTimer.OnTimer = [this] { m_pBackupTimerTimer(); };
    // The Restore and Books filter dialogs are made by these factories only when first used, not
    // at start.
    m_pRestoreFrm = lf::qt::MadeOnFirstUse<Tm_pRestoreFrm>(
        [this] { return std::make_shared<Tm_pRestoreFrm>(m_DataStorage, m_Prefs, this); });
    m_BooksFilterFrm = lf::qt::MadeOnFirstUse<Tm_BooksFilterFrm>(
        [this] { return std::make_shared<Tm_BooksFilterFrm>(*m_DataStorage.GetBookList(), this); });

    // The editor and the read-only view of the question pane, above the frame panel.
    CreateQuestionPaneViews();
    // The editors are wired once the question pane views exist, and the answer timers are made
    // after them.
    WireEditors();
    CreateAnswerTimers();
    // Stored texts in the default style show in the field font of the options.
    ApplyFieldFont();

    // The keyboard hook sees every key from now on.
    InstallKeyHook();
    // A screen opened by keys under the pointer shows no hint until the pointer moves.
    lf::qt::ShowHintsOnlyWhereThePointerMoves(*this);

    // The screens: the intro shows until a phase is chosen.
    ui->m_SessionView->hide();
    // Only the intro stays visible; kMsgShowSessionPanel shows the session view later.
    ui->m_pBookSelectorViewViewPanel->hide();
    ui->m_MainView->hide();

    // The two Flash dials end at the same place whatever their end labels say.
    const int dialEnd =
        std::max(ui->m_pDelayMaxLabel->sizeHint().width(), ui->m_pHintMaxLabel->sizeHint().width());
    // Both end labels get the wider label's width, so the two slider tracks end at the same x.
    for (QLabel* label : {ui->m_pDelayMaxLabel, ui->m_pHintMaxLabel})
        label->setMinimumWidth(dialEnd);

    // The commands are connected once every control they reach exists, before the session windows
    // and the update check are made.
    ConnectCommands();
    CreateSessionWindows();
    CreateUpdateCheck();
    // The window registers with the form manager once it is complete; the destructor unregisters
    // it.
    m_FormManager.SetMainWindow(this);
    // Changes to the backup item refresh the history commands; the watcher captures this, so the
    // destructor removes it.
    m_DataStorage.GetItemsPtr2()->GetBackupItem().SetWatcher([this] { RefreshHistoryCommands(); });
    lf::sys::MarkStart("form create");
}

void Tm_MainFrm::ConnectCommands()
{
    // A toolbar button and its menu item are bound to the same member handler, so both run the
    // same command.
    const auto bind = lf::qt::ActionBinder(this);
    bind(ui->m_TestBtn, &Tm_MainFrm::m_TestBtnClick);
    bind(ui->m_RewieBtn, &Tm_MainFrm::m_RewieBtnClick);
    bind(ui->m_LearnMaterialBtn, &Tm_MainFrm::m_LearnMaterialBtnClick);
    bind(ui->m_EditBtn, &Tm_MainFrm::m_EditBtnClick);
    bind(ui->Test1MenuItem, &Tm_MainFrm::m_TestBtnClick);
    bind(ui->Review1MenuItem, &Tm_MainFrm::m_RewieBtnClick);
    bind(ui->Flash1MenuItem, &Tm_MainFrm::m_LearnMaterialBtnClick);
    bind(ui->Edit2MenuItem, &Tm_MainFrm::m_EditBtnClick);
    bind(ui->m_ListBtn, &Tm_MainFrm::m_ListBtnClick);
    bind(ui->m_pListViewMenuItem, &Tm_MainFrm::m_ListBtnClick);
    bind(ui->m_SaveBtn, &Tm_MainFrm::m_SaveBtnClick);
    bind(ui->SaveBook1, &Tm_MainFrm::m_SaveBtnClick);
    bind(ui->m_SaveAsBtn, &Tm_MainFrm::m_SaveAsBtnClick);
    bind(ui->SaveBookas1, &Tm_MainFrm::m_SaveAsBtnClick);
    bind(ui->Saveindefault1, &Tm_MainFrm::Saveindefault1Click);
    bind(ui->m_NewBtn, &Tm_MainFrm::m_NewBtnClick);
    bind(ui->NewBook1, &Tm_MainFrm::m_NewBtnClick);
    bind(ui->m_OpenBookBtn, &Tm_MainFrm::m_OpenBookBtnClick);
    bind(ui->OtherBook1, &Tm_MainFrm::OpenBooksClick);
    bind(ui->OpenDefBookMenuItem, &Tm_MainFrm::OpenDefBookMenuItemClick);
    bind(ui->AppendBook1, &Tm_MainFrm::AppendBook1Click);
    bind(ui->CloseBook1, &Tm_MainFrm::CloseBook1Click);
    bind(ui->m_DeleteBookBtn, &Tm_MainFrm::m_DeleteBookBtnClick);
    bind(ui->DeleteBook1, &Tm_MainFrm::m_DeleteBookBtnClick);
    bind(ui->m_RestoreBookBtn, &Tm_MainFrm::m_RestoreBookBtnClick);
    bind(ui->RestoreBook1, &Tm_MainFrm::m_RestoreBookBtnClick);
    bind(ui->m_ScoreBtn, &Tm_MainFrm::m_ScoreBtnClick);
    bind(ui->m_EndSessionBtn, &Tm_MainFrm::m_EndSessionBtnClick);
    bind(ui->EndSession1, &Tm_MainFrm::m_EndSessionBtnClick);
    bind(ui->m_PauseBtn, &Tm_MainFrm::m_PauseBtnClick);
    bind(ui->Pause1, &Tm_MainFrm::m_PauseBtnClick);
    bind(ui->m_BackToolBarBtn, &Tm_MainFrm::m_BackToolBarBtnClick);
    bind(ui->Back1, &Tm_MainFrm::m_BackToolBarBtnClick);
    bind(ui->m_TimerBtn, &Tm_MainFrm::m_TimerBtnClick);
    bind(ui->m_PrintBtn, &Tm_MainFrm::m_PrintBtnClick);
    bind(ui->Print1, &Tm_MainFrm::m_PrintBtnClick);
    bind(ui->m_ImportExportBtn, &Tm_MainFrm::m_ImportExportBtnClick);
    bind(ui->ImportandExport1, &Tm_MainFrm::m_ImportExportBtnClick);
    // Exit goes through close(), so it meets the same save question in closeEvent as the close
    // box.
    connect(ui->Exit1, &QAction::triggered, this, &QWidget::close);
    connect(ui->Standard1, &QAction::triggered, this,
            [this]
            {
                // Each toggle flips the option and then redraws the toolbars from it.
                m_Prefs.m_ShowStandartToolbar = !m_Prefs.m_ShowStandartToolbar;
                UpdateToolbars(false);
            });
    connect(ui->Formatting1, &QAction::triggered, this,
            [this]
            {
                m_Prefs.m_ShowFormatingToolbar = !m_Prefs.m_ShowFormatingToolbar;
                UpdateToolbars(false);
            });

    // Session panel: changes made by the program run no handler, so only the user's choices count.
    connect(ui->m_FilterListSession, &QComboBox::activated, this, &Tm_MainFrm::m_FilterListSessionChange);
    connect(ui->m_ModeList, &QComboBox::activated, this, &Tm_MainFrm::m_ModeListChange);
    // The three session check boxes share one handler.
    for (QCheckBox* box : {ui->m_pFilterCheckBox, ui->m_pModeCheckBox, ui->m_pTimerCheckBox})
        connect(box, &QCheckBox::clicked, this, [this] { m_pSessionViewCheckBoxClick(); });
    connect(ui->m_StartSessionBtn, &QPushButton::clicked, this, [this] { m_StartSessionBtnClick(); });
    connect(ui->m_pTutorialBtn, &QPushButton::clicked, this, [this] { m_pTutorialBtnClick(); });
    bind(ui->m_HelpBtn, &Tm_MainFrm::m_HelpBtnClick);
    bind(ui->AboutLernfold1, &Tm_MainFrm::AboutLernfold1Click);
    connect(ui->m_BackBtn, &QPushButton::clicked, this, [this] { m_BackBtnClick(); });
    connect(ui->m_IncreaseBtn, &QToolButton::clicked, this, [this] { m_IncreaseBtnClick(); });
    connect(ui->m_DecreaseBtn, &QToolButton::clicked, this, [this] { m_DecreaseBtnClick(); });
    connect(ui->m_FontNormalBtn, &QToolButton::clicked, this, [this] { m_FontNormalBtnClick(); });
    connect(ui->m_QuickEditBtn, &QToolButton::clicked, this, [this] { m_QuickEditBtnClick(); });
    connect(ui->m_FilterList, &QComboBox::activated, this, &Tm_MainFrm::m_FilterListChange);
    connect(ui->m_pBrowseBtn, &QPushButton::clicked, this, [this] { m_pBrowseBtnClick(); });
    connect(ui->m_pFilterBtn, &QPushButton::clicked, this, [this] { m_pFilterBtnClick(); });
    bind(ui->m_PrefsBtn, &Tm_MainFrm::m_PrefsBtnClick);
    bind(ui->Preferences1, &Tm_MainFrm::m_PrefsBtnClick);
    bind(ui->Zoom1, &Tm_MainFrm::Zoom1Click);
    connect(ui->CheckforUpdates1, &QAction::triggered, this, [this] { CheckForNewVersion(true); });
    // The Flash dials write into the options on every value change, including changes the program
    // makes to the sliders.
    connect(ui->m_pDelayBeforeHintTrackBar, &QSlider::valueChanged, this,
            [this](int value) { m_Prefs.m_DelayBeforeHintDelayForLearnMode = value; });
    connect(ui->m_HintTimeTrBar, &QSlider::valueChanged, this,
            [this](int value) { m_Prefs.m_HintDelayForLearnMode = value; });
    ConnectMenuCommands();
}

Tm_MainFrm::~Tm_MainFrm()
{
    // Leave the clipboard notice before anything it reaches goes away.
    disconnect(QGuiApplication::clipboard(), nullptr, this, nullptr);
    // Focus leaving the editors while the window is taken down stores nothing.
    ReleaseEditorEvents();
    // Cleared before FormDestroy, so no timer tick reaches a window being taken down.
    m_pBackupTimer.OnTimer = nullptr;
    FormDestroy();
    ClearImportedImageCache();
    // The form manager outlives the window, so it is told to drop it.
    m_FormManager.SetMainWindow(nullptr);
    m_DataStorage.GetItemsPtr2()->GetBackupItem().SetWatcher(nullptr);
    // The storage outlives the window: it lets go of everything the window lends it.
    m_DataStorage.SetRichViews(nullptr, nullptr);
    m_DataStorage.SetPictureRework(nullptr);
    m_DataStorage.SetStatusBar(nullptr);
    m_DataStorage.SetEventPump(nullptr);
    m_DataStorage.SetMessageSink(nullptr);
}

void Tm_MainFrm::SetListWindow(IListWindow* list)
{
    // Null is accepted (the application passes it while taking the windows down); the form manager
    // gets the same pointer, and the history commands are refreshed for it.
    m_pListWindow = list;
    m_FormManager.SetListWindow(list);
    RefreshHistoryCommands();
}

void Tm_MainFrm::ResetBookPackLabels()
{
    ui->m_pNoticeLabel->clear();
    ui->m_pBookPackInfoLabel->clear();
    ui->m_pBookPackInfoShadowLabel->clear();
}

// --- First showing ---

void Tm_MainFrm::FormShow(const std::string& bookArgument)
{
    // While the screen is being captured, showing does nothing: no labels, placement or book
    // loading.
    if (m_bCapturingScreen)
        return;
    ui->m_VersiopnStr->setText("Version 4.9");
    ui->m_VersiopnStr2->setText("Version 4.9");
    ApplyFilterBarFonts();
    UpdateToolbars(false);
    // The automatic check passes false; the menu command's check passes true.
    if (m_Prefs.m_EnabledAutoUpdate)
        CheckForNewVersion(false);
    ResetBookPackLabels();
    // The placement depends on whether the list window is visible: side by side with it, or the
    // main window alone.
    ApplyWindowPlacement(IsListWindowVisible());
    lf::sys::MarkStart("toolbars and placement");

    // A book named on the command line opens in the Flash phase; an argument that is not a book
    // file name is ignored.
    if (!bookArgument.empty() && IsBookFileName(bookArgument))
    {
        m_DataStorage.SetCurrentMode(EPhase::Flash);
        CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
        // A book already loaded gets its view set back to All, refiltered, before the named book
        // is loaded.
        if (m_DataStorage.IsBookLoaded())
            items.SetCurrentView(EViewFilter::All, /*refilter=*/true);
        CBookList& books = *m_DataStorage.GetBookList();
        // The argument's book is looked up in the book list, or added to it. A negative index
        // after both means it could not be listed; this is logged and nothing loads.
        int index = books.IndexOf(bookArgument);
        if (index < 0)
            index = books.Add(bookArgument, false);
        if (index < 0)
            WriteLog("Tm_MainFrm::FormShow - ERROR: Can't open browsed book.!");
        else
        {
            LoadBook(index, false);
            lf::sys::MarkStart("book");
            if (m_DataStorage.IsBookLoaded())
            {
                items.Refilter(false);
                // After the refilter, an empty sequence means the filter left nothing: a warning
                // shows and no question is shown. Otherwise the first question shows in full.
                if (items.GetSequenceCount() <= 0)
                    lf::qt::MessageDlg(
                        "Your search was too strict. \n\n Set your filter to All, and then repeat "
                        "your request.",
                        lf::qt::MsgKind::Warning, lf::qt::MsgButtons::Ok);
                else
                {
                    items.First();
                    SetActiveView(EView::Question, CViewParts::All(), /*redraw=*/true);
                }
                // The clock is unpaused only when the current phase runs one; otherwise a line is
                // logged.
                if (PhaseTraits().runsClock)
                    m_bClockPaused = false;
                else
                    WriteLog("Tm_MainFrm::FormShow - Wrong active mode!");
            }
        }
    }

    UpdateOpenBookMenu();
    UpdateWindowTitle();
    // m_bShown gates FormDeactivate in changeEvent, so activation changes before the first showing
    // ends store nothing.
    m_bShown = true;
    lf::sys::MarkStart("first question");
}

// --- Closing ---

void Tm_MainFrm::closeEvent(QCloseEvent* event)
{
    // The close question: the save road decides, Cancel keeps the window open.
    if (!OnSave(true, true))
    {
        // Ignoring the event keeps the window open; nothing of FormClose runs.
        event->ignore();
        return;
    }
    // Placements and options are saved only after the save question passed, and before the list
    // window is hidden, so SaveWindowPlacement still sees the list as visible.
    FormClose();
    if (m_pListWindow)
        m_pListWindow->HideList();
    event->accept();
}

void Tm_MainFrm::FormClose()
{
    SaveWindowPlacement();
    WriteLog("SavePrefs", ELogLevel::Notice);
    // The font step and the current work area go into the options before Save writes them.
    m_Prefs.SetMainFormFontSize(m_FontSizeStep);
    m_Prefs.SetWorkArea(ScreenWorkArea());
    m_Prefs.Save();
    // The session-end log line is the last thing written.
    WriteLog("", ELogLevel::Normal, ELogLineKind::SessionEnd);
}

void Tm_MainFrm::changeEvent(QEvent* event)
{
    // Activation installs the keyboard and wheel hook once it exists; until then keys reach the focused
    // control directly.
    QMainWindow::changeEvent(event);
    // Leaving the window stores the Edit phase's editors.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && m_bShown)
        FormDeactivate();
}

// --- Placements ---

void Tm_MainFrm::SaveWindowPlacement()
{
    // With the list window shown, the main window's extended placement and the list's placement
    // are stored; alone, only the main placement. Each stored value is passed in as the base of
    // the new one.
    if (IsListWindowVisible())
    {
        m_Prefs.m_MainFormExtPlacement = PlacementOf(*this, m_Prefs.m_MainFormExtPlacement);
        m_Prefs.m_ListFormPlacement = m_pListWindow->GetPlacement(m_Prefs.m_ListFormPlacement);
    }
    else
        m_Prefs.m_MainFormPlacement = PlacementOf(*this, m_Prefs.m_MainFormPlacement);
}

void Tm_MainFrm::ApplyWindowPlacement(bool besideList)
{
    if (besideList)
    {
        // Both windows side by side on the screen of the main window, neither over the other; a list
        // window kept on another screen stays there.
        SWindowPlacement main = m_Prefs.m_MainFormExtPlacement;
        SWindowPlacement list = m_Prefs.m_ListFormPlacement;
        // A stored size of 0 is left alone; only a real size is corrected.
        if (main.Width > 0 && main.Height > 0)
            CorrectMainWindowSize(main.Width, main.Height);
        const SWorkArea mainArea = AvailableAreaFor(*this, main);
        // The two are rearranged side by side only when both have a stored width and the list's
        // work area is the main window's; otherwise each is applied as stored.
        if (m_pListWindow && main.Width > 0 && list.Width > 0 && AvailableAreaFor(*this, list) == mainArea)
            PlaceSideBySide(main, list, mainArea, FrameExtentOf(*this), m_pListWindow->MinimumWidth());
        ApplyPlacement(*this, main);
        if (m_pListWindow)
            m_pListWindow->SetPlacement(list);
    }
    else
        ApplyPlacement(*this, m_Prefs.m_MainFormPlacement, CorrectMainWindowSize);
}

// --- Messages ---

void Tm_MainFrm::PostMessage(int message)
{
    // Queued: Dispatch runs later from the event loop, never inside the caller. With this as the
    // context object, Qt drops the call if the window is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, message] { Dispatch(message); }, Qt::QueuedConnection);
}

void Tm_MainFrm::Dispatch(int message)
{
    switch (message)
    {
    case kMsgBookTreeClosed:
        TreeViewPopupFormClose();
        break;
    case kMsgShowSessionPanel:
        // Shows the session view, refreshes it, then hides the book selector.
        ui->m_SessionView->show();
        OnUpdateSeesionView();
        HideBookSelectorPanel();
        break;
    default:
        // Unknown messages are ignored.
        break;
    }
}

void Tm_MainFrm::OnClipboardChainMessage()
{
    OnClipboardChange();
    // The list window hears of the change only once a phase has been chosen.
    if (m_bPhaseChosen)
        m_FormManager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::ClipboardChanged);
}

// --- Small helpers ---

void Tm_MainFrm::SetStatusText(const std::string& text)
{
    // An empty text clears the status line instead of showing an empty message.
    if (text.empty())
        ui->StatusLine->clearMessage();
    else
        ui->StatusLine->showMessage(ToQString(text));
}

std::string Tm_MainFrm::StatusText() const
{
    return ToStdString(ui->StatusLine->currentMessage());
}

QAction* Tm_MainFrm::FindAction(const char* name) const
{
    // Searches all descendants by object name; null when none has that name.
    return findChild<QAction*>(name);
}
