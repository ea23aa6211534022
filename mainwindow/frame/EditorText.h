// The text of an Edit-phase editor as it is to be stored (editing/EditorText.h).
#pragma once

#include "editing/EditorText.h"
