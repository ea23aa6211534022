// The program's look over the desktop's widget style, in every skin and without one: the keyboard focus
// shows wherever it was put (on a text box's frame too), a scroll bar's thumb stands out darker than its
// track, and the picture of a disabled button is faded.
#pragma once

#include <QProxyStyle>

namespace lf::qt
{

class ProgramStyle : public QProxyStyle
{
public:
    // Over the application's style (the desktop's); baseStyle over another one.
    explicit ProgramStyle(QStyle* baseStyle = nullptr);

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QPixmap generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                const QStyleOption* option) const override;
};

} // namespace lf::qt
