#include "mainwindow/rules/TypingRun.h"

namespace lf::history
{

int CaretAfterChange(int position, int removed, int added, int caretNow)
{
    // A caret still at the start of what an insertion put in has not followed it yet; a replacement (a
    // text set anew) may leave the caret at its start.
    const int first = removed > 0 ? position : position + 1;
    return caretNow >= first && caretNow <= position + added ? caretNow : position + added;
}

EStoreStep StepOfStore(bool contentChanged, bool otherChanged)
{
    if (contentChanged)
        return EStoreStep::Push;
    return otherChanged ? EStoreStep::DropRedo : EStoreStep::Nothing;
}

void CTypingRun::Changed(FieldId field, int caretLeft)
{
    m_Open = true;
    m_Field = field;
    m_CaretLeft = caretLeft;
}

bool CTypingRun::EndsAt(FieldId field, int caret, int anchor) const
{
    if (!m_Open)
        return false;
    return field != m_Field || caret != m_CaretLeft || anchor != m_CaretLeft;
}

} // namespace lf::history
