// The new-version check of the main window against a loopback server: the offer and its notification,
// the manual check's "most current" message, the silent endings, one check at a time, the time limit,
// and the Download button's addresses.
#include "mainwindow/dialogs/NewVersionNotification.h"
#include "mainwindow/rules/VersionCheck.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/support/qt/LoopbackServer.h"
#include "tests/support/qt/RecordingDesktop.h"

#include <QTest>

#include <gtest/gtest.h>

namespace
{

using lf::test::LoopbackServer;
using lf::test::Named;

constexpr const char* kCurrentMessage = "You are running the most current version of Lernfold.";

class NewVersionCheck : public testing::Test, public lf::test::MainWindowHarness
{
protected:
    ~NewVersionCheck() override { windows.reset(); }

    // The windows made and pointed at the page before the first showing, as the program starts.
    void StartWith(const std::string& page, bool checkAtStart, int timeoutMs = 5000)
    {
        WriteValueToRegistry("EnabledAutoUpdate", checkAtStart ? 1 : 0);
        windows = std::make_unique<CApplicationWindows>();
        Probe().SetVersionPage(page, timeoutMs);
        Main().FormShow({});
        Main().show();
    }
    // Help > Check for Updates, and the wait until the check has ended.
    void CheckManually()
    {
        Trigger("CheckforUpdates1");
        WaitForTheCheck();
    }
    void WaitForTheCheck()
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !Probe().UpdateCheckRunning(); }, 10000));
    }
    // The page has been asked for the given time, and the clock reaches the check's time limit.
    void ReachTheTimeLimit(const LoopbackServer& page, int requests, int timeoutMs)
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return page.requests == requests; }, 10000));
        EXPECT_TRUE(Probe().UpdateCheckRunning());
        clock.Advance(timeoutMs - 1);
        EXPECT_TRUE(Probe().UpdateCheckRunning());
        clock.Advance(1);
        EXPECT_FALSE(Probe().UpdateCheckRunning()) << "the check outlived its time limit";
    }
    // The notification answered by a handler that reads the offer and presses a button.
    void AnswerNotification(const char* button, std::string* offered = nullptr)
    {
        dialogs.AnswerModal(
            [button, offered](QDialog& shown)
            {
                shown.show();
                if (offered)
                    *offered = Named<QLabel>(shown, "m_UpdateVersionStr")->text().toStdString();
                Named<QPushButton>(shown, button)->click();
                return shown.result();
            });
    }

    lf::test::RecordingDesktop desktop;
};

TEST_F(NewVersionCheck, NewerBuildIsOfferedAndCloseOnlyClosesTheNotification)
{
    LoopbackServer server(LoopbackServer::TextReply(
        "MAJOR_VER=4;MINOR_VER=9;BUILD_NUM=611;DOWNLOAD_URL=http://dl.example/setup"));
    StartWith(server.Url(), false);
    std::string offered;
    AnswerNotification("m_CloseBtn", &offered);
    CheckManually();
    EXPECT_EQ(offered, "4.9 (Build 611)");
    EXPECT_EQ(dialogs.modalWindows, (std::vector<std::string>{"Tm_NewVersionNotification"}));
    EXPECT_TRUE(Main().isVisible());
    EXPECT_TRUE(desktop.opened.empty());
    EXPECT_TRUE(dialogs.messages.empty());
    // The page is asked past any cache.
    EXPECT_TRUE(server.request.startsWith("GET /version.txt"));
    EXPECT_TRUE(server.request.contains("no-cache"));
}

TEST_F(NewVersionCheck, LowerCaseNamesAreFoundAndDownloadOpensTheAddressAndCloses)
{
    LoopbackServer server(LoopbackServer::TextReply(
        "major_ver=5;minor_ver=0;build_num=1;download_url= https://dl.example/setup "));
    StartWith(server.Url(), false);
    std::string offered;
    AnswerNotification("m_Download", &offered);
    CheckManually();
    EXPECT_EQ(offered, "5.0 (Build 1)");
    EXPECT_EQ(desktop.opened, (std::vector<std::string>{"https://dl.example/setup"}));
    EXPECT_FALSE(Main().isVisible());
}

TEST_F(NewVersionCheck, DownloadOfAnAddressThatIsNoWebAddressOpensNothing)
{
    LoopbackServer server(LoopbackServer::TextReply(
        "MAJOR_VER=4;MINOR_VER=9;BUILD_NUM=611;DOWNLOAD_URL=file:///usr/bin/xterm"));
    StartWith(server.Url(), false);
    AnswerNotification("m_Download");
    CheckManually();
    EXPECT_TRUE(desktop.opened.empty());
    EXPECT_TRUE(Main().isVisible());
    EXPECT_TRUE(LogHas(
        "Tm_NewVersionNotification::m_DownloadClick - ERROR, not a web address: file:///usr/bin/xterm"));
}

TEST_F(NewVersionCheck, SameVersionIsReportedOnlyWhenAskedFromTheMenu)
{
    LoopbackServer server(LoopbackServer::TextReply(
        "MAJOR_VER=4;MINOR_VER=9;BUILD_NUM=610;DOWNLOAD_URL=http://dl.example/setup"));
    // At start-up: the page is read, nothing is said.
    StartWith(server.Url(), true);
    EXPECT_TRUE(QTest::qWaitFor([&] { return server.requests == 1; }, 10000));
    WaitForTheCheck();
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(dialogs.modalWindows.empty());

    dialogs.AnswerMessage(1);
    CheckManually();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, kCurrentMessage);
    EXPECT_EQ(dialogs.messages[0].kind, lf::qt::MsgKind::Information);
    EXPECT_EQ(dialogs.messages[0].buttons, lf::qt::MsgButtons::Ok);
    EXPECT_EQ(server.requests, 2);
}

TEST_F(NewVersionCheck, IncompleteRepliesEndSilentlyAlsoFromTheMenu)
{
    LoopbackServer missingAddress(LoopbackServer::TextReply("MAJOR_VER=4;MINOR_VER=9;BUILD_NUM=611"));
    LoopbackServer notANumber(LoopbackServer::TextReply(
        "MAJOR_VER=4;MINOR_VER=x;BUILD_NUM=611;DOWNLOAD_URL=http://dl.example/setup"));
    StartWith(missingAddress.Url(), false);
    for (const std::string& page : {missingAddress.Url(), notANumber.Url()})
    {
        Probe().SetVersionPage(page, 5000);
        CheckManually();
        EXPECT_TRUE(dialogs.messages.empty()) << page;
        EXPECT_TRUE(dialogs.modalWindows.empty()) << page;
    }
    EXPECT_EQ(missingAddress.requests + notANumber.requests, 2);
}

// A page that cannot be reached (an error status, a refused connection, no reply within the time limit):
// the check at start-up ends in silence, the one from the menu says that it could not check.
TEST_F(NewVersionCheck, UnreachablePageIsReportedOnlyWhenAskedFromTheMenu)
{
    LoopbackServer errorPage(LoopbackServer::TextReply(
        "MAJOR_VER=4;MINOR_VER=9;BUILD_NUM=611;DOWNLOAD_URL=http://dl.example/setup", "404 Not Found"));
    LoopbackServer silent("");
    std::string refused;
    {
        LoopbackServer closed("x");
        refused = closed.Url();
    }
    for (const std::string& page : {errorPage.Url(), refused, silent.Url()})
    {
        StartWith(page, true, 400);
        if (page == silent.Url())
            ReachTheTimeLimit(silent, 1, 400);
        WaitForTheCheck();
        EXPECT_TRUE(dialogs.messages.empty()) << page;

        dialogs.AnswerMessage(lf::qt::mrOk);
        Trigger("CheckforUpdates1");
        if (page == silent.Url())
            ReachTheTimeLimit(silent, 2, 400);
        WaitForTheCheck();
        ASSERT_EQ(dialogs.messages.size(), 1u) << page;
        EXPECT_EQ(
            dialogs.messages[0],
            (lf::qt::SMessage{
                lf::qt::MsgKind::Warning, lf::version::kVersionPageUnreachable, lf::qt::MsgButtons::Ok, {}}))
            << page;
        EXPECT_TRUE(dialogs.modalWindows.empty()) << page;
        dialogs.messages.clear();
        windows.reset();
    }
    EXPECT_EQ(errorPage.requests, 2);
    EXPECT_EQ(silent.requests, 2);
}

// A build made without a page (the default) asks nothing at start-up, and says so from the menu.
TEST_F(NewVersionCheck, BuildWithoutAPageAsksNothingAndSaysSoFromTheMenu)
{
    StartWith("", true);
    EXPECT_FALSE(Probe().UpdateCheckRunning());
    QApplication::processEvents();
    EXPECT_TRUE(dialogs.messages.empty());

    dialogs.AnswerMessage(lf::qt::mrOk);
    Trigger("CheckforUpdates1");
    EXPECT_FALSE(Probe().UpdateCheckRunning());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0],
              (lf::qt::SMessage{
                  lf::qt::MsgKind::Information, lf::version::kNoVersionPage, lf::qt::MsgButtons::Ok, {}}));
}

TEST_F(NewVersionCheck, OneCheckAtATimeAndAPageThatNeverComesEndsAtTheTimeLimit)
{
    LoopbackServer silent("");
    StartWith(silent.Url(), false, 1500);
    // The time limit ends the check, which says once that the page was not reached, and the next check
    // runs again.
    dialogs.AnswerMessage(lf::qt::mrOk);
    Trigger("CheckforUpdates1");
    Trigger("CheckforUpdates1");
    ReachTheTimeLimit(silent, 1, 1500);
    WaitForTheCheck();
    EXPECT_EQ(silent.requests, 1); // the second command asked nothing while the first check ran
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{lf::version::kVersionPageUnreachable});
    dialogs.AnswerMessage(lf::qt::mrOk);
    Trigger("CheckforUpdates1");
    ReachTheTimeLimit(silent, 2, 1500);
    WaitForTheCheck();
    EXPECT_EQ(MessageTexts().size(), 2u);
}

TEST_F(NewVersionCheck, NotificationCheckBoxWritesTheStartUpOptionAtOnce)
{
    StartWith("http://127.0.0.1:9/", false);
    Tm_NewVersionNotification& note = Probe().NewVersionNotification();
    EXPECT_EQ(note.windowTitle().toStdString(), "New Version Notification");
    EXPECT_EQ(note.size(), QSize(449, 165));
    EXPECT_TRUE(note.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    note.show();
    auto* box = Named<QCheckBox>(note, "m_ChekNewVersionCheck");
    EXPECT_FALSE(box->isChecked());
    box->click();
    EXPECT_TRUE(Prefs().m_EnabledAutoUpdate);
    QTest::keyClick(&note, Qt::Key_Escape);
    EXPECT_EQ(note.result(), Tm_NewVersionNotification::kClose);
}

} // namespace
