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

// The values of a key in a group of a desktop-entry style file ("[Default Applications]",
// "x-scheme-handler/mailto=a.desktop;b.desktop;"), split at ";"; empty when the file, group or key is
// missing.
std::vector<std::string> ListValue(const std::string& path, std::string_view group, std::string_view key)
{
    std::string text;
    if (!lf::sys::ReadWholeFile(path, text))
        return {};
    std::vector<std::string> values;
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
        if (!inGroup || equals == std::string_view::npos || lf::sys::TrimView(line.substr(0, equals)) != key)
            continue;
        std::string_view rest = line.substr(equals + 1);
        while (!rest.empty())
        {
            const std::size_t end = std::min(rest.find(';'), rest.size());
            const std::string_view value = lf::sys::TrimView(rest.substr(0, end));
            if (!value.empty())
                values.emplace_back(value);
            rest.remove_prefix(std::min(end + 1, rest.size()));
        }
        return values; // the first line of the key counts
    }
    return values;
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

// True when the entry is a program's entry that its installer or the user did not hide.
bool IsUsable(const std::string& path)
{
    const std::vector<std::string> hidden = ListValue(path, "Desktop Entry", "Hidden");
    return hidden.empty() || lf::sys::AsciiLower(hidden.front()) != "true";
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
