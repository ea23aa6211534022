// Screen capture through the real window and the real screen: a window drawing a known pattern is
// captured through the region-selection window and lands in the question as a PNG named "Captured
// screen" with its display size, one Undo step; the capture keys' registration by phase, and a key that
// another command holds. The suite runs this on the offscreen platform; the same program runs under Xvfb
// on the X11 platform (see tests/mainwindow/CMakeLists.txt), where the window in front is told by
// _NET_ACTIVE_WINDOW.
#include "mainwindow/rules/PictureRules.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/qt/ScreenCapture.h"
#include "tests/mainwindow/EditorPictures.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/support/qt/RecordingDesktop.h"
#include "windows/dialogs/Selectionfrm.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTest>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <ostream>
#include <set>
#include <string>

namespace
{

using lf::test::MainWindowHarness;

// A 400 x 300 window: its left half red, its right half blue, a green 20 x 20 square in its top-left
// corner.
class CPatternWindow : public QWidget
{
public:
    CPatternWindow()
    {
        setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        setGeometry(60, 80, 400, 300);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(0, 0, 200, 300, Qt::red);
        painter.fillRect(200, 0, 200, 300, Qt::blue);
        painter.fillRect(0, 0, 20, 20, Qt::green);
    }
};

// The pattern's colour at a point of a picture of it.
void ExpectPattern(const QImage& image)
{
    ASSERT_EQ(image.size(), QSize(400, 300));
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::green));
    EXPECT_EQ(image.pixelColor(100, 150), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(300, 150), QColor(Qt::blue));
    EXPECT_EQ(image.pixelColor(399, 299), QColor(Qt::blue));
}

bool OnX11()
{
    return QGuiApplication::platformName() == QStringLiteral("xcb");
}

class Capture : public testing::Test, public MainWindowHarness
{
protected:
    lf::qt::RichViewEdit& EditSession()
    {
        OpenBook(lf::test::OneQuestion("Only?"), EPhase::Edit);
        StartSession();
        lf::qt::RichViewEdit* editor = Probe().ActiveRichEdit();
        EXPECT_NE(editor, nullptr);
        editor->setPlainText(QStringLiteral("Look: "));
        QTextCursor cursor = editor->textCursor();
        cursor.movePosition(QTextCursor::End);
        editor->setTextCursor(cursor);
        return *editor;
    }
    void ShowPattern()
    {
        pattern.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&pattern));
        pattern.raise();
        // The window system shows the pattern on the screen (not only in the window's own buffer).
        ASSERT_TRUE(QTest::qWaitFor(
            [&]
            {
                const QImage shown =
                    lf::qt::GrabScreenRect(pattern.geometry()).convertToFormat(QImage::Format_RGB32);
                return shown.size() == QSize(400, 300) && shown.pixelColor(5, 5) == QColor(Qt::green) &&
                       shown.pixelColor(300, 150) == QColor(Qt::blue);
            },
            5000));
    }
    // Answers the region-selection window with the pattern's rectangle.
    void SelectPattern()
    {
        dialogs.AnswerModal(
            [this](QDialog& shown)
            {
                EXPECT_EQ(shown.windowTitle().toStdString(), "Capture selected region");
                shown.setGeometry(pattern.geometry());
                return lf::qt::mrOk;
            });
    }
    // Waits for the keyboard focus to be in widget; the widget that has it otherwise.
    static testing::AssertionResult FocusComesTo(QWidget& widget)
    {
        if (QTest::qWaitFor([&] { return QApplication::focusWidget() == &widget; }, 5000))
            return testing::AssertionSuccess();
        QWidget* focused = QApplication::focusWidget();
        return testing::AssertionFailure()
               << "the focus is in "
               << (focused ? focused->metaObject()->className() + (" " + focused->objectName().toStdString())
                           : std::string("no widget"));
    }
    static std::vector<const lf::SRichItem*> Pictures(lf::qt::RichViewEdit& editor)
    {
        return lf::test::PicturesOf(editor);
    }
    static QImage Decoded(const lf::SRichItem& item)
    {
        return QImage::fromData(QByteArray::fromRawData(item.picture.data.data(),
                                                        static_cast<qsizetype>(item.picture.data.size())))
            .convertToFormat(QImage::Format_RGB32);
    }
    // The capture keys registered now, by their letters.
    std::set<std::string> CaptureKeys()
    {
        std::set<std::string> keys;
        for (const int id : Probe().CaptureKeysHeld())
            keys.insert(std::string(1, lf::pictures::CaptureHotKeyLetter(id)));
        return keys;
    }
    // A capture key pressed, as the window system reports it; a key not held fails the test.
    void PressCaptureKey(const char* letter)
    {
        for (const int id : Probe().CaptureKeysHeld())
            if (lf::pictures::CaptureHotKeyLetter(id) == letter[0])
            {
                Probe().OnHotKey(id);
                return;
            }
        ADD_FAILURE() << "no capture key " << letter;
    }

    CPatternWindow pattern;
};

TEST_F(Capture, ARegionAtTwentyFivePercentGoesInAsOnePngShownSmallerAndOneUndoTakesItOut)
{
    lf::qt::RichViewEdit& editor = EditSession();
    ShowPattern();
    SelectPattern();
    Trigger("m_pSelectedRange25MenuItem");
    EXPECT_TRUE(Main().isVisible());
    EXPECT_EQ(dialogs.modalWindows, (std::vector<std::string>{"TCSelectionFrm"}));

    const auto pictures = Pictures(editor);
    ASSERT_EQ(pictures.size(), 1U);
    EXPECT_EQ(pictures[0]->name, "Captured screen");
    EXPECT_EQ(pictures[0]->picture.format, "png");
    EXPECT_EQ(pictures[0]->width, 100);
    EXPECT_EQ(pictures[0]->height, 75);
    ExpectPattern(Decoded(*pictures[0]));
    EXPECT_EQ(editor.toPlainText().left(6).toStdString(), "Look: ");

    Trigger("m_UndoBtn");
    EXPECT_TRUE(Pictures(editor).empty());
    EXPECT_EQ(editor.toPlainText().toStdString(), "Look: ");
}

TEST_F(Capture, AFullSizeRegionKeepsItsOwnSizeAndACancelledSelectionInsertsNothing)
{
    lf::qt::RichViewEdit& editor = EditSession();
    ShowPattern();
    dialogs.AnswerModal(lf::qt::mrCancel);
    Trigger("SelectedRectangle1");
    EXPECT_TRUE(Pictures(editor).empty());

    SelectPattern();
    Trigger("SelectedRectangle1");
    const auto pictures = Pictures(editor);
    ASSERT_EQ(pictures.size(), 1U);
    EXPECT_LT(pictures[0]->width, 1); // shown at its own size
    ExpectPattern(Decoded(*pictures[0]));
}

TEST_F(Capture, TheDesktopIsTakenWhole)
{
    lf::qt::RichViewEdit& editor = EditSession();
    ShowPattern();
    Trigger("Desktop1");
    const auto pictures = Pictures(editor);
    ASSERT_EQ(pictures.size(), 1U);
    const QImage desktop = Decoded(*pictures[0]);
    EXPECT_EQ(desktop.size(), lf::qt::DesktopRect().size());
    ExpectPattern(desktop.copy(pattern.geometry()));
}

TEST_F(Capture, TheKeysAreRegisteredForAnEditSessionOnlyAndDoNothingOnTheIntroScreen)
{
    lf::qt::RichViewEdit& editor = EditSession();
    EXPECT_EQ(CaptureKeys(), (std::set<std::string>{"C", "D", "R", "W"}));

    // The intro screen: the region key shows no selection window and inserts nothing.
    Probe().SetActiveView(EView::Intro, CViewParts(), false);
    PressCaptureKey("R");
    EXPECT_TRUE(dialogs.modalWindows.empty());
    EXPECT_TRUE(Pictures(editor).empty());

    // A session of another phase releases them.
    CloseBookDroppingChanges();
    OpenBook(lf::test::OneQuestion("Only?"), EPhase::Review);
    StartSession();
    EXPECT_TRUE(CaptureKeys().empty());
}

TEST_F(Capture, AKeyAnotherCommandHoldsIsLoggedAndTheOthersStay)
{
    Start();
    auto* holder = new QAction(&Main());
    holder->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    EditSession();
    EXPECT_TRUE(LogHas("Tm_MainFrm::RegisterHotKeys - ERROR: Can't Registr Hot Key, group - 2!"));
    EXPECT_FALSE(LogHas("group - 0!"));
    EXPECT_EQ(CaptureKeys(), (std::set<std::string>{"D", "R", "W"}));
}

// When the window system reports the hiding of the windows: while the capture still runs (its event pumps
// see it), or only once the capture is over, together with the window shown again (a busy X server, which
// pumps that pass nothing stand for).
enum class EHidingReported
{
    DuringTheCapture,
    WithTheShowingAgain,
};

std::string HidingName(EHidingReported hiding)
{
    return hiding == EHidingReported::DuringTheCapture ? "HidingReportedDuringTheCapture"
                                                       : "HidingReportedWithTheShowingAgain";
}

void PrintTo(EHidingReported hiding, std::ostream* out)
{
    *out << HidingName(hiding);
}

class CaptureFocus : public Capture, public testing::WithParamInterface<EHidingReported>
{
protected:
    CaptureFocus()
    {
        if (GetParam() == EHidingReported::WithTheShowingAgain)
            silentPumps.emplace();
    }
    std::optional<lf::test::RecordingDesktop> silentPumps;
};

TEST_P(CaptureFocus, AfterACaptureTheFocusIsBackInTheEditorSoCtrlZAndUndoTakeThePictureOut)
{
    lf::qt::RichViewEdit& editor = EditSession();
    Main().activateWindow();
    editor.setFocus();
    ASSERT_TRUE(FocusComesTo(editor));

    // The desktop from the menu; Ctrl+Z goes where the keyboard's keys go.
    Trigger("Desktop1");
    ASSERT_EQ(Pictures(editor).size(), 1U);
    ASSERT_TRUE(FocusComesTo(editor));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(Pictures(editor).empty());
    EXPECT_EQ(editor.toPlainText().toStdString(), "Look: ");

    // A rectangle; the Undo button acts on the field with the focus.
    dialogs.AnswerModal(
        [](QDialog& shown)
        {
            shown.setGeometry(10, 10, 40, 30);
            return lf::qt::mrOk;
        });
    Trigger("SelectedRectangle1");
    ASSERT_EQ(Pictures(editor).size(), 1U);
    ASSERT_TRUE(FocusComesTo(editor));
    Trigger("m_UndoBtn");
    EXPECT_TRUE(Pictures(editor).empty());
}

INSTANTIATE_TEST_SUITE_P(
    , CaptureFocus, testing::Values(EHidingReported::DuringTheCapture, EHidingReported::WithTheShowingAgain),
    [](const testing::TestParamInfo<EHidingReported>& info) { return HidingName(info.param); });

TEST_F(Capture, TheWindowInFrontIsTakenWhereTheWindowSystemTellsWhichItIs)
{
    lf::qt::RichViewEdit& editor = EditSession();
    ShowPattern();
    if (OnX11())
    {
        // Without a window manager the test tells the X server which window is in front, as one would.
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        ASSERT_NE(x11, nullptr);
        xcb_connection_t* connection = x11->connection();
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
        const char* name = "_NET_ACTIVE_WINDOW";
        xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        ASSERT_NE(atom, nullptr);
        const auto window = static_cast<xcb_window_t>(pattern.winId());
        xcb_change_property(connection, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_WINDOW, 32, 1,
                            &window);
        std::free(atom);
        xcb_flush(connection);
        const std::optional<lf::qt::SForegroundWindow> front = lf::qt::ForegroundWindow();
        ASSERT_TRUE(front.has_value());
        EXPECT_EQ(front->client, pattern.geometry());
    }
    else
    {
        EXPECT_FALSE(lf::qt::ForegroundWindow().has_value());
    }
    // The client-area key: the pattern in front is taken; where nothing is known, nothing goes in.
    PressCaptureKey("C");
    const auto pictures = Pictures(editor);
    if (!OnX11())
    {
        EXPECT_TRUE(pictures.empty());
        return;
    }
    ASSERT_EQ(pictures.size(), 1U);
    EXPECT_EQ(pictures[0]->name, "Captured screen");
    ExpectPattern(Decoded(*pictures[0]));
}

} // namespace
