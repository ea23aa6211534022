// The main window's keyboard and wheel hook: an application-wide event filter that turns each key and
// wheel event into a snapshot of the window, asks the key rules and carries out their actions, and the
// navigation buttons' own key handlers.
#include "editing/frames/Baseeditanswerframe.h"
#include "mainwindow/frame/Mainfrm.h"
#include "mainwindow/rules/KeyRules.h"
#include "mainwindow/rules/QuestionPane.h"
#include "model/items/Datatypes.h"
#include "platform/qt/RichView.h"
#include "platform/qt/Toolbars.h"
#include "ui_Mainfrm.h"
#include "windows/KeyRouting.h"
#include "windows/keys/CommandKeyEvents.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

using namespace lf::keys;

namespace
{

// The key as the edit frames take it.
SShortcutKey ShortcutKeyOf(const SKeySnapshot& s)
{
    return {static_cast<std::uint8_t>(s.alt), static_cast<std::uint8_t>(s.ctrl), 0,
            static_cast<std::uint16_t>(s.key)};
}

// The key code of a key event. The numeric keypad's digits have codes of their own (96 for "0" to 105
// for "9"), so that no rule meant for the digits of the main row takes them.
int KeyCodeOfEvent(const QKeyEvent& key)
{
    constexpr int kKeyNumpad0 = 96;
    const int qtKey = key.key();
    if ((key.modifiers() & Qt::KeypadModifier) && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return kKeyNumpad0 + (qtKey - Qt::Key_0);
    return KeyCodeOfQt(qtKey);
}

// A control that takes typed text: a field or a text editor that is not read-only.
bool TakesTyping(const QObject* control)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(control))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(control))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(control))
        return !plain->isReadOnly();
    return false;
}

// A control that turns a typed character into a change: one that takes typing, a list that opens its
// cell's editor with it or a box that chooses the entry it starts.
bool TakesCharacters(const QObject* control)
{
    return TakesTyping(control) || qobject_cast<const QAbstractItemView*>(control) ||
           qobject_cast<const QComboBox*>(control) || qobject_cast<const QAbstractSpinBox*>(control);
}

// A control that acts on Space or Enter itself.
bool TakesSpaceAndEnter(const QWidget* control)
{
    return qobject_cast<const QAbstractButton*>(control) || TakesCharacters(control);
}

// An Alt key with a character: a menu's letter, or nothing. Such a key is never typed into an editor,
// whether a menu took it or not.
bool AltCharacter(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers mods = key.modifiers();
    return (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) && !key.text().isEmpty() &&
           key.text().front().isPrint();
}

// Ctrl+Tab or Ctrl+Shift+Tab in an editor that types Tab (an essay's answer, the panes of the Edit phase):
// the way out of it by keyboard alone. Gives the direction, forwards true; none for any other key.
std::optional<bool> LeavesByCtrlTab(const QObject* control, const QKeyEvent& key)
{
    const Qt::KeyboardModifiers mods = key.modifiers();
    if (!(mods & Qt::ControlModifier) || (mods & Qt::AltModifier) ||
        (key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab))
        return std::nullopt;
    const auto* text = qobject_cast<const QTextEdit*>(control);
    if (!text || text->isReadOnly() || text->tabChangesFocus())
        return std::nullopt;
    return key.key() == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
}

// Undo or Redo of a command key; none for any other key.
std::optional<ECommandKey> HistoryKeyOf(const QKeyEvent& key)
{
    const std::optional<ECommandKey> command = CommandKeyOfEvent(key);
    if (command == ECommandKey::Undo || command == ECommandKey::Redo)
        return command;
    return std::nullopt;
}

// Cut, Copy, Paste or Select All of a command key; none for any other key.
std::optional<ECommandKey> TextCommandKeyOf(const QKeyEvent& key)
{
    const std::optional<ECommandKey> command = CommandKeyOfEvent(key);
    if (command == ECommandKey::Cut || command == ECommandKey::Copy || command == ECommandKey::Paste ||
        command == ECommandKey::SelectAll)
        return command;
    return std::nullopt;
}

// The text field a key sent to the control goes to: the control itself, or the line of a spin box.
QWidget* TextFieldOfKey(QObject* watched)
{
    QObject* field = qobject_cast<QAbstractSpinBox*>(watched) ? watched->findChild<QLineEdit*>() : watched;
    return TakesTyping(field) ? static_cast<QWidget*>(field) : nullptr;
}

} // namespace

// Sees every key and wheel event of the application. An event that the widget it was sent to ignores
// travels on to the parents, through this filter again: the hook acts only at the first receiver.
class CKeyHook final : public QObject
{
public:
    explicit CKeyHook(Tm_MainFrm& main) : QObject(&main), m_Main(main) { qApp->installEventFilter(this); }
    ~CKeyHook() override { qApp->removeEventFilter(this); }

    std::uint64_t m_Decisions = 0;
    // The widget the key on its way was sent to, while the rules decide on it.
    const QObject* m_Receiver = nullptr;
    // The widget the user moved the focus to last, by Tab, an arrow or a click; none once the window
    // moved the focus itself.
    const QObject* m_ChosenFocus = nullptr;
    // The control that had the focus last, the menu bar aside: the one the menu bar gives it back to.
    QPointer<QWidget> m_LastControl;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::FocusIn && watched->isWidgetType())
        {
            NoteFocus(watched, static_cast<QFocusEvent*>(event)->reason());
            return false;
        }
        if (type == QEvent::KeyRelease || type == QEvent::MouseButtonPress ||
            type == QEvent::MouseButtonRelease)
        {
            // Another input event: what comes next is a new event, wherever it lies in memory.
            m_LastEvent = nullptr;
            return false;
        }
        if (type != QEvent::KeyPress && type != QEvent::ShortcutOverride && type != QEvent::Wheel)
            return false;
        if (!watched->isWidgetType())
            return false;
        // The same event on its way on: up to the parents when a widget ignored it, or handed on by a
        // widget to one of its parts (a scroll area gives the wheel to its scroll bar).
        const auto timestamp = static_cast<QInputEvent*>(event)->timestamp();
        if (event == m_LastEvent && type == m_LastType && timestamp == m_LastTimestamp)
            return false;
        m_LastEvent = event;
        m_LastType = type;
        m_LastTimestamp = timestamp;

        if (type == QEvent::Wheel)
        {
            auto* wheel = static_cast<QWheelEvent*>(event);
            m_WheelRest += wheel->angleDelta().y();
            const int notches = m_WheelRest / 120;
            m_WheelRest -= notches * 120;
            ++m_Decisions;
            return m_Main.ApplicationMessageHook(EInput::Wheel, 0, notches, wheel->modifiers(), false);
        }
        auto* key = static_cast<QKeyEvent*>(event);
        // Undo and Redo are the book's one history from every control of the main window; in the fields
        // of the other windows (dialogs, the list window) Ctrl+Y redoes as Ctrl+Shift+Z does.
        if (const std::optional<ECommandKey> history = HistoryKeyOf(*key))
        {
            auto* widget = static_cast<QWidget*>(watched);
            if (widget->window() == &m_Main && !OtherModal() &&
                RouteCommandKey(*history, m_Main.FocusKindOf(widget)) == EKeyTarget::Command)
            {
                if (type == QEvent::KeyPress)
                    *history == ECommandKey::Undo ? m_Main.m_UndoBtnClick() : m_Main.m_RedoBtnClick();
                event->accept();
                return true;
            }
            // The fields of the other windows redo by every Redo key of the table (the key scheme of some
            // desktops gives them Ctrl+Shift+Z alone).
            QWidget* field = TextFieldOfKey(watched);
            if (*history == ECommandKey::Redo && field &&
                RouteCommandKey(ECommandKey::Redo, EFocusKind::ListTextField) == EKeyTarget::Control)
            {
                if (type == QEvent::KeyPress)
                    RunOnTextField(field, ECommandKey::Redo);
                event->accept();
                return true;
            }
        }
        // Cut, Copy, Paste and Select All in the main window act where the table routes them.
        if (const std::optional<ECommandKey> command = TextCommandKeyOf(*key);
            command && static_cast<QWidget*>(watched)->window() == &m_Main && !OtherModal() &&
            m_Main.RunTextCommand(*command, static_cast<QWidget*>(watched), type == QEvent::KeyPress))
        {
            event->accept();
            return true;
        }
        // A toolbar's overflow button opens its menu of the commands cut off by Space, Enter and Down.
        if (lf::qt::IsOverflowButton(*watched) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier &&
            (key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter ||
             key->key() == Qt::Key_Down))
            return false;
        if (const std::optional<bool> forwards = LeavesByCtrlTab(watched, *key);
            forwards && static_cast<QWidget*>(watched)->window() == &m_Main)
        {
            if (type == QEvent::KeyPress)
                LeaveEditor(*forwards);
            event->accept();
            return true;
        }
        // What the hook leaves of an Alt key with a character goes to no editor as text.
        const bool keepFromEditor =
            type == QEvent::KeyPress && AltCharacter(*key) && TakesCharacters(watched);
        const int code = KeyCodeOfEvent(*key);
        if (code == 0)
            return keepFromEditor;
        const Qt::KeyboardModifiers mods = key->modifiers();
        const EInput input =
            (mods & Qt::AltModifier) && !(mods & Qt::ControlModifier) ? EInput::SysKeyDown : EInput::KeyDown;
        const QScopedValueRollback<const QObject*> receiver(m_Receiver, watched);
        if (type == QEvent::ShortcutOverride)
        {
            // Keys the hook takes win over menu mnemonics and shortcuts; the key press follows.
            if (m_Main.ApplicationMessageHook(input, code, 0, mods, true))
            {
                event->accept();
                return true;
            }
            return false;
        }
        ++m_Decisions;
        if (m_Main.ApplicationMessageHook(input, code, 0, mods, false))
        {
            event->accept();
            return true;
        }
        return keepFromEditor;
    }

private:
    // A modal window other than the main window is open.
    bool OtherModal() const
    {
        const QWidget* modal = QApplication::activeModalWidget();
        return modal && modal != &m_Main;
    }

    // The way out of an editor passes over the toolbars: in the font boxes, letters typed for the text
    // would choose another font for it, with the focus in a corner far from where the user looks.
    void LeaveEditor(bool forwards)
    {
        const QWidget* from = QApplication::focusWidget();
        for (int step = 0; step < kMaxToolbarStops; ++step)
        {
            m_Main.focusNextPrevChild(forwards);
            const QWidget* now = QApplication::focusWidget();
            if (!now || now == from || !OnToolbar(*now))
                return;
        }
    }
    static bool OnToolbar(const QWidget& widget)
    {
        for (const QWidget* w = &widget; w; w = w->parentWidget())
            if (qobject_cast<const QToolBar*>(w))
                return true;
        return false;
    }
    // More stops than all toolbars together offer to Tab.
    static constexpr int kMaxToolbarStops = 32;

    void NoteFocus(QObject* widget, Qt::FocusReason reason)
    {
        if (!qobject_cast<QMenuBar*>(widget))
            m_LastControl = static_cast<QWidget*>(widget);
        switch (reason)
        {
        case Qt::MouseFocusReason:
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
            m_ChosenFocus = widget;
            break;
        case Qt::ActiveWindowFocusReason:
        case Qt::PopupFocusReason:
            // The focus coming back to where it was after a dialog or a menu.
            if (widget != m_ChosenFocus)
                m_ChosenFocus = nullptr;
            break;
        default:
            m_ChosenFocus = nullptr;
            break;
        }
    }

    Tm_MainFrm& m_Main;
    const QEvent* m_LastEvent = nullptr;
    QEvent::Type m_LastType = QEvent::None;
    quint64 m_LastTimestamp = 0;
    int m_WheelRest = 0;
};

// The key handlers of the navigation buttons, on the buttons themselves.
class CNavigationKeys final : public QObject
{
public:
    explicit CNavigationKeys(Tm_MainFrm& main) : QObject(&main), m_Main(main) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const int code = KeyCodeOfQt(static_cast<QKeyEvent*>(event)->key());
        Ui::Tm_MainFrm& ui = *m_Main.ui;
        bool swallowed = false;
        if (event->type() == QEvent::KeyPress)
            // Right on Next and Left on Previous keep the focus, so that their release clicks them.
            swallowed = m_Main.m_QAXBtnKeyDown(code) || (watched == ui.m_NextBtn && code == kKeyRight) ||
                        (watched == ui.m_PrevBtn && code == kKeyLeft);
        else if (watched == ui.m_NextBtn)
            swallowed = m_Main.m_NextBtnKeyUp(code);
        else if (watched == ui.m_PrevBtn)
            swallowed = m_Main.m_PrevBtnKeyUp(code);
        else
            swallowed = m_Main.m_QAXBtnsKeyUp(static_cast<QWidget*>(watched), code);
        if (swallowed)
            event->accept();
        return swallowed;
    }

private:
    Tm_MainFrm& m_Main;
};

void Tm_MainFrm::InstallKeyHook()
{
    m_pKeyHook = new CKeyHook(*this);
    auto* buttons = new CNavigationKeys(*this);
    for (QWidget* button :
         {ui->m_PrevBtn, ui->m_QuestionBtn, ui->m_AnswerBtn, ui->m_ExplainBtn, ui->m_NextBtn})
        button->installEventFilter(buttons);
}

QWidget* Tm_MainFrm::FocusedControl() const
{
    QWidget* focused = QApplication::focusWidget();
    // A menu opened by keys (Alt, F10, a menu's letter) puts the focus on the menu bar while it shows.
    if (qobject_cast<QMenuBar*>(focused) && m_pKeyHook)
        return m_pKeyHook->m_LastControl;
    return focused;
}

std::uint64_t Tm_MainFrm::KeyHookDecisions() const
{
    return m_pKeyHook ? m_pKeyHook->m_Decisions : 0;
}

lf::qt::RichView* Tm_MainFrm::PaneView(const char* name) const
{
    return std::string_view(name) == "m_DescriptionStr" ? m_DescriptionStr : m_DescriptionViewStr;
}

SKeySnapshot Tm_MainFrm::KeySnapshot() const
{
    SKeySnapshot s;
    s.phase = m_DataStorage.GetPhase();
    s.activeView = m_ActiveView;
    s.questionFormat = static_cast<std::uint8_t>(m_Prefs.m_QAX_TYPE_LEARN);
    s.viewMode = m_Prefs.GetQuestionStyle();
    s.mainWindowActive = QApplication::activeWindow() == this && !QApplication::activePopupWidget();
    s.listWindowActive = m_Prefs.m_bListFormActive && m_pListWindow && m_pListWindow->IsListVisible();
    s.sessionPanelVisible = ui->m_SessionView->isVisibleTo(this);
    s.editFrameDocked = m_pEditFrame != nullptr;

    const QWidget* focus = QApplication::focusWidget();
    if (const lf::qt::RichView* editor = PaneView("m_DescriptionStr"))
    {
        s.editorVisible = editor->isVisible();
        s.editorFocused = focus == editor;
    }
    if (const lf::qt::RichView* view = PaneView("m_DescriptionViewStr"))
    {
        s.readOnlyViewVisible = view->isVisible();
        s.readOnlyViewFocused = focus == view;
    }
    if (const auto* text = qobject_cast<const QTextEdit*>(focus))
        s.editableRichTextFocused = !text->isReadOnly();

    // A key sent to another widget than the focused one (to a window of its own) is not the button's.
    const QObject* receiver = m_pKeyHook ? m_pKeyHook->m_Receiver : nullptr;
    const bool buttonFocused = (!receiver || receiver == focus) && (qobject_cast<const QPushButton*>(focus) ||
                                                                    qobject_cast<const QToolButton*>(focus));
    const bool chosen = m_pKeyHook && focus && m_pKeyHook->m_ChosenFocus == focus;
    s.pushButtonFocused = buttonFocused && chosen;
    s.unchosenButtonFocused = buttonFocused && !chosen;
    s.focusTakesSpaceAndEnter = TakesSpaceAndEnter(focus) && !s.unchosenButtonFocused;
    s.prevBtnFocused = focus == ui->m_PrevBtn;
    s.nextBtnFocused = focus == ui->m_NextBtn;
    s.questionBtnFocused = focus == ui->m_QuestionBtn;
    s.answerBtnFocused = focus == ui->m_AnswerBtn;
    s.explainBtnFocused = focus == ui->m_ExplainBtn;
    s.prevBtnEnabled = ui->m_PrevBtn->isEnabled();
    s.questionBtnVisible = ui->m_QuestionBtn->isVisible();
    s.answerBtnVisible = ui->m_AnswerBtn->isVisible();
    s.explainBtnVisible = ui->m_ExplainBtn->isVisible();

    if (const CBaseItem* item = m_DataStorage.GetItemsPtr2()->GetCurrentItem())
    {
        s.typedAnswer = KindTraitsOf(item->GetQuestionType()).typedAnswer;
        s.oneLineAnswer = KindTraitsOf(item->GetQuestionType()).oneLineAnswer;
    }
    s.rowCount = AnswerTableRowCount();
    s.answerTable = s.rowCount > 0;
    s.highlightedRow = m_HighlightedRow;
    return s;
}

bool Tm_MainFrm::ApplicationMessageHook(EInput input, int key, int notches, Qt::KeyboardModifiers modifiers,
                                        bool dryRun)
{
    // A modal dialog owns the keyboard: nothing is done behind it.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this)
        return false;
    SKeySnapshot s = KeySnapshot();
    s.input = input;
    s.key = key;
    s.notches = notches;
    s.ctrl = modifiers & Qt::ControlModifier;
    s.alt = modifiers & Qt::AltModifier;
    if (input != EInput::Wheel)
        s.command = CommandKeyOf(key, s.ctrl, modifiers & Qt::ShiftModifier, s.alt);
    s.focusKind = FocusKindOf(FocusedControl());
    SKeyDecision decision = DecideKey(s);
    if (dryRun)
    {
        // The edit frame's table tells without acting whether it takes the key; a key it leaves goes on
        // through the rules, and to the menus' letters when no rule takes it.
        while (decision.conditional && decision.actions.back().kind == EKeyAction::FrameShortcut &&
               !(m_pEditFrame && FrameKeyAction(m_pEditFrame->Kind(), ShortcutKeyOf(s)).Taken()))
        {
            s.frameDeclined = true;
            decision = DecideKey(s);
        }
        return decision.handled || decision.conditional;
    }
    // A conditional action that answers false lets the search go on past its rule.
    while (true)
    {
        for (const SKeyAction& action : decision.actions)
        {
            const bool took = RunKeyAction(action, s);
            if (decision.conditional && &action == &decision.actions.back())
            {
                if (took)
                    return true;
                (action.kind == EKeyAction::FrameShortcut ? s.frameDeclined : s.listDeclined) = true;
            }
        }
        if (!decision.conditional)
            return decision.handled;
        decision = DecideKey(s);
    }
}

bool Tm_MainFrm::RunKeyAction(const SKeyAction& action, const SKeySnapshot& s)
{
    switch (action.kind)
    {
    case EKeyAction::SaveBook:
        SaveBook(false, false);
        return true;
    case EKeyAction::OpenBook:
        m_OpenBookBtnClick();
        return true;
    case EKeyAction::ListPaste:
        return m_pListWindow && m_pListWindow->PasteShortcut();
    case EKeyAction::ListSelectAll:
        return m_pListWindow && m_pListWindow->SelectAllRows();
    case EKeyAction::FrameShortcut:
        return m_pEditFrame && m_pEditFrame->HandleShortcutKey(ShortcutKeyOf(s));
    case EKeyAction::ClickView:
    {
        QPushButton* buttons[] = {ui->m_QuestionBtn, ui->m_AnswerBtn, ui->m_ExplainBtn};
        m_QAXBtnsClick(buttons[std::clamp(action.arg, 0, 2)]);
        return true;
    }
    case EKeyAction::FocusEditor:
        if (lf::qt::RichView* editor = PaneView("m_DescriptionStr"))
            editor->setFocus();
        return true;
    case EKeyAction::FocusPane:
        if (QWidget* pane = PaneFocusTarget(); pane && pane->isVisibleTo(this))
            pane->setFocus();
        return true;
    case EKeyAction::StoreTypedAnswer:
        OnStorageData();
        return true;
    case EKeyAction::FocusViewButton:
    {
        QPushButton* buttons[] = {ui->m_QuestionBtn, ui->m_AnswerBtn, ui->m_ExplainBtn};
        buttons[std::clamp(action.arg, 0, 2)]->setFocus();
        return true;
    }
    case EKeyAction::EditMove:
    {
        // The focus stays on the control that had it, so that what is typed next goes where the user
        // typed before, not into the next question's text.
        const SFocusPlace place = FocusPlace();
        if (MoveBy(action.arg))
        {
            OnUpdateForm(EViewPart::Pane, true);
            // A key typed in the list window leaves that window active.
            SyncListView(ListSyncCode(m_ActiveView), place.control != nullptr);
            ReturnFocus(place);
            // A frame built for the question gives its first control the focus once it shows.
            QTimer::singleShot(0, this, [this, place] { ReturnFocus(place); });
        }
        return true;
    }
    case EKeyAction::StudyMove:
        // A clock that has run out ends the chapter before any move, backwards too, so that no answer
        // changes once the time is over and the question on show stays the current one.
        if (m_DataStorage.GetItemsPtr2()->IsTimeUp() || MoveBy(action.arg))
            AdvanceAfterAnswer();
        return true;
    case EKeyAction::NewQuestion:
        m_NewRecordBtnClick();
        return true;
    case EKeyAction::DuplicateQuestion:
        m_DuplicateRecordBtnClick();
        return true;
    case EKeyAction::ChooseRow:
        HighlightAnswerRow(AnswerRowHit(action.arg));
        return true;
    case EKeyAction::RecordRow:
        RecordAnswerChoice(AnswerRowHit(action.arg));
        return true;
    case EKeyAction::FlashFeedback:
        ShowFlashFeedback(AnswerRowHit(action.arg));
        return true;
    case EKeyAction::PressPanelButton:
    {
        // The focused button of the panel, as in a dialog; else its default button.
        auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
        if (!button || !ui->m_SessionView->isAncestorOf(button))
            button = ui->m_StartSessionBtn;
        if (button->isVisible() && button->isEnabled())
            button->click();
        return true;
    }
    case EKeyAction::PressFocusedButton:
        if (auto* button = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
            button && button->isEnabled())
            button->click();
        return true;
    case EKeyAction::ScrollUp:
    case EKeyAction::ScrollDown:
    case EKeyAction::ScrollToTop:
        for (lf::qt::RichView* view : {static_cast<lf::qt::RichView*>(m_DescriptionViewStr),
                                       static_cast<lf::qt::RichView*>(m_DescriptionStr)})
        {
            if (action.kind == EKeyAction::ScrollDown)
                ScrollViewDown(view);
            else if (action.kind == EKeyAction::ScrollUp)
                ScrollViewUp(view);
            else
                ScrollViewToTop(view);
        }
        return true;
    }
    return true;
}

Tm_MainFrm::SFocusPlace Tm_MainFrm::FocusPlace() const
{
    SFocusPlace place;
    QWidget* focused = QApplication::focusWidget();
    if (!focused || focused->window() != this)
        return place;
    place.control = focused;
    place.inWindow = true;
    place.name = focused->objectName();
    for (QWidget* same : ui->m_MainView->findChildren<QWidget*>(place.name))
    {
        if (same == focused)
            break;
        place.index += same->isHidden() ? 0 : 1;
    }
    place.chosen = m_pKeyHook && m_pKeyHook->m_ChosenFocus == focused;
    return place;
}

void Tm_MainFrm::ReturnFocus(const SFocusPlace& place)
{
    QWidget* target = place.control;
    // A frame built anew for the next question's kind has a control of that name in its place (shown
    // with the frame, which may not show yet).
    if (!target || target->isHidden())
    {
        target = nullptr;
        int index = 0;
        for (QWidget* same : ui->m_MainView->findChildren<QWidget*>(place.name))
            if (!place.name.isEmpty() && !same->isHidden() && index++ == place.index)
                target = same;
    }
    if (!target || !target->isEnabled() || target->isHidden() || target->focusPolicy() == Qt::NoFocus)
    {
        // The question shown has no such control (a frame of another kind): the focus goes where typing
        // changes nothing, the button of the view on show, never into a text the user did not choose.
        if (place.inWindow)
            FocusViewButton();
        return;
    }
    if (QApplication::focusWidget() == target)
        return;
    target->setFocus(Qt::OtherFocusReason);
    if (m_pKeyHook && place.chosen)
        m_pKeyHook->m_ChosenFocus = target;
}

void Tm_MainFrm::FocusViewButton()
{
    QPushButton* const buttons[] = {ui->m_QuestionBtn, ui->m_AnswerBtn, ui->m_ExplainBtn};
    const auto view = static_cast<std::size_t>(std::clamp(static_cast<int>(m_ActiveView), 0, 2));
    for (QWidget* button : {static_cast<QWidget*>(buttons[view]), static_cast<QWidget*>(ui->m_NextBtn),
                            static_cast<QWidget*>(ui->m_PrevBtn)})
        if (button->isVisibleTo(this) && button->isEnabled())
        {
            if (QApplication::focusWidget() != button)
                button->setFocus(Qt::OtherFocusReason);
            return;
        }
    // No button to stand on: the window itself, which takes no typing.
    if (QWidget* focused = QApplication::focusWidget(); focused && focused->window() == this)
        focused->clearFocus();
}

bool Tm_MainFrm::MoveBy(int count)
{
    OnStorageData();
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    int moved = 0;
    for (int i = 0; i < std::abs(count); ++i)
    {
        if (!(count > 0 ? items.Next() : items.Prev()))
            break;
        ++moved;
    }
    return moved > 0;
}

// The first cell of an answer-table row of the read-only view, as a click on it would hit it.
lf::qt::SRichHit Tm_MainFrm::AnswerRowHit(int row) const
{
    lf::qt::SRichHit hit;
    if (m_pAnswerTable.Document() != &m_DescriptionViewStr->Document())
        return hit;
    hit.table = m_pAnswerTable.Item();
    hit.row = row;
    hit.col = 0;
    return hit;
}

int Tm_MainFrm::AnswerTableRowCount() const
{
    const lf::RichTable* table = AnswerTable();
    return table ? table->RowCount() : 0;
}

// --- The navigation buttons' keys ---

bool Tm_MainFrm::m_QAXBtnKeyDown(int key)
{
    return key == kKeyUp || key == kKeyDown;
}

bool Tm_MainFrm::m_QAXBtnsKeyUp(QWidget* button, int key)
{
    if (key == kKeyLeft || key == kKeyRight)
    {
        static_cast<QPushButton*>(button)->click();
        return true;
    }
    return key == kKeyUp || key == kKeyDown;
}

bool Tm_MainFrm::m_NextBtnKeyUp(int key)
{
    if (key != kKeyRight)
        return false;
    m_NextBtnClick();
    return true;
}

bool Tm_MainFrm::m_PrevBtnKeyUp(int key)
{
    if (key != kKeyLeft)
        return false;
    m_PrevBtnClick();
    return true;
}
