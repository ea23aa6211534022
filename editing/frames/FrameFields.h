// The kinds' own fields of the edit frames, both directions side by side: for each frame the pane it
// docks in and a row per field of its control list (SFrameControls::fields) that shows the question's
// value in the control and stores it back. The answer slots, the unit and the calculated answer are
// filled by the main window's answer pages.
#pragma once

#include "model/support/ModelTypes.h"

#include <optional>

class CBaseItem;
class TCBaseEditAnswerFrame;

// Shows the question in the fields of a frame of pane; false for no frame or a frame of another pane.
bool LoadFrameFields(const TCBaseEditAnswerFrame* frame, EView pane, CBaseItem& item);

// Stores the fields of a frame of pane in their order, stopping at the first that fails; none for no
// frame or a frame of another pane. changed is set when a field wrote a new value.
std::optional<bool> StoreFrameFields(const TCBaseEditAnswerFrame* frame, EView pane, CBaseItem& item,
                                     bool& changed);
