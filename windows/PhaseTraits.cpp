/*
 * Builds one traits row per phase and returns references to them. Each builder starts from the
 * all-false defaults and sets only what its phase needs. PhaseTraitsOf builds the rows once, on
 * its first call, and the references it returns stay valid.
 */
#include "windows/PhaseTraits.h"

namespace
{

SPhaseTraits TestTraits()
{
    SPhaseTraits t;
    t.inSession = true;
    t.runsClock = true;
    t.takesAnswers = true;
    t.playsSounds = true;
    // The study cycle runs Test, then Review, then Flash, then Test again.
    t.nextInCycle = EPhase::Review;
    t.continueCaption = "Continue Test";
    t.allCaption = "Review All";
    t.incorrectCaption = "Review Incorrect";
    return t;
}

SPhaseTraits ReviewTraits()
{
    SPhaseTraits t;
    t.inSession = true;
    t.showsVerdict = true;
    t.storesTypedEdits = true;
    t.playsSounds = true;
    t.listMovesToQuestion = true;
    t.listOption = &CPrefs::m_ShowListForReviewMode;
    t.nextInCycle = EPhase::Flash;
    t.continueCaption = "Continue Review";
    t.allCaption = "Flash All";
    t.incorrectCaption = "Flash Incorrect";
    return t;
}

SPhaseTraits FlashTraits()
{
    SPhaseTraits t;
    t.inSession = true;
    t.hintPath = true;
    t.playsSounds = true;
    t.listMovesToQuestion = true;
    t.listOption = &CPrefs::m_ShowListForLearnMode;
    t.nextInCycle = EPhase::Test;
    t.continueCaption = "Continue Flash";
    t.allCaption = "Test All";
    // Flash sets no incorrectCaption, so its score report offers no "... Incorrect" button.
    return t;
}

SPhaseTraits EditTraits()
{
    SPhaseTraits t;
    t.inSession = true;
    t.editsBook = true;
    t.keepsBackups = true;
    t.storesTypedEdits = true;
    t.listMovesToQuestion = true;
    t.listOption = &CPrefs::m_ShowListForEditMode;
    // Edit sets no captions, so no session is scored in it. It leads to Test, like Flash.
    t.nextInCycle = EPhase::Test;
    return t;
}

} // namespace

const SPhaseTraits& PhaseTraitsOf(EPhase phase)
{
    static const SPhaseTraits test = TestTraits();
    static const SPhaseTraits review = ReviewTraits();
    static const SPhaseTraits flash = FlashTraits();
    static const SPhaseTraits edit = EditTraits();
    static const SPhaseTraits none;
    switch (phase)
    {
    case EPhase::Test:
        return test;
    case EPhase::Review:
        return review;
    case EPhase::Flash:
        return flash;
    case EPhase::Edit:
        return edit;
    // None, and any value outside the enumeration, gets the default row: no session, no list
    // option, every flag false.
    case EPhase::None:
        break;
    }
    return none;
}
