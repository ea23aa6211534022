// The study clock dialog: limits of the spin boxes, OK and Clear and Cancel on the collection's clock.
#include "mainwindow/dialogs/Timerfrm.h"

#include "model/collection/Itemsarray.h"
#include "tests/model/BookBuilder.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <string>

namespace
{

class TimerfrmTest : public ::testing::Test
{
protected:
    // The dialog is bound to the collection before the constructor body runs, so it sees the
    // cleared collection in the Test phase from the first call on.
    TimerfrmTest() : dialog(items)
    {
        items.Clear();
        items.SetCurrentMode(EPhase::Test, false);
    }

    // Looks a control up by its object name; the result is null when no child has that name, and
    // every caller dereferences it.
    template <class T> T* Control(const char* name)
    {
        return dialog.findChild<T*>(QString::fromLatin1(name));
    }
    void SetTime(int h, int m, int s)
    {
        Control<QSpinBox>("m_hour")->setValue(h);
        Control<QSpinBox>("m_minute")->setValue(m);
        Control<QSpinBox>("m_sec")->setValue(s);
    }
    QString Label(const char* name) { return Control<QLabel>(name)->text(); }

    // Declared first, so it is built before, and destroyed after, the collection and the dialog.
    lf::test::BookEnvironment env;
    CItemsArray2 items;
    Tm_TimerFrm dialog;
};

} // namespace

TEST_F(TimerfrmTest, SpinBoxesStopAtNineHoursFiftyNineMinutesFiftyNineSeconds)
{
    // Each box clamps on its own: 12 h, 75 min and 99 s become 9, 59 and 59, which is 32400 + 3540
    // + 59 = 35999 s.
    SetTime(12, 75, 99);
    EXPECT_EQ(dialog.GetSeconds(), 35999u);
    // Negative values clamp to zero in each box.
    SetTime(-1, -1, -1);
    EXPECT_EQ(dialog.GetSeconds(), 0u);
}

TEST_F(TimerfrmTest, OkStartsTheWholeLimitFromNowAndZeroSwitchesItOff)
{
    env.system.tick = 50'000;
    // The tick is in milliseconds: started at 1000 with the tick at 50000, the clock has run 49 s
    // of its 600.
    items.SetTimer(true, true, 1000, 600); // 49 s used already
    dialog.FormShow();
    // 2 min 5 s is 125 s, and OK takes all 125 from now, not 125 less the 49 s already used.
    SetTime(0, 2, 5);
    Control<QRadioButton>("m_pDownRadioButton")->setChecked(true);
    Control<QPushButton>("m_OkBtn")->click();
    EXPECT_EQ(dialog.result(), Tm_TimerFrm::kOk);
    EXPECT_TRUE(items.IsTimerOn());
    EXPECT_FALSE(items.IsTimerShowingElapsed());
    EXPECT_EQ(items.GetTimerLimit(), 125u);
    EXPECT_EQ(items.GetTimerText(true), "0:02:05");

    dialog.FormShow();
    EXPECT_EQ(Label("m_pInitialTimeSetStr"), "0:02:05");
    EXPECT_FALSE(Control<QLabel>("m_pTimeLeftStr")->isHidden());
    EXPECT_TRUE(Control<QRadioButton>("m_pDownRadioButton")->isChecked());
    // A limit of zero set with OK switches the clock off.
    SetTime(0, 0, 0);
    Control<QPushButton>("m_OkBtn")->click();
    EXPECT_FALSE(items.IsTimerOn());

    dialog.FormShow();
    EXPECT_EQ(Label("m_pInitialTimeSetStr"), "Off");
    EXPECT_TRUE(Control<QLabel>("m_pTimeLeftLabel")->isHidden());
    EXPECT_TRUE(Control<QLabel>("m_pTimeLeftStr")->isHidden());
}

TEST_F(TimerfrmTest, CancelAfterClearPutsTheLimitBack)
{
    // Started at the current tick, so none of the 90 s is used and the time left reads 0:01:30.
    items.SetTimer(true, false, env.system.tick, 90);
    dialog.FormShow();
    EXPECT_EQ(Label("m_pTimeLeftStr"), "0:01:30");
    SetTime(1, 2, 3);
    // Clear zeroes the boxes and stops the collection's clock at once, before any OK or Cancel.
    Control<QPushButton>("btn_ReZero")->click();
    EXPECT_EQ(dialog.GetSeconds(), 0u);
    EXPECT_FALSE(items.IsTimerOn());
    EXPECT_EQ(Label("m_pInitialTimeSetStr"), "Off");

    dialog.reject(); // Cancel, Esc and the close box
    EXPECT_EQ(dialog.result(), Tm_TimerFrm::kCancel);
    EXPECT_TRUE(items.IsTimerOn());
    EXPECT_EQ(items.GetTimerLimit(), 90u);
}

TEST_F(TimerfrmTest, TimeLeftIsEmptyOutsideTheTestPhase)
{
    items.SetCurrentMode(EPhase::Review, false);
    items.SetTimer(true, true, env.system.tick, 90);
    dialog.FormShow();
    EXPECT_EQ(Label("m_pInitialTimeSetStr"), "0:01:30");
    EXPECT_EQ(Label("m_pTimeLeftStr"), "");
    // The clock was set with the second flag true, which the dialog shows as counting up.
    EXPECT_TRUE(Control<QRadioButton>("m_pUpRadioButton")->isChecked());
}

// Enter is OK, as in the other dialogs, from each of the three boxes where the limit is typed: the limit
// typed is taken and the dialog closes.
TEST_F(TimerfrmTest, EnterInEveryTimeBoxIsOk)
{
    // Three boxes times two keys make six rounds, each begun with the clock off and the boxes at
    // zero.
    for (const char* box : {"m_hour", "m_minute", "m_sec"})
        for (const Qt::Key enter : {Qt::Key_Return, Qt::Key_Enter})
        {
            SCOPED_TRACE(std::string(box) + (enter == Qt::Key_Return ? " Return" : " Enter"));
            items.StopTimer();
            SetTime(0, 0, 0);
            dialog.show();
            dialog.activateWindow();
            // Key clicks go to the focused widget, which takes keys only once the dialog is the
            // active window.
            ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
            auto* spin = Control<QSpinBox>(box);
            spin->setFocus(Qt::TabFocusReason);
            // Selecting the box's text lets the typed 7 replace its value.
            spin->selectAll();
            QTest::keyClicks(QApplication::focusWidget(), "7");
            // The keypad's Enter carries the keypad modifier, as a real keypad key does.
            QTest::keyClick(QApplication::focusWidget(), enter,
                            enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(dialog.result(), Tm_TimerFrm::kOk);
            EXPECT_EQ(spin->value(), 7);
            EXPECT_TRUE(items.IsTimerOn());
            // A 7 in the hour box gives 7 × 3600 = 25200 s.
            EXPECT_EQ(dialog.GetSeconds(), std::string(box) == "m_hour"     ? 7u * 3600
                                           : std::string(box) == "m_minute" ? 7u * 60
                                                                            : 7u);
            // Hidden so the next round's show starts the dialog again.
            dialog.hide();
        }
}
