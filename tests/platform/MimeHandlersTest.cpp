// The program a freedesktop desktop opens mail addresses with, read from the user's and the system's
// folders as the desktop's opener reads them.
#include "platform/registry/MimeHandlers.h"

#include "platform/sys/AtomicFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace
{

using lf::test::EnvironmentChange;
using lf::test::PrintTo;
using lf::test::TempDir;

constexpr const char* kMail = "x-scheme-handler/mailto";

// A user's folders (config and data) and a system's, each empty until a case writes into it.
struct SDesktop
{
    TempDir user;
    TempDir system;

    lf::reg::SXdgFolders Folders() const
    {
        return {
            {user.file("config"), system.file("xdg")}, {user.file("data"), system.file("share")}, {"gnome"}};
    }
    void Write(const TempDir& root, const std::string& relative, const std::string& text) const
    {
        const std::filesystem::path path = root.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(lf::sys::WriteFileAtomically(path.string(), text)) << path;
    }
    // A program's desktop entry installed by the system.
    void Install(const std::string& id, const std::string& mimeTypes, bool hidden = false) const
    {
        Write(system, "share/applications/" + id,
              "[Desktop Entry]\nType=Application\nName=" + id + "\nExec=true %u\nMimeType=" + mimeTypes +
                  "\n" + (hidden ? "Hidden=true\n" : ""));
    }
};

struct SHandlerCase
{
    const char* name;
    std::function<void(const SDesktop&)> setUp;
    const char* program; // "" for none
};

class MailProgramTest : public ::testing::TestWithParam<SHandlerCase>
{
};

TEST_P(MailProgramTest, FindsTheProgramTheDesktopOpensMailAddressesWith)
{
    SDesktop desktop;
    GetParam().setUp(desktop);
    EXPECT_EQ(lf::reg::DefaultApplicationFor(kMail, desktop.Folders()), GetParam().program);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, MailProgramTest,
    ::testing::Values(
        SHandlerCase{"NothingInstalled", [](const SDesktop&) {}, ""},
        SHandlerCase{"OnlyProgramsForOtherTypes",
                     [](const SDesktop& d)
                     {
                         d.Install("viewer.desktop", "image/png;x-scheme-handler/http;");
                         d.Write(d.user, "config/mimeapps.list",
                                 "[Default Applications]\nx-scheme-handler/http=viewer.desktop\n");
                     },
                     ""},
        SHandlerCase{"ProgramThatListsTheScheme",
                     [](const SDesktop& d)
                     { d.Install("mail.desktop", "text/plain;x-scheme-handler/mailto;"); },
                     "mail.desktop"},
        SHandlerCase{"ProgramInASubfolderByItsId",
                     [](const SDesktop& d)
                     {
                         d.Write(d.system, "share/applications/kde/mail.desktop",
                                 "[Desktop Entry]\nMimeType=x-scheme-handler/mailto;\n");
                     },
                     "kde-mail.desktop"},
        SHandlerCase{"HiddenProgram",
                     [](const SDesktop& d) { d.Install("mail.desktop", "x-scheme-handler/mailto;", true); },
                     ""},
        SHandlerCase{
            "UsersDefaultBeforeTheOthers",
            [](const SDesktop& d)
            {
                d.Install("a-mail.desktop", "x-scheme-handler/mailto;");
                d.Install("b-mail.desktop", "x-scheme-handler/mailto;");
                d.Write(d.system, "xdg/mimeapps.list",
                        "[Default Applications]\nx-scheme-handler/mailto=a-mail.desktop\n");
                d.Write(d.user, "config/gnome-mimeapps.list",
                        "[Added Associations]\nx-scheme-handler/mailto=a-mail.desktop;\n"
                        "[Default Applications]\nx-scheme-handler/mailto=gone.desktop;b-mail.desktop;\n");
            },
            "b-mail.desktop"},
        SHandlerCase{"DefaultThatIsNotInstalled",
                     [](const SDesktop& d)
                     {
                         d.Write(d.user, "config/mimeapps.list",
                                 "[Default Applications]\nx-scheme-handler/mailto=thunder.desktop\n");
                     },
                     ""},
        SHandlerCase{"AssociationTheUserRemoved",
                     [](const SDesktop& d)
                     {
                         d.Install("mail.desktop", "x-scheme-handler/mailto;");
                         d.Write(d.user, "data/applications/mimeapps.list",
                                 "[Removed Associations]\nx-scheme-handler/mailto=mail.desktop;\n");
                     },
                     ""},
        SHandlerCase{"MimeInfoCacheOfTheSystem",
                     [](const SDesktop& d)
                     {
                         d.Write(d.system, "share/applications/post.desktop", "[Desktop Entry]\nName=Post\n");
                         d.Write(d.system, "share/applications/mimeinfo.cache",
                                 "[MIME Cache]\nx-scheme-handler/mailto=post.desktop;\n");
                     },
                     "post.desktop"}),
    [](const ::testing::TestParamInfo<SHandlerCase>& info) { return std::string(info.param.name); });

TEST(XdgFolders, EnvironmentGivesTheFoldersInOrderAndTheDefaultsForWhatIsUnset)
{
    EnvironmentChange environment;
    environment.Set("XDG_CONFIG_HOME", "/home/u/cfg");
    environment.Set("XDG_CONFIG_DIRS", "/etc/one::relative:/etc/two");
    environment.Set("XDG_DATA_HOME", nullptr);
    environment.Set("HOME", "/home/u");
    environment.Set("XDG_DATA_DIRS", nullptr);
    environment.Set("XDG_CURRENT_DESKTOP", "ubuntu:GNOME");
    const lf::reg::SXdgFolders folders = lf::reg::XdgFoldersOfEnvironment();
    EXPECT_EQ(folders.configDirs, (std::vector<std::string>{"/home/u/cfg", "/etc/one", "/etc/two"}));
    EXPECT_EQ(folders.dataDirs,
              (std::vector<std::string>{"/home/u/.local/share", "/usr/local/share", "/usr/share"}));
    EXPECT_EQ(folders.desktops, (std::vector<std::string>{"ubuntu", "gnome"}));
}

} // namespace
