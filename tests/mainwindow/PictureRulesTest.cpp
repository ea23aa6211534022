// The widget-free rules of the picture tools: sizes, saved file names, when a capture goes in, and the
// capture keys' registration.
#include "mainwindow/rules/PictureRules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

using lf::pictures::SSize;

TEST(PictureRules, ScalingTakesTheNaturalSize)
{
    // A 400 x 300 picture shown at 200 x 150, scaled by 50 percent: from the natural size.
    EXPECT_EQ(lf::pictures::ScaledSize({400, 300}, 50), (SSize{200, 150}));
    EXPECT_EQ(lf::pictures::ScaledSize({401, 301}, 50), (SSize{200, 150}));
    EXPECT_EQ(lf::pictures::ScaledSize({400, 300}, 150), (SSize{600, 450}));
}

TEST(PictureRules, ACaptureBelowOneHundredPercentGetsADisplaySize)
{
    EXPECT_EQ(lf::pictures::CaptureDisplaySize({400, 300}, 25), (SSize{100, 75}));
    EXPECT_EQ(lf::pictures::CaptureDisplaySize({400, 300}, 75), (SSize{300, 225}));
    EXPECT_EQ(lf::pictures::CaptureDisplaySize({400, 300}, 100), (SSize{}));
    EXPECT_EQ(lf::pictures::CaptureDisplaySize({400, 300}, 0), (SSize{}));
}

TEST(PictureRules, SavedPicturesNeverTakeAnExistingName)
{
    std::set<std::string> files = {"/p/img77.1.png", "/p/img77.2.png"};
    const auto exists = [&files](const std::string& name) { return files.count(name) != 0; };
    const std::string prefix = lf::pictures::SavedPicturePrefix(77) + ".";
    std::vector<std::string> written;
    for (const char* extension : {"png", "png", "jpg"})
    {
        const std::string name = lf::pictures::GetNextFileName("/p/", prefix, extension, exists);
        EXPECT_EQ(files.count(name), 0U) << name;
        files.insert(name);
        written.push_back(name);
    }
    EXPECT_EQ(written, (std::vector<std::string>{"/p/img77.3.png", "/p/img77.4.png", "/p/img77.1.jpg"}));
}

TEST(PictureRules, ACaptureGoesInOnlyWhileTheEditPhaseShowsAPane)
{
    using lf::pictures::ECaptureKind;
    EXPECT_TRUE(lf::pictures::CaptureGoesIntoQuestion(EPhase::Edit, EView::Question));
    EXPECT_TRUE(lf::pictures::CaptureGoesIntoQuestion(EPhase::Edit, EView::Explanation));
    EXPECT_FALSE(lf::pictures::CaptureGoesIntoQuestion(EPhase::Edit, EView::Intro));
    EXPECT_FALSE(lf::pictures::CaptureGoesIntoQuestion(EPhase::Test, EView::Question));
    EXPECT_FALSE(lf::pictures::CaptureGoesIntoQuestion(EPhase::None, EView::Question));
    EXPECT_EQ(lf::pictures::CaptureKindOfHotKey(2), ECaptureKind::ClientArea);
    EXPECT_EQ(lf::pictures::CaptureKindOfHotKey(4), std::nullopt);
    EXPECT_EQ(lf::pictures::CaptureKindOfHotKey(-1), std::nullopt);
    EXPECT_EQ(std::string({lf::pictures::CaptureHotKeyLetter(0), lf::pictures::CaptureHotKeyLetter(1),
                           lf::pictures::CaptureHotKeyLetter(2), lf::pictures::CaptureHotKeyLetter(3)}),
              "DWCR");
}

TEST(PictureRules, AKeyThatCannotBeRegisteredIsLoggedAndTheOthersStay)
{
    std::set<int> held;
    std::vector<std::string> log;
    lf::pictures::CCaptureHotKeys keys([&held](int id) { return id != 2 && held.insert(id).second; },
                                       [&held](int id) { held.erase(id); },
                                       [&log](const std::string& line) { log.push_back(line); });
    // Nothing is released before the first registration.
    keys.UnregisterHotKeys();
    EXPECT_FALSE(keys.HasRegistered());
    keys.RegisterHotKeys(true);
    EXPECT_EQ(held, (std::set<int>{0, 1, 3}));
    EXPECT_EQ(log, (std::vector<std::string>{
                       "Tm_MainFrm::RegisterHotKeys - ERROR: Can't Registr Hot Key, group - 2!"}));
    // A new Edit session registers again after releasing: no key is lost.
    keys.RegisterHotKeys(true);
    EXPECT_EQ(held, (std::set<int>{0, 1, 3}));
    EXPECT_EQ(log.size(), 2U);
    keys.UnregisterHotKeys();
    EXPECT_TRUE(held.empty());
}

} // namespace

TEST(PictureRules, TheItemsASelectionCoversLeaveOutItemsItOnlyTouches)
{
    // Items: text "abc" (ends at 4), a picture (ends at 1), text "de" (ends at 3).
    const std::vector<int> ends = {4, 1, 3};
    const std::vector<bool> text = {true, false, true};
    struct SCase
    {
        int startItem, startOffset, endItem, endOffset;
        std::optional<std::pair<int, int>> range;
    };
    const SCase cases[] = {
        {0, 1, 2, 3, std::make_pair(0, 2)}, // everything
        {0, 4, 2, 3, std::make_pair(1, 2)}, // starts at the end of "abc"
        {0, 2, 2, 1, std::make_pair(0, 1)}, // ends at the start of "de"
        {0, 4, 2, 1, std::make_pair(1, 1)}, // just the picture
        {1, 1, 2, 1, std::nullopt},         // after the picture, before "de": nothing
        {2, 3, 0, 1, std::make_pair(0, 2)}, // bounds given backwards
        {0, 1, 3, 0, std::nullopt},         // a bound outside the items
    };
    for (const SCase& c : cases)
        EXPECT_EQ(
            lf::pictures::SelectedItemRange(c.startItem, c.startOffset, c.endItem, c.endOffset, ends, text),
            c.range)
            << c.startItem << ":" << c.startOffset << "-" << c.endItem << ":" << c.endOffset;
}
