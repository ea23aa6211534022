// Storing what the user typed into the current question before every move, save, phase or style change:
// the typed answer in Test phase, the panes of the Edit phase with the chapter number and the chapter,
// and the Marked box in every phase. A field is written only when it differs; a write stamps the
// modifier and the time, rebuilds the search text and marks the book modified. The question style
// switch follows, as it stores first and then shows the book again. A store that wrote something has the
// list window refill the question's row once (a field exit: the field's cell).
#include "editing/frames/Baseeditanswerframe.h"
#include "mainwindow/frame/Mainfrm.h"
#include "mainwindow/rules/AnswerTables.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/items/Grades.h"
#include "model/support/Log.h"
#include "platform/qt/EventRules.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/richtext/RichTextOps.h"
#include "ui_Mainfrm.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>

#include <memory>
#include <utility>
#include <vector>

namespace display = lf::display;

namespace
{

constexpr const char* kUnnamed = "Unnamed";

// Writes a value into a field when it differs; changed records the write.
void StoreIfDifferent(const std::string& current, const std::string& value,
                      void (CBaseItem::*set)(std::string), CBaseItem& item, bool& changed)
{
    if (current == value)
        return;
    (item.*set)(value);
    changed = true;
}

// An editor's text as stored text, written when it says something else than the field: a field kept as
// HTML or plain text that the editor shows unedited is not rewritten just because the editor writes XML.
void StoreTextIfEdited(const std::string& current, const lf::RichDocument& editor,
                       void (CBaseItem::*set)(std::string), CBaseItem& item, bool& changed)
{
    std::string text;
    GetXMLFormRE(text, editor);
    if (text == current)
        return;
    std::string normalised = current;
    if (NormalizeTextToXML(normalised) && normalised == text)
        return;
    (item.*set)(std::move(text));
    changed = true;
}

// A value still being typed into a cell of a frame's table is taken into the table before a store reads
// it; the redraw after the store would otherwise drop it with the cell editor.
void CommitOpenCellEditors(QWidget* frame)
{
    if (!frame)
        return;
    for (QAbstractItemView* table : frame->findChildren<QAbstractItemView*>())
    {
        const QModelIndex cell = table->currentIndex();
        if (QWidget* editor = cell.isValid() ? table->indexWidget(cell) : nullptr)
            emit table->itemDelegateForIndex(cell)->commitData(editor);
    }
}

} // namespace

CBaseItem* Tm_MainFrm::PaneItem() const
{
    if (!m_DataStorage.IsBookLoaded() || m_PaneRecord < 0)
        return nullptr;
    return m_DataStorage.GetItemsPtr2()->GetRecord(m_PaneRecord);
}

namespace
{

lf::history::FieldId FieldIdOf(const QWidget* field)
{
    return reinterpret_cast<lf::history::FieldId>(field);
}

// The list of a combo box is a view of the box's own: the box tells of its choices.
bool InComboBox(const QWidget& widget)
{
    for (const QWidget* up = widget.parentWidget(); up; up = up->parentWidget())
        if (qobject_cast<const QComboBox*>(up))
            return true;
    return false;
}

} // namespace

// How a control of the pane is recorded: every control of the docked frame comes through here when the
// frame is wired, so a new control of a kind below (a text, line, combo box, check box or table) is a step
// of the history with nothing more to do. A control of another kind gets a branch that tells a typing run
// of its changes (OnPaneFieldChanged and OnPaneCaretMoved) or stores at once (StoreEditsAndNotifyList) from
// the signal of its model or document, never from the key or click that usually makes the change; its
// store then reads it into the question (the frame stores, StoreFrameFields), so the step holds it.
void Tm_MainFrm::WatchPaneField(QWidget* field)
{
    if (auto* text = qobject_cast<QTextEdit*>(field))
    {
        // The book's history takes back what is typed here; the editor keeps no undo of its own.
        text->setUndoRedoEnabled(false);
        connect(text->document(), &QTextDocument::contentsChange, this,
                [this, text](int position, int removed, int added)
                {
                    OnPaneFieldChanged(text, lf::history::CaretAfterChange(position, removed, added,
                                                                           text->textCursor().position()));
                });
        connect(text, &QTextEdit::cursorPositionChanged, this, [this, text] { OnPaneCaretMoved(text); });
        connect(text, &QTextEdit::selectionChanged, this, [this, text] { OnPaneCaretMoved(text); });
    }
    else if (auto* line = qobject_cast<QLineEdit*>(field))
    {
        // The line's caret stands where the change left it when the line tells of the change.
        connect(line, &QLineEdit::textChanged, this,
                [this, line] { OnPaneFieldChanged(line, line->cursorPosition()); });
        connect(line, &QLineEdit::cursorPositionChanged, this, [this, line] { OnPaneCaretMoved(line); });
        connect(line, &QLineEdit::selectionChanged, this, [this, line] { OnPaneCaretMoved(line); });
    }
    else if (auto* box = qobject_cast<QComboBox*>(field))
    {
        // A choice made is a step of its own, stored at once.
        if (box != ui->m_RecordCategoryList)
            connect(box, &QComboBox::activated, this,
                    [this] { StoreEditsAndNotifyList(EFormEvent::AnswersChanged); });
    }
    else if (auto* check = qobject_cast<QAbstractButton*>(field); check && check->isCheckable())
        connect(check, &QAbstractButton::clicked, this,
                [this] { StoreEditsAndNotifyList(EFormEvent::AnswersChanged); });
    else if (auto* table = qobject_cast<QAbstractItemView*>(field); table && !InComboBox(*table))
    {
        // A value a cell takes is told by the table's model, whatever road it took there.
        connect(table->model(), &QAbstractItemModel::dataChanged, this,
                [this, table](const QModelIndex& cell) { OnPaneCellChanged(table, cell); });
    }
}

void Tm_MainFrm::OnPaneCellChanged(const QAbstractItemView* table, const QModelIndex& cell)
{
    if (m_bUpdating)
        return;
    m_RunPlace = {};
    m_RunPlace.field = table->objectName().toStdString();
    m_RunPlace.row = cell.row();
    m_RunPlace.column = cell.column();
    // A store that takes the value from an open cell editor records it itself.
    if (m_bStoringPane)
        return;
    StoreEditsAndNotifyList(EFormEvent::AnswersChanged);
}

void Tm_MainFrm::OnPaneFieldChanged(const QWidget* field, int caretLeft)
{
    if (m_bUpdating)
        return;
    const bool runWasOpen = m_TypingRun.IsOpen();
    // A change of a second field while a run is open is the other half of a move between fields (a drop
    // takes the text out of the field it came from): it belongs to the run, and the run ends with it, so
    // what is typed next, where the moved text was, is a step of its own.
    const bool secondField = runWasOpen && m_TypingRun.Field() != FieldIdOf(field);
    m_TypingRun.Changed(FieldIdOf(field), caretLeft);
    if (!runWasOpen)
        RefreshHistoryCommands();
    if (secondField)
        QTimer::singleShot(0, this,
                           [this]
                           {
                               if (m_TypingRun.IsOpen())
                                   StoreAndNotifyList(nullptr, EFormEvent::RowChanged);
                           });
    // The field typed into: Undo and Redo of the run bring the caret back there. The line of a spin or
    // combo box is the box itself.
    const QWidget* parent = field->parentWidget();
    if (qobject_cast<const QAbstractSpinBox*>(parent) || qobject_cast<const QComboBox*>(parent))
        field = parent;
    m_RunPlace = {};
    m_RunPlace.field = field->objectName().toStdString();
}

void Tm_MainFrm::OnPaneCaretMoved(const QWidget* field)
{
    if (m_bUpdating || !m_TypingRun.IsOpen() || !PhaseTraits().storesTypedEdits)
        return;
    int caret = 0;
    int anchor = 0;
    if (const auto* text = qobject_cast<const QTextEdit*>(field))
    {
        const QTextCursor cursor = text->textCursor();
        caret = cursor.position();
        anchor = cursor.anchor();
    }
    else if (const auto* line = qobject_cast<const QLineEdit*>(field))
    {
        caret = line->cursorPosition();
        anchor = caret;
        if (line->hasSelectedText())
            anchor = line->selectionStart() == caret ? line->selectionEnd() : line->selectionStart();
    }
    if (m_TypingRun.EndsAt(FieldIdOf(field), caret, anchor))
        StoreAndNotifyList(nullptr, EFormEvent::RowChanged);
}

void Tm_MainFrm::OnPaneFocusMoved(const QWidget* now)
{
    // Focus given to another window, a popup or the menu bar (which gives it back when its menu closes)
    // leaves the run open; the line of a spin box has its focus in the box.
    if (m_bUpdating || !m_TypingRun.IsOpen() || !PhaseTraits().storesTypedEdits || !now ||
        !isAncestorOf(now) || qobject_cast<const QMenuBar*>(now))
        return;
    if (FieldIdOf(now) == m_TypingRun.Field())
        return;
    for (const QLineEdit* line : now->findChildren<QLineEdit*>(Qt::FindDirectChildrenOnly))
        if (FieldIdOf(line) == m_TypingRun.Field())
            return;
    StoreAndNotifyList(nullptr, EFormEvent::RowChanged);
}

void Tm_MainFrm::PushContentStep(CItemsArray2::SWholeChange step)
{
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    if (!items.PushWholeChange(std::move(step)))
        return;
    m_RecordedAtStore = items.GetBackupItem().GetRecordedCount();
    if (m_pListWindow && m_pListWindow->IsListVisible())
        m_pListWindow->RefreshSelectionAndButtons();
}

void Tm_MainFrm::ReworkAsSteps(const std::function<void()>& rework)
{
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    std::vector<CItemsArray2::SWholeChange> steps;
    steps.reserve(static_cast<std::size_t>(items.GetCount()));
    for (std::int32_t i = 0; i < items.GetCount(); ++i)
        steps.push_back(items.BeginWholeChange(items.GetRecord(i)));
    rework();
    for (std::int32_t i = 0; i < items.GetCount() && i < static_cast<std::int32_t>(steps.size()); ++i)
    {
        const CBaseItem* item = items.GetRecord(i);
        CItemsArray2::SWholeChange& step = steps[static_cast<std::size_t>(i)];
        if (!item || !step.before)
            continue;
        const CBaseItem& copy = *step.before;
        const bool same = copy.GetQuestionText() == item->GetQuestionText() &&
                          copy.GetName() == item->GetName() &&
                          copy.GetGeneralFeedback() == item->GetGeneralFeedback() &&
                          copy.IsEqual(item, /*compareTimes=*/false, /*compareLayers=*/true,
                                       /*compareCategory=*/true, /*compareAnswers=*/true,
                                       /*compareFeedback=*/true, /*compareOwner=*/true);
        if (!same)
            PushContentStep(std::move(step));
    }
}

SCaretPlace Tm_MainFrm::RunPlace(const CBaseItem& item) const
{
    SCaretPlace place = m_RunPlace;
    place.view = static_cast<std::int32_t>(ToNumber(m_ActiveView));
    // An answer typed into a slot past the answers is in its own answer's slot once the change is made.
    if (m_pEditFrame && m_PageOfMovedAnswer >= 0)
        if (const QWidget* moved =
                FieldOfMovedAnswer(m_pEditFrame->findChild<QWidget*>(lf::qt::ToQString(place.field)),
                                   m_PageOfMovedAnswer, m_MovedSlots))
            place.fieldDoneAgain = moved->objectName().toStdString();
    if (m_ActiveView == EView::Answers && KindTraitsOf(item.GetQuestionType()).formulaAnswers)
        place.page = m_CalculatedPage;
    if (m_ActiveView == EView::Answers)
    {
        // A typed answer that moved to another page names no page: its field is found where it was moved.
        if (place.fieldDoneAgain.empty())
            place.answerPage = m_Paging.m_AnswerPage;
        place.unitPage = m_Paging.m_UnitPage;
    }
    return place;
}

bool Tm_MainFrm::StoreAndNotifyList(bool* changed, EFormEvent listEvent)
{
    if (m_bUpdating)
        return false;
    if (changed)
        *changed = false;
    if (!m_DataStorage.IsBookLoaded() || m_ActiveView == EView::Intro || m_ActiveView == EView::Blank ||
        ui->m_SessionView->isVisibleTo(this))
        return true;
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    // The pane writes into the question it was loaded from, never into one the collection made current
    // since (a Delete, a move by the scroll bar).
    CBaseItem* item = PaneItem();
    if (!item)
        return false;
    const bool runOpen = m_TypingRun.IsOpen();
    m_TypingRun.End();

    bool written = false;
    bool contentWritten = false;
    CItemsArray2::SWholeChange step;
    const SPhaseTraits& phase = PhaseTraits();
    if (phase.takesAnswers && m_ActiveView == EView::Answers)
        StoreUserAnswer(*item, written);
    else if (phase.editsBook && IsQuestionView(m_ActiveView))
    {
        // The question as it was before the run, for the history's step.
        step = items.BeginWholeChange(item);
        const lf::qt::ScopedFlag storing(m_bStoringPane);
        CommitOpenCellEditors(m_pEditFrame.get());
        if (m_ActiveView == EView::Question)
            StoreQuestionPane(*item, written);
        else if (m_ActiveView == EView::Answers)
            OnStorageAnswersInEditMod(*item, written);
        else
            StoreExplanationPane(*item, written);
        // The chapter number is written when the user typed into it, so a field that shows an older text
        // (the list window changed the number meanwhile) never writes it back.
        if (ui->m_LayerStr->isModified())
        {
            StoreIfDifferent(item->GetLayersStr(), lf::qt::ToStdString(ui->m_LayerStr->text()),
                             &CBaseItem::SetLayersStr, *item, written);
            ui->m_LayerStr->setModified(false);
        }
        contentWritten = written;
        if (ui->m_RecordCategoryList->currentIndex() >= 0)
        {
            const std::int32_t chapter = ui->m_RecordCategoryList->currentData().toInt();
            const bool inTrash = item->TestStatus(qsInTrash);
            if (chapter != item->GetCategoryID() || (chapter == kTrashCategoryID) != inTrash)
            {
                if (chapter == kTrashCategoryID)
                    item->SetStatus(qsInTrash, true);
                else if (item->GetCategoryID() == kTrashCategoryID || inTrash)
                    item->SetStatus(qsInTrash, false);
                item->SetCategoryID(chapter);
                written = true;
            }
        }
    }
    if (ui->m_MarkChek->isChecked() != item->IsMarked())
    {
        item->SetStatus(qsMarked, ui->m_MarkChek->isChecked());
        written = true;
    }
    if (written)
    {
        // A typing run, a choice of the pane: one step of the book's history. Set to, the Marked box and a
        // recorded answer push none, but a change ends what Redo could do again all the same.
        if (!contentWritten || !items.PushWholeChange(std::move(step), RunPlace(*item)))
            items.GetBackupItem().DropRedoTail();
        if (phase.editsBook && m_pListWindow && m_pListWindow->IsListVisible())
            m_pListWindow->RefreshSelectionAndButtons();
    }
    m_RunPlace = {};
    m_RecordedAtStore = items.GetBackupItem().GetRecordedCount();
    if (written)
    {
        item->SetModifier(m_Prefs.m_AuthorId, true);
        PrepareItemSearchInfo(item, &m_RichViewTMP, /*force=*/true, /*question=*/true, /*answers=*/true,
                              /*feedback=*/true, /*keywords=*/true);
        items.SetModified(true);
        if (changed)
            *changed = true;
        // Whatever command stored the edits (a save, a move, a phase change, a field left), the list's row
        // of the question shows them from now on.
        m_FormManager.OnUpdateDate(EFormTarget::ListWindow, listEvent, SFormRecord(item));
    }
    if (const int page = std::exchange(m_PageOfMovedAnswer, -1); page >= 0 && m_ActiveView == EView::Answers)
        ShowMovedAnswers(page);
    m_MovedSlots.clear();
    // A run that changed nothing ends without a step: Redo may do again what it could before.
    if (runOpen)
        RefreshHistoryCommands();
    return true;
}

bool Tm_MainFrm::StoreUserAnswer(CBaseItem& item, bool& changed)
{
    const SKindTraits& kind = KindTraitsOf(item.GetQuestionType());
    if (!kind.typedAnswer)
        return true;
    std::string answer;
    if (kind.oneLineAnswer)
        GetControlText(m_DescriptionStr->Document(), answer, true, false);
    else
        GetXMLFormRE(answer, m_DescriptionStr->Document());
    SCommonUserAnswerInfo info = item.GetCommonUserAnswerInfo();
    if (info.UserAnswer != answer)
    {
        info.UserAnswer = answer;
        item.SetCommonUserAnswerInfo(info);
        changed = true;
    }
    return true;
}

bool Tm_MainFrm::StoreQuestionPane(CBaseItem& item, bool& changed)
{
    StoreTextIfEdited(item.GetQuestionText(), m_DescriptionStr->Document(), &CBaseItem::SetQuestionText, item,
                      changed);
    bool stored = true;
    if (m_Prefs.GetQuestionStyle() == EQuestionStyle::Moodle)
    {
        if (!m_pEditFrame)
            return false;
        stored = StoreHeaderFrame(item, changed);
    }
    // A question without a name gets one; a named question keeps its name. Neither is a change.
    if (item.GetName().empty() && !m_bStoringBeforeStep)
        item.SetName(kUnnamed);
    return stored;
}

bool Tm_MainFrm::OnStorageAnswersInEditMod(CBaseItem& item, bool& changed)
{
    // The Flashcard styles edit the shown answer in the editor; the other styles edit the docked frame.
    if (IsFlashcardStyle(m_Prefs.GetQuestionStyle()))
        return StoreFlashcardAnswer(item, changed);
    return StoreAnswersFrame(item, changed);
}

bool Tm_MainFrm::StoreExplanationPane(CBaseItem& item, bool& changed)
{
    if (m_ActiveView != EView::Explanation)
        return true;
    StoreTextIfEdited(item.GetGeneralFeedback(), m_DescriptionStr->Document(), &CBaseItem::SetGeneralFeedback,
                      item, changed);
    if (m_Prefs.GetQuestionStyle() == EQuestionStyle::Moodle && m_pEditFrame)
        return StoreFeedbackFrame(item, changed);
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// Question style

void Tm_MainFrm::SetQuestionStyle(EQuestionStyle style)
{
    OnStorageData();
    m_Prefs.m_ViewMode = static_cast<std::int8_t>(ToNumber(style));
    UpdateToolbars(false);
    const bool sessionPanel = ui->m_SessionView->isVisibleTo(this);
    if (m_DataStorage.IsBookLoaded() && m_ActiveView != EView::Intro && m_ActiveView != EView::Blank &&
        !sessionPanel)
    {
        m_Paging.m_PagedItem = 0;
        CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
        items.Refilter(false);
        if (items.GetSequenceCount() > 0)
        {
            if (!items.RestoreCurrentItem())
                items.First();
            SetActiveView(EView::Question, EViewPart::Pane, /*redraw=*/true);
        }
        else
            ClearFilterAndRefresh();
        SyncListView(EFormEvent::Reload, false);
    }
    else if (sessionPanel)
        OnUpdateSeesionView();
}
