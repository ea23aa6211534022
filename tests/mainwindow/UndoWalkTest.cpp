// A seeded walk through the Edit phase, checked step by step against a model of its own: what each question
// holds (the words typed into its text and name, its kind, chapter, Trash state, whether it exists) and the
// stack of steps Undo takes back. The rules the model follows: a typing run (typed or pasted into one field
// of one question) is one step, stored when any other action comes, a move of the caret away from where the
// typing left it included; Delete, an added question and Convert To are steps, and the blank question a
// Delete of the style's last question makes belongs to the Delete's step; Set to is no step but drops what
// Redo could do, as every change does; Undo takes back the latest step (a run in progress first) and Redo
// does again what the last Undo took back, by every road; a step taken back changes only what it changed.
// After every action the book equals the model and the pane shows the question the collection has current;
// undoing everything gives the opening book, redoing everything the last one, and the book saved and read
// back equals the model.
//
// LF_UNDO_WALK_SEEDS="first count" runs more seeds by hand (LF_UNDO_WALK_STEPS the steps of each walk).
#include "editing/Listfrm.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "windows/dialogs/MoveToTrashAskDlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace lf::test
{
namespace
{

// --- The actions of the walk, drawn from the seed before the walk starts so that any part replays ---

enum class EAct : std::uint8_t
{
    TypeQuestion,
    TypeName,
    PasteByEditMenu,
    PasteByEditorMenu,
    Move,
    Delete,
    DuplicateInto,
    ConvertTo,
    SetToByKeys,
    SetToByMouse,
    Undo,
    Redo,
    MoveCaret,
};

struct SAct
{
    EAct act;
    int a = 0; // the variant: a road, a move, a kind, a chapter, asked or not
    int word = 0;
};

const char* const kActNames[] = {"type into the question",
                                 "type into the name",
                                 "paste by Edit > Paste",
                                 "paste by the editor's menu",
                                 "move",
                                 "Delete",
                                 "Duplicate Into",
                                 "Convert To",
                                 "Set to by keys",
                                 "Set to by mouse",
                                 "Undo",
                                 "Redo",
                                 "move the caret"};

const char* const kMoveNames[] = {"Alt+Down in the question editor",
                                  "Alt+Up in the name field",
                                  "Alt+Down in Set to",
                                  "Alt+Up on the Next button",
                                  "Next clicked",
                                  "the scroll bar's down arrow",
                                  "the scroll bar's up arrow"};
constexpr int kMoveCount = 7;
const char* const kRoadNames[] = {"keys in the question editor",
                                  "keys in the name field",
                                  "keys in Set to",
                                  "the Edit menu",
                                  "the toolbar",
                                  "the list window"};
constexpr int kRoadCount = 6;
const char* const kCaretMoveNames[] = {"Home", "Left", "Ctrl+Home", "a click at the start", "Shift+Left"};
constexpr int kCaretMoveCount = 5;

std::string Describe(const SAct& act)
{
    std::string text = kActNames[static_cast<int>(act.act)];
    switch (act.act)
    {
    case EAct::Move:
        return text + " (" + kMoveNames[act.a] + ")";
    case EAct::Undo:
    case EAct::Redo:
        return text + " (" + kRoadNames[act.a] +
               (act.a == 0 && act.act == EAct::Redo && act.word % 2 ? ", Ctrl+Shift+Z" : "") + ")";
    case EAct::Delete:
        return text + (act.a ? " (asked)" : " (not asked)");
    case EAct::MoveCaret:
        return text + " (" + kCaretMoveNames[act.a / 2] +
               (act.a % 2 ? " in the name field)" : " in the editor)");
    case EAct::TypeQuestion:
    case EAct::TypeName:
    case EAct::PasteByEditMenu:
    case EAct::PasteByEditorMenu:
        return text + " w" + std::to_string(act.word);
    default:
        return text + " (" + std::to_string(act.a) + ")";
    }
}

std::vector<SAct> DrawWalk(unsigned seed, int steps)
{
    std::mt19937 random(seed);
    // Weights: typings and Undo/Redo most often.
    const int weights[] = {6, 3, 2, 2, 4, 2, 1, 1, 1, 1, 7, 5, 4};
    std::discrete_distribution<int> pick(std::begin(weights), std::end(weights));
    std::vector<SAct> walk;
    for (int i = 0; i < steps; ++i)
    {
        SAct act{static_cast<EAct>(pick(random))};
        act.word = i + 1;
        switch (act.act)
        {
        case EAct::Move:
            act.a = static_cast<int>(random() % kMoveCount);
            break;
        case EAct::Undo:
        case EAct::Redo:
            act.a = static_cast<int>(random() % kRoadCount);
            act.word = static_cast<int>(random() % 2);
            break;
        case EAct::MoveCaret:
            act.a = static_cast<int>(random() % (2 * kCaretMoveCount));
            break;
        default:
            act.a = static_cast<int>(random() % 4);
            break;
        }
        walk.push_back(act);
    }
    return walk;
}

// --- The model ---

struct SContent
{
    std::vector<std::string> text; // the words typed into the question text, in order
    std::vector<std::string> name; // into the name
    EQuestionType kind = EQuestionType::qtMultipleChoice;
    bool operator==(const SContent&) const = default;
};

struct SQuestion
{
    SContent content;
    std::int32_t chapter = 0;
    bool trash = false;
    bool exists = true;
    std::int32_t id = 0;
};

struct SStep
{
    enum class EKind : std::uint8_t
    {
        Content,
        Trash,
        Added,
    };
    EKind kind;
    int record;
    SContent before;
    SContent after;
    // A question added with the step (the blank one made when a Delete leaves the style with none).
    int added = -1;
};

class CModel
{
public:
    std::vector<SQuestion> questions;

    // A word typed or pasted into a field: it joins the run in progress when that is in the same field of
    // the same question.
    void Typed(int record, bool name, const std::string& word)
    {
        if (m_RunRecord != record || m_RunName != name)
        {
            EndRun();
            m_RunRecord = record;
            m_RunName = name;
            m_RunBefore = questions[static_cast<std::size_t>(record)].content;
        }
        auto& content = questions[static_cast<std::size_t>(record)].content;
        (name ? content.name : content.text).push_back(word);
    }
    // Any other action ends the run: a run that changed its question is a step.
    void EndRun()
    {
        if (m_RunRecord >= 0 && questions[static_cast<std::size_t>(m_RunRecord)].content != m_RunBefore)
            Push({SStep::EKind::Content, m_RunRecord, m_RunBefore,
                  questions[static_cast<std::size_t>(m_RunRecord)].content});
        m_RunRecord = -1;
    }
    void Push(const SStep& step)
    {
        m_Done.push_back(step);
        m_Undone.clear();
    }
    // A change that is no step of its own (Set to).
    void Changed() { m_Undone.clear(); }
    void Undo()
    {
        EndRun();
        if (m_Done.empty())
            return;
        SStep step = m_Done.back();
        m_Done.pop_back();
        Apply(step, false);
        m_Undone.push_back(step);
    }
    void Redo()
    {
        EndRun();
        if (m_Undone.empty())
            return;
        SStep step = m_Undone.back();
        m_Undone.pop_back();
        Apply(step, true);
        m_Done.push_back(step);
    }
    // The questions as the book holds them: a run in progress is in the pane, not yet in its question.
    std::vector<SQuestion> Stored() const
    {
        std::vector<SQuestion> stored = questions;
        if (m_RunRecord >= 0)
            stored[static_cast<std::size_t>(m_RunRecord)].content = m_RunBefore;
        return stored;
    }
    bool CanUndo() const { return !m_Done.empty() || m_RunRecord >= 0; }
    bool CanRedo() const { return !m_Undone.empty(); }
    // Whether Undo and Redo would act now, which is when their buttons and menu items are live: the run
    // in progress, once stored, is the step Undo takes back, and it leaves Redo nothing to do again.
    bool UndoWouldAct() const { return !m_Done.empty() || RunChanged(); }
    bool RedoWouldAct() const { return !m_Undone.empty() && !RunChanged(); }

private:
    void Apply(const SStep& step, bool redo)
    {
        SQuestion& q = questions[static_cast<std::size_t>(step.record)];
        switch (step.kind)
        {
        case SStep::EKind::Content:
            q.content = redo ? step.after : step.before;
            break;
        case SStep::EKind::Trash:
            q.trash = redo;
            break;
        case SStep::EKind::Added:
            q.exists = redo;
            break;
        }
        if (step.added >= 0)
            questions[static_cast<std::size_t>(step.added)].exists = redo;
    }

    std::vector<SStep> m_Done;
    std::vector<SStep> m_Undone;
    bool RunChanged() const
    {
        return m_RunRecord >= 0 && questions[static_cast<std::size_t>(m_RunRecord)].content != m_RunBefore;
    }

    int m_RunRecord = -1;
    bool m_RunName = false;
    SContent m_RunBefore;
};

// The words of the walk found in a stored text, in order.
std::vector<std::string> Words(const std::string& text, char letter)
{
    std::vector<std::string> words;
    const std::regex word(std::string("\\b") + letter + "[0-9]+\\b");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), word); it != std::sregex_iterator(); ++it)
        words.push_back(it->str());
    return words;
}

SContent ContentOf(const CBaseItem& item)
{
    return {Words(item.GetQuestionText(), 'w'), Words(item.GetName(), 'n'), item.GetQuestionType()};
}

std::string Show(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& w : words)
        text += " " + w;
    return "[" + text + " ]";
}

// What of the book differs from the model; empty when nothing does.
std::string CompareBook(const CItemsArray2& book, const std::vector<SQuestion>& questions, bool byId = false)
{
    std::ostringstream out;
    for (std::size_t r = 0; r < questions.size(); ++r)
    {
        const SQuestion& q = questions[r];
        const CBaseItem* item = nullptr;
        if (byId)
        {
            for (std::int32_t i = 0; i < book.GetCount() && !item; ++i)
                if (book.GetItem(i)->GetID() == q.id)
                    item = book.GetItem(i);
            if (!q.exists)
            {
                if (item && !item->TestStatus(qsDeleted))
                    out << "question " << r << " is in the file; ";
                continue;
            }
        }
        else
            item = book.GetRecord(static_cast<std::int32_t>(r));
        if (!item)
        {
            out << "question " << r << " is missing; ";
            continue;
        }
        if (item->TestStatus(qsDeleted) == q.exists)
            out << "question " << r << (q.exists ? " is gone; " : " is back; ");
        if (!q.exists)
            continue;
        const SContent content = ContentOf(*item);
        if (content.text != q.content.text)
            out << "question " << r << " text " << Show(content.text) << " not " << Show(q.content.text)
                << "; ";
        if (content.name != q.content.name)
            out << "question " << r << " name " << Show(content.name) << " not " << Show(q.content.name)
                << "; ";
        if (content.kind != q.content.kind)
            out << "question " << r << " kind " << QuestionTypeCode(content.kind) << " not "
                << QuestionTypeCode(q.content.kind) << "; ";
        if (item->TestStatus(qsInTrash) != q.trash)
            out << "question " << r << (q.trash ? " is not in the Trash; " : " is in the Trash; ");
        const std::int32_t chapter = q.trash ? kTrashCategoryID : q.chapter;
        if (item->GetCategoryID() != chapter)
            out << "question " << r << " chapter " << item->GetCategoryID() << " not " << chapter << "; ";
    }
    return out.str();
}

// --- The walk ---

class CWalk : public MainWindowHarness
{
public:
    explicit CWalk(EQuestionStyle style) : m_Style(style) {}

    // Runs the actions; the first failure found, or none.
    std::optional<std::string> Run(const std::vector<SAct>& walk)
    {
        if (std::optional<std::string> failure = Open())
            return failure;
        for (std::size_t i = 0; i < walk.size(); ++i)
        {
            Act(walk[i]);
            if (std::string differs = Check(); !differs.empty())
                return "after action " + std::to_string(i + 1) + " (" + Describe(walk[i]) + "): " + differs;
        }
        return Finish();
    }

private:
    static void Book(BookBuilder& book)
    {
        book.chapter("One")
            .multipleChoice("First?", {"a", "b"}, 0)
            .name("Q1")
            .trueFalse("Second.", true)
            .name("Q2")
            .chapter("Two")
            .shortAnswer("Third?", {{"c", "1"}})
            .name("Q3")
            .essay("Fourth?")
            .name("Q4")
            .multipleChoice("Fifth?", {"a", "b", "c"}, 1)
            .name("Q5");
    }

    std::optional<std::string> Open()
    {
        Start();
        Prefs().m_ViewMode = ToNumber(m_Style);
        Prefs().m_MoveToTrusShowAskMsg = true;
        OpenBook(Book, EPhase::Edit);
        StartSession();
        QApplication::setActiveWindow(&Main());
        QApplication::processEvents();
        for (std::int32_t r = 0; r < Items().GetCount(); ++r)
            AddToModel(r);
        m_Opening = m_Model.questions;
        if (std::string differs = Check(); !differs.empty())
            return "at the start: " + differs;
        return std::nullopt;
    }

    void AddToModel(std::int32_t record)
    {
        const CBaseItem* item = Items().GetRecord(record);
        SQuestion q;
        q.content = ContentOf(*item);
        q.chapter = item->GetCategoryID();
        q.trash = item->TestStatus(qsInTrash);
        q.id = item->GetID();
        m_Model.questions.push_back(q);
    }

    bool Moodle() const { return m_Style == EQuestionStyle::Moodle; }
    int Current() { return Items().GetRecordIndex(Items().GetCurrentItem()); }

    bool FocusOn(const char* name)
    {
        QWidget* control = nullptr;
        for (QWidget* w : Main().findChildren<QWidget*>(QString::fromLatin1(name)))
            if (w->isVisibleTo(&Main()) && !qobject_cast<QDialog*>(w->window()))
                control = w;
        if (!control)
            return false;
        control->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        if (auto* editor = qobject_cast<QTextEdit*>(control))
            editor->moveCursor(QTextCursor::End);
        if (auto* line = qobject_cast<QLineEdit*>(control))
            line->end(false);
        return QApplication::focusWidget() == control;
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &Main();
        QTest::keyClick(target, key, modifiers);
        QApplication::processEvents();
    }
    // A button of the list window clicked; false when it is off (the list has nothing to take back).
    bool ListButton(const char* name)
    {
        if (!windows->ListFrm().isVisible())
            Click("m_ListBtn");
        QApplication::processEvents();
        auto* button = windows->ListFrm().findChild<QAbstractButton*>(name);
        const bool on = button && button->isEnabled();
        if (on)
            button->click();
        QApplication::processEvents();
        QApplication::setActiveWindow(&Main());
        return on;
    }

    void Act(const SAct& act)
    {
        const std::string word = std::to_string(act.word);
        switch (act.act)
        {
        case EAct::TypeQuestion:
        case EAct::TypeName:
        {
            const bool name = act.act == EAct::TypeName && Moodle();
            if (!FocusOn(name ? "m_pQuestionNameStr" : "m_DescriptionStr"))
                return;
            const std::string typed = (name ? " n" : " w") + word;
            QTest::keyClicks(QApplication::focusWidget(), QString::fromStdString(typed));
            QApplication::processEvents();
            m_Model.Typed(Current(), name, typed.substr(1));
            return;
        }
        case EAct::PasteByEditMenu:
        case EAct::PasteByEditorMenu:
        {
            if (!FocusOn("m_DescriptionStr"))
                return;
            QApplication::clipboard()->setText(QString::fromStdString(" w" + word));
            if (act.act == EAct::PasteByEditMenu)
                Trigger("Paste1");
            else if (!PasteByPopup())
                return;
            m_Model.Typed(Current(), false, "w" + word);
            return;
        }
        case EAct::Move:
            // A move tried is a command: it ends the run whether or not another question comes.
            if (Move(act.a))
                m_Model.EndRun();
            return;
        case EAct::Delete:
        {
            // Down to the style's last question: its Delete makes a blank question to show, which belongs
            // to the Delete's step.
            if (Items().GetCurrentItem()->TestStatus(qsInTrash))
                return;
            const std::int32_t records = Items().GetCount();
            m_Model.EndRun();
            const int record = Current();
            Prefs().m_MoveToTrusShowAskMsg = act.a % 2 == 0;
            if (act.a % 2)
                dialogs.AnswerModal(TCMoveQuestionToRecycleBinAskDlg::kYes);
            Trigger(act.a >= 2 ? "m_DeleteRecordBtn" : "Delete1");
            m_Model.questions[static_cast<std::size_t>(record)].trash = true;
            SStep step{SStep::EKind::Trash, record, {}, {}};
            if (Items().GetCount() > records)
            {
                AddToModel(records);
                step.added = records;
            }
            m_Model.Push(step);
            return;
        }
        case EAct::DuplicateInto:
        {
            m_Model.EndRun();
            const std::int32_t before = Items().GetCount();
            // The Multiple Choice style shows multiple-choice questions alone: a copy of another kind would
            // leave the sequence there.
            Trigger(!Moodle()   ? "m_pDuplicateToMultipleChoiceMenuItem"
                    : act.a % 2 ? "m_pDuplicateToEssayMenuItem"
                                : "m_pDuplicateToTrueFalseMenuItem");
            for (std::int32_t r = before; r < Items().GetCount(); ++r)
            {
                AddToModel(r);
                m_Model.Push({SStep::EKind::Added, r, {}, {}});
            }
            return;
        }
        case EAct::ConvertTo:
        {
            const EQuestionType kind = act.a % 2 ? EQuestionType::qtEssay : EQuestionType::qtTrueFalse;
            const int record = Current();
            // In the Multiple Choice style the converted question leaves the sequence, and its Undo brings
            // it back.
            if (Items().GetCurrentItem()->GetQuestionType() == kind)
                return;
            m_Model.EndRun();
            dialogs.AnswerMessage(lf::qt::mrYes);
            Trigger(kind == EQuestionType::qtEssay ? "m_pConvertToEsayMenuItem"
                                                   : "m_pConvertToTrueFalseMenuItem");
            SQuestion& q = m_Model.questions[static_cast<std::size_t>(record)];
            const SContent before = q.content;
            q.content.kind = kind;
            m_Model.Push({SStep::EKind::Content, record, before, q.content});
            return;
        }
        case EAct::SetToByKeys:
        case EAct::SetToByMouse:
            SetTo(act);
            return;
        case EAct::Undo:
        case EAct::Redo:
            UndoOrRedo(act.act == EAct::Redo, act.a, act.word % 2 == 1);
            return;
        case EAct::MoveCaret:
            if (MoveCaret(act.a / 2, act.a % 2 == 1 && Moodle()))
                m_Model.EndRun();
            return;
        }
    }

    // Where the caret and the other end of the selection stand in a field.
    static std::pair<int, int> CaretOf(QWidget* field)
    {
        if (auto* editor = qobject_cast<QTextEdit*>(field))
            return {editor->textCursor().position(), editor->textCursor().anchor()};
        auto* line = qobject_cast<QLineEdit*>(field);
        if (!line)
            return {-1, -1};
        return {line->cursorPosition(),
                line->hasSelectedText() ? line->selectionStart() : line->cursorPosition()};
    }

    // The caret moved from the end of a field by a key or a click: true when a run in progress ends, that
    // is when the focus left another field or the caret stands elsewhere than before (a key the field
    // takes for no move, as Ctrl+Home in a line, ends nothing).
    bool MoveCaret(int how, bool name)
    {
        QWidget* before = QApplication::focusWidget();
        if (!FocusOn(name ? "m_pQuestionNameStr" : "m_DescriptionStr"))
            return false;
        QWidget* field = QApplication::focusWidget();
        const std::pair<int, int> from = CaretOf(field);
        switch (how)
        {
        case 0:
            Key(Qt::Key_Home);
            break;
        case 1:
            Key(Qt::Key_Left);
            break;
        case 2:
            Key(Qt::Key_Home, Qt::ControlModifier);
            break;
        case 3:
            if (auto* editor = qobject_cast<QTextEdit*>(field))
                QTest::mouseClick(editor->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  editor->cursorRect(QTextCursor(editor->document())).center());
            else
                QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(3, field->height() / 2));
            QApplication::processEvents();
            break;
        default:
            Key(Qt::Key_Left, Qt::ShiftModifier);
            break;
        }
        return before != field || CaretOf(field) != from;
    }

    bool PasteByPopup()
    {
        auto* editor = Child<lf::qt::RichViewEdit>("m_DescriptionStr");
        const QPoint at = editor->viewport()->rect().center();
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, editor->viewport()->mapToGlobal(at));
        QApplication::sendEvent(editor, &event);
        QApplication::processEvents();
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return false;
        QAction* paste = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == "Paste")
                paste = action;
        menu->close();
        if (paste)
            paste->trigger();
        QApplication::processEvents();
        QApplication::setActiveWindow(&Main());
        return paste != nullptr;
    }

    // The move as the user makes it; false when its control is not there to take it.
    bool Move(int how)
    {
        const auto altKey = [this](const char* control, Qt::Key key)
        {
            if (!FocusOn(control))
                return false;
            Key(key, Qt::AltModifier);
            return true;
        };
        switch (how)
        {
        case 0:
            return altKey("m_DescriptionStr", Qt::Key_Down);
        case 1:
            return altKey(Moodle() ? "m_pQuestionNameStr" : "m_DescriptionStr", Qt::Key_Up);
        case 2:
            return altKey("m_RecordCategoryList", Qt::Key_Down);
        case 3:
            return altKey("m_NextBtn", Qt::Key_Up);
        case 4:
            if (!Shows("m_NextBtn"))
                return false;
            Click("m_NextBtn");
            return true;
        default:
            Child<QScrollBar>("m_QuestionScroll")
                ->triggerAction(how == 5 ? QAbstractSlider::SliderSingleStepAdd
                                         : QAbstractSlider::SliderSingleStepSub);
            QApplication::processEvents();
            return true;
        }
    }

    void SetTo(const SAct& act)
    {
        auto* setTo = Child<QComboBox>("m_RecordCategoryList");
        const int record = Current();
        if (!setTo || !setTo->isVisibleTo(&Main()) || Items().GetCurrentItem()->TestStatus(qsInTrash))
            return;
        // The chapters only: the Trash and the chapter editor's entry are other commands.
        const auto chapterAt = [setTo](int index)
        { return index >= 0 && index < setTo->count() && setTo->itemData(index).toInt() >= 0; };
        int target = -1;
        if (act.act == EAct::SetToByKeys)
        {
            if (!FocusOn("m_RecordCategoryList"))
                return;
            const int now = setTo->currentIndex();
            const Qt::Key key = chapterAt(now + 1) ? Qt::Key_Down : Qt::Key_Up;
            target = key == Qt::Key_Down ? now + 1 : now - 1;
            if (!chapterAt(target))
                return;
            m_Model.EndRun();
            Key(key);
        }
        else
        {
            std::vector<int> chapters;
            for (int i = 0; i < setTo->count(); ++i)
                if (chapterAt(i))
                    chapters.push_back(i);
            if (chapters.empty())
                return;
            target = chapters[static_cast<std::size_t>(act.a) % chapters.size()];
            m_Model.EndRun();
            Choose("m_RecordCategoryList", target);
        }
        SQuestion& q = m_Model.questions[static_cast<std::size_t>(record)];
        const std::int32_t chapter = setTo->itemData(target).toInt();
        if (chapter != q.chapter)
        {
            q.chapter = chapter;
            m_Model.Changed();
        }
    }

    void UndoOrRedo(bool redo, int road, bool shiftZ)
    {
        // A grey button or menu item does nothing, the run in progress going on; the keys act whatever the
        // buttons show.
        const bool wouldAct = redo ? m_Model.RedoWouldAct() : m_Model.UndoWouldAct();
        switch (road)
        {
        case 0:
        case 1:
        case 2:
        {
            const char* where[] = {"m_DescriptionStr", Moodle() ? "m_pQuestionNameStr" : "m_NextBtn",
                                   "m_RecordCategoryList"};
            if (!FocusOn(where[road]))
                FocusOn("m_DescriptionStr");
            if (!redo)
                Key(Qt::Key_Z, Qt::ControlModifier);
            else if (shiftZ)
                Key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
            else
                Key(Qt::Key_Y, Qt::ControlModifier);
            break;
        }
        case 3:
            Trigger(redo ? "Redo1" : "Undo1");
            if (!wouldAct)
                return;
            break;
        case 4:
            Trigger(redo ? "m_RedoBtn" : "m_UndoBtn");
            if (!wouldAct)
                return;
            break;
        default:
            if (!ListButton(redo ? "m_RedoBtn" : "m_UndoBtn"))
                return;
            break;
        }
        redo ? m_Model.Redo() : m_Model.Undo();
    }

    // Undo and Redo offered by the toolbar, the Edit menu and the list window exactly when they would act.
    std::string CheckOffers()
    {
        std::string differs;
        const auto offer = [&](const char* where, bool live, bool wouldAct)
        {
            if (live != wouldAct)
                differs += std::string(where) +
                           (live ? " is live where it would not act; " : " is grey where it would act; ");
        };
        for (const bool redo : {false, true})
        {
            const bool wouldAct = redo ? m_Model.RedoWouldAct() : m_Model.UndoWouldAct();
            for (const char* action :
                 redo ? std::vector{"Redo1", "m_RedoBtn"} : std::vector{"Undo1", "m_UndoBtn"})
                offer(action, Probe().FindAction(action)->isEnabled(), wouldAct);
            const char* button = redo ? "m_RedoBtn" : "m_UndoBtn";
            if (auto* list = windows->ListFrm().findChild<QAbstractButton*>(button))
                offer(redo ? "the list's Redo" : "the list's Undo", list->isEnabled(), wouldAct);
        }
        return differs;
    }

    // The book against the model, and the pane against the collection's current question: it shows what
    // the model says that question holds, a run in progress included.
    std::string Check()
    {
        std::string differs = CompareBook(Items(), m_Model.Stored()) + CheckOffers();
        CBaseItem* current = Items().GetCurrentItem();
        if (!current)
            return differs + "no question on show; ";
        const int record = Current();
        if (record < 0 || record >= static_cast<int>(m_Model.questions.size()))
            return differs + "the question on show is none of the book's; ";
        if (Probe().PaneRecord() != record)
            differs += "the pane holds question " + std::to_string(Probe().PaneRecord()) +
                       " where question " + std::to_string(record) + " is on show; ";
        const SContent& held = m_Model.questions[static_cast<std::size_t>(record)].content;
        const auto* editor = Child<QTextEdit>("m_DescriptionStr");
        const std::vector<std::string> shown = Words(editor->toPlainText().toStdString(), 'w');
        if (shown != held.text)
            differs += "the pane shows " + Show(shown) + " for question " + std::to_string(record) +
                       ", which holds " + Show(held.text) + "; ";
        if (Moodle())
        {
            auto* name = Child<QLineEdit>("m_pQuestionNameStr");
            const std::vector<std::string> nameShown =
                name ? Words(name->text().toStdString(), 'n') : std::vector<std::string>();
            if (nameShown != held.name)
                differs += "the name field shows " + Show(nameShown) + " for question " +
                           std::to_string(record) + ", named " + Show(held.name) + "; ";
        }
        return differs;
    }

    std::optional<std::string> Finish()
    {
        // Everything taken back: the opening book (chapters chosen by Set to stay, being no step).
        while (m_Model.CanUndo() || Items().CanUndo())
        {
            if (!m_Model.CanUndo())
                return std::string("undoing everything: the book has more to take back than the model");
            UndoOrRedo(false, 3, false);
            if (std::string differs = Check(); !differs.empty())
                return "undoing everything: " + differs;
        }
        for (std::size_t r = 0; r < m_Model.questions.size(); ++r)
        {
            const SQuestion& now = m_Model.questions[r];
            const bool opening = r < m_Opening.size();
            if (opening && (now.content != m_Opening[r].content || now.trash != m_Opening[r].trash))
                return "undoing everything: question " + std::to_string(r) + " is not as it opened";
            if (!opening && now.exists)
                return "undoing everything: added question " + std::to_string(r) + " stays";
        }
        // Everything done again: the last book.
        while (m_Model.CanRedo() || Items().CanRedo())
        {
            if (!m_Model.CanRedo())
                return std::string("redoing everything: the book has more to do again than the model");
            UndoOrRedo(true, 4, false);
            if (std::string differs = Check(); !differs.empty())
                return "redoing everything: " + differs;
        }
        // Saved and read back; each question found by the identity it has now (a conversion makes a new
        // question, which its Undo swaps back).
        for (std::size_t r = 0; r < m_Model.questions.size(); ++r)
            m_Model.questions[r].id = Items().GetRecord(static_cast<std::int32_t>(r))->GetID();
        Trigger("SaveBook1");
        CItemsArray2 reread;
        if (!Storage().LoadXML(Storage().GetFileName(), &reread, 0, true, false))
            return std::string("the saved book cannot be read");
        if (std::string differs = CompareBook(reread, m_Model.Stored(), true); !differs.empty())
            return "saved and read back: " + differs;
        return std::nullopt;
    }

    EQuestionStyle m_Style;
    CModel m_Model;
    std::vector<SQuestion> m_Opening;
};

std::optional<std::string> RunWalk(EQuestionStyle style, const std::vector<SAct>& walk)
{
    CWalk run(style);
    return run.Run(walk);
}

// The shortest failing walk found by dropping actions while it still fails.
std::vector<SAct> Shrink(EQuestionStyle style, std::vector<SAct> walk)
{
    for (bool dropped = true; dropped;)
    {
        dropped = false;
        for (std::size_t i = 0; i < walk.size(); ++i)
        {
            std::vector<SAct> shorter = walk;
            shorter.erase(shorter.begin() + static_cast<std::ptrdiff_t>(i));
            if (RunWalk(style, shorter))
            {
                walk = std::move(shorter);
                dropped = true;
                break;
            }
        }
    }
    return walk;
}

struct SWalkPlan
{
    unsigned first = 0;
    unsigned count = 0;
    int steps = 0;
};

SWalkPlan Plan(unsigned ciFirst, unsigned ciCount, int ciSteps)
{
    SWalkPlan plan{ciFirst, ciCount, ciSteps};
    if (const char* seeds = std::getenv("LF_UNDO_WALK_SEEDS"))
    {
        std::istringstream in(seeds);
        in >> plan.first >> plan.count;
    }
    if (const char* steps = std::getenv("LF_UNDO_WALK_STEPS"))
        plan.steps = std::atoi(steps);
    return plan;
}

class UndoWalk : public testing::TestWithParam<EQuestionStyle>
{
};

TEST_P(UndoWalk, EveryStepMatchesTheModel)
{
    const EQuestionStyle style = GetParam();
    // A fixed set of seeds in every run; the two styles walk different seeds.
    const SWalkPlan plan = Plan(style == EQuestionStyle::Moodle ? 1000 : 2000, 10, 60);
    for (unsigned seed = plan.first; seed < plan.first + plan.count; ++seed)
    {
        const std::vector<SAct> walk = DrawWalk(seed, plan.steps);
        const std::optional<std::string> failure = RunWalk(style, walk);
        if (!failure)
            continue;
        const std::vector<SAct> shortest = Shrink(style, walk);
        std::string steps;
        for (std::size_t i = 0; i < shortest.size(); ++i)
            steps += "\n  " + std::to_string(i + 1) + ". " + Describe(shortest[i]);
        ADD_FAILURE() << "seed " << seed << ": " << *failure << "\nshortest failing walk:" << steps
                      << "\nwhich fails " << RunWalk(style, shortest).value_or("(no longer)");
        return;
    }
}

INSTANTIATE_TEST_SUITE_P(Styles, UndoWalk,
                         testing::Values(EQuestionStyle::MultipleChoice, EQuestionStyle::Moodle),
                         [](const testing::TestParamInfo<EQuestionStyle>& info)
                         { return info.param == EQuestionStyle::Moodle ? "Moodle" : "MultipleChoice"; });

} // namespace
} // namespace lf::test
