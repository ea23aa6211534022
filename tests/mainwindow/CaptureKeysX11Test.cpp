// The capture keys on a real X server (this program runs under xvfb-run, see tests/CMakeLists.txt):
// another program has the focus, the keys are typed through the XTest extension as a keyboard would,
// and the pictures land in the question being edited; "Window" takes the other program's window. A key
// that another client holds is logged and left out while the others work, and the keys are given back
// to the server when a session of another phase starts and when the main window goes.
#include "mainwindow/rules/PictureRules.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/qt/ScreenCapture.h"
#include "tests/mainwindow/EditorPictures.h"
#include "tests/mainwindow/MainWindowTestSupport.h"

#include <QGuiApplication>
#include <QProcess>
#include <QTest>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace
{

using lf::test::MainWindowHarness;

constexpr xcb_keysym_t kControlL = 0xffe3;
constexpr xcb_keysym_t kAltL = 0xffe9;
constexpr xcb_keysym_t kCapsLock = 0xffe5;
constexpr xcb_keysym_t kNumLock = 0xff7f;
// Xvfb's keyboard: Alt is Mod1, Num Lock is Mod2.
constexpr std::uint16_t kCtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
constexpr std::uint16_t kNumLockMask = XCB_MOD_MASK_2;

// The test's own connection to the X server: another client, which types through XTest, can hold a key
// itself and reads where the keyboard focus is.
class CXKeyboard
{
public:
    CXKeyboard() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_symbols = xcb_key_symbols_alloc(m_connection);
    }
    ~CXKeyboard()
    {
        if (m_symbols)
            xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_connection);
    }
    CXKeyboard(const CXKeyboard&) = delete;
    CXKeyboard& operator=(const CXKeyboard&) = delete;

    bool Connected() const { return m_symbols != nullptr; }

    xcb_keycode_t Code(xcb_keysym_t keysym) const
    {
        xcb_keycode_t* codes = xcb_key_symbols_get_keycode(m_symbols, keysym);
        const xcb_keycode_t code = codes ? codes[0] : 0;
        std::free(codes);
        return code;
    }

    // Presses the keys in order and lets them go in reverse, as fingers do.
    void Type(std::initializer_list<xcb_keysym_t> keys)
    {
        for (const xcb_keysym_t key : keys)
            xcb_test_fake_input(m_connection, XCB_KEY_PRESS, Code(key), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
            xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, Code(*key), XCB_CURRENT_TIME, XCB_NONE, 0, 0,
                                0);
        Sync();
    }
    void CtrlAlt(char letter) { Type({kControlL, kAltL, static_cast<xcb_keysym_t>(letter)}); }

    // Grabs letter with the modifiers on the root window, as another program would; false when the server
    // refuses (another client holds it).
    bool Grab(char letter, std::uint16_t modifiers)
    {
        const xcb_void_cookie_t cookie =
            xcb_grab_key_checked(m_connection, 0, m_root, modifiers, Code(static_cast<xcb_keysym_t>(letter)),
                                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        xcb_generic_error_t* error = xcb_request_check(m_connection, cookie);
        std::free(error);
        return error == nullptr;
    }
    void Ungrab(char letter, std::uint16_t modifiers)
    {
        xcb_ungrab_key(m_connection, Code(static_cast<xcb_keysym_t>(letter)), m_root, modifiers);
        Sync();
    }
    // Whether a press of letter reached this client (through a grab of its own) since the last call.
    bool ReceivedPressOf(char letter)
    {
        bool received = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
        {
            if ((event->response_type & 0x7f) == XCB_KEY_PRESS &&
                reinterpret_cast<xcb_key_press_event_t*>(event)->detail ==
                    Code(static_cast<xcb_keysym_t>(letter)))
                received = true;
            std::free(event);
        }
        return received;
    }

    // The modifiers and locks in force now.
    std::uint16_t Modifiers()
    {
        xcb_query_pointer_reply_t* reply =
            xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr);
        const std::uint16_t mask = reply ? reply->mask : 0;
        std::free(reply);
        return mask;
    }

    xcb_window_t Focus()
    {
        xcb_get_input_focus_reply_t* reply =
            xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr);
        const xcb_window_t focus = reply ? reply->focus : static_cast<xcb_window_t>(XCB_NONE);
        std::free(reply);
        return focus;
    }

private:
    // A round trip: everything sent before is done by the server.
    void Sync()
    {
        std::free(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    }

    xcb_connection_t* m_connection;
    xcb_window_t m_root = XCB_NONE;
    xcb_key_symbols_t* m_symbols = nullptr;
};

// Counts the times a window is hidden.
class CHideCounter : public QObject
{
public:
    int hidden = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Hide)
            ++hidden;
        return false;
    }
};

// The other program's window: 320 x 240 at (700, 120), gold.
const QRect kOtherRect(700, 120, 320, 240);
const QColor kOtherColour(0xff, 0xd7, 0x00);

class CaptureKeysOnX11 : public testing::Test, public MainWindowHarness
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName().toStdString(), "xcb")
            << "this program runs under an X server";
        ASSERT_TRUE(keyboard.Connected());
    }
    void TearDown() override
    {
        if (other.state() != QProcess::NotRunning)
        {
            other.closeWriteChannel();
            other.waitForFinished(5000);
        }
    }

    lf::qt::RichViewEdit& EditSession()
    {
        OpenBook(lf::test::OneQuestion("Only?"), EPhase::Edit);
        StartSession();
        lf::qt::RichViewEdit* editor = Probe().ActiveRichEdit();
        EXPECT_NE(editor, nullptr);
        return *editor;
    }
    // Starts the other program; it takes the keyboard focus.
    void StartOtherProgram()
    {
        other.start(QStringLiteral(LF_OTHER_X_CLIENT),
                    {QString::number(kOtherRect.x()), QString::number(kOtherRect.y()),
                     QString::number(kOtherRect.width()), QString::number(kOtherRect.height()),
                     QString::number(kOtherColour.rgb() & 0xffffff, 16)});
        ASSERT_TRUE(other.waitForStarted(5000));
        ASSERT_TRUE(other.waitForReadyRead(10000)) << other.readAllStandardError().toStdString();
        otherWindow = other.readLine().trimmed().toUInt();
        ASSERT_NE(otherWindow, 0U);
        ASSERT_EQ(keyboard.Focus(), otherWindow);
        // Lernfold learns that it lost the focus.
        ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::focusWindow() == nullptr; }, 5000));
    }
    static std::vector<const lf::SRichItem*> Pictures(lf::qt::RichViewEdit& editor)
    {
        return lf::test::PicturesOf(editor);
    }
    // Waits for the question to hold count pictures (a key press travels through the X server first).
    static testing::AssertionResult PicturesBecome(lf::qt::RichViewEdit& editor, std::size_t count)
    {
        const bool arrived = QTest::qWaitFor([&] { return Pictures(editor).size() >= count; }, 5000);
        const std::size_t now = Pictures(editor).size();
        if (arrived && now == count)
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << "the question holds " << now << " pictures, not " << count;
    }
    static QImage Decoded(const lf::SRichItem& item)
    {
        return QImage::fromData(QByteArray::fromRawData(item.picture.data.data(),
                                                        static_cast<qsizetype>(item.picture.data.size())))
            .convertToFormat(QImage::Format_RGB32);
    }
    // Of Ctrl+Alt+letter with each combination of the lock modifiers (none, Caps Lock, Num Lock, both),
    // how many the server refuses to another client because one holds them. The test's own grabs are
    // given back at once.
    int CombinationsHeld(char letter)
    {
        int held = 0;
        for (const std::uint16_t locks : {std::uint16_t{0}, std::uint16_t{XCB_MOD_MASK_LOCK}, kNumLockMask,
                                          static_cast<std::uint16_t>(kNumLockMask | XCB_MOD_MASK_LOCK)})
        {
            const auto modifiers = static_cast<std::uint16_t>(kCtrlAlt | locks);
            if (keyboard.Grab(letter, modifiers))
                keyboard.Ungrab(letter, modifiers);
            else
                ++held;
        }
        return held;
    }

    CXKeyboard keyboard;
    QProcess other;
    xcb_window_t otherWindow = XCB_NONE;
};

TEST_F(CaptureKeysOnX11, KeysTypedInAnotherProgramPutItsScreenIntoTheQuestion)
{
    lf::qt::RichViewEdit& editor = EditSession();
    CHideCounter hides;
    Main().installEventFilter(&hides);
    ASSERT_NO_FATAL_FAILURE(StartOtherProgram());
    QWidget* const focusBefore = QApplication::focusWidget();

    // The desktop, with the other program on it.
    keyboard.CtrlAlt('d');
    ASSERT_TRUE(PicturesBecome(editor, 1U));
    const QImage desktop = Decoded(*Pictures(editor)[0]);
    EXPECT_EQ(desktop.size(), lf::qt::DesktopRect().size());
    EXPECT_EQ(desktop.pixelColor(kOtherRect.center()), kOtherColour);
    EXPECT_EQ(Pictures(editor)[0]->name, "Captured screen");

    // The window in front is the other program's, never Lernfold's.
    keyboard.CtrlAlt('w');
    ASSERT_TRUE(PicturesBecome(editor, 2U));
    const QImage window = Decoded(*Pictures(editor)[1]);
    EXPECT_EQ(window.size(), kOtherRect.size());
    EXPECT_EQ(window.pixelColor(10, 10), kOtherColour);
    EXPECT_EQ(window.pixelColor(kOtherRect.width() - 1, kOtherRect.height() - 1), kOtherColour);

    // No window was hidden, and the focus stayed where it was.
    EXPECT_EQ(hides.hidden, 0);
    EXPECT_TRUE(Main().isVisible());
    EXPECT_EQ(keyboard.Focus(), otherWindow);
    EXPECT_EQ(QApplication::focusWidget(), focusBefore);
    EXPECT_EQ(QGuiApplication::focusWindow(), nullptr);
}

TEST_F(CaptureKeysOnX11, TheRectangleKeyBringsLernfoldForwardWithTheSelectionWindow)
{
    lf::qt::RichViewEdit& editor = EditSession();
    ASSERT_NO_FATAL_FAILURE(StartOtherProgram());
    // Esc in the selection window: nothing goes in.
    dialogs.AnswerModal(lf::qt::mrCancel);
    keyboard.CtrlAlt('r');
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.modalWindows.size() == 1; }, 5000));
    EXPECT_EQ(dialogs.modalWindows[0], "TCSelectionFrm");
    EXPECT_TRUE(QTest::qWaitFor([&] { return Main().isActiveWindow(); }, 5000));
    EXPECT_NE(keyboard.Focus(), otherWindow);
    EXPECT_TRUE(Pictures(editor).empty());

    // Enter on a rectangle: its picture goes in.
    dialogs.AnswerModal(
        [](QDialog& shown)
        {
            shown.setGeometry(kOtherRect);
            return lf::qt::mrOk;
        });
    keyboard.CtrlAlt('r');
    ASSERT_TRUE(PicturesBecome(editor, 1));
    EXPECT_EQ(Decoded(*Pictures(editor)[0]).size(), kOtherRect.size());
}

TEST_F(CaptureKeysOnX11, TheKeysWorkWithCapsLockAndNumLockOn)
{
    lf::qt::RichViewEdit& editor = EditSession();
    ASSERT_NO_FATAL_FAILURE(StartOtherProgram());
    struct SLocks
    {
        const char* name;
        std::vector<xcb_keysym_t> toggles;
        std::uint16_t mask; // the modifiers the locks set
    };
    const SLocks cases[] = {
        {"Caps Lock", {kCapsLock}, XCB_MOD_MASK_LOCK},
        {"Num Lock", {kNumLock}, kNumLockMask},
        {"both", {kCapsLock, kNumLock}, static_cast<std::uint16_t>(XCB_MOD_MASK_LOCK | kNumLockMask)}};
    std::size_t expected = 0;
    for (const SLocks& locks : cases)
    {
        SCOPED_TRACE(locks.name);
        for (const xcb_keysym_t lock : locks.toggles)
            keyboard.Type({lock});
        ASSERT_EQ(keyboard.Modifiers() & (XCB_MOD_MASK_LOCK | kNumLockMask), locks.mask);
        keyboard.CtrlAlt('d');
        ++expected;
        ASSERT_TRUE(PicturesBecome(editor, expected));
        for (const xcb_keysym_t lock : locks.toggles)
            keyboard.Type({lock});
    }
}

TEST_F(CaptureKeysOnX11, AKeyAnotherProgramHoldsIsLoggedAndLeftOutWhileTheOthersWork)
{
    Start();
    // Another program has Ctrl+Alt+C before the Edit session starts.
    ASSERT_TRUE(keyboard.Grab('c', kCtrlAlt));
    lf::qt::RichViewEdit& editor = EditSession();
    EXPECT_TRUE(LogHas("Tm_MainFrm::RegisterHotKeys - ERROR: Can't Registr Hot Key, group - 2!"));
    for (const int id : {0, 1, 3})
        EXPECT_FALSE(LogHas(lf::pictures::HotKeyRegistrationError(id))) << id;
    EXPECT_EQ(Probe().CaptureKeysHeld(), (std::set<int>{0, 1, 3}));

    ASSERT_NO_FATAL_FAILURE(StartOtherProgram());
    keyboard.CtrlAlt('d');
    ASSERT_TRUE(PicturesBecome(editor, 1U));
    // Ctrl+Alt+C reaches the program that holds it, and Lernfold inserts nothing.
    keyboard.CtrlAlt('c');
    ASSERT_TRUE(QTest::qWaitFor([&] { return keyboard.ReceivedPressOf('c'); }, 5000));
    QApplication::processEvents();
    EXPECT_EQ(Pictures(editor).size(), 1U);
    keyboard.CtrlAlt('w');
    ASSERT_TRUE(PicturesBecome(editor, 2U));
    EXPECT_EQ(Decoded(*Pictures(editor)[1]).size(), kOtherRect.size());
}

TEST_F(CaptureKeysOnX11, TheServerGetsTheKeysBackForAnotherPhaseAndWhenTheWindowGoes)
{
    // Held with every combination of the locks, so they work whichever lock is on.
    EditSession();
    for (const char letter : {'d', 'w', 'c', 'r'})
        EXPECT_EQ(CombinationsHeld(letter), 4) << letter;

    Trigger("CloseBook1");
    OpenBook(lf::test::OneQuestion("Only?"), EPhase::Review);
    StartSession();
    for (const char letter : {'d', 'w', 'c', 'r'})
        EXPECT_EQ(CombinationsHeld(letter), 0) << letter;

    Trigger("CloseBook1");
    EditSession();
    EXPECT_EQ(CombinationsHeld('d'), 4);
    windows.reset();
    for (const char letter : {'d', 'w', 'c', 'r'})
        EXPECT_EQ(CombinationsHeld(letter), 0) << letter;
}

} // namespace
