// Whatever the Edit phase offers to type into is kept: for every question style and kind, a question made
// as a user makes one (File > New Book from a Flash session, New Question of the kind), keys typed at once
// after each pane opens and text typed into every field the pane shows, the book saved, closed and
// opened again: each field shows its text again. A pane with nothing to keep takes no keys.
#include "mainwindow/frame/MainfrmProbe.h"
#include "model/items/Datatypes.h"
#include "model/items/Datatypes_Kinds.h"
#include "platform/qt/RichViewEdit.h"
#include "tests/mainwindow/MainWindowTestSupport.h"
#include "tests/mainwindow/TypedFields.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace
{

using lf::test::FieldKey;
using lf::test::SerialWord;
using lf::test::ShownTextFields;
using lf::test::TakesText;
using lf::test::TextOf;

struct SStyleCase
{
    const char* name;
    EQuestionStyle style;
    const char* menuItem; // the entry of the style button's menu
};

struct SKindCase
{
    const char* name;
    EQuestionType kind;
    const char* menuItem; // the entry of the New Question menu
};

void PrintTo(const SStyleCase& style, std::ostream* out)
{
    *out << style.name;
}
void PrintTo(const SKindCase& kind, std::ostream* out)
{
    *out << kind.name;
}

constexpr SStyleCase kStyles[] = {
    {"Flashcard", EQuestionStyle::Flashcard, "FlashcardMenuItem"},
    {"FlashcardPlus", EQuestionStyle::FlashcardPlus, "FlashcardPlusMenuItem"},
    {"MultipleChoice", EQuestionStyle::MultipleChoice, "MultipleChoiceMenuItem"},
    {"Moodle", EQuestionStyle::Moodle, "MoodleMenuItem"},
};

constexpr SKindCase kKinds[] = {
    {"MultipleChoice", EQuestionType::qtMultipleChoice, "MultipleChoice1"},
    {"TrueFalse", EQuestionType::qtTrueFalse, "TrueFalse1"},
    {"Description", EQuestionType::qtDescription, "Description1"},
    {"Essay", EQuestionType::qtEssay, "Essay1"},
    {"ShortAnswer", EQuestionType::qtShortAnswer, "ShortAnswer1"},
    {"Matching", EQuestionType::qtMatching, "Matching1"},
    {"Calculated", EQuestionType::qtCalculated, "Calculated1"},
    {"Numerical", EQuestionType::qtNumerical, "Numerical1"},
    {"RandomShortAnswerMatching", EQuestionType::qtRandomShortAnswerMatching, "RandomShortAnswerMatching1"},
    {"Embedded", EQuestionType::qtEmbedded, "EmbeddedanswersCloze1"},
};

using Case = std::tuple<SStyleCase, SKindCase>;

const char* const kViewButtons[] = {"m_QuestionBtn", "m_AnswerBtn", "m_ExplainBtn"};

class EditedTextKept : public testing::TestWithParam<Case>, public lf::test::MainWindowHarness
{
protected:
    EditedTextKept() : MainWindowHarness(EClock::Fake) {}

    void ChooseStyle(const char* menuItem)
    {
        for (QAction* action : Probe().ViewModePopupMenu()->actions())
            if (action->objectName() == menuItem)
                return action->trigger();
        ADD_FAILURE() << "no style " << menuItem;
    }

    // The fields of the pane on show that take typing, in the order the pane holds them.
    std::vector<QWidget*> PaneFields() { return ShownTextFields(*Child<QWidget>("m_pQuestionPane"), Main()); }
    // Types into a field as the user does after a click into it: the whole text selected, then the keys;
    // a field that takes only numbers gets digits.
    void TypeInto(QWidget* field, int serial)
    {
        QApplication::setActiveWindow(&Main());
        field->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
        const auto replaceWith = [field](const QString& text)
        {
            if (auto* line = qobject_cast<QLineEdit*>(field))
                line->selectAll();
            else
                QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field, text);
        };
        replaceWith(SerialWord("Kept", serial));
        if (!TextOf(field).contains(SerialWord("Kept", serial)))
            replaceWith(QString::number(70 + serial));
    }
};

} // namespace

TEST_P(EditedTextKept, EveryFieldOfEveryPaneKeepsWhatWasTyped)
{
    const auto& [style, kind] = GetParam();
    // The Moodle style makes questions of every kind; the style under test is chosen afterwards.
    OpenBook(lf::test::ThreeQuestions, EPhase::Flash);
    StartSession();
    ChooseStyle("MoodleMenuItem");
    Main().resize(1100, 800);
    Trigger("NewBook1");
    ASSERT_EQ(Storage().GetPhase(), EPhase::Edit);
    auto* newQuestion = Main().findChild<QMenu*>("m_pAddNewQuestionPopupMenu");
    ASSERT_NE(newQuestion, nullptr);
    for (QAction* action : newQuestion->actions())
        if (action->objectName() == kind.menuItem)
            action->trigger();
    CBaseItem* made = Items().GetCurrentItem();
    ASSERT_EQ(made->GetQuestionType(), kind.kind);
    const auto id = made->GetID();
    ChooseStyle(style.menuItem);
    if (style.style != EQuestionStyle::Moodle && kind.kind != EQuestionType::qtMultipleChoice)
    {
        // The other styles leave every kind but multiple choice out of the sequence: the question never
        // shows there, so it offers nothing to type into.
        EXPECT_FALSE(made->IsInSequence());
        EXPECT_NE(Items().GetCurrentItem(), made);
        return;
    }

    // What each field was given, by view, field name and occurrence.
    std::map<std::string, QString> typed;
    int serial = 0;
    for (const char* view : kViewButtons)
    {
        if (!Shows(view))
            continue;
        Click(view);
        const std::vector<QWidget*> fields = PaneFields();
        // The editing commands act on an editor the user sees, or on none.
        lf::qt::RichViewEdit* active = Probe().ActiveRichEdit();
        EXPECT_TRUE(!active || active->isVisibleTo(&Main()))
            << view << ": " << active->objectName().toStdString();
        // Keys typed at once go to the control with the focus: they must land where the user sees them.
        QWidget* focused = QApplication::focusWidget();
        if (focused && TakesText(focused))
        {
            QTest::keyClicks(focused, SerialWord("Kept", ++serial));
            typed[FieldKey(view, focused, fields)] = TextOf(focused);
        }
        for (QWidget* field : fields)
            if (field != focused)
            {
                TypeInto(field, ++serial);
                typed[FieldKey(view, field, fields)] = TextOf(field);
            }
        // Back into the field the pane opened in, where the user goes on writing after the next switch.
        if (focused && focused->isVisibleTo(&Main()))
            focused->setFocus(Qt::MouseFocusReason);
    }

    dialogs.AnswerSave(BookPath("Kinds"));
    Click("m_SaveBtn");
    Trigger("CloseBook1");
    OpenBookFile("Kinds.lnf", EPhase::Edit);
    StartSession();
    ASSERT_TRUE(Items().First());
    while (Items().GetCurrentItem()->GetID() != id)
        ASSERT_TRUE(Items().Next());
    Probe().SetActiveView(EView::Question, CViewParts::All(), true);

    std::map<std::string, QString> shown;
    for (const char* view : kViewButtons)
    {
        if (!Shows(view))
            continue;
        Click(view);
        const std::vector<QWidget*> fields = PaneFields();
        for (QWidget* field : fields)
            shown[FieldKey(view, field, fields)] = TextOf(field);
    }
    for (const auto& [field, text] : typed)
        EXPECT_EQ(shown[field].toStdString(), text.toStdString()) << field;
}

INSTANTIATE_TEST_SUITE_P(StylesAndKinds, EditedTextKept,
                         testing::Combine(testing::ValuesIn(kStyles), testing::ValuesIn(kKinds)),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });
