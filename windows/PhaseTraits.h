// What each phase means to the windows, in one table: whether a session runs, who edits the book, the
// clock, the answers the user gives, the list window's option and the captions of the score report. The
// handlers ask this table instead of testing the phase one by one.
#pragma once

#include "model/support/ModelTypes.h"
#include "model/support/Prefs.h"

#include <string_view>

struct SPhaseTraits
{
    // A session over a book runs (every phase but none, the intro with no phase chosen).
    bool inSession = false;
    // The panes are editors: the edit frames, the chapter lists with their entry to edit chapters, the
    // hot keys, the undo of the status, the book's contents prepared for writing, the node that makes a
    // new book in the book tree, and no zoom or chapter label.
    bool editsBook = false;
    // A copy of the book is written now and then while it is open.
    bool keepsBackups = false;
    // The test clock runs, pauses and resumes.
    bool runsClock = false;
    // The user gives answers: clicks on the answer table choose, typed answers go into an answer field
    // and are stored, and the focus goes to that field.
    bool takesAnswers = false;
    // The pane shows the stored answers with their verdict; clicks on the answers change nothing.
    bool showsVerdict = false;
    // Clicks on the answers show whether they are right, the answers can stand under the question, and
    // the correct answer can come as a hint after a delay.
    bool hintPath = false;
    // What is typed into a pane is stored and the list window told: every pane in Edit, the explanation
    // in Review.
    bool storesTypedEdits = false;
    // The sound of a question plays beside it.
    bool playsSounds = false;
    // The question list's clicks move to the question clicked (a test keeps its own order).
    bool listMovesToQuestion = false;
    // The option that opens the list window with the session; null where it never opens by itself.
    bool CPrefs::*listOption = nullptr;
    // The study phase that comes after this one: the one the score report's "... All" and "... Incorrect"
    // start.
    EPhase nextInCycle = EPhase::Test;
    // The score report's captions: none where no session is scored, and the "... Incorrect" button is
    // offered where it has a caption.
    std::string_view continueCaption;
    std::string_view allCaption;
    std::string_view incorrectCaption;
};

// The row of the table for a phase.
const SPhaseTraits& PhaseTraitsOf(EPhase phase);
