// A walk over every control of the Edit phase's Tab chain, in each question style, on a question of every
// kind and in each view, and over the list window's: each control takes the focus in turn and gets every
// command key and a typed letter. A text field walks with a step to take back and a step to do again in the
// book's one history. After each key the book is what the key rule says: a typed letter lands only in the
// focused control; Undo stores the letter as a step of the book's history and takes it back (the pane shows
// the question again with the focus on the control of that name) and Redo does it again; the history moves
// as the key's row says and by nothing else; the clipboard keys change nothing but the field's text, and
// Undo after them brings the text back whole; the focus stays where it was (after a move by keys, on the
// control of that name), and nothing reaches another question.
#include "editing/Listfrm.h"
#include "editing/ListfrmProbe.h"
#include "model/storage/NativeBook.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/mainwindow/TypedFields.h"
#include "windows/KeyRouting.h"
#include "windows/keys/CommandKeyEvents.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QTableView>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace lf::test
{
namespace
{

using lf::keys::ECommandKey;
using lf::keys::EFocusKind;
using lf::keys::EKeyTarget;
using lf::keys::RouteCommandKey;

// A key of the walk as the user presses it.
struct SWalkKey
{
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

constexpr Qt::KeyboardModifiers kCtrl = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kCtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

const SWalkKey kLetter{"letter z", Qt::Key_Z, Qt::NoModifier};
const SWalkKey kUndo{"Ctrl+Z", Qt::Key_Z, kCtrl};
const SWalkKey kRedoY{"Ctrl+Y", Qt::Key_Y, kCtrl};
const SWalkKey kRedoShiftZ{"Ctrl+Shift+Z", Qt::Key_Z, kCtrlShift};
const SWalkKey kSelectAll{"Ctrl+A", Qt::Key_A, kCtrl};
const SWalkKey kCopy{"Ctrl+C", Qt::Key_C, kCtrl};
const SWalkKey kCut{"Ctrl+X", Qt::Key_X, kCtrl};
const SWalkKey kPaste{"Ctrl+V", Qt::Key_V, kCtrl};
const SWalkKey kAltDown{"Alt+Down", Qt::Key_Down, Qt::AltModifier};
const SWalkKey kAltUp{"Alt+Up", Qt::Key_Up, Qt::AltModifier};

// Every question of the book as its element in a book file: the book as a reader would see it.
std::vector<std::string> BookDigest(CItemsArray2& items)
{
    std::vector<std::string> digest;
    for (int i = 0; i < items.GetCount(); ++i)
    {
        pugi::xml_document doc;
        pugi::xml_node questions = doc.append_child("Questions");
        WriteQuestionXml(questions, &items, items.GetRecord(i), true);
        std::ostringstream out;
        doc.save(out, "", pugi::format_raw);
        digest.push_back(out.str());
    }
    return digest;
}

// The book's history as a key may change it: its entries (how many there are and were ever recorded) and
// its cursor.
struct SHistoryState
{
    std::int32_t count = 0;
    std::int32_t cursor = -1;
    std::uint64_t recorded = 0;
    bool operator==(const SHistoryState&) const = default;
};

SHistoryState HistoryOf(CItemsArray2& items)
{
    const CBackupItem& history = items.GetBackupItem();
    return {history.GetCount(), history.GetCursor(), history.GetRecordedCount()};
}

std::string Describe(const SHistoryState& h)
{
    return std::to_string(h.count) + " entries (" + std::to_string(h.recorded) + " recorded), cursor " +
           std::to_string(h.cursor);
}

// The history once a change is stored: a change of the question's content pushes one entry, and any
// change drops what Redo could do again (Set to and the mark push nothing).
SHistoryState Pushed(const SHistoryState& h)
{
    return {h.cursor + 2, h.cursor + 1, h.recorded + 1};
}

SHistoryState Dropped(const SHistoryState& h)
{
    return {h.cursor + 1, h.cursor, h.recorded};
}

// The history after Undo or Redo, where there is a step to take.
SHistoryState Stepped(SHistoryState h, bool redo)
{
    if (redo && h.cursor < h.count - 1)
        ++h.cursor;
    else if (!redo && h.cursor >= 0)
        --h.cursor;
    return h;
}

// The first question that differs, for the message.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    if (a.size() != b.size())
        return "questions " + std::to_string(a.size()) + " -> " + std::to_string(b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            return "question " + std::to_string(i + 1) + ":\n" + a[i].substr(0, 400) + "\n->\n" +
                   b[i].substr(0, 400);
    return "";
}

// The control a key typed there goes to as text: the control, or a spin box's line.
QWidget* TextTarget(QWidget* control)
{
    if (qobject_cast<QAbstractSpinBox*>(control))
        return control->findChild<QLineEdit*>();
    return TakesText(control) ? control : nullptr;
}

class CommandKeyWalk : public MainWindowHarness, public testing::Test
{
public:
    void OpenSample()
    {
        Start();
        std::filesystem::copy_file(SampleBookPath(), BookPath("The Sample Book.lnf"));
        OpenBookFile("The Sample Book.lnf", EPhase::Edit);
        StartSession();
        QApplication::setActiveWindow(&Main());
        QApplication::processEvents();
    }

    // The controls of the main view in the order of the window's Tab chain, shown and enabled.
    std::vector<QWidget*> TabChain(QWidget& window, QWidget& area)
    {
        std::vector<QWidget*> chain;
        std::set<QWidget*> seen;
        for (QWidget* w = window.nextInFocusChain(); w && w != &window && seen.insert(w).second;
             w = w->nextInFocusChain())
        {
            if (!area.isAncestorOf(w) || !w->isVisibleTo(&window) || !w->isEnabled() ||
                !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
                continue;
            // A spin box's or combo box's line is the box itself.
            if (qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
                qobject_cast<QComboBox*>(w->parentWidget()))
                continue;
            chain.push_back(w);
        }
        return chain;
    }

    // The texts of the fields on show, by field key.
    std::map<std::string, QString> FieldTexts(QWidget& area, QWidget& window)
    {
        std::map<std::string, QString> texts;
        const std::vector<QWidget*> fields = ShownTextFields(area, window);
        for (QWidget* field : fields)
            texts[FieldKey("", field, fields)] = TextOf(field);
        return texts;
    }

    // The question on show in the view, its pane loaded anew.
    void ShowAfresh(CBaseItem* item, const char* view)
    {
        ASSERT_TRUE(Items().SetCurrentItem(item)) << item->GetQuestionTypeName() << " " << view;
        if (Shows(view))
            Click(view);
        Probe().OnUpdateForm(EViewPart::Pane, false);
        QApplication::processEvents();
    }

    // The book's history with a step to take back and a step to do again, both about the question on
    // show and changing nothing of it: a key that wrongly reaches the book's Undo or Redo moves it.
    void HistoryOnBothSides(CItemsArray2& items)
    {
        CBackupItem& history = items.GetBackupItem();
        history.Clear();
        CBaseItem* current = items.GetCurrentItem();
        const std::int32_t record = items.GetRecordIndex(current);
        history.PushLayerChange(record, current->GetLayersStr());
        history.PushLayerChange(record, current->GetLayersStr());
        std::int32_t changed = -1;
        bool refreshAll = false;
        ASSERT_TRUE(items.Undo(changed, refreshAll));
        ASSERT_TRUE(history.CanUndo() && history.CanRedo());
    }

    void Send(QWidget* control, const SWalkKey& key)
    {
        QTest::keyClick(control, key.key, key.modifiers);
        QApplication::processEvents();
        ++pairs;
    }

    // What the walk found wrong, one line each.
    void Fail(const std::string& where, const std::string& what)
    {
        failures << where << ": " << what << "\n";
    }

    std::ostringstream failures;
    int pairs = 0;
};

// Walks one control of the main window's pane: the command keys and a letter, each checked at once.
class MainWindowWalk
{
public:
    MainWindowWalk(CommandKeyWalk& t, QWidget& window, QWidget& area, std::string where, const char* view)
        : t(t), window(window), area(area), where(std::move(where)), view(view)
    {
    }

    void Walk(QWidget* first, CItemsArray2& items)
    {
        // The control walked; a step of the book's history shows the question afresh (in the view of the
        // field it changed), and the walk goes on on the control of that name and kind shown again.
        QPointer<QWidget> control(first);
        const std::vector<QWidget*> fields = ShownTextFields(area, window);
        const std::string name = control->objectName().toStdString();
        const QMetaObject* kind = control->metaObject();
        const std::string at = where + " " + control->metaObject()->className() + " '" + name + "'";
        QWidget* text = TextTarget(control);
        const auto book = BookDigest(items);
        const auto texts = t.FieldTexts(area, window);
        const std::string key = text ? FieldKey("", text, fields) : "";
        const QString start = text ? TextOf(text) : QString();
        // By its record: Undo and Redo of a typing swap the question's object.
        const std::int32_t current = items.GetRecordIndex(items.GetCurrentItem());

        control->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        if (QApplication::focusWidget() != control)
            return; // a control that gives its focus to another one (a frame's panel)
        if (auto* line = qobject_cast<QLineEdit*>(text))
            line->end(false);
        else if (auto* editor = qobject_cast<QTextEdit*>(text))
            editor->moveCursor(QTextCursor::End);

        // The control of that name once the pane shows the question again (Undo and Redo rebuild it).
        const auto refind = [&]
        {
            QWidget* focused = QApplication::focusWidget();
            if (focused && focused->objectName().toStdString() == name)
                control = focused;
            else
                for (QWidget* same : area.findChildren<QWidget*>(QString::fromStdString(name)))
                    if (same->isVisibleTo(&window))
                    {
                        control = same;
                        break;
                    }
            text = TextTarget(control);
        };
        // An answer slot past the question's answers: what is typed there is the question's next answer
        // (no blank answers are made before it), which shows in the first free slot once the pane shows
        // the question again.
        bool loose = false;
        std::smatch slot;
        const bool pastTheAnswers =
            std::regex_match(name, slot, std::regex("m_pAnswer(Feedback)?([0-9])(RVE)?")) &&
            std::stoi(slot[2]) > items.GetCurrentItem()->GetAnswerCount() + 1;
        // The book the keys leave: as it was, or with the letter stored in the question on show.
        std::vector<std::string> expectedBook = book;
        // After each key: the focus stays, the book is as expected and no other field changed. A history
        // key the rule gives the book moves the book's history and shows the question again; a step that
        // took back or did again this field's typing gives the focus back to it.
        bool bookStep = false;
        bool typingStep = false;
        const auto check = [&](const SWalkKey& k, const char* expectText, const QString* expected)
        {
            const std::string here = at + " after " + k.name;
            if (bookStep && (!control || !control->isVisibleTo(&window)))
            {
                t.ShowAfresh(items.GetRecord(current), view);
                for (QWidget* same : t.TabChain(window, area))
                    if (!control && same->objectName().toStdString() == name && same->metaObject() == kind)
                        control = same;
                if (!control)
                {
                    t.Fail(here, "the control is gone after a step of the book's history");
                    return;
                }
                text = TextTarget(control);
            }
            // Done again, a letter typed past the answers is in the answer that holds it, and so is the
            // caret.
            const bool redoKey =
                lf::keys::CommandKeyOfEvent(QKeyEvent(QEvent::KeyPress, k.key, k.modifiers)) ==
                lf::keys::ECommandKey::Redo;
            const bool inItsAnswer =
                pastTheAnswers && typingStep && redoKey && QApplication::focusWidget() &&
                QApplication::focusWidget()->objectName().toStdString() ==
                    std::regex_replace(name, std::regex("[0-9]"),
                                       std::to_string(items.GetCurrentItem()->GetAnswerCount()));
            if (QApplication::focusWidget() != control && (!bookStep || typingStep) && !inItsAnswer)
                t.Fail(here,
                       "the focus moved to " + (QApplication::focusWidget()
                                                    ? QApplication::focusWidget()->objectName().toStdString()
                                                    : std::string("nothing")));
            if (items.GetRecordIndex(items.GetCurrentItem()) != current)
                t.Fail(here, "another question is on show");
            if (const std::string diff = FirstDifference(expectedBook, BookDigest(items)); !diff.empty())
                t.Fail(here, "the book changed: " + diff);
            if (loose)
                return;
            auto now = t.FieldTexts(area, window);
            for (const auto& [field, value] : texts)
                if (field != key && now[field] != value)
                    t.Fail(here, "the field " + field + " changed");
            if (expected && text && TextOf(text) != *expected)
                t.Fail(here, std::string(expectText) + ": '" + TextOf(text).toStdString() + "' where '" +
                                 expected->toStdString() + "'");
            if (bookStep && QApplication::focusWidget() != control)
            {
                control->setFocus(Qt::OtherFocusReason);
                QApplication::processEvents();
            }
        };
        // Each key, with what it may do to the book's history. Undo and Redo where their row gives them the
        // book's command: a change not yet stored (a typing run) is stored first, then they move the
        // history by one. A letter that landed in the field is a step once stored: the history key after it
        // stores it as one more entry, dropping what Redo could do again. Any other key leaves the history,
        // save that a change it makes or ends (a choice, a run the caret ends) is stored the same way.
        bool pending = false;     // a change since the last step that may be stored yet
        bool storeDue = false;    // the letter landed: the next history key stores it as an entry
        bool letterSteps = false; // the history keys take the letter back and do it again
        const auto press = [&](const SWalkKey& k)
        {
            if (!control)
                return;
            const std::optional<ECommandKey> command =
                lf::keys::CommandKeyOf(lf::keys::KeyCodeOfQt(k.key), k.modifiers & Qt::ControlModifier,
                                       k.modifiers & Qt::ShiftModifier, k.modifiers & Qt::AltModifier);
            const bool historyKey = command == ECommandKey::Undo || command == ECommandKey::Redo;
            const EKeyTarget target =
                historyKey ? t.Probe().RouteOfHistoryKey(*command) : EKeyTarget::Nothing;
            const SHistoryState before = HistoryOf(items);
            const QString textBefore = text ? TextOf(text) : QString();
            // A control without text changes the book only by a choice, stored at once.
            const auto bookBefore = historyKey || text ? std::vector<std::string>() : BookDigest(items);
            t.Send(control, k);
            const SHistoryState after = HistoryOf(items);
            const std::string here = at + " after " + k.name;
            bookStep = historyKey && target == EKeyTarget::Command;
            typingStep = bookStep && (storeDue || letterSteps || after.recorded > before.recorded);
            if (historyKey && !bookStep)
                t.Fail(here, "a history key of the main window left the book's history to the control");
            const bool due = storeDue;
            std::vector<SHistoryState> allowed;
            if (bookStep)
            {
                const bool redo = command == ECommandKey::Redo;
                if (storeDue)
                    allowed = {Stepped(Pushed(before), redo)};
                else
                {
                    allowed = {Stepped(before, redo)};
                    if (pending)
                        allowed.insert(allowed.end(),
                                       {Stepped(Pushed(before), redo), Stepped(Dropped(before), redo)});
                }
                pending = storeDue = false;
            }
            else
            {
                const bool changed =
                    text ? TextOf(text) != textBefore
                         : qobject_cast<QComboBox*>(control) || BookDigest(items) != bookBefore;
                pending = pending || changed;
                allowed = {before};
                if (pending)
                    allowed.insert(allowed.end(), {Pushed(before), Dropped(before)});
            }
            if (std::find(allowed.begin(), allowed.end(), after) == allowed.end())
                t.Fail(here, std::string(due ? "the typing is no step of its own: "
                                             : "the book's history moved wrongly: ") +
                                 Describe(before) + " -> " + Describe(after));
        };

        // A typed letter: into the focused text (a number field's filter may drop it), nowhere else. A
        // choice box may take it as a choice, a step of its own stored at once.
        const bool choice = !text && qobject_cast<QComboBox*>(control);
        press(kLetter);
        const QString typed = text ? TextOf(text) : QString();
        if (choice)
            expectedBook = BookDigest(items);
        check(kLetter, nullptr, nullptr);
        const bool letterIn = text && typed != start;
        storeDue = letterSteps = letterIn;
        // The history keys: Undo stores the letter as a step and takes it back, Redo does it again, a
        // second Redo has nothing left to do, and Undo takes it back once more.
        // A choice that is no step (Set to) stays; a typing or a choice of the question is a step.
        const bool stepped = letterIn || items.CanUndo();
        const auto withLetter = expectedBook;
        const auto afterUndo = stepped ? book : withLetter;
        press(kUndo);
        refind();
        expectedBook = afterUndo;
        check(kUndo, "Undo in the field", &start);
        press(kRedoY);
        refind();
        const std::vector<std::string> redone = BookDigest(items);
        if (letterIn && redone == book)
            t.Fail(at + " after Ctrl+Y", "Redo did not bring the letter back");
        if (choice && redone != withLetter)
            t.Fail(at + " after Ctrl+Y", "Redo did not choose again: " + FirstDifference(withLetter, redone));
        expectedBook = redone;
        loose = pastTheAnswers;
        check(kRedoY, "Redo in the field", letterIn ? &typed : &start);
        press(kRedoShiftZ);
        refind();
        check(kRedoShiftZ, "a second Redo", letterIn ? &typed : &start);
        loose = false;
        press(kUndo);
        refind();
        expectedBook = afterUndo;
        check(kUndo, "Undo in the field", &start);
        letterSteps = false;
        // Select All, Copy, Cut and Paste on the field's text.
        QApplication::clipboard()->setText("clip");
        press(kSelectAll);
        check(kSelectAll, "Select All", &start);
        press(kCopy);
        check(kCopy, "Copy", &start);
        const QString copied = QApplication::clipboard()->text();
        if (text && qobject_cast<QLineEdit*>(text) && !start.isEmpty() && copied != start)
            t.Fail(at + " after Ctrl+C", "the clipboard holds '" + copied.toStdString() + "'");
        if (!text && !qobject_cast<QLineEdit*>(control) && copied != "clip")
            t.Fail(at + " after Ctrl+C", "a control without text copied '" + copied.toStdString() + "'");
        press(kCut);
        const QString empty;
        check(kCut, "Cut", text ? &empty : nullptr);
        press(kPaste);
        // The cut text comes back; a field that was empty copied nothing, so the clipboard's text comes.
        // A number field that refused the letter refuses the clipboard's letters as well.
        const QString pasted = start.isEmpty() ? QString(letterIn ? "clip" : "") : start;
        check(kPaste, "Paste", text && !qobject_cast<QTextEdit*>(text) ? &pasted : nullptr);
        // Paste and Cut taken back: the field as it was, formats and all.
        press(kUndo);
        refind();
        // The Cut and the Paste may be steps of their own: a second Undo takes back the Cut, and the text
        // comes back whole, whatever the history holds before them.
        if (control && text && TextOf(text).isEmpty() && !start.isEmpty())
        {
            press(kUndo);
            refind();
        }
        check(kUndo, "Undo of Paste and Cut", text ? &start : nullptr);

        // Moves by keys: to the next question and back, the focus each time on the control of the name
        // that had it (a frame built anew for another kind has controls of its own).
        for (const SWalkKey& k : {kAltDown, kAltUp})
        {
            const int at0 = items.IndexOfItem(items.GetCurrentItem());
            QWidget* target = QApplication::focusWidget();
            if (!target)
                break;
            const QString had = target->objectName();
            t.Send(target, k);
            const int at1 = items.IndexOfItem(items.GetCurrentItem());
            const bool moved = at1 != at0;
            if (!moved && !(k.key == Qt::Key_Down ? at0 == items.GetSequenceCount() - 1 : at0 == 0))
                t.Fail(at + " after " + k.name, "no move");
            QWidget* focus = QApplication::focusWidget();
            bool sameNameShown = false;
            for (QWidget* same : area.findChildren<QWidget*>(had))
                sameNameShown = sameNameShown || (same->isVisibleTo(&window) && same->isEnabled());
            if (sameNameShown && (!focus || focus->objectName() != had))
                t.Fail(at + " after " + k.name,
                       "the focus went from " + had.toStdString() + " to " +
                           (focus ? focus->objectName().toStdString() : std::string("nothing")));
        }
        if (const std::string diff = FirstDifference(expectedBook, BookDigest(items)); !diff.empty())
            t.Fail(at + " after the moves", "the book changed: " + diff);
    }

private:
    CommandKeyWalk& t;
    QWidget& window;
    QWidget& area;
    std::string where;
    const char* view;
};

// One walk for each style and, in the Moodle style that shows every kind, for each kind, so the walks of a
// run share the machine's cores.
struct SWalkedStyle
{
    const char* style;
    // The kind walked in the Moodle style; the other styles walk every kind they show.
    std::optional<EQuestionType> kind;
};

class CommandKeyWalkInStyle : public CommandKeyWalk, public testing::WithParamInterface<SWalkedStyle>
{
};

TEST_P(CommandKeyWalkInStyle, EveryControlOfTheEditPhaseInEachKindAndView)
{
    const char* style = GetParam().style;
    const bool moodle = std::string_view(style) == "Moodle1MenuItem";
    OpenSample();
    QElapsedTimer clock;
    clock.start();
    QWidget* area = Child<QWidget>("m_MainView");
    ASSERT_NE(area, nullptr);
    int controls = 0;
    std::ostringstream kindsShown;
    Trigger(style);
    std::set<EQuestionType> kinds;
    for (int i = 0; i < Items().GetCount(); ++i)
        kinds.insert(Items().GetRecord(i)->GetQuestionType());
    // The Moodle style's Edit menu makes a question of each kind the sample has none of.
    if (moodle)
        for (const EQuestionType kind : kQuestionTypes)
            if (!kinds.count(kind))
                Trigger(std::string(KindTraitsOf(kind).newMenuItem).c_str());
    CItemsArray2& items = Items();
    // Each question shown and stored once in each view before: a new question takes its defaults
    // (its name "Unnamed", say) at its first store, which is no key's doing.
    items.First();
    Probe().OnUpdateForm(EViewPart::Pane, false);
    for (int i = 0; i < items.GetSequenceCount(); ++i)
    {
        for (const char* view : {"m_QuestionBtn", "m_AnswerBtn", "m_ExplainBtn"})
            if (Shows(view))
            {
                Click(view);
                Probe().OnStorageData(nullptr);
            }
        if (i + 1 < items.GetSequenceCount())
            Click("m_NextBtn");
    }
    // By record: Undo and Redo of a typing swap a question's object.
    std::vector<std::int32_t> ofEachKind;
    kinds.clear();
    for (int i = 0; i < items.GetCount(); ++i)
        if (CBaseItem* item = items.GetItem(i);
            item->IsInSequence() && kinds.insert(item->GetQuestionType()).second)
            ofEachKind.push_back(items.GetRecordIndex(item));
    // The Moodle style shows every kind; the others show the multiple-choice questions alone.
    if (moodle)
        EXPECT_EQ(ofEachKind.size(), kQuestionTypes.size());
    else
        EXPECT_GE(ofEachKind.size(), 1u) << style;
    if (const std::optional<EQuestionType> only = GetParam().kind)
        std::erase_if(ofEachKind, [&items, only](std::int32_t record)
                      { return items.GetRecord(record)->GetQuestionType() != *only; });
    ASSERT_FALSE(ofEachKind.empty()) << style;
    kindsShown << " " << style << " " << ofEachKind.size() << " kinds;";
    for (const std::int32_t record : ofEachKind)
    {
        const auto item = [&items, record] { return items.GetRecord(record); };
        for (const char* view : {"m_QuestionBtn", "m_AnswerBtn", "m_ExplainBtn"})
        {
            ShowAfresh(item(), view);
            if (!Shows(view))
                continue;
            const std::string where = std::string(style) + " " + item()->GetQuestionTypeName() + " " + view;
            const std::size_t count = TabChain(Main(), *area).size();
            for (std::size_t at = 0; at < count; ++at)
            {
                // Each control starts from the question as shown afresh (its frame built anew), with
                // no step of another control left to take back.
                ShowAfresh(item(), view);
                const std::vector<QWidget*> chain = TabChain(Main(), *area);
                if (at >= chain.size())
                    break;
                // A text field walks with steps on both sides of the book's history; a control
                // without text (whose Undo and Redo are the book's by every row) walks with none,
                // which keeps the walk's time: each of its history keys would show the question
                // afresh.
                if (TextTarget(chain[at]))
                    HistoryOnBothSides(items);
                else
                    items.GetBackupItem().Clear();
                MainWindowWalk(*this, Main(), *area, where, view).Walk(chain[at], items);
                ++controls;
            }
        }
    }
    EXPECT_EQ(failures.str(), "");
    // The fewest controls a style shows, the flash card's question view, are sixteen.
    EXPECT_GT(controls, 10);
    std::cout << "[ walk     ]" << kindsShown.str() << "\n";
    std::cout << "[ walk     ] main window: " << controls << " controls, " << pairs
              << " (control, key) pairs in " << clock.elapsed() << " ms\n";
}

INSTANTIATE_TEST_SUITE_P(Styles, CommandKeyWalkInStyle,
                         testing::ValuesIn(
                             []
                             {
                                 std::vector<SWalkedStyle> walks;
                                 for (const EQuestionType kind : kQuestionTypes)
                                     walks.push_back({"Moodle1MenuItem", kind});
                                 for (const char* style : {"MultipleChoice1MenuItem", "Flashcard1MenuItem",
                                                           "Flashcard1PlusMenuItem"})
                                     walks.push_back({style, std::nullopt});
                                 return walks;
                             }()),
                         [](const testing::TestParamInfo<SWalkedStyle>& info)
                         {
                             // "Flashcard1PlusMenuItem" walks as "FlashcardPlus".
                             std::string name;
                             for (const char c :
                                  std::string_view(info.param.style)
                                      .substr(0, std::string_view(info.param.style).find("MenuItem")))
                                 if (std::isalpha(static_cast<unsigned char>(c)))
                                     name += c;
                             if (info.param.kind)
                                 for (const char c : KindTraitsOf(*info.param.kind).name)
                                     if (std::isalnum(static_cast<unsigned char>(c)))
                                         name += c;
                             return name;
                         });

// The list window beside the Edit phase: its text fields (Find, the "#" cell being edited) keep every key
// for their text; on the table and the command bar the history keys are the list's and Copy copies rows.
// Cut, Paste and Select All of rows, and a letter on the table, are the rows' own commands, tried by the
// list's clipboard tests.
TEST_F(CommandKeyWalk, EveryControlOfTheListWindow)
{
    OpenSample();
    if (!windows->ListFrm().isVisible())
        Click("m_ListBtn");
    Tm_ListFrm& list = windows->ListFrm();
    ASSERT_TRUE(list.isVisible());
    list.activateWindow();
    QApplication::setActiveWindow(&list);
    QApplication::processEvents();
    CItemsArray2& items = Items();
    Tm_ListFrmProbe probe(list);
    int controls = 0;

    const auto walk = [&](QWidget* control, const SWalkKey& letter, bool moves)
    {
        const std::string at = std::string("list ") + control->metaObject()->className() + " '" +
                               control->objectName().toStdString() + "'";
        control->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        if (QApplication::focusWidget() != control)
            return;
        ++controls;
        auto* text = qobject_cast<QLineEdit*>(control);
        // A text field keeps every key for its text: the book's history, with steps on both sides, stays.
        if (text)
            HistoryOnBothSides(items);
        const SHistoryState history = HistoryOf(items);
        const auto book = BookDigest(items);
        const QString start = text ? text->text() : QString();
        CBaseItem* current = items.GetCurrentItem();
        const auto check = [&](const SWalkKey& k, const QString* expected)
        {
            const std::string here = at + " after " + k.name;
            if (text && HistoryOf(items) != history)
                Fail(here,
                     "the book's history moved: " + Describe(history) + " -> " + Describe(HistoryOf(items)));
            if (QApplication::focusWidget() != control)
                Fail(here, "the focus moved");
            if (const std::string diff = FirstDifference(book, BookDigest(items)); !diff.empty())
                Fail(here, "the book changed: " + diff);
            if (expected && text && text->text() != *expected)
                Fail(here, "'" + text->text().toStdString() + "' where '" + expected->toStdString() + "'");
        };
        const auto press = [&](const SWalkKey& k, const QString* expected)
        {
            Send(control, k);
            check(k, expected);
        };
        if (text)
        {
            text->end(false);
            Send(control, letter);
            const QString typed = text->text();
            check(letter, nullptr);
            if (typed == start)
                Fail(at, "the letter did not land in the field");
            press(kUndo, &start);
            press(kRedoY, &typed);
            press(kRedoShiftZ, &typed);
            press(kUndo, &start);
            QApplication::clipboard()->setText("clip");
            press(kSelectAll, &start);
            press(kCopy, &start);
            if (!start.isEmpty() && QApplication::clipboard()->text() != start)
                Fail(at + " after Ctrl+C", "the clipboard holds no text of the field");
            const QString empty;
            press(kCut, &empty);
            // A field that was empty copied nothing: the clipboard's text comes.
            const QString pasted = start.isEmpty() ? QString("clip") : start;
            press(kPaste, &pasted);
        }
        else
        {
            if (!qobject_cast<QTableView*>(control) && !qobject_cast<QComboBox*>(control))
                press(letter, nullptr);
            press(kUndo, nullptr);
            press(kRedoY, nullptr);
            press(kRedoShiftZ, nullptr);
            press(kCopy, nullptr);
        }
        // A move by keys shows another question in the main window and leaves the focus here. (A cell
        // being edited belongs to its row: a move ends it, as a click elsewhere does.)
        for (const SWalkKey& k : {kAltDown, kAltUp})
        {
            if (!moves)
                break;
            Send(control, k);
            if (QApplication::focusWidget() != control)
                Fail(at + " after " + k.name, "the focus moved");
        }
        if (items.GetCurrentItem() != current)
            Fail(at + " after the moves", "another question is on show");
        if (const std::string diff = FirstDifference(book, BookDigest(items)); !diff.empty())
            Fail(at + " after the moves", "the book changed: " + diff);
    };

    for (QWidget* control : TabChain(list, list))
        walk(control, kLetter, true);
    // The "#" cell editor, opened on the current row as a second click opens it; its filter takes digits.
    QTableView* view = probe.TableView();
    const QRect layer = view->visualRect(probe.Model().index(probe.ActiveRow(), 3));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, layer.center());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, layer.center());
    ASSERT_TRUE(probe.LayerEditor()->isVisible());
    walk(probe.LayerEditor(), {"digit 7", Qt::Key_7, Qt::NoModifier}, false);
    EXPECT_EQ(failures.str(), "");
    EXPECT_GE(controls, 8);
    std::cout << "[ walk     ] list window: " << controls << " controls, " << pairs
              << " (control, key) pairs\n";
}

} // namespace
} // namespace lf::test
