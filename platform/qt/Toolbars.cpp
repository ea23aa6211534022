#include "platform/qt/Toolbars.h"

#include <QKeyEvent>
#include <QResizeEvent>
#include <QToolBar>
#include <QToolButton>

namespace lf::qt
{
namespace
{

// Qt names the overflow button of every toolbar so.
const char* const kOverflowButton = "qt_toolbar_ext_button";

class COverflowCloser final : public QObject
{
public:
    explicit COverflowCloser(QToolBar& toolbar) : QObject(&toolbar), m_Toolbar(toolbar)
    {
        toolbar.installEventFilter(this);
        if (QToolButton* overflow = Overflow())
            overflow->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Resize && watched == &m_Toolbar)
        {
            const auto* resize = static_cast<QResizeEvent*>(event);
            if (resize->oldSize().isValid() && resize->size().width() > resize->oldSize().width())
                Close();
        }
        else if (event->type() == QEvent::KeyPress &&
                 static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && Close())
            return true;
        return false;
    }

private:
    QToolButton* Overflow() const { return m_Toolbar.findChild<QToolButton*>(kOverflowButton); }

    // The overflow button is checked while the toolbar is opened out; a click closes it. True when it was
    // open.
    bool Close()
    {
        QToolButton* overflow = Overflow();
        if (!overflow || !overflow->isChecked())
            return false;
        overflow->click();
        return true;
    }

    QToolBar& m_Toolbar;
};

} // namespace

void KeepOverflowButtonVisible(QToolBar& toolbar)
{
    toolbar.setStyleSheet(QStringLiteral("QToolButton#") + QLatin1String(kOverflowButton) +
                          QStringLiteral(" { padding: 0px; margin: 0px; border-radius: 0px; }"));
}

void CloseOverflowOnEscapeAndGrowth(QToolBar& toolbar)
{
    new COverflowCloser(toolbar);
}

} // namespace lf::qt
