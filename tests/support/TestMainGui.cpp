// Entry of every window test program: a scratch home and a QApplication, on the offscreen platform
// unless the caller chose another (test discovery runs the program without the test's environment), with
// the screens the program asks for (LF_TEST_SCREENS, a file of the offscreen platform's configuration).
#include "tests/support/QuietExit.h"
#include "tests/support/ScratchHome.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

namespace
{

// The windows the tests left, deleted with their timers and children while the application is there,
// and the objects waiting for deletion. The application's end then joins the threads of Qt's global pool
// (painting and image scaling use it).
void DeleteWindowsLeft()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    const QList<QPointer<QWidget>> left(windows.begin(), windows.end());
    for (const QPointer<QWidget>& window : left)
        if (window != nullptr && window->parentWidget() == nullptr)
            delete window;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

int main(int argc, char** argv)
{
    lf::test::CheckThreadsAtExit();
#ifdef LF_TEST_SCREENS
    // A program that asks for screens of its own gets them on the offscreen platform (CTest names that
    // platform without them).
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform == nullptr || std::string_view(platform) == "offscreen")
        setenv("QT_QPA_PLATFORM", "offscreen:configfile=" LF_TEST_SCREENS, 1);
#else
    if (std::getenv("QT_QPA_PLATFORM") == nullptr)
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
#endif
    const auto root = lf::test::EnterScratchHome();
    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleTest(&argc, argv);
        result = RUN_ALL_TESTS();
        DeleteWindowsLeft();
    }
    lf::test::LeaveScratchHome(root);
    return result;
}
