#include "platform/qt/Toolbars.h"

#include <QToolBar>

namespace lf::qt
{

void KeepOverflowButtonVisible(QToolBar& toolbar)
{
    // Qt names the overflow button of every toolbar so.
    toolbar.setStyleSheet(QStringLiteral(
        "QToolButton#qt_toolbar_ext_button { padding: 0px; margin: 0px; border-radius: 0px; }"));
}

} // namespace lf::qt
