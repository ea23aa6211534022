#include "platform/qt/WindowFocus.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace lf::qt
{

namespace
{

constexpr const char* kWatcherName = "lf_ActivateWhenShownAgain";

// Watches the window's native window for the expose that puts it on the screen again, acts once and goes.
class CActivationOnExpose final : public QObject
{
public:
    explicit CActivationOnExpose(QWidget& window) : QObject(&window), m_window(window)
    {
        setObjectName(QString::fromLatin1(kWatcherName));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* handle = qobject_cast<QWindow*>(watched);
        if (event->type() != QEvent::Expose || !handle || !handle->isExposed())
            return false;
        handle->removeEventFilter(this);
        deleteLater();
        m_window.activateWindow();
        // The window system's focus never left the window as far as Qt knows, so no activation will come:
        // the widgets catch up with it here.
        if (QGuiApplication::focusWindow() == handle && QApplication::activeWindow() != &m_window)
        {
            QT_WARNING_PUSH
            QT_WARNING_DISABLE_DEPRECATED
            QApplication::setActiveWindow(&m_window);
            QT_WARNING_POP
        }
        return false;
    }

private:
    QWidget& m_window;
};

} // namespace

void ActivateWhenShownAgain(QWidget& window)
{
    delete window.findChild<QObject*>(QString::fromLatin1(kWatcherName), Qt::FindDirectChildrenOnly);
    if (!window.windowHandle())
        window.winId(); // makes the native window of a window never shown
    window.windowHandle()->installEventFilter(new CActivationOnExpose(window));
}

} // namespace lf::qt
