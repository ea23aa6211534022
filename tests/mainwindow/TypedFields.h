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

#include <string>
#include <vector>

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

// The fields of the pane that take typed text and are on show in the window, in the order of the pane's
// children.
inline std::vector<QWidget*> ShownTextFields(const QWidget& pane, const QWidget& window)
{
    std::vector<QWidget*> fields;
    for (QWidget* widget : pane.findChildren<QWidget*>())
        if (widget->isVisibleTo(&window) && TakesText(widget))
            fields.push_back(widget);
    return fields;
}

// A field's name for comparing what was typed with what is shown: the view, its object name and which of
// the fields of that name it is; a control not among the fields is marked so.
inline std::string FieldKey(const char* view, const QWidget* field, const std::vector<QWidget*>& fields)
{
    int same = 0;
    for (const QWidget* other : fields)
    {
        if (other == field)
            return std::string(view) + "/" + field->objectName().toStdString() + "#" + std::to_string(same);
        if (other->objectName() == field->objectName())
            ++same;
    }
    return std::string(view) + "/" + field->objectName().toStdString() + " (not on show)";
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
