// A seeded walk through the Edit phase, checked step by step against a model of its own: what each question
// holds (the words typed into its text and name, its kind, its answers and units, chapter, Trash state,
// whether it exists) and the stack of steps Undo takes back. The rules the model follows: a typing run
// (typed, pasted or dropped into one field of one question) is one step, stored when any other action
// comes, a move of the caret away from where the typing left it included; a drag of text from one field
// onto another is one change, and a field that refuses the drop moves nothing; Delete, an added question,
// Convert To, Delete Unit, Delete Answer Page and a kept Quick Edit in any study phase are steps, and the
// blank question a Delete of the style's last question makes belongs to the Delete's step; Set to is no
// step but drops what Redo could do, as every change does; Undo takes back the latest step (a run in
// progress first) and Redo does again what the last Undo took back, by every road, never taking back a
// change made since; a step taken back changes only what it changed. After every action the book equals
// the model and the pane shows the question the collection has current; undoing everything gives the
// opening book, redoing everything the last one, and the book saved and read back equals the model.
//
// LF_UNDO_WALK_SEEDS="first count" runs more seeds by hand (LF_UNDO_WALK_STEPS the steps of each walk).
#include "editing/Editorfrm.h"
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
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <random>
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
    QuickEdit,
    DeleteUnit,
    DeleteAnswerPage,
    Drag,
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
                                 "move the caret",
                                 "Quick Edit",
                                 "Delete Unit",
                                 "Delete Answer Page",
                                 "drag the question's last word"};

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
const char* const kStudyNames[] = {"Test", "Review", "Flash"};
const char* const kDropNames[] = {"onto the name field", "onto the chapter number field",
                                  "onto the default grade", "onto the penalty"};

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
    case EAct::QuickEdit:
        return text + " w" + std::to_string(act.word) + " (" + kStudyNames[act.a % 3] +
               (act.a / 3 ? ", Cancel)" : ", OK)");
    case EAct::DeleteUnit:
    case EAct::DeleteAnswerPage:
        return text + " (page " + std::to_string(act.a / 2) + (act.a % 2 ? ", No)" : ", Yes)");
    case EAct::Drag:
        return text + " " + kDropNames[act.a];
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
    const int weights[] = {6, 3, 2, 2, 4, 2, 1, 1, 1, 1, 7, 5, 4, 2, 1, 1, 2};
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
        case EAct::QuickEdit:
            act.a = static_cast<int>(random() % 6);
            break;
        case EAct::DeleteUnit:
        case EAct::DeleteAnswerPage:
            act.a = static_cast<int>(random() % 6);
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
    std::vector<std::string> answers; // each answer's words
    std::vector<std::string> units;   // each unit's name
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
    // A word dragged from the end of the question text to the end of the name: one change, dropped and
    // taken out, so one step of its own; what is typed next is not part of it.
    void Dragged(int record, const std::string& word)
    {
        Typed(record, true, word);
        questions[static_cast<std::size_t>(record)].content.text.pop_back();
        EndRun();
    }
    // A command's change of one question: a step when it changed anything.
    template <class Change> void Command(int record, Change change)
    {
        EndRun();
        SContent& content = questions[static_cast<std::size_t>(record)].content;
        const SContent before = content;
        change(content);
        if (content != before)
            Push({SStep::EKind::Content, record, before, content});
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

// The words of the walk found in a stored text, in order: the letters are those the words may start with.
std::vector<std::string> Words(const std::string& text, const char* letters)
{
    // A word stands alone: no letter, digit or underscore right before or after it.
    const auto inWord = [&text](std::size_t i)
    {
        const auto c = static_cast<unsigned char>(text[i]);
        return std::isalnum(c) || c == '_';
    };
    std::vector<std::string> words;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (!std::strchr(letters, text[i]) || (i > 0 && inWord(i - 1)))
            continue;
        std::size_t end = i + 1;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])))
            ++end;
        if (end > i + 1 && (end == text.size() || !inWord(end)))
            words.push_back(text.substr(i, end - i));
        i = end - 1;
    }
    return words;
}

// A word dragged from the question text into the name stays a "w" word there.
constexpr const char* kTextWords = "w";
constexpr const char* kNameWords = "nw";

SContent ContentOf(const CBaseItem& stored)
{
    // Read only; the answers and units are handed out for writing too.
    auto& item = const_cast<CBaseItem&>(stored);
    SContent content{Words(item.GetQuestionText(), kTextWords),
                     Words(item.GetName(), kNameWords),
                     item.GetQuestionType(),
                     {},
                     {}};
    SAnswerItem* answer = nullptr;
    for (std::int32_t i = 0; i < item.GetAnswerCount() && item.GetAnswer(i, answer); ++i)
    {
        std::string words;
        for (const std::string& w : Words(answer->AnswerText, "a"))
            words += w;
        content.answers.push_back(words);
    }
    SUnitItem* unit = nullptr;
    if (CUnitList* units = item.GetUnitList())
        for (std::int32_t i = 0; units->GetUnit(i, unit); ++i)
            content.units.push_back(unit->Description);
    return content;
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
        if (content.answers != q.content.answers)
            out << "question " << r << " answers " << Show(content.answers) << " not "
                << Show(q.content.answers) << "; ";
        if (content.units != q.content.units)
            out << "question " << r << " units " << Show(content.units) << " not " << Show(q.content.units)
                << "; ";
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
        // Two answer pages in the fifth question, three units in the sixth.
        std::vector<SUnitItem> units;
        for (const char* name : {"u1", "u2", "u3"})
            units.push_back(SUnitItem{std::to_string(units.size() * 10 + 1), name});
        book.chapter("One")
            .multipleChoice("First?", {"a1", "a2"}, 0)
            .name("Q1")
            .trueFalse("Second.", true)
            .name("Q2")
            .chapter("Two")
            .shortAnswer("Third?", {{"c", "1"}})
            .name("Q3")
            .essay("Fourth?")
            .name("Q4")
            .multipleChoice("Fifth?", {"a1", "a2", "a3", "a4", "a5", "a6", "a7"}, 1)
            .name("Q5")
            .numerical("Sixth?", {{"5", "1", "0"}}, units)
            .name("Q6");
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
            // What a conversion makes of the answers and units is not the walk's concern: it takes them as
            // they come, and its Undo puts back the ones before.
            const SContent made = ContentOf(*Items().GetRecord(record));
            q.content.answers = made.answers;
            q.content.units = made.units;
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
        case EAct::QuickEdit:
            QuickEditInStudy(act);
            return;
        case EAct::DeleteUnit:
            DeleteUnit(act.a / 2, act.a % 2 == 0);
            return;
        case EAct::DeleteAnswerPage:
            DeleteAnswerPage(act.a / 2, act.a % 2 == 0);
            return;
        case EAct::Drag:
            Drag(Moodle() ? act.a : 1);
            return;
        }
    }

    // A button of the pane where it shows, or none.
    QAbstractButton* ButtonOnShow(const char* name)
    {
        for (auto* button : Main().findChildren<QAbstractButton*>(QString::fromLatin1(name)))
            if (button->isVisibleTo(&Main()) && !qobject_cast<QDialog*>(button->window()))
                return button;
        return nullptr;
    }
    // The button clicked as the user clicks it: false when it is hidden or off.
    bool PushButton(const char* name)
    {
        QAbstractButton* button = ButtonOnShow(name);
        if (!button || !button->isEnabled())
            return false;
        button->click();
        QApplication::processEvents();
        return true;
    }
    QLineEdit* FieldOnShow(const char* name)
    {
        for (auto* field : Main().findChildren<QLineEdit*>(QString::fromLatin1(name)))
            if (field->isVisibleTo(&Main()) && !qobject_cast<QDialog*>(field->window()))
                return field;
        return nullptr;
    }

    // Leaves the Edit phase for a study phase, makes a Quick Edit of the question on show there (typing a
    // word at the end of its text, then OK or Cancel), and comes back to the Edit phase.
    void QuickEditInStudy(const SAct& act)
    {
        static const EPhase kStudy[] = {EPhase::Test, EPhase::Review, EPhase::Flash};
        // A session needs a question to study: one out of the Trash, in the Multiple Choice style a
        // multiple-choice one.
        const auto studied = [this](const SQuestion& q)
        { return q.exists && !q.trash && (Moodle() || q.content.kind == EQuestionType::qtMultipleChoice); };
        if (std::none_of(m_Model.questions.begin(), m_Model.questions.end(), studied))
            return;
        // Saved first, so leaving the phase asks nothing; the save stores the pane.
        m_Model.EndRun();
        Trigger("SaveBook1");
        if (!ChoosePhase(kStudy[act.a % 3]))
            m_Trouble += std::string("the phase ") + kStudyNames[act.a % 3] + " does not come; ";
        StartSession();
        if (Items().GetCurrentItem() && Shows("m_QuickEditBtn"))
        {
            // With the question on show the form starts on its text.
            PushButton("m_QuestionBtn");
            const int record = Current();
            const bool keep = act.a / 3 == 0;
            const std::string word = "w" + std::to_string(act.word);
            int field = -1;
            dialogs.AnswerModal(
                [&](QDialog& dialog)
                {
                    auto& form = static_cast<TEditorForm&>(dialog);
                    field = form.FieldID();
                    form.Editor().moveCursor(QTextCursor::End);
                    form.Editor().InsertText(" " + word);
                    form.findChild<QPushButton*>(keep ? "m_pOkBtn" : "m_pCancelBtn")->click();
                    return form.result();
                });
            Click("m_QuickEditBtn");
            if (field != 0)
                m_Trouble += "Quick Edit started on field " + std::to_string(field) + "; ";
            if (keep)
                m_Model.Command(record, [&word](SContent& content) { content.text.push_back(word); });
        }
        if (!ChoosePhase(EPhase::Edit))
            m_Trouble += "the Edit phase does not come back; ";
        StartSession();
        QApplication::setActiveWindow(&Main());
        QApplication::processEvents();
    }

    // Shows a question of the kind that is not in the Trash, looking for it by Next and then Previous;
    // false when there is none to show.
    bool ShowKind(EQuestionType kind)
    {
        const auto fits = [this, kind]
        {
            const CBaseItem* q = Items().GetCurrentItem();
            return q && q->GetQuestionType() == kind && !q->TestStatus(qsInTrash);
        };
        for (const char* button : {"m_NextBtn", "m_PrevBtn"})
            for (std::int32_t i = 0; i < Items().GetCount() && !fits(); ++i)
            {
                const int before = Current();
                if (!PushButton(button))
                    break;
                // The click stored the pane, whether or not another question came.
                m_Model.EndRun();
                if (Current() == before)
                    break;
            }
        return fits();
    }

    // The answers view, and there page `page` of the pages the buttons go through: back to the first
    // page, then on. False when the answers view is not to be had.
    bool ToPage(const char* previous, const char* next, int pages, int page)
    {
        if (!PushButton("m_AnswerBtn"))
            return false;
        m_Model.EndRun();
        for (int i = 0; i < pages; ++i)
            PushButton(previous);
        for (int i = 0; i < page; ++i)
            PushButton(next);
        return true;
    }

    // A delete button clicked where it is on; the confirmation it asks when what it deletes holds
    // something is answered as chosen, and told when it is asked where it should not be, or not asked
    // where it should. False when the button is off.
    bool Confirm(const char* button, bool asks, bool yes)
    {
        QAbstractButton* control = ButtonOnShow(button);
        if (!control || !control->isEnabled())
            return false;
        const std::size_t shown = dialogs.messages.size();
        if (asks)
            dialogs.AnswerMessage(yes ? lf::qt::mrYes : lf::qt::mrNo);
        control->click();
        QApplication::processEvents();
        if ((dialogs.messages.size() > shown) != asks)
            m_Trouble += std::string(button) + (asks ? " asked nothing; " : " asked a question; ");
        return true;
    }

    // Delete Unit on the unit page chosen among the numerical question's units; each unit has a name, so
    // the delete asks first.
    void DeleteUnit(int choice, bool yes)
    {
        if (!Moodle() || !ShowKind(EQuestionType::qtNumerical))
            return;
        const int record = Current();
        const int units =
            static_cast<int>(m_Model.questions[static_cast<std::size_t>(record)].content.units.size());
        // The first unit, the base, is kept: its page has the button off.
        const int page = units > 1 ? 1 + choice % (units - 1) : 0;
        if (!ToPage("m_pUnitNumberDec", "m_pUnitNumberInc", units, page))
            return;
        if (Confirm("m_pUnitNumberDelete", page < units, yes) && page < units && yes)
            m_Model.Command(record,
                            [page](SContent& content) { content.units.erase(content.units.begin() + page); });
        PushButton("m_QuestionBtn");
    }

    // Delete Answer Page on the page of five answers chosen; a page holding answers asks first.
    void DeleteAnswerPage(int choice, bool yes)
    {
        if (!ShowKind(EQuestionType::qtMultipleChoice))
            return;
        const int record = Current();
        const std::vector<std::string>& answers =
            m_Model.questions[static_cast<std::size_t>(record)].content.answers;
        // Only answers the walk knows to hold text: whether an answer of blanks counts is not its concern.
        for (const std::string& answer : answers)
            if (answer.empty())
                return;
        const int count = static_cast<int>(answers.size());
        const int pages = count ? (count - 1) / 5 + 1 : 1;
        const int page = choice % pages;
        if (!ToPage("m_pQuestionGroupDec", "m_pQuestionGroupInc", pages, page))
            return;
        const bool holds = page * 5 < count;
        // With one page the button is off.
        if (Confirm("m_pQuestionGroupDelete", holds, yes) && holds && yes)
            m_Model.Command(record,
                            [page](SContent& content)
                            {
                                const auto first = content.answers.begin() + page * 5;
                                content.answers.erase(first, first + std::min<std::ptrdiff_t>(
                                                                         5, content.answers.end() - first));
                            });
        PushButton("m_QuestionBtn");
    }

    // The last word of the question text, with the blank before it, selected by keys and dragged onto
    // another field, where it is dropped at the end. The name field takes it; the number fields take
    // digits alone, so they refuse it and nothing moves.
    void Drag(int target)
    {
        static const char* const kTargets[] = {"m_pQuestionNameStr", "m_LayerStr", "m_pDefaultQuestionGrade",
                                               "m_pPenaltyFactor"};
        const int record = Current();
        const std::vector<std::string> words =
            m_Model.questions[static_cast<std::size_t>(record)].content.text;
        QLineEdit* field = FieldOnShow(kTargets[target]);
        if (words.empty() || !field || !FocusOn("m_DescriptionStr"))
            return;
        auto* editor = Child<lf::qt::RichViewEdit>("m_DescriptionStr");
        const std::string word = words.back();
        for (std::size_t i = 0; i <= word.size(); ++i)
            Key(Qt::Key_Left, Qt::ShiftModifier);
        // The selection moved the caret.
        m_Model.EndRun();
        if (editor->textCursor().selectedText().toStdString() != " " + word)
        {
            m_Trouble += "the selection is \"" + editor->textCursor().selectedText().toStdString() + "\"; ";
            return;
        }
        DragSelectionOnto(*editor, *field);
        if (target == 0)
            m_Model.Dragged(record, word);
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
        std::string differs =
            CompareBook(Items(), m_Model.Stored()) + CheckOffers() + std::exchange(m_Trouble, {});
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
        const std::vector<std::string> shown = Words(editor->toPlainText().toStdString(), kTextWords);
        if (shown != held.text)
            differs += "the pane shows " + Show(shown) + " for question " + std::to_string(record) +
                       ", which holds " + Show(held.text) + "; ";
        if (Moodle())
        {
            auto* name = Child<QLineEdit>("m_pQuestionNameStr");
            const std::vector<std::string> nameShown =
                name ? Words(name->text().toStdString(), kNameWords) : std::vector<std::string>();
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
    // What an action found amiss on its way, told with the next check.
    std::string m_Trouble;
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
