/*
 * Checks the path and stored-name helpers: splitting a path into folder, name and extension,
 * joining with one slash, telling web addresses and names that keep inside a folder, mapping a
 * stored name to a place below a folder, and shortening long names for messages. Most checks are
 * table-driven. Each row holds one input and the expected answer of every function its test calls,
 * and the row's name becomes the test's name.
 */
#include "platform/sys/PathText.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using lf::test::PrintTo;
using namespace lf::sys;

// One path with the expected answer of each splitter; an empty view stands for a part the path
// lacks.
struct PathCase
{
    const char* name;
    std::string_view path;
    std::string_view folder;
    std::string_view namePart;
    std::string_view storedNamePart;
    std::string_view extension;
    std::string_view withoutExtension;
};

class PathTextTest : public ::testing::TestWithParam<PathCase>
{
};

TEST_P(PathTextTest, TakesThePathApart)
{
    const PathCase& row = GetParam();
    EXPECT_EQ(FolderOf(row.path), row.folder);
    EXPECT_EQ(NamePart(row.path), row.namePart);
    EXPECT_EQ(StoredNamePart(row.path), row.storedNamePart);
    EXPECT_EQ(ExtensionOf(row.path), row.extension);
    EXPECT_EQ(WithoutExtension(row.path), row.withoutExtension);
}

// FolderOf and NamePart cut only at "/", while StoredNamePart also cuts at "\". That is why
// "/a/C:\b\c.gif" has the name "C:\b\c.gif" but the stored name "c.gif". ExtensionOf starts at the
// last dot of the name part, giving ".gz" for "b.tar.gz" and nothing for "/a.b/c", whose dot lies
// in the folder.
INSTANTIATE_TEST_SUITE_P(
    Paths, PathTextTest,
    ::testing::Values(
        PathCase{"FullPath", "/a/b.lnf", "/a/", "b.lnf", "b.lnf", ".lnf", "/a/b"},
        PathCase{"NameOnly", "b.lnf", "", "b.lnf", "b.lnf", ".lnf", "b"},
        PathCase{"LastDotCounts", "/a/b.tar.gz", "/a/", "b.tar.gz", "b.tar.gz", ".gz", "/a/b.tar"},
        PathCase{"DotInFolderOnly", "/a.b/c", "/a.b/", "c", "c", "", "/a.b/c"},
        PathCase{"NoExtension", "/a/b", "/a/", "b", "b", "", "/a/b"},
        PathCase{"TrailingDot", "/a/b.", "/a/", "b.", "b.", ".", "/a/b"},
        PathCase{"Folder", "/a/", "/a/", "", "", "", "/a/"}, PathCase{"Root", "/", "/", "", "", "", "/"},
        PathCase{"Empty", "", "", "", "", "", ""},
        PathCase{"BackslashOnlyInStoredNames", "pics\\x.png", "", "pics\\x.png", "x.png", ".png", "pics\\x"},
        PathCase{"MixedSeparators", "/a/C:\\b\\c.gif", "/a/", "C:\\b\\c.gif", "c.gif", ".gif",
                 "/a/C:\\b\\c"}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// WithSlash adds "/" only when it is missing and leaves an empty folder empty. That is why
// JoinPath("", "b.lnf") gives "b.lnf" rather than "/b.lnf".
TEST(PathText, JoinsWithExactlyOneSlash)
{
    EXPECT_EQ(WithSlash("/a"), "/a/");
    EXPECT_EQ(WithSlash("/a/"), "/a/");
    EXPECT_EQ(WithSlash(""), "");
    EXPECT_EQ(JoinPath("/a", "b.lnf"), "/a/b.lnf");
    EXPECT_EQ(JoinPath("/a/", "b.lnf"), "/a/b.lnf");
    EXPECT_EQ(JoinPath("", "b.lnf"), "b.lnf");
    EXPECT_EQ(JoinPath("/", "b.lnf"), "/b.lnf");
}

TEST(PathText, OnlyASlashEndsAFolder)
{
    // The program's folders use "/"; a "\" at the end is part of the folder's last name.
    EXPECT_EQ(WithSlash("/a\\"), "/a\\/");
    EXPECT_EQ(JoinPath("/a\\", "Lernfold.del"), "/a\\/Lernfold.del");
}

// One stored name and the expected answer of each of the four functions; an empty path means the
// name cannot be kept below the folder.
struct NameCase
{
    const char* name;
    std::string_view text;
    bool web;
    bool staysInFolder;
    std::string_view pathBelowFolder;
    std::string_view placeBelowFolder;
};

class StoredNameTest : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(StoredNameTest, TellsWebAddressesAndNamesThatKeepToTheirFolder)
{
    const NameCase& row = GetParam();
    EXPECT_EQ(IsWebAddress(row.text), row.web);
    EXPECT_EQ(StaysInFolder(row.text), row.staysInFolder);
}

// PathBelowFolder turns "\" into "/" and is empty when the name would leave the folder.
// PlaceBelowFolder then falls back to the last name part, e.g. "../a.png" gives "" and "a.png".
TEST_P(StoredNameTest, PlacesEveryFileInsideTheFolder)
{
    const NameCase& row = GetParam();
    EXPECT_EQ(PathBelowFolder(row.text), row.pathBelowFolder);
    EXPECT_EQ(PlaceBelowFolder(row.text), row.placeBelowFolder);
}

INSTANTIATE_TEST_SUITE_P(
    Names, StoredNameTest,
    ::testing::Values(
        NameCase{"PlainName", "a.png", false, true, "a.png", "a.png"},
        NameCase{"SubFolderWithSlash", "pics/a.png", false, true, "pics/a.png", "pics/a.png"},
        NameCase{"SubFolderWithBackslash", "pics\\a.png", false, true, "pics/a.png", "pics/a.png"},
        NameCase{"DotsInsideANameAreNotAParent", "a..b/..c/d..", false, true, "a..b/..c/d..", "a..b/..c/d.."},
        NameCase{"CurrentFolderPart", "./a.png", false, true, "./a.png", "./a.png"},
        NameCase{"Empty", "", false, false, "", ""}, NameCase{"ParentAlone", "..", false, false, "", ""},
        NameCase{"ParentWithSlash", "../a.png", false, false, "", "a.png"},
        NameCase{"ParentWithBackslash", "..\\a.png", false, false, "", "a.png"},
        NameCase{"ParentInTheMiddle", "pics/../../a.png", false, false, "", "a.png"},
        NameCase{"ParentThatComesBackInside", "pics\\..\\a.png", false, false, "", "a.png"},
        NameCase{"ParentAtTheEnd", "pics/..", false, false, "", ""},
        NameCase{"AbsolutePath", "/etc/a.png", false, false, "", "a.png"},
        NameCase{"AbsoluteWithBackslash", "\\a.png", false, false, "a.png", "a.png"},
        NameCase{"AbsoluteWithTwoBackslashes", "\\\\server\\a.png", false, false, "", "a.png"},
        NameCase{"DriveLetter", "C:\\a.png", false, false, "", "a.png"},
        NameCase{"DriveRelative", "C:a.png", false, false, "", "a.png"},
        NameCase{"DriveAlone", "C:", false, false, "", ""},
        NameCase{"FolderOnly", "pics\\", false, true, "", ""},
        NameCase{"CurrentFolderAtTheEnd", "pics/.", false, true, "", ""},
        NameCase{"WebAddress", "http://example.com/a.png", true, false, "", "a.png"},
        NameCase{"SchemeInUpperCase", "HTTPS://example.com/a.png", true, false, "", "a.png"},
        NameCase{"FileAddress", "file:///home/a.png", true, false, "", "a.png"},
        NameCase{"SchemeLaterInTheName", "pics/x://a.png", true, false, "", "a.png"},
        NameCase{"WwwInAnyCase", "WWW.example.com/a.png", true, true, "WWW.example.com/a.png",
                 "WWW.example.com/a.png"},
        NameCase{"WwwWithoutItsPoint", "wwwroot/a.png", false, true, "wwwroot/a.png", "wwwroot/a.png"},
        NameCase{"WwwNotAtTheStart", "pics/www.a.png", false, true, "pics/www.a.png", "pics/www.a.png"},
        NameCase{"MailAddressIsNoWebAddress", "mailto:a@example.com", false, false, "", "a@example.com"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

// A name shown in a message keeps its beginning and its end around "..." once it is too long for a line,
// and never splits a character at either cut.
TEST(NameToShow, ShortensOnlyALongNameInTheMiddleBetweenCharacters)
{
    // 73 bytes is the longest name kept whole.
    const std::string fits(73, 'a');
    EXPECT_EQ(NameToShow(fits), fits);
    // 130 bytes is cut to a 40-byte head, "...", and a 30-byte tail: 73 bytes in all.
    const std::string longName = std::string(50, 'h') + std::string(50, 'm') + std::string(30, 't');
    EXPECT_EQ(NameToShow(longName), std::string(40, 'h') + "..." + std::string(30, 't'));
    // "\xC3\xA9" (e acute) straddling both cuts: the head ends before it, the tail starts after it.
    const std::string accented =
        std::string(39, 'h') + "\xC3\xA9" + std::string(60, 'm') + "\xC3\xA9" + std::string(29, 't');
    // The name is 132 bytes. A 40-byte head would end inside the first two-byte character, so the
    // head stops at 39. A 30-byte tail would start on the second byte of the last one, so the tail
    // keeps 29.
    EXPECT_EQ(NameToShow(accented), std::string(39, 'h') + "..." + std::string(29, 't'));
}

} // namespace
