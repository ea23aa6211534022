/*
 * Translates Qt key events into the program's command keys and runs those commands on Qt text
 * widgets. KeyCodeOfQt maps a Qt key to the program's own key code. CommandKeyOfEvent passes that
 * code, with the Control, Shift and Alt states, to CommandKeyOf. RunOnTextField finds which of
 * three text widget kinds the widget is, and the templated RunOn then runs the command on it. For
 * Paste, RunOn uses the caller's paste function when one is given.
 */
#include "windows/keys/CommandKeyEvents.h"

#include "platform/sys/Clipboard.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QTextEdit>

#include <algorithm>
#include <string>
#include <type_traits>

namespace lf::keys
{
namespace
{

// The clipboard's text up to a zero character, which ends a text.
QString ClipboardText()
{
    std::string text = lf::sys::CurrentClipboard().Data(lf::sys::kClipboardText);
    // find returns npos when there is no zero, so min keeps the whole string; for "ab\0cd" the
    // size 5 becomes 2 and the result is "ab".
    text.resize(std::min(text.size(), text.find('\0')));
    return QString::fromStdString(text);
}

// The command on a field of one kind. Line and memo fields insert the clipboard's text; a rich editor
// pastes by its own road.
template <class Field> bool RunOn(Field& field, ECommandKey command, const std::function<void()>& paste)
{
    // The moves to another question are refused before any other check, so the caller handles them
    // even on a read-only field.
    if (command == ECommandKey::PrevQuestion || command == ECommandKey::NextQuestion)
        return false;
    // On a read-only field every command except Copy and SelectAll reports true without doing
    // anything, so the key is used up and the text stays unchanged.
    if (field.isReadOnly() && command != ECommandKey::Copy && command != ECommandKey::SelectAll)
        return true;
    switch (command)
    {
    case ECommandKey::Undo:
        field.undo();
        return true;
    case ECommandKey::Redo:
        field.redo();
        return true;
    case ECommandKey::Cut:
        field.cut();
        return true;
    case ECommandKey::Copy:
        field.copy();
        return true;
    case ECommandKey::Paste:
        // The if constexpr branches are chosen at compile time for each field type. A rich editor
        // uses its own paste because it has neither insert nor insertPlainText for plain text.
        if (paste)
            paste();
        else if constexpr (std::is_same_v<Field, QLineEdit>)
            field.insert(ClipboardText());
        else if constexpr (std::is_same_v<Field, QPlainTextEdit>)
            field.insertPlainText(ClipboardText());
        else
            field.paste();
        return true;
    case ECommandKey::SelectAll:
        field.selectAll();
        return true;
    case ECommandKey::PrevQuestion:
    case ECommandKey::NextQuestion:
        break;
    }
    // Reached only for a command value that the switch does not list.
    return false;
}

} // namespace

int KeyCodeOfQt(int qtKey)
{
    // Qt's codes for A–Z and 0–9 equal their ASCII codes, so they pass through unchanged.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey;
    // Qt numbers F1..F12 consecutively; for example, Key_F3 gives kKeyF1 + 2.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12)
        return kKeyF1 + (qtKey - Qt::Key_F1);
    switch (qtKey)
    {
    case Qt::Key_Left:
        return kKeyLeft;
    case Qt::Key_Up:
        return kKeyUp;
    case Qt::Key_Right:
        return kKeyRight;
    case Qt::Key_Down:
        return kKeyDown;
    case Qt::Key_Space:
        return kKeySpace;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return kKeyEnter;
    case Qt::Key_Backspace:
        return kKeyBackspace;
    case Qt::Key_Tab:
        return kKeyTab;
    case Qt::Key_Escape:
        return kKeyEscape;
    case Qt::Key_PageUp:
        return kKeyPageUp;
    case Qt::Key_PageDown:
        return kKeyPageDown;
    case Qt::Key_End:
        return kKeyEnd;
    case Qt::Key_Home:
        return kKeyHome;
    case Qt::Key_Insert:
        return kKeyInsert;
    case Qt::Key_Delete:
        return kKeyDelete;
    default:
        return 0;
    }
}

std::optional<ECommandKey> CommandKeyOfEvent(const QKeyEvent& key)
{
    const Qt::KeyboardModifiers mods = key.modifiers();
    // Only Control, Shift and Alt are passed on. Other modifiers such as Meta or Keypad are
    // ignored.
    return CommandKeyOf(KeyCodeOfQt(key.key()), mods & Qt::ControlModifier, mods & Qt::ShiftModifier,
                        mods & Qt::AltModifier);
}

bool RunOnTextField(QWidget* field, ECommandKey command, const std::function<void()>& paste)
{
    // A widget of none of the three kinds returns false, so the caller can handle the key some
    // other way.
    if (auto* line = qobject_cast<QLineEdit*>(field))
        return RunOn(*line, command, paste);
    if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
        return RunOn(*memo, command, paste);
    if (auto* rich = qobject_cast<QTextEdit*>(field))
        return RunOn(*rich, command, paste);
    return false;
}

} // namespace lf::keys
