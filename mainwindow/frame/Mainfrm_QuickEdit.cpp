// Quick Edit: the larger editor for the current question's fields (kept for the whole run), its start
// field from the view on show, the copy of the question that Cancel puts back, and the same form in
// Insert mode for a double-clicked editor of the docked frame.
#include "editing/Editorfrm.h"
#include "editing/frames/EditorText.h"
#include "editing/rules/EditorFields.h"
#include "mainwindow/frame/Mainfrm.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/support/Log.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/richtext/RichTextOps.h"

#include <QEvent>

namespace
{

// Runs a handler when an editor is double-clicked.
class CDoubleClickWatch final : public QObject
{
public:
    CDoubleClickWatch(QObject* parent, std::function<void()> handler)
        : QObject(parent), m_Handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick)
            return false;
        m_Handler();
        return true;
    }

private:
    std::function<void()> m_Handler;
};

} // namespace

TEditorForm& Tm_MainFrm::EditorForm()
{
    // Made on first use and kept: most runs study and never open it.
    if (m_pEditorForm)
        return *m_pEditorForm;
    m_pEditorForm = new TEditorForm(*m_DataStorage.GetItemsPtr2(), m_Prefs, this);
    m_pEditorForm->setObjectName("EditorForm");
    SEditorFormHooks hooks;
    hooks.addHyperlink = [this](lf::qt::RichViewEdit* editor) { AddHyperlink(editor, false); };
    hooks.editHyperlink = [this](lf::qt::RichViewEdit* editor) { EditHyperlink(editor); };
    hooks.removeHyperlink = [this](lf::qt::RichViewEdit* editor) { RemoveHyperlink(editor); };
    hooks.watchAddresses = [this](lf::qt::RichViewEdit* editor) { WatchEditorForAddresses(editor); };
    m_pEditorForm->SetHooks(std::move(hooks));
    // Its paste is the rich paste of the main window's editors: pasted pages bring their pictures and
    // pasted addresses become links.
    BindRichPaste(&m_pEditorForm->Editor());
    return *m_pEditorForm;
}

std::int32_t Tm_MainFrm::QuickEditStartField() const
{
    using namespace lf::editing;
    switch (m_ActiveView)
    {
    case EView::Answers:
    {
        const int rows = AnswerTable() ? AnswerTableRowCount() : 0;
        if (rows > 0 && m_HighlightedRow >= 0 && m_HighlightedRow < rows)
            return kFieldAnswers + 1 + m_HighlightedRow;
        return kFieldAnswers;
    }
    case EView::Explanation:
        return kFieldExplanation;
    default:
        return kFieldQuestion;
    }
}

void Tm_MainFrm::m_QuickEditBtnClick()
{
    OnStorageData();
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    CBaseItem* edited = items.GetCurrentItem();
    // The copy stands for the same question (its ID included) and is not in the book.
    std::unique_ptr<CBaseItem> copy = items.SnapshotItem(edited);
    if (!copy)
    {
        WriteLog("Tm_MainFrm::m_QuickEditBtnClick - ERROR: pCopyCurrentItem == NULL!");
        return;
    }
    // The question as it was, for the history's step when the edit is kept.
    CItemsArray2::SWholeChange step = items.BeginWholeChange(edited);
    TEditorForm& form = EditorForm();
    form.SetModeFlag(1);
    form.SetFieldID(QuickEditStartField());
    const int result = form.ShowModal();
    if (result == TEditorForm::kOk)
    {
        if (form.IsModified())
        {
            // A step of the one history in every phase: a later swap never takes the edit back with an
            // older step.
            PushContentStep(std::move(step));
            edited->SetModifier(m_Prefs.m_AuthorId, true);
            PrepareItemSearchInfo(edited, &m_RichViewTMP, /*force=*/true, /*question=*/true, /*answers=*/true,
                                  /*feedback=*/true, /*keywords=*/true);
            items.SetModified(true);
        }
        OnUpdateForm(EViewPart::Pane, false);
        m_FormManager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::RowChanged, SFormRecord(edited));
        return;
    }
    if (!form.IsModified())
        return;
    // Cancelled after changes: the copy takes the edited question's place, which goes.
    std::unique_ptr<CBaseItem> replaced = items.ReplacePointer(std::move(copy), false);
    if (replaced.get() != edited)
    {
        lf::qt::MessageDlg("Unknown error.", lf::qt::MsgKind::Error, lf::qt::MsgButtons::Ok);
        WriteLog("Tm_MainFrm::m_QuickEditBtnClick - ERROR: ReplacePointer() return wrong pointer!!!!!");
    }
    OnUpdateForm(EViewPart::Pane, false);
}

bool Tm_MainFrm::ExternalEditorFrm(lf::qt::RichViewEdit* editor)
{
    if (!editor)
        return false;
    std::string text;
    if (!lf::editing::ReadEditorText(editor, {}, text))
    {
        WriteLog("Tm_MainFrm::ExternalEditorFrm - ERROR, GetXMLFormRE return false (1)");
        return false;
    }
    TEditorForm& quickEdit = EditorForm();
    lf::qt::RichViewEdit& form = quickEdit.Editor();
    lf::editing::LoadEditorText(form, text);
    quickEdit.SetModeFlag(0);
    if (quickEdit.ShowModal() != TEditorForm::kOk)
        return false;
    if (!lf::editing::ReadEditorText(&form, {}, text))
    {
        WriteLog("Tm_MainFrm::ExternalEditorFrm - ERROR, GetXMLFormRE return false (2)");
        return false;
    }
    lf::editing::LoadEditorText(*editor, text);
    return true;
}

void Tm_MainFrm::WatchDoubleClick(lf::qt::RichViewEdit* editor)
{
    if (!editor)
        return;
    editor->viewport()->installEventFilter(
        new CDoubleClickWatch(editor, [this, editor] { ExternalEditorFrm(editor); }));
}
