// A typing run of the question pane: what is typed, pasted, cut or dropped into one field from where the
// caret stands, until the caret stands somewhere else than the last change left it, the focus leaves the
// field, another view of the pane is shown or a command comes. Whether the caret moved is told by where it
// stands against where the last change left it, never by the order in which a field tells of the change
// and of the caret. When a run ends its owner stores the pane; the store's changes decide the history's
// step.
#pragma once

#include <cstdint>

namespace lf::history
{

// A field of the pane, as its owner tells fields apart.
using FieldId = std::uintptr_t;

// Where a change left the caret: the caret read when the field told of the change, when it stands in what
// the change put in (after position, or at it for a change that also removed text, up to position +
// added), else the end of what the change put in.
int CaretAfterChange(int position, int removed, int added, int caretNow);

// What the store that ends a run does to the history: a change of the question's content is a step; a
// change of what no step records (the chapter chosen by Set to, the mark) drops what Redo could do again;
// no change does nothing.
enum class EStoreStep : std::uint8_t
{
    Nothing,
    DropRedo,
    Push,
};
EStoreStep StepOfStore(bool contentChanged, bool otherChanged);

class CTypingRun
{
public:
    // A change of a field's text that left the caret at caretLeft: it opens a run when none is open, and
    // an open run goes on in the field changed.
    void Changed(FieldId field, int caretLeft);
    // The caret and the selection's other end of a field stand at caret and anchor now: true when a run is
    // open and this moved the caret away from where the last change left it (or selected), which ends it.
    bool EndsAt(FieldId field, int caret, int anchor) const;
    // The run ended by any road: its store was made.
    void End() { m_Open = false; }
    bool IsOpen() const { return m_Open; }
    FieldId Field() const { return m_Field; }

private:
    bool m_Open = false;
    FieldId m_Field = 0;
    int m_CaretLeft = -1;
};

} // namespace lf::history
