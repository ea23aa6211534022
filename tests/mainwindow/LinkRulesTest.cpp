// Links without widgets: the jump twins of text styles, the words typing turns into links, the link
// dialog's proposals and refusals, recording names, and what following a link does with each target.
#include "mainwindow/rules/LinkRules.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{

namespace links = lf::links;
using lf::RichStyleSheet;

// --- Style twins ---

TEST(JumpStyle, IsABlueUnderlinedJumpCopyFoundOnceAndAppendedNonStandard)
{
    // Making style 0 bold gives it a look that no jump style of the default sheet shares, so
    // JumpStyleOf cannot reuse one and must append a twin.
    RichStyleSheet sheet = RichStyleSheet::Default();
    sheet.textStyles[0].bold = true; // a look no jump style of the sheet has
    const int before = sheet.TextStyleCount();
    // The twin is appended, so its index equals the count taken before the call; ASSERT stops the
    // test before a wrong index is used on the sheet.
    const int twin = links::JumpStyleOf(sheet, 0);
    ASSERT_EQ(twin, before);
    const lf::SRichTextStyle& style = sheet.textStyles[static_cast<std::size_t>(twin)];
    EXPECT_EQ(style.color, 0xFF0000u);
    EXPECT_TRUE(style.underline);
    EXPECT_TRUE(style.jump);
    // The twin keeps the source style's other attributes, here the bold set above, and is marked
    // non-standard.
    EXPECT_TRUE(style.bold);
    EXPECT_FALSE(style.standard);
    // The second time the same twin is found, and the twin of the twin is itself.
    EXPECT_EQ(links::JumpStyleOf(sheet, 0), twin);
    EXPECT_EQ(links::JumpStyleOf(sheet, twin), twin);
    // Two lookups of style 0 and one of the twin itself added exactly one style in all.
    EXPECT_EQ(sheet.TextStyleCount(), before + 1);
    // A default-constructed sheet has no styles, so style 0 does not exist and -1 is returned.
    RichStyleSheet empty;
    EXPECT_EQ(links::JumpStyleOf(empty, 0), -1);
}

TEST(ConvertURLStyle, GoesToTheJumpTwinAndBackToAPlainWindowTextStyle)
{
    RichStyleSheet sheet = RichStyleSheet::Default();
    // true asks for the link form of style 0; the result is a valid index whose style jumps and
    // has kJumpColour.
    const int link = links::ConvertURLStyle(sheet, 0, true);
    ASSERT_GE(link, 0);
    EXPECT_TRUE(sheet.textStyles[static_cast<std::size_t>(link)].jump);
    EXPECT_EQ(sheet.textStyles[static_cast<std::size_t>(link)].color, links::kJumpColour);
    // false turns the link style back: no jump, no underline, kPlainLinkColour, and the font of
    // style 0, the style the link came from.
    const int plain = links::ConvertURLStyle(sheet, link, false);
    ASSERT_GE(plain, 0);
    const lf::SRichTextStyle& back = sheet.textStyles[static_cast<std::size_t>(plain)];
    EXPECT_FALSE(back.jump);
    EXPECT_FALSE(back.underline);
    EXPECT_EQ(back.color, links::kPlainLinkColour);
    EXPECT_EQ(back.fontName, sheet.textStyles[0].fontName);
}

// --- Addresses typed ---

TEST(AddressWords, SeparatorsEndAWord)
{
    // Space, carriage return, tab, semicolon and comma each finish a typed word; the streamed code
    // point names a failing character.
    for (char32_t c : {U' ', U'\r', U'\t', U';', U','})
        EXPECT_TRUE(links::EndsAddressWord(c)) << static_cast<int>(c);
    // Characters that occur inside addresses do not end a word.
    for (char32_t c : {U'a', U'.', U'/', U':'})
        EXPECT_FALSE(links::EndsAddressWord(c)) << static_cast<int>(c);
}

TEST(AddressWords, TargetsOfTypedWords)
{
    struct SCase
    {
        const char* word;
        const char* target;
    };
    const SCase cases[] = {
        {"http://x.org", "http://x.org"},
        {"HTTPS://x.org/a?b=1", "HTTPS://x.org/a?b=1"},
        {"www.x.org", "www.x.org"},
        {"ftp://files.x.org", "ftp://files.x.org"},
        {"mailto:a@x.org", "mailto:a@x.org"},
        {"a@x.org", "mailto:a@x.org"},
        {"http://x.org.", "http://x.org"}, // the sentence's full stop is not part of it
        {"http://", ""},
        {"www.", ""},
        {"word", ""},
        {"a@b", ""},
        {"@x.org", ""},
        {"a@@x.org", ""},
        {"", ""},
    };
    // The word is streamed so that a failing row is identified.
    for (const SCase& c : cases)
        EXPECT_EQ(links::AddressTargetOf(c.word), c.target) << c.word;
}

// --- The link dialog ---

TEST(LinkDialogSetup, ProposalsOfEachModeWithAndWithoutASelection)
{
    const auto web = links::NewLinkSetup(false, false);
    EXPECT_EQ(web.link, "http://");
    EXPECT_EQ(web.shown, "New link");
    EXPECT_EQ(web.caption, "Edit Hyperlink");
    EXPECT_EQ(web.linkLabel, "Link:");
    EXPECT_EQ(web.shownLabel, "Display:");
    EXPECT_TRUE(web.shownEditable);

    // With a selection the display field shows "<selected>" and is locked.
    const auto voice = links::NewLinkSetup(true, true);
    EXPECT_EQ(voice.link, "<Press record button.>");
    EXPECT_EQ(voice.shown, "<selected>");
    EXPECT_EQ(voice.caption, "Edit Voice File");
    EXPECT_EQ(voice.linkLabel, "Voice File:");
    EXPECT_FALSE(voice.shownEditable);
    EXPECT_EQ(links::NewLinkSetup(true, false).shown, "New voice");

    // The third flag marks a picture, whose display is "<image>" and locked; an edited link that
    // is no picture keeps its display text.
    const auto picture = links::EditLinkSetup("http://x.org", "", true, false);
    EXPECT_EQ(picture.shown, "<image>");
    EXPECT_FALSE(picture.shownEditable);
    EXPECT_EQ(links::EditLinkSetup("a.wav", "Listen", false, true).shown, "Listen");
}

TEST(LinkDialogSetup, OkRefusesEmptyOrProposedLinksWithTheModesWarning)
{
    struct SCase
    {
        const char* link;
        bool record;
        const char* warning;
    };
    const SCase cases[] = {
        {"", false, links::kNeedLink},
        {"http://", false, links::kNeedLink},
        {"<Press record button.>", true, links::kNeedLinkOrRecording},
        {"", true, links::kNeedLinkOrRecording},
        {"http://x.org", false, nullptr},
        {"Bio_1_q_1.wav", true, nullptr},
    };
    for (const SCase& c : cases)
    {
        const char* warning = links::RefusalOfLink(c.link, c.record);
        // Accepted rows compare the returned pointer with nullptr.
        if (c.warning)
            EXPECT_STREQ(warning, c.warning) << c.link;
        else
            EXPECT_EQ(warning, nullptr) << c.link;
    }
}

TEST(Recording, NamesTakeTheViewsPrefixAndTheFirstFreeCounter)
{
    // Each view has a one-letter prefix used inside recording file names.
    EXPECT_STREQ(links::RecordPrefixOf(EView::Question), "q");
    EXPECT_STREQ(links::RecordPrefixOf(EView::Answers), "a");
    EXPECT_STREQ(links::RecordPrefixOf(EView::Explanation), "x");

    lf::test::TempDir media;
    const std::string folder = media.folder();
    // An existing question recording takes counter 1 for prefix "q".
    std::ofstream(folder + "Bio_1234_q_1.wav") << "x";
    // Names are book_id_prefix_counter.wav in the folder: counter 1 is taken so "q" gets 2, while
    // "a" has no file and starts at 1.
    EXPECT_EQ(links::NewRecordingName(folder, "Bio", "1234", "q"), folder + "Bio_1234_q_2.wav");
    EXPECT_EQ(links::NewRecordingName(folder, "Bio", "1234", "a"), folder + "Bio_1234_a_1.wav");
    // An empty id drops its part along with its separator.
    EXPECT_EQ(links::NewRecordingName(folder, "Bio", "", "x"), folder + "Bio_x_1.wav");
}

TEST(Recording, OnlySoundAndVideoFilesAreTaken)
{
    // The extension test ignores case and the folder: mp3 and avi pass, flac does not.
    EXPECT_TRUE(links::IsVoiceFileName("/a/b.MP3"));
    EXPECT_TRUE(links::IsVoiceFileName("b.avi"));
    EXPECT_FALSE(links::IsVoiceFileName("b.flac"));
    // An address is not a voice file even with a sound extension.
    EXPECT_FALSE(links::IsVoiceFileName("http://x.org/a.mp3"));
    // The message shows the extension upper-cased, with its dot.
    EXPECT_EQ(links::UnsupportedFormatText("/a/b.flac"), "Format '.FLAC' is not supported");
}

// --- Following a link ---

TEST(LinkJump, OnlyAddressesAndExistingMediaOrDocumentsLeaveTheProgram)
{
    lf::test::TempDir dir;
    // The book file itself is never written; only the media folder named after it and the files
    // around it exist.
    const std::string book = dir.folder() + "Bio.lnf";
    std::filesystem::create_directories(dir.folder() + "Bio");
    std::ofstream(dir.folder() + "Bio/song.mp3") << "x";
    std::ofstream(dir.folder() + "notes.pdf") << "x";
    std::ofstream(dir.folder() + "run.sh") << "x";

    struct SCase
    {
        std::string target;
        links::ELinkJump action;
        std::string opened;
    };
    const SCase cases[] = {
        {"", links::ELinkJump::Nothing, ""},
        {"song.mp3", links::ELinkJump::Play, dir.folder() + "Bio/song.mp3"},
        {"http://x.org", links::ELinkJump::Open, "http://x.org"},
        {"www.x.org", links::ELinkJump::Open, "www.x.org"},
        {"mailto:a@x.org", links::ELinkJump::Open, "mailto:a@x.org"},
        {"http://x.org/a.mp3", links::ELinkJump::Open, "http://x.org/a.mp3"},
        {"notes.pdf", links::ELinkJump::Open, dir.folder() + "notes.pdf"},
        {"file://" + dir.folder() + "notes.pdf", links::ELinkJump::Open, dir.folder() + "notes.pdf"},
        // A missing file, a program or script, and unknown schemes stay in.
        {"gone.mp3", links::ELinkJump::Refuse, "gone.mp3"},
        {"run.sh", links::ELinkJump::Refuse, "run.sh"},
        {dir.folder() + "run.sh", links::ELinkJump::Refuse, dir.folder() + "run.sh"},
        {"javascript:alert(1)", links::ELinkJump::Refuse, "javascript:alert(1)"},
        {"smb://host/share", links::ELinkJump::Refuse, "smb://host/share"},
    };
    for (const SCase& c : cases)
    {
        // Refused targets come back as given, so the caller can report them.
        const links::SLinkJump jump = links::DecideLinkJump(c.target, book);
        EXPECT_EQ(jump.action, c.action) << c.target;
        EXPECT_EQ(jump.target, c.opened) << c.target;
    }
}

} // namespace
