#include "platform/registry/MimeHandlers.h"

#include "platform/sys/AtomicFile.h"
#include "platform/sys/TextCase.h"
#include "platform/sys/TextLines.h"
#include "platform/sys/TextTrim.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>

#include <unistd.h>

namespace lf::reg
{

namespace fs = std::filesystem;

namespace
{

// The folders of a list variable ("a:b"), or the fallback when it is unset or empty; only absolute
// folders count.
std::vector<std::string> FolderList(const char* variable, std::string_view fallback)
{
    const char* value = std::getenv(variable);
    const std::string_view list = value != nullptr && value[0] != '\0' ? std::string_view(value) : fallback;
    std::vector<std::string> folders;
    std::size_t start = 0;
    while (start <= list.size())
    {
        const std::size_t end = std::min(list.find(':', start), list.size());
        const std::string_view folder = list.substr(start, end - start);
        if (!folder.empty() && folder.front() == '/')
            folders.emplace_back(folder);
        start = end + 1;
    }
    return folders;
}

// $HOME/<below>, or nothing without a home folder.
std::vector<std::string> HomeFolder(const char* variable, const char* below)
{
    std::vector<std::string> own = FolderList(variable, {});
    if (!own.empty())
        return {own.front()};
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return {};
    return {(fs::path(home) / below).string()};
}

// The values of the keys of a group of a desktop-entry style file ("[Default Applications]",
// "x-scheme-handler/mailto=a.desktop;b.desktop;"), as written; the first line of a key counts. Empty when
// the file or the group is missing.
std::map<std::string, std::string, std::less<>> GroupValues(const std::string& path, std::string_view group)
{
    std::string text;
    if (!lf::sys::ReadWholeFile(path, text))
        return {};
    std::map<std::string, std::string, std::less<>> values;
    bool inGroup = false;
    for (const std::string_view rawLine : lf::sys::SplitLines(text))
    {
        const std::string_view line = lf::sys::TrimView(rawLine);
        if (line.starts_with('['))
        {
            inGroup = line.size() == group.size() + 2 && line.substr(1, group.size()) == group;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (inGroup && equals != std::string_view::npos)
            values.emplace(lf::sys::TrimView(line.substr(0, equals)),
                           lf::sys::TrimView(line.substr(equals + 1)));
    }
    return values;
}

// A value split at ";", without empty parts.
std::vector<std::string> SplitList(std::string_view rest)
{
    std::vector<std::string> values;
    while (!rest.empty())
    {
        const std::size_t end = std::min(rest.find(';'), rest.size());
        const std::string_view value = lf::sys::TrimView(rest.substr(0, end));
        if (!value.empty())
            values.emplace_back(value);
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    return values;
}

// The values of a key in a group, split at ";"; empty when the file, group or key is missing.
std::vector<std::string> ListValue(const std::string& path, std::string_view group, std::string_view key)
{
    const auto values = GroupValues(path, group);
    const auto value = values.find(key);
    return value != values.end() ? SplitList(value->second) : std::vector<std::string>{};
}

// The program an Exec line starts: its first word, which may be quoted ("\"/opt/my mail/mail\" %u"), after
// the escapes every string of a desktop entry may hold.
std::string ExecProgram(std::string_view exec)
{
    std::string line;
    for (std::size_t i = 0; i < exec.size(); ++i)
    {
        if (exec[i] != '\\' || i + 1 == exec.size())
        {
            line += exec[i];
            continue;
        }
        switch (const char next = exec[++i])
        {
        case 's':
            line += ' ';
            break;
        case 't':
            line += '\t';
            break;
        case 'n':
            line += '\n';
            break;
        case 'r':
            line += '\r';
            break;
        case '\\':
            line += '\\';
            break;
        default:
            line += '\\';
            line += next;
        }
    }
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos)
        return {};
    std::string program;
    if (line[at] != '"')
        return line.substr(at, line.find_first_of(" \t", at) - at);
    for (++at; at < line.size() && line[at] != '"'; ++at)
    {
        if (line[at] == '\\' && at + 1 < line.size())
            ++at;
        program += line[at];
    }
    return program;
}

// True when a program can be started: a path names an executable file, a bare name one in a folder of
// $PATH.
bool ProgramFound(const std::string& program)
{
    const auto executable = [](const fs::path& path)
    {
        std::error_code error;
        return fs::is_regular_file(path, error) && access(path.c_str(), X_OK) == 0;
    };
    if (program.empty())
        return false;
    if (program.find('/') != std::string::npos)
        return executable(program);
    for (const std::string& folder : FolderList("PATH", "/usr/local/bin:/usr/bin:/bin"))
        if (executable(fs::path(folder) / program))
            return true;
    return false;
}

// The installed desktop entries by their ID (the path below an applications folder with "/" written as
// "-"); the folder of higher precedence wins.
std::map<std::string, std::string> InstalledEntries(const SXdgFolders& folders)
{
    std::map<std::string, std::string> entries;
    for (const std::string& data : folders.dataDirs)
    {
        const fs::path applications = fs::path(data) / "applications";
        std::error_code error;
        if (!fs::is_directory(applications, error))
            continue;
        for (fs::recursive_directory_iterator
                 it(applications, fs::directory_options::skip_permission_denied, error),
             end;
             !error && it != end; it.increment(error))
        {
            if (it->path().extension() != ".desktop" || !it->is_regular_file(error))
                continue;
            std::string id = it->path().lexically_relative(applications).generic_string();
            std::replace(id.begin(), id.end(), '/', '-');
            entries.emplace(id, it->path().string());
        }
    }
    return entries;
}

// True when the entry is a program's entry that its installer or the user did not hide, and its program
// is there: an entry left behind by a program removed since starts nothing, so it takes nothing either.
// An entry started through the session bus names no program to look for.
bool IsUsable(const std::string& path)
{
    const auto values = GroupValues(path, "Desktop Entry");
    const auto isTrue = [&values](std::string_view key)
    {
        const auto value = values.find(key);
        return value != values.end() && lf::sys::AsciiLower(value->second) == "true";
    };
    if (isTrue("Hidden"))
        return false;
    if (const auto tryExec = values.find("TryExec");
        tryExec != values.end() && !ProgramFound(tryExec->second))
        return false;
    const auto exec = values.find("Exec");
    if (exec == values.end() || exec->second.empty())
        return isTrue("DBusActivatable");
    return ProgramFound(ExecProgram(exec->second));
}

// The mimeapps.list files in the order of precedence: for each config folder, then each applications
// folder of the data folders, the desktop's own list before the common one.
std::vector<std::string> MimeAppsLists(const SXdgFolders& folders)
{
    std::vector<std::string> bases = folders.configDirs;
    for (const std::string& data : folders.dataDirs)
        bases.push_back((fs::path(data) / "applications").string());
    std::vector<std::string> lists;
    for (const std::string& base : bases)
    {
        for (const std::string& desktop : folders.desktops)
            lists.push_back((fs::path(base) / (desktop + "-mimeapps.list")).string());
        lists.push_back((fs::path(base) / "mimeapps.list").string());
    }
    return lists;
}

} // namespace

SXdgFolders XdgFoldersOfEnvironment()
{
    SXdgFolders folders;
    folders.configDirs = HomeFolder("XDG_CONFIG_HOME", ".config");
    for (std::string& folder : FolderList("XDG_CONFIG_DIRS", "/etc/xdg"))
        folders.configDirs.push_back(std::move(folder));
    folders.dataDirs = HomeFolder("XDG_DATA_HOME", ".local/share");
    for (std::string& folder : FolderList("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))
        folders.dataDirs.push_back(std::move(folder));
    if (const char* desktops = std::getenv("XDG_CURRENT_DESKTOP"))
    {
        std::string_view rest = desktops;
        while (!rest.empty())
        {
            const std::size_t end = std::min(rest.find(':'), rest.size());
            if (end > 0)
                folders.desktops.push_back(lf::sys::AsciiLower(rest.substr(0, end)));
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
    }
    return folders;
}

std::string DefaultApplicationFor(const std::string& mimeType, const SXdgFolders& folders)
{
    const std::map<std::string, std::string> installed = InstalledEntries(folders);
    const auto usable = [&installed](const std::string& id)
    {
        const auto entry = installed.find(id);
        return entry != installed.end() && IsUsable(entry->second);
    };
    const std::vector<std::string> lists = MimeAppsLists(folders);

    // The defaults the user, the system administrator and the distribution set.
    for (const std::string& list : lists)
        for (const std::string& id : ListValue(list, "Default Applications", mimeType))
            if (usable(id))
                return id;

    // Without a default, any program associated with the type, but for the associations removed.
    std::set<std::string> removed;
    for (const std::string& list : lists)
        for (std::string& id : ListValue(list, "Removed Associations", mimeType))
            removed.insert(std::move(id));
    const auto associated = [&](const std::string& id) { return !removed.contains(id) && usable(id); };
    for (const std::string& list : lists)
        for (const std::string& id : ListValue(list, "Added Associations", mimeType))
            if (associated(id))
                return id;
    for (const std::string& data : folders.dataDirs)
    {
        const fs::path applications = fs::path(data) / "applications";
        for (const auto& [file, group] :
             {std::pair<const char*, const char*>{"defaults.list", "Default Applications"},
              {"mimeinfo.cache", "MIME Cache"}})
            for (const std::string& id : ListValue((applications / file).string(), group, mimeType))
                if (associated(id))
                    return id;
    }
    for (const auto& [id, path] : installed)
    {
        const std::vector<std::string> types = ListValue(path, "Desktop Entry", "MimeType");
        if (std::find(types.begin(), types.end(), mimeType) != types.end() && associated(id))
            return id;
    }
    return {};
}

} // namespace lf::reg
