// Toolbars that keep every command in reach: the button that offers the actions a too narrow toolbar
// cannot show stays visible whatever look a skin gives the toolbar's buttons, and an opened overflow
// closes again when it is left with Escape or when the toolbar grows.
#pragma once

class QToolBar;

namespace lf::qt
{

// Keeps the toolbar's overflow button drawn under any skin. Skins pad the buttons of a toolbar; the
// overflow button is only a few pixels wide, so that padding would leave no room for its arrow and the
// button would show as an empty strip. The toolbar's own style sheet outranks the skin's rules.
void KeepOverflowButtonVisible(QToolBar& toolbar);

// Closes the toolbar's opened overflow on Escape and whenever the toolbar grows wider: a row opened in a
// narrow window would otherwise stay opened out, over the rows below it, once the window is wide again.
void CloseOverflowOnEscapeAndGrowth(QToolBar& toolbar);

} // namespace lf::qt
