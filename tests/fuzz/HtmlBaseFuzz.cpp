// Where the pictures of pasted HTML are looked for: the folder of the page's address. Properties: reading
// it never throws, the folder is empty or ends with a slash, a web folder keeps a host and no query or
// fragment, a picture's name ends with its source, a picture from the root or the folder above stays on
// the folder's host, and text before the page (after the clipboard's header) that holds no markup changes
// nothing, also when its letters fold to more or fewer bytes ("İ" to three, "ẞ" and "ﬁ" to two). A frameset
// page is left out of the last: HTML takes no base inside its frames, and text before it makes the page a
// body, where a base counts.
#include "mainwindow/rules/PasteRules.h"
#include "platform/sys/TextCase.h"
#include "tests/fuzz/FuzzSupport.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string html(reinterpret_cast<const char*>(data), size);
    const std::string base = lf::paste::HtmlBasePath(html);
    if (!base.empty() && base.back() != '/' && base.back() != '\\')
        lf::fuzz::Fail("the page's folder does not end with a slash: " + base);
    if (!lf::paste::PictureAddress(base, "p.png").ends_with("p.png"))
        lf::fuzz::Fail("a picture's name lost its source");
    // Against a web or file folder, a picture from the root is fetched from the root of its host, and one
    // from the folder above stays on that host, with no ".." left in its path (a host may be named "..").
    if (lf::sys::StartsWithAsciiNoCase(base, "http://") || lf::sys::StartsWithAsciiNoCase(base, "https://") ||
        lf::sys::StartsWithAsciiNoCase(base, "file://"))
    {
        std::string root = base.substr(0, base.find('/', base.find("://") + 3));
        // A file address keeps the Windows drive its path begins with ("file:///C:/").
        const std::string_view path = std::string_view(base).substr(root.size());
        if (lf::sys::StartsWithAsciiNoCase(base, "file://") && path.size() >= 4 &&
            ((path[1] >= 'a' && path[1] <= 'z') || (path[1] >= 'A' && path[1] <= 'Z')) &&
            (path[2] == ':' || path[2] == '|') && path[3] == '/')
            root += path.substr(0, 3);
        if (lf::paste::PictureAddress(base, "/p.png") != root + "/p.png" ||
            lf::paste::PictureAddress(base, "\\p.png") != root + "/p.png")
            lf::fuzz::Fail("a picture from the root is not fetched from the root of the host: " + base);
        const std::string up = lf::paste::PictureAddress(base, "..\\p.png");
        if (!up.starts_with(root + "/") || !up.ends_with("/p.png") ||
            up.find("/../", root.size()) != std::string::npos)
            lf::fuzz::Fail("a picture from the folder above left the host: " + up);
    }
    if (lf::sys::StartsWithAsciiNoCase(base, "http://") || lf::sys::StartsWithAsciiNoCase(base, "https://"))
    {
        const std::size_t host = base.find("://") + 3;
        if (base.find_first_of("?#") != std::string::npos || base.find('/', host) == std::string::npos)
            lf::fuzz::Fail("a web folder kept a query or fragment, or lost its host: " + base);
    }
    // The address is looked for near the top of the page; a longer page would move that window.
    if (size < 60000 && lf::sys::FindAsciiNoCase(html, "<frameset") == std::string::npos)
    {
        // A header that runs to the input's end has no page after it: text put there would lengthen its
        // last line.
        const std::string_view header = lf::paste::ClipboardHtmlHeader(html);
        if (!header.empty() && header.back() != '\n' && header.back() != '\r')
            return 0;
        for (const char* prefix : {"\xC4\xB0\xC4\xB0", "\xE1\xBA\x9E", "\xEF\xAC\x81 "})
            if (lf::paste::HtmlBasePath(html.substr(0, header.size()) + prefix +
                                        html.substr(header.size())) != base)
                lf::fuzz::Fail("text before the page moved its address");
    }
    return 0;
}
