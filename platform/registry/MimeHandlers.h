// Which program a freedesktop desktop opens a MIME type or an address scheme with ("x-scheme-handler/mailto"
// for mail addresses), read from the files the desktop keeps: the mimeapps.list files of the user and the
// system, the legacy defaults.list and mimeinfo.cache, and the desktop entries of the installed programs.
#pragma once

#include <string>
#include <vector>

namespace lf::reg
{

// The folders and desktop names the lookup reads, in the order of precedence.
struct SXdgFolders
{
    std::vector<std::string> configDirs; // $XDG_CONFIG_HOME, then $XDG_CONFIG_DIRS
    std::vector<std::string> dataDirs;   // $XDG_DATA_HOME, then $XDG_DATA_DIRS
    std::vector<std::string> desktops;   // the names of $XDG_CURRENT_DESKTOP, in lower case
};

// The folders of the environment, with the freedesktop defaults ("~/.config", "/etc/xdg", ...) for the
// variables that are not set.
SXdgFolders XdgFoldersOfEnvironment();

// The desktop file ID ("mail.desktop") of the program the desktop opens the type with, or "" when no
// installed program takes it: a default of a mimeapps.list, then a program associated with the type there,
// in defaults.list or mimeinfo.cache, or one whose desktop entry lists the type. Only programs whose
// desktop entry is installed and not hidden count; an association the user removed does not. Reads files
// only, so it never waits for another program.
std::string DefaultApplicationFor(const std::string& mimeType, const SXdgFolders& folders);

} // namespace lf::reg
