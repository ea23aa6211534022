// The edit frames as the main window finds them: their defaults and panel heights, the controls they
// describe, and the Alt+digit and Ctrl+digit keys acting on their controls.
#include "editing/frames/Answerframes.h"
#include "editing/frames/Feedbackframes.h"
#include "editing/frames/FrameFactory.h"
#include "editing/frames/Headerframe.h"
#include "editing/frames/Playerframe.h"

#include "ui_Calculatededitanswerframe.h"
#include "ui_Essayeditfeedbackframe.h"
#include "ui_Headereditquestionframe.h"
#include "ui_Matchingeditanswerframe.h"
#include "ui_Multichoiceeditanswerframe.h"
#include "ui_Multichoicev3editanswerframe.h"
#include "ui_Numericaleditanswerframe.h"
#include "ui_Randomshortanswermatchingeditanswerframe.h"
#include "ui_Shortanswereditanswerframe.h"
#include "ui_Truefalseeditanswerframe.h"

#include "model/support/Prefs.h"
#include "platform/qt/RichViewEdit.h"
#include "tests/editing/frames/FakeMedia.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QIcon>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{

// Builds an Alt-only key whose code is the character code of the digit, 0x30 plus the digit, so
// Alt(3) gives 0x33; nothing limits the digit, and Alt(10) would give 0x3A, which is not a digit
// code.
SShortcutKey Alt(int digit)
{
    return {1, 0, 0, static_cast<std::uint16_t>(0x30 + digit)};
}
// Same as Alt but with only the Ctrl flag set, so Ctrl(1) gives {0, 1, 0, 0x31}.
SShortcutKey Ctrl(int digit)
{
    return {0, 1, 0, static_cast<std::uint16_t>(0x30 + digit)};
}

// Shows a frame as an active window, so that focus moves as it does for the user.
void ShowActive(QWidget& frame)
{
    frame.show();
    QApplication::setActiveWindow(&frame);
    // A failed wait ends only this helper, since gtest assertions return from the function they
    // sit in; the calling test goes on, and its focus checks then fail instead.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
}

QWidget* Focused()
{
    // Qt returns null here when no widget has focus, so a comparison with a control fails instead
    // of matching.
    return QApplication::focusWidget();
}

TEST(EditFrames, TrueFalseAltFocusesAndCtrlSwitchesBackAndForth)
{
    TCTrueFalseEditAnswerFrame frame;
    ShowActive(frame);
    // The combo box starts at "False"; the steps below rely on that to show the toggle in both
    // directions.
    QComboBox* combo = frame.Form().m_pTrueFalseComboBox;
    ASSERT_EQ(combo->currentText(), "False");

    EXPECT_TRUE(frame.HandleShortcutKey(Alt(1)));
    EXPECT_EQ(Focused(), combo);
    // Clearing focus first lets the Ctrl+1 check below show that the value key also moves focus to
    // the combo box, not merely that focus stayed there.
    combo->clearFocus();

    // Each Ctrl+1 flips the combo between "False" and "True" and focuses it.
    EXPECT_TRUE(frame.HandleShortcutKey(Ctrl(1)));
    EXPECT_EQ(combo->currentText(), "True");
    EXPECT_EQ(Focused(), combo);
    EXPECT_TRUE(frame.HandleShortcutKey(Ctrl(1)));
    EXPECT_EQ(combo->currentText(), "False");
    // Alt and Ctrl together: the frame stops after focusing.
    EXPECT_TRUE(frame.HandleShortcutKey({1, 1, 0, 0x31}));
    EXPECT_EQ(combo->currentText(), "False");
    // A digit with no control behind it in this frame is refused with false, so the caller can
    // pass the key on.
    EXPECT_FALSE(frame.HandleShortcutKey(Alt(2)));
}

TEST(EditFrames, MultiChoiceGradeKeyTogglesTheSlotAndClearsAPenalty)
{
    TCMultiChoiceEditAnswerFrame frame;
    ShowActive(frame);
    QComboBox* grade = frame.Form().m_pGrade3ComboBox;
    // 41 grades are listed here, against 21 in the short-answer frame below; the index checked
    // further on depends on this list.
    ASSERT_EQ(grade->count(), 41);
    grade->setCurrentText("50 %");

    // From a grade other than "0%", Ctrl+3 sets slot 3 to "0%", and from "0%" it sets "100 %":
    // here 50 % goes to 0%, then up to 100 %. "0%" has no space while the other entries do, so
    // each comparison must keep its own spelling.
    EXPECT_TRUE(frame.HandleShortcutKey(Ctrl(3)));
    EXPECT_EQ(grade->currentText(), "0%");
    EXPECT_EQ(Focused(), grade);
    EXPECT_TRUE(frame.HandleShortcutKey(Ctrl(3)));
    EXPECT_EQ(grade->currentText(), "100 %");

    // A negative grade, "-50 %" at index 32, counts as a set grade too, so one Ctrl+3 brings it to
    // "0%" instead of "100 %".
    grade->setCurrentText("-50 %");
    ASSERT_EQ(grade->currentIndex(), 32);
    EXPECT_TRUE(frame.HandleShortcutKey(Ctrl(3)));
    EXPECT_EQ(grade->currentText(), "0%");
    // Other slots are untouched.
    EXPECT_EQ(frame.Form().m_pGrade2ComboBox->currentText(), "0%");

    // Alt moves focus to the rich editor of that slot's answer, here slot 4.
    EXPECT_TRUE(frame.HandleShortcutKey(Alt(4)));
    EXPECT_EQ(Focused(), frame.Form().m_pAnswer4RVE);
}

TEST(EditFrames, GradeButtonsSetTheirSlot)
{
    TCShortAnswerEditAnswerFrame frame;
    // The frame is never shown here; QTest sends the clicks to the buttons directly. A grade
    // button changes only its own slot: slot 2's 100 % button leaves slot 1 at "0%", and slot 2's
    // none button puts it back to "0%".
    QTest::mouseClick(frame.Form().m_pGrade1002Btn, Qt::LeftButton);
    EXPECT_EQ(frame.Form().m_pGrade2ComboBox->currentText(), "100 %");
    EXPECT_EQ(frame.Form().m_pGrade1ComboBox->currentText(), "0%");
    QTest::mouseClick(frame.Form().m_pGradeNone2Btn, Qt::LeftButton);
    EXPECT_EQ(frame.Form().m_pGrade2ComboBox->currentText(), "0%");
    EXPECT_EQ(frame.Form().m_pGrade5ComboBox->count(), 21);
}

TEST(EditFrames, CalculatedGradeKeysLeaveTheFocus)
{
    TCCalculatedEditAnswerFrame frame;
    ShowActive(frame);
    auto& form = frame.Form();
    // The calculated frame has a single grade combo starting at "100 %", and its grade keys set
    // values without taking focus from the tolerance field.
    ASSERT_EQ(form.m_pGradeComboBox->currentText(), "100 %");
    form.m_pToleranceStr->setFocus();

    // Ctrl+1 sets "0%" and Ctrl+2 sets "100 %" instead of toggling one slot as the choice frames
    // do; Ctrl+3 is refused with false.
    EXPECT_TRUE(frame.HandleShortcutKey(Ctrl(1)));
    EXPECT_EQ(form.m_pGradeComboBox->currentText(), "0%");
    EXPECT_EQ(Focused(), form.m_pToleranceStr);
    EXPECT_TRUE(frame.HandleShortcutKey(Ctrl(2)));
    EXPECT_EQ(form.m_pGradeComboBox->currentText(), "100 %");
    EXPECT_EQ(Focused(), form.m_pToleranceStr);
    EXPECT_FALSE(frame.HandleShortcutKey(Ctrl(3)));

    // Alt keys reach controls across the page, here the format dropdown for 6 and the unit
    // description for 9.
    EXPECT_TRUE(frame.HandleShortcutKey(Alt(6)));
    EXPECT_EQ(Focused(), form.m_pFormatDropdownList);
    EXPECT_TRUE(frame.HandleShortcutKey(Alt(9)));
    EXPECT_EQ(Focused(), form.m_pUnitDescriptionStr);
}

TEST(EditFrames, CalculatedKeyForAHiddenPageIsAnsweredWithoutMovingTheFocus)
{
    TCCalculatedEditAnswerFrame frame;
    ShowActive(frame);
    // Hiding the first panel and showing the second switches the page the user sees; Alt+1 is
    // still claimed with true, yet focus stays on the Calculate button.
    frame.m_pViewPanel->hide();
    frame.m_pViewPanelPage2->show();
    frame.Form().m_pCalculateBtn->setFocus();
    EXPECT_TRUE(frame.HandleShortcutKey(Alt(1)));
    EXPECT_EQ(Focused(), frame.Form().m_pCalculateBtn);
}

TEST(EditFrames, NumericalAlt6And7ReachTheUnitWhereShortAnswerHasNone)
{
    TCNumericalEditAnswerFrame numerical;
    ShowActive(numerical);
    // In the numerical frame Alt+6 and Alt+7 go to the unit's value and description fields, and
    // Alt+2 to the second answer.
    EXPECT_TRUE(numerical.HandleShortcutKey(Alt(6)));
    EXPECT_EQ(Focused(), numerical.Form().m_pUnitValueStr);
    EXPECT_TRUE(numerical.HandleShortcutKey(Alt(7)));
    EXPECT_EQ(Focused(), numerical.Form().m_pUnitDescriptionStr);
    EXPECT_TRUE(numerical.HandleShortcutKey(Alt(2)));
    EXPECT_EQ(Focused(), numerical.Form().m_pAnswer2);
    // The first frame is hidden before the next one is made the active window.
    numerical.hide();

    TCShortAnswerEditAnswerFrame shortAnswer;
    ShowActive(shortAnswer);
    shortAnswer.Form().m_pAnswer1->setFocus();
    // The short-answer frame has no unit, so Alt+6 is refused and focus stays on the first answer.
    EXPECT_FALSE(shortAnswer.HandleShortcutKey(Alt(6)));
    EXPECT_EQ(Focused(), shortAnswer.Form().m_pAnswer1);
}

TEST(EditFrames, MatchingAndPlainChoiceKeys)
{
    TCMatchingEditAnswerFrame matching;
    ShowActive(matching);
    // In the matching frame Ctrl moves focus to the slot's answer field instead of changing a
    // grade, and Alt moves it to the slot's question editor.
    EXPECT_TRUE(matching.HandleShortcutKey(Ctrl(5)));
    EXPECT_EQ(Focused(), matching.Form().m_pAnswer5Str);
    EXPECT_TRUE(matching.HandleShortcutKey(Alt(2)));
    EXPECT_EQ(Focused(), matching.Form().m_pQuestion2RVE);
    matching.hide();

    TCMultiChoiceV3EditAnswerFrame plain;
    ShowActive(plain);
    plain.Form().m_pAnswer1RVE->setFocus();
    // The plain-choice frame's Ctrl+digit ticks and unticks the slot's check box and leaves focus
    // on whatever had it.
    EXPECT_TRUE(plain.HandleShortcutKey(Ctrl(2)));
    EXPECT_TRUE(plain.Form().m_pGrade2CheckBox->isChecked());
    EXPECT_EQ(Focused(), plain.Form().m_pAnswer1RVE);
    EXPECT_TRUE(plain.HandleShortcutKey(Ctrl(2)));
    EXPECT_FALSE(plain.Form().m_pGrade2CheckBox->isChecked());
}

// Alt+0 and keypad digits go to no frame, whatever it is.
TEST(EditFrames, ZeroAndKeypadDigitsAreRefusedByEveryFrame)
{
    // The media back-end and prefs are declared before the frames, so they are built first and
    // destroyed after them; the header frame takes the prefs in its constructor.
    lf::test::FakeMediaBackend media;
    CPrefs prefs;
    // Held through the base type, so one loop calls every frame's key handler the same way.
    std::vector<std::unique_ptr<TCBaseEditAnswerFrame>> frames;
    frames.push_back(std::make_unique<TCTrueFalseEditAnswerFrame>());
    frames.push_back(std::make_unique<TCEssayEditFeedbackFrame>());
    frames.push_back(std::make_unique<TCShortAnswerEditAnswerFrame>());
    frames.push_back(std::make_unique<TCMatchingEditAnswerFrame>());
    frames.push_back(std::make_unique<TCMultiChoiceEditAnswerFrame>());
    frames.push_back(std::make_unique<TCNumericalEditAnswerFrame>());
    frames.push_back(std::make_unique<TCRandomShortAnswerMatchingEditAnswerFrame>());
    frames.push_back(std::make_unique<TCCalculatedEditAnswerFrame>());
    frames.push_back(std::make_unique<TCHeaderEditQuestionFrame>(prefs));
    frames.push_back(std::make_unique<TCMultiChoiceEditFeedbackFrame>());
    frames.push_back(std::make_unique<TCTrueFalseEditFeedbackFrame>());
    frames.push_back(std::make_unique<TCMultiChoiceV3EditAnswerFrame>());
    frames.push_back(std::make_unique<TCPlayerFrame>());
    // Each of the 13 frames gets 5 codes with Alt and again with Ctrl, 130 calls in all; 0x30 is
    // the digit-zero code and the other four are keypad digit codes.
    for (auto& frame : frames)
        for (std::uint16_t key : {0x30, 0x60, 0x61, 0x65, 0x69})
        {
            // The frame's object name and the key code go into the failure message, so a failure
            // shows which frame accepted which code.
            EXPECT_FALSE(frame->HandleShortcutKey({1, 0, 0, key}))
                << frame->objectName().toStdString() << key;
            EXPECT_FALSE(frame->HandleShortcutKey({0, 1, 0, key}))
                << frame->objectName().toStdString() << key;
        }
}

// One row per frame kind: a label for failure messages, a factory, the view panel's expected
// height at 430 pixels wide, and how many rich editors the frame reports.
struct PanelCase
{
    const char* name;
    // The factory takes the prefs so that the header frame, whose constructor needs them, fits the
    // same row shape; the other factories ignore the argument.
    std::function<std::unique_ptr<TCBaseEditAnswerFrame>(CPrefs&)> make;
    int height;
    int richEditors;
};

// How dark the drawn part of a picture is, from 0 (white or nothing drawn) to 1 (black).
double InkDarkness(const QImage& picture)
{
    // ink adds each pixel's darkness weighted by its opacity and cover adds the opacity alone, so
    // fully transparent pixels count for nothing and the empty background does not dilute the
    // result.
    double ink = 0;
    double cover = 0;
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
        {
            const QColor c = QColor::fromRgba(argb.pixel(x, y));
            const double alpha = c.alphaF();
            // Darkness is 1 minus luminance with the Rec. 709 weights: an opaque black pixel adds
            // 1 to ink and to cover, an opaque white one adds 0 to ink and 1 to cover, and the two
            // together give 0.5.
            ink += alpha * (1.0 - (0.2126 * c.redF() + 0.7152 * c.greenF() + 0.0722 * c.blueF()));
            cover += alpha;
        }
    // A picture with no opaque pixel has cover 0 and reports 0 instead of dividing by zero.
    return cover > 0 ? ink / cover : 0;
}

TEST(EditFrames, PageArrowsStandOutWhenEnabledAndFadeWhenDisabled)
{
    TCShortAnswerEditAnswerFrame frame;
    TCNumericalEditAnswerFrame units;
    // The page arrows of two frames: the question-group arrows and the numerical frame's
    // unit-number arrows.
    for (QAbstractButton* arrow : {static_cast<QAbstractButton*>(frame.Form().m_pQuestionGroupDec),
                                   static_cast<QAbstractButton*>(frame.Form().m_pQuestionGroupInc),
                                   static_cast<QAbstractButton*>(units.Form().m_pUnitNumberDec),
                                   static_cast<QAbstractButton*>(units.Form().m_pUnitNumberInc)})
    {
        const QIcon icon = arrow->icon();
        ASSERT_FALSE(icon.isNull()) << arrow->objectName().toStdString();
        // Both modes are drawn from the same icon at 16 pixels, so any difference comes from the
        // disabled rendering.
        const double enabled = InkDarkness(icon.pixmap(16, QIcon::Normal).toImage());
        const double disabled = InkDarkness(icon.pixmap(16, QIcon::Disabled).toImage());
        // The enabled arrow must be more dark than light, and the disabled one lighter by more
        // than 0.2 on the same scale.
        EXPECT_GT(enabled, 0.5) << arrow->objectName().toStdString();
        EXPECT_GT(enabled - disabled, 0.2) << arrow->objectName().toStdString();
    }
}

TEST(EditFrames, PanelHeightsAndRichEditors)
{
    lf::test::FakeMediaBackend media;
    CPrefs prefs;
    const std::vector<PanelCase> cases = {
        {"true/false", [](CPrefs&) { return std::make_unique<TCTrueFalseEditAnswerFrame>(); }, 281, 0},
        {"essay feedback", [](CPrefs&) { return std::make_unique<TCEssayEditFeedbackFrame>(); }, 108, 1},
        {"short answer", [](CPrefs&) { return std::make_unique<TCShortAnswerEditAnswerFrame>(); }, 615, 5},
        {"matching", [](CPrefs&) { return std::make_unique<TCMatchingEditAnswerFrame>(); }, 550, 5},
        {"multiple choice", [](CPrefs&) { return std::make_unique<TCMultiChoiceEditAnswerFrame>(); }, 787,
         10},
        {"numerical", [](CPrefs&) { return std::make_unique<TCNumericalEditAnswerFrame>(); }, 667, 5},
        {"random matching",
         [](CPrefs&) { return std::make_unique<TCRandomShortAnswerMatchingEditAnswerFrame>(); }, 38, 0},
        {"calculated", [](CPrefs&) { return std::make_unique<TCCalculatedEditAnswerFrame>(); }, 297, 1},
        {"header", [](CPrefs& p) { return std::make_unique<TCHeaderEditQuestionFrame>(p); }, 98, 0},
        {"choice feedback", [](CPrefs&) { return std::make_unique<TCMultiChoiceEditFeedbackFrame>(); }, 173,
         3},
        {"true/false feedback", [](CPrefs&) { return std::make_unique<TCTrueFalseEditFeedbackFrame>(); }, 169,
         2},
        {"plain choice", [](CPrefs&) { return std::make_unique<TCMultiChoiceV3EditAnswerFrame>(); }, 504, 5},
        {"player", [](CPrefs&) { return std::make_unique<TCPlayerFrame>(); }, 41, 0},
    };
    for (const PanelCase& row : cases)
    {
        const auto frame = row.make(prefs);
        // Fixing the width at 430 makes the heights below comparable; the height of 1000 leaves
        // room so the panel is not squeezed.
        frame->resize(430, 1000);
        frame->show();
        // Processing events lets the layout run after show, so the sizes below are read after
        // layout.
        QApplication::processEvents();
        // Heights are compared exactly, so any change to a form's layout shows up here; the width
        // may grow past 430 but not fall below it.
        EXPECT_EQ(frame->m_pViewPanel->height(), row.height) << row.name;
        EXPECT_GE(frame->m_pViewPanel->width(), 430) << row.name;
        EXPECT_EQ(static_cast<int>(frame->RichEditors().size()), row.richEditors) << row.name;
        // Every rich editor a frame reports must start editable and with the default style sheet.
        for (lf::qt::RichViewEdit* editor : frame->RichEditors())
        {
            EXPECT_FALSE(editor->isReadOnly()) << row.name;
            EXPECT_EQ(editor->Document().styles, lf::RichStyleSheet::Default()) << row.name;
        }
    }
}

// These are the values the forms set before any data arrives; texts are compared verbatim,
// spelling and trailing spaces included.
TEST(EditFrames, FormDefaultsUntilTheMainWindowFillsThem)
{
    CPrefs prefs;
    TCMultiChoiceEditAnswerFrame choice;
    EXPECT_EQ(choice.Form().m_pLetMultipleAnswersComboBox->currentText(), "One answer only");
    EXPECT_EQ(choice.Form().m_pNumberTypeComboBox->currentText(), "a., b., c., ...");
    EXPECT_EQ(choice.Form().m_pShuffleCheck->text(), "Shuffle the choices");
    EXPECT_EQ(choice.Form().m_pChoiceGroup5->title(), "Choice 5 ");
    // Of the four page buttons only Add starts enabled.
    EXPECT_FALSE(choice.Form().m_pQuestionGroupDec->isEnabled());
    EXPECT_TRUE(choice.Form().m_pQuestionGroupAdd->isEnabled());
    EXPECT_FALSE(choice.Form().m_pQuestionGroupDelete->isEnabled());
    EXPECT_FALSE(choice.Form().m_pQuestionGroupInc->isEnabled());

    TCShortAnswerEditAnswerFrame shortAnswer;
    EXPECT_EQ(shortAnswer.Form().m_pCaseSensitivityComboBox->currentText(), "No, case is unimportant");

    TCCalculatedEditAnswerFrame calculated;
    auto& calc = calculated.Form();
    EXPECT_EQ(calc.m_pToleranceStr->text(), "0.01");
    // The third tolerance type, at index 2.
    EXPECT_EQ(calc.m_pToleranceTypeDropdownList->itemText(2), "Geometric ");
    EXPECT_EQ(calc.m_pCorrctAnswerShowsDropdownList->currentText(), "2");
    EXPECT_EQ(calc.m_pFormatDropdownList->currentText(), "decimals");
    EXPECT_TRUE(calc.m_pFormatDropdownList->isEditable());
    // 11 count entries, with "1" current.
    EXPECT_EQ(calc.m_pCountItemsList->count(), 11);
    EXPECT_EQ(calc.m_pCountItemsList->currentText(), "1");
    EXPECT_EQ(calc.m_pVariablesGrid->columnCount(), 2);
    EXPECT_EQ(calc.m_pVariablesGrid->rowCount(), 4);
    EXPECT_EQ(calc.m_pCalculateBtn->text(), "Calulate");
    // The second page and the answer page buttons both start hidden.
    EXPECT_TRUE(calculated.m_pViewPanelPage2->isHidden());
    EXPECT_TRUE(calc.m_pAnswerPageButtons->isHidden());

    TCRandomShortAnswerMatchingEditAnswerFrame random;
    // 9 entries, with "2" current.
    EXPECT_EQ(random.Form().m_pQuestionNumberComboBox->count(), 9);
    EXPECT_EQ(random.Form().m_pQuestionNumberComboBox->currentText(), "2");

    TCHeaderEditQuestionFrame header(prefs);
    EXPECT_EQ(header.Form().m_pDefaultQuestionGrade->text(), "1");
    EXPECT_EQ(header.Form().m_pPenaltyFactor->text(), "0.1");
    // The record prefix and extension are the ones the recorder's file names carry, as in
    // "Bio_123456_q_1.wav" in the header frame's tests.
    EXPECT_EQ(header.m_RecordPrefix, "q");
    EXPECT_EQ(header.m_RecordExt, ".wav");
}

// The factory gives each kind of frame the class that edits it; the player belongs to the question display.
TEST(EditFrames, TheFactoryMakesTheFrameOfEachKindAndNoneForThePlayer)
{
    CPrefs prefs;
    // Walks every kind whose value lies from 0 up to, but not including, Player's value.
    for (int k = 0; k < static_cast<int>(EEditFrame::Player); ++k)
    {
        const auto kind = static_cast<EEditFrame>(k);
        const std::unique_ptr<TCBaseEditAnswerFrame> frame = MakeEditFrame(kind, prefs);
        ASSERT_NE(frame, nullptr) << k;
        // Each frame reports back the kind it was made for.
        EXPECT_EQ(frame->Kind(), kind) << k;
    }
    // The player has no edit frame, so the factory returns null for it.
    EXPECT_EQ(MakeEditFrame(EEditFrame::Player, prefs), nullptr);
}

} // namespace

// The main window reads and fills a page slot by slot through the controls each frame describes: every
// control of a slot sits in that slot's own group, the unit's in the unit group, and the calculated
// answer's on its page.
TEST(EditFrames, DescribedControlsSitWhereTheyBelong)
{
    // Built by a lambda that is called at once, so the list can be const; these five frames lay
    // their answers out in slots.
    const std::vector<std::unique_ptr<TCBaseEditAnswerFrame>> paged = []
    {
        std::vector<std::unique_ptr<TCBaseEditAnswerFrame>> frames;
        frames.push_back(std::make_unique<TCMultiChoiceEditAnswerFrame>());
        frames.push_back(std::make_unique<TCMultiChoiceV3EditAnswerFrame>());
        frames.push_back(std::make_unique<TCShortAnswerEditAnswerFrame>());
        frames.push_back(std::make_unique<TCNumericalEditAnswerFrame>());
        frames.push_back(std::make_unique<TCMatchingEditAnswerFrame>());
        return frames;
    }();
    for (const auto& frame : paged)
    {
        const SFrameControls& controls = frame->Controls();
        // Every failure below carries the frame's class name.
        SCOPED_TRACE(frame->metaObject()->className());
        ASSERT_TRUE(controls.HasSlots());
        // Each of the kSlots slots needs a group box whose title ends with its one-based number
        // and a space: slot index 4 gives "5 ", as in "Choice 5 " above.
        for (std::size_t k = 0; k < SFrameControls::kSlots; ++k)
        {
            const SFrameControls::SAnswerSlot& slot = controls.answerSlots[k];
            ASSERT_NE(slot.group, nullptr) << k;
            EXPECT_TRUE(slot.group->title().endsWith(QString::number(k + 1) + " ")) << k;
            // A null entry is a control this frame kind does not use; each non-null one must sit
            // inside the slot's group.
            const QWidget* parts[] = {slot.richText, slot.plainText, slot.grade, slot.check,
                                      slot.feedback, slot.tolerance, slot.match};
            int used = 0;
            for (const QWidget* part : parts)
                if (part)
                {
                    ++used;
                    EXPECT_TRUE(slot.group->isAncestorOf(part))
                        << k << " " << part->objectName().toStdString();
                }
            // A slot with fewer than two controls fails.
            EXPECT_GE(used, 2) << k;
        }
    }

    TCNumericalEditAnswerFrame numerical;
    TCCalculatedEditAnswerFrame calculated;
    for (const TCBaseEditAnswerFrame* frame :
         {static_cast<TCBaseEditAnswerFrame*>(&numerical), static_cast<TCBaseEditAnswerFrame*>(&calculated)})
    {
        // The numerical and calculated frames both describe a unit group, and its value and name
        // fields must lie inside it.
        const SFrameControls::SUnit& unit = frame->Controls().unit;
        ASSERT_NE(unit.group, nullptr);
        EXPECT_TRUE(unit.group->isAncestorOf(unit.value));
        EXPECT_TRUE(unit.group->isAncestorOf(unit.name));
    }
    // The calculated answer's formula, grade, shows and feedback controls lie in its group and the
    // group lies on the answer page, while the variables grid and preview lie on the variables
    // page.
    const SFrameControls::SCalculatedAnswer& answer = calculated.Controls().calculated;
    for (const QWidget* part :
         {static_cast<const QWidget*>(answer.formula), static_cast<const QWidget*>(answer.grade),
          static_cast<const QWidget*>(answer.shows), static_cast<const QWidget*>(answer.feedback)})
        EXPECT_TRUE(answer.group->isAncestorOf(part)) << part->objectName().toStdString();
    EXPECT_TRUE(answer.answerPage->isAncestorOf(answer.group));
    EXPECT_TRUE(answer.variablesPage->isAncestorOf(answer.variables));
    EXPECT_TRUE(answer.variablesPage->isAncestorOf(answer.preview));
    // The true/false frame describes no slots.
    EXPECT_FALSE(TCTrueFalseEditAnswerFrame().Controls().HasSlots());
}
