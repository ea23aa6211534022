#include "mainwindow/rules/PasteRules.h"

#include "mainwindow/rules/LinkRules.h"
#include "platform/richtext/HtmlImport.h"
#include "platform/sys/TextCase.h"
#include "platform/sys/TextLines.h"

#include <algorithm>
#include <vector>

namespace lf::paste
{

bool CanPasteRichText(const SClipboardOffer& offer)
{
    return offer.html && !offer.rtf && !offer.richView;
}

EPasteRoad ChoosePasteRoad(const SClipboardOffer& offer)
{
    if (offer.richView || offer.picture)
        return EPasteRoad::EditorPaste;
    if (CanPasteRichText(offer))
        return EPasteRoad::ImportHtml;
    if (offer.text && !offer.rtf)
        return EPasteRoad::TextWithUrls;
    return EPasteRoad::EditorPaste;
}

bool CanPasteInto(const SClipboardOffer& offer, bool richEditor)
{
    if (offer.text)
        return true;
    return richEditor && (offer.picture || offer.richView || offer.html || offer.rtf);
}

namespace
{

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// What ends an address as typing ends one: a blank, ";" or ",".
bool EndsWord(char c)
{
    return IsBlank(c) || c == ';' || c == ',';
}

// One line's words and blanks as runs: addresses in the jump style with their target.
void AddLine(RichDocument& doc, const std::string& line, int styleNo, int jumpStyle)
{
    bool first = true;
    std::string plain;
    const auto add = [&](const std::string& text, int style, const std::string& tag)
    {
        SRichItem& item = doc.content.AddText(text, style, 0, first);
        item.tag = tag;
        first = false;
    };
    std::size_t at = 0;
    while (at < line.size())
    {
        std::size_t end = at;
        while (end < line.size() && !EndsWord(line[end]))
            ++end;
        const std::string word = line.substr(at, end - at);
        const std::string target = jumpStyle >= 0 ? lf::links::AddressTargetOf(word) : std::string();
        if (target.empty())
            plain += word;
        else
        {
            if (!plain.empty())
                add(plain, styleNo, {});
            plain.clear();
            const std::size_t length = lf::links::AddressLengthOf(word);
            add(word.substr(0, length), jumpStyle, target);
            plain = word.substr(length);
        }
        while (end < line.size() && EndsWord(line[end]))
            plain += line[end++];
        at = end;
    }
    if (!plain.empty() || first)
        add(plain, styleNo, {});
}

} // namespace

RichDocument TextWithAddresses(const std::string& text, const RichStyleSheet& sheet, int styleNo)
{
    RichDocument doc(sheet);
    if (!doc.styles.HasTextStyle(styleNo))
        styleNo = 0;
    const int jumpStyle = lf::links::JumpStyleOf(doc.styles, styleNo);
    for (std::string_view line : lf::sys::SplitLines(text))
        AddLine(doc, std::string(line), styleNo, jumpStyle);
    return doc;
}

namespace
{

// An address with a scheme of its own ("http:", "file:", "mailto:"): letters, digits, "+", "-" and "."
// from a letter up to a ":".
bool HasScheme(std::string_view address)
{
    const auto letter = [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); };
    if (address.empty() || !letter(address.front()))
        return false;
    for (const char ch : address.substr(1))
    {
        if (ch == ':')
            return true;
        if (!letter(ch) && !(ch >= '0' && ch <= '9') && ch != '+' && ch != '-' && ch != '.')
            return false;
    }
    return false;
}

// A web or file address ("http://h/...", "https://", "ftp://", "file:///..."): one HTML resolves with
// hosts and paths, reading a backslash as a slash.
bool IsHierarchicalAddress(std::string_view address)
{
    for (const char* scheme : {"http://", "https://", "ftp://", "file://"})
        if (lf::sys::StartsWithAsciiNoCase(address, scheme))
            return true;
    return false;
}

// The path with its "." and ".." segments worked out, as HTML works them out: ".." takes the segment
// before it away but never climbs above the root, and a last "." or ".." leaves the folder it names.
std::string WithoutDotSegments(std::string_view path)
{
    std::vector<std::string_view> segments;
    std::size_t start = 1; // past the leading "/"
    for (;;)
    {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view segment = path.substr(start, end - start);
        const bool last = end == path.size();
        if (segment == "..")
        {
            if (!segments.empty())
                segments.pop_back();
            if (last)
                segments.emplace_back();
        }
        else if (segment == ".")
        {
            if (last)
                segments.emplace_back();
        }
        else
            segments.push_back(segment);
        if (last)
            break;
        start = end + 1;
    }
    std::string out;
    for (const std::string_view segment : segments)
        (out += '/') += segment;
    return out.empty() ? "/" : out;
}

// The length of the Windows drive at the start of a file address's path ("/C:" or "/C|" followed by a
// slash or nothing), which HTML keeps as the root of the path; 0 for any other path.
std::size_t DriveLength(std::string_view scheme, std::string_view path)
{
    const auto letter = [](char ch) { return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z'); };
    if (!lf::sys::StartsWithAsciiNoCase(scheme, "file:") || path.size() < 3 || path[0] != '/' ||
        !letter(path[1]) || (path[2] != ':' && path[2] != '|'))
        return 0;
    return path.size() == 3 || std::string_view("/?#").find(path[3]) != std::string_view::npos ? 3 : 0;
}

// A relative address resolved against a web or file address, as HTML resolves it: a backslash is a
// slash, "//host/..." keeps the scheme, "/..." starts at the root of the host (of the file system for a
// file address), anything else is read in the base's folder; the query and fragment of the base are
// dropped.
std::string ResolveAgainst(std::string_view base, std::string_view relative)
{
    std::string reference(relative);
    std::replace(reference.begin(), reference.end(), '\\', '/');
    std::erase_if(reference, [](char ch) { return ch == '\t' || ch == '\r' || ch == '\n'; });
    const std::size_t hostStart = base.find("://") + 3;
    const std::string scheme(base.substr(0, hostStart - 2));
    if (reference.starts_with("//"))
        reference = scheme + reference;
    else
    {
        std::string address(base.substr(0, std::min(base.find_first_of("?#", hostStart), base.size())));
        std::replace(address.begin() + static_cast<std::ptrdiff_t>(hostStart), address.end(), '\\', '/');
        const std::size_t pathStart = std::min(address.find('/', hostStart), address.size());
        // A drive of a file address stays: "/p.png" on "file:///C:/doc/" is "file:///C:/p.png".
        const std::size_t rootEnd =
            pathStart + DriveLength(scheme, std::string_view(address).substr(pathStart));
        const std::string root = address.substr(0, rootEnd);
        std::string path = rootEnd < address.size() ? address.substr(rootEnd) : "/";
        if (reference.starts_with('/'))
            path.clear();
        else if (reference.empty() || reference.front() == '?' || reference.front() == '#')
            ; // the page itself, with another query or fragment
        else
            path.resize(path.rfind('/') + 1);
        reference = root + path + reference;
    }
    // Work out the dot segments of the path alone, not of the query or the fragment.
    std::size_t pathStart = std::min(reference.find('/', hostStart), reference.size());
    pathStart += DriveLength(scheme, std::string_view(reference).substr(pathStart));
    const std::size_t pathEnd = std::min(reference.find_first_of("?#", pathStart), reference.size());
    if (pathStart == pathEnd)
        return reference;
    return reference.substr(0, pathStart) +
           WithoutDotSegments(std::string_view(reference).substr(pathStart, pathEnd - pathStart)) +
           reference.substr(pathEnd);
}

// The folder of a page's address, against which a relative picture name is resolved. A web or file
// address ("scheme://host/path?query#fragment") keeps its scheme and host; its query and fragment go, and
// the path is cut after its last "/" ("http://h" and "http://h?q" give "http://h/"), a backslash counting
// as one. Any other name is cut after its last slash or backslash.
std::string FolderOf(const std::string& address)
{
    const std::size_t scheme = address.find("://");
    if (scheme == std::string::npos || scheme == 0)
    {
        const std::size_t slash = address.find_last_of("/\\");
        return slash == std::string::npos ? std::string() : address.substr(0, slash + 1);
    }
    // HTML reads a backslash in such an address as a slash.
    const std::size_t hostStart = scheme + 3;
    const std::size_t pathEnd = std::min(address.find_first_of("?#", hostStart), address.size());
    std::string path = address.substr(0, pathEnd);
    std::replace(path.begin() + static_cast<std::ptrdiff_t>(hostStart), path.end(), '\\', '/');
    const std::size_t slash = path.find_last_of('/');
    if (slash < hostStart)
        return path + '/';
    path.resize(slash + 1);
    return path;
}

// The value of an attribute or header that starts at "at": quoted or up to a blank or the tag's end.
std::string ValueAt(std::string_view html, std::size_t at)
{
    while (at < html.size() && IsBlank(html[at]))
        ++at;
    if (at < html.size() && (html[at] == '"' || html[at] == '\''))
    {
        const char quote = html[at];
        const std::size_t end = html.find(quote, at + 1);
        return std::string(html.substr(at + 1, end == std::string_view::npos ? 0 : end - at - 1));
    }
    std::size_t end = at;
    while (end < html.size() && !IsBlank(html[end]) && html[end] != '>' && html[end] != '\r' &&
           html[end] != '\n')
        ++end;
    return std::string(html.substr(at, end - at));
}

// Where the line after the one that starts at "at" starts, past its line break; npos when there is none.
std::size_t NextLineStart(std::string_view text, std::size_t at)
{
    const std::size_t end = text.find_first_of("\r\n", at);
    return end == std::string_view::npos ? end : text.find_first_not_of("\r\n", end);
}

} // namespace

std::string_view ClipboardHtmlHeader(std::string_view html)
{
    if (!lf::sys::StartsWithAsciiNoCase(html, "version:"))
        return {};
    std::size_t at = 0;
    while (at < html.size())
    {
        std::size_t name = at;
        while (name < html.size() &&
               ((html[name] >= 'A' && html[name] <= 'Z') || (html[name] >= 'a' && html[name] <= 'z')))
            ++name;
        if (name == at || name >= html.size() || html[name] != ':')
            break;
        at = NextLineStart(html, name);
        if (at == std::string_view::npos)
            return html;
    }
    return html.substr(0, at);
}

std::string HtmlBasePath(std::string_view html)
{
    // The address sits near the top of the page. The base element is found as HTML finds it: the first
    // one that has an href attribute, its attributes read as attributes (an "href=" in another one's name
    // or value is no address).
    // The clipboard's header before the page is no markup: the base element is looked for in the page.
    const std::string_view head = html.substr(0, std::min<std::size_t>(html.size(), 65536));
    const std::string_view header = ClipboardHtmlHeader(head);
    // The page's own address is a line of the clipboard's header, never the page's text. Header names are
    // ASCII: searched in the header itself, every position found is one in the header whatever its
    // other characters are.
    std::string source;
    for (std::size_t line = 0; line < header.size(); line = NextLineStart(header, line))
        if (lf::sys::StartsWithAsciiNoCase(header.substr(line), "sourceurl:"))
        {
            source = ValueAt(header, line + 10);
            break;
        }
    const std::string base = lf::HtmlBaseHref(head.substr(header.size()));
    if (base.empty())
        return source.empty() ? std::string() : FolderOf(source);
    // A relative base ("sub/", "/i/", "//cdn.example.org/i/") is read against the page's own address.
    if (!HasScheme(base) && IsHierarchicalAddress(source))
        return FolderOf(ResolveAgainst(source, base));
    return FolderOf(base);
}

std::string PictureAddress(const std::string& basePath, const std::string& rawSource)
{
    // HTML strips the blanks around a picture's source.
    const std::size_t first = rawSource.find_first_not_of(" \t\n\f\r");
    const std::string source =
        first == std::string::npos
            ? std::string()
            : rawSource.substr(first, rawSource.find_last_not_of(" \t\n\f\r") + 1 - first);
    if (source.find(':') != std::string::npos || basePath.empty())
        return source;
    if (IsHierarchicalAddress(basePath))
        return ResolveAgainst(basePath, source);
    return basePath + source;
}

} // namespace lf::paste
