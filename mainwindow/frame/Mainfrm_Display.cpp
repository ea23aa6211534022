// The question display of the main window: the filter bar by phase, the pane on show with its caption,
// counter, mark and buttons, the Review verdict in the status label, the question text with its picture
// and sound, and the text zoom. The rules that need no widget live in QuestionPane and AnswerTables.
#include "editing/frames/Baseeditanswerframe.h"
#include "editing/frames/Playerframe.h"
#include "mainwindow/frame/Mainfrm.h"
#include "mainwindow/rules/QuestionPane.h"
#include "mainwindow/rules/SessionPanelRules.h"
#include "model/items/Datatypes.h"
#include "model/support/Folders.h"
#include "model/support/Log.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/EventRules.h"
#include "platform/qt/Pictures.h"
#include "platform/qt/QtFormat.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RichView.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/TextTrim.h"
#include "ui_Mainfrm.h"

#include <QApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyleOption>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <utility>

using lf::qt::MessageDlg;
using lf::qt::MsgButtons;
using lf::qt::MsgKind;
using lf::qt::ToQString;
namespace display = lf::display;

namespace
{

void SetLabelColour(QLabel* label, lf::RichColor colour)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, lf::qt::ToQColor(colour));
    label->setPalette(palette);
}

// Shows or hides a control only when that changes something.
void ShowIf(QWidget* widget, bool shown)
{
    if (widget->isVisibleTo(widget->parentWidget()) != shown)
        widget->setVisible(shown);
}

bool Shows(const QWidget* widget)
{
    return widget && widget->isVisibleTo(widget->window());
}

// The least width of the pane's caption, as the form gives it.
constexpr int kCaptionLeast = 40;
// The Test phase's answer field: room between the pane's border and its frame, and a frame that turns
// blue while the field has the focus, as an edit field's does.
constexpr int kAnswerFieldMargin = 8;
constexpr const char* kAnswerFieldLook =
    "QTextEdit { border: 2px solid #c3ccd8; border-radius: 3px; } QTextEdit:focus { border-color: #3d7bd9; }";

// A stored media name as a path: trimmed and resolved against the book's media folder.
std::string MediaPath(const std::string& stored, const std::string& bookFileName)
{
    std::string name = lf::sys::Trim(stored);
    ResolveMediaFileName(name, bookFileName);
    return name;
}

// The width a row of controls leaves one of them out of the given width, its other controls at their least.
int RoomBeside(QBoxLayout& row, const QWidget& one, int width)
{
    const QMargins margins = row.contentsMargins();
    int room = width - margins.left() - margins.right();
    for (int i = 0; i < row.count(); ++i)
    {
        QLayoutItem* item = row.itemAt(i);
        if (item->widget() == &one || item->isEmpty())
            continue;
        room -= item->minimumSize().width() + row.spacing();
    }
    return room;
}

// Calls back whenever the watched widget changes its size.
class CResizeWatch final : public QObject
{
public:
    CResizeWatch(QWidget& watched, std::function<void()> resized)
        : QObject(&watched), m_Resized(std::move(resized))
    {
        watched.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            m_Resized();
        return false;
    }

private:
    std::function<void()> m_Resized;
};

} // namespace

void Tm_MainFrm::CreateQuestionPaneViews()
{
    new CResizeWatch(*ui->m_TestView, [this] { PlacePaneCaption(); });
    // Placed after the resize: the window's layout is still at work while it sizes the bar.
    new CResizeWatch(*ui->m_FilterView,
                     [this]
                     {
                         QMetaObject::invokeMethod(
                             this, [this] { PlaceFilterBar(); }, Qt::QueuedConnection);
                     });
    // The chapter label keeps two characters' room from the Filter label after it.
    ui->m_pChapterStr->setContentsMargins(0, 0, 2 * ui->m_pChapterStr->fontMetrics().averageCharWidth(), 0);
    connect(ui->m_LayerStr, &QLineEdit::textChanged, this, [this] { FitLayerField(); });
    // A button of the navigation bar may be as narrow as its text with the style's margins: five of them
    // share a narrow window's row.
    for (QPushButton* button :
         {ui->m_PrevBtn, ui->m_QuestionBtn, ui->m_AnswerBtn, ui->m_ExplainBtn, ui->m_NextBtn})
    {
        QStyleOptionButton option;
        option.initFrom(button);
        const int margin = button->style()->pixelMetric(QStyle::PM_ButtonMargin, &option, button) +
                           2 * button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, button);
        button->setMinimumWidth(
            button->fontMetrics().horizontalAdvance(button->text().remove(QLatin1Char('&'))) + margin);
    }
    m_DescriptionStr = new lf::qt::RichViewEdit(ui->m_pQuestionPane);
    m_DescriptionStr->setObjectName("m_DescriptionStr");
    m_DescriptionStr->setFrameShape(QFrame::NoFrame);
    m_DescriptionStr->hide();
    m_DescriptionViewStr = new lf::qt::RichView(ui->m_pQuestionPane);
    m_DescriptionViewStr->setObjectName("m_DescriptionViewStr");
    m_DescriptionViewStr->setFrameShape(QFrame::NoFrame);
    // Tab reaches the answers as it reaches every control.
    m_DescriptionViewStr->setFocusPolicy(Qt::StrongFocus);
    m_DescriptionViewStr->Document() = lf::RichDocument(lf::RichStyleSheet::Display());
    ApplyDefaultFont(m_DescriptionViewStr->Document().styles);
    ApplyDefaultFont(m_DescriptionStr->Document().styles);
    // The answer pictures are drawn when a question first shows them.
    m_DescriptionViewStr->SetHotspotPictures(&lf::qt::AnswerPicture);
    m_DescriptionStr->SetHotspotPictures(&lf::qt::AnswerPicture);
    ui->m_pQuestionPaneLayout->insertWidget(0, m_DescriptionViewStr, 1);
    ui->m_pQuestionPaneLayout->insertWidget(0, m_DescriptionStr, 1);
    auto* frames = new QVBoxLayout(ui->m_pFrameParent);
    frames->setContentsMargins(0, 0, 0, 0);
    ui->m_pFrameParent->hide();
}

void Tm_MainFrm::ShowPlayerFrame(const std::string& path)
{
    DestroyPlayerFrame();
    m_pPlayerFrame = new TCPlayerFrame(ui->m_pFrameParent);
    ui->m_pFrameParent->layout()->addWidget(m_pPlayerFrame);
    ui->m_pFrameParent->show();
    m_pPlayerFrame->PlayFile(path);
}

void Tm_MainFrm::DestroyPlayerFrame()
{
    if (!m_pPlayerFrame)
        return;
    // Its player stops and its video window closes with it.
    delete std::exchange(m_pPlayerFrame, nullptr);
    ui->m_pFrameParent->hide();
}

void Tm_MainFrm::ApplyPaneVisibility()
{
    const SPhaseTraits& phase = PhaseTraits();
    const EQuestionStyle style = m_Prefs.GetQuestionStyle();
    const CBaseItem* item = m_DataStorage.GetItemsPtr2()->GetCurrentItem();
    bool editor = false;
    switch (m_ActiveView)
    {
    case EView::Question:
    case EView::Explanation:
        editor = phase.editsBook;
        break;
    case EView::Answers:
        if (phase.editsBook)
            editor = IsFlashcardStyle(style);
        else if (item && phase.takesAnswers)
            editor = KindTraitsOf(item->GetQuestionType()).typedAnswer;
        break;
    default:
        return;
    }
    m_DescriptionStr->setVisible(editor);
    m_DescriptionViewStr->setVisible(!editor && !phase.editsBook);
}

void Tm_MainFrm::LeaveHiddenEditor()
{
    // A hidden editor still takes keys, pastes and pictures, and nothing would store them: the answers
    // pane of an essay, say, shows no editor while the question's text still sits in it.
    if (m_DescriptionStr->isVisibleTo(this))
        return;
    if (m_pActiveRichEdit == m_DescriptionStr)
    {
        m_pActiveRichEdit = nullptr;
        UpdateEditButtons();
    }
    QWidget* focused = QApplication::focusWidget();
    if (!focused || (focused != m_DescriptionStr && !m_DescriptionStr->isAncestorOf(focused)))
        return;
    QWidget* target = PaneFocusTarget();
    if (target && target != m_DescriptionStr && target->isVisibleTo(this))
        target->setFocus(Qt::OtherFocusReason);
    else
        focused->clearFocus();
}

QWidget* Tm_MainFrm::PaneFocusTarget() const
{
    if (Shows(m_DescriptionStr))
        return m_DescriptionStr;
    if (Shows(m_DescriptionViewStr))
        return m_DescriptionViewStr;
    return m_ActiveView == EView::Question      ? static_cast<QWidget*>(ui->m_QuestionBtn)
           : m_ActiveView == EView::Answers     ? ui->m_AnswerBtn
           : m_ActiveView == EView::Explanation ? ui->m_ExplainBtn
                                                : nullptr;
}

void Tm_MainFrm::ShapeAnswerField()
{
    const CBaseItem* item = m_DataStorage.GetItemsPtr2()->GetCurrentItem();
    const bool field =
        PhaseTraits().takesAnswers && m_ActiveView == EView::Answers && item && Shows(m_DescriptionStr);
    const int margin = field ? kAnswerFieldMargin : 0;
    ui->m_pQuestionPaneLayout->setContentsMargins(margin, margin, margin, margin);
    const QString look = field ? QString::fromLatin1(kAnswerFieldLook) : QString();
    if (m_DescriptionStr->styleSheet() != look)
    {
        m_DescriptionStr->setStyleSheet(look);
        m_DescriptionStr->ensurePolished();
    }
    const bool oneLine = field && KindTraitsOf(item->GetQuestionType()).oneLineAnswer;
    // Tab and Shift+Tab move on from a one-line answer, as from any one-line field; the editor types a tab
    // everywhere else (an essay, the panes of the Edit phase).
    m_DescriptionStr->setTabChangesFocus(oneLine);
    // Nor does it take a line break: Enter confirms the answer (the key hook), a pasted text comes in as
    // one line.
    m_DescriptionStr->SetOneLine(oneLine);
    if (oneLine)
    {
        // As high as the answer's line (or the lines of a longer answer loaded into it), at the top.
        const int text = static_cast<int>(std::ceil(m_DescriptionStr->document()->size().height()));
        m_DescriptionStr->setFixedHeight(text + 2 * m_DescriptionStr->frameWidth());
        ui->m_pQuestionPaneLayout->setAlignment(m_DescriptionStr, Qt::AlignTop);
    }
    else
    {
        m_DescriptionStr->setMinimumHeight(0);
        m_DescriptionStr->setMaximumHeight(QWIDGETSIZE_MAX);
        ui->m_pQuestionPaneLayout->setAlignment(m_DescriptionStr, Qt::Alignment());
    }
}

void Tm_MainFrm::OnUpdateForm(CViewParts parts, bool focus)
{
    if (!ui->m_MainView->isVisibleTo(this))
        return;
    const lf::qt::ScopedFlag updating(m_bUpdating);
    const bool pane = parts.Has(EViewPart::Pane);
    if (pane)
    {
        m_pAnswerTable.Reset();
        m_pHighlightedCell.Reset();
    }
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    const EPhase phase = m_DataStorage.GetPhase();
    // The label shows the clock in the phase that runs it; elsewhere it is the phase's own (Flash's
    // "Correct!", Review's verdict), which the clock's tick leaves alone. A new pane starts it empty.
    if (pane || (parts.Has(EViewPart::Clock) && PhaseTraitsOf(phase).runsClock))
    {
        SetLabelColour(ui->m_TimeStr, display::kWindowTextColour);
        ui->m_TimeStr->setText(ToQString(items.GetTimerText(false)));
    }
    if (parts.IsOnly(EViewPart::Clock))
        return;
    CBaseItem* item = items.GetCurrentItem();
    if (parts.IsAll())
    {
        UpdateToolbars(false);
        ui->m_QuickEditBtn->setVisible(Shows(ui->m_FilterView) && IsStudyPhase(phase));
    }
    if (!item)
    {
        if (items.GetSequenceCount() > 0)
        {
            MessageDlg("Unknown error.", MsgKind::Error, MsgButtons::Ok);
            WriteLog("Tm_MainFrm::OnUpdateForm() - Unknown ERROR! Possible need set active record after "
                     "refiter data");
        }
        else
            MessageDlg(display::kSearchTooStrict, MsgKind::Warning, MsgButtons::Ok);
        m_PaneRecord = -1;
        ClearQuestionDisplay();
        return;
    }

    {
        const QSignalBlocker block(ui->m_QuestionScroll);
        ui->m_QuestionScroll->setPageStep(1);
        ui->m_QuestionScroll->setRange(1, std::max(items.GetSequenceCount(), 1));
        ui->m_QuestionScroll->setValue(items.GetCurrentNumber());
    }
    // With one question there is nothing to move through, and an empty bar under the pane only reads as
    // a scroll bar of the text.
    ShowIf(ui->m_QuestionScroll, items.GetSequenceCount() > 1);
    UpdateFilterBar(parts, item, phase);

    if (PhaseTraitsOf(phase).showsVerdict && pane)
    {
        const display::SVerdict verdict = display::ReviewVerdict(*item);
        SetLabelColour(ui->m_TimeStr, verdict.colour);
        ui->m_TimeStr->setText(ToQString(verdict.text));
    }

    display::SPaneButtonsInput buttons;
    buttons.phase = phase;
    buttons.viewMode = m_Prefs.GetQuestionStyle();
    buttons.qaxFormat = m_Prefs.GetQaxTypeLearn();
    buttons.kind = item->GetQuestionType();
    buttons.hasAnswerList = item->HasAnswerList();
    buttons.typedAnswer = item->IsTypedAnswer();
    buttons.number = items.GetCurrentNumber();
    buttons.count = items.GetSequenceCount();
    const display::SPaneButtons shown = display::PaneButtons(buttons);
    ui->m_ExplainBtn->setVisible(shown.explain);

    if (pane)
    {
        // The pane's fields hold this question from now on; what they held before was stored.
        m_PaneRecord = items.GetRecordIndex(item);
        if (m_TypingRun.IsOpen())
        {
            m_TypingRun.End();
            RefreshHistoryCommands();
        }
        UpdatePaneContent(item, phase, focus);
        {
            const QSignalBlocker block(ui->m_MarkChek);
            ui->m_MarkChek->setChecked(item->IsMarked());
        }
        ui->m_CurrentNumStr->setText(
            ToQString(display::CounterText(items.GetCurrentNumber(), items.GetSequenceCount())));
        ui->m_PrevBtn->setVisible(shown.prev);
        ui->m_NextBtn->setVisible(shown.next);
        ui->m_AnswerBtn->setVisible(shown.answer);
    }
    if (!PhaseTraitsOf(phase).editsBook)
        ApplyZoom();
    else
        ShapeAnswerField();
}

void Tm_MainFrm::UpdateFilterBar(CViewParts parts, CBaseItem* item, EPhase phase)
{
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    display::SFilterBarLayout layout;
    if (display::FilterBarLayout(phase, layout))
    {
        ShowIf(ui->m_FilterStr, layout.filterShown);
        ShowIf(ui->m_FilterList, layout.filterShown);
        ShowIf(ui->m_RecordCategoryListStr, layout.recordCategoryShown);
        ShowIf(ui->m_RecordCategoryList, layout.recordCategoryShown);
        ShowIf(ui->m_pChapterStr, layout.chapterLabelShown);
        ShowIf(ui->m_LayerStaticText, layout.layerShown);
        ShowIf(ui->m_LayerStr, layout.layerShown);
        ui->m_CategoryList->setEnabled(layout.categoryListEnabled);
        if (parts.Has(EViewPart::FilterList) && !PhaseTraitsOf(phase).editsBook)
        {
            const QSignalBlocker block(ui->m_FilterList);
            ui->m_FilterList->clear();
            for (const std::string& entry : SessionPanelLists(phase, m_Prefs.GetQuestionStyle()).filters)
                ui->m_FilterList->addItem(ToQString(entry));
        }
    }
    if (parts.Has(EViewPart::ChapterList))
    {
        const bool edit = PhaseTraitsOf(phase).editsBook;
        ShowChapterEntries(*ui->m_CategoryList, FillCategoryList(items, true, edit, edit),
                           items.GetActiveCategory());
    }
    // The chapter label names the question on show, so every move draws it, not only a new chapter list.
    if (!PhaseTraitsOf(phase).editsBook)
        ui->m_pChapterStr->setText(ToQString(display::ChapterLabel(
            items.GetCategoryName(item->GetCategoryID()), items.GetNumberInCategory())));
    PlaceFilterBar();
    if (parts.Has(EViewPart::FilterList))
    {
        const QSignalBlocker block(ui->m_FilterList);
        ui->m_FilterList->setCurrentIndex(items.GetCurrentView());
    }
}

void Tm_MainFrm::ShowChapterEntries(QComboBox& box,
                                    const std::vector<std::pair<std::string, std::int32_t>>& entries,
                                    std::int32_t selected)
{
    const QSignalBlocker block(box);
    bool same = box.count() == static_cast<int>(entries.size());
    for (int i = 0; same && i < box.count(); ++i)
        same = box.itemData(i).toInt() == entries[static_cast<std::size_t>(i)].second &&
               box.itemText(i) == ToQString(entries[static_cast<std::size_t>(i)].first);
    if (!same)
    {
        box.clear();
        for (const auto& [text, id] : entries)
            box.addItem(ToQString(text), id);
    }
    box.setCurrentIndex(box.findData(selected));
}

void Tm_MainFrm::UpdatePaneContent(CBaseItem* item, EPhase phase, bool focus)
{
    const bool edit = PhaseTraitsOf(phase).editsBook;
    const EQuestionStyle style = m_Prefs.GetQuestionStyle();
    std::string caption;
    QWidget* focusTarget = nullptr;
    if (edit)
    {
        ResetAnswerPaging();
        // Only the Flashcard styles' answers pane of a kind without a typed answer shows it read-only.
        m_DescriptionStr->setReadOnly(false);
    }
    switch (m_ActiveView)
    {
    case EView::Question:
        if (edit)
        {
            LoadQuestionPaneEditors(item);
            focusTarget = m_DescriptionStr;
        }
        else
        {
            // The view is laid out once, after the answers that go under the question.
            FillQuestionView(item, true, false);
            if (display::AnswersUnderQuestion(m_Prefs.GetQaxTypeLearn(), style))
                RenderAnswerBlock(item, false);
            else
                m_DescriptionViewStr->Format();
            focusTarget = PaneFocusTarget();
        }
        caption = "Question";
        break;
    case EView::Answers:
        if (!edit)
            RenderAnswerBlock(item, true);
        else
            LoadAnswersPaneEditors(item);
        caption = "Answers";
        if (edit || IsFlashcardStyle(style))
        {
            if (IsFlashcardStyle(style) && Shows(m_DescriptionStr))
                focusTarget = m_DescriptionStr;
        }
        else
            focusTarget = PaneFocusTarget();
        break;
    case EView::Explanation:
    {
        if (edit)
        {
            LoadExplanationPaneEditors(item);
            caption = "Explanation";
            focusTarget = m_DescriptionStr;
            break;
        }
        lf::qt::RichView* target = edit || Shows(m_DescriptionStr) ? m_DescriptionStr : m_DescriptionViewStr;
        SetXMLToRE(item->GetGeneralFeedback(), target->Document(), true, true, true);
        PaneRebuilt();
        target->Format();
        caption = "Explanation";
        focusTarget = PaneFocusTarget();
        break;
    }
    default:
        if (edit)
            WriteLog("Tm_MainFrm::OnUpdateForm() - ERROR, wrong m_ActiveView");
        break;
    }
    if (edit && IsQuestionView(m_ActiveView))
    {
        CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
        ui->m_LayerStr->setText(ToQString(item->GetLayersStr()));
        ShowChapterEntries(*ui->m_RecordCategoryList,
                           FillCategoryList(items, /*withAll=*/false, /*withTrash=*/true, /*withEdit=*/true),
                           item->GetCategoryID());
        m_LastRecordCategoryIndex = ui->m_RecordCategoryList->currentIndex();
        PlaceFilterBar();
    }
    // The font boxes show the look at the caret of the editor the pane offers, before any click into it.
    if (edit && m_pActiveRichEdit && m_pActiveRichEdit->isVisibleTo(this))
        OnCurTextStyleChanged(m_pActiveRichEdit);
    if (!caption.empty())
        caption = display::PaneCaption(m_ActiveView, item->GetQuestionTypeName());
    ui->m_ActiveViewModeCaption->setText(ToQString(caption));
    // The caption wraps between its words only, however narrow the window: never narrower than its widest.
    ui->m_ActiveViewModeCaption->ensurePolished();
    int widest = 0;
    for (const QString& word : ToQString(caption).split(QLatin1Char(' '), Qt::SkipEmptyParts))
        widest = std::max(widest, ui->m_ActiveViewModeCaption->fontMetrics().horizontalAdvance(word));
    ui->m_ActiveViewModeCaption->setMinimumWidth(
        std::max(kCaptionLeast, widest + 2 * ui->m_ActiveViewModeCaption->margin() + 2));
    PlacePaneCaption();
    ShowFieldsFromTheirStart();
    if (focus && focusTarget && focusTarget->isVisibleTo(this))
        focusTarget->setFocus();
}

void Tm_MainFrm::PlacePaneCaption()
{
    QLabel* caption = ui->m_ActiveViewModeCaption;
    QBoxLayout* row = ui->m_pTestViewTopLayout;
    const QMargins margins = ui->m_TestViewLayout->contentsMargins();
    const int room = ui->m_TestView->width() - margins.left() - margins.right();
    const bool above = caption->minimumWidth() > RoomBeside(*row, *caption, room);
    if (above == (row->indexOf(caption) < 0))
        return;
    if (above)
        ui->m_TestViewLayout->insertWidget(0, caption);
    else
        row->insertWidget(0, caption, 1);
}

void Tm_MainFrm::PlaceFilterBar()
{
    const std::vector<std::vector<QWidget*>> groups = {
        {ui->m_TestStr, ui->m_CategoryList},
        {ui->m_pChapterStr},
        {ui->m_FilterStr, ui->m_FilterList},
        {ui->m_RecordCategoryListStr, ui->m_RecordCategoryList, ui->m_LayerStaticText, ui->m_LayerStr}};
    QBoxLayout* const rows[] = {ui->m_FilterLayout, ui->m_FilterLayout2};
    const int spacing = ui->m_FilterLayout->spacing();
    const int room = ui->m_FilterRows->contentsRect().width();
    if (room <= 0) // not laid out yet: its first size calls again
        return;
    // Each group on the first row while the row has room for it at its wanted width, the rest on the second.
    std::vector<int> rowOf(groups.size(), 0);
    int used = 0;
    int row = 0;
    for (std::size_t g = 0; g < groups.size(); ++g)
    {
        int wants = 0;
        for (QWidget* widget : groups[g])
            if (!widget->isHidden())
                wants += std::min(widget->sizeHint().width(), widget->maximumWidth()) + (wants ? spacing : 0);
        if (wants > 0 && used > 0 && used + spacing + wants > room)
        {
            row = 1;
            used = 0;
        }
        rowOf[g] = row;
        if (wants > 0)
            used += (used ? spacing : 0) + wants;
    }
    bool same = true;
    for (std::size_t g = 0; g < groups.size() && same; ++g)
        same = rows[rowOf[g]]->indexOf(groups[g].front()) >= 0;
    if (same)
        return;
    // Taking an item out leaves its widget where it is, to be given to its row again below.
    for (QBoxLayout* layout : rows)
        while (QLayoutItem* item = layout->takeAt(0))
            delete item;
    ui->m_FilterSpace = nullptr; // the form's stretch went with the rest
    // The Set to group keeps to the right end of a row it shares, the others to the left.
    const bool setToAlone =
        std::none_of(rowOf.begin(), rowOf.end() - 1, [&](int r) { return r == rowOf.back(); });
    for (std::size_t g = 0; g < groups.size(); ++g)
    {
        QBoxLayout* layout = rows[rowOf[g]];
        if (g + 1 == groups.size() && !setToAlone)
            layout->addStretch(1);
        for (QWidget* widget : groups[g])
            layout->addWidget(widget);
    }
    for (QBoxLayout* layout : rows)
        if (layout->count() > 0 && !(layout == rows[rowOf.back()] && !setToAlone))
            layout->addStretch(1);
}

void Tm_MainFrm::ShowFieldsFromTheirStart()
{
    // A field set to a text keeps its caret at the end, and a text longer than the field shows its end.
    // The field the window's keyboard is in keeps its caret, also while another window is active.
    for (QLineEdit* field : ui->m_MainView->findChildren<QLineEdit*>())
        if (field != focusWidget())
            field->setCursorPosition(0);
}

void Tm_MainFrm::FitLayerField()
{
    QLineEdit* field = ui->m_LayerStr;
    const QFontMetrics metrics = field->fontMetrics();
    const QMargins text = field->textMargins();
    const QMargins frame = field->contentsMargins();
    QStyleOptionFrame option;
    option.initFrom(field);
    const int frameWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
    // The field keeps a margin of 2 on each side of its text, inside its frame.
    const int width = std::max(metrics.horizontalAdvance(QStringLiteral("9999.99")),
                               metrics.horizontalAdvance(field->text())) +
                      text.left() + text.right() + frame.left() + frame.right() + 2 * frameWidth + 4;
    if (field->minimumWidth() != width || field->maximumWidth() != width)
        field->setFixedWidth(width);
}

void Tm_MainFrm::ShowQuestionView(CBaseItem* item, bool resetDataset, bool noMedia)
{
    if (!item)
        return;
    FillQuestionView(item, resetDataset, noMedia);
    m_DescriptionViewStr->Format();
}

void Tm_MainFrm::FillQuestionView(CBaseItem* item, bool resetDataset, bool noMedia)
{
    const std::string& book = m_DataStorage.GetFileName();
    if (!noMedia)
    {
        const std::string sound =
            item->GetAudioFileName().empty() ? std::string() : MediaPath(item->GetAudioFileName(), book);
        std::error_code error;
        if (!PhaseTraits().editsBook && !sound.empty() && std::filesystem::is_regular_file(sound, error))
            ShowPlayerFrame(sound);
        else
            DestroyPlayerFrame();
    }
    const std::string text =
        display::PrepareQuestionText(*item, m_DataStorage.GetPhase(), resetDataset, m_FormulaManager);
    lf::RichDocument& view = m_DescriptionViewStr->Document();
    SetXMLToRE(text, view, /*replace=*/true, /*purgeStyles=*/true, /*fetchPictures=*/true);
    PaneRebuilt();
    const std::string image = lf::sys::Trim(item->GetImageToDisplay());
    if (!image.empty())
    {
        // A book without a file has no media folder, so a relative name finds nothing there (and is not
        // looked for beside the program): the warning names the file as the question stores it.
        const std::string path = MediaPath(image, book);
        lf::qt::SPictureFile picture;
        if (path.empty())
            picture.error = lf::qt::MissingPictureText(image);
        else
            picture = lf::qt::LoadPictureFile(path);
        if (picture.ok)
            display::AddPictureParagraph(view, std::move(picture.picture));
        else
            MessageDlg(picture.error, MsgKind::Warning, MsgButtons::Ok);
    }
}

void Tm_MainFrm::ClearQuestionDisplay()
{
    ClearRichView(m_DescriptionStr->Document(), true);
    // Without a question nothing would keep what is typed: the editor takes no typing until one shows.
    if (PhaseTraits().editsBook)
        m_DescriptionStr->setReadOnly(true);
    PaneRebuilt();
    m_DescriptionStr->Format();
    ui->m_CurrentNumStr->setText("0/0");
}

void Tm_MainFrm::ApplyZoom()
{
    // The step is drawn on top of the stored sizes, so a redraw never adds it a second time.
    lf::qt::RichView* zoomed = Shows(m_DescriptionStr) ? m_DescriptionStr : m_DescriptionViewStr;
    if (m_FontSizeStep != 0 || zoomed->ZoomStep() != 0)
        zoomed->SetZoomStep(m_FontSizeStep);
    UpdateZoomButtons();
    // The answer field's one line grows and shrinks with the text.
    ShapeAnswerField();
}
