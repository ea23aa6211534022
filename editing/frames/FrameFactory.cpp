/*
 * Builds a new frame for a frame kind with one switch. Only the header frame is given the
 * preferences, and the player kind yields no frame.
 */
#include "editing/frames/FrameFactory.h"

#include "editing/frames/Answerframes.h"
#include "editing/frames/Feedbackframes.h"
#include "editing/frames/Headerframe.h"

std::unique_ptr<TCBaseEditAnswerFrame> MakeEditFrame(EEditFrame kind, CPrefs& prefs)
{
    // Every enumerator is listed and there is no default, so a compiler warning for unhandled enum
    // values can point at a kind added without a case here.
    switch (kind)
    {
    case EEditFrame::Header:
        return std::make_unique<TCHeaderEditQuestionFrame>(prefs);
    case EEditFrame::MultiChoice:
        return std::make_unique<TCMultiChoiceEditAnswerFrame>();
    case EEditFrame::MultiChoiceV3:
        return std::make_unique<TCMultiChoiceV3EditAnswerFrame>();
    case EEditFrame::TrueFalseAnswer:
        return std::make_unique<TCTrueFalseEditAnswerFrame>();
    case EEditFrame::ShortAnswer:
        return std::make_unique<TCShortAnswerEditAnswerFrame>();
    case EEditFrame::Matching:
        return std::make_unique<TCMatchingEditAnswerFrame>();
    case EEditFrame::Calculated:
        return std::make_unique<TCCalculatedEditAnswerFrame>();
    case EEditFrame::Numerical:
        return std::make_unique<TCNumericalEditAnswerFrame>();
    case EEditFrame::RandomShortAnswerMatching:
        return std::make_unique<TCRandomShortAnswerMatchingEditAnswerFrame>();
    case EEditFrame::MultiChoiceFeedback:
        return std::make_unique<TCMultiChoiceEditFeedbackFrame>();
    case EEditFrame::TrueFalseFeedback:
        return std::make_unique<TCTrueFalseEditFeedbackFrame>();
    case EEditFrame::EssayFeedback:
        return std::make_unique<TCEssayEditFeedbackFrame>();
    case EEditFrame::Player:
        break;
    }
    // Reached by the player and by any value outside the enumerators; the caller gets an empty
    // pointer and must check it.
    return nullptr;
}
