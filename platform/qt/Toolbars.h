// Toolbars that keep every command in reach: the overflow button of a toolbar too narrow for its row stays
// visible whatever look a skin gives the toolbar's buttons, and opens a menu of the commands the row
// cannot show, by mouse and by keyboard.
#pragma once

#include <QPoint>

#include <functional>
#include <vector>

class QAbstractButton;
class QMenu;
class QObject;
class QToolBar;
class QWidget;

namespace lf::qt
{

// Keeps the toolbar's overflow button drawn under any skin. Skins pad the buttons of a toolbar; the
// overflow button is only a few pixels wide, so that padding would leave no room for its arrow and the
// button would show as an empty strip. The toolbar's own style sheet outranks the skin's rules. The
// button, and every other button of the row that Tab reaches, shows when it has the focus, whatever the
// skin draws for its other states.
void KeepOverflowButtonVisible(QToolBar& toolbar);

// The controls of a toolbar's row in their order, then its overflow button: the order Tab walks them.
std::vector<QWidget*> TabChainOf(const QToolBar& toolbar);

// Makes the toolbar's overflow button open a menu of the commands cut off the row: a button as an item
// that clicks it (a check box as a checkable item), a drop-down list as a submenu of its entries named by
// the label before it, a toolbar action as itself (with its button's menu beside it). The button opens
// the menu on a click and, once reached by Tab, on Space, Enter or Down.
void OfferCutOffCommandsInOverflow(QToolBar& toolbar);

// Ties a bare drop-down arrow of a toolbar row to the command button before it and to the menu the arrow
// drops down: cut off the row, the two are one entry of the overflow menu, named after the command: the
// command, then the menu got ready by prepare as the arrow gets it ready (an item of the command's name
// left out).
void OfferDropDownWithItsCommand(QAbstractButton& arrow, QAbstractButton& command, QMenu& menu,
                                 std::function<void()> prepare = {});

// Whether the widget is a toolbar's overflow button, which takes Space, Enter and Down itself.
bool IsOverflowButton(const QObject& widget);

// Where a menu that belongs to a toolbar button opens: under the button, or under the toolbar's overflow
// button while the row has cut the button off.
QPoint PopupPlaceUnder(const QWidget& button);

} // namespace lf::qt
