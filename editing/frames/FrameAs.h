// A docked frame as its own class, chosen by the kind every frame names, not by a runtime type test.
#pragma once

#include "editing/frames/Answerframes.h"
#include "editing/frames/Baseeditanswerframe.h"
#include "editing/frames/Feedbackframes.h"
#include "editing/frames/Headerframe.h"
#include "editing/frames/Playerframe.h"

template <class Frame> inline constexpr EEditFrame kFrameKind = EEditFrame::Player;
template <> inline constexpr EEditFrame kFrameKind<TCTrueFalseEditAnswerFrame> = EEditFrame::TrueFalseAnswer;
template <> inline constexpr EEditFrame kFrameKind<TCEssayEditFeedbackFrame> = EEditFrame::EssayFeedback;
template <> inline constexpr EEditFrame kFrameKind<TCShortAnswerEditAnswerFrame> = EEditFrame::ShortAnswer;
template <> inline constexpr EEditFrame kFrameKind<TCMatchingEditAnswerFrame> = EEditFrame::Matching;
template <> inline constexpr EEditFrame kFrameKind<TCMultiChoiceEditAnswerFrame> = EEditFrame::MultiChoice;
template <> inline constexpr EEditFrame kFrameKind<TCNumericalEditAnswerFrame> = EEditFrame::Numerical;
template <>
inline constexpr EEditFrame kFrameKind<TCRandomShortAnswerMatchingEditAnswerFrame> =
    EEditFrame::RandomShortAnswerMatching;
template <> inline constexpr EEditFrame kFrameKind<TCCalculatedEditAnswerFrame> = EEditFrame::Calculated;
template <> inline constexpr EEditFrame kFrameKind<TCHeaderEditQuestionFrame> = EEditFrame::Header;
template <>
inline constexpr EEditFrame kFrameKind<TCMultiChoiceEditFeedbackFrame> = EEditFrame::MultiChoiceFeedback;
template <>
inline constexpr EEditFrame kFrameKind<TCTrueFalseEditFeedbackFrame> = EEditFrame::TrueFalseFeedback;
template <>
inline constexpr EEditFrame kFrameKind<TCMultiChoiceV3EditAnswerFrame> = EEditFrame::MultiChoiceV3;

// The frame as a Frame when it is one; nullptr for another kind or no frame.
template <class Frame> Frame* FrameAs(TCBaseEditAnswerFrame* frame)
{
    return frame && frame->Kind() == kFrameKind<Frame> ? static_cast<Frame*>(frame) : nullptr;
}
