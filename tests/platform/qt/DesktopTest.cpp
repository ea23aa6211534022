/*
 * Checks the Qt helpers: CommandGuard letting one command run at a time, OpenWithShell passing
 * addresses and files to QDesktopServices, nested BusyCursor, event processing, and the EventRules
 * helpers that change controls with or without their signals. setUrlHandler sends each scheme to a
 * UrlCatcher, so requests are recorded instead of reaching the desktop. DesktopFolders points the
 * XDG variables at a temporary folder, so the mail-program lookup sees only the entry a test
 * writes.
 */
#include "platform/qt/Desktop.h"
#include "platform/qt/EventRules.h"
#include "platform/sys/AtomicFile.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QUrl>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace
{

using lf::qt::CommandGuard;

// A guard is true only when no other guard is running. A CommandGuardSuspend lets one guard
// succeed inside a modal window. Once the suspend ends, the first guard is running again, so the
// third is refused. Running() turns false only when the first guard ends.
TEST(CommandGuard, SecondCommandIsRefusedUntilTheFirstEndsOrAModalWindowSuspendsIt)
{
    {
        CommandGuard first;
        ASSERT_TRUE(first);
        CommandGuard second;
        EXPECT_FALSE(second);
        {
            lf::qt::CommandGuardSuspend modal;
            CommandGuard insideTheModalWindow;
            EXPECT_TRUE(insideTheModalWindow);
        }
        EXPECT_TRUE(CommandGuard::Running());
        CommandGuard third;
        EXPECT_FALSE(third);
    }
    EXPECT_FALSE(CommandGuard::Running());
    CommandGuard next;
    EXPECT_TRUE(next);
}

// Receives the shell's requests instead of the desktop.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Each address the shell hands over, in the order of the calls.
    std::vector<QUrl> urls;
public slots:
    // Declared as a slot because setUrlHandler is given the method by its name "Open", which Qt
    // finds through the meta-object; that is why the file includes DesktopTest.moc.
    void Open(const QUrl& url) { urls.push_back(url); }
};

// A mail program the desktop starts: one that is there.
constexpr const char* kMailProgram = "true %u";

// The desktop's folders, with the desktop entry of a mail program starting that command line, or none.
class DesktopFolders
{
public:
    // Each of the four XDG variables points to a folder named after it under the temporary root.
    // The mail entry goes into XDG_DATA_DIRS/applications, where the lookup reads system entries.
    // nullptr writes no entry at all.
    explicit DesktopFolders(const char* mailProgram)
    {
        for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME", "XDG_DATA_DIRS"})
            m_environment.Set(name, m_root.file(name).c_str());
        if (mailProgram == nullptr)
            return;
        const std::filesystem::path entry = m_root.path() / "XDG_DATA_DIRS" / "applications" / "mail.desktop";
        std::filesystem::create_directories(entry.parent_path());
        EXPECT_TRUE(lf::sys::WriteFileAtomically(
            entry.string(), "[Desktop Entry]\nType=Application\nExec=" + std::string(mailProgram) +
                                "\nMimeType=x-scheme-handler/mailto;\n"));
    }

private:
    lf::test::TempDir m_root;
    lf::test::EnvironmentChange m_environment;
};

TEST(QtDesktop, ShellOpensAddressesAsTheyAreAndPathsAsFiles)
{
    DesktopFolders desktop(kMailProgram);
    UrlCatcher catcher;
    for (const char* scheme : {"http", "https", "mailto", "file"})
        QDesktopServices::setUrlHandler(scheme, &catcher, "Open");
    lf::qt::OpenWithShell("https://example.org/a?b=1");
    lf::qt::OpenWithShell("mailto:support@example.org");
    lf::qt::OpenWithShell("www.example.org");
    lf::qt::OpenWithShell("/home/u/Books/Bio.lnf");
    lf::qt::OpenWithShell("");
    for (const char* scheme : {"http", "https", "mailto", "file"})
        QDesktopServices::unsetUrlHandler(scheme);
    ASSERT_EQ(catcher.urls.size(), 4u);
    EXPECT_EQ(catcher.urls[0].toString(), "https://example.org/a?b=1");
    EXPECT_EQ(catcher.urls[1].toString(), "mailto:support@example.org");
    EXPECT_EQ(catcher.urls[2].toString(), "http://www.example.org");
    EXPECT_EQ(catcher.urls[3].toLocalFile(), "/home/u/Books/Bio.lnf");
}

// With the desktop's opener at hand but no mail program, the opener would take a mail address and fail
// out of sight: the address is refused at once, so the caller can show it. An entry left behind by a mail
// program removed since is no mail program.
TEST(QtDesktop, MailAddressIsRefusedWhenTheDesktopHasNoMailProgram)
{
    // Two desktops without a usable mail program: one without an entry, and one whose entry names
    // a missing program.
    for (const char* mailProgram : {static_cast<const char*>(nullptr), "/nonexistent/mailer %u"})
    {
        SCOPED_TRACE(mailProgram ? mailProgram : "no entry");
        DesktopFolders desktop(mailProgram);
        UrlCatcher catcher;
        for (const char* scheme : {"https", "mailto"})
            QDesktopServices::setUrlHandler(scheme, &catcher, "Open");
        EXPECT_FALSE(lf::qt::OpenWithShell("mailto:support@example.org"));
        // The scheme is recognised in any case, so the upper-case address is refused as well.
        EXPECT_FALSE(lf::qt::OpenWithShell("MAILTO:support@example.org"));
        // Only mail addresses depend on the lookup, so an https address still reaches the catcher.
        EXPECT_TRUE(lf::qt::OpenWithShell("https://example.org/"));
        for (const char* scheme : {"https", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
        ASSERT_EQ(catcher.urls.size(), 1u);
        EXPECT_EQ(catcher.urls[0].toString(), "https://example.org/");
    }
}

TEST(QtDesktop, BusyCursorComesBackAlsoWhenNested)
{
    {
        // The wait cursor stays while any BusyCursor lives. It is gone only after the outer one
        // ends, so the inner one's end must not remove it.
        lf::qt::BusyCursor outer;
        {
            lf::qt::BusyCursor inner;
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
        }
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(QtDesktop, ProcessingEventsRunsPostedWork)
{
    bool ran = false;
    // A queued call runs only once the event loop processes events, so ran stays false until
    // ProcessEvents.
    QMetaObject::invokeMethod(
        qApp, [&] { ran = true; }, Qt::QueuedConnection);
    lf::qt::CurrentDesktop().ProcessEvents();
    EXPECT_TRUE(ran);
}

TEST(EventRules, ControlsChangedFromCodeRunOnlyTheHandlersTheWindowsRelyOn)
{
    QComboBox combo;
    combo.addItems({"All", "Marked", "Incorrect"});
    QCheckBox box;
    int comboRuns = 0, clicks = 0, toggles = 0;
    QObject::connect(&combo, &QComboBox::currentIndexChanged, [&] { ++comboRuns; });
    QObject::connect(&box, &QCheckBox::clicked, [&] { ++clicks; });
    QObject::connect(&box, &QCheckBox::toggled, [&] { ++toggles; });

    // Setting the index to 2 and then the text "Marked" leaves index 1, and neither change emits
    // currentIndexChanged.
    lf::qt::SetComboIndexQuietly(&combo, 2);
    lf::qt::SetComboTextQuietly(&combo, "Marked");
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(comboRuns, 0);

    // The box is disabled, yet SetCheckedWithClick emits clicked, and toggled with it, for a real
    // change.
    box.setEnabled(false);
    lf::qt::SetCheckedWithClick(&box, true);
    lf::qt::SetCheckedWithClick(&box, true); // no change, no click
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(clicks, 1);
    // SetCheckedQuietly changes the state without clicked or toggled, so toggles stays at the 1
    // from the click.
    lf::qt::SetCheckedQuietly(&box, false);
    EXPECT_FALSE(box.isChecked());
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(toggles, 1);
}

TEST(EventRules, ScopedFlagRestoresTheOldValue)
{
    int updating = 0;
    {
        // Each ScopedFlag sets the value while it lives and puts back what it found when it ends.
        lf::qt::ScopedFlag outer(updating);
        {
            lf::qt::ScopedFlag inner(updating);
        }
        EXPECT_EQ(updating, 1); // the inner scope leaves the outer update running
    }
    EXPECT_EQ(updating, 0);
}

// A receiver with two handlers that count, in counters kept outside it, how often each runs.
class BoundReceiver : public QObject
{
public:
    // The counters are held by reference, so the test can read them after the receiver is
    // destroyed.
    explicit BoundReceiver(int (&counts)[2]) : m_counts(counts) {}
    void First() { ++m_counts[0]; }
    void Second() { ++m_counts[1]; }

private:
    int (&m_counts)[2];
};

TEST(EventRules, ActionBinderRunsTheBoundHandlerWhileTheReceiverLives)
{
    QAction one;
    QAction two;
    QAction checkable;
    checkable.setCheckable(true);
    int counts[2] = {0, 0};
    auto receiver = std::make_unique<BoundReceiver>(counts);
    // The binder connects each action's trigger to a member handler of the receiver given here.
    const auto bind = lf::qt::ActionBinder(receiver.get());
    bind(&one, &BoundReceiver::First);
    bind(&two, &BoundReceiver::Second);
    bind(&checkable, &BoundReceiver::Second);

    one.trigger();
    one.trigger();
    two.trigger();
    checkable.trigger(); // a checkable action runs the same handler, its state left out
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[1], 2);

    // After this, both counters must stay at 2.
    receiver.reset();
    one.trigger(); // the connections went with the receiver
    checkable.trigger();
    EXPECT_EQ(counts[0], 2);
    EXPECT_EQ(counts[1], 2);
}

} // namespace

#include "DesktopTest.moc"
