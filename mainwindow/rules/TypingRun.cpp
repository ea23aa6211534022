#include "mainwindow/rules/TypingRun.h"

namespace lf::history
{

int CaretAfterChange(int position, int added, int caretNow)
{
    // A caret still at the start of what was put in has not followed the change yet.
    return caretNow > position && caretNow <= position + added ? caretNow : position + added;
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
