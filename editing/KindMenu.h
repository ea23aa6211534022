// The menu of the ten question kinds that the new, duplicate and convert commands drop down, in the main
// window's toolbar and beside the list window's New button.
#pragma once

#include "windows/QuestionCommands.h"

#include <functional>

class QMenu;
class QWidget;

// A menu owned by owner with one item per kind in menu order, named by the row's member itemName and
// hidden where the row says so; each item runs handler with its kind.
QMenu* MakeKindMenu(QWidget* owner, const char* menuName, const char* lf::commands::SKindMenuRow::*itemName,
                    std::function<void(EQuestionType)> handler);
