// The command keys as Qt brings them: the key code of a Qt key, the command key of a key event by the one
// table, and a command key run on a text field. The main window, its fields, the list window and the
// dialogs' fields all go through here, so a key means the same wherever it is typed.
#pragma once

#include "windows/KeyRouting.h"

#include <functional>
#include <optional>

class QKeyEvent;
class QWidget;

namespace lf::keys
{

// The key code of a Qt key: letters as their upper-case codes, digits as themselves, F1..F12 112..123,
// Return and Enter both 13, and the codes of KeyRouting.h; 0 for keys no rule and no frame knows.
int KeyCodeOfQt(int qtKey);

// The command key of a key event by the one table; none for any other key.
std::optional<ECommandKey> CommandKeyOfEvent(const QKeyEvent& key);

// Runs a command key on a text field: a one-line field, a memo or a rich editor, each by its own commands.
// A field that is only read is copied from and selected in, never changed. Paste runs paste when given (a
// road of the caller's own: a filter, the rich paste), otherwise inserts the clipboard's text (a rich
// editor: its own paste). False for a control that is no text field, and for the moves to another
// question.
bool RunOnTextField(QWidget* field, ECommandKey command, const std::function<void()>& paste = {});

} // namespace lf::keys
