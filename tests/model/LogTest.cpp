// The program log: which calls write, the line of each kind, the start banner with its pauses, and where
// the file goes when the books folder refuses it.
#include "model/support/Log.h"
#include "model/support/Registry.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace
{

using lf::test::PrintTo;

using lf::test::FakeSystem;
using lf::test::TempDir;

// Counts the log's complete lines at every pause, to show where the pauses fall.
class PauseRecorder : public FakeSystem
{
public:
    // Path of the log file whose lines are counted at each pause; the fixture sets it.
    std::string logPath;
    std::vector<int> linesAtPause;

    // After the base class records the pause, counts the CR LF pairs written so far. A log that
    // does not exist yet counts as 0 lines.
    void Sleep(int milliseconds) override
    {
        FakeSystem::Sleep(milliseconds);
        std::string text;
        if (std::filesystem::exists(logPath))
            text = lf::test::ReadFile(logPath);
        int lines = 0;
        for (std::string::size_type at = text.find("\r\n"); at != std::string::npos;
             at = text.find("\r\n", at + 2))
            ++lines;
        linesAtPause.push_back(lines);
    }
};

// Splits on CR LF. Text left after the last CR LF fails the check, so a log missing its final line
// end is caught.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string::size_type start = 0;
    for (auto end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start))
    {
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    EXPECT_EQ(start, text.size()) << "the log must end with CR LF";
    return lines;
}

class LogTest : public ::testing::Test
{
protected:
    LogTest()
    {
        // The log goes to a fresh temporary books folder for each test.
        system.logPath = LogFile();
        SetLogBooksDirectory(books.folder());
    }
    ~LogTest() override
    {
        // The log settings outlast the fixture, so the folder and the screen values are reset here
        // and the next test starts from empty settings.
        SetLogBooksDirectory("");
        SetLogScreenInfo(0, 0, 0);
    }

    std::string LogFile() const { return books.file("Lernfold.log"); }
    bool LogExists() const { return std::filesystem::exists(LogFile()); }
    std::string LogText() const { return lf::test::ReadFile(LogFile()); }

    TempDir books;
    PauseRecorder system;
};

struct SLevelCase
{
    const char* name;
    int level;
    bool written;
};

class LogLevelTest : public LogTest, public ::testing::WithParamInterface<SLevelCase>
{
};

TEST_P(LogLevelTest, WritesOnlyLevelsUpToTenAsSixteenBitNumbers)
{
    // A level is an unsigned 16-bit number: a stray one wraps (-1 is 65535) before the filter.
    WriteLog("line", static_cast<ELogLevel>(GetParam().level), ELogLineKind::Text);
    // A written line gets six blanks before the text.
    if (GetParam().written)
        EXPECT_EQ(LogText(), "      line\r\n");
    else
    {
        // A filtered level writes nothing, creates no file and does not pause.
        EXPECT_FALSE(LogExists());
        EXPECT_EQ(system.sleptMilliseconds, 0);
    }
}

// 65541 = 65536 + 5, which wraps to 5 and is written. -1 wraps to 65535, which is above 10.
INSTANTIATE_TEST_SUITE_P(Levels, LogLevelTest,
                         ::testing::Values(SLevelCase{"Zero", 0, true}, SLevelCase{"One", 1, true},
                                           SLevelCase{"Ten", 10, true}, SLevelCase{"Eleven", 11, false},
                                           SLevelCase{"MinusOneIs65535", -1, false},
                                           SLevelCase{"Wraps65541ToFive", 65541, true}),
                         [](const auto& info) { return std::string(info.param.name); });

struct SKindCase
{
    const char* name;
    ELogLineKind kind;
    const char* text;
    const char* line; // without CR LF
};

class LogKindTest : public LogTest, public ::testing::WithParamInterface<SKindCase>
{
};

TEST_P(LogKindTest, WritesTheLineOfItsKindAndPausesOnce)
{
    WriteLog(GetParam().text, ELogLevel::Normal, GetParam().kind);
    EXPECT_EQ(LogText(), std::string(GetParam().line) + "\r\n");
    // Each line is followed by one 5 ms pause.
    EXPECT_EQ(system.sleptMilliseconds, 5);
}

// A dated line puts the time after the six blanks, and the session end ignores its text. Kinds 7
// and -3 are unknown and still give an empty line ended by CR LF.
INSTANTIATE_TEST_SUITE_P(
    Kinds, LogKindTest,
    ::testing::Values(SKindCase{"PlainText", ELogLineKind::Text, "CDataStorage::LoadXML, File name - a.lnf",
                                "      CDataStorage::LoadXML, File name - a.lnf"},
                      SKindCase{"PlainEmptyIsSixBlanks", ELogLineKind::Text, "", "      "},
                      SKindCase{"Dated", ELogLineKind::DatedText, "Saved", "      2024-03-05 14:07:09 Saved"},
                      SKindCase{"SessionEndIgnoresText", ELogLineKind::SessionEnd, "ignored",
                                "<<<<<<<<<<<<<<<< Session ended at 2024-03-05 14:07:09"},
                      SKindCase{"UnknownKindIsEmptyLine", static_cast<ELogLineKind>(7), "lost", ""},
                      SKindCase{"NegativeKindIsEmptyLine", static_cast<ELogLineKind>(-3), "lost", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LogTest, BannerWritesSixLinesInOrderWithPausesAfterLinesOneToFourAndAtTheEnd)
{
    SetLogScreenInfo(1920, 1080, 96);
    WriteLog("not used", ELogLevel::Normal, ELogLineKind::SessionStart);

    const std::vector<std::string> lines = SplitLines(LogText());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], ">>>>>>>>>>>>>>>> Session started at 2024-03-05 14:07:09");
    EXPECT_EQ(lines[1], "Lernfold, Version 4.9.610");
    EXPECT_EQ(lines[2], " Analyzing system configuration...");
    EXPECT_EQ(lines[3], "      Windows version: " + GetWindowsVersionText());
    EXPECT_EQ(lines[4], "      Internet Explorer version: Not installed");
    EXPECT_EQ(lines[5], "      Screen: 1920x1080 DPI: 96 ");
    // Pauses come after each of lines one to four and once after line six: five pauses of 5 ms
    // make 25.
    EXPECT_EQ(system.linesAtPause, (std::vector<int>{1, 2, 3, 4, 6}));
    EXPECT_EQ(system.sleptMilliseconds, 25);
}

TEST_F(LogTest, BannerShowsAnEmptyScreenUntilTheMainWindowSetsIt)
{
    // The screen values are those left by the fixture reset, so zeros are shown.
    WriteLog("", ELogLevel::Normal, ELogLineKind::SessionStart);
    const std::vector<std::string> lines = SplitLines(LogText());
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[5], "      Screen: 0x0 DPI: 0 ");
}

TEST_F(LogTest, AppendsToWhatEarlierSessionsWrote)
{
    // Earlier content stays and new lines are appended. WriteLog with its defaults writes plain
    // text.
    lf::test::WriteFile(LogFile(), "old line\r\n");
    WriteLog("first");
    WriteLog("second", ELogLevel::File, ELogLineKind::Text);
    EXPECT_EQ(LogText(), "old line\r\n      first\r\n      second\r\n");
}

TEST_F(LogTest, FolderWithAndWithoutFinalSlashGiveTheSameFile)
{
    std::string folder = books.folder();
    // folder() ends with a slash, so pop_back gives the form without one.
    folder.pop_back();
    SetLogBooksDirectory(folder);
    WriteLog("without");
    SetLogBooksDirectory(folder + "/");
    WriteLog("with");
    EXPECT_EQ(LogText(), "      without\r\n      with\r\n");
}

TEST_F(LogTest, UnwritableBooksFolderFallsBackToTheProgramFolder)
{
    TempDir program;
    // The fallback log goes into the folder of this program path.
    system.programPath = program.file("lernfold");
    // A books "folder" that is a plain file cannot hold the log, whoever runs the test.
    lf::test::WriteFile(books.file("blocked"), "");
    SetLogBooksDirectory(books.file("blocked"));

    WriteLog("moved");

    EXPECT_EQ(lf::test::ReadFile(program.file("Lernfold.log")), "      moved\r\n");
    EXPECT_FALSE(LogExists());
}

TEST_F(LogTest, LineIsLostSilentlyWhenNeitherFileOpens)
{
    lf::test::WriteFile(books.file("blocked"), "");
    SetLogBooksDirectory(books.file("blocked"));
    // Both the books folder and the program folder sit under a plain file, so no log opens:
    // nothing is written and there is no pause.
    system.programPath = books.file("blocked") + "/lernfold";

    WriteLog("lost");

    EXPECT_EQ(system.sleptMilliseconds, 0);
    EXPECT_FALSE(std::filesystem::exists(books.file("blocked") + "/Lernfold.log"));
}

TEST_F(LogTest, EmptyBooksFolderWritesIntoTheCurrentDirectory)
{
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(books.path());
    SetLogBooksDirectory("");
    WriteLog("here");
    // The working directory is restored before reading, because LogFile builds its path from the
    // books folder and not from the working directory.
    std::filesystem::current_path(previous);
    EXPECT_EQ(LogText(), "      here\r\n");
}

} // namespace
