/*
 * Loads a question's values into the fields of a docked frame and stores them back, guided by one
 * table of rows per frame kind. FrameRows gives each kind the pane it belongs to and its list of
 * SFieldRow, each pairing an EFrameField with a load and a store function. LoadFrameFields and
 * StoreFrameFields fetch each row's control from the frame's SFrameControls and wrap it in
 * CFieldControl, which acts only when the control has the type the accessor expects. Stores run in
 * row order, raise the caller's changed flag only for a real difference, and stop at the first row
 * that returns false.
 */
#include "editing/frames/FrameFields.h"

#include "editing/frames/Baseeditanswerframe.h"
#include "editing/frames/EditorText.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RichViewEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <charconv>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

using lf::qt::ToQString;
using lf::qt::ToStdString;

namespace
{

// A frame field as the rows read and write it, whatever control shows it: a box's entry, a check box's
// tick, a line's text or a rich editor's stored text.
class CFieldControl
{
public:
    // The control may be nullptr for a field the frame lacks; qobject_cast gives nullptr for it
    // and for a control of another type, so every getter then reads -1, false or empty and every
    // setter does nothing.
    explicit CFieldControl(QWidget* control) : m_Control(control) {}

    int Index() const
    {
        auto* box = qobject_cast<QComboBox*>(m_Control);
        // -1 is also what a QComboBox reports with no current entry; the letting, numbering and
        // question-count rows treat it as leaving the stored value alone.
        return box ? box->currentIndex() : -1;
    }
    void SetIndex(int index) const
    {
        if (auto* box = qobject_cast<QComboBox*>(m_Control))
            box->setCurrentIndex(index);
    }
    bool Checked() const
    {
        auto* check = qobject_cast<QCheckBox*>(m_Control);
        return check && check->isChecked();
    }
    void SetChecked(bool checked) const
    {
        if (auto* check = qobject_cast<QCheckBox*>(m_Control))
            check->setChecked(checked);
    }
    std::string Text() const
    {
        auto* line = qobject_cast<QLineEdit*>(m_Control);
        return line ? ToStdString(line->text()) : std::string();
    }
    void SetText(const std::string& text) const
    {
        if (auto* line = qobject_cast<QLineEdit*>(m_Control))
            line->setText(ToQString(text));
    }
    // The editor's text as it is to be stored over stored; false when it cannot be read.
    bool RichText(const std::string& stored, std::string& text) const
    {
        auto* editor = qobject_cast<lf::qt::RichViewEdit*>(m_Control);
        // False for a control that is not a rich editor, which the rich rows pass on as a failed
        // store.
        return editor && lf::editing::ReadEditorText(editor, stored, text);
    }
    void SetRichText(const std::string& text) const
    {
        if (auto* editor = qobject_cast<lf::qt::RichViewEdit*>(m_Control))
            lf::editing::LoadEditorText(*editor, text);
    }

private:
    // Borrowed from the frame's controls; a new wrapper is made for each row of one load or store.
    QWidget* m_Control;
};

// One field of a kind's frame and the question's value it shows.
struct SFieldRow
{
    EFrameField field;
    // These are plain function pointers, so the rows are built from captureless lambdas and hold
    // no state of their own.
    void (*load)(CBaseItem& item, const CFieldControl& control);
    // False stops the store: the question is not of the frame's kind, or an editor cannot be read.
    bool (*store)(CBaseItem& item, const CFieldControl& control, bool& changed);
};

// What a kind's frame shows of its question beside its answer slots, unit and calculated answer: the
// pane it docks in and its fields, in the order they are stored.
struct SFrameRows
{
    // Empty only for kNone, and an empty optional equals no EView, so load and store refuse a
    // frame whose kind has no rows.
    std::optional<EView> pane;
    std::vector<SFieldRow> rows;
};

// Writes value through set when get differs from it.
template <class Item, class Value>
bool WriteIfDifferent(Item& item, Value (Item::*get)() const, void (Item::*set)(Value), Value value,
                      bool& changed)
{
    // Only a real difference calls the setter and raises changed. The result is always true so it
    // can end a row's || chain; for example, a ticked Shuffle box over a stored 1 writes nothing.
    if ((item.*get)() != value)
    {
        (item.*set)(value);
        changed = true;
    }
    return true;
}

// A separate form for strings: the getter returns const std::string& and the setter takes
// std::string, which WriteIfDifferent's single Value type cannot match.
bool WriteText(CBaseItem& item, const std::string& (CBaseItem::*get)() const,
               void (CBaseItem::*set)(std::string), std::string value, bool& changed)
{
    if ((item.*get)() != value)
    {
        (item.*set)(std::move(value));
        changed = true;
    }
    return true;
}

// What an emptied header field stores.
constexpr char kNoText[] = "";
// Clearing the name stores "Unnamed", clearing the default grade stores "1" and clearing the
// penalty stores "0.1"; the picture and media fields take kNoText.
constexpr char kUnnamed[] = "Unnamed";
constexpr char kFullGrade[] = "1";
constexpr char kTenthPenalty[] = "0.1";

// Reads a rich field and writes its text through write when it differs from stored.
template <class Write>
bool StoreRichText(const CFieldControl& control, const std::string& stored, Write write, bool& changed)
{
    std::string text;
    // A control that is not a rich editor, or an editor that cannot be read, fails the row and so
    // stops the store.
    if (!control.RichText(stored, text))
        return false;
    // ReadEditorText hands back stored itself for an unedited text kept in another form, so this
    // comparison finds no change for it.
    if (text != stored)
    {
        write(std::move(text));
        changed = true;
    }
    return true;
}

// A text field of every question; an emptied field stores Empty. A field that showed nothing and still
// shows nothing is no change: a question only looked at stays as it was.
template <const std::string& (CBaseItem::*Get)() const, void (CBaseItem::*Set)(std::string),
          const char* Empty = kNoText>
SFieldRow TextRow(EFrameField field)
{
    // Get and Set are template arguments rather than captures, so both lambdas stay captureless
    // and convert to the row's function pointers.
    return {field, [](CBaseItem& q, const CFieldControl& c) { c.SetText((q.*Get)()); },
            [](CBaseItem& q, const CFieldControl& c, bool& changed)
            {
                std::string text = c.Text();
                // An empty picture field over a question with no picture returns here and writes
                // nothing.
                if (text.empty() && (q.*Get)().empty())
                    return true;
                // An emptied name over "Quiz 1" becomes "Unnamed" and is written; over a stored
                // "Unnamed", WriteText finds no difference.
                if (text.empty())
                    text = Empty;
                return WriteText(q, Get, Set, std::move(text), changed);
            }};
}

// A rich field of the part of a question's kind that find gives; a question without that part shows and
// stores nothing there.
template <class Part, Part* (CBaseItem::*Find)(), const std::string& (Part::*Get)() const,
          void (Part::*Set)(std::string)>
SFieldRow RichRow(EFrameField field)
{
    return {field,
            [](CBaseItem& q, const CFieldControl& c)
            {
                // A question without the part leaves the editor showing whatever it showed before.
                if (Part* part = (q.*Find)())
                    c.SetRichText((part->*Get)());
            },
            [](CBaseItem& q, const CFieldControl& c, bool& changed)
            {
                Part* part = (q.*Find)();
                // A missing part is not a failure: the row succeeds and the store goes on. The
                // lambda captures part so StoreRichText can write through its setter.
                return !part || StoreRichText(
                                    c, (part->*Get)(),
                                    [part](std::string text) { (part->*Set)(std::move(text)); }, changed);
            }};
}

// The first answer's grade as the true/false box shows it: 1 ("True") for a stored 1 only.
int TrueOrFalseIndex(CBaseItem& item)
{
    // correct stays 0 when there is no first answer or from_chars finds no leading digits. Parsing
    // stops at the first non-digit, so a stored "1.0" reads as 1 and "0.5" reads as 0.
    SAnswerItem* answer = nullptr;
    int correct = 0;
    if (item.GetAnswer(0, answer))
        std::from_chars(answer->Correct.data(), answer->Correct.data() + answer->Correct.size(), correct);
    return correct == 1 ? 1 : 0;
}

// Each table is a function-local static built on its first use and kept for the program's life, so
// the returned reference stays valid.
const SFrameRows& FrameRows(EEditFrame kind)
{
    static const SFrameRows kHeader{
        EView::Question,
        {
            TextRow<&CBaseItem::GetName, &CBaseItem::SetName, kUnnamed>(EFrameField::Name),
            TextRow<&CBaseItem::GetImageToDisplay, &CBaseItem::SetImageToDisplay>(EFrameField::Picture),
            TextRow<&CBaseItem::GetAudioFileName, &CBaseItem::SetAudioFileName>(EFrameField::MediaFile),
            TextRow<&CBaseItem::GetDefaultQuestionGrade, &CBaseItem::SetDefaultQuestionGrade, kFullGrade>(
                EFrameField::DefaultGrade),
            TextRow<&CBaseItem::GetPenaltyFactor, &CBaseItem::SetPenaltyFactor, kTenthPenalty>(
                EFrameField::Penalty),
        }};
    static const SFrameRows kMultiChoice{
        EView::Answers,
        {
            // Entry 1 is "One answer only".
            {EFrameField::LetMultipleAnswers,
             [](CBaseItem& q, const CFieldControl& c)
             {
                 CMultipleChoiceItem* choice = q.GetMultipleChoice();
                 // A stored 0 means one answer only and shows entry 1; any other stored value, or
                 // a question with no multiple-choice part, shows entry 0.
                 c.SetIndex(choice && choice->GetLetMultipleAnswers() == 0 ? 1 : 0);
             },
             [](CBaseItem& q, const CFieldControl& c, bool& changed)
             {
                 CMultipleChoiceItem* choice = q.GetMultipleChoice();
                 // Unlike the short-answer and matching rows, a multi-choice frame over a question
                 // without that part fails the store.
                 if (!choice)
                     return false;
                 const int index = c.Index();
                 // With no entry selected (-1), the value stays as it is; entry 1 stores 0 and
                 // entry 0 stores 1.
                 return index < 0 || WriteIfDifferent(*choice, &CMultipleChoiceItem::GetLetMultipleAnswers,
                                                      &CMultipleChoiceItem::SetLetMultipleAnswers,
                                                      index == 1 ? 0 : 1, changed);
             }},
            {EFrameField::Numbering,
             [](CBaseItem& q, const CFieldControl& c)
             {
                 CMultipleChoiceItem* choice = q.GetMultipleChoice();
                 // The box's entries follow the stored numbering type, so the index is the value
                 // itself in both directions.
                 c.SetIndex(choice ? choice->GetNumberAnswerType() : 0);
             },
             [](CBaseItem& q, const CFieldControl& c, bool& changed)
             {
                 CMultipleChoiceItem* choice = q.GetMultipleChoice();
                 if (!choice)
                     return false;
                 const int index = c.Index();
                 return index < 0 ||
                        WriteIfDifferent(*choice, &CMultipleChoiceItem::GetNumberAnswerType,
                                         &CMultipleChoiceItem::SetNumberAnswerType, index, changed);
             }},
            {EFrameField::Shuffle,
             [](CBaseItem& q, const CFieldControl& c)
             {
                 CMultipleChoiceItem* choice = q.GetMultipleChoice();
                 c.SetChecked(choice && choice->GetShuffle() != 0);
             },
             [](CBaseItem& q, const CFieldControl& c, bool& changed)
             {
                 CMultipleChoiceItem* choice = q.GetMultipleChoice();
                 // The cast gives value the same std::uint8_t type as the getter and setter, which
                 // WriteIfDifferent needs to deduce one Value type.
                 return choice && WriteIfDifferent(*choice, &CMultipleChoiceItem::GetShuffle,
                                                   &CMultipleChoiceItem::SetShuffle,
                                                   static_cast<std::uint8_t>(c.Checked() ? 1 : 0), changed);
             }},
        }};
    static const SFrameRows kShortAnswer{
        EView::Answers,
        {
            {EFrameField::CaseSensitivity,
             [](CBaseItem& q, const CFieldControl& c)
             {
                 CShortAnswerItem* typed = q.GetShortAnswer();
                 // Entry 1 is case-sensitive. On store, the test Index() == 1 means an unselected
                 // box (-1) stores insensitive rather than being skipped.
                 c.SetIndex(typed && typed->GetCaseSensitivity() ? 1 : 0);
             },
             [](CBaseItem& q, const CFieldControl& c, bool& changed)
             {
                 CShortAnswerItem* typed = q.GetShortAnswer();
                 return !typed || WriteIfDifferent(*typed, &CShortAnswerItem::GetCaseSensitivity,
                                                   &CShortAnswerItem::SetCaseSensitivity,
                                                   static_cast<std::uint8_t>(c.Index() == 1), changed);
             }},
        }};
    static const SFrameRows kMatching{
        EView::Answers,
        {
            {EFrameField::Shuffle,
             [](CBaseItem& q, const CFieldControl& c)
             {
                 CMatchingItem* pairs = q.GetMatching();
                 c.SetChecked(pairs && pairs->GetShuffle() != 0);
             },
             [](CBaseItem& q, const CFieldControl& c, bool& changed)
             {
                 CMatchingItem* pairs = q.GetMatching();
                 return !pairs ||
                        WriteIfDifferent(*pairs, &CMatchingItem::GetShuffle, &CMatchingItem::SetShuffle,
                                         static_cast<std::uint8_t>(c.Checked() ? 1 : 0), changed);
             }},
        }};
    static const SFrameRows kTrueFalse{
        EView::Answers,
        {
            {EFrameField::TrueOrFalse,
             [](CBaseItem& q, const CFieldControl& c) { c.SetIndex(TrueOrFalseIndex(q)); },
             [](CBaseItem& q, const CFieldControl& c, bool& changed)
             {
                 SAnswerItem* answer = nullptr;
                 // A question with no first answer has nothing to store here, and the row
                 // succeeds.
                 if (!q.GetAnswer(0, answer))
                     return true;
                 const bool isTrue = c.Index() == 1;
                 // The stored value is compared as the box would show it. A stored "0.5" under a
                 // False box stays as it is, while under a True box it is replaced by "1".
                 if ((TrueOrFalseIndex(q) == 1) != isTrue)
                 {
                     // Written straight into the answer, with no setter in between.
                     answer->Correct = isTrue ? "1" : "0";
                     changed = true;
                 }
                 return true;
             }},
        }};
    // The box lists the counts from 2.
    static const SFrameRows kRandom{
        EView::Answers,
        {
            {EFrameField::QuestionCount,
             [](CBaseItem& q, const CFieldControl& c)
             {
                 if (CRandomShortAnswerMatchingItem* random = q.GetRandomShortAnswerMatching())
                     c.SetIndex(random->GetNumberOfQuestionsToSelect() - 2);
             },
             [](CBaseItem& q, const CFieldControl& c, bool& changed)
             {
                 CRandomShortAnswerMatchingItem* random = q.GetRandomShortAnswerMatching();
                 const int index = c.Index();
                 // With no random part or no entry selected, the count stays as it is.
                 return !random || index < 0 ||
                        WriteIfDifferent(*random,
                                         &CRandomShortAnswerMatchingItem::GetNumberOfQuestionsToSelect,
                                         &CRandomShortAnswerMatchingItem::SetNumberOfQuestionsToSelect,
                                         index + 2, changed);
             }},
        }};
    // These kinds have no rows of their own beyond their slots; the empty list still claims the
    // answers pane, so load and store succeed for these frames without doing anything.
    static const SFrameRows kAnswerSlotsOnly{EView::Answers, {}};
    using Choice = CMultipleChoiceItem;
    using TrueFalse = CTrueFalseItem;
    static const SFrameRows kMultiChoiceFeedback{
        EView::Explanation,
        {
            RichRow<Choice, &CBaseItem::GetMultipleChoice, &Choice::GetFeedbackForAnyCorrectResponse,
                    &Choice::SetFeedbackForAnyCorrectResponse>(EFrameField::CorrectFeedback),
            RichRow<Choice, &CBaseItem::GetMultipleChoice, &Choice::GetFeedbackForAnyPartiallyCorrectResponse,
                    &Choice::SetFeedbackForAnyPartiallyCorrectResponse>(EFrameField::PartlyCorrectFeedback),
            RichRow<Choice, &CBaseItem::GetMultipleChoice, &Choice::GetFeedbackForAnyIncorrectResponse,
                    &Choice::SetFeedbackForAnyIncorrectResponse>(EFrameField::IncorrectFeedback),
        }};
    static const SFrameRows kTrueFalseFeedback{
        EView::Explanation,
        {
            RichRow<TrueFalse, &CBaseItem::GetTrueFalse, &TrueFalse::GetFeedbackForTheResponseTrue,
                    &TrueFalse::SetFeedbackForTheResponseTrue>(EFrameField::TrueFeedback),
            RichRow<TrueFalse, &CBaseItem::GetTrueFalse, &TrueFalse::GetFeedbackForTheResponseFalse,
                    &TrueFalse::SetFeedbackForTheResponseFalse>(EFrameField::FalseFeedback),
        }};
    // The essay's feedback is its first answer's.
    static const SFrameRows kEssayFeedback{
        EView::Explanation,
        {
            {EFrameField::AnswerFeedback,
             [](CBaseItem& q, const CFieldControl& c)
             {
                 SAnswerItem* answer = nullptr;
                 // With no first answer the editor is emptied, since the empty text clears it.
                 c.SetRichText(q.GetAnswer(0, answer) ? answer->Feedback : std::string());
             },
             [](CBaseItem& q, const CFieldControl& c, bool& changed)
             {
                 SAnswerItem* answer = nullptr;
                 // With no first answer the row succeeds without storing.
                 return !q.GetAnswer(0, answer) ||
                        StoreRichText(
                            c, answer->Feedback,
                            [answer](std::string text) { answer->Feedback = std::move(text); }, changed);
             }},
        }};
    static const SFrameRows kNone{};
    // There is no default and each enumerator has a case, so a compiler warning for unhandled
    // values can flag a new kind.
    switch (kind)
    {
    case EEditFrame::Header:
        return kHeader;
    case EEditFrame::MultiChoice:
        return kMultiChoice;
    case EEditFrame::ShortAnswer:
        return kShortAnswer;
    case EEditFrame::Matching:
        return kMatching;
    case EEditFrame::TrueFalseAnswer:
        return kTrueFalse;
    case EEditFrame::RandomShortAnswerMatching:
        return kRandom;
    case EEditFrame::MultiChoiceV3:
    case EEditFrame::Numerical:
    case EEditFrame::Calculated:
        return kAnswerSlotsOnly;
    case EEditFrame::MultiChoiceFeedback:
        return kMultiChoiceFeedback;
    case EEditFrame::TrueFalseFeedback:
        return kTrueFalseFeedback;
    case EEditFrame::EssayFeedback:
        return kEssayFeedback;
    case EEditFrame::Player:
        break;
    }
    // Reached by the player and by any value outside the enumerators; kNone's empty pane makes
    // load return false and store return nullopt.
    return kNone;
}

} // namespace

// Shows the question in the fields of a frame of pane; false for no frame or a frame of another pane.
bool LoadFrameFields(const TCBaseEditAnswerFrame* frame, EView pane, CBaseItem& item)
{
    if (!frame)
        return false;
    const SFrameRows& kind = FrameRows(frame->Kind());
    // A frame answers only for its kind's pane: a header frame asked about the answers pane loads
    // nothing and returns false.
    if (kind.pane != pane)
        return false;
    for (const SFieldRow& row : kind.rows)
        row.load(item, CFieldControl(frame->Controls().Field(row.field)));
    return true;
}

// Stores the fields of a frame of pane in their order, stopping at the first that fails; none for no
// frame or a frame of another pane.
std::optional<bool> StoreFrameFields(const TCBaseEditAnswerFrame* frame, EView pane, CBaseItem& item,
                                     bool& changed)
{
    if (!frame)
        return std::nullopt;
    const SFrameRows& kind = FrameRows(frame->Kind());
    if (kind.pane != pane)
        return std::nullopt;
    // Writes by earlier rows stay in the item when a later row fails, and changed already reports
    // them.
    for (const SFieldRow& row : kind.rows)
        if (!row.store(item, CFieldControl(frame->Controls().Field(row.field)), changed))
            return false;
    // True even when nothing differed; changed alone tells whether anything was written.
    return true;
}
