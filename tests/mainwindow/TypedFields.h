// The fields a walk through the Edit phase types into, what they hold, and the words it types: shared by
// the walks that fill every field of every pane and read the book back.
#pragma once

#include "model/items/Datatypes_Kinds.h"
#include "windows/QuestionCommands.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QTextEdit>
#include <QWidget>

namespace lf::test
{

// A control that takes typed text, shown or not: an editor or an edit field that is enabled and not
// read-only. The line inside a spin box or a combo box belongs to that control.
inline bool TakesText(const QWidget* widget)
{
    if (!widget || !widget->isEnabled())
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(line->parentWidget()) &&
               !qobject_cast<QComboBox*>(line->parentWidget());
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return !plain->isReadOnly();
    return false;
}

// The plain text of such a control.
inline QString TextOf(const QWidget* widget)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return line->text();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return text->toPlainText();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(widget))
        return plain->toPlainText();
    return {};
}

// A word of letters only after the prefix, different for every serial number below 676.
inline QString SerialWord(const char* prefix, int serial)
{
    return QString(prefix) + QChar('a' + serial / 26) + QChar('a' + serial % 26);
}

// The row of the kind in the kind menus as the keys see it (hidden entries are passed over); -1 when the
// menus do not offer it.
inline int ShownKindRow(EQuestionType kind)
{
    int shown = 0;
    for (const auto& row : lf::commands::KindMenuRows())
    {
        if (row.kind == kind)
            return shown;
        shown += row.hidden ? 0 : 1;
    }
    return -1;
}

} // namespace lf::test
