#include "platform/qt/TypedTextValidator.h"

#include <QLineEdit>

#include <algorithm>

namespace lf::qt
{

TypedTextValidator::TypedTextValidator(QLineEdit& field, TypedCharPasses passes)
    : QValidator(&field), m_Field(field), m_Passes(std::move(passes)), m_Accepted(field.text())
{
    // The field tells of a text it took after the validator judged it, and of a text set by the program.
    connect(&field, &QLineEdit::textChanged, this, [this](const QString& text) { m_Accepted = text; });
}

QValidator::State TypedTextValidator::validate(QString& input, int&) const
{
    // Setting the text from code clears the field's undo steps: no change of the user's is under way.
    if (!m_Field.isUndoAvailable())
        return Acceptable;
    // What the change put in: the text between the part it kept in front and the part it kept behind.
    const QString& before = m_Accepted;
    const qsizetype shorter = std::min(before.size(), input.size());
    qsizetype front = 0;
    while (front < shorter && before[front] == input[front])
        ++front;
    qsizetype back = 0;
    while (back < shorter - front && before[before.size() - 1 - back] == input[input.size() - 1 - back])
        ++back;
    const QString added = input.mid(front, input.size() - front - back);
    const QList<uint> chars = added.toUcs4();
    return std::all_of(chars.begin(), chars.end(),
                       [this](uint c) { return m_Passes(static_cast<char32_t>(c)); })
               ? Acceptable
               : Invalid;
}

void TakeOnlyTypedChars(QLineEdit& field, TypedCharPasses passes)
{
    field.setValidator(new TypedTextValidator(field, std::move(passes)));
}

} // namespace lf::qt
