// The base of the edit frames: a panel at the top that holds the frame's controls, the frame's rich
// editors with their own style sheets, and the Alt+digit and Ctrl+digit keys every frame answers. The
// frames are passive: each describes its controls by what they are for (SFrameControls), and the main
// window fills them, binds its editor events to their editors and its paging and calculation handlers to
// their buttons, and reads them back through that description; a frame never touches a question.
#pragma once

#include "windows/FrameKeys.h"

#include <QFrame>

#include <array>
#include <cstddef>
#include <string>
#include <vector>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QTableWidget;

namespace lf::qt
{
class RichViewEdit;
}

// What a frame's buttons ask of the main window, which attaches its handlers to them.
enum class EFrameButton
{
    PreviousPage, // the answer pages
    AddPage,
    DeletePage,
    NextPage,
    PreviousUnit, // the units
    AddUnit,
    DeleteUnit,
    NextUnit,
    VariablesPage, // the calculated frame: its second page and back
    AnswerPage,
    AddDataSets,
    DeleteDataSets,
    UpdateDataSets,
    Calculate,
};
inline constexpr std::size_t kFrameButtonCount = static_cast<std::size_t>(EFrameButton::Calculate) + 1;

// The fields a frame shows of its question beside the answer slots, the unit and the calculated answer.
enum class EFrameField
{
    Name, // the header
    Picture,
    MediaFile,
    DefaultGrade,
    Penalty,
    LetMultipleAnswers, // the answers
    Numbering,
    Shuffle,
    CaseSensitivity,
    TrueOrFalse,
    QuestionCount,
    CorrectFeedback, // the explanation
    PartlyCorrectFeedback,
    IncorrectFeedback,
    TrueFeedback,
    FalseFeedback,
    AnswerFeedback,
};
inline constexpr std::size_t kFrameFieldCount = static_cast<std::size_t>(EFrameField::AnswerFeedback) + 1;

// A frame's controls by what they are for, so the main window fills, wires and reads every frame the same
// way. A control the frame does not have is nullptr.
struct SFrameControls
{
    static constexpr std::size_t kSlots = 5;

    // One of the slots of an answer page; each kind uses some of its controls.
    struct SAnswerSlot
    {
        QGroupBox* group = nullptr;
        lf::qt::RichViewEdit* richText = nullptr; // the choice, or the matching sub-question
        QLineEdit* plainText = nullptr;           // the typed answer
        QComboBox* grade = nullptr;
        QCheckBox* check = nullptr; // the plain style's "correct" box
        lf::qt::RichViewEdit* feedback = nullptr;
        QLineEdit* tolerance = nullptr;
        QLineEdit* match = nullptr; // the matching answer
    };
    // The unit on show of a numerical or calculated question.
    struct SUnit
    {
        QGroupBox* group = nullptr;
        QLineEdit* value = nullptr;
        QLineEdit* name = nullptr;
    };
    // The calculated answer on show: its page, and the page of its variables with the preview.
    struct SCalculatedAnswer
    {
        QWidget* answerPage = nullptr;
        QWidget* variablesPage = nullptr;
        QGroupBox* group = nullptr;
        QLineEdit* formula = nullptr;
        QComboBox* grade = nullptr;
        QLineEdit* tolerance = nullptr;
        QComboBox* toleranceType = nullptr;
        QComboBox* shows = nullptr; // "Correct answer shows"
        QComboBox* format = nullptr;
        lf::qt::RichViewEdit* feedback = nullptr;
        QTableWidget* variables = nullptr;
        QPlainTextEdit* preview = nullptr;
        QComboBox* dataSetCount = nullptr;
    };

    std::array<SAnswerSlot, kSlots> answerSlots{}; // no groups: the frame has no answer slots
    SUnit unit;
    SCalculatedAnswer calculated;
    std::array<QAbstractButton*, kFrameButtonCount> buttons{};
    std::array<QWidget*, kFrameFieldCount> fields{};
    // Every rich editor of the frame, in the order of its panel.
    std::vector<lf::qt::RichViewEdit*> richEditors;
    // The one-line fields that take digits only, and digits and a point.
    std::vector<QLineEdit*> wholeNumbers;
    std::vector<QLineEdit*> decimalNumbers;
    // The control the main window focuses when it docks the frame.
    QWidget* firstFocus = nullptr;

    bool HasSlots() const { return answerSlots[0].group != nullptr; }
    QAbstractButton* Button(EFrameButton button) const { return buttons[static_cast<std::size_t>(button)]; }
    QWidget* Field(EFrameField field) const { return fields[static_cast<std::size_t>(field)]; }
};

class TCBaseEditAnswerFrame : public QFrame
{
    Q_OBJECT

public:
    ~TCBaseEditAnswerFrame() override;

    EEditFrame Kind() const { return m_Kind; }
    // The panel at the top of the frame; the main window lays its editor out around its height.
    QWidget* m_pViewPanel = nullptr;
    // The frame's controls by what they are for.
    const SFrameControls& Controls() const { return m_Controls; }

    // Acts on an Alt+digit or Ctrl+digit key of the main keyboard row: true when the frame took it.
    virtual bool HandleShortcutKey(SShortcutKey key);
    // The open book's file name (empty for a book never saved) and the ID of the question on show, for
    // the frames whose commands keep files beside the book; the main window tells it at every load of the
    // question pane.
    virtual void SetQuestionContext(const std::string& bookFileName, const std::string& itemID);
    // A button's glyph from the desktop's icon theme (its plain or its symbolic form); without one, the
    // style's own glyph, or else the short text.
    static void SetGlyph(QAbstractButton* button, const char* iconName, const char* fallbackText);
    // Every rich editor of the frame, in the order of its panel.
    const std::vector<lf::qt::RichViewEdit*>& RichEditors() const { return m_Controls.richEditors; }

protected:
    TCBaseEditAnswerFrame(EEditFrame kind, QWidget* parent);

    // Called by each frame after its form is set up: takes the panel and the rich editors.
    void TakeForm(QWidget* viewPanel);
    // The control an Alt digit focuses; nullptr for a digit without one.
    virtual QWidget* AltTarget(int digit) const = 0;
    // Runs the command of a Ctrl digit.
    virtual void RunCommand(EFrameCommand command, int slot);

    // A slot's grade box with its "100%" and "0%" buttons, which set it to "100 %" and "0%".
    struct SGradeSlot
    {
        QComboBox* grade = nullptr;
        QAbstractButton* full = nullptr;
        QAbstractButton* none = nullptr;
    };
    // Fills the grade box with the 21 or 41 grades at "0%" (or "100 %") and wires its buttons.
    void SetUpGradeSlot(const SGradeSlot& slot, bool withPenalties, int startIndex = kGradeIndexNone);
    static void SetGrade(QComboBox* grade, int index);
    // The four page (or unit) buttons: previous, add, delete, next, with their glyphs; previous, delete
    // and next start disabled. The main window attaches their handlers.
    static void SetUpPageButtons(QAbstractButton* previous, QAbstractButton* add, QAbstractButton* remove,
                                 QAbstractButton* next);
    // SetUpPageButtons, and the four buttons described as the answer pages' (units false) or the units'.
    void TakePageButtons(bool units, QAbstractButton* previous, QAbstractButton* add, QAbstractButton* remove,
                         QAbstractButton* next);
    // Gives a widget the keyboard focus when it can take it now (a paged-out slot is left alone).
    static void FocusControl(QWidget* control);

    void DescribeButton(EFrameButton button, QAbstractButton* control)
    {
        m_Controls.buttons[static_cast<std::size_t>(button)] = control;
    }
    void DescribeField(EFrameField field, QWidget* control)
    {
        m_Controls.fields[static_cast<std::size_t>(field)] = control;
    }

    // Filled by each frame's constructor.
    SFrameControls m_Controls;

private:
    EEditFrame m_Kind;
};

// The frames with five grade slots to a page answer Ctrl+1..5 alike: toggle that slot's grade, then
// focus its grade box.
class TCGradedSlotsFrame : public TCBaseEditAnswerFrame
{
    Q_OBJECT

public:
    ~TCGradedSlotsFrame() override;
    // Slot 1..5.
    QComboBox* GradeComboBox(int slot) const
    {
        return m_GradeSlots.at(static_cast<std::size_t>(slot - 1)).grade;
    }

protected:
    TCGradedSlotsFrame(EEditFrame kind, QWidget* parent) : TCBaseEditAnswerFrame(kind, parent) {}
    void RunCommand(EFrameCommand command, int slot) override;
    // Takes the five grade slots and the page buttons of a form that names them alike.
    template <class Form> void TakeGradeSlots(Form& form, bool withPenalties)
    {
        m_GradeSlots = {{{form.m_pGrade1ComboBox, form.m_pGrade1001Btn, form.m_pGradeNone1Btn},
                         {form.m_pGrade2ComboBox, form.m_pGrade1002Btn, form.m_pGradeNone2Btn},
                         {form.m_pGrade3ComboBox, form.m_pGrade1003Btn, form.m_pGradeNone3Btn},
                         {form.m_pGrade4ComboBox, form.m_pGrade1004Btn, form.m_pGradeNone4Btn},
                         {form.m_pGrade5ComboBox, form.m_pGrade1005Btn, form.m_pGradeNone5Btn}}};
        for (const SGradeSlot& slot : m_GradeSlots)
            SetUpGradeSlot(slot, withPenalties);
        TakePageButtons(/*units=*/false, form.m_pQuestionGroupDec, form.m_pQuestionGroupAdd,
                        form.m_pQuestionGroupDelete, form.m_pQuestionGroupInc);
    }

    std::array<SGradeSlot, 5> m_GradeSlots;
};
