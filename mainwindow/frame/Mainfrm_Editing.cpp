// The Edit phase's editors: the frame docked beside the main editor for the view, the question style and
// the kind; loading each pane into the editors; the stores of the frames; the field-exit road that stores
// at once and tells the list window; the active editor, Redo, the chapter-number keys and the editors'
// popup menu.
#include "editing/EditorText.h"
#include "editing/frames/Answerframes.h"
#include "editing/frames/Feedbackframes.h"
#include "editing/frames/FrameAs.h"
#include "editing/frames/Headerframe.h"
#include "mainwindow/frame/Mainfrm.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "model/items/Grades.h"
#include "model/support/Log.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/richtext/RichTextOps.h"
#include "ui_Calculatededitanswerframe.h"
#include "ui_Essayeditfeedbackframe.h"
#include "ui_Headereditquestionframe.h"
#include "ui_Mainfrm.h"
#include "ui_Matchingeditanswerframe.h"
#include "ui_Multichoiceeditanswerframe.h"
#include "ui_Multichoiceeditfeedbackframe.h"
#include "ui_Multichoicev3editanswerframe.h"
#include "ui_Numericaleditanswerframe.h"
#include "ui_Randomshortanswermatchingeditanswerframe.h"
#include "ui_Shortanswereditanswerframe.h"
#include "ui_Truefalseeditanswerframe.h"
#include "ui_Truefalseeditfeedbackframe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include <charconv>
#include <functional>
#include <unordered_map>

using lf::qt::ToQString;
using lf::qt::ToStdString;

// Enter, exit, keys and the popup menu of the editors and fields the main window watches, as the
// handlers of the window expect them: an exit is a focus change inside the window, not a switch to
// another window or a popup.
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
        m_Handlers[object] = std::move(handlers);
        object->installEventFilter(this);
        connect(object, &QObject::destroyed, this, [this](QObject* gone) { m_Handlers.erase(gone); });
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
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (handlers.exit && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                handlers.exit();
            break;
        }
        case QEvent::KeyPress:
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
    std::unordered_map<QObject*, SHandlers> m_Handlers;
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
                           {nullptr, [this] { m_LayerStrExit(); },
                            [this](QKeyEvent* event) { return m_LayerStrKeyPress(event); }, nullptr});
    m_pEditorEvents->Watch(
        ui->m_RecordCategoryList,
        {[this] { m_RecordCategoryListEnter(); }, [this] { m_RecordCategoryListExit(); }, nullptr, nullptr});
    connect(ui->m_MarkChek, &QCheckBox::clicked, this, [this] { m_MarkChekClick(); });
    for (const char* name : {"m_RedoBtn", "Redo1"})
        if (QAction* redo = FindAction(name))
            connect(redo, &QAction::triggered, this, [this] { m_RedoBtnClick(); });
    ui->m_pFrameParent->hide();
}

void Tm_MainFrm::DestroyEditFrame()
{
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
    m_EditFrameKind = static_cast<std::uint8_t>(item->GetQuestionType());
    m_EditFrameView = ToNumber(view);
    m_EditFrameStyle = ToNumber(style);
    // The player of the other phases belongs to the question display.
    const std::optional<EEditFrame> kind =
        PhaseTraitsOf(phase).editsBook
            ? lf::pages::ChooseEditFrame(view, phase, style, item->GetQuestionType())
            : std::nullopt;
    if (!kind)
        return;
    switch (*kind)
    {
    case EEditFrame::Header:
        m_pEditFrame = std::make_unique<TCHeaderEditQuestionFrame>(m_Prefs);
        break;
    case EEditFrame::MultiChoice:
        m_pEditFrame = std::make_unique<TCMultiChoiceEditAnswerFrame>();
        break;
    case EEditFrame::MultiChoiceV3:
        m_pEditFrame = std::make_unique<TCMultiChoiceV3EditAnswerFrame>();
        break;
    case EEditFrame::TrueFalseAnswer:
        m_pEditFrame = std::make_unique<TCTrueFalseEditAnswerFrame>();
        break;
    case EEditFrame::ShortAnswer:
        m_pEditFrame = std::make_unique<TCShortAnswerEditAnswerFrame>();
        break;
    case EEditFrame::Matching:
        m_pEditFrame = std::make_unique<TCMatchingEditAnswerFrame>();
        break;
    case EEditFrame::Calculated:
        m_pEditFrame = std::make_unique<TCCalculatedEditAnswerFrame>();
        break;
    case EEditFrame::Numerical:
        m_pEditFrame = std::make_unique<TCNumericalEditAnswerFrame>();
        break;
    case EEditFrame::RandomShortAnswerMatching:
        m_pEditFrame = std::make_unique<TCRandomShortAnswerMatchingEditAnswerFrame>();
        break;
    case EEditFrame::MultiChoiceFeedback:
        m_pEditFrame = std::make_unique<TCMultiChoiceEditFeedbackFrame>();
        break;
    case EEditFrame::TrueFalseFeedback:
        m_pEditFrame = std::make_unique<TCTrueFalseEditFeedbackFrame>();
        break;
    case EEditFrame::EssayFeedback:
        m_pEditFrame = std::make_unique<TCEssayEditFeedbackFrame>();
        break;
    default:
        return;
    }
    m_pEditFrame->setObjectName("m_pEditFrame");
    DockEditFrame(view);
    WireEditFrame(view);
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
        m_pFrameScroll = new QScrollArea(ui->m_pFrameParent);
        m_pFrameScroll->setObjectName("m_pFrameScroll");
        m_pFrameScroll->setWidgetResizable(true);
        m_pFrameScroll->setFrameShape(QFrame::NoFrame);
        m_pFrameScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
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
    else
        ui->m_pFrameParent->setFixedHeight(m_pEditFrame->sizeHint().height());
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

void Tm_MainFrm::WireEditFrame(EView view)
{
    TCBaseEditAnswerFrame* frame = m_pEditFrame.get();
    const auto clicked = [this](QAbstractButton* button, void (Tm_MainFrm::*handler)())
    {
        if (button)
            connect(button, &QAbstractButton::clicked, this, [this, handler] { (this->*handler)(); });
    };
    const auto pageButtons = [&](auto& form, bool withDelete)
    {
        clicked(form.m_pQuestionGroupDec, &Tm_MainFrm::PreviousAnswerPageClick);
        clicked(form.m_pQuestionGroupInc, &Tm_MainFrm::NextAnswerPageClick);
        clicked(form.m_pQuestionGroupAdd, &Tm_MainFrm::AddAnswerPageClick);
        if (withDelete)
            clicked(form.m_pQuestionGroupDelete, &Tm_MainFrm::DeleteAnswerPageClick);
    };
    const auto unitButtons = [&](auto& form)
    {
        clicked(form.m_pUnitNumberDec, &Tm_MainFrm::PreviousUnitClick);
        clicked(form.m_pUnitNumberInc, &Tm_MainFrm::NextUnitClick);
        clicked(form.m_pUnitNumberAdd, &Tm_MainFrm::AddUnitClick);
        clicked(form.m_pUnitNumberDelete, &Tm_MainFrm::DeleteUnitClick);
    };
    // A grade box the user changes is written back; loads run while the window updates.
    const auto touched = [this](QComboBox* box, int index)
    {
        if (box)
            connect(box, &QComboBox::currentIndexChanged, this,
                    [this, index]
                    {
                        if (!m_bUpdating)
                            m_GradeTouched[static_cast<std::size_t>(index)] = true;
                    });
    };
    const auto gradeBoxes = [&](auto& form)
    {
        touched(form.m_pGrade1ComboBox, 0);
        touched(form.m_pGrade2ComboBox, 1);
        touched(form.m_pGrade3ComboBox, 2);
        touched(form.m_pGrade4ComboBox, 3);
        touched(form.m_pGrade5ComboBox, 4);
    };
    const auto focusFirst = [this](QWidget* control)
    {
        // Focus is given before the editors are bound, so no enter handler runs for it.
        if (control && control->isVisibleTo(this))
            control->setFocus();
    };

    if (auto* header = FrameAs<TCHeaderEditQuestionFrame>(frame))
    {
        Ui::TCHeaderEditQuestionFrame& form = header->Form();
        m_pEditorEvents->Watch(form.m_pQuestionNameStr,
                               {nullptr, [this] { OnQuestionNameExit(); }, nullptr, nullptr});
        m_pEditorEvents->Watch(
            form.m_pDefaultQuestionGrade,
            {nullptr, nullptr, [this](QKeyEvent* e) { return OnKeyPressLetInteger(e); }, nullptr});
        m_pEditorEvents->Watch(
            form.m_pPenaltyFactor,
            {nullptr, nullptr, [this](QKeyEvent* e) { return OnKeyPressLetFloat(e); }, nullptr});
        return;
    }
    std::vector<lf::qt::RichViewEdit*> bound;
    if (auto* choice = FrameAs<TCMultiChoiceEditAnswerFrame>(frame))
    {
        auto& form = choice->Form();
        focusFirst(form.m_pAnswer1RVE);
        m_pActiveRichEdit = form.m_pAnswer1RVE;
        bound = {form.m_pAnswer1RVE,         form.m_pAnswer2RVE,         form.m_pAnswer3RVE,
                 form.m_pAnswer4RVE,         form.m_pAnswer5RVE,         form.m_pAnswerFeedback1RVE,
                 form.m_pAnswerFeedback2RVE, form.m_pAnswerFeedback3RVE, form.m_pAnswerFeedback4RVE,
                 form.m_pAnswerFeedback5RVE};
        pageButtons(form, true);
        gradeBoxes(form);
    }
    else if (auto* v3 = FrameAs<TCMultiChoiceV3EditAnswerFrame>(frame))
    {
        auto& form = v3->Form();
        focusFirst(form.m_pAnswer1RVE);
        m_pActiveRichEdit = form.m_pAnswer1RVE;
        bound = {form.m_pAnswer1RVE, form.m_pAnswer2RVE, form.m_pAnswer3RVE, form.m_pAnswer4RVE,
                 form.m_pAnswer5RVE};
        pageButtons(form, true);
    }
    else if (auto* trueFalse = FrameAs<TCTrueFalseEditAnswerFrame>(frame))
        focusFirst(trueFalse->Form().m_pTrueFalseComboBox);
    else if (auto* shortAnswer = FrameAs<TCShortAnswerEditAnswerFrame>(frame))
    {
        auto& form = shortAnswer->Form();
        focusFirst(form.m_pAnswer1);
        bound = {form.m_pAnswerFeedback1RVE, form.m_pAnswerFeedback2RVE, form.m_pAnswerFeedback3RVE,
                 form.m_pAnswerFeedback4RVE, form.m_pAnswerFeedback5RVE};
        pageButtons(form, true);
        gradeBoxes(form);
    }
    else if (auto* matching = FrameAs<TCMatchingEditAnswerFrame>(frame))
    {
        auto& form = matching->Form();
        focusFirst(form.m_pQuestion1RVE);
        m_pActiveRichEdit = form.m_pQuestion1RVE;
        bound = {form.m_pQuestion1RVE, form.m_pQuestion2RVE, form.m_pQuestion3RVE, form.m_pQuestion4RVE,
                 form.m_pQuestion5RVE};
        pageButtons(form, true);
    }
    else if (auto* calculated = FrameAs<TCCalculatedEditAnswerFrame>(frame))
    {
        auto& form = calculated->Form();
        focusFirst(form.m_pAnswerFormula);
        bound = {form.m_pAnswerFeedbackRVE};
        pageButtons(form, false);
        unitButtons(form);
        touched(form.m_pGradeComboBox, 5);
        touched(form.m_pCorrctAnswerShowsDropdownList, 6);
        // The answer format is chosen from its list only.
        form.m_pFormatDropdownList->setEditable(false);
        clicked(form.m_pCalculateNextPageBtn, &Tm_MainFrm::CalculateNextPageClick);
        clicked(form.m_pCalculatePrevPageBtn, &Tm_MainFrm::CalculatePrevPageClick);
        clicked(form.m_pAddVariablesBtn, &Tm_MainFrm::CalculateAddVariablesClick);
        clicked(form.m_pDeleteVariablesBtn, &Tm_MainFrm::CalculateDeleteVariablesClick);
        clicked(form.m_pUpdateVariableBtn, &Tm_MainFrm::CalculateUpdateClick);
        clicked(form.m_pCalculateBtn, &Tm_MainFrm::CalculateClick);
    }
    else if (auto* numerical = FrameAs<TCNumericalEditAnswerFrame>(frame))
    {
        auto& form = numerical->Form();
        focusFirst(form.m_pAnswer1);
        bound = {form.m_pAnswerFeedback1RVE, form.m_pAnswerFeedback2RVE, form.m_pAnswerFeedback3RVE,
                 form.m_pAnswerFeedback4RVE, form.m_pAnswerFeedback5RVE};
        pageButtons(form, true);
        unitButtons(form);
        gradeBoxes(form);
        for (QLineEdit* error :
             {form.m_pAcceptedError1Str, form.m_pAcceptedError2Str, form.m_pAcceptedError3Str,
              form.m_pAcceptedError4Str, form.m_pAcceptedError5Str})
            m_pEditorEvents->Watch(
                error, {nullptr, nullptr, [this](QKeyEvent* e) { return OnKeyPressLetFloat(e); }, nullptr});
    }
    else if (auto* random = FrameAs<TCRandomShortAnswerMatchingEditAnswerFrame>(frame))
        focusFirst(random->Form().m_pQuestionNumberComboBox);
    else if (auto* feedback = FrameAs<TCMultiChoiceEditFeedbackFrame>(frame))
    {
        auto& form = feedback->Form();
        bound = {form.m_pOverallFeedback1RVE, form.m_pOverallFeedback2RVE, form.m_pOverallFeedback3RVE};
    }
    else if (auto* trueFalseFeedback = FrameAs<TCTrueFalseEditFeedbackFrame>(frame))
    {
        auto& form = trueFalseFeedback->Form();
        bound = {form.m_pFeedBackForTrueRVE, form.m_pFeedBackForFalseRVE};
    }
    else if (auto* essay = FrameAs<TCEssayEditFeedbackFrame>(frame))
    {
        if (view == EView::Explanation)
            bound = {essay->Form().m_pFeedBackRVE};
    }
    for (lf::qt::RichViewEdit* editor : bound)
        BindRichEditEvents(editor);
}

void Tm_MainFrm::RebuildEditFrameIfChanged(CBaseItem& item)
{
    if (item.GetQuestionType() != m_EditFrameKind || ToNumber(m_ActiveView) != m_EditFrameView ||
        ToNumber(m_Prefs.GetQuestionStyle()) != m_EditFrameStyle)
        CreateEditFrame(m_ActiveView);
}

// ---------------------------------------------------------------------------------------------------------
// Pane loaders

namespace
{

// A stored text into an editor, replacing what it showed.
void LoadRich(lf::qt::RichViewEdit* editor, const std::string& text)
{
    if (!editor)
        return;
    if (text.empty())
        ClearRichView(editor->Document(), true);
    else
        SetXMLToRE(text, editor->Document(), true, true, true);
    editor->Format();
}

bool StoreRich(lf::qt::RichViewEdit* editor, const std::string& stored,
               void (*write)(CBaseItem&, std::string), CBaseItem& item, bool& changed)
{
    std::string text;
    if (!lf::editing::ReadEditorText(editor, stored, text))
        return false;
    if (text != stored)
    {
        write(item, std::move(text));
        changed = true;
    }
    return true;
}

} // namespace

void Tm_MainFrm::LoadQuestionPaneEditors(CBaseItem* item)
{
    if (!item || m_ActiveView != EView::Question)
        return;
    RebuildEditFrameIfChanged(*item);
    SetXMLToRE(item->GetQuestionText(), m_DescriptionStr->Document(), true, true, true);
    PaneRebuilt();
    m_DescriptionStr->Format();
    auto* header = FrameAs<TCHeaderEditQuestionFrame>(m_pEditFrame.get());
    if (!header || m_Prefs.GetQuestionStyle() != EQuestionStyle::Moodle)
        return;
    Ui::TCHeaderEditQuestionFrame& form = header->Form();
    form.m_pQuestionNameStr->setText(ToQString(item->GetName()));
    form.m_pImageStr->setText(ToQString(item->GetImageToDisplay()));
    form.m_pVoiceStr->setText(ToQString(item->GetAudioFileName()));
    form.m_pDefaultQuestionGrade->setText(ToQString(item->GetDefaultQuestionGrade()));
    form.m_pPenaltyFactor->setText(ToQString(item->GetPenaltyFactor()));
    header->SetQuestionContext(m_DataStorage.GetFileName(), std::to_string(item->GetID()));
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
    if (!(item->GetQuestionType() == qtCalculated && m_CalculatedPage != 1))
        UpdatePageButtons();
    if (auto* trueFalse = FrameAs<TCTrueFalseEditAnswerFrame>(m_pEditFrame.get()))
    {
        SAnswerItem* answer = nullptr;
        int correct = 0;
        if (item->GetAnswer(0, answer))
        {
            const std::string& text = answer->Correct;
            correct = 0;
            std::from_chars(text.data(), text.data() + text.size(), correct);
        }
        trueFalse->Form().m_pTrueFalseComboBox->setCurrentIndex(correct == 1 ? 1 : 0);
    }
    else if (auto* random = FrameAs<TCRandomShortAnswerMatchingEditAnswerFrame>(m_pEditFrame.get()))
    {
        CRandomShortAnswerMatchingItem* randomItem = item->GetRandomShortAnswerMatching();
        if (randomItem)
            random->Form().m_pQuestionNumberComboBox->setCurrentIndex(
                randomItem->GetNumberOfQuestionsToSelect() - 2);
    }
    else if (item->GetQuestionType() == qtCalculated)
        LoadCalculatedPage(*item);
    else
        ShowAnswerSlots(*item);
    if (item->GetQuestionType() == qtNumerical)
        LoadUnitFields(*item);
}

void Tm_MainFrm::LoadExplanationPaneEditors(CBaseItem* item)
{
    if (!item)
        return;
    RebuildEditFrameIfChanged(*item);
    SetXMLToRE(item->GetGeneralFeedback(), m_DescriptionStr->Document(), true, true, true);
    PaneRebuilt();
    m_DescriptionStr->Format();
    if (!m_pEditFrame)
        return;
    if (auto* feedback = FrameAs<TCMultiChoiceEditFeedbackFrame>(m_pEditFrame.get()))
    {
        CMultipleChoiceItem* choice = item->GetMultipleChoice();
        if (!choice)
            return;
        LoadRich(feedback->Form().m_pOverallFeedback1RVE, choice->GetFeedbackForAnyCorrectResponse());
        LoadRich(feedback->Form().m_pOverallFeedback2RVE,
                 choice->GetFeedbackForAnyPartiallyCorrectResponse());
        LoadRich(feedback->Form().m_pOverallFeedback3RVE, choice->GetFeedbackForAnyIncorrectResponse());
    }
    else if (auto* trueFalse = FrameAs<TCTrueFalseEditFeedbackFrame>(m_pEditFrame.get()))
    {
        CTrueFalseItem* tf = item->GetTrueFalse();
        if (!tf)
            return;
        LoadRich(trueFalse->Form().m_pFeedBackForTrueRVE, tf->GetFeedbackForTheResponseTrue());
        LoadRich(trueFalse->Form().m_pFeedBackForFalseRVE, tf->GetFeedbackForTheResponseFalse());
    }
    else if (auto* essay = FrameAs<TCEssayEditFeedbackFrame>(m_pEditFrame.get()))
    {
        SAnswerItem* answer = nullptr;
        LoadRich(essay->Form().m_pFeedBackRVE, item->GetAnswer(0, answer) ? answer->Feedback : std::string());
    }
}

// The Flashcard styles edit the credited answer of the kinds that have one to type: multiple choice,
// short answer and numerical. Other kinds show nothing to edit there.
void Tm_MainFrm::LoadFlashcardAnswer(CBaseItem& item)
{
    ClearRichView(m_DescriptionStr->Document(), true);
    const int kind = item.GetQuestionType();
    const bool editable = kind == qtMultipleChoice || kind == qtShortAnswer || kind == qtNumerical;
    m_DescriptionStr->setReadOnly(!editable);
    if (kind == qtMultipleChoice && FindFirstCreditedAnswer(item) < 0)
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
    else if (kind == qtMultipleChoice)
        WriteLog(
            "Tm_MainFrm::OnStorageAnswersInEditMod - ERROR, pMultipleChoiceItem->GetAnswerByIndex(...1) == "
            "false");
    PaneRebuilt();
    m_DescriptionStr->Format();
}

bool Tm_MainFrm::StoreFlashcardAnswer(CBaseItem& item, bool& changed)
{
    const int kind = item.GetQuestionType();
    if (kind != qtMultipleChoice && kind != qtShortAnswer && kind != qtNumerical)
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
    if (kind == qtMultipleChoice && !IsCreditedGrade(answer->Correct))
    {
        answer->Correct = "1";
        changed = true;
    }
    std::string text;
    if (kind == qtMultipleChoice)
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
    auto* header = FrameAs<TCHeaderEditQuestionFrame>(m_pEditFrame.get());
    if (!header)
        return false;
    Ui::TCHeaderEditQuestionFrame& form = header->Form();
    const auto write =
        [&](const std::string& current, const std::string& value, void (CBaseItem::*set)(std::string))
    {
        if (current != value)
        {
            (item.*set)(value);
            changed = true;
        }
    };
    const std::string name = ToStdString(form.m_pQuestionNameStr->text());
    const std::string grade = ToStdString(form.m_pDefaultQuestionGrade->text());
    const std::string penalty = ToStdString(form.m_pPenaltyFactor->text());
    write(item.GetName(), name.empty() ? "Unnamed" : name, &CBaseItem::SetName);
    write(item.GetImageToDisplay(), ToStdString(form.m_pImageStr->text()), &CBaseItem::SetImageToDisplay);
    write(item.GetAudioFileName(), ToStdString(form.m_pVoiceStr->text()), &CBaseItem::SetAudioFileName);
    write(item.GetDefaultQuestionGrade(), grade.empty() ? "1" : grade, &CBaseItem::SetDefaultQuestionGrade);
    write(item.GetPenaltyFactor(), penalty.empty() ? "0.1" : penalty, &CBaseItem::SetPenaltyFactor);
    return true;
}

bool Tm_MainFrm::StoreAnswersFrame(CBaseItem& item, bool& changed)
{
    TCBaseEditAnswerFrame* frame = m_pEditFrame.get();
    if (!frame)
        return true;
    if (auto* choice = FrameAs<TCMultiChoiceEditAnswerFrame>(frame))
    {
        CMultipleChoiceItem* mc = item.GetMultipleChoice();
        if (!mc)
            return false;
        auto& form = choice->Form();
        const int let = form.m_pLetMultipleAnswersComboBox->currentIndex() == 1 ? 0 : 1;
        if (form.m_pLetMultipleAnswersComboBox->currentIndex() >= 0 && mc->GetLetMultipleAnswers() != let)
        {
            mc->SetLetMultipleAnswers(let);
            changed = true;
        }
        const int numbering = form.m_pNumberTypeComboBox->currentIndex();
        if (numbering >= 0 && mc->GetNumberAnswerType() != numbering)
        {
            mc->SetNumberAnswerType(numbering);
            changed = true;
        }
        const std::uint8_t shuffle = form.m_pShuffleCheck->isChecked() ? 1 : 0;
        if (mc->GetShuffle() != shuffle)
        {
            mc->SetShuffle(shuffle);
            changed = true;
        }
        return StoreAnswerSlots(item, changed);
    }
    if (auto* trueFalse = FrameAs<TCTrueFalseEditAnswerFrame>(frame))
    {
        SAnswerItem* answer = nullptr;
        if (!item.GetAnswer(0, answer))
            return true;
        const std::string value = trueFalse->Form().m_pTrueFalseComboBox->currentIndex() == 1 ? "1" : "0";
        int stored = 0;
        std::from_chars(answer->Correct.data(), answer->Correct.data() + answer->Correct.size(), stored);
        if ((stored == 1) != (value == "1"))
        {
            answer->Correct = value;
            changed = true;
        }
        return true;
    }
    if (auto* shortAnswer = FrameAs<TCShortAnswerEditAnswerFrame>(frame))
    {
        auto* typed = item.GetShortAnswer();
        if (typed)
        {
            const std::uint8_t caseSensitive =
                shortAnswer->Form().m_pCaseSensitivityComboBox->currentIndex() == 1;
            if (typed->GetCaseSensitivity() != caseSensitive)
            {
                typed->SetCaseSensitivity(caseSensitive);
                changed = true;
            }
        }
        return StoreAnswerSlots(item, changed);
    }
    if (auto* matching = FrameAs<TCMatchingEditAnswerFrame>(frame))
    {
        if (CMatchingItem* pairs = item.GetMatching())
        {
            const std::uint8_t shuffle = matching->Form().m_pShuffleCheck->isChecked() ? 1 : 0;
            if (pairs->GetShuffle() != shuffle)
            {
                pairs->SetShuffle(shuffle);
                changed = true;
            }
        }
        return StoreAnswerSlots(item, changed);
    }
    if (FrameAs<TCMultiChoiceV3EditAnswerFrame>(frame))
        return StoreAnswerSlots(item, changed);
    if (FrameAs<TCNumericalEditAnswerFrame>(frame))
        return StoreAnswerSlots(item, changed) && StoreUnitFields(item, changed);
    if (FrameAs<TCCalculatedEditAnswerFrame>(frame))
        return StoreCalculatedPage(item, changed);
    if (auto* random = FrameAs<TCRandomShortAnswerMatchingEditAnswerFrame>(frame))
    {
        auto* randomItem = item.GetRandomShortAnswerMatching();
        const int index = random->Form().m_pQuestionNumberComboBox->currentIndex();
        if (randomItem && index >= 0 && randomItem->GetNumberOfQuestionsToSelect() != index + 2)
        {
            randomItem->SetNumberOfQuestionsToSelect(index + 2);
            changed = true;
        }
    }
    return true;
}

bool Tm_MainFrm::StoreFeedbackFrame(CBaseItem& item, bool& changed)
{
    TCBaseEditAnswerFrame* frame = m_pEditFrame.get();
    if (auto* feedback = FrameAs<TCMultiChoiceEditFeedbackFrame>(frame))
    {
        CMultipleChoiceItem* mc = item.GetMultipleChoice();
        if (!mc)
            return true;
        auto& form = feedback->Form();
        return StoreRich(
                   form.m_pOverallFeedback1RVE, mc->GetFeedbackForAnyCorrectResponse(),
                   [](CBaseItem& i, std::string t)
                   { i.GetMultipleChoice()->SetFeedbackForAnyCorrectResponse(std::move(t)); },
                   item, changed) &&
               StoreRich(
                   form.m_pOverallFeedback2RVE, mc->GetFeedbackForAnyPartiallyCorrectResponse(),
                   [](CBaseItem& i, std::string t)
                   { i.GetMultipleChoice()->SetFeedbackForAnyPartiallyCorrectResponse(std::move(t)); },
                   item, changed) &&
               StoreRich(
                   form.m_pOverallFeedback3RVE, mc->GetFeedbackForAnyIncorrectResponse(),
                   [](CBaseItem& i, std::string t)
                   { i.GetMultipleChoice()->SetFeedbackForAnyIncorrectResponse(std::move(t)); },
                   item, changed);
    }
    if (auto* trueFalse = FrameAs<TCTrueFalseEditFeedbackFrame>(frame))
    {
        CTrueFalseItem* tf = item.GetTrueFalse();
        if (!tf)
            return true;
        auto& form = trueFalse->Form();
        return StoreRich(
                   form.m_pFeedBackForTrueRVE, tf->GetFeedbackForTheResponseTrue(),
                   [](CBaseItem& i, std::string t)
                   { i.GetTrueFalse()->SetFeedbackForTheResponseTrue(std::move(t)); },
                   item, changed) &&
               StoreRich(
                   form.m_pFeedBackForFalseRVE, tf->GetFeedbackForTheResponseFalse(),
                   [](CBaseItem& i, std::string t)
                   { i.GetTrueFalse()->SetFeedbackForTheResponseFalse(std::move(t)); },
                   item, changed);
    }
    if (auto* essay = FrameAs<TCEssayEditFeedbackFrame>(frame))
    {
        SAnswerItem* answer = nullptr;
        if (!item.GetAnswer(0, answer))
            return true;
        std::string text;
        if (!lf::editing::ReadEditorText(essay->Form().m_pFeedBackRVE, answer->Feedback, text))
            return false;
        if (text != answer->Feedback)
        {
            answer->Feedback = std::move(text);
            changed = true;
        }
    }
    return true;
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
    SyncListView(EFormEvent::ShowAnswers, 1);
    m_pActiveRichEdit = editor;
    UpdateEditButtons();
    OnCurTextStyleChanged(editor);
}

void Tm_MainFrm::m_RecordCategoryListEnter()
{
    SyncListView(EFormEvent::ShowChapter, 1);
}

void Tm_MainFrm::FormDeactivate()
{
    const SPhaseTraits& phase = PhaseTraits();
    if (!phase.editsBook && !(phase.storesTypedEdits && m_ActiveView == EView::Explanation))
        return;
    std::uint8_t changed = 0;
    OnStorageData(&changed);
    if (changed)
        m_FormManager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::RowChanged,
                                   SFormRecord(m_DataStorage.GetItemsPtr2()->GetCurrentItem()));
    UpdateEditButtons();
}

// ---------------------------------------------------------------------------------------------------------
// Keys, Redo and the popup menu

bool Tm_MainFrm::m_LayerStrKeyPress(QKeyEvent* event)
{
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
    if (IsNavigationKey(event))
        return false;
    return !lf::pages::NumericKeyPasses(TypedChar(event), (event->modifiers() & Qt::ControlModifier) != 0,
                                        RightCtrlDown(event), false);
}

bool Tm_MainFrm::OnKeyPressLetFloat(QKeyEvent* event)
{
    if (IsNavigationKey(event))
        return false;
    return !lf::pages::NumericKeyPasses(TypedChar(event), (event->modifiers() & Qt::ControlModifier) != 0,
                                        RightCtrlDown(event), true);
}

void Tm_MainFrm::m_RedoBtnClick()
{
    QWidget* focused = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focused))
        line->undo();
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(focused))
        memo->undo();
    else if (auto* rich = qobject_cast<lf::qt::RichViewEdit*>(focused))
        rich->redo();
}

void Tm_MainFrm::ShowEditorPopupMenu(lf::qt::RichViewEdit* editor, const QPoint& globalPos)
{
    if (editor)
        m_pActiveRichEdit = editor;
    QMenu menu(this);
    FillEditorPopupMenu(menu);
    menu.exec(globalPos);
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
