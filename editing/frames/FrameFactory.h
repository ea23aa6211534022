// The edit frames by what they edit, as the item factory makes the items by kind: the main window asks
// for the frame its view, question style and kind call for (ChooseEditFrame) and docks what it gets.
#pragma once

#include "editing/frames/Baseeditanswerframe.h"

#include <memory>

class CPrefs;

// A new frame of kind, not yet shown; null for the player, which belongs to the question display. The
// header frame reads and writes the options it is given.
std::unique_ptr<TCBaseEditAnswerFrame> MakeEditFrame(EEditFrame kind, CPrefs& prefs);
