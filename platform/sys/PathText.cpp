// Paths as texts.
#include "platform/sys/PathText.h"

#include "platform/sys/TextCase.h"
#include "platform/sys/Utf8Text.h"

namespace lf::sys
{

// Only a non-empty folder gets a "/", so an empty folder stays empty and JoinPath then gives the
// bare name. A folder that already ends in "/" is left as it is, so "/a/" does not become "/a//".
std::string WithSlash(std::string folder)
{
    if (!folder.empty() && folder.back() != '/')
        folder += '/';
    return folder;
}

std::string JoinPath(std::string_view folder, std::string_view name)
{
    std::string path = WithSlash(std::string(folder));
    path += name;
    return path;
}

std::string FolderOf(std::string_view path)
{
    // The slash stays with the folder (slash + 1), so FolderOf(p) + NamePart(p) always gives back
    // p: "/a/b.lnf" splits into "/a/" and "b.lnf", and "b.lnf" into "" and "b.lnf".
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string() : std::string(path.substr(0, slash + 1));
}

std::string NamePart(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string StoredNamePart(std::string_view path)
{
    // Both separators are searched, so "C:\a\b.png" gives "b.png". A name with neither comes back
    // whole.
    const std::size_t slash = path.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

std::string ExtensionOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    // A dot before the last "/" belongs to a folder, so "/a.b/c" has no extension. A leading dot
    // in the name part counts, so "/a/.x" gives ".x".
    const std::size_t dot = path.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash))
        return {};
    return std::string(path.substr(dot));
}

std::string WithoutExtension(std::string_view path)
{
    // Exactly the extension's length is cut from the end. A path without an extension comes back
    // whole.
    return std::string(path.substr(0, path.size() - ExtensionOf(path).size()));
}

bool IsWebAddress(std::string_view name)
{
    return name.find("://") != std::string_view::npos || StartsWithNoCase(name, "www.");
}

bool StaysInFolder(std::string_view name)
{
    if (name.empty() || name.front() == '/' || name.front() == '\\' ||
        name.find(':') != std::string_view::npos)
        return false;
    for (;;)
    {
        // Each pass checks the part before the next separator. When there is none, substr(0, npos)
        // is the whole rest, so the last part is checked too. "a/../b" fails on its second part,
        // while "a/b/" passes with an empty last part.
        const std::size_t separator = name.find_first_of("/\\");
        if (name.substr(0, separator) == "..")
            return false;
        if (separator == std::string_view::npos)
            return true;
        name.remove_prefix(separator + 1);
    }
}

namespace
{

// True when the last part of a "/" or "\" separated name names a file: not empty, "." or "..".
bool EndsInFileName(std::string_view name)
{
    const std::size_t separator = name.find_last_of("/\\");
    const std::string_view last = separator == std::string_view::npos ? name : name.substr(separator + 1);
    return !last.empty() && last != "." && last != "..";
}

std::string WithSlashes(std::string_view name)
{
    std::string path(name);
    for (char& c : path)
    {
        if (c == '\\')
            c = '/';
    }
    return path;
}

} // namespace

std::string PathBelowFolder(std::string_view name)
{
    // Only one leading "\" is dropped, so "\\a" still starts with "\" and is refused below.
    if (!name.empty() && name.front() == '\\')
        name.remove_prefix(1);
    // "\pics\a.png" becomes "pics\a.png", passes both tests and is returned as "pics/a.png".
    if (!StaysInFolder(name) || !EndsInFileName(name))
        return {};
    return WithSlashes(name);
}

std::string PlaceBelowFolder(std::string_view name)
{
    std::string path = PathBelowFolder(name);
    if (!path.empty())
        return path;
    // Cutting at ":" as well turns "C:a.png" into "a.png". "C:\a.png" is cut at its "\".
    const std::size_t cut = name.find_last_of("/\\:");
    const std::string_view last = cut == std::string_view::npos ? name : name.substr(cut + 1);
    // The last part holds no separator here, so only empty, "." and ".." are refused; "dir/" gives
    // an empty result.
    return EndsInFileName(last) ? std::string(last) : std::string();
}

std::string NameToShow(std::string_view name)
{
    constexpr std::size_t kHead = 40;
    constexpr std::size_t kTail = 30;
    // Names of up to 73 bytes (40 + 30 + 3) are shown whole, since the shortened form would be no
    // shorter.
    if (name.size() <= kHead + kTail + 3)
        return std::string(name);
    std::size_t tail = name.size() - kTail;
    // The tail moves forward past UTF-8 continuation bytes (10xxxxxx), so it starts on a
    // character's first byte and may keep fewer than 30 bytes.
    while (tail < name.size() && (static_cast<unsigned char>(name[tail]) & 0xC0) == 0x80)
        ++tail;
    return CutOnCharacter(name, kHead) + "..." + std::string(name.substr(tail));
}

} // namespace lf::sys
