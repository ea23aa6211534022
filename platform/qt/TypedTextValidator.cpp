#include "platform/qt/TypedTextValidator.h"

#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>

#include <algorithm>

namespace lf::qt
{

TypedTextValidator::TypedTextValidator(QLineEdit& field, TypedCharPasses passes)
    : QValidator(&field), m_Field(field), m_Passes(std::move(passes)), m_Accepted(field.text())
{
    // The field tells of a text it took after the validator judged it, and of a text set by the program.
    connect(&field, &QLineEdit::textChanged, this, [this](const QString& text) { m_Accepted = text; });
    field.installEventFilter(this);
}

bool TypedTextValidator::Passes(const QString& text) const
{
    const QList<uint> chars = text.toUcs4();
    return std::all_of(chars.begin(), chars.end(),
                       [this](uint c) { return m_Passes(static_cast<char32_t>(c)); });
}

bool TypedTextValidator::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched != &m_Field ||
        (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop))
        return false;
    // A text the filter refuses is not taken: the drag is told so, and the field it came from keeps it.
    auto* drop = static_cast<QDropEvent*>(event);
    const QMimeData* data = drop->mimeData();
    if (!data || !data->hasText() || Passes(data->text()))
        return false;
    drop->setDropAction(Qt::IgnoreAction);
    drop->ignore();
    return true;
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
    return Passes(input.mid(front, input.size() - front - back)) ? Acceptable : Invalid;
}

void TakeOnlyTypedChars(QLineEdit& field, TypedCharPasses passes)
{
    field.setValidator(new TypedTextValidator(field, std::move(passes)));
}

} // namespace lf::qt
