#include "platform/qt/ProgramStyle.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPainter>
#include <QStyleOption>

namespace lf::qt
{

namespace
{

// The option as the base style draws it: a focused control is drawn with its focus showing. Styles show
// the focus only after a key moved it (Tab), so a control the program gives the focus after a key (the
// Answers button after Enter) would show none.
class FocusShown
{
public:
    explicit FocusShown(const QStyleOption* option) : m_option(const_cast<QStyleOption*>(option))
    {
        if (m_option && (m_option->state & QStyle::State_HasFocus))
        {
            m_saved = m_option->state;
            m_option->state |= QStyle::State_KeyboardFocusChange;
        }
        else
            m_option = nullptr;
    }
    ~FocusShown()
    {
        if (m_option)
            m_option->state = m_saved;
    }
    FocusShown(const FocusShown&) = delete;
    FocusShown& operator=(const FocusShown&) = delete;

private:
    QStyleOption* m_option;
    QStyle::State m_saved;
};

} // namespace

ProgramStyle::ProgramStyle(QStyle* baseStyle) : QProxyStyle(baseStyle) {}

void ProgramStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    const FocusShown focus(option);
    QProxyStyle::drawPrimitive(element, option, painter, widget);
    // A text box (written in or only read) shows its focus on its frame, as a line edit does: styles draw
    // the frame of a scrolling box alike with and without the focus.
    if (element == PE_Frame && option && (option->state & State_HasFocus) &&
        qobject_cast<const QAbstractScrollArea*>(widget))
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing, false);
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(option->palette.color(QPalette::Highlight), 1));
        painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
        painter->setPen(QPen(option->palette.color(QPalette::Highlight).lighter(130), 1));
        painter->drawRect(option->rect.adjusted(1, 1, -2, -2));
        painter->restore();
    }
}

void ProgramStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const
{
    const FocusShown focus(option);
    QProxyStyle::drawControl(element, option, painter, widget);
}

void ProgramStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                      QPainter* painter, const QWidget* widget) const
{
    const FocusShown focus(option);
    const auto* bar =
        control == CC_ScrollBar ? qstyleoption_cast<const QStyleOptionSlider*>(option) : nullptr;
    if (!bar || !(bar->subControls & SC_ScrollBarSlider) || bar->maximum <= bar->minimum)
    {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The track and the arrows as the base style draws them; the thumb over them in a darker colour. A
    // thumb lighter than its track (as some styles draw it) reads as track, and the track beside it as
    // the thumb: at the top of a text the bar seemed to stand at its end.
    QStyleOptionSlider track = *bar;
    track.subControls &= ~SC_ScrollBarSlider;
    QProxyStyle::drawComplexControl(control, &track, painter, widget);
    const QRect thumb = subControlRect(control, bar, SC_ScrollBarSlider, widget);
    if (thumb.isEmpty())
        return;
    const bool pressed = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_Sunken);
    const bool hovered = (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & State_MouseOver);
    QColor fill = bar->palette.color(QPalette::Mid);
    if (!(bar->state & State_Enabled))
        fill = bar->palette.color(QPalette::Midlight);
    else if (pressed)
        fill = bar->palette.color(QPalette::Dark);
    else if (hovered)
        fill = fill.darker(115);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(bar->palette.color(QPalette::Dark), 1));
    painter->setBrush(fill);
    painter->drawRoundedRect(QRectF(thumb).adjusted(1.5, 1.5, -1.5, -1.5), 3, 3);
    painter->restore();
}

QPixmap ProgramStyle::generatedIconPixmap(QIcon::Mode mode, const QPixmap& pixmap,
                                          const QStyleOption* option) const
{
    const QPixmap base = QProxyStyle::generatedIconPixmap(mode, pixmap, option);
    if (mode != QIcon::Disabled || base.isNull())
        return base;
    // Grey pictures (arrows, the symbolic icons) stay grey when greyed: a disabled one is faded as well.
    QPixmap faded(base.size());
    faded.setDevicePixelRatio(base.devicePixelRatio());
    faded.fill(Qt::transparent);
    QPainter painter(&faded);
    painter.setOpacity(0.35);
    painter.drawPixmap(0, 0, base);
    return faded;
}

} // namespace lf::qt
