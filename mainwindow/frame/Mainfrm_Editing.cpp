// The Edit phase's editors: the frame docked beside the main editor for the view, the question style and
// the kind (made by MakeEditFrame), wired through the controls it describes; loading each pane into the
// editors and the frame's fields (FrameFields); the field-exit road that stores at once and tells the list
// window; the active editor, the chapter-number keys and the editors' popup menu.
#include "editing/frames/EditorText.h"
#include "editing/frames/FrameFactory.h"
#include "editing/frames/FrameFields.h"
#include "mainwindow/frame/Mainfrm.h"
#include "mainwindow/rules/AnswerSlots.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/items/Grades.h"
#include "model/support/Log.h"
#include "platform/qt/EventRules.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/qt/TypedTextValidator.h"
#include "platform/richtext/RichTextOps.h"
#include "ui_Mainfrm.h"
#include "windows/keys/CommandKeyEvents.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <tuple>
#include <unordered_map>

using lf::qt::ToQString;
using lf::qt::ToStdString;

// Enter, exit, keys and the popup menu of the editors and fields the main window watches, as the
// handlers of the window expect them: an exit is a focus change inside the window, not a switch to
// another window or a popup. The popup menu opens on a right click (which reaches an editor's viewport),
// on the Menu key and on Shift+F10 (at the caret).
class CEditorEvents final : public QObject
{
public:
    struct SHandlers
    {
        std::function<void()> enter;
        std::function<void()> exit;
        std::function<bool(QKeyEvent*)> keyPress; // true drops the key
        std::function<void(QPoint)> popup;
    };
    explicit CEditorEvents(QObject* parent) : QObject(parent) {}

    void Watch(QObject* object, SHandlers handlers)
    {
        if (!object)
            return;
        if (auto* area = qobject_cast<QAbstractScrollArea*>(object); area && handlers.popup)
            Install(area->viewport(), {nullptr, nullptr, nullptr, handlers.popup});
        Install(object, std::move(handlers));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto found = m_Handlers.find(watched);
        if (found == m_Handlers.end())
            return false;
        const SHandlers& handlers = found->second;
        switch (event->type())
        {
        case QEvent::FocusIn:
            if (handlers.enter)
                handlers.enter();
            break;
        case QEvent::FocusOut:
        {
            // Another window, a popup or the menu bar opened by keys has the focus for a while: it comes
            // back to the field, which the user has not left.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (handlers.exit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason &&
                reason != Qt::MenuBarFocusReason)
                handlers.exit();
            break;
        }
        case QEvent::KeyPress:
            if (handlers.popup && IsPopupKey(static_cast<QKeyEvent*>(event)))
            {
                handlers.popup(CaretOnScreen(watched));
                return true;
            }
            if (handlers.keyPress)
                return handlers.keyPress(static_cast<QKeyEvent*>(event));
            break;
        case QEvent::ContextMenu:
            if (handlers.popup)
            {
                handlers.popup(static_cast<QContextMenuEvent*>(event)->globalPos());
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Install(QObject* object, SHandlers handlers)
    {
        m_Handlers[object] = std::move(handlers);
        object->installEventFilter(this);
        connect(object, &QObject::destroyed, this, [this](QObject* gone) { m_Handlers.erase(gone); });
    }

    // The Menu key or Shift+F10: the keys that open a popup menu where the caret is.
    static bool IsPopupKey(const QKeyEvent* event)
    {
        const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
        return (event->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
               (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
    }
    static QPoint CaretOnScreen(QObject* watched)
    {
        if (auto* text = qobject_cast<QTextEdit*>(watched))
            return text->viewport()->mapToGlobal(text->cursorRect().bottomLeft());
        auto* widget = static_cast<QWidget*>(watched);
        return widget->mapToGlobal(widget->rect().center());
    }

    std::unordered_map<QObject*, SHandlers> m_Handlers;
};

// The scroll area of the frame area. Above or below the editor the frame asks for the height it needs;
// a frame wider than the pane scrolls across, its scroll bar adding its own height, and a pane too short
// for the frame and the editor makes it scroll up and down, so that no field of the frame is cut off a
// small window.
class CFrameScroll final : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;

    // Whether the frame's height decides the height of the frame area (else the area takes the pane).
    void SetKeepsFrameHeight(bool keeps)
    {
        m_bKeepsFrameHeight = keeps;
        FitHeight();
    }
    QSize sizeHint() const override
    {
        const QSize hint = QScrollArea::sizeHint();
        return m_bKeepsFrameHeight && widget() ? QSize(hint.width(), FrameHeight()) : hint;
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QScrollArea::resizeEvent(event);
        if (event->size().width() != event->oldSize().width())
            FitHeight();
    }

private:
    int FrameHeight() const
    {
        const bool across = widget()->minimumSizeHint().width() > width();
        return widget()->sizeHint().height() + (across ? horizontalScrollBar()->sizeHint().height() : 0);
    }
    void FitHeight()
    {
        QWidget* area = parentWidget();
        if (!m_bKeepsFrameHeight || !widget() || !area)
            return;
        // No fixed smallest height: in a pane too short for the frame and the editor the layout shares the
        // room out, where a fixed one would leave the editor lying over the frame's scroll bars.
        area->setMinimumHeight(0);
        area->setMaximumHeight(FrameHeight());
        updateGeometry();
    }

    bool m_bKeepsFrameHeight = false;
};

namespace
{

// The character a key event types, with Enter, Escape and Backspace as their control codes.
char32_t TypedChar(const QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return U'\r';
    case Qt::Key_Escape:
        return 27;
    case Qt::Key_Backspace:
        return 8;
    default:
        break;
    }
    const QString text = event->text();
    return text.isEmpty() ? 0 : static_cast<char32_t>(text.at(0).unicode());
}

// A command key goes where the table routes it from a text field: on to the field (its own command on its
// text) or nowhere. None for a key that is no command key: the filters decide on it.
std::optional<bool> CommandKeyPasses(const QKeyEvent* event)
{
    const std::optional<lf::keys::ECommandKey> command = lf::keys::CommandKeyOfEvent(*event);
    if (!command)
        return std::nullopt;
    return lf::keys::RouteCommandKey(*command, lf::keys::EFocusKind::TextField) !=
           lf::keys::EKeyTarget::Nothing;
}

// Keys that only move or select, and Tab that leaves the field: the filters of typed characters leave
// them alone.
bool IsNavigationKey(const QKeyEvent* event)
{
    const int key = event->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab)
        return true;
    return event->text().isEmpty() && key != Qt::Key_Return && key != Qt::Key_Enter &&
           key != Qt::Key_Escape && key != Qt::Key_Backspace;
}

// Another key with Ctrl (an editing key of the field's own, as Ctrl+Backspace): the number fields' digit
// filter lets it through to the field, as it does the keys that move the caret. Ctrl+Enter stays the
// filter's.
bool IsControlKey(const QKeyEvent* event)
{
    return (event->modifiers() & Qt::ControlModifier) && event->key() != Qt::Key_Return &&
           event->key() != Qt::Key_Enter;
}

// The right Ctrl key is held. Without native scan codes a Ctrl key counts as the left one.
bool RightCtrlDown(const QKeyEvent*)
{
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------
// Frame build and docking

void Tm_MainFrm::ReleaseEditorEvents()
{
    delete m_pEditorEvents;
    m_pEditorEvents = nullptr;
    DestroyEditFrame();
}

void Tm_MainFrm::WireEditors()
{
    m_pEditorEvents = new CEditorEvents(this);
    m_pEditorEvents->Watch(m_DescriptionStr,
                           {[this] { m_RichEditEnter(); }, [this] { m_DescriptionStrExit(); }, nullptr,
                            [this](QPoint pos) { ShowEditorPopupMenu(nullptr, pos); }});
    m_pEditorEvents->Watch(ui->m_LayerStr,
                           {[this] { OnEnterStr(); }, [this] { m_LayerStrExit(); },
                            [this](QKeyEvent* event) { return m_LayerStrKeyPress(event); }, nullptr});
    lf::qt::TakeOnlyTypedChars(
        *ui->m_LayerStr,
        [](char32_t c) { return lf::pages::LayerKey(c, false, false) == lf::pages::ELayerKey::Pass; });
    m_pEditorEvents->Watch(
        ui->m_RecordCategoryList,
        {[this] { m_RecordCategoryListEnter(); }, [this] { m_RecordCategoryListExit(); }, nullptr, nullptr});
    connect(ui->m_MarkChek, &QCheckBox::clicked, this, [this] { m_MarkChekClick(); });
    m_DescriptionStr->setUndoRedoEnabled(false);
    WatchPaneField(m_DescriptionStr);
    WatchPaneField(ui->m_LayerStr);
    // Held by the editors' watcher, so that it ends before the window's fields go.
    connect(qApp, &QApplication::focusChanged, m_pEditorEvents,
            [this](QWidget*, QWidget* now) { OnPaneFocusMoved(now); });
    ui->m_pFrameParent->hide();
}

void Tm_MainFrm::DestroyEditFrame()
{
    // A field leaving with its frame stores nothing: what the pane held was stored before (the pane is
    // shown anew), and the book may have changed since.
    const lf::qt::ScopedFlag updating(m_bUpdating);
    if (m_pFrameScroll)
        m_pFrameScroll->takeWidget();
    if (m_pEditFrame && m_pActiveRichEdit && m_pEditFrame->isAncestorOf(m_pActiveRichEdit))
        m_pActiveRichEdit = m_DescriptionStr;
    m_pEditFrame.reset();
    ui->m_pFrameParent->hide();
}

void Tm_MainFrm::CreateEditFrame(EView view)
{
    DestroyEditFrame();
    CBaseItem* item = m_DataStorage.GetItemsPtr2()->GetCurrentItem();
    if (!item)
        return;
    const EQuestionStyle style = m_Prefs.GetQuestionStyle();
    const EPhase phase = m_DataStorage.GetPhase();
    m_EditFrameFor = SEditFrameFor{item->GetQuestionType(), view, style};
    // The player of the other phases belongs to the question display.
    const std::optional<EEditFrame> kind =
        PhaseTraitsOf(phase).editsBook
            ? lf::pages::ChooseEditFrame(view, phase, style, item->GetQuestionType())
            : std::nullopt;
    if (!kind)
        return;
    m_pEditFrame = MakeEditFrame(*kind, m_Prefs);
    if (!m_pEditFrame)
        return;
    m_pEditFrame->setObjectName("m_pEditFrame");
    DockEditFrame(view);
    WireEditFrame();
    KeepFontBoxesBeforeViewChapter();
}

void Tm_MainFrm::DockEditFrame(EView view)
{
    if (!m_pFrameScroll)
    {
        // The frame area's layout also holds the player of the other phases.
        QLayout* layout = ui->m_pFrameParent->layout();
        if (!layout)
        {
            layout = new QVBoxLayout(ui->m_pFrameParent);
            layout->setContentsMargins(0, 0, 0, 0);
        }
        m_pFrameScroll = new CFrameScroll(ui->m_pFrameParent);
        m_pFrameScroll->setObjectName("m_pFrameScroll");
        m_pFrameScroll->setWidgetResizable(true);
        m_pFrameScroll->setFrameShape(QFrame::NoFrame);
        // The frame's fields take the focus (and are scrolled into view); the area itself is no stop of
        // Tab, where keys would go to nothing the user sees.
        m_pFrameScroll->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(m_pFrameScroll);
    }
    // The frame's panel goes above the editor in the question pane, below it in the explanation pane and
    // takes the whole pane in the answers pane.
    QBoxLayout* pane = ui->m_pQuestionPaneLayout;
    pane->removeWidget(ui->m_pFrameParent);
    const int editorIndex = pane->indexOf(m_DescriptionStr);
    if (view == EView::Question)
        pane->insertWidget(editorIndex, ui->m_pFrameParent, 0);
    else
        pane->insertWidget(pane->indexOf(m_DescriptionViewStr) + 1, ui->m_pFrameParent,
                           view == EView::Answers ? 1 : 0);
    m_pFrameScroll->setWidget(m_pEditFrame.get());
    if (view == EView::Answers)
    {
        ui->m_pFrameParent->setMinimumHeight(0);
        ui->m_pFrameParent->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    m_pFrameScroll->SetKeepsFrameHeight(view != EView::Answers);
    m_pEditFrame->show();
    ui->m_pFrameParent->show();
}

void Tm_MainFrm::BindRichEditEvents(lf::qt::RichViewEdit* editor)
{
    if (!editor)
        return;
    m_pEditorEvents->Watch(editor,
                           {[this, editor] { m_AnswerStrEnter(editor); }, [this] { m_AnswerStrExit(); },
                            nullptr, [this, editor](QPoint pos) { ShowEditorPopupMenu(editor, pos); }});
    WatchEditorForAddresses(editor);
    WatchCaretStyle(editor);
    WatchDoubleClick(editor);
    BindRichPaste(editor);
}

void Tm_MainFrm::WireEditFrame()
{
    const SFrameControls& controls = m_pEditFrame->Controls();
    // Focus is given before the editors are bound, so no enter handler runs for it. A rich editor that
    // starts with it is the active editor.
    if (QWidget* first = controls.firstFocus)
    {
        if (first->isVisibleTo(this))
            first->setFocus();
        if (auto* editor = qobject_cast<lf::qt::RichViewEdit*>(first))
            m_pActiveRichEdit = editor;
    }
    // In the order of EFrameButton.
    static constexpr std::array<void (Tm_MainFrm::*)(), kFrameButtonCount> kButtonHandlers = {
        &Tm_MainFrm::PreviousAnswerPageClick,
        &Tm_MainFrm::AddAnswerPageClick,
        &Tm_MainFrm::DeleteAnswerPageClick,
        &Tm_MainFrm::NextAnswerPageClick,
        &Tm_MainFrm::PreviousUnitClick,
        &Tm_MainFrm::AddUnitClick,
        &Tm_MainFrm::DeleteUnitClick,
        &Tm_MainFrm::NextUnitClick,
        &Tm_MainFrm::CalculateNextPageClick,
        &Tm_MainFrm::CalculatePrevPageClick,
        &Tm_MainFrm::CalculateAddVariablesClick,
        &Tm_MainFrm::CalculateDeleteVariablesClick,
        &Tm_MainFrm::CalculateUpdateClick,
        &Tm_MainFrm::CalculateClick,
    };
    for (std::size_t b = 0; b < kFrameButtonCount; ++b)
        if (QAbstractButton* button = controls.buttons[b])
            connect(button, &QAbstractButton::clicked, this,
                    [this, handler = kButtonHandlers[b]] { (this->*handler)(); });
    // A grade box the user changes is written back; loads run while the window updates.
    const std::array<QComboBox*, std::tuple_size_v<decltype(m_GradeTouched)>> gradeBoxes = {
        controls.answerSlots[0].grade, controls.answerSlots[1].grade, controls.answerSlots[2].grade,
        controls.answerSlots[3].grade, controls.answerSlots[4].grade, controls.calculated.grade,
        controls.calculated.shows,
    };
    for (std::size_t k = 0; k < gradeBoxes.size(); ++k)
        if (gradeBoxes[k])
            connect(gradeBoxes[k], &QComboBox::currentIndexChanged, this,
                    [this, k]
                    {
                        if (!m_bUpdating)
                            m_GradeTouched[k] = true;
                    });
    if (QWidget* name = controls.Field(EFrameField::Name))
        m_pEditorEvents->Watch(name, {nullptr, [this] { OnQuestionNameExit(); }, nullptr, nullptr});
    // A number field takes what its key filter lets a user type, by keys and by every other road alike.
    for (QLineEdit* box : controls.wholeNumbers)
    {
        m_pEditorEvents->Watch(
            box, {nullptr, nullptr, [this](QKeyEvent* e) { return OnKeyPressLetInteger(e); }, nullptr});
        lf::qt::TakeOnlyTypedChars(*box, [](char32_t c)
                                   { return lf::pages::NumericKeyPasses(c, false, false, false); });
    }
    for (QLineEdit* box : controls.decimalNumbers)
    {
        m_pEditorEvents->Watch(
            box, {nullptr, nullptr, [this](QKeyEvent* e) { return OnKeyPressLetFloat(e); }, nullptr});
        lf::qt::TakeOnlyTypedChars(*box, [](char32_t c)
                                   { return lf::pages::NumericKeyPasses(c, false, false, true); });
    }
    // The answer format is chosen from its list only.
    if (controls.calculated.format)
        controls.calculated.format->setEditable(false);
    for (lf::qt::RichViewEdit* editor : controls.richEditors)
        BindRichEditEvents(editor);
    for (QWidget* field : m_pEditFrame->findChildren<QWidget*>())
        WatchPaneField(field);
}

void Tm_MainFrm::RebuildEditFrameIfChanged(CBaseItem& item)
{
    if (m_EditFrameFor != SEditFrameFor{item.GetQuestionType(), m_ActiveView, m_Prefs.GetQuestionStyle()})
        CreateEditFrame(m_ActiveView);
}

// ---------------------------------------------------------------------------------------------------------
// Pane loaders

void Tm_MainFrm::LoadQuestionPaneEditors(CBaseItem* item)
{
    if (!item || m_ActiveView != EView::Question)
        return;
    RebuildEditFrameIfChanged(*item);
    SetXMLToRE(item->GetQuestionText(), m_DescriptionStr->Document(), true, true, true);
    PaneRebuilt();
    m_DescriptionStr->Format();
    if (m_Prefs.GetQuestionStyle() != EQuestionStyle::Moodle ||
        !LoadFrameFields(m_pEditFrame.get(), EView::Question, *item))
        return;
    m_pEditFrame->SetQuestionContext(m_DataStorage.GetFileName(), std::to_string(item->GetID()));
}

void Tm_MainFrm::LoadAnswersPaneEditors(CBaseItem* item)
{
    if (!item)
        return;
    const EQuestionStyle style = m_Prefs.GetQuestionStyle();
    RebuildEditFrameIfChanged(*item);
    if (IsFlashcardStyle(style))
    {
        LoadFlashcardAnswer(*item);
        return;
    }
    if (!m_pEditFrame)
        return;
    const SKindTraits& kind = KindTraitsOf(item->GetQuestionType());
    if (!(kind.formulaAnswers && m_CalculatedPage != 1))
        UpdatePageButtons();
    if (kind.formulaAnswers)
        LoadCalculatedPage(*item);
    else
    {
        LoadFrameFields(m_pEditFrame.get(), EView::Answers, *item);
        ShowAnswerSlots(*item);
        if (kind.units)
            LoadUnitFields(*item);
    }
}

void Tm_MainFrm::LoadExplanationPaneEditors(CBaseItem* item)
{
    if (!item)
        return;
    RebuildEditFrameIfChanged(*item);
    SetXMLToRE(item->GetGeneralFeedback(), m_DescriptionStr->Document(), true, true, true);
    PaneRebuilt();
    m_DescriptionStr->Format();
    LoadFrameFields(m_pEditFrame.get(), EView::Explanation, *item);
}

// The Flashcard styles edit the credited answer of the kinds that have one to type: multiple choice,
// short answer and numerical. Other kinds show nothing to edit there.
void Tm_MainFrm::LoadFlashcardAnswer(CBaseItem& item)
{
    ClearRichView(m_DescriptionStr->Document(), true);
    const SKindTraits& kind = KindTraitsOf(item.GetQuestionType());
    const bool editable = kind.flashcardAnswer;
    m_DescriptionStr->setReadOnly(!editable);
    if (kind.inEveryStyle && FindFirstCreditedAnswer(item) < 0)
    {
        if (item.GetAnswerCount() == 0)
        {
            SAnswerItem created;
            created.Correct = "1";
            if (!item.AddAnswer(created))
                WriteLog(
                    "Tm_MainFrm::OnStorageAnswersInEditMod - ERROR, pMultipleChoiceItem->AddAnswer(Answer) "
                    "== false");
        }
        else
        {
            lf::qt::MessageDlg("There are no right answers.", lf::qt::MsgKind::Warning,
                               lf::qt::MsgButtons::Ok);
            SAnswerItem* first = nullptr;
            if (item.GetAnswer(0, first))
                first->Correct = "1";
            m_DataStorage.GetItemsPtr2()->SetModified(true);
        }
    }
    SAnswerItem* answer = nullptr;
    const int shown = editable ? lf::display::EditedFlashcardAnswer(item) : -1;
    if (shown >= 0 && item.GetAnswer(shown, answer))
    {
        SetXMLToRE(answer->AnswerText, m_DescriptionStr->Document(), true, true, true);
    }
    else if (kind.inEveryStyle)
        WriteLog(
            "Tm_MainFrm::OnStorageAnswersInEditMod - ERROR, pMultipleChoiceItem->GetAnswerByIndex(...1) == "
            "false");
    PaneRebuilt();
    m_DescriptionStr->Format();
}

bool Tm_MainFrm::StoreFlashcardAnswer(CBaseItem& item, bool& changed)
{
    const SKindTraits& kind = KindTraitsOf(item.GetQuestionType());
    if (!kind.flashcardAnswer)
        return true;
    const int edited = lf::display::EditedFlashcardAnswer(item);
    if (edited < 0)
    {
        SAnswerItem created;
        created.Correct = "1";
        if (!item.AddAnswer(created))
        {
            WriteLog("Tm_MainFrm::OnStorageAnswersInEditMod - ERROR, pMultipleChoiceItem->AddAnswer(Answer) "
                     "== false");
            return false;
        }
        changed = true;
    }
    SAnswerItem* answer = nullptr;
    if (!item.GetAnswer(edited < 0 ? item.GetAnswerCount() - 1 : edited, answer))
    {
        WriteLog("Tm_MainFrm::OnStorageAnswersInEditMod - ERROR, pMultipleChoiceItem->GetAnswerByIndex(...1) "
                 "== false");
        return false;
    }
    if (kind.inEveryStyle && !IsCreditedGrade(answer->Correct))
    {
        answer->Correct = "1";
        changed = true;
    }
    std::string text;
    if (!kind.plainAnswers)
    {
        if (!lf::editing::ReadEditorText(m_DescriptionStr, answer->AnswerText, text))
            return false;
    }
    else
        GetControlText(m_DescriptionStr->Document(), text, true, false);
    if (answer->AnswerText != text)
    {
        answer->AnswerText = text;
        changed = true;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Frame stores

bool Tm_MainFrm::StoreHeaderFrame(CBaseItem& item, bool& changed)
{
    return StoreFrameFields(m_pEditFrame.get(), EView::Question, item, changed).value_or(false);
}

bool Tm_MainFrm::StoreAnswersFrame(CBaseItem& item, bool& changed)
{
    const std::optional<bool> fields = StoreFrameFields(m_pEditFrame.get(), EView::Answers, item, changed);
    if (!fields)
        return true;
    const SFrameControls& controls = m_pEditFrame->Controls();
    if (controls.calculated.formula)
        return StoreCalculatedPage(item, changed);
    return *fields && (!controls.HasSlots() || StoreAnswerSlots(item, changed)) &&
           StoreUnitFields(item, changed);
}

bool Tm_MainFrm::StoreFeedbackFrame(CBaseItem& item, bool& changed)
{
    return StoreFrameFields(m_pEditFrame.get(), EView::Explanation, item, changed).value_or(true);
}

// ---------------------------------------------------------------------------------------------------------
// Field exits, entering an editor, deactivation

void Tm_MainFrm::m_DescriptionStrExit()
{
    switch (m_ActiveView)
    {
    case EView::Question:
        StoreEditsAndNotifyList(EFormEvent::QuestionChanged);
        break;
    case EView::Answers:
        // In the other styles the answers are edited in the frame, not here.
        if (IsFlashcardStyle(m_Prefs.GetQuestionStyle()))
            StoreEditsAndNotifyList(EFormEvent::AnswersChanged);
        break;
    case EView::Explanation:
        StoreEditsAndNotifyList(EFormEvent::ExplanationChanged);
        break;
    default:
        break;
    }
}

void Tm_MainFrm::OnQuestionNameExit()
{
    StoreEditsAndNotifyList(EFormEvent::NameChanged);
}

void Tm_MainFrm::m_AnswerStrExit()
{
    StoreEditsAndNotifyList(EFormEvent::AnswersChanged);
}

void Tm_MainFrm::m_LayerStrExit()
{
    StoreEditsAndNotifyList(EFormEvent::LayerChanged);
}

void Tm_MainFrm::m_RecordCategoryListExit()
{
    StoreEditsAndNotifyList(EFormEvent::ChapterChanged);
}

void Tm_MainFrm::m_RichEditEnter()
{
    m_pActiveRichEdit = m_DescriptionStr;
    UpdateEditButtons();
    // Entering shows the caret's look as the frame editors do: the caret may sit in text of the same
    // look as before, which tells the boxes nothing.
    OnCurTextStyleChanged(m_DescriptionStr);
}

void Tm_MainFrm::m_AnswerStrEnter(lf::qt::RichViewEdit* editor)
{
    SyncListView(EFormEvent::ShowAnswers, true);
    m_pActiveRichEdit = editor;
    UpdateEditButtons();
    OnCurTextStyleChanged(editor);
}

void Tm_MainFrm::OnEnterStr()
{
    SyncListView(EFormEvent::ShowLayer, true);
    UpdateEditButtons();
}

void Tm_MainFrm::m_RecordCategoryListEnter()
{
    SyncListView(EFormEvent::ShowChapter, true);
}

void Tm_MainFrm::FormDeactivate()
{
    const SPhaseTraits& phase = PhaseTraits();
    if (!phase.editsBook && !(phase.storesTypedEdits && m_ActiveView == EView::Explanation))
        return;
    OnStorageData();
    UpdateEditButtons();
}

// ---------------------------------------------------------------------------------------------------------
// Keys and the popup menu

bool Tm_MainFrm::m_LayerStrKeyPress(QKeyEvent* event)
{
    // A paste lets in what typing would: the digits and points of the text.
    if (lf::keys::CommandKeyOfEvent(*event) == lf::keys::ECommandKey::Paste &&
        lf::keys::RouteCommandKey(lf::keys::ECommandKey::Paste, lf::keys::EFocusKind::TextField) ==
            lf::keys::EKeyTarget::Control)
    {
        PasteIntoField(*ui->m_LayerStr);
        return true;
    }
    if (const std::optional<bool> passes = CommandKeyPasses(event))
        return !*passes;
    if (IsNavigationKey(event) || (event->modifiers() & Qt::ControlModifier && !RightCtrlDown(event)))
        return false;
    const char32_t key = TypedChar(event);
    const bool leftCtrl = (event->modifiers() & Qt::ControlModifier) != 0;
    switch (lf::pages::LayerKey(key, leftCtrl, RightCtrlDown(event)))
    {
    case lf::pages::ELayerKey::EndEntry:
        StoreEditsAndNotifyList(EFormEvent::LayerChanged);
        return false;
    case lf::pages::ELayerKey::Pass:
        return false;
    case lf::pages::ELayerKey::Drop:
        return true;
    }
    return false;
}

bool Tm_MainFrm::OnKeyPressLetInteger(QKeyEvent* event)
{
    if (const std::optional<bool> passes = CommandKeyPasses(event))
        return !*passes;
    if (IsNavigationKey(event) || IsControlKey(event))
        return false;
    return !lf::pages::NumericKeyPasses(TypedChar(event), (event->modifiers() & Qt::ControlModifier) != 0,
                                        RightCtrlDown(event), false);
}

bool Tm_MainFrm::OnKeyPressLetFloat(QKeyEvent* event)
{
    if (const std::optional<bool> passes = CommandKeyPasses(event))
        return !*passes;
    if (IsNavigationKey(event) || IsControlKey(event))
        return false;
    return !lf::pages::NumericKeyPasses(TypedChar(event), (event->modifiers() & Qt::ControlModifier) != 0,
                                        RightCtrlDown(event), true);
}

void Tm_MainFrm::ShowEditorPopupMenu(lf::qt::RichViewEdit* editor, const QPoint& globalPos)
{
    m_pActiveRichEdit = editor ? editor : m_DescriptionStr;
    if (!m_pREPopupMenu)
    {
        m_pREPopupMenu = new QMenu(this);
        m_pREPopupMenu->setObjectName("m_pREPopupMenu");
    }
    // The items of the last opening go (the menu owns them); the new ones are enabled for this one.
    m_pREPopupMenu->clear();
    FillEditorPopupMenu(*m_pREPopupMenu);
    m_pREPopupMenu->popup(globalPos);
}

void Tm_MainFrm::FillEditorPopupMenu(QMenu& menu)
{
    // Each item acts on the editor active when it is chosen, and on none when there is none.
    const auto item = [&](const char* name, const char* caption, auto run)
    {
        QAction* action = menu.addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this,
                [this, run]
                {
                    if (m_pActiveRichEdit)
                        run(*m_pActiveRichEdit);
                });
        return action;
    };
    using Editor = lf::qt::RichViewEdit;
    QAction* selectAll = item("m_SelectAllMenu", "Select All", [](Editor& e) { e.SelectAll(); });
    menu.addSeparator();
    QAction* cut = item("m_CutMenu", "Cut", [](Editor& e) { e.cut(); });
    QAction* copy = item("m_CopyMenu", "Copy", [](Editor& e) { e.copy(); });
    QAction* paste = item("m_PasteMenu", "Paste", [](Editor& e) { e.paste(); });
    menu.addSeparator();
    QAction* print = item("m_PrintMenu", "Print", [this](Editor&) { m_PrintBtnClick(); });
    menu.addSeparator();
    QAction* addLink = item("m_pAddHyperlinkPopupMenuItem", "Add Hyperlink",
                            [this](Editor& e) { AddHyperlink(&e, /*voice=*/false); });
    QAction* addVoice = item("m_pAddVoicePopupMenuItem", "Add Voice",
                             [this](Editor& e) { AddHyperlink(&e, /*voice=*/true); });
    QAction* editLink =
        item("m_pEditHyperlinkPopupMenuItem", "Edit Hyperlink", [this](Editor& e) { EditHyperlink(&e); });
    QAction* removeLink = item("m_pRemoveHyperlinkPopupMenuItem", "Remove Hyperlink",
                               [this](Editor& e) { RemoveHyperlink(&e); });
    const bool active = m_pActiveRichEdit != nullptr;
    selectAll->setEnabled(active);
    cut->setEnabled(active && m_pActiveRichEdit->HasSelection());
    copy->setEnabled(cut->isEnabled());
    paste->setEnabled(active && m_pActiveRichEdit->canPaste());
    print->setEnabled(true);
    editLink->setEnabled(active && IsHyperlinkAtCaret(m_pActiveRichEdit));
    removeLink->setEnabled(editLink->isEnabled());
    addLink->setEnabled(!removeLink->isEnabled());
    addVoice->setEnabled(addLink->isEnabled());
}
