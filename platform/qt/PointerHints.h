// Hints in the status bar for what the pointer is over, as the user points at it.
#pragma once

class QObject;

namespace lf::qt
{

// From now on, for as long as owner lives, a control that comes under a pointer at rest shows no hint: a
// panel opened by keys under the pointer leaves the status bar alone. Its hint shows once the pointer moves
// onto it (or onto one of its controls), as every hint does.
void ShowHintsOnlyWhereThePointerMoves(QObject& owner);

} // namespace lf::qt
