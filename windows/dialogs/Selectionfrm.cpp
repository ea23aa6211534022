/*
 * Puts the capture frame on screen as a frameless, always-on-top dialog centred on the primary
 * screen. Its mask comes from SelectionRegionShape and is rebuilt at every size, so only the
 * outline, the corner squares and the centre circle take the mouse. A press stores the grabbed
 * area, the global press point and the frame at that moment. Each move then hands these to
 * DragSelectionFrame and sets the result as the geometry. The resize and move events that follow
 * refresh the mask and the size hint. Keys answer on release only.
 */
#include "windows/dialogs/Selectionfrm.h"

#include "ui_Selectionfrm.h"

#include "platform/qt/QtText.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>

using lf::region::EHitArea;

namespace
{

QRect ToQRect(const lf::region::SRegionRect& rect)
{
    // SRegionRect's right and bottom lie outside, so their differences are the width and height.
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

Qt::CursorShape CursorOf(EHitArea area)
{
    // Opposite corners share a diagonal cursor; edges get horizontal or vertical arrows.
    switch (area)
    {
    case EHitArea::TopLeft:
    case EHitArea::BottomRight:
        return Qt::SizeFDiagCursor;
    case EHitArea::TopRight:
    case EHitArea::BottomLeft:
        return Qt::SizeBDiagCursor;
    case EHitArea::Left:
    case EHitArea::Right:
        return Qt::SizeHorCursor;
    case EHitArea::Top:
    case EHitArea::Bottom:
        return Qt::SizeVerCursor;
    case EHitArea::Caption:
        break;
    }
    // The caption moves the frame, shown by the four-way cursor.
    return Qt::SizeAllCursor;
}

} // namespace

TCSelectionFrm::TCSelectionFrm(QWidget* parent)
    : TFormDialog(kCancelled, parent), ui(std::make_unique<Ui::TCSelectionFrm>())
{
    ui->setupUi(this);
    // With no title bar, moving and sizing rely entirely on the mouse handlers below.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Tracking lets mouseMoveEvent set the cursor while no button is down.
    setMouseTracking(true);
    // Without a primary screen the frame keeps the geometry from its form.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
    {
        QRect frame = geometry();
        frame.moveCenter(screen->geometry().center());
        setGeometry(frame);
    }
    UpdateRegion();
}

TCSelectionFrm::~TCSelectionFrm() = default;

void TCSelectionFrm::FormShow()
{
    UpdateRegion();
    ShowSizeHint();
}

void TCSelectionFrm::UpdateRegion()
{
    const lf::region::SRegionShape shape = lf::region::SelectionRegionShape(width(), height());
    const QRect bounds = ToQRect(shape.bounds);
    // The outline is the bounds less their interior inset by 1 pixel.
    QRegion region = QRegion(bounds).subtracted(QRegion(bounds.adjusted(1, 1, -1, -1)));
    region += QRegion(ToQRect(shape.circle), QRegion::Ellipse);
    for (const auto& corner : shape.corners)
        region += QRegion(ToQRect(corner));
    // Pixels outside the mask are not drawn and let clicks reach the windows beneath.
    setMask(region);
    update();
}

void TCSelectionFrm::ShowSizeHint()
{
    // The size has a hint window of its own; the frame's tip keeps telling how to finish the choice.
    const QString text = lf::qt::ToQString(lf::region::SelectionSizeText(width(), height()));
    if (!m_pHintWindow)
    {
        // The hint window is made on first need only while m_bAllowHint is set; an existing one is
        // always updated.
        if (!m_bAllowHint)
            return;
        // A top-level tooltip window with no parent, owned by m_pHintWindow.
        m_pHintWindow = std::make_unique<QLabel>(nullptr, Qt::ToolTip);
        m_pHintWindow->setObjectName(QStringLiteral("m_pHintWindow"));
        m_pHintWindow->setMargin(2);
        m_pHintWindow->setStyleSheet(QStringLiteral("QLabel { background: #ffffe1; color: black; "
                                                    "border: 1px solid #767676; }"));
    }
    m_pHintWindow->setText(text);
    m_pHintWindow->setMaximumWidth(500);
    m_pHintWindow->adjustSize();
    const QRect frame = geometry();
    const QSize size = m_pHintWindow->size();
    // The frame is top-level, so geometry() is in screen coordinates and the hint sits 5 pixels
    // above the frame's top-left.
    m_pHintWindow->setGeometry(QRect(QPoint(frame.left(), frame.top() - 5 - size.height()), size));
    // Before the frame is shown the hint is only placed; FormShow shows it later.
    if (isVisible())
        m_pHintWindow->show();
}

void TCSelectionFrm::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int w = width();
    const int h = height();
    // Only the masked parts of this fill are ever seen.
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
    painter.drawLine(0, 0, 0, h - 1);
    painter.drawLine(0, 0, w - 1, 0);
    painter.drawLine(w - 1, 0, w - 1, h - 1);
    painter.drawLine(0, h - 1, w - 1, h - 1);
    for (const QRect& corner :
         {QRect(0, 0, 6, 6), QRect(w - 6, 0, 6, 6), QRect(w - 6, h - 6, 6, 6), QRect(0, h - 6, 6, 6)})
        painter.fillRect(corner, Qt::red);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::white);
    // The circle and cross form the centre mark, which lies in the mask's circle and is what moves
    // the frame.
    painter.drawEllipse(QRect(QPoint(w / 2 - 9, h / 2 - 9), QPoint(w / 2 + 9, h / 2 + 9)));
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 1));
    painter.drawLine(w / 2, h / 2 - 10, w / 2, h / 2 + 9);
    painter.drawLine(w / 2 - 10, h / 2, w / 2 + 9, h / 2);
}

void TCSelectionFrm::resizeEvent(QResizeEvent* event)
{
    TFormDialog::resizeEvent(event);
    // The mask depends on width and height, so it is rebuilt at each new size.
    UpdateRegion();
    ShowSizeHint();
}

void TCSelectionFrm::moveEvent(QMoveEvent* event)
{
    // Moving changes where the hint belongs, though not its text.
    ShowSizeHint();
    TFormDialog::moveEvent(event);
}

void TCSelectionFrm::hideEvent(QHideEvent* event)
{
    // The hint goes with the frame, before the caller captures the screen.
    if (m_pHintWindow)
        m_pHintWindow->hide();
    TFormDialog::hideEvent(event);
}

void TCSelectionFrm::keyPressEvent(QKeyEvent* event)
{
    // The answer comes when the key goes up.
    switch (event->key())
    {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    case Qt::Key_Escape:
        // Accepted here and not passed on, so the dialog's own Enter and Esc handling does not
        // close the frame on the press.
        event->accept();
        return;
    default:
        TFormDialog::keyPressEvent(event);
    }
}

void TCSelectionFrm::keyReleaseEvent(QKeyEvent* event)
{
    switch (event->key())
    {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Space accepts like Enter.
        done(kAccepted);
        return;
    case Qt::Key_Escape:
        done(kCancelled);
        return;
    default:
        TFormDialog::keyReleaseEvent(event);
    }
}

void TCSelectionFrm::mousePressEvent(QMouseEvent* event)
{
    // Only the left button starts a drag.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint at = event->position().toPoint();
    m_DragArea = lf::region::SelectionHitTest(at.x(), at.y(), width(), height());
    // Global, because the frame moves under the cursor while dragging and a local point would
    // drift.
    m_DragStart = event->globalPosition().toPoint();
    // Every move is measured against this frame, so offsets do not add up across moves.
    m_FrameAtStart = geometry();
    m_bDragging = true;
}

void TCSelectionFrm::mouseMoveEvent(QMouseEvent* event)
{
    // With no drag under way, hovering only shows what a press there would do.
    if (!m_bDragging)
    {
        const QPoint at = event->position().toPoint();
        setCursor(CursorOf(lf::region::SelectionHitTest(at.x(), at.y(), width(), height())));
        return;
    }
    const QPoint delta = event->globalPosition().toPoint() - m_DragStart;
    const lf::region::SFrameRect start{m_FrameAtStart.x(), m_FrameAtStart.y(), m_FrameAtStart.width(),
                                       m_FrameAtStart.height()};
    const lf::region::SFrameRect frame =
        lf::region::DragSelectionFrame(m_DragArea, start, delta.x(), delta.y());
    // The resulting resize and move events bring the mask and hint up to date.
    setGeometry(frame.x, frame.y, frame.width, frame.height);
}

void TCSelectionFrm::mouseReleaseEvent(QMouseEvent*)
{
    // A release of any button ends the drag.
    m_bDragging = false;
}
