// The capture keys' grab and release rules through the real window, with the window system's keys
// replaced by a recording double: which keys are taken and given back, in which order, by which
// session; a key that cannot be had is logged and left out while the others work; nothing is given
// back before the first registration; everything is given back when the main window goes.
#include "mainwindow/rules/PictureRules.h"
#include "platform/qt/GlobalKeys.h"
#include "platform/qt/RichViewEdit.h"
#include "tests/mainwindow/MainWindowTestSupport.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace
{

using lf::test::MainWindowHarness;

// What the double was asked, one line a call: "grab 0 D", "release 3", and "press 1" for a key pressed.
using CallLog = std::vector<std::string>;

class RecordingGlobalKeys final : public lf::qt::GlobalKeys
{
public:
    RecordingGlobalKeys(std::shared_ptr<CallLog> calls, std::set<int> refused, std::set<int> refusedLater)
        : m_calls(std::move(calls)), m_refused(std::move(refused)), m_refusedLater(std::move(refusedLater))
    {
    }

    bool Grab(int id, char letter) override
    {
        m_calls->push_back("grab " + std::to_string(id) + " " + letter);
        if (m_refused.count(id) > 0)
            return false;
        m_held.insert(id);
        // A desktop that answers later turns the key down after the registration returned.
        if (m_refusedLater.count(id) > 0)
            QMetaObject::invokeMethod(
                qApp,
                [this, id]
                {
                    m_held.erase(id);
                    Refused(id);
                },
                Qt::QueuedConnection);
        return true;
    }
    void Release(int id) override
    {
        m_calls->push_back("release " + std::to_string(id));
        m_held.erase(id);
    }
    bool Holds(int id) const override { return m_held.count(id) > 0; }

    // The user presses Ctrl+Alt and the key's letter: only a held key reaches the program.
    void Press(int id)
    {
        if (m_held.count(id) > 0)
            Pressed(id);
    }

private:
    std::shared_ptr<CallLog> m_calls;
    std::set<int> m_refused;
    std::set<int> m_refusedLater;
    std::set<int> m_held;
};

enum class EStep
{
    EditSession,   // Start Session in the Edit phase
    ReviewSession, // Start Session in the Review phase
    PressDesktop,  // Ctrl+Alt+D
    PressWindow,   // Ctrl+Alt+W
    PressClient,   // Ctrl+Alt+C
    Busy,          // the main window's updating flag set, as during a long pass over the book
    Idle,          // and cleared again
    CloseWindow,   // the main window goes
};

struct SCase
{
    const char* name;
    std::vector<EStep> steps;
    std::set<int> refused;          // keys the window system will not give
    std::set<int> refusedLater;     // keys it gives and then takes back (an asynchronous desktop)
    CallLog calls;                  // what the window system was asked, in order
    std::vector<int> refusedLogged; // the ids whose registration error is in the log
    std::size_t pictures;           // pictures in the question at the end (before the window goes)
};

// gtest names a case by its name, not by its bytes.
void PrintTo(const SCase& c, std::ostream* out)
{
    *out << c.name;
}

const CallLog kGrabAll = {"grab 0 D", "grab 1 W", "grab 2 C", "grab 3 R"};
const CallLog kReleaseAll = {"release 0", "release 1", "release 2", "release 3"};

CallLog Joined(std::initializer_list<CallLog> parts)
{
    CallLog all;
    for (const CallLog& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

class CaptureKeys : public testing::TestWithParam<SCase>, public MainWindowHarness
{
protected:
    void SetUp() override
    {
        calls = std::make_shared<CallLog>();
        const SCase& c = GetParam();
        lf::qt::SetGlobalKeysFactory(
            [this, c](QWidget*)
            {
                auto keys = std::make_unique<RecordingGlobalKeys>(calls, c.refused, c.refusedLater);
                double_ = keys.get();
                ++made;
                return keys;
            });
    }
    void TearDown() override { lf::qt::SetGlobalKeysFactory({}); }

    void Session(EPhase phase)
    {
        OpenBook(lf::test::OneQuestion("Only?"), phase);
        StartSession();
    }
    std::size_t Pictures()
    {
        lf::qt::RichViewEdit* editor = Probe().ActiveRichEdit();
        if (!editor || Storage().GetPhase() != EPhase::Edit)
            return 0;
        std::size_t count = 0;
        for (const lf::SRichItem& item : editor->Document().content.items)
            count += item.IsPicture() ? 1 : 0;
        return count;
    }

    std::shared_ptr<CallLog> calls;
    RecordingGlobalKeys* double_ = nullptr;
    int made = 0;
};

TEST_P(CaptureKeys, AreTakenAndGivenBackAsTheSessionsAndTheWindowSay)
{
    const SCase& c = GetParam();
    std::size_t pictures = 0;
    for (const EStep step : c.steps)
    {
        switch (step)
        {
        case EStep::EditSession:
            Session(EPhase::Edit);
            break;
        case EStep::ReviewSession:
            Session(EPhase::Review);
            break;
        case EStep::PressDesktop:
        case EStep::PressWindow:
        case EStep::PressClient:
            ASSERT_NE(double_, nullptr) << "a key pressed before any was taken";
            double_->Press(step == EStep::PressDesktop ? 0 : step == EStep::PressWindow ? 1 : 2);
            QApplication::processEvents();
            break;
        case EStep::Busy:
        case EStep::Idle:
            Probe().SetUpdating(step == EStep::Busy);
            break;
        case EStep::CloseWindow:
            pictures = Pictures();
            windows.reset();
            break;
        }
        QApplication::processEvents();
    }
    if (Started())
        pictures = Pictures();

    EXPECT_EQ(*calls, c.calls);
    for (int id = 0; id <= 3; ++id)
    {
        const bool logged =
            std::find(c.refusedLogged.begin(), c.refusedLogged.end(), id) != c.refusedLogged.end();
        EXPECT_EQ(LogHas(lf::pictures::HotKeyRegistrationError(id)), logged) << "id " << id;
    }
    EXPECT_EQ(pictures, c.pictures);
    // The window system's keys are asked for once, at the first registration.
    EXPECT_EQ(made, calls->empty() ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Table, CaptureKeys,
    testing::Values(
        SCase{"AnEditSessionTakesTheFourKeysInOrder", {EStep::EditSession}, {}, {}, kGrabAll, {}, 0},
        SCase{"AKeyPressedInsertsACapture",
              {EStep::EditSession, EStep::PressDesktop, EStep::PressDesktop},
              {},
              {},
              kGrabAll,
              {},
              2},
        SCase{"ARefusedKeyIsLoggedAndLeftOutWhileTheOthersWork",
              {EStep::EditSession, EStep::PressWindow, EStep::PressDesktop},
              {1},
              {},
              kGrabAll,
              {1},
              1},
        SCase{"AKeyPressedDuringALongPassInsertsNothing",
              {EStep::EditSession, EStep::Busy, EStep::PressDesktop, EStep::Idle, EStep::PressDesktop},
              {},
              {},
              kGrabAll,
              {},
              1},
        SCase{
            "EveryKeyRefusedIsLoggedById", {EStep::EditSession}, {0, 1, 2, 3}, {}, kGrabAll, {0, 1, 2, 3}, 0},
        SCase{"AKeyTheDesktopTurnsDownLaterIsLoggedToo",
              {EStep::EditSession, EStep::PressClient, EStep::PressDesktop},
              {},
              {2},
              kGrabAll,
              {2},
              1},
        SCase{"NothingIsGivenBackBeforeTheFirstRegistration",
              {EStep::ReviewSession, EStep::CloseWindow},
              {},
              {},
              {},
              {},
              0},
        SCase{"ASessionOfAnotherPhaseGivesThemBack",
              {EStep::EditSession, EStep::ReviewSession},
              {},
              {},
              Joined({kGrabAll, kReleaseAll}),
              {},
              0},
        SCase{"AnotherEditSessionGivesThemBackAndTakesThemAgain",
              {EStep::EditSession, EStep::EditSession},
              {2},
              {},
              Joined({kGrabAll, kReleaseAll, kGrabAll}),
              {2},
              0},
        SCase{"TheEndOfTheMainWindowGivesThemBack",
              {EStep::EditSession, EStep::PressDesktop, EStep::CloseWindow},
              {},
              {},
              Joined({kGrabAll, kReleaseAll}),
              {},
              1},
        SCase{"AfterAnotherPhaseTheWindowGivesThemBackOnceMore",
              {EStep::EditSession, EStep::ReviewSession, EStep::CloseWindow},
              {},
              {},
              Joined({kGrabAll, kReleaseAll, kReleaseAll}),
              {},
              0}),
    [](const testing::TestParamInfo<SCase>& info) { return std::string(info.param.name); });

} // namespace
