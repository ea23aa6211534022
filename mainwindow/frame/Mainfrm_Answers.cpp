// The answer block of the question on show, drawn into the pane's views, and the references to its
// table that the answer recording and the Flash feedback follow; the answer recording of the Test
// phase, the Flash feedback and hints, and the scrolling of the question views.
#include "mainwindow/dialogs/Helpfrm.h"
#include "mainwindow/dialogs/Scalefrm.h"
#include "mainwindow/dialogs/Selectorlistfrm.h"
#include "mainwindow/frame/Mainfrm.h"
#include "mainwindow/rules/AnswerTables.h"
#include "mainwindow/rules/QuestionPane.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/EventRules.h"
#include "platform/qt/QtFormat.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/NumberText.h"
#include "ui_Mainfrm.h"

#include <QScrollBar>

#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace display = lf::display;
using lf::qt::MessageDlg;
using lf::qt::MsgButtons;
using lf::qt::MsgKind;

// Gathers the preferences and window fields that the display rules read when they draw or colour
// the answer block. The formula manager is passed by address, so the state refers to the window's
// own manager.
display::SAnswerBlockState Tm_MainFrm::AnswerBlockState() const
{
    display::SAnswerBlockState state;
    state.phase = m_DataStorage.GetPhase();
    state.viewMode = m_Prefs.GetQuestionStyle();
    state.hintShown = m_bHintShown;
    state.flashAnswerRow = m_FlashAnswerRow;
    state.hintDelayForLearnMode = m_Prefs.m_HintDelayForLearnMode;
    state.formulaManager = &m_FormulaManager;
    return state;
}

// A null item leaves the pane and both stored table references untouched.
void Tm_MainFrm::RenderAnswerBlock(CBaseItem* item, bool replace)
{
    if (!item)
        return;
    // The block goes into whichever question view is showing. The read-only view wins over the
    // editor, and with neither showing only the editor's document gets the block.
    lf::qt::RichView* target = m_DescriptionViewStr->isVisibleTo(this) ? m_DescriptionViewStr
                               : m_DescriptionStr->isVisibleTo(this)   ? m_DescriptionStr
                                                                       : nullptr;
    lf::RichDocument& editor = m_DescriptionStr->Document();
    const display::SAnswerBlock block = display::RenderAnswerBlock(
        *item, replace, target ? &target->Document() : nullptr, &editor, AnswerBlockState());
    // The table and highlighted-cell references are cleared after every draw. They are taken again
    // only when the block reports a table item and there is a visible target, so a block without a
    // table leaves AnswerTable() null.
    PaneRebuilt();
    m_pAnswerTable.Reset();
    m_pHighlightedCell.Reset();
    if (block.tableItem >= 0 && target)
    {
        // The reference records the document, the current m_PaneGeneration and the table's item
        // index. HitAnswerTable later compares the document and item against a click.
        m_pAnswerTable.Set(target->Document(), m_PaneGeneration, block.tableItem);
        if (block.highlightedRow >= 0)
        {
            // The row is kept as a number as well as a cell reference, because
            // ScrollToHighlightedRow works from m_HighlightedRow.
            m_HighlightedRow = block.highlightedRow;
            m_pHighlightedCell.Set(m_pAnswerTable, block.highlightedRow, 0);
        }
    }
    // Only a block written into the editor is formatted there. The caret goes to the start only
    // when the rules ask for it.
    if (block.target == display::SAnswerBlock::ETarget::Editor)
    {
        m_DescriptionStr->Format();
        if (block.caretAtStart)
            m_DescriptionStr->SetCaret({0, 1});
    }
    // A view target other than the editor is formatted here. With no target, the read-only view is
    // still formatted if it is visible to the window.
    if (target && target != m_DescriptionStr)
        target->Format();
    else if (m_DescriptionViewStr->isVisibleTo(this))
        m_DescriptionViewStr->Format();
}

lf::RichTable* Tm_MainFrm::AnswerTable() const
{
    // The stored reference is looked up with the current m_PaneGeneration. Every caller treats a
    // null result as "no table" and stops.
    return m_pAnswerTable.Resolve(m_PaneGeneration);
}

lf::SRichCell* Tm_MainFrm::HighlightedCell() const
{
    return m_pHighlightedCell.Resolve(m_PaneGeneration);
}

// ---------------------------------------------------------------------------------------------------------
// Answer recording in Test phase

namespace
{

constexpr lf::RichColor kCorrectLabelColour = 0xFF0000; // blue
constexpr lf::RichColor kWrongLabelColour = 0x0000FF;   // red
// Shown as a warning when a pairs answer has nothing left to match.
constexpr const char* kNoMatchingAnswer = "There is no matching answer.";

bool ParseHint(const std::string& text, int& value)
{
    // The return value tells whether the hint held a number. ShowFlashFeedback does nothing for a
    // row whose hint fails to parse.
    return lf::sys::ReadNumber(text, value);
}

void SetRowPicture(lf::RichTable& table, int row, int picture)
{
    // Column 0 of the row holds only the picture: its content is cleared and refilled with a
    // single hotspot.
    lf::RichContent& cell = table.Cell(row, 0).content;
    cell.Clear();
    cell.AddHotspot(picture, 0, true);
}

// The picture of a recorded row: the card's one unlettered picture, else the row's lettered square or
// circle, ticked or not.
int ChoicePicture(EChoiceLook look, int row, bool chosen)
{
    // Card rows ignore the row index and get one of two fixed pictures, chosen or not.
    if (look == EChoiceLook::Card)
        return chosen ? 10 : 0;
    // Lettered rows take their picture from the row index and the chosen flag, out of the square
    // or the circle set.
    return display::AnswerPictureIndex(
        row, look == EChoiceLook::Squares ? display::kSquarePictures : display::kCirclePictures, chosen);
}

void SetPartnerText(lf::RichTable& table, int row, const std::string& text)
{
    // Column 1 is replaced with the partner's text. This is why HitAnswerTable rejects tables with
    // fewer than two columns.
    lf::RichContent& cell = table.Cell(row, 1).content;
    cell.Clear();
    cell.AddText(text, 0, 0, true);
}

} // namespace

void Tm_MainFrm::SetStatusLabel(const std::string& text, lf::RichColor colour)
{
    // The colour is set through the palette's WindowText role before the text. Passing empty text
    // with the window-text colour, as the hint timer does, clears the label.
    QPalette palette = ui->m_TimeStr->palette();
    palette.setColor(QPalette::WindowText, lf::qt::ToQColor(colour));
    ui->m_TimeStr->setPalette(palette);
    ui->m_TimeStr->setText(lf::qt::ToQString(text));
}

void Tm_MainFrm::CreateAnswerTimers()
{
    // Each timer only calls its handler. Which timer starts which is decided in the handlers
    // further down.
    m_DelayBegoreShowHintTimer.OnTimer = [this] { m_DelayBegoreShowHintTimerTimer(); };
    m_CorrectAnswerListTimer.OnTimer = [this] { m_CorrectAnswerListTimerTimer(); };
    m_CorrectAnswerHintTimer.OnTimer = [this] { m_CorrectAnswerHintTimerTimer(); };
    // The help and scale windows are built by these factories when first needed, not here.
    m_pHelpFrm = lf::qt::MadeOnFirstUse<Tm_pHelpFrm>([this] { return std::make_shared<Tm_pHelpFrm>(this); });
    m_pScaleFrm =
        lf::qt::MadeOnFirstUse<Tm_pScaleFrm>([this] { return std::make_shared<Tm_pScaleFrm>(this); });
    connect(m_DescriptionViewStr, &lf::qt::RichView::RVMouseDown, this,
            &Tm_MainFrm::m_DescriptionViewStrRVMouseDown);

    // The style buttons' drop-down menu and the main menu's Question Style entries.
    m_pViewModePopupMenu = new QMenu(this);
    m_pViewModePopupMenu->setObjectName("m_pViewModePopupMenu");
    // The table is static so the aboutToShow lambda can read it without capturing it. Action i of
    // the menu is entry i, so the order of the entries and the actions must stay the same.
    static const struct
    {
        const char* name;
        const char* text;
        EQuestionStyle style;
    } entries[] = {{"MultipleChoiceMenuItem", "Multiple Choice", EQuestionStyle::MultipleChoice},
                   {"FlashcardMenuItem", "Flashcard", EQuestionStyle::Flashcard},
                   {"FlashcardPlusMenuItem", "Flashcard+", EQuestionStyle::FlashcardPlus},
                   {"MoodleMenuItem", "Moodle", EQuestionStyle::Moodle}};
    for (const auto& entry : entries)
    {
        QAction* action = m_pViewModePopupMenu->addAction(entry.text);
        action->setObjectName(entry.name);
        action->setCheckable(true);
        const EQuestionStyle style = entry.style;
        connect(action, &QAction::triggered, this, [this, style] { SetQuestionStyle(style); });
    }
    connect(m_pViewModePopupMenu, &QMenu::aboutToShow, this,
            [this]
            {
                // Each time the menu opens, only the entry whose style matches the current
                // preference is checked. The menu therefore follows style changes made anywhere.
                const EQuestionStyle style = m_Prefs.GetQuestionStyle();
                const QList<QAction*> actions = m_pViewModePopupMenu->actions();
                for (int i = 0; i < actions.size(); ++i)
                    actions[i]->setChecked(entries[i].style == style);
            });
    // The style menu is attached to both style buttons on every toolbar that carries them.
    // widgetForAction gives null on a toolbar without the action, and the cast then skips it.
    for (QToolBar* toolbar : findChildren<QToolBar*>())
        for (QAction* button : {ui->m_pViewModeBtn, ui->m_MoodleModeBtn})
            if (auto* tool = qobject_cast<QToolButton*>(toolbar->widgetForAction(button)))
            {
                tool->setMenu(m_pViewModePopupMenu);
                tool->setPopupMode(QToolButton::MenuButtonPopup);
            }
    const auto bind = lf::qt::ActionBinder(this);
    bind(ui->m_pViewModeBtn, &Tm_MainFrm::m_pViewModeBtnClick);
    bind(ui->m_MoodleModeBtn, &Tm_MainFrm::m_MoodleModeBtnClick);
    bind(ui->MultipleChoice1MenuItem, &Tm_MainFrm::MultipleChoiceMenuItemClick);
    bind(ui->Flashcard1MenuItem, &Tm_MainFrm::FlashcardMenuItemClick);
    bind(ui->Flashcard1PlusMenuItem, &Tm_MainFrm::FlashcardPlusMenuItemClick);
    bind(ui->Moodle1MenuItem, &Tm_MainFrm::MoodleMenuItemClick);
}

lf::RichTable* Tm_MainFrm::HitAnswerTable(const lf::qt::SRichHit& cell) const
{
    // A hit counts only if it is inside a cell of the very table last drawn into the read-only
    // view. A hit in the editor's document, or in another table of the view, gives null.
    if (!cell.InCell() || m_pAnswerTable.Document() != &m_DescriptionViewStr->Document() ||
        cell.table != m_pAnswerTable.Item())
        return nullptr;
    lf::RichTable* table = AnswerTable();
    // The row must exist, and there must be a second column, because callers write and repaint
    // column 1.
    if (!table || cell.row < 0 || cell.row >= table->RowCount() || table->ColCount() < 2)
        return nullptr;
    return table;
}

void Tm_MainFrm::RepaintAnswerCell(int row, int col)
{
    // Repaints a cell of the stored answer table, and only in the read-only view.
    m_DescriptionViewStr->RepaintCell(m_pAnswerTable.Item(), row, col);
}

void Tm_MainFrm::m_DescriptionViewStrRVMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, QPoint pos)
{
    const SPhaseTraits& phase = PhaseTraits();
    // Once the phase shows the verdict, clicks no longer change anything.
    if (phase.showsVerdict)
        return;
    const bool answersUnderQuestion =
        phase.hintPath &&
        display::AnswersUnderQuestion(m_Prefs.GetQaxTypeLearn(), m_Prefs.GetQuestionStyle());
    // Outside answer-taking phases, a click matters only in the Answers view or when the answers
    // are drawn under the question.
    if (!phase.takesAnswers && m_ActiveView != EView::Answers && !answersUnderQuestion)
        return;
    const lf::qt::SRichHit hit = m_DescriptionViewStr->HitTest(pos);
    if (phase.takesAnswers)
    {
        // In answer-taking phases, the row is highlighted before the choice is recorded. For a
        // pairs question in the Answers view, a click on a link also follows it.
        HighlightAnswerRow(hit);
        const CBaseItem* item = m_DataStorage.GetItemsPtr2()->GetCurrentItem();
        if (m_ActiveView == EView::Answers && item && KindTraitsOf(item->GetQuestionType()).pairs && hit.link)
            OnURLJump(hit.tag);
        RecordAnswerChoice(hit);
    }
    else if (phase.hintPath)
        ShowFlashFeedback(hit);
}

void Tm_MainFrm::HighlightAnswerRow(const lf::qt::SRichHit& cell)
{
    lf::RichTable* table = HitAnswerTable(cell);
    if (!table)
        return;
    const int row = cell.row;
    // A click on the row already highlighted changes nothing.
    if (&table->Cell(row, 0) == HighlightedCell())
        return;
    if (HighlightedCell())
    {
        // The old row is uncoloured and both of its cells repainted before the new row is
        // coloured, so only one row ever carries the highlight colour.
        const int old = m_pHighlightedCell.Row();
        display::SetRowColour(*table, old, lf::kNoColor);
        RepaintAnswerCell(old, 0);
        RepaintAnswerCell(old, 1);
        m_pHighlightedCell.Reset();
    }
    display::SetRowColour(*table, row, display::kHighlightColor);
    m_HighlightedRow = row;
    RepaintAnswerCell(row, 0);
    RepaintAnswerCell(row, 1);
    m_pHighlightedCell.Set(m_pAnswerTable, row, 0);
    // The new row is also brought into sight if it lies outside the visible part of the view.
    ScrollToHighlightedRow(m_DescriptionViewStr);
}

void Tm_MainFrm::RefreshChoiceRow(lf::RichTable& table, int row, int picture, bool chosen, bool correct)
{
    SetRowPicture(table, row, picture);
    display::ColourAnswerRow(table, AnswerBlockState(), row, chosen, correct, false);
}

void Tm_MainFrm::RecordAnswerChoice(const lf::qt::SRichHit& cell)
{
    lf::RichTable* table = HitAnswerTable(cell);
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    CBaseItem* item = items.GetCurrentItem();
    if (!table || !item)
        return;
    // The click carries every row's column-0 hint, the card style and whether a card shows its
    // answer. RecordChoice decides the outcome from these alone.
    SChoiceClick click;
    click.row = cell.row;
    for (int r = 0; r < table->RowCount(); ++r)
        click.rowHints.push_back(table->Cell(r, 0).hint);
    click.card = IsFlashcardStyle(m_Prefs.GetQuestionStyle());
    click.cardShowsAnswer = display::DisplayedCorrectAnswer(*item) >= 0;
    SChoiceOutcome outcome = items.RecordChoice(*item, click);
    // NoAnswer returns before formatting, so the pane is left exactly as it was.
    if (outcome.result == EChoiceResult::NoAnswer)
        return;
    if (outcome.result == EChoiceResult::NoPartner)
        MessageDlg(kNoMatchingAnswer, MsgKind::Warning, MsgButtons::Ok);
    else if (outcome.result == EChoiceResult::PickPartner)
    {
        Tm_pSelectorListFrm selector(this);
        selector.SetChoices(&outcome.partners);
        // The list drops down under the row it answers, as wide as the row, so the row stays in sight.
        if (cell.InCell())
        {
            const int scroll = m_DescriptionViewStr->verticalScrollBar()->value();
            const QRect first = m_DescriptionViewStr->CellRect(cell.table, cell.row, 0);
            const QRect last = m_DescriptionViewStr->CellRect(cell.table, cell.row, table->ColCount() - 1);
            const QRect row = first.united(last).translated(0, -scroll);
            if (row.isValid())
            {
                // The list is at least 200 wide and at most 240 high. A row 150 wide and a list
                // 300 high gives 200 by 240, placed one pixel below the row's bottom-left corner.
                selector.setFixedSize(std::max(200, row.width()), std::min(selector.height(), 240));
                selector.move(m_DescriptionViewStr->viewport()->mapToGlobal(row.bottomLeft() + QPoint(0, 1)));
            }
        }
        const int result = lf::qt::CurrentDialogs().RunModal(selector);
        // The list points at outcome.partners, which the second RecordChoice below replaces, so
        // the pointer is cleared first.
        selector.SetChoices(nullptr);
        // The pane may have been drawn again while the list was open.
        table = HitAnswerTable(cell);
        // Recording again needs a chosen partner, a table that still resolves and the same current
        // item. A cancelled list leaves the outcome at PickPartner, and nothing is recorded.
        if (result == Tm_pSelectorListFrm::kChosen && table && items.GetCurrentItem() == item)
        {
            click.partner = selector.GetChoice();
            outcome = items.RecordChoice(*item, click);
        }
    }
    // Only a recorded outcome changes rows. Partner-look rows get their colour and the partner's
    // text; every other row gets its picture and colour.
    if (outcome.result == EChoiceResult::Recorded && table)
    {
        for (const SChoiceRow& row : outcome.rows)
        {
            if (outcome.look == EChoiceLook::Partner)
            {
                display::ColourAnswerRow(*table, AnswerBlockState(), row.row, row.chosen, row.correct, false);
                SetPartnerText(*table, row.row, *click.partner);
                continue;
            }
            RefreshChoiceRow(*table, row.row, ChoicePicture(outcome.look, row.row, row.chosen), row.chosen,
                             row.correct);
        }
    }
    // The view is formatted for every outcome except NoAnswer, including a warning or a cancelled
    // list.
    m_DescriptionViewStr->Format();
}

void Tm_MainFrm::ScrollToHighlightedRow(lf::qt::RichView* view)
{
    lf::RichTable* table = AnswerTable();
    // The view must hold the stored table, and the stored row must lie inside it.
    if (!view || !table || m_pAnswerTable.Document() != &view->Document() || table->RowCount() == 0 ||
        m_HighlightedRow < 0 || m_HighlightedRow >= table->RowCount())
        return;
    const QRect cell = view->CellRect(m_pAnswerTable.Item(), m_HighlightedRow, 0);
    if (cell.isEmpty())
        return;
    // Scroll positions count in steps of VSmallStep, at least 1, while the cell is measured in
    // pixels.
    const int step = std::max(1, view->VSmallStep());
    const int client = view->ClientHeight();
    const int windowTop = view->VScrollPos() * step;
    // With step 10, client height 100 and position 5, the visible window runs from 50 to 150. A
    // cell at 60 with height 20 stays put.
    if (cell.top() >= windowTop && cell.top() + cell.height() <= windowTop + client)
        return;
    // A cell at 30 scrolls to position 3, its top at the window's top. A cell at 160 with height
    // 20 scrolls to (180-100)/10 = 8, its bottom at the window's bottom. A cell taller than the
    // client height always aligns its top.
    if (cell.top() < windowTop || cell.height() > client)
        view->SetVScrollPos(cell.top() / step);
    else
        view->SetVScrollPos((cell.top() + cell.height() - client) / step);
}

namespace
{

bool ScrollsNow(const lf::qt::RichView* view)
{
    // Scrolling is done only for a view shown in its window whose vertical scroll bar is visible.
    return view && view->isVisibleTo(view->window()) && view->IsVScrollBarVisible();
}

} // namespace

void Tm_MainFrm::ScrollViewDown(lf::qt::RichView* view)
{
    if (ScrollsNow(view) && view->VScrollPos() < view->VScrollMax())
        view->SetVScrollPos(view->VScrollPos() + m_WheelScrollLines);
}

void Tm_MainFrm::ScrollViewUp(lf::qt::RichView* view)
{
    if (ScrollsNow(view) && view->VScrollPos() > 0)
        view->SetVScrollPos(view->VScrollPos() - m_WheelScrollLines);
}

void Tm_MainFrm::ScrollViewToTop(lf::qt::RichView* view)
{
    if (ScrollsNow(view) && view->VScrollPos() > 0)
        view->SetVScrollPos(0);
}

// ---------------------------------------------------------------------------------------------------------
// Flash feedback and hints

void Tm_MainFrm::StopHintTimers()
{
    // Stops all three hint timers: the delay before the hint, the hint's showing time, and the
    // correct-answer label.
    m_DelayBegoreShowHintTimer.SetEnabled(false);
    m_CorrectAnswerListTimer.SetEnabled(false);
    m_CorrectAnswerHintTimer.SetEnabled(false);
}

void Tm_MainFrm::StartCorrectAnswerHint(EView view, CViewParts parts, bool focus)
{
    // With no delay the hint shows at once. With a delay it is hidden until the delay timer fires.
    // A delay of 3 restarts the delay timer with 3000.
    if (m_Prefs.m_DelayBeforeHintDelayForLearnMode <= 0)
    {
        // AnswerBlockState copies m_bHintShown, so the flag is set before the view switch, and any
        // block drawn during it sees the flag.
        m_bHintShown = true;
        SetActiveView(view, parts, focus);
        // The showing time is m_HintDelayForLearnMode times 1000 divided by 10, so 30 gives 3000.
        m_CorrectAnswerListTimer.Restart(m_Prefs.m_HintDelayForLearnMode * 1000 / 10);
    }
    else
    {
        m_bHintShown = false;
        SetActiveView(view, parts, focus);
        m_DelayBegoreShowHintTimer.Restart(m_Prefs.m_DelayBeforeHintDelayForLearnMode * 1000);
    }
}

void Tm_MainFrm::m_DelayBegoreShowHintTimerTimer()
{
    m_DelayBegoreShowHintTimer.SetEnabled(false);
    // When the delay ends, the hint is shown, the pane is redrawn, and the showing-time timer is
    // started.
    m_bHintShown = true;
    OnUpdateForm(EViewPart::Pane, true);
    m_CorrectAnswerListTimer.Restart(m_Prefs.m_HintDelayForLearnMode * 1000 / 10);
}

void Tm_MainFrm::m_CorrectAnswerListTimerTimer()
{
    // When the showing time ends, the hint is hidden and the answer highlights are cleared, with a
    // repaint.
    m_bHintShown = false;
    m_CorrectAnswerListTimer.SetEnabled(false);
    ResetAnswerHighlights(true);
}

void Tm_MainFrm::m_CorrectAnswerHintTimerTimer()
{
    SetStatusLabel({}, display::kWindowTextColour);
    // -1 means no row carries the Flash feedback. The same reset as the hint's end follows.
    m_FlashAnswerRow = -1;
    m_CorrectAnswerHintTimer.SetEnabled(false);
    m_CorrectAnswerListTimerTimer();
}

void Tm_MainFrm::ResetAnswerHighlights(bool repaint)
{
    CBaseItem* item = m_DataStorage.GetItemsPtr2()->GetCurrentItem();
    // Answers drawn under the question count only in the Question view of a hint-path phase.
    const bool answersUnderQuestion =
        PhaseTraits().hintPath && m_ActiveView == EView::Question &&
        display::AnswersUnderQuestion(m_Prefs.GetQaxTypeLearn(), m_Prefs.GetQuestionStyle());
    if (!item || (m_ActiveView != EView::Answers && !answersUnderQuestion))
        return;
    const SKindTraits& kind = KindTraitsOf(item->GetQuestionType());
    // A one-line answer has no table to uncolour, so its pane is rebuilt instead: the question
    // view again when the answers sit under it, otherwise an emptied read-only view.
    if (kind.oneLineAnswer)
    {
        if (answersUnderQuestion)
            ShowQuestionView(item, false, true);
        else
        {
            ClearRichView(m_DescriptionViewStr->Document(), true);
            PaneRebuilt();
            m_DescriptionViewStr->Format();
        }
        return;
    }
    lf::RichTable* table = AnswerTable();
    if (!table || table->RowCount() == 0)
        return;
    // Every cell loses its colour, and pairs questions also lose the partner text written into
    // column 1.
    for (int r = 0; r < table->RowCount(); ++r)
    {
        for (int c = 0; c < table->ColCount(); ++c)
            table->Cell(r, c).color = lf::kNoColor;
        if (kind.pairs)
            table->Cell(r, 1).content.Clear();
    }
    // ShowFlashFeedback passes false because it colours a row and formats the view itself
    // afterwards.
    if (repaint)
        m_DescriptionViewStr->Format();
}

void Tm_MainFrm::ShowFlashFeedback(const lf::qt::SRichHit& cell)
{
    CBaseItem* item = m_DataStorage.GetItemsPtr2()->GetCurrentItem();
    if (!PhaseTraits().hintPath || !item)
        return;
    const SKindTraits& kind = KindTraitsOf(item->GetQuestionType());
    if (kind.oneLineAnswer)
    {
        lf::RichDocument& view = m_DescriptionViewStr->Document();
        // For a one-line answer the view is emptied and refilled with the typed answer, tagged as
        // the answer.
        ClearRichView(view, true);
        PaneRebuilt();
        const std::string answer = display::TypedFlashAnswer(*item, &m_FormulaManager);
        view.content.AddText(answer, 0, 0, true).tag = display::kAnswerTag;
        // Only a non-empty answer shows "Correct!" and starts the label timer.
        if (!answer.empty())
        {
            SetStatusLabel("Correct!", kCorrectLabelColour);
            m_CorrectAnswerHintTimer.Restart(1000);
            // ApplyZoom runs again only when the font size step is not zero.
            if (m_FontSizeStep != 0)
                ApplyZoom();
        }
        m_DescriptionViewStr->Format();
        return;
    }
    if (!kind.choiceTable)
        return;
    lf::RichTable* table = HitAnswerTable(cell);
    int index = 0;
    // Only a table row whose hint parses as a number gets feedback. A negative number just clears
    // the highlights.
    if (!table || !ParseHint(table->Cell(cell.row, 0).hint, index))
        return;
    if (index < 0)
    {
        ResetAnswerHighlights(false);
        return;
    }
    // Any hint in progress is hidden, and earlier colours and partner texts are cleared without a
    // repaint, before this row is coloured.
    m_bHintShown = false;
    ResetAnswerHighlights(false);
    const int row = cell.row;
    // A card shows the one answer it has, so picking it is right.
    const bool right =
        (kind.inEveryStyle && IsFlashcardStyle(m_Prefs.GetQuestionStyle())) || item->IsRightChoice(index);
    SAnswerItem* answer = nullptr;
    // For pairs, the row shows the chosen answer's partner, but only when that partner text is not
    // empty.
    if (kind.pairs && item->GetAnswer(index, answer) && !answer->Correct.empty())
        SetPartnerText(*table, row, answer->Correct);
    SetStatusLabel(right ? "Correct!" : "Nope.", right ? kCorrectLabelColour : kWrongLabelColour);
    m_FlashAnswerRow = row;
    display::ColourAnswerRow(*table, AnswerBlockState(), row, false, right, false);
    m_DescriptionViewStr->Format();
    // StopHintTimers also stops the label timer, so it runs before the restart. A right answer
    // ends the hint timers. The label then stays for 1000 after a right pick and for 500 after a
    // wrong one.
    if (right)
        StopHintTimers();
    m_CorrectAnswerHintTimer.Restart(right ? 1000 : 500);
}
