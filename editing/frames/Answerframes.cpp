/*
 * Builds each answers-pane frame from its generated form and describes its controls to the main
 * window through m_Controls. Each constructor sets up the form, hands the view panel to TakeForm,
 * fills the slot, unit or field entries the main window reads, and names the control that takes
 * the focus first. Shortcut keys reach these frames through the base's HandleShortcutKey.
 * FrameKeyAction picks a focus digit, a command and a slot; AltTarget turns the digit into a
 * control through Nth, and RunCommand carries out the command.
 */
#include "editing/frames/Answerframes.h"

#include "ui_Calculatededitanswerframe.h"
#include "ui_Matchingeditanswerframe.h"
#include "ui_Multichoiceeditanswerframe.h"
#include "ui_Multichoicev3editanswerframe.h"
#include "ui_Numericaleditanswerframe.h"
#include "ui_Randomshortanswermatchingeditanswerframe.h"
#include "ui_Shortanswereditanswerframe.h"
#include "ui_Truefalseeditanswerframe.h"

#include <initializer_list>

namespace
{

// The control of digit n among the listed ones (1 is the first); nullptr past the end.
QWidget* Nth(std::initializer_list<QWidget*> controls, int digit)
{
    // Digits are 1-based. Zero, a negative digit or one past the list gives nullptr, which
    // FocusControl ignores, so an unused digit does nothing. With five controls, digit 6 gives
    // nullptr.
    if (digit < 1 || digit > static_cast<int>(controls.size()))
        return nullptr;
    // Digit 3 reads begin() + 2, the third control listed.
    return *(controls.begin() + (digit - 1));
}

} // namespace

// --- true/false ---

TCTrueFalseEditAnswerFrame::TCTrueFalseEditAnswerFrame(QWidget* parent)
    : TCBaseEditAnswerFrame(EEditFrame::TrueFalseAnswer, parent),
      ui(std::make_unique<Ui::TCTrueFalseEditAnswerFrame>())
{
    // setupUi must come first, since every later step reads widgets that exist only once the form
    // is built.
    ui->setupUi(this);
    // TakeForm gathers every rich editor under the frame and gives each a style sheet of its own.
    TakeForm(ui->m_pViewPanel);
    DescribeField(EFrameField::TrueOrFalse, ui->m_pTrueFalseComboBox);
    // The true/false box is the frame's only control, so it takes the first focus.
    m_Controls.firstFocus = ui->m_pTrueFalseComboBox;
}

TCTrueFalseEditAnswerFrame::~TCTrueFalseEditAnswerFrame() = default;

QWidget* TCTrueFalseEditAnswerFrame::AltTarget(int digit) const
{
    // Only digit 1 reaches a control here.
    return Nth({ui->m_pTrueFalseComboBox}, digit);
}

void TCTrueFalseEditAnswerFrame::RunCommand(EFrameCommand command, int)
{
    // Every other command is ignored, as in the base's RunCommand.
    if (command != EFrameCommand::SwitchTrueFalse)
        return;
    // The box's index is replaced by what SwitchedTrueFalseIndex gives for the current one. The
    // focus then moves to the box, which FocusControl skips if the box is disabled or hidden.
    ui->m_pTrueFalseComboBox->setCurrentIndex(
        SwitchedTrueFalseIndex(ui->m_pTrueFalseComboBox->currentIndex()));
    FocusControl(ui->m_pTrueFalseComboBox);
}

// --- short answer ---

TCShortAnswerEditAnswerFrame::TCShortAnswerEditAnswerFrame(QWidget* parent)
    : TCGradedSlotsFrame(EEditFrame::ShortAnswer, parent),
      ui(std::make_unique<Ui::TCShortAnswerEditAnswerFrame>())
{
    ui->setupUi(this);
    TakeForm(ui->m_pViewPanel);
    // Short answer grades are set up without the penalty grades; the multiple-choice frame passes
    // true.
    TakeGradeSlots(*ui, /*withPenalties=*/false);
    Ui::TCShortAnswerEditAnswerFrame& f = *ui;
    // Each row is one of the five answer slots, and a control's position in the row gives its
    // role. A kind without a control leaves nullptr in that position: short answer has a plain
    // answer line in third place instead of a rich editor, and no check box.
    m_Controls.answerSlots = {{
        {f.m_pAnswerGroup1, nullptr, f.m_pAnswer1, f.m_pGrade1ComboBox, nullptr, f.m_pAnswerFeedback1RVE},
        {f.m_pAnswerGroup2, nullptr, f.m_pAnswer2, f.m_pGrade2ComboBox, nullptr, f.m_pAnswerFeedback2RVE},
        {f.m_pAnswerGroup3, nullptr, f.m_pAnswer3, f.m_pGrade3ComboBox, nullptr, f.m_pAnswerFeedback3RVE},
        {f.m_pAnswerGroup4, nullptr, f.m_pAnswer4, f.m_pGrade4ComboBox, nullptr, f.m_pAnswerFeedback4RVE},
        {f.m_pAnswerGroup5, nullptr, f.m_pAnswer5, f.m_pGrade5ComboBox, nullptr, f.m_pAnswerFeedback5RVE},
    }};
    DescribeField(EFrameField::CaseSensitivity, f.m_pCaseSensitivityComboBox);
    m_Controls.firstFocus = f.m_pAnswer1;
}

TCShortAnswerEditAnswerFrame::~TCShortAnswerEditAnswerFrame() = default;

QWidget* TCShortAnswerEditAnswerFrame::AltTarget(int digit) const
{
    // Digits 1 to 5 focus the five answer lines in slot order.
    return Nth({ui->m_pAnswer1, ui->m_pAnswer2, ui->m_pAnswer3, ui->m_pAnswer4, ui->m_pAnswer5}, digit);
}

// --- matching ---

TCMatchingEditAnswerFrame::TCMatchingEditAnswerFrame(QWidget* parent)
    : TCBaseEditAnswerFrame(EEditFrame::Matching, parent),
      ui(std::make_unique<Ui::TCMatchingEditAnswerFrame>())
{
    ui->setupUi(this);
    TakeForm(ui->m_pViewPanel);
    // With units false, the four buttons are described as the answer page buttons.
    // SetUpPageButtons leaves only Add enabled at first.
    TakePageButtons(/*units=*/false, ui->m_pQuestionGroupDec, ui->m_pQuestionGroupAdd,
                    ui->m_pQuestionGroupDelete, ui->m_pQuestionGroupInc);
    Ui::TCMatchingEditAnswerFrame& f = *ui;
    // Matching rows fill only the group, the question's rich editor and, in eighth place, the line
    // holding the matched answer.
    m_Controls.answerSlots = {{
        {f.m_pQuestionGroup1, f.m_pQuestion1RVE, nullptr, nullptr, nullptr, nullptr, nullptr,
         f.m_pAnswer1Str},
        {f.m_pQuestionGroup2, f.m_pQuestion2RVE, nullptr, nullptr, nullptr, nullptr, nullptr,
         f.m_pAnswer2Str},
        {f.m_pQuestionGroup3, f.m_pQuestion3RVE, nullptr, nullptr, nullptr, nullptr, nullptr,
         f.m_pAnswer3Str},
        {f.m_pQuestionGroup4, f.m_pQuestion4RVE, nullptr, nullptr, nullptr, nullptr, nullptr,
         f.m_pAnswer4Str},
        {f.m_pQuestionGroup5, f.m_pQuestion5RVE, nullptr, nullptr, nullptr, nullptr, nullptr,
         f.m_pAnswer5Str},
    }};
    DescribeField(EFrameField::Shuffle, f.m_pShuffleCheck);
    // The first question's rich editor takes the first focus.
    m_Controls.firstFocus = f.m_pQuestion1RVE;
}

TCMatchingEditAnswerFrame::~TCMatchingEditAnswerFrame() = default;

QWidget* TCMatchingEditAnswerFrame::AltTarget(int digit) const
{
    // Digits reach the question editors only; the answer lines are reached by the FocusAnswerText
    // command instead.
    return Nth({ui->m_pQuestion1RVE, ui->m_pQuestion2RVE, ui->m_pQuestion3RVE, ui->m_pQuestion4RVE,
                ui->m_pQuestion5RVE},
               digit);
}

void TCMatchingEditAnswerFrame::RunCommand(EFrameCommand command, int slot)
{
    // The slot comes from FrameKeyAction. Slot 2 focuses m_pAnswer2Str, while a slot outside 1 to
    // 5 gives nullptr and nothing is focused.
    if (command == EFrameCommand::FocusAnswerText)
        FocusControl(Nth(
            {ui->m_pAnswer1Str, ui->m_pAnswer2Str, ui->m_pAnswer3Str, ui->m_pAnswer4Str, ui->m_pAnswer5Str},
            slot));
}

// --- multiple choice with grades ---

TCMultiChoiceEditAnswerFrame::TCMultiChoiceEditAnswerFrame(QWidget* parent)
    : TCGradedSlotsFrame(EEditFrame::MultiChoice, parent),
      ui(std::make_unique<Ui::TCMultiChoiceEditAnswerFrame>())
{
    ui->setupUi(this);
    TakeForm(ui->m_pViewPanel);
    ui->m_pLetMultipleAnswersComboBox->setCurrentIndex(1); // "One answer only"
    // With penalties, the grade lists also hold the penalty grades.
    TakeGradeSlots(*ui, /*withPenalties=*/true);
    Ui::TCMultiChoiceEditAnswerFrame& f = *ui;
    // These rows hold a rich editor for the choice text in second place, where the short-answer
    // rows leave nullptr.
    m_Controls.answerSlots = {{
        {f.m_pChoiceGroup1, f.m_pAnswer1RVE, nullptr, f.m_pGrade1ComboBox, nullptr, f.m_pAnswerFeedback1RVE},
        {f.m_pChoiceGroup2, f.m_pAnswer2RVE, nullptr, f.m_pGrade2ComboBox, nullptr, f.m_pAnswerFeedback2RVE},
        {f.m_pChoiceGroup3, f.m_pAnswer3RVE, nullptr, f.m_pGrade3ComboBox, nullptr, f.m_pAnswerFeedback3RVE},
        {f.m_pChoiceGroup4, f.m_pAnswer4RVE, nullptr, f.m_pGrade4ComboBox, nullptr, f.m_pAnswerFeedback4RVE},
        {f.m_pChoiceGroup5, f.m_pAnswer5RVE, nullptr, f.m_pGrade5ComboBox, nullptr, f.m_pAnswerFeedback5RVE},
    }};
    DescribeField(EFrameField::LetMultipleAnswers, f.m_pLetMultipleAnswersComboBox);
    DescribeField(EFrameField::Numbering, f.m_pNumberTypeComboBox);
    DescribeField(EFrameField::Shuffle, f.m_pShuffleCheck);
    m_Controls.firstFocus = f.m_pAnswer1RVE;
}

TCMultiChoiceEditAnswerFrame::~TCMultiChoiceEditAnswerFrame() = default;

QWidget* TCMultiChoiceEditAnswerFrame::AltTarget(int digit) const
{
    return Nth(
        {ui->m_pAnswer1RVE, ui->m_pAnswer2RVE, ui->m_pAnswer3RVE, ui->m_pAnswer4RVE, ui->m_pAnswer5RVE},
        digit);
}

// --- numerical ---

TCNumericalEditAnswerFrame::TCNumericalEditAnswerFrame(QWidget* parent)
    : TCGradedSlotsFrame(EEditFrame::Numerical, parent),
      ui(std::make_unique<Ui::TCNumericalEditAnswerFrame>())
{
    ui->setupUi(this);
    TakeForm(ui->m_pViewPanel);
    TakeGradeSlots(*ui, /*withPenalties=*/false);
    // With units true, these four buttons page through the units and are described as unit
    // buttons.
    TakePageButtons(/*units=*/true, ui->m_pUnitNumberDec, ui->m_pUnitNumberAdd, ui->m_pUnitNumberDelete,
                    ui->m_pUnitNumberInc);
    Ui::TCNumericalEditAnswerFrame& f = *ui;
    // Numerical rows add the accepted-error line in seventh place.
    m_Controls.answerSlots = {{
        {f.m_pAnswerGroup1, nullptr, f.m_pAnswer1, f.m_pGrade1ComboBox, nullptr, f.m_pAnswerFeedback1RVE,
         f.m_pAcceptedError1Str},
        {f.m_pAnswerGroup2, nullptr, f.m_pAnswer2, f.m_pGrade2ComboBox, nullptr, f.m_pAnswerFeedback2RVE,
         f.m_pAcceptedError2Str},
        {f.m_pAnswerGroup3, nullptr, f.m_pAnswer3, f.m_pGrade3ComboBox, nullptr, f.m_pAnswerFeedback3RVE,
         f.m_pAcceptedError3Str},
        {f.m_pAnswerGroup4, nullptr, f.m_pAnswer4, f.m_pGrade4ComboBox, nullptr, f.m_pAnswerFeedback4RVE,
         f.m_pAcceptedError4Str},
        {f.m_pAnswerGroup5, nullptr, f.m_pAnswer5, f.m_pGrade5ComboBox, nullptr, f.m_pAnswerFeedback5RVE,
         f.m_pAcceptedError5Str},
    }};
    m_Controls.unit = {f.m_pUnitGroup, f.m_pUnitValueStr, f.m_pUnitDescriptionStr};
    // The same accepted-error lines appear both in the slot rows and in this list.
    m_Controls.decimalNumbers = {f.m_pAcceptedError1Str, f.m_pAcceptedError2Str, f.m_pAcceptedError3Str,
                                 f.m_pAcceptedError4Str, f.m_pAcceptedError5Str};
    m_Controls.firstFocus = f.m_pAnswer1;
}

TCNumericalEditAnswerFrame::~TCNumericalEditAnswerFrame() = default;

QWidget* TCNumericalEditAnswerFrame::AltTarget(int digit) const
{
    // Digits 6 and 7 go past the five answers: digit 6 focuses the unit value and digit 7 the unit
    // description.
    return Nth({ui->m_pAnswer1, ui->m_pAnswer2, ui->m_pAnswer3, ui->m_pAnswer4, ui->m_pAnswer5,
                ui->m_pUnitValueStr, ui->m_pUnitDescriptionStr},
               digit);
}

// --- random short-answer matching ---

TCRandomShortAnswerMatchingEditAnswerFrame::TCRandomShortAnswerMatchingEditAnswerFrame(QWidget* parent)
    : TCBaseEditAnswerFrame(EEditFrame::RandomShortAnswerMatching, parent),
      ui(std::make_unique<Ui::TCRandomShortAnswerMatchingEditAnswerFrame>())
{
    ui->setupUi(this);
    TakeForm(ui->m_pViewPanel);
    DescribeField(EFrameField::QuestionCount, ui->m_pQuestionNumberComboBox);
    // The question count box is the frame's only control, so it takes the first focus.
    m_Controls.firstFocus = ui->m_pQuestionNumberComboBox;
}

TCRandomShortAnswerMatchingEditAnswerFrame::~TCRandomShortAnswerMatchingEditAnswerFrame() = default;

QWidget* TCRandomShortAnswerMatchingEditAnswerFrame::AltTarget(int digit) const
{
    // Only digit 1 reaches a control here.
    return Nth({ui->m_pQuestionNumberComboBox}, digit);
}

// --- calculated ---

TCCalculatedEditAnswerFrame::TCCalculatedEditAnswerFrame(QWidget* parent)
    : TCBaseEditAnswerFrame(EEditFrame::Calculated, parent),
      ui(std::make_unique<Ui::TCCalculatedEditAnswerFrame>())
{
    ui->setupUi(this);
    TakeForm(ui->m_pViewPanel);
    // Page 2 is kept in a public member so the main window can turn the pages. It is hidden here
    // so that the frame opens on the answer page.
    m_pViewPanelPage2 = ui->m_pViewPanelPage2;
    m_pViewPanelPage2->hide();
    // The single grade combo is filled without penalty grades and starts at kGradeIndex100. Its
    // full and none buttons are wired to set those two grades. Since this frame is not a
    // TCGradedSlotsFrame, the grade keys are handled in its own RunCommand.
    SetUpGradeSlot({ui->m_pGradeComboBox, ui->m_pGrade100Btn, ui->m_pGradeNoneBtn}, /*withPenalties=*/false,
                   kGradeIndex100);
    ui->m_pCorrctAnswerShowsDropdownList->setCurrentIndex(2);
    // One answer only: the answer page buttons are there for the main window's paging but never shown,
    // and a page is never deleted.
    SetUpPageButtons(ui->m_pQuestionGroupDec, ui->m_pQuestionGroupAdd, ui->m_pQuestionGroupDelete,
                     ui->m_pQuestionGroupInc);
    DescribeButton(EFrameButton::PreviousPage, ui->m_pQuestionGroupDec);
    DescribeButton(EFrameButton::AddPage, ui->m_pQuestionGroupAdd);
    DescribeButton(EFrameButton::NextPage, ui->m_pQuestionGroupInc);
    // The buttons are hidden only after they are set up and described, so they keep their glyphs
    // and start states.
    ui->m_pAnswerPageButtons->hide();
    // Unlike the answer page buttons, the unit buttons get all four descriptions, Delete included.
    TakePageButtons(/*units=*/true, ui->m_pUnitNumberDec, ui->m_pUnitNumberAdd, ui->m_pUnitNumberDelete,
                    ui->m_pUnitNumberInc);
    ui->m_pVariablesGrid->horizontalHeader()->setDefaultSectionSize(90);
    ui->m_pVariablesGrid->verticalHeader()->setDefaultSectionSize(18);

    Ui::TCCalculatedEditAnswerFrame& f = *ui;
    // The calculated entry holds both pages and every control of the answer and variables pages.
    m_Controls.calculated = {f.m_pViewPanel,
                             f.m_pViewPanelPage2,
                             f.m_pAnswerGroup,
                             f.m_pAnswerFormula,
                             f.m_pGradeComboBox,
                             f.m_pToleranceStr,
                             f.m_pToleranceTypeDropdownList,
                             f.m_pCorrctAnswerShowsDropdownList,
                             f.m_pFormatDropdownList,
                             f.m_pAnswerFeedbackRVE,
                             f.m_pVariablesGrid,
                             f.m_pPreviewStr,
                             f.m_pCountItemsList};
    m_Controls.unit = {f.m_pUnitGroup, f.m_pUnitValueStr, f.m_pUnitDescriptionStr};
    // The page-turning buttons are described by the page they lead to: Next opens the variables
    // page and Previous the answer page.
    DescribeButton(EFrameButton::VariablesPage, f.m_pCalculateNextPageBtn);
    DescribeButton(EFrameButton::AnswerPage, f.m_pCalculatePrevPageBtn);
    DescribeButton(EFrameButton::AddDataSets, f.m_pAddVariablesBtn);
    DescribeButton(EFrameButton::DeleteDataSets, f.m_pDeleteVariablesBtn);
    DescribeButton(EFrameButton::UpdateDataSets, f.m_pUpdateVariableBtn);
    DescribeButton(EFrameButton::Calculate, f.m_pCalculateBtn);
    // The answer formula takes the first focus.
    m_Controls.firstFocus = f.m_pAnswerFormula;
}

TCCalculatedEditAnswerFrame::~TCCalculatedEditAnswerFrame() = default;

QWidget* TCCalculatedEditAnswerFrame::AltTarget(int digit) const
{
    // Digits 1 to 9 follow the answer page's order: digit 2 is the grade and digit 8 the unit
    // value. No digit reaches the variables page's controls.
    return Nth({ui->m_pAnswerFormula, ui->m_pGradeComboBox, ui->m_pToleranceStr,
                ui->m_pToleranceTypeDropdownList, ui->m_pCorrctAnswerShowsDropdownList,
                ui->m_pFormatDropdownList, ui->m_pAnswerFeedbackRVE, ui->m_pUnitValueStr,
                ui->m_pUnitDescriptionStr},
               digit);
}

// Only the two grade keys are handled here, and both set a fixed grade rather than toggling it;
// every other command is ignored.
void TCCalculatedEditAnswerFrame::RunCommand(EFrameCommand command, int)
{
    // The grade keys leave the focus where it is.
    if (command == EFrameCommand::GradeNone)
        SetGrade(ui->m_pGradeComboBox, kGradeIndexNone);
    else if (command == EFrameCommand::Grade100)
        SetGrade(ui->m_pGradeComboBox, kGradeIndex100);
}

// --- multiple choice, plain style ---

TCMultiChoiceV3EditAnswerFrame::TCMultiChoiceV3EditAnswerFrame(QWidget* parent)
    : TCBaseEditAnswerFrame(EEditFrame::MultiChoiceV3, parent),
      ui(std::make_unique<Ui::TCMultiChoiceV3EditAnswerFrame>())
{
    ui->setupUi(this);
    TakeForm(ui->m_pViewPanel);
    TakePageButtons(/*units=*/false, ui->m_pQuestionGroupDec, ui->m_pQuestionGroupAdd,
                    ui->m_pQuestionGroupDelete, ui->m_pQuestionGroupInc);
    Ui::TCMultiChoiceV3EditAnswerFrame& f = *ui;
    // Plain-style rows have five entries, with the correct-answer check box in fifth place and no
    // grade combo or feedback.
    m_Controls.answerSlots = {{
        {f.m_pChoiceGroup1, f.m_pAnswer1RVE, nullptr, nullptr, f.m_pGrade1CheckBox},
        {f.m_pChoiceGroup2, f.m_pAnswer2RVE, nullptr, nullptr, f.m_pGrade2CheckBox},
        {f.m_pChoiceGroup3, f.m_pAnswer3RVE, nullptr, nullptr, f.m_pGrade3CheckBox},
        {f.m_pChoiceGroup4, f.m_pAnswer4RVE, nullptr, nullptr, f.m_pGrade4CheckBox},
        {f.m_pChoiceGroup5, f.m_pAnswer5RVE, nullptr, nullptr, f.m_pGrade5CheckBox},
    }};
    // The first choice's rich editor takes the first focus.
    m_Controls.firstFocus = f.m_pAnswer1RVE;
}

TCMultiChoiceV3EditAnswerFrame::~TCMultiChoiceV3EditAnswerFrame() = default;

QWidget* TCMultiChoiceV3EditAnswerFrame::AltTarget(int digit) const
{
    // Digits 1 to 5 focus the choice editors in slot order.
    return Nth(
        {ui->m_pAnswer1RVE, ui->m_pAnswer2RVE, ui->m_pAnswer3RVE, ui->m_pAnswer4RVE, ui->m_pAnswer5RVE},
        digit);
}

void TCMultiChoiceV3EditAnswerFrame::RunCommand(EFrameCommand command, int slot)
{
    if (command != EFrameCommand::FlipCorrect)
        return;
    // The boxes are listed in slot order, so slot n maps to boxes[n - 1].
    QCheckBox* boxes[] = {ui->m_pGrade1CheckBox, ui->m_pGrade2CheckBox, ui->m_pGrade3CheckBox,
                          ui->m_pGrade4CheckBox, ui->m_pGrade5CheckBox};
    // Slot 3 flips m_pGrade3CheckBox; a slot outside 1 to 5 does nothing. The focus stays where it
    // is.
    if (slot >= 1 && slot <= 5)
        boxes[slot - 1]->setChecked(!boxes[slot - 1]->isChecked());
}
