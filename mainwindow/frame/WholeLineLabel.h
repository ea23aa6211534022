// A label that asks for the room of its text on one line and wraps between its words only where its row
// has less: in a narrow window it grows taller rather than being cut, and in a wide one it stays one line.
#pragma once

#include <QLabel>

class CWholeLineLabel final : public QLabel
{
public:
    explicit CWholeLineLabel(QWidget* parent = nullptr) : QLabel(parent) { setWordWrap(true); }

    QSize sizeHint() const override
    {
        // A wrapping label would ask for a few words' width only; this one asks for its whole line.
        const QMargins margins = contentsMargins();
        const int width =
            fontMetrics().horizontalAdvance(text()) + margins.left() + margins.right() + 2 * margin() + 2;
        return {width, heightForWidth(width)};
    }
};
