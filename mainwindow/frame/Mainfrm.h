// The main window: the hub of every command. The program hands it the options, the book storage and the
// form manager (CApplicationWindows in Application.h owns them); its surface is what the other windows and
// the program call, and the handlers are private. Its implementation is split by concern:
//   Mainfrm.cpp          lifetime, first showing, closing, placements, private messages, clipboard notice
//   Mainfrm_Phases.cpp   phase, window title, toolbars and menus by phase, session panel, book tree
//   Mainfrm_ListView.cpp the list window's coupling and the receivers of its notifications
//   Mainfrm_Files.cpp    the save road, loading, new/open/append/delete/restore, backups, the book chooser
//   Mainfrm_Session.cpp  views, session start, moves, end of a chapter, chapter choices, Test clock, zoom
//   Mainfrm_Display.cpp  the question display: pane content, filter bar, counter, captions
//   Mainfrm_Answers.cpp  answer tables, recording a choice in Test phase, Flash hints, the style menu
//   Mainfrm_Store.cpp    storing the editors into the question, the question style
//   Mainfrm_Editing.cpp  the Edit phase's docked frame, loading the panes, the frames' stores, field exits,
//                        the active editor, the chapter-number keys, the editors' popup menu
//   Mainfrm_Paging.cpp   the frames' answer pages: the five slots, units, the calculated answer and its
//                        variables; the page, unit and calculation commands; the Marked box
//   Mainfrm_Keys.cpp     the keyboard and wheel hook, the navigation buttons' keys
//   Mainfrm_Help.cpp     help pages, tutorial and the about box
//   Mainfrm_Print.cpp    printing the questions through the settings dialog and the preview
//   Mainfrm_Options.cpp  Preferences with the skin, the filter bar's fonts, the new-version check
//   Mainfrm_Commands.cpp the main menu's forwards, zoom, Contact Us
//   Mainfrm_Exchange.cpp the import and export dialog
//   Mainfrm_QuestionCommands.cpp new, duplicate, convert and delete question, the kind menus
//   Mainfrm_Links.cpp    hyperlinks and voice links, addresses typed, following a link
//   Mainfrm_FontBoxes.cpp the font name and size boxes, the formatting and table commands
//   Mainfrm_RichText.cpp the field font of the options, the hidden scratch views, the font action
//   Mainfrm_Parsers.cpp  the paste menu's parse commands, the parse preview and Multiple Paste
//   Mainfrm_Capture.cpp  screen capture: the capture keys, the capture button and its menu
//   Mainfrm_Pictures.cpp the picture tools: book-wide reworks, text to picture, save, scale, symbols
//   Mainfrm_QuickEdit.cpp Quick Edit of the current question and of a double-clicked frame editor
//   Mainfrm_Clipboard.cpp the editors' Cut, Copy and Paste, the clipboard archive, rich paste, pictures
//   Mainfrm_History.cpp  Undo and Redo of the book's history and where a step leaves the user
// Tests read its state and reach its few internal steps through Tm_MainFrmProbe (MainfrmProbe.h).
#pragma once

#include "mainwindow/frame/StorageSinks.h"
#include "mainwindow/frame/ViewParts.h"
#include "mainwindow/rules/AnswerSlots.h"
#include "mainwindow/rules/AnswerTables.h"
#include "mainwindow/rules/KeyRules.h"
#include "mainwindow/rules/PaneHandles.h"
#include "mainwindow/rules/PictureRules.h"
#include "mainwindow/rules/TypingRun.h"
#include "model/formulas/Formulamanager.h"
#include "model/items/KindTraits.h"
#include "model/items/Records.h"
#include "model/storage/Datastorage.h"
#include "model/support/Prefs.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/MadeOnFirstUse.h"
#include "platform/qt/RichView.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/qt/Timer.h"
#include "platform/richtext/RichDocument.h"
#include "windows/BookReworks.h"
#include "windows/KeyRouting.h"
#include "windows/ListPasteHost.h"
#include "windows/Managerfrm.h"
#include "windows/PhaseTraits.h"
#include "windows/pictures/RichPictures.h"

#include <QMainWindow>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Ui
{
class Tm_MainFrm;
}
class TCBaseEditAnswerFrame;
class TEditorForm;
class CEditorEvents;
class CFrameScroll;
class QScrollArea;
namespace lf::qt
{
class RichView;
class TrvActionsResource;
} // namespace lf::qt
class CKeyHook;
class CNavigationKeys;
class Tm_MainFrmProbe;
class QAbstractItemView;
class QComboBox;
class QModelIndex;
class QKeyEvent;
class QLineEdit;
class QTextEdit;
class QMenu;
class QImage;
class Tm_pHelpFrm;
class Tm_pScaleFrm;
class Tm_CategoryEditFrm;
class Tm_TimerFrm;
class QAction;
class QStatusBar;
class TMyComboBox;
class TTreeViewPopupForm;
class Tm_BooksFilterFrm;
class Tm_pRestoreFrm;
class TCPlayerFrame;
class Tm_NewVersionNotification;
struct SParseResult;
struct SPasteParseContext;
namespace lf::qt
{
class GlobalKeys;
class HttpClient;
struct SHttpReply;
} // namespace lf::qt

// The private messages of the main window, delivered as queued calls.
inline constexpr int kMsgBookTreeClosed = 10225;
inline constexpr int kMsgShowSessionPanel = 10325;

class Tm_MainFrm final : public QMainWindow,
                         public IMainWindowReceiver,
                         public IBookReworks,
                         public IListPasteHost
{
    Q_OBJECT

public:
    // Reads the options and makes the window on the program's options, book storage and form manager,
    // which outlive it. FormCreate runs at the end of the constructor.
    Tm_MainFrm(CPrefs& prefs, CDataStorage& storage, FormManager& formManager, QWidget* parent = nullptr);
    ~Tm_MainFrm() override;

    // The windows created after the main window that it talks to (not owned; null until set).
    void SetListWindow(IListWindow* list);
    // The rich-text actions module of the program (not owned; null until set).
    void SetActionsResource(lf::qt::TrvActionsResource* actions);
    // Installs the rich-text host with the field font of the options (FieldFont*) and shows the pane on
    // show again in it: at start, and whenever those options have changed.
    void ApplyFieldFont();
    // The first showing: version labels, toolbars, placement, the book named by the first argument,
    // the Open Book menu and the title. bookArgument may be empty.
    void FormShow(const std::string& bookArgument);

    // --- The book-wide picture tools, started by the question list (Mainfrm_Pictures.cpp) ---

    // Each asks first, stores the editors, reworks the texts of the book's multiple-choice questions
    // (only the selected ones with selectedOnly), refreshes the window and says "Done!", or "Unknown error."
    // when a text could not be reworked. ScaleUnscaledImages returns whether the scale dialog was
    // confirmed, SymbolsToImages the result of the rework.
    void ConvertBmpImagesToPng(bool selectedOnly) override;
    bool ScaleUnscaledImages(bool selectedOnly) override;
    bool SymbolsToImages(bool selectedOnly) override;
    // The default font size (FieldFontSize) in every text of the list's selected questions.
    void NormalizeFontsOfSelectedItems() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private slots:
    // The clipboard changed (the window-system notice).
    void OnClipboardChainMessage();

    // Phase buttons and the session panel (Mainfrm_Phases.cpp).
    void m_TestBtnClick();
    void m_RewieBtnClick();
    void m_LearnMaterialBtnClick();
    void m_EditBtnClick();
    void m_FilterListSessionChange(int position);
    void m_ModeListChange(int position);
    void m_pSessionViewCheckBoxClick();

    // The List View button (Mainfrm_ListView.cpp).
    void m_ListBtnClick();

    // Book commands and the book chooser (Mainfrm_Files.cpp).
    void m_SaveBtnClick();
    void m_SaveAsBtnClick();
    void Saveindefault1Click();
    void m_NewBtnClick();
    void m_OpenBookBtnClick();
    void AppendBook1Click();
    void m_DeleteBookBtnClick();
    void m_RestoreBookBtnClick();
    void m_pBrowseBtnClick();
    void m_pFilterBtnClick();
    void OpenBooksClick();
    void OpenDefBookMenuItemClick();

    // The session's commands (Mainfrm_Session.cpp).
    void CloseBook1Click();
    void m_StartSessionBtnClick();
    void m_BackBtnClick();
    void m_FilterListChange(int position);
    void m_NextBtnClick();
    void m_PrevBtnClick();
    void m_ScoreBtnClick();
    void m_EndSessionBtnClick();
    void m_RecordCategoryListChange(int position);
    void m_ClearAnswersBtnClick();
    void m_ClearMarksBtnClick();
    void m_TimerBtnClick();
    void m_BackToolBarBtnClick();
    void m_PauseBtnClick() { m_BackToolBarBtnClick(); }
    void m_IncreaseBtnClick();
    void m_DecreaseBtnClick();
    void m_FontNormalBtnClick();

    // Printing: the settings, the document, the preview and the printer (Mainfrm_Print.cpp).
    void m_PrintBtnClick();

    // The import and export dialog (Mainfrm_Exchange.cpp).
    void m_ImportExportBtnClick();

    // Help pages and the about box (Mainfrm_Help.cpp).
    void m_pTutorialBtnClick();
    void m_HelpBtnClick();
    void AboutLernfold1Click();

    // Preferences (Mainfrm_Options.cpp).
    void m_PrefsBtnClick();

    // A mouse button went down in the read-only view (position in viewport coordinates)
    // (Mainfrm_Answers.cpp).
    void m_DescriptionViewStrRVMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, QPoint pos);
    void m_DescriptionViewStrRVMouseUp() {}

    // The question style buttons and menus (Mainfrm_Store.cpp).
    void m_pViewModeBtnClick() { SetQuestionStyle(EQuestionStyle::MultipleChoice); }
    void m_MoodleModeBtnClick() { SetQuestionStyle(EQuestionStyle::MultipleChoice); }
    void FlashcardMenuItemClick() { SetQuestionStyle(EQuestionStyle::Flashcard); }
    void FlashcardPlusMenuItemClick() { SetQuestionStyle(EQuestionStyle::FlashcardPlus); }
    void MultipleChoiceMenuItemClick() { SetQuestionStyle(EQuestionStyle::MultipleChoice); }
    void MoodleMenuItemClick() { SetQuestionStyle(EQuestionStyle::Moodle); }

private:
    // Tests read the window's state and reach its internal steps through the probe; the key hook and
    // the navigation buttons' key filter are parts of the window that live in their own objects.
    friend class Tm_MainFrmProbe;
    friend class CKeyHook;
    friend class CNavigationKeys;

    // How the Home answer of the score dialog treats the clock's limit.
    enum class EHomeLimit
    {
        Off,
        OffWhenTimeUp,
        Keep,
    };
    // The steps of the question-number scroll bar.
    enum class EScrollCode
    {
        LineUp,
        LineDown,
        PageUp,
        PageDown,
        Track,
        Other,
    };
    // What moved, for the Flash hint path.
    enum class EMoveKind
    {
        Forward,
        Back,
        Scroll,
    };

    // --- The list window's notifications (IMainWindowReceiver, Mainfrm_ListView.cpp) ---

    void SelectChapterFromList(std::int32_t chapterID) override;
    void OnItemFieldChanged(CBaseItem* item) override;
    void OnShowFieldRequest(EFormEvent show) override;
    void NewQuestionOfCurrentKind(int flag) override;
    void NewQuestionOfKind(EQuestionType kind, int flag) override;
    void OnRefilterRequest() override;
    void DeleteCurrentQuestion() override;
    void OnItemsChanged() override;
    void OnSortRequest() override;
    void OnListWindowClosed() override;
    bool StepHistory(bool redo) override;
    std::optional<bool> HistoryWouldStep(bool redo) const override;

    // --- Lifetime and routing (Mainfrm.cpp) ---

    // Step of construction after the form exists.
    void FormCreate();
    // Closing after the close was allowed: placements, options, the session-end log line.
    void FormClose();
    void ResetBookPackLabels();
    void ConnectCommands();
    // The main menu's items and the toolbar buttons of later windows (Mainfrm_Commands.cpp).
    void ConnectMenuCommands();
    void Zoom1Click();
    void ContactUs1Click();
    void EmptyTrash1Click();
    // The private messages (10225, 10325); Post delivers one after the current event.
    void Dispatch(int message);
    void PostMessage(int message);
    void SaveWindowPlacement();
    // The main window alone, or the main window and the list window side by side.
    void ApplyWindowPlacement(bool besideList);
    bool IsCapturingScreen() const { return m_bCapturingScreen != 0; }
    void SetStatusText(const std::string& text);
    // The status bar's text.
    std::string StatusText() const;
    QAction* FindAction(const char* name) const;

    // --- Phases, toolbars, title and the session panel (Mainfrm_Phases.cpp) ---

    // Switches phase; false when the user cancelled the save question (the phase stays).
    bool SetPhase(EPhase phase, bool noPanel);
    void UpdateWindowTitle();
    void UpdateToolbars(bool keepButtons);
    void UpdatePrintCommands();
    void UpdateZoomButtons();
    // The toolbars' look for the window's height: on a short window their buttons show small icons with
    // the captions beside them, and the formatting and paragraph toolbars share a row, so that the
    // question pane keeps its room.
    void FitToolbarsToHeight();
    // The pane's caption stands in the row of the counter, the Marked box and the zoom buttons where the
    // row has room for them all, and on a line of its own above them in a narrow window (beside the list).
    void PlacePaneCaption();
    // The filter bar's groups (View Chapter, the chapter label, Filter, Set to with the number) stand on
    // one row where it has room for each at its wanted width, and the later ones on a second row in a
    // narrow window, so that each reads whole.
    void PlaceFilterBar();
    // The number field is as wide as the widest number it is to show: its own, or "9999.99".
    void FitLayerField();
    // Each one-line field of the pane and the filter bar that is not being edited shows the start of its
    // text, as after the question was loaded into it.
    void ShowFieldsFromTheirStart();
    bool m_bCompactToolbars = false;
    // The smallest text size of the zoomed view as drawn with the zoom step; -1 without text styles.
    int SmallestZoomedTextSize() const;
    // Applies a toolbar state to the controls by name.
    void ApplyToolbarState(const struct SToolbarState& state);
    // The window's named objects by name, gathered at the first toolbar update: the toolbars, menus,
    // actions and buttons a toolbar state names are all made with the window.
    std::unique_ptr<class CNamedChildren> m_pNamedChildren;
    void OnUpdateSeesionView();
    void TreeViewPopupFormClose();

    // --- The list window's coupling (Mainfrm_ListView.cpp) ---

    void SyncListView(EFormEvent event, bool focusBack);
    void ShowListWindow(bool remember);
    void HideListWindow(bool remember, bool force);
    // The list window's hide and show, and whether it shows.
    bool IsListWindowVisible() const;
    // The list window shows and the main window stands beside it (its own placement for that).
    void RememberListWindow(bool shown);

    // --- Saving and loading (Mainfrm_Files.cpp) ---

    bool OnSave(bool toIntro, bool ask);
    bool SaveBookAs(const std::string& proposedName, bool useBooksFolder);
    void SaveBook(bool toIntro, bool ask);
    bool LoadBook(std::int32_t index, bool categoriesOnly);
    void StartBackupTimer();
    void StopBackupTimer();
    void BackupNow(bool purge);
    void m_pBackupTimerTimer();
    // The Save As dialog and the write (steps 3 to 7 of Save As); true when written.
    bool RunSaveDialog(const std::string& initialFolder, const std::string& proposedName);
    // Before another book takes the open one's place: the save question for a changed book; false when
    // the user cancelled (the open book stays as it was).
    bool AskBeforeReplacingBook();
    // The open dialog for a book file; a name that is no book file is refused ("Incorrect file name.").
    std::optional<std::string> ChooseBookFile(const std::string& initialFolder, const char* defaultExt);
    // The book-list index of a chosen book file, entered in the list and always shown; -1 when it
    // cannot be listed.
    std::int32_t ListChosenBook(const std::string& path);
    // "Information saved to %s, %skb." for the file the last save wrote, when it exists.
    void ShowSavedStatus();

    // --- The book chooser and the Open Book menu (Mainfrm_Files.cpp) ---

    void OpenBrowsedBook(bool useBooksFolder);
    void UpdateOpenBookMenu();
    void UpdateQuickBookPanel();
    void FillBookTree();
    void FormDestroy();

    // --- Views and the session (Mainfrm_Session.cpp) ---

    // What the phase of the open book means to the window.
    const SPhaseTraits& PhaseTraits() const { return PhaseTraitsOf(m_DataStorage.GetPhase()); }
    void SetActiveView(EView view, CViewParts parts, bool redraw);
    void CloseToIntro(bool blank);
    bool OnStorageData() { return OnStorageData(nullptr); }
    void SelectChapter(std::int32_t chapterID);
    void ClearFilterAndRefresh();
    // A search, a problem filter or a chapter that shows nothing gives way to every question of the style;
    // true when one did. Adds no question.
    bool WidenEmptyView();
    // A chapter or a search on view that does not hold a live question gives way to every question, and
    // the question is made current; true when the view changed.
    bool WidenViewToHold(const CBaseItem* item);
    // The search or problem filter goes, then the chapter when the view is still not enough; true when
    // the view changed.
    bool WidenViewUntil(const std::function<bool(CItemsArray2&)>& enough);
    void HideBookSelectorPanel();
    // The chapter editor, the study clock dialog and the Test clock, and the session's controls wired.
    void CreateSessionWindows();
    void LoadOnDemand();

    // --- Moves, the end of a chapter, chapters and the Test clock (Mainfrm_Session.cpp) ---

    void m_QAXBtnsClick(QObject* sender);
    // After a keyboard jump of 1, 10 or 100: shows the question, or ends the chapter when time is up.
    void AdvanceAfterAnswer();
    void m_QuestionScrollScroll(EScrollCode code, int position);
    // Stores the editors and moves up to count questions (back when negative); true when it moved.
    bool MoveBy(int count);
    bool IsHintPath() const;
    void ShowQuestionAfterMove(EMoveKind kind);
    // The score dialog's modal result: 1 Home, 2 Continue, 8 All, 5 Incorrect.
    int RunScoreDialog();
    // Runs the score dialog and acts on its answer; returns the answer.
    int EndOfChapter(EHomeLimit home);
    void RestartInNextPhase(bool filterRestart);
    void m_CategoryListChange(QComboBox* sender);
    void ApplyChapterChoice(QComboBox* combo, bool focus);
    void RefreshCategoryLists();
    void ShowChapterEditor();
    void StoreEditsAndNotifyList(EFormEvent field);
    void StopHintTimers();
    void StartCorrectAnswerHint(EView view, CViewParts parts, bool focus);
    void m_TestTimerTimer();
    void StartTestClockIfLimited();
    void PauseTestClock();
    void ResumeTestClock();

    // --- Keyboard and wheel (Mainfrm_Keys.cpp) ---

    // The hook's answer to a key or wheel event: true when it handled the event, which then goes no
    // further. With dryRun it only tells whether it would take the key (for shortcut overrides).
    bool ApplicationMessageHook(lf::keys::EInput input, int key, int notches, Qt::KeyboardModifiers modifiers,
                                bool dryRun);
    // The window as the key rules see it.
    lf::keys::SKeySnapshot KeySnapshot() const;
    // How many key and wheel events have reached the rules.
    std::uint64_t KeyHookDecisions() const;
    void InstallKeyHook();
    bool RunKeyAction(const lf::keys::SKeyAction& action, const lf::keys::SKeySnapshot& snapshot);
    // The navigation buttons' key handlers; true when the key is swallowed.
    bool m_QAXBtnKeyDown(int key);
    bool m_QAXBtnsKeyUp(QWidget* button, int key);
    bool m_NextBtnKeyUp(int key);
    bool m_PrevBtnKeyUp(int key);

    // --- Help pages (Mainfrm_Help.cpp) ---

    // Loads "<current folder>/Help/" + page into the help window and shows it; a missing page shows an
    // empty window.
    void OpenHelpPage(const std::string& page);

    // --- Preferences, the filter bar's fonts and the new-version check (Mainfrm_Options.cpp) ---

    void ApplyFilterBarFonts();
    // The notification window and the version page's address (construction).
    void CreateUpdateCheck();
    // Asks the version page whether a newer version exists; manual (Help > Check for Updates) also says
    // when none does, when the page could not be reached and when the build names no page (no page: no
    // request at all). One check at a time: a second one while the page is on its way does nothing.
    void CheckForNewVersion(bool manual);
    // The page came (or the request ended): judges the reply of the check that sender made.
    void OnVersionPageLoaded(const lf::qt::HttpClient* sender, const lf::qt::SHttpReply& reply);
    void OnVersionPageError();

    // --- Question display and the answer tables (Mainfrm_Display.cpp, Mainfrm_Answers.cpp) ---

    // Brings the given parts of the question view in line with the book; the clock text alone draws
    // nothing else. focus puts the keyboard focus on the pane.
    void OnUpdateForm(CViewParts parts, bool focus);
    void ShowQuestionView(CBaseItem* item, bool resetDataset, bool noMedia);
    void ClearQuestionDisplay();
    void RenderAnswerBlock(CBaseItem* item, bool replace);
    // Which of the editor and the read-only view shows for the active view and the current question.
    void ApplyPaneVisibility();
    // Takes the keyboard focus and the editing commands away from the main editor while it is hidden.
    void LeaveHiddenEditor();
    // Where the keys go while a question shows in a study phase: the editor of a typed answer, else the
    // read-only view, where the arrows, Space and Enter reach the answers; the view's button when neither
    // shows.
    QWidget* PaneFocusTarget() const;
    // The typed answer of the Test phase drawn as an answer field: framed, one line high for the kinds
    // that take one line.
    void ShapeAnswerField();
    // The answer table on show and the first cell of its highlighted row; null once the pane's content
    // has been rebuilt.
    lf::RichTable* AnswerTable() const;
    lf::SRichCell* HighlightedCell() const;
    // Counts a rebuild of the pane's content: every reference into the old content goes stale.
    void PaneRebuilt() { ++m_PaneGeneration; }
    // Fills the pane of the active view (step 13 of OnUpdateForm) and applies the zoom.
    void UpdatePaneContent(CBaseItem* item, EPhase phase, bool focus);
    void UpdateFilterBar(CViewParts parts, CBaseItem* item, EPhase phase);
    // Gives a chapter box these entries (text and chapter ID) and selects the one of the ID, without its
    // handlers; a box that holds them already keeps them, so a move to the next question redraws nothing.
    static void ShowChapterEntries(QComboBox& box,
                                   const std::vector<std::pair<std::string, std::int32_t>>& entries,
                                   std::int32_t selected);
    void ApplyZoom();
    void CreateQuestionPaneViews();
    // ShowQuestionView without laying the view out.
    void FillQuestionView(CBaseItem* item, bool resetDataset, bool noMedia);
    // Outside the Edit phase a question's sound or video plays in a player frame docked under the pane;
    // showing another question or phase takes the frame away.
    void ShowPlayerFrame(const std::string& path);
    void DestroyPlayerFrame();
    // The answer-block drawing state of the window.
    lf::display::SAnswerBlockState AnswerBlockState() const;
    lf::qt::SRichHit AnswerRowHit(int row) const;
    lf::qt::RichView* PaneView(const char* name) const;
    int AnswerTableRowCount() const;

    // --- Answer recording in Test phase and the Flash hints (Mainfrm_Answers.cpp) ---

    // The row of a cell of the answer table on show takes the highlight; other data changes nothing.
    void HighlightAnswerRow(const lf::qt::SRichHit& cell);
    // Records the choice of the cell's row in the current question.
    void RecordAnswerChoice(const lf::qt::SRichHit& cell);
    void ScrollViewDown(lf::qt::RichView* view);
    void ScrollViewUp(lf::qt::RichView* view);
    void ScrollViewToTop(lf::qt::RichView* view);
    void ScrollToHighlightedRow(lf::qt::RichView* view);
    // Flash phase: whether the clicked row is right, said at once.
    void ShowFlashFeedback(const lf::qt::SRichHit& cell);
    // Hides what a hint or a click revealed; repaint redraws the view.
    void ResetAnswerHighlights(bool repaint);
    void m_DelayBegoreShowHintTimerTimer();
    void m_CorrectAnswerListTimerTimer();
    void m_CorrectAnswerHintTimerTimer();
    // The cell a hit names when it lies in the answer table on show; null otherwise.
    lf::RichTable* HitAnswerTable(const lf::qt::SRichHit& cell) const;
    // Refreshes a row's picture and colours after a choice (Multiple Choice and Moodle styles).
    void RefreshChoiceRow(lf::RichTable& table, int row, int picture, bool chosen, bool correct);
    // Where the answer recording and the Flash feedback act: the read-only view, which the question's
    // whole block and the answer table belong to.
    void RepaintAnswerCell(int row, int col);
    void SetStatusLabel(const std::string& text, lf::RichColor colour);
    // The hint and feedback timers and the style menu wired, the help window and the scale dialog made
    // (construction).
    void CreateAnswerTimers();

    // --- Storing the editors into the question (Mainfrm_Store.cpp) ---

    // Stores what the user typed into the current question; changed (when given) tells whether anything
    // was written. A store that wrote something has the list window refill the question's row; the caller
    // sends no event of its own. False while the window is updating or without a current question.
    bool OnStorageData(bool* changed) { return StoreAndNotifyList(changed, EFormEvent::RowChanged); }
    // The store, telling the list window of a write by listEvent: the row, or the one field a field exit
    // stored.
    bool StoreAndNotifyList(bool* changed, EFormEvent listEvent);
    bool StoreQuestionPane(CBaseItem& item, bool& changed);
    bool OnStorageAnswersInEditMod(CBaseItem& item, bool& changed);
    bool StoreExplanationPane(CBaseItem& item, bool& changed);
    bool StoreUserAnswer(CBaseItem& item, bool& changed);
    bool IsUpdating() const { return m_bUpdating; }
    // The question the pane was loaded from, or null.
    CBaseItem* PaneItem() const;
    // The pane's fields tell of their changes and caret moves: a change opens a typing run, a caret moved
    // without one ends it (stored as a step of the history). The pane keeps no text undo of its own.
    void WatchPaneField(QWidget* field);
    void OnPaneFieldChanged(const QWidget* field, int caretLeft);
    // A cell of a table of the pane took a value: a step of its own, stored at once.
    void OnPaneCellChanged(const QAbstractItemView* table, const QModelIndex& cell);
    void OnPaneCaretMoved(const QWidget* field);
    // The focus went to another control of the window: a typing run in the field it left ends there.
    void OnPaneFocusMoved(const QWidget* now);
    // A command's change of a question's content, made since its copy before was taken, as a step of the
    // one history.
    void PushContentStep(CItemsArray2::SWholeChange step);
    // Where the run being stored changed the question: the field (or the cell), the view and its page.
    SCaretPlace RunPlace(const CBaseItem& item) const;
    // A command on the data sets of the calculated answer on show, as a step of the history.
    void ChangeDatasetsOnShow(const std::function<void(SCalculatedAnswerItem&)>& change);
    // A tool that reworks the texts of many questions at once: each question it changed is a step.
    void ReworkAsSteps(const std::function<void()>& rework);
    // The page that holds the answers a store moved is shown; the focus, caret and selection in a field of
    // a moved slot go with its answer.
    void ShowMovedAnswers(int page);
    // The same field of the slot on page that holds a moved answer now, for a field of the slot it was
    // typed into; null for a field of a slot that moved nothing there.
    QWidget* FieldOfMovedAnswer(const QWidget* field, int page,
                                const std::vector<std::pair<int, int>>& moved) const;

    // --- The hidden scratch views and the font action (Mainfrm_RichText.cpp) ---

    // Makes the hidden scratch views and editor, each with its own sheet (construction).
    void CreateScratchViews();
    // Sets only the given properties of the font (ERichFontProperty flags) on the selection of the
    // active editor; false without an active editor or actions module, or when nothing was set.
    bool ApplyFontToActiveEditor(unsigned properties, const lf::qt::SFontChoice& font);

    // --- The font name and size boxes (Mainfrm_FontBoxes.cpp) ---

    // The two boxes on the formatting toolbar, filled with the installed fonts (construction).
    void CreateFontBoxes();
    void KeepFontBoxesBeforeViewChapter();
    // The boxes follow the font at the caret of the editor.
    void WatchCaretStyle(lf::qt::RichViewEdit* editor);
    // The size box lists the sizes of the family, keeping its text.
    void SetFontSizeList(const QString& family);
    void cmbFontClick();
    void cmbFontSizeClick();
    // Enter in the size box applies the typed size; true when the key is taken.
    bool cmbFontSizeKeyDown(QKeyEvent* event);
    void OnCurTextStyleChanged(lf::qt::RichViewEdit* editor);
    void FocusBackToActiveEditor();
    // Bold, italic, underline, the paragraph alignments and the table buttons act on the active editor;
    // the toggles show the look at its caret (construction).
    void CreateFormattingCommands();
    void ShowCaretLooks(lf::qt::RichViewEdit* editor);
    // An editor shown in this window that is not read-only.
    bool TakesEdits(const lf::qt::RichViewEdit* editor) const;

    // --- Question commands (Mainfrm_QuestionCommands.cpp) ---

    // The kind menus of the edit toolbar and the bindings of the question commands (construction).
    void CreateQuestionCommandMenus();
    void m_NewRecordBtnClick();
    void m_DuplicateRecordBtnClick();
    // The items of the duplicate-to and convert-to menus: a copy of another kind appended, or the current
    // question converted in place after the user agreed. Both record undo entries: the duplicate one for
    // the question it appended (one for each question when a matching question becomes one multiple-choice
    // question per pair), the conversion one that keeps the question as it was, so that Undo brings it back
    // in its old kind.
    void DuplicateToKind(EQuestionType kind);
    void ConvertToKind(EQuestionType kind);
    void m_ConvertRecordDropDownBtnClick();
    // The common ending of the commands: the question pane shown (focus: the editor takes the focus), the
    // list window reloaded.
    void ShowQuestionAndSyncList(bool focus);

    // --- Hyperlinks and voice links (Mainfrm_Links.cpp) ---

    // The link buttons and menu items, the question view's jumps and the address watch of the main editor
    // (construction).
    void CreateLinkCommands();
    void WatchEditorForAddresses(lf::qt::RichViewEdit* editor);
    void m_pInsertHyperlinkBtnClick();
    void m_pVoiceCaptureBtnClick();
    // Edits the link at the caret of the active editor, or adds a web (voice false) or voice link.
    void RunLinkButton(bool voice);
    // The editor whose items the link commands change.
    lf::qt::RichViewEdit* TopLevelEditor(lf::qt::RichViewEdit* editor) const;
    // A link dialog for one command, with the open book's recording place.
    std::unique_ptr<class Tm_LinkValueFrm> MakeLinkDialog();
    void AddHyperlink(lf::qt::RichViewEdit* editor, bool voice);
    void EditHyperlink(lf::qt::RichViewEdit* editor);
    void RemoveHyperlink(lf::qt::RichViewEdit* editor);
    void SetLinkOnSelection(lf::qt::RichViewEdit* editor, const std::string& target);
    int GetJumpStyle(lf::qt::RichViewEdit* editor, int style);
    bool ConvertURLStyle(int oldStyle, int& newStyle, bool toHypertext);
    // Space, Enter, Tab, ";" or "," typed: the address before the caret becomes a link first.
    void DetectURLOnKey(lf::qt::RichViewEdit* editor, int key);
    // Plays an existing sound or video outside the Edit phase, hands web and mail addresses and existing
    // media or documents to the desktop, and refuses anything else with a log line and a beep.
    void OnURLJump(const std::string& target);
    bool IsPictureItem(lf::qt::RichViewEdit* editor) const;
    // Whether the item at the caret of the editor is a link: a run with a target or a hot picture.
    bool IsHyperlinkAtCaret(lf::qt::RichViewEdit* editor) const;
    bool IsExistingMediaLink(const std::string& target) const;

    // --- The Edit phase's editors and their docked frame (Mainfrm_Editing.cpp) ---

    // Builds the frame of a view for the current question (none where the pane has only the editor);
    // the previous frame goes first.
    void CreateEditFrame(EView view);
    // The main editor's, the chapter fields' and the Marked box's handlers (construction).
    void WireEditors();
    // Takes the editors' event watch and the frame down first when the window goes.
    void ReleaseEditorEvents();
    void DestroyEditFrame();
    void DockEditFrame(EView view);
    // Attaches the window's handlers to the controls the frame describes: its buttons, grade boxes, name
    // and number fields and rich editors; gives the focus to its first control.
    void WireEditFrame();
    void BindRichEditEvents(lf::qt::RichViewEdit* editor);
    // Rebuilds the frame when the kind, the view or the style differ from its last build.
    void RebuildEditFrameIfChanged(CBaseItem& item);
    void LoadQuestionPaneEditors(CBaseItem* item);
    void LoadAnswersPaneEditors(CBaseItem* item);
    void LoadExplanationPaneEditors(CBaseItem* item);
    bool StoreHeaderFrame(CBaseItem& item, bool& changed);
    bool StoreAnswersFrame(CBaseItem& item, bool& changed);
    bool StoreFeedbackFrame(CBaseItem& item, bool& changed);
    // Styles 0 and 1: the answer the main editor shows in the answers pane, and its store.
    void LoadFlashcardAnswer(CBaseItem& item);
    bool StoreFlashcardAnswer(CBaseItem& item, bool& changed);
    void m_DescriptionStrExit();
    void OnQuestionNameExit();
    void m_AnswerStrExit();
    void m_LayerStrExit();
    void m_RecordCategoryListExit();
    void m_AnswerStrEnter(lf::qt::RichViewEdit* editor);
    void m_RichEditEnter();
    void m_RecordCategoryListEnter();
    void OnEnterStr();
    void FormDeactivate();
    // The chapter-number field's keys; true when the key is dropped.
    bool m_LayerStrKeyPress(QKeyEvent* event);
    // The numeric fields' keys; true when the key is dropped.
    bool OnKeyPressLetInteger(QKeyEvent* event);
    bool OnKeyPressLetFloat(QKeyEvent* event);
    // Opens the editors' popup menu at a point of the screen, for the editor (none: the main editor).
    void ShowEditorPopupMenu(lf::qt::RichViewEdit* editor, const QPoint& globalPos);
    // The editors' popup menu items, enabled for the active editor and wired to their commands.
    void FillEditorPopupMenu(QMenu& menu);

    // --- Answer pages, units and calculations (Mainfrm_Paging.cpp) ---

    void ResetAnswerPaging();
    void UpdatePageButtons();
    void ShowAnswerSlots(CBaseItem& item);
    bool StoreAnswerSlots(CBaseItem& item, bool& changed);
    void LoadUnitFields(CBaseItem& item);
    bool StoreUnitFields(CBaseItem& item, bool& changed);
    void LoadCalculatedPage(CBaseItem& item);
    bool StoreCalculatedPage(CBaseItem& item, bool& changed);
    // Stores, then re-renders the content after a page or calculation command.
    void RerenderAnswers(bool focus);
    void PreviousAnswerPageClick();
    void NextAnswerPageClick();
    void AddAnswerPageClick();
    void DeleteAnswerPageClick();
    void PreviousUnitClick();
    void NextUnitClick();
    void AddUnitClick();
    void DeleteUnitClick();
    bool CheckCalculatedFormula();
    void CalculateNextPageClick();
    void CalculatePrevPageClick();
    void CalculateAddVariablesClick();
    void CalculateDeleteVariablesClick();
    void CalculateUpdateClick();
    void CalculateClick();
    // The calculated answer on show; null for another kind or a missing answer.
    SCalculatedAnswerItem* CalculatedAnswerOnShow();
    void m_MarkChekClick();

    // --- The paste menu's parse commands and Multiple Paste (Mainfrm_Parsers.cpp) ---

    // A clipboard parser run on the scratch editor's document.
    using PasteParser = std::function<SParseResult(lf::RichDocument&, const SPasteParseContext&)>;
    // The paste drop-down menu of the Paste button, with the parse commands wired (construction).
    void CreatePastePopupMenu();
    void m_pParsePasteMenuItemClick();
    void m_pParsePasteWithPreviewMenuItemClick();
    void Parse21Click();
    void ParseWithPreview21Click();
    void ParseDescriptions1Click();
    void ParseDescriptionWithPreview1Click();
    void m_pParseQuestionsandAnswersMBEMenuItemClick();
    void m_PasteArchiveBtnClick();
    // A parse command: the options dialog first when asked for (nothing more unless it closes with OK),
    // then the wrapper; a clipboard the parsers cannot read, or a failed parse, gives the parse message.
    void RunParseCommand(bool withPreview, bool (Tm_MainFrm::*wrapper)());
    // The parse preview dialog for one use; true when it closed with OK. For a whole exam it shows each
    // paragraph with the role the paste gives it.
    bool RunParsePreview(bool exam);
    // The wrappers of the four parsers; each answers its parser's result.
    bool ParsePasteQuestion() override;
    bool ParsePasteQuestionsAndAnswers();
    bool ParsePasteDescriptions();
    bool ParsePasteQuestionsAndAnswersMBE();
    // The frame they share: the editors stored, the updating flag set, the clipboard pasted into the
    // scratch editor and parsed, the question and the list shown again whenever questions were made or
    // changed, the flag restored.
    bool ParsePasteFrame(const PasteParser& parser);
    // Empties the scratch editor and puts the clipboard into it; false when it then holds nothing.
    bool PasteClipboardIntoScratchEditor() override;
    lf::RichDocument& ScratchDocument() override;

    // --- Screen capture (Mainfrm_Capture.cpp) ---

    // The capture button with its drop-down menu, the capture menu items (construction).
    void CreateCaptureCommands();
    // The four capture keys (Ctrl+Alt+D, W, C, R), taken from the window system so they work in every
    // program: registered when an Edit-phase session starts, released when a session of another phase
    // starts and when the window goes. A key that cannot be had is logged and left out.
    void RegisterHotKeys(bool unregisterFirst);
    void UnregisterHotKeys();
    // The window system's keys the capture keys are taken from, made on first use.
    lf::qt::GlobalKeys& CaptureKeyService();
    // A capture key pressed: a capture of its kind at 100 percent, no window hidden; nothing while a
    // capture or a long pass runs.
    void OnHotKey(int id);
    // A capture of the menu or the button: the windows hidden while the screen is taken; afterwards the
    // focus is back in the editor that took the picture.
    void RunMenuCapture(lf::pictures::ECaptureKind kind, int percent);
    // Takes the screen and inserts it at the caret of the target editor as one editing step, only while
    // the Edit phase shows a question pane; the editor the picture went into, null when none went in.
    lf::qt::RichViewEdit* InsertScreenCapture(lf::pictures::ECaptureKind kind, int percent);
    // Takes the picture of the kind; false when there is no window, the region was cancelled or nothing
    // could be taken.
    bool CaptureScreen(QWidget* owner, QImage& picture, lf::pictures::ECaptureKind kind);

    // --- Picture commands on the editor's text (Mainfrm_Pictures.cpp) ---

    // The picture and symbol buttons wired (construction).
    void CreatePictureCommands();
    // The editor the picture commands act on: the active one, or the focused one when none is recorded.
    lf::qt::RichViewEdit* PictureTargetEditor() const;
    void m_pTextToWmfClick();
    void m_pSavePicturesBtnClick();
    void m_pScaleBtnClick();
    void m_pSymbolBrnClick();
    // --- Quick Edit (Mainfrm_QuickEdit.cpp) ---

    // The Quick Edit form, made on first use.
    TEditorForm& EditorForm();
    // The field Quick Edit starts on: the highlighted answer row's in the answers view (the answers
    // field without a row), the explanation in its view, else the question.
    std::int32_t QuickEditStartField() const;
    // Quick Edit of the current question; Cancel after a change puts the question back as it was.
    void m_QuickEditBtnClick();
    // Edits a double-clicked editor's text in the Quick Edit form (Insert mode); true when it came back.
    bool ExternalEditorFrm(lf::qt::RichViewEdit* editor);
    void WatchDoubleClick(lf::qt::RichViewEdit* editor);
    // --- The book's history: Undo and Redo (Mainfrm_History.cpp) ---

    // Undo and Redo of the toolbar and the Edit menu bound (construction).
    void CreateHistoryCommands();
    void m_UndoBtnClick();
    void m_RedoBtnClick();
    // The book's latest change taken back, or the last one taken back done again, through the collection's
    // history, after a typing run in progress is stored as a step of its own; the window then shows the
    // question the step changed, with the caret in the field it changed.
    void TakeBackBookChange(bool redo);
    // After a step: the question shown (or, when the step took it away, the one the step changed) in view,
    // with the focus in the field or the cell the place names.
    void ShowAfterStep(std::int32_t shown, std::int32_t record, EView view, const SCaretPlace& place);
    // Undo and Redo of the toolbar, the Edit menu and the list window live exactly when they would act; run
    // where the history changes (its watcher), where a typing run opens or closes, and where the phase
    // or the book changes.
    void RefreshHistoryCommands();

    // --- The editors' clipboard, rich paste and the pictures of pasted pages (Mainfrm_Clipboard.cpp) ---

    // The edit commands bound, the rich paste of the main and scratch editors wired (construction).
    void CreateClipboardCommands();
    // An editor's paste event and its picture requests go through the main window.
    void BindRichPaste(lf::qt::RichViewEdit* editor);
    // The focused control; while a menu opened by keys shows, the one it gives the focus back to.
    QWidget* FocusedControl() const;
    // The focused plain field (a line or memo) of this window, else null.
    QWidget* GetFocusedEdit() const;
    // The focused rich-text editor of this window (never the hidden scratch editor), else null.
    lf::qt::RichViewEdit* GetFocusedRichEdit() const;
    void m_CutBtnClick();
    void m_CopyBtnClick();
    void m_PasteBtnClick();
    // Cut, Copy, Paste or Select All of the Edit menu and the toolbar on the focused text field.
    void RunOnFocusedField(lf::keys::ECommandKey command);
    // The clipboard's text into a plain field; the chapter-number field takes its digits and points only.
    void PasteIntoField(QLineEdit& field);
    // The clipboard into a text field by its road: a plain field's text, an editor's rich paste.
    void PasteInto(QWidget& field);
    // Cut, Copy, Paste or Select All by its key where the key table routes it from the focused control
    // (run is false: only whether it would take the key). False when the key is left to the control: a
    // text that is only read copies and selects by itself.
    bool RunTextCommand(lf::keys::ECommandKey command, QWidget* receiver, bool run);
    // The focused line, memo or rich editor of this window that the command keys act on, else null.
    QWidget* FocusedTextField() const;
    // The kind of control the command keys see in a control of this window.
    static lf::keys::EFocusKind FocusKindOf(const QWidget* control);
    // Where the focus is, and the focus given back there (or to the control of that name in its place)
    // after the pane shows another question.
    struct SFocusPlace
    {
        QPointer<QWidget> control;
        QString name;
        int index = 0; // among the shown controls of that name before it
        bool chosen = false;
        bool inWindow = false; // a control of this window had the focus
    };
    SFocusPlace FocusPlace() const;
    void ReturnFocus(const SFocusPlace& place);
    // The focus on the button of the view on show (else Next or Previous): a control that takes no typing.
    void FocusViewButton();
    void SelectAll1Click();
    void Clear1Click();
    // The Clear button: empties the main editor as one step that Undo takes back.
    void ToolButton1Click();

public:
    // The enabling of the six edit buttons by the focused field, the clipboard and the archive.
    void UpdateEditButtons();
    // The clipboard changed: archive what it holds, then the edit buttons.
    void OnClipboardChange();
    // Empties the cache of pictures fetched for imported HTML.
    void ClearImportedImageCache();
    // The picture loader of imported HTML: name is the source resolved against the page's folder. With
    // fetching (and the window's fetch switch) on, a picture fetched once per name; otherwise, or when
    // none can be had, the red-crossed placeholder of the size asked (23 x 22 without one).
    lf::SRichPicture RvHtmlImporterImageRequired2(const std::string& name, int width, int height, bool fetch);
    // Pictures of pasted HTML: a relative source is asked for in the folder the page names (its base, or
    // the address it was copied from).
    lf::RichPictureRequest PastedPictureRequest(const std::string& html);
    // Text zoom: every text style of the view's sheet grows by delta points (the view laid out again when
    // asked); the smallest size of the sheet, or -1 without text styles.
    void ShiftFontSizes(lf::qt::RichView* view, int delta, bool reformat);
    int GetMinFontSize(lf::qt::RichView* editor) const;

private:
    bool CanPasteToActiveEditor() const;
    void CaptureClipboardToArchive();
    // The paste event of the main window's editors: the rich paste with fetching on; true when the
    // editor's own paste is to follow.
    bool OnPasteRE(lf::qt::RichViewEdit* editor);
    void PasteRichText(lf::qt::RichViewEdit* editor, bool& doDefault);
    // The editor's own paste from the clipboard in force.
    void PasteDefault(lf::qt::RichViewEdit* editor);
    // The clipboard's HTML through the importer into the editor as one step; true when it inserted.
    bool ImportRichClipboard(lf::qt::RichViewEdit* editor);

    // --- Question style (Mainfrm_Store.cpp) ---

    void SetQuestionStyle(EQuestionStyle style);

    std::unique_ptr<Ui::Tm_MainFrm> ui;
    CPrefs& m_Prefs;
    // The frame docked in the Edit phase and what it was last built for.
    std::unique_ptr<TCBaseEditAnswerFrame> m_pEditFrame;
    struct SEditFrameFor
    {
        EQuestionType kind;
        EView view;
        EQuestionStyle style;
        bool operator==(const SEditFrameFor&) const = default;
    };
    std::optional<SEditFrameFor> m_EditFrameFor; // none before the first frame
    CFrameScroll* m_pFrameScroll = nullptr;      // in m_pFrameParent, owned by the form
    CEditorEvents* m_pEditorEvents = nullptr;    // owned by the window as its child
    lf::pages::SPagingState m_Paging;
    // Which grade boxes of the page on show the user changed since they were loaded (slots 1..5, then
    // the calculated answer's grade and its "Correct answer shows" box).
    std::array<bool, 7> m_GradeTouched{};
    bool m_bFontComboLock = false;
    QComboBox* cmbFont = nullptr;     // on the formatting toolbar, owned by it
    QComboBox* cmbFontSize = nullptr; // on the formatting toolbar, owned by it
    // The family the size box lists the sizes of; none before the first fill.
    std::optional<QString> m_FontSizeListFamily;
    CDataStorage& m_DataStorage;
    FormManager& m_FormManager;
    std::int32_t m_LastRecordCategoryIndex = 0;
    bool m_bUpdating = false;
    // Set while Undo or Redo stores the pane before its step: that store gives an unnamed question no name,
    // so Undo and Redo of a question's addition bring it back as it was added.
    bool m_bStoringBeforeStep = false;
    std::uint32_t m_ClockPauseTick = 0;
    bool m_bPhaseChosen = false;
    bool m_bClockPaused = false;
    bool m_bUpdateNavigationFailed = false;
    bool m_bUpdateCheckRunning = false;
    std::int32_t m_FlashAnswerRow = -1;
    bool m_bHintShown = false;
    std::int32_t m_WheelScrollLines = 3;
    std::int32_t m_HighlightedRow = 0;
    std::int32_t m_FontSizeStep = 0;
    bool m_bFetchPictures = true;
    int m_LastParseAdded = 0; // the questions the last parse command added, for its message
    // What the last parse left out, for the message after it: the paragraphs and what they were.
    int m_LastParseLeftOut = 0;
    std::vector<std::string> m_LastParseLeftOutWhat;
    CFormulaManager m_FormulaManager;
    // The paper of the run's last print (the book's or the score sheet's), where the next one starts; none
    // before the first, which starts on the printer's own.
    std::optional<lf::qt::SPaperChoice> m_PrintPaper;
    std::int32_t m_CalculatedPage = 0;
    std::unique_ptr<TTreeViewPopupForm> m_pTreeViewPopupForm;
    TEditorForm* m_pEditorForm = nullptr; // the Quick Edit form, owned by the window as its child
    std::unique_ptr<TMyComboBox> m_pBookComboBox;
    // The dialogs below are made when first opened.
    lf::qt::MadeOnFirstUse<Tm_pRestoreFrm> m_pRestoreFrm;
    lf::qt::MadeOnFirstUse<Tm_BooksFilterFrm> m_BooksFilterFrm;
    // Set while File > Open Book > Open in Default runs the Open command.
    bool m_bOpenInDefault = false;
    bool m_bCapturingScreen = false;
    // Set when the first embedded-answers question of the run is made: its warning shows once.
    bool m_bClozeWarningShown = false;
    // The kind menus of the edit toolbar's drop-down buttons (owned by the window).
    QMenu* m_pAddNewQuestionPopupMenu = nullptr;
    QMenu* m_pDuplicatePopupMenu = nullptr;
    QMenu* m_pConvertPopupMenu = nullptr;
    // The keys the window system gives the capture keys (made at the first registration), their
    // registration, and the capture button's menu (owned by the window).
    std::unique_ptr<lf::qt::GlobalKeys> m_pGlobalKeys;
    // Set while a capture key's capture runs (the region window waits for the user meanwhile).
    bool m_bHotKeyCapturing = false;
    std::unique_ptr<lf::pictures::CCaptureHotKeys> m_pHotKeys;
    QMenu* m_pCapturePopupMenu = nullptr;
    EView m_ActiveView = EView::Intro;
    bool m_bAutoPhaseChange = false;
    bool m_bFilterRestart = false;
    bool m_bRestartClock = false;
    bool m_bManualUpdateCheck = false;
    lf::qt::Timer m_pBackupTimer;
    lf::qt::Timer m_TestTimer;
    // The Flash hint: the delay before it, how long it stays, how long a click's feedback stays.
    lf::qt::Timer m_DelayBegoreShowHintTimer;
    lf::qt::Timer m_CorrectAnswerListTimer;
    lf::qt::Timer m_CorrectAnswerHintTimer;
    QMenu* m_pViewModePopupMenu = nullptr; // owned by the window
    QMenu* m_pREPopupMenu = nullptr;       // owned by the window, made on first use
    QMenu* m_pPastePopupMenu = nullptr;    // owned by the window
    lf::qt::MadeOnFirstUse<Tm_pHelpFrm> m_pHelpFrm;
    lf::qt::MadeOnFirstUse<Tm_pScaleFrm> m_pScaleFrm;
    lf::qt::MadeOnFirstUse<Tm_CategoryEditFrm> m_CategoryEditFrm;
    lf::qt::MadeOnFirstUse<Tm_TimerFrm> m_TimerFrm;
    // The hidden scratch views, each with a style sheet of its own: the storage makes plain search texts
    // and exports in the first, texts are joined in the second.
    lf::RichDocument m_RichViewTMP;
    lf::RichDocument m_RichViewTMP2;
    // The hidden scratch editor, in its own sheet: the clipboard parsers paste into it and the book-wide
    // picture rework uses it. Owned by the window, never shown.
    lf::qt::RichViewEdit* m_pRichViewEditTMP = nullptr;
    // The picture rework the storage runs over the book's texts in the two views above.
    CRichPictureRework m_PictureRework;
    // The rich-text editor that last got the focus, which the font, clipboard and link commands act on.
    lf::qt::RichViewEdit* m_pActiveRichEdit = nullptr;
    lf::qt::TrvActionsResource* m_pActionsResource = nullptr; // not owned
    std::unique_ptr<CStatusBarSink> m_pStatusSink;
    std::unique_ptr<CDesktopEventPump> m_pEventPump;
    std::unique_ptr<CDialogMessageSink> m_pMessageSink;
    IListWindow* m_pListWindow = nullptr; // not owned
    // The read-only view and the editor of the question pane, owned by the form.
    lf::qt::RichView* m_DescriptionViewStr = nullptr;
    lf::qt::RichViewEdit* m_DescriptionStr = nullptr;
    TCPlayerFrame* m_pPlayerFrame = nullptr; // owned by the pane's frame parent
    std::uint64_t m_PaneGeneration = 1;
    lf::display::CPaneTableRef m_pAnswerTable;
    lf::display::CPaneCellRef m_pHighlightedCell;
    bool m_bShown = false;
    CKeyHook* m_pKeyHook = nullptr; // owned by the window as its child
    // The record the pane was loaded from, by the index the undo history's entries use (an undo swap
    // replaces the question's object); -1 while the pane shows no question. Every store writes there,
    // whatever question the collection has made current since.
    std::int32_t m_PaneRecord = -1;
    // The typing run of the pane: open from a change of a field until its store.
    lf::history::CTypingRun m_TypingRun;
    // The history's count of entries pushed when the pane was last stored: every command stores first, so
    // an entry pushed since is the command's own.
    std::uint64_t m_RecordedAtStore = 0;
    // A store put a slot's answer at another number than the slot's (a slot past the answers becomes the
    // next answer): the pane shows the page that holds it, or the next store would add the answer once more.
    int m_PageOfMovedAnswer = -1;
    // The slots on the page whose typed answer a store moved, with the number of the answer that holds it
    // now: a field of such a slot that has the focus hands it to the same field of the answer's slot.
    std::vector<std::pair<int, int>> m_MovedSlots;
    // Where the open run changed the pane last: the field's object name and, in a table, the cell.
    SCaretPlace m_RunPlace;
    // A store of the pane is being made: a cell it takes from an open cell editor is part of it.
    bool m_bStoringPane = false;
    // The new-version check: the request of the last check, the notification kept for the run, and the
    // page and time limit (settings of the build; tests point them at a server of their own).
    std::unique_ptr<lf::qt::HttpClient> m_pUpdateBrowser;
    std::unique_ptr<Tm_NewVersionNotification> m_NewVersionNotification;
    std::string m_VersionPageUrl;
    int m_UpdateTimeoutMs = 0;
};
