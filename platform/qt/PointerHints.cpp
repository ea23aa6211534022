#include "platform/qt/PointerHints.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QStatusTipEvent>
#include <QWidget>

namespace lf::qt
{
namespace
{

// Sees the events of the whole application. A widget shown, hidden or moved under the pointer gets an
// enter event of its own making, and shows its hint on it as on a real one: that hint is dropped.
class CPointerHints final : public QObject
{
public:
    explicit CPointerHints(QObject& owner) : QObject(&owner), m_LastPointer(QCursor::pos())
    {
        qApp->installEventFilter(this);
    }
    ~CPointerHints() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type())
        {
        case QEvent::MouseMove:
        case QEvent::Enter:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
            // The window system's own pointer event: the enter events that follow are real ones, up to
            // the next turn of the event loop, when the user pointed (moved, pressed or turned the wheel).
            // A window that opens or closes under the pointer brings an enter event that moved nothing.
            if (event->spontaneous() && watched->isWindowType())
            {
                const QPointF at = static_cast<QSinglePointEvent*>(event)->globalPosition();
                const bool moved = at != m_LastPointer;
                m_LastPointer = at;
                if (moved || (event->type() != QEvent::MouseMove && event->type() != QEvent::Enter))
                    PointerMoving();
            }
            else if (event->type() == QEvent::Enter && watched->isWidgetType())
                m_pEnteredAtRest = m_bPointerMoving ? nullptr : watched;
            return false;
        case QEvent::StatusTip:
            // A widget sends the hint to itself as the pointer enters it.
            if (watched == m_pEnteredAtRest)
            {
                m_pEnteredAtRest = nullptr;
                return !static_cast<QStatusTipEvent*>(event)->tip().isEmpty();
            }
            return false;
        default:
            return false;
        }
    }

private:
    void PointerMoving()
    {
        m_bPointerMoving = true;
        if (m_bResetQueued)
            return;
        m_bResetQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this]
            {
                m_bPointerMoving = false;
                m_bResetQueued = false;
            },
            Qt::QueuedConnection);
    }

    QPointF m_LastPointer; // where the window system last reported the pointer, on the screen
    QPointer<QObject> m_pEnteredAtRest;
    bool m_bPointerMoving = false;
    bool m_bResetQueued = false;
};

} // namespace

void ShowHintsOnlyWhereThePointerMoves(QObject& owner)
{
    new CPointerHints(owner);
}

} // namespace lf::qt
