/*
 * Builds the three feedback frames, each a form of rich editors. Every constructor sets up its
 * form, hands its panel to the base and describes each feedback editor by the field it shows, so
 * the field rows can load and store it. Their Alt digits start at 2, and every other digit, 1
 * included, gives nullptr.
 */
#include "editing/frames/Feedbackframes.h"

#include "ui_Essayeditfeedbackframe.h"
#include "ui_Multichoiceeditfeedbackframe.h"
#include "ui_Truefalseeditfeedbackframe.h"

TCEssayEditFeedbackFrame::TCEssayEditFeedbackFrame(QWidget* parent)
    : TCBaseEditAnswerFrame(EEditFrame::EssayFeedback, parent),
      ui(std::make_unique<Ui::TCEssayEditFeedbackFrame>())
{
    ui->setupUi(this);
    TakeForm(ui->m_pViewPanel);
    DescribeField(EFrameField::AnswerFeedback, ui->m_pFeedBackRVE);
}

// Defined here, where the form class is complete, so the unique_ptr holding it can destroy it.
TCEssayEditFeedbackFrame::~TCEssayEditFeedbackFrame() = default;

QWidget* TCEssayEditFeedbackFrame::AltTarget(int digit) const
{
    return digit == 2 ? ui->m_pFeedBackRVE : nullptr;
}

TCMultiChoiceEditFeedbackFrame::TCMultiChoiceEditFeedbackFrame(QWidget* parent)
    : TCBaseEditAnswerFrame(EEditFrame::MultiChoiceFeedback, parent),
      ui(std::make_unique<Ui::TCMultiChoiceEditFeedbackFrame>())
{
    ui->setupUi(this);
    TakeForm(ui->m_pViewPanel);
    // Editors 1, 2 and 3 are the correct, partly correct and incorrect feedback, the same order
    // that Alt+2..4 follow below.
    DescribeField(EFrameField::CorrectFeedback, ui->m_pOverallFeedback1RVE);
    DescribeField(EFrameField::PartlyCorrectFeedback, ui->m_pOverallFeedback2RVE);
    DescribeField(EFrameField::IncorrectFeedback, ui->m_pOverallFeedback3RVE);
}

TCMultiChoiceEditFeedbackFrame::~TCMultiChoiceEditFeedbackFrame() = default;

QWidget* TCMultiChoiceEditFeedbackFrame::AltTarget(int digit) const
{
    switch (digit)
    {
    case 2:
        return ui->m_pOverallFeedback1RVE;
    case 3:
        return ui->m_pOverallFeedback2RVE;
    case 4:
        return ui->m_pOverallFeedback3RVE;
    default:
        return nullptr;
    }
}

TCTrueFalseEditFeedbackFrame::TCTrueFalseEditFeedbackFrame(QWidget* parent)
    : TCBaseEditAnswerFrame(EEditFrame::TrueFalseFeedback, parent),
      ui(std::make_unique<Ui::TCTrueFalseEditFeedbackFrame>())
{
    ui->setupUi(this);
    TakeForm(ui->m_pViewPanel);
    DescribeField(EFrameField::TrueFeedback, ui->m_pFeedBackForTrueRVE);
    DescribeField(EFrameField::FalseFeedback, ui->m_pFeedBackForFalseRVE);
}

TCTrueFalseEditFeedbackFrame::~TCTrueFalseEditFeedbackFrame() = default;

QWidget* TCTrueFalseEditFeedbackFrame::AltTarget(int digit) const
{
    // Alt+2 focuses the feedback for True, and Alt+3 the feedback for False.
    return digit == 2 ? ui->m_pFeedBackForTrueRVE : digit == 3 ? ui->m_pFeedBackForFalseRVE : nullptr;
}
