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

    // Builds the folder lists the lookup reads: config folders {user/config, system/xdg}, data
    // folders {user/data, system/share}, and the single desktop "gnome". The user's folder comes
    // first in each list, which is how a user default wins over a system default. The "gnome"
    // desktop is why UsersDefaultBeforeTheOthers can use a file named gnome-mimeapps.list.
    lf::reg::SXdgFolders Folders() const
    {
        return {
            {user.file("config"), system.file("xdg")}, {user.file("data"), system.file("share")}, {"gnome"}};
    }
    // Creates the parent folders first, because WriteFileAtomically is given paths whose folders
    // no case has made yet. An ASSERT_TRUE inside a helper returns only from the helper, so a
    // failed write shows up as a test failure while the caller goes on.
    void Write(const TempDir& root, const std::string& relative, const std::string& text) const
    {
        const std::filesystem::path path = root.path() / relative;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(lf::sys::WriteFileAtomically(path.string(), text)) << path;
    }
    // A program's desktop entry installed by the system, starting a program found on the path unless
    // another command line is given.
    void Install(const std::string& id, const std::string& mimeTypes, bool hidden = false,
                 const std::string& exec = "true %u") const
    {
        // The desktop-file id is the file name under share/applications. The default command "true
        // %u" starts a program found on the path, so such an entry counts as installed. The Hidden
        // line is appended only when asked for.
        Write(system, "share/applications/" + id,
              "[Desktop Entry]\nType=Application\nName=" + id + "\nExec=" + exec + "\nMimeType=" + mimeTypes +
                  "\n" + (hidden ? "Hidden=true\n" : ""));
    }
    // A program of the user's own, in a folder whose name holds a blank; executable or not.
    std::string UserProgram(bool executable) const
    {
        // The blank in "my programs" forces a case's Exec line to quote the path. owner_all sets
        // the execute bit. Read and write alone leave a file that exists but cannot be run.
        const std::string path = user.file("my programs/mailer");
        Write(user, "my programs/mailer", "#!/bin/sh\n");
        std::filesystem::permissions(path, executable ? std::filesystem::perms::owner_all
                                                      : std::filesystem::perms::owner_read |
                                                            std::filesystem::perms::owner_write);
        return path;
    }
};

// One desktop setup with the id the lookup must answer for kMail.
struct SHandlerCase
{
    const char* name;
    // Takes a const SDesktop because all its helpers are const and change only the files on disk.
    std::function<void(const SDesktop&)> setUp;
    const char* program; // "" for none
};

class MailProgramTest : public ::testing::TestWithParam<SHandlerCase>
{
};

// Each case gets fresh, empty temporary folders, so no case sees another's files.
TEST_P(MailProgramTest, FindsTheProgramTheDesktopOpensMailAddressesWith)
{
    SDesktop desktop;
    GetParam().setUp(desktop);
    EXPECT_EQ(lf::reg::DefaultApplicationFor(kMail, desktop.Folders()), GetParam().program);
}

// The lambda turns each row's name into the test's name.
INSTANTIATE_TEST_SUITE_P(
    Desktops, MailProgramTest,
    ::testing::Values(
        SHandlerCase{"NothingInstalled", [](const SDesktop&) {}, ""},
        SHandlerCase{"OnlyProgramsForOtherTypes",
                     [](const SDesktop& d)
                     {
                         // viewer.desktop handles http and png, and the user's only default is for
                         // http, so nothing answers for mailto.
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
                         // The entry sits in the kde subfolder and is expected as
                         // "kde-mail.desktop": the subfolder becomes part of the id, joined by
                         // "-". It has no Type or Name line and still counts.
                         d.Write(d.system, "share/applications/kde/mail.desktop",
                                 "[Desktop Entry]\nExec=true\nMimeType=x-scheme-handler/mailto;\n");
                     },
                     "kde-mail.desktop"},
        SHandlerCase{"HiddenProgram",
                     [](const SDesktop& d) { d.Install("mail.desktop", "x-scheme-handler/mailto;", true); },
                     ""},
        SHandlerCase{
            "UsersDefaultBeforeTheOthers",
            [](const SDesktop& d)
            {
                // Both a-mail and b-mail list the scheme, so the answer comes down to defaults and
                // their order.
                d.Install("a-mail.desktop", "x-scheme-handler/mailto;");
                d.Install("b-mail.desktop", "x-scheme-handler/mailto;");
                // The system default names a-mail; the user's file below must outrank it.
                d.Write(d.system, "xdg/mimeapps.list",
                        "[Default Applications]\nx-scheme-handler/mailto=a-mail.desktop\n");
                // The user's defaults list gone.desktop first. It is not installed and is skipped,
                // so b-mail.desktop wins over both the system default and the user's own added
                // association with a-mail.
                d.Write(d.user, "config/gnome-mimeapps.list",
                        "[Added Associations]\nx-scheme-handler/mailto=a-mail.desktop;\n"
                        "[Default Applications]\nx-scheme-handler/mailto=gone.desktop;b-mail.desktop;\n");
            },
            "b-mail.desktop"},
        SHandlerCase{"DefaultThatIsNotInstalled",
                     [](const SDesktop& d)
                     {
                         // A default naming an entry that does not exist is dropped, and no other
                         // entry lists the scheme.
                         d.Write(d.user, "config/mimeapps.list",
                                 "[Default Applications]\nx-scheme-handler/mailto=thunder.desktop\n");
                     },
                     ""},
        SHandlerCase{"AssociationTheUserRemoved",
                     [](const SDesktop& d)
                     {
                         d.Install("mail.desktop", "x-scheme-handler/mailto;");
                         // The Removed Associations section in the user's data folder hides
                         // mail.desktop even though its own MimeType lists the scheme.
                         d.Write(d.user, "data/applications/mimeapps.list",
                                 "[Removed Associations]\nx-scheme-handler/mailto=mail.desktop;\n");
                     },
                     ""},
        SHandlerCase{"MimeInfoCacheOfTheSystem",
                     [](const SDesktop& d)
                     {
                         // post.desktop has no MimeType line, so it can only be found through the
                         // system's mimeinfo.cache below.
                         d.Write(d.system, "share/applications/post.desktop",
                                 "[Desktop Entry]\nName=Post\nExec=true %u\n");
                         d.Write(d.system, "share/applications/mimeinfo.cache",
                                 "[MIME Cache]\nx-scheme-handler/mailto=post.desktop;\n");
                     },
                     "post.desktop"},
        // The entry a mail program removed since left behind, with the user's default naming it.
        SHandlerCase{"DefaultWhoseProgramIsGone",
                     [](const SDesktop& d)
                     {
                         // The user's own entry names a program path that does not exist, so the
                         // default pointing at it yields nothing.
                         d.Write(d.user, "data/applications/mailer.desktop",
                                 "[Desktop Entry]\nType=Application\nName=Mailer\nExec=/nonexistent/mailer "
                                 "%u\nMimeType=x-scheme-handler/mailto;\n");
                         d.Write(d.user, "config/mimeapps.list",
                                 "[Default Applications]\nx-scheme-handler/mailto=mailer.desktop\n");
                     },
                     ""},
        SHandlerCase{"GoneDefaultBeforeAProgramThatIsThere",
                     [](const SDesktop& d)
                     {
                         // The default is installed, but its program is missing, so the lookup
                         // falls through to post.desktop, whose "true" can be run.
                         d.Install("gone.desktop", "x-scheme-handler/mailto;", false,
                                   "/nonexistent/mailer %u");
                         d.Install("post.desktop", "x-scheme-handler/mailto;");
                         d.Write(d.user, "config/mimeapps.list",
                                 "[Default Applications]\nx-scheme-handler/mailto=gone.desktop\n");
                     },
                     "post.desktop"},
        SHandlerCase{"ProgramNotOnThePath",
                     [](const SDesktop& d) {
                         // A bare command name is searched on the path, and this one is not found
                         // there.
                         d.Install("mail.desktop", "x-scheme-handler/mailto;", false,
                                   "lernfold-no-such-mailer %u");
                     },
                     ""},
        SHandlerCase{"TryExecThatIsGone",
                     [](const SDesktop& d)
                     {
                         // Exec would run, but TryExec names a missing file, so the entry is
                         // rejected.
                         d.Write(d.system, "share/applications/mail.desktop",
                                 "[Desktop Entry]\nTryExec=/nonexistent/mailer\nExec=true "
                                 "%u\nMimeType=x-scheme-handler/mailto;\n");
                     },
                     ""},
        SHandlerCase{"EntryWithoutAProgram",
                     [](const SDesktop& d)
                     {
                         // With neither Exec nor DBusActivatable there is nothing to start.
                         d.Write(d.system, "share/applications/mail.desktop",
                                 "[Desktop Entry]\nName=Mail\nMimeType=x-scheme-handler/mailto;\n");
                     },
                     ""},
        SHandlerCase{"ProgramStartedThroughTheSessionBus",
                     [](const SDesktop& d)
                     {
                         // DBusActivatable=true is accepted without an Exec line, and the id stays
                         // the file name.
                         d.Write(
                             d.system, "share/applications/org.example.Mail.desktop",
                             "[Desktop Entry]\nDBusActivatable=true\nMimeType=x-scheme-handler/mailto;\n");
                     },
                     "org.example.Mail.desktop"},
        SHandlerCase{"QuotedPathWithABlank",
                     [](const SDesktop& d)
                     {
                         // The quoted path with a blank is taken as one program and checked as
                         // executable; "--compose" and "%u" are its arguments.
                         d.Install("mail.desktop", "x-scheme-handler/mailto;", false,
                                   "\"" + d.UserProgram(true) + "\" --compose %u");
                     },
                     "mail.desktop"},
        SHandlerCase{"FileThatIsNoProgram",
                     [](const SDesktop& d) {
                         // The same quoted path without the execute bit is no program.
                         d.Install("mail.desktop", "x-scheme-handler/mailto;", false,
                                   "\"" + d.UserProgram(false) + "\" %u");
                     },
                     ""}),
    [](const ::testing::TestParamInfo<SHandlerCase>& info) { return std::string(info.param.name); });

// Relative and empty entries in XDG_CONFIG_DIRS are dropped ("/etc/one::relative:/etc/two" gives
// two folders), and XDG_CONFIG_HOME comes first. With XDG_DATA_HOME unset, HOME + "/.local/share"
// is used. With XDG_DATA_DIRS unset, /usr/local/share and /usr/share follow. XDG_CURRENT_DESKTOP
// is split at ":" and lowered, so "GNOME" becomes "gnome".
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
