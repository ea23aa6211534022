// Entry of every window test program: a scratch home and a QApplication, on the offscreen platform
// unless the caller chose another (test discovery runs the program without the test's environment), with
// the screens the program asks for (LF_TEST_SCREENS, a file of the offscreen platform's configuration).
#include "tests/support/ScratchHome.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string_view>

int main(int argc, char** argv)
{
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
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    lf::test::LeaveScratchHome(root);
    return result;
}
