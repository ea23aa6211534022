// The small choice windows: the selector list's rows, keys and results, the zoom preview's sizes, the
// scale dialog's setter and getter, the help window's close, the key filter of the Custom spin edits, and
// the base of the dialogs that fill themselves on showing.
#include "mainwindow/dialogs/Helpfrm.h"
#include "mainwindow/dialogs/Scalefrm.h"
#include "mainwindow/dialogs/Selectorlistfrm.h"
#include "mainwindow/dialogs/SpinKeyFilter.h"
#include "mainwindow/dialogs/Zoomfrm.h"
#include "model/support/Array.h"
#include "platform/qt/RichView.h"
#include "windows/dialogs/FormDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>
#include <gtest/gtest.h>

#include <vector>

namespace
{

// Tests, with GoogleTest, the small choice dialogs by driving their child widgets, found by object
// name or type, and comparing the results, choices and sizes they report. The selector fixture
// gives the dialog its choices before the first FormShow, and each test then sends key events to
// the list or calls the dialog directly. The zoom, scale and help tests build their dialog inside
// the test, and the scale dialog is reused across cases, so each call has to override the previous
// state. A small subclass of TFormDialog counts FormShow calls and records every result passed to
// done, so the tests can see when the base fills the dialog and how it closes.
class SelectorList : public testing::Test
{
protected:
    // SetChoices has to come before FormShow so that the first showing has the two strings to
    // build rows from.
    SelectorList()
    {
        choices.Add("Paris");
        choices.Add("A partner long enough to need several lines in the list, because it names the whole "
                    "of a river, its sources, its towns and its mouth into the sea far away");
        selector.SetChoices(&choices);
        selector.FormShow();
    }
    // The list is looked up by its object name on every call, so the name here has to match the
    // one the dialog gives its list.
    QListWidget& List() { return *selector.findChild<QListWidget*>("m_pListBox"); }

    // Members are destroyed in reverse order, so the selector goes before the array it was given a
    // pointer to.
    CStringArray choices;
    Tm_pSelectorListFrm selector;
};

TEST_F(SelectorList, RowsFollowTheChoicesWithTheFirstSelected)
{
    ASSERT_EQ(List().count(), 2);
    EXPECT_EQ(List().currentRow(), 0);
    EXPECT_EQ(selector.toolTip().toStdString(), "Paris");
    EXPECT_EQ(selector.size(), QSize(342, 368));
    EXPECT_TRUE(selector.windowFlags() & Qt::FramelessWindowHint);
    // The long choice wraps: its row is several lines tall.
    const int shortRow = List().item(0)->sizeHint().height();
    const int longRow = List().item(1)->sizeHint().height();
    EXPECT_EQ(shortRow, selector.MeasureRow("Paris"));
    // With a short row of 19 pixels, the long row must be at least 2 * 16 + 3 = 35 pixels.
    EXPECT_GE(longRow, 2 * (shortRow - 3) + 3);
    selector.FormHide();
    selector.FormShow(); // the choices were forgotten when it hid: the rows stay as they are
    EXPECT_EQ(List().count(), 2);
}

TEST_F(SelectorList, KeysChooseOrCancel)
{
    // The row is made current before the key is pressed, and a null choice stands for the long
    // second string, which is not repeated in the table.
    const struct
    {
        int key;
        int row;
        int result;
        const char* choice;
    } cases[] = {{Qt::Key_Return, 0, 1, "Paris"},
                 {Qt::Key_Space, 1, 1, nullptr},
                 {Qt::Key_Enter, 0, 1, "Paris"},
                 {Qt::Key_Escape, 0, 2, ""}};
    for (const auto& c : cases)
    {
        // The result is reset in every round, so a case cannot pass on the result left by the one
        // before.
        selector.setResult(0);
        List().setCurrentRow(c.row);
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        QApplication::sendEvent(&List(), &press);
        EXPECT_EQ(selector.result(), c.result) << c.key;
        // After Space on row 1 the choice is the second string, and after Escape it is empty with
        // result 2.
        EXPECT_EQ(selector.GetChoice(), c.choice ? std::string(c.choice) : choices[1]) << c.key;
    }
}

TEST_F(SelectorList, DoubleClickWithoutASelectedRowDoesNothing)
{
    // Clearing the selection may leave the current row from showing in place, so this expects
    // choosing to go by the selection alone.
    List().clearSelection();
    selector.setResult(0);
    selector.ChooseSelected();
    EXPECT_EQ(selector.result(), 0);
    EXPECT_EQ(selector.GetChoice(), "");
}

TEST(ZoomDialog, PreviewTakesTwelvePointsTimesThePercentage)
{
    const struct
    {
        int percent;
        int points;
    } cases[] = {{150, 18}, {20, 2}, {1000, 120}, {75, 9}, {100, 12}};
    for (const auto& c : cases)
    {
        Tm_pZoomFrm zoom;
        zoom.SetPercent(c.percent);
        zoom.FormShow();
        EXPECT_EQ(zoom.Preview().Document().styles.textStyles.at(0).size, c.points) << c.percent;
        EXPECT_EQ(zoom.Preview().Document().ItemCount(), 3);
        EXPECT_EQ(zoom.GetPercent(), c.percent);
    }
}

TEST(ZoomDialog, SpinChangeTicksCustomAndRedraws)
{
    Tm_pZoomFrm zoom;
    zoom.SetPercent(50);
    zoom.FormShow();
    // Setting the spin value alone makes GetPercent return it, and 300 % gives 12 * 3 = 36 points.
    zoom.CustomValueSpinEdit().setValue(300);
    EXPECT_EQ(zoom.GetPercent(), 300);
    EXPECT_EQ(zoom.Preview().Document().styles.textStyles.at(0).size, 36);
}

TEST(ScaleDialog, SetScaleTicksTheButtonOrCustomAndGetScaleReadsIt)
{
    Tm_pScaleFrm scale;
    const struct
    {
        int percent;
        int spin;
    } cases[] = {{25, 100}, {200, 100}, {90, 90}, {1000, 1000}};
    for (const auto& c : cases)
    {
        // One dialog serves every case, so each SetScale must replace whatever the previous case
        // ticked.
        scale.SetScale(c.percent, false, false, {});
        EXPECT_EQ(scale.CustomValueSpinEdit().value(), c.spin) << c.percent;
        // Both outputs start opposite to the expected values, so the checks show that GetScale
        // writes them.
        int percent = -1;
        bool checked = true;
        scale.GetScale(percent, checked);
        EXPECT_EQ(percent, c.percent);
        EXPECT_FALSE(checked);
        EXPECT_FALSE(scale.IsCheckBoxShown());
    }
    scale.SetScale(50, true, true, "Only pictures without a size");
    EXPECT_TRUE(scale.IsCheckBoxShown());
    EXPECT_EQ(scale.CheckBoxCaption(), "Only pictures without a size");
    int percent = 0;
    bool checked = false;
    scale.GetScale(percent, checked);
    EXPECT_EQ(percent, 50);
    EXPECT_TRUE(checked);
}

// Unlike the Zoom dialog's, the custom number leaves the ticked button alone: with 50 % ticked, OK gives 50.
TEST(ScaleDialog, ChangingTheCustomNumberKeepsTheTickedPercentage)
{
    Tm_pScaleFrm scale;
    scale.SetScale(50, false, false, {});
    scale.CustomValueSpinEdit().setFocus();
    // Selecting all first lets the typed "80" replace the value instead of being appended to it.
    scale.CustomValueSpinEdit().selectAll();
    QTest::keyClicks(&scale.CustomValueSpinEdit(), "80");
    ASSERT_EQ(scale.CustomValueSpinEdit().value(), 80);
    // OK closes with result 1, yet the ticked 50 % still decides the scale.
    scale.findChild<QPushButton*>("m_OkBtn")->click();
    EXPECT_EQ(scale.result(), 1);
    int percent = 0;
    bool checked = false;
    scale.GetScale(percent, checked);
    EXPECT_EQ(percent, 50);

    // With Custom ticked the number is the scale.
    scale.findChild<QRadioButton*>("m_Custom_RadioButton")->click();
    scale.CustomValueSpinEdit().setValue(120);
    scale.GetScale(percent, checked);
    EXPECT_EQ(percent, 120);
}

TEST(ScaleDialog, NothingTickedKeepsTheCallersPercent)
{
    Tm_pScaleFrm scale;
    // Only the percent is checked here; a fresh dialog leaves it at the caller's 64.
    int percent = 64;
    bool checked = true;
    scale.GetScale(percent, checked);
    EXPECT_EQ(percent, 64);
}

TEST(HelpWindow, CloseAndEscAnswerOne)
{
    Tm_pHelpFrm help;
    EXPECT_EQ(help.windowTitle().toStdString(), "Help");
    // Both the Close button and reject give result 1; setting 0 in between shows that reject
    // writes 1 again.
    help.findChild<QPushButton*>("m_pCloseBtn")->click();
    EXPECT_EQ(help.result(), 1);
    help.setResult(0);
    help.reject();
    EXPECT_EQ(help.result(), 1);
}

TEST(CustomSpinEdit, KeyFilterPassesDigitsAndTheFewSigns)
{
    // Digits, backspace, percent, apostrophe and period pass the filter, while letters, signs,
    // space, comma and accented letters do not.
    for (const char32_t ch : {U'0', U'9', U'\b', U'%', U'\'', U'.'})
        EXPECT_TRUE(IsCustomSpinChar(ch)) << static_cast<int>(ch);
    for (const char32_t ch : {U'a', U'Z', U'-', U'+', U' ', U',', U'\u00e9'})
        EXPECT_FALSE(IsCustomSpinChar(ch)) << static_cast<int>(ch);

    // Typed into the zoom dialog's spin edit: "9" arrives, a letter does not.
    Tm_pZoomFrm zoom;
    // The key events go straight to the spin box's inner line edit, found by its type.
    QLineEdit* edit = zoom.CustomValueSpinEdit().findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    edit->clear();
    for (const auto& [key, text] :
         {std::pair{Qt::Key_9, "9"}, std::pair{Qt::Key_A, "a"}, std::pair{Qt::Key_5, "5"}})
    {
        // Each press carries both the key and its text, and the three presses leave "95".
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString::fromLatin1(text));
        QApplication::sendEvent(edit, &press);
    }
    EXPECT_EQ(edit->text().toStdString(), "95");
}

// A dialog on the shared base that counts how often it is filled and records every close.
class CountingFormDialog : public TFormDialog
{
public:
    // Passed to the base as the result that Esc and the close box give.
    static constexpr int kClosed = 7;

    CountingFormDialog() : TFormDialog(kClosed, nullptr) {}
    // Counts the call instead of filling, so the tests see exactly when the base asks for a
    // filling.
    void FormShow() override { ++fillings; }
    // Records the result and then forwards it, so the base still closes the dialog and stores the
    // result.
    void done(int result) override
    {
        closes.push_back(result);
        TFormDialog::done(result);
    }

    int fillings = 0;
    std::vector<int> closes;
};

TEST(FormDialog, FillsOnEveryShowingByTheProgramButNotWhenTheWindowSystemShowsItAgain)
{
    CountingFormDialog dialog;
    // Construction alone does not fill the dialog; each show after a hide does.
    EXPECT_EQ(dialog.fillings, 0);
    dialog.show();
    EXPECT_EQ(dialog.fillings, 1);
    dialog.hide();
    dialog.show();
    EXPECT_EQ(dialog.fillings, 2);

    // As the window system delivers it (sendEvent would mark it as coming from the program).
    QShowEvent restored;
    // The event is marked as coming from the window system and is delivered through notify, so the
    // base sees it as spontaneous and does not fill.
    QSpontaneKeyEvent::setSpontaneous(&restored);
    QApplication::instance()->notify(&dialog, &restored);
    EXPECT_EQ(dialog.fillings, 2);
    QShowEvent fromCode;
    QApplication::sendEvent(&dialog, &fromCode);
    EXPECT_EQ(dialog.fillings, 3);
}

TEST(FormDialog, KeepsTheSizeOfItsFormWithoutAHelpButton)
{
    struct SizedDialog : CountingFormDialog
    {
        SizedDialog()
        {
            setWindowFlag(Qt::WindowContextHelpButtonHint, true);
            resize(123, 45);
            // resize comes first because the fixed minimum and maximum are taken from the current
            // size; the call also clears the help button flag set above.
            FixToFormSize();
        }
    } dialog;
    EXPECT_EQ(dialog.minimumSize(), QSize(123, 45));
    EXPECT_EQ(dialog.maximumSize(), QSize(123, 45));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowContextHelpButtonHint));
}

TEST(FormDialog, EscAndTheCloseBoxCloseWithTheFixedResultThroughDone)
{
    CountingFormDialog dialog;
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), CountingFormDialog::kClosed);

    dialog.show();
    // The result is set to 0 first, so the next check proves that close writes kClosed again.
    dialog.setResult(0);
    EXPECT_TRUE(dialog.close()); // the close box
    EXPECT_EQ(dialog.result(), CountingFormDialog::kClosed);
    // Both Esc and the close box went through done with kClosed, so two equal entries are
    // recorded.
    EXPECT_EQ(dialog.closes, (std::vector<int>{CountingFormDialog::kClosed, CountingFormDialog::kClosed}));
}

} // namespace
