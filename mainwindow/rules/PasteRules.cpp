#include "mainwindow/rules/PasteRules.h"

#include "mainwindow/rules/LinkRules.h"
#include "platform/richtext/HtmlImport.h"
#include "platform/sys/TextCase.h"
#include "platform/sys/TextLines.h"

#include <algorithm>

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
    if (const std::string address = lf::HtmlBaseHref(head.substr(header.size())); !address.empty())
        return FolderOf(address);
    // The page's own address is a line of the clipboard's header, never the page's text. Header names are
    // ASCII: searched in the header itself, every position found is one in the header whatever its
    // other characters are.
    for (std::size_t line = 0; line < header.size(); line = NextLineStart(header, line))
        if (lf::sys::StartsWithAsciiNoCase(header.substr(line), "sourceurl:"))
            return FolderOf(ValueAt(header, line + 10));
    return {};
}

namespace
{

bool IsHttpAddress(const std::string& text)
{
    return lf::sys::StartsWithAsciiNoCase(text, "http://") ||
           lf::sys::StartsWithAsciiNoCase(text, "https://");
}

} // namespace

std::string PictureAddress(const std::string& basePath, const std::string& source)
{
    if (source.find(':') != std::string::npos || basePath.empty())
        return source;
    if (IsHttpAddress(basePath))
    {
        // "/x.png" starts at the server's root; "../x.png" climbs out of the folder.
        const std::size_t hostEnd = basePath.find('/', basePath.find("://") + 3);
        const std::string root = hostEnd == std::string::npos ? basePath : basePath.substr(0, hostEnd);
        if (source.starts_with("//"))
            return basePath.substr(0, basePath.find("://") + 1) + source;
        if (source.starts_with("/"))
            return root + source;
        std::string folder = basePath;
        std::string rest = source;
        while (rest.starts_with("../") || rest.starts_with("./"))
        {
            if (rest.starts_with("./"))
            {
                rest.erase(0, 2);
                continue;
            }
            rest.erase(0, 3);
            if (folder.size() > root.size() + 1)
                folder = FolderOf(folder.substr(0, folder.size() - 1));
        }
        return folder + rest;
    }
    return basePath + source;
}

} // namespace lf::paste
