// The rules of pasting: the road by what the clipboard offers, Paste's enabling, text with links, and where
// the pictures of pasted pages are looked for.
#include "mainwindow/rules/PasteRules.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace lf;
using namespace lf::paste;
using lf::test::DataFile;
using lf::test::ReadFile;

TEST(PasteRules, RoadAndEnablingByWhatTheClipboardOffers)
{
    struct SCase
    {
        const char* name;
        SClipboardOffer offer; // picture, richView, html, rtf, text
        EPasteRoad road;
        bool plainField; // Paste enabled on a plain field
        bool richEditor; // and on a rich-text editor
    };
    const SCase cases[] = {
        {"bitmap only", {true, false, false, false, false}, EPasteRoad::EditorPaste, false, true},
        {"picture and HTML", {true, false, true, false, true}, EPasteRoad::EditorPaste, true, true},
        {"HTML and RTF", {false, false, true, true, true}, EPasteRoad::EditorPaste, true, true},
        {"HTML alone", {false, false, true, false, false}, EPasteRoad::ImportHtml, false, true},
        {"HTML and text", {false, false, true, false, true}, EPasteRoad::ImportHtml, true, true},
        {"our rich text with HTML", {false, true, true, false, true}, EPasteRoad::EditorPaste, true, true},
        {"RTF alone", {false, false, false, true, false}, EPasteRoad::EditorPaste, false, true},
        {"RTF and text", {false, false, false, true, true}, EPasteRoad::EditorPaste, true, true},
        {"text alone", {false, false, false, false, true}, EPasteRoad::TextWithUrls, true, true},
        {"nothing", {}, EPasteRoad::EditorPaste, false, false},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ChoosePasteRoad(c.offer), c.road);
        EXPECT_EQ(CanPasteInto(c.offer, false), c.plainField);
        EXPECT_EQ(CanPasteInto(c.offer, true), c.richEditor);
    }
}

TEST(PasteRules, AddressesInPastedTextBecomeLinks)
{
    const RichDocument doc = TextWithAddresses("mail me@example.org, or\r\nsee https://example.org/a).",
                                               RichStyleSheet::Default(), 0);
    struct SRun
    {
        std::string text;
        std::string tag;
        bool jump;
        bool newParagraph;
        bool operator==(const SRun&) const = default;
    };
    std::vector<SRun> runs;
    for (const SRichItem& item : doc.content.items)
        runs.push_back({item.text, item.tag,
                        doc.styles.textStyles[static_cast<std::size_t>(item.styleNo)].jump,
                        item.newParagraph});
    const std::vector<SRun> expected = {
        {"mail ", "", false, true},
        {"me@example.org", "mailto:me@example.org", true, false},
        {", or", "", false, false},
        {"see ", "", false, true},
        {"https://example.org/a", "https://example.org/a", true, false},
        {").", "", false, false},
    };
    ASSERT_EQ(runs.size(), expected.size());
    for (std::size_t i = 0; i < runs.size(); ++i)
        EXPECT_TRUE(runs[i] == expected[i]) << i << ": " << runs[i].text << " " << runs[i].tag;
}

// The page's address is read at the place it was found in the page itself: letters before it that change
// length when case-folded ("İ" folds to three bytes) neither shift the address nor read past the page.
TEST(PasteRules, ThePagesFolderComesFromItsBaseOrItsSourceAddress)
{
    struct SCase
    {
        const char* name;
        std::string html;
        const char* base;
    };
    const SCase cases[] = {
        {"base", "<html><head><base href=\"http://h/dir/page.html\"></head>", "http://h/dir/"},
        {"source line", "Version:0.9\r\nSourceURL:https://h/a/b.html\r\n<html>", "https://h/a/"},
        {"neither", "<p>no address</p>", ""},
        {"capitals", "<HTML><BASE HREF='http://h/Dir/p.html'>", "http://h/Dir/"},
        {"base on two lines", "<base\n  target=x href=http://h/d/>", "http://h/d/"},
        {"basefont is no base", "<basefont href=http://x/y/><base href=\"http://h/d/\">", "http://h/d/"},
        {"href after the tag", "<base target=x><a href=\"http://x/y/z\">", ""},
        {"one dotted capital I before", "İ<base href=http://example.org/dir/page.html>",
         "http://example.org/dir/"},
        {"many before", std::string(40, 'x') + "İİİİẞẞ<Base Href=\"http://h/d/p\">", "http://h/d/"},
        {"two before an empty address", "İİ<base href=>", ""},
        {"folding letters in the header", "Version:İİİ\r\nSourceURL:file:///home/u/page.html\r\n",
         "file:///home/u/"},
        // The source line belongs to the clipboard's header, before the page: text that only reads like
        // one names nothing.
        {"text before the header", "İİİVersion:0.9\r\nSourceURL:file:///home/u/page.html\r\n", ""},
        {"fuzz: a source line in the page's text", ReadFile(DataFile("fuzz/htmlpaste-sourceurl-text-1.html")),
         ""},
        // A web address keeps its scheme and host; its query and fragment are no folders.
        {"fuzz: no path", ReadFile(DataFile("fuzz/htmlpaste-base-nopath-1.html")), "http://ex.org/"},
        {"fuzz: a slash in the query", ReadFile(DataFile("fuzz/htmlpaste-base-query-1.html")),
         "http://ex.org/"},
        {"fuzz: a slash in the fragment", ReadFile(DataFile("fuzz/htmlpaste-base-fragment-1.html")),
         "http://ex.org/a/"},
        {"markup in the header is no base",
         "Version:0.9 <base href=http://x/y/z>\r\nSourceURL:http://s/p/q.html\r\n<p>x</p>", "http://s/p/"},
        {"fuzz: a base begun in the header", ReadFile(DataFile("fuzz/html_base-base-in-header.html")), ""},
        {"backslashes in a web address", "<base href=\"http://h\\d\\p.html?q\">", "http://h/d/"},
        {"fuzz: a backslash after the host", ReadFile(DataFile("fuzz/html_base-backslash-host.html")),
         "http://ex/"},
        {"a query right after the host", "<base href=\"https://ex.org?x=a/b#c/d\">", "https://ex.org/"},
        {"a source line without a path", "Version:0.9\r\nSourceURL:http://ex.org\r\n<p>x</p>",
         "http://ex.org/"},
        {"fuzz: crash", ReadFile(DataFile("fuzz/html_base-crash-fold.html")), ""},
        {"fuzz: shift", ReadFile(DataFile("fuzz/html_base-shift-fold.html")), "http://example.org/dir/"},
        // The first base element that has an href gives the address, its attributes read as HTML reads
        // them: "href=" inside another attribute's name or value is not one.
        {"fuzz: a base without an address first", ReadFile(DataFile("fuzz/htmlpaste-base-second-1.html")),
         "http://ex.org/e/"},
        {"fuzz: href in another attribute's name", ReadFile(DataFile("fuzz/htmlpaste-base-attr-1.html")),
         "http://ex.org/g/"},
        {"fuzz: href in another attribute's value", ReadFile(DataFile("fuzz/htmlpaste-base-value-1.html")),
         "http://ex.org/m/"},
        {"references in the address", "<base href=\"http://h/a&amp;b/&#112;.html\">", "http://h/a&b/"},
        {"blanks around the address", "<base href=\"\n  http://h/d/p.html \">", "http://h/d/"},
        {"the first href is empty: the page's own address",
         "Version:0.9\r\nSourceURL:http://s/p/q.html\r\n<base href=\"\"><base href=\"http://x/y/z\">",
         "http://s/p/"},
        {"a base in a picture is not the page's",
         "<svg><base href=\"http://x/y/z\"></svg><base href=http://h/d/>", "http://h/d/"},
        {"a base in a template is not the page's",
         "<template><base href=\"http://x/y/z\"></template><base href=http://h/d/>", "http://h/d/"},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string base;
        EXPECT_NO_THROW(base = HtmlBasePath(c.html));
        EXPECT_EQ(base, c.base);
    }
}

namespace
{

// The name each picture source is fetched by against each folder.
struct SPictureCase
{
    const char* base;
    const char* source;
    const char* name;
};

void ExpectPictureNames(std::initializer_list<SPictureCase> cases)
{
    for (const SPictureCase& c : cases)
        EXPECT_EQ(PictureAddress(c.base, c.source), c.name) << c.base << " + " << c.source;
}

} // namespace

TEST(PasteRules, PicturesAreLookedForInThePagesFolder)
{
    ExpectPictureNames({
        {"http://h/dir/", "p.png", "http://h/dir/p.png"},
        {"http://h/dir/sub/", "../p.png", "http://h/dir/p.png"},
        {"http://h/dir/", "/root.png", "http://h/root.png"},
        {"http://h/dir/", "//cdn/p.png", "http://cdn/p.png"},
        {"http://h/dir/", "C:\\pics\\p.png", "C:\\pics\\p.png"}, // a colon: as it stands
        {"http://h/dir/", "https://o/p.png", "https://o/p.png"},
        {"/home/u/pages/", "p.png", "/home/u/pages/p.png"},
        {"", "p.png", "p.png"},
    });

    // A picture of a page whose address has no path, or a slash in its query or fragment, is fetched from
    // the page's host, as HTML resolves it; a source line in the page's text names no folder.
    const std::pair<const char*, const char*> pages[] = {
        {"fuzz/htmlpaste-base-nopath-1.html", "http://ex.org/p.png"},
        {"fuzz/htmlpaste-base-query-1.html", "http://ex.org/p.png"},
        {"fuzz/htmlpaste-base-fragment-1.html", "http://ex.org/a/p.png"},
        {"fuzz/htmlpaste-sourceurl-text-1.html", "p.png"},
    };
    for (const auto& [page, name] : pages)
        EXPECT_EQ(PictureAddress(HtmlBasePath(ReadFile(DataFile(page))), "p.png"), name) << page;
}

// Addresses resolved as HTML resolves them: a relative base element against the page's own address from
// the clipboard's header, a backslash in a picture's source read as a slash, blanks around a source
// stripped, and a source from the root of a file address at the root of the file system or of the
// Windows drive the address names.
TEST(PasteRules, RelativeBasesAndPictureSourcesResolveAsHtmlResolvesThem)
{
    const std::string header = "Version:0.9\r\nSourceURL:http://s/p/q.html?x=1#top\r\n";
    const std::string fileHeader = "Version:0.9\r\nSourceURL:file:///home/u/doc/page.html\r\n";
    const std::pair<std::string, const char*> bases[] = {
        {header + "<base href=\"sub/\">", "http://s/p/sub/"},
        {header + "<base href=\"/i/\">", "http://s/i/"},
        {header + "<base href=\"//cdn.ex.org/i/\">", "http://cdn.ex.org/i/"},
        {header + "<base href=\"../up/x.html\">", "http://s/up/"},
        {header + "<base href=\"..\\i\\\">", "http://s/i/"},
        {header + "<base href=\"https://o/d/p.html\">", "https://o/d/"},
        {fileHeader + "<base href=\"sub/\">", "file:///home/u/doc/sub/"},
        {fileHeader + "<base href=\"/i/\">", "file:///i/"},
        // Without the page's address a relative base is all there is to go by.
        {"<base href=\"sub/\">", "sub/"},
    };
    for (const auto& [html, base] : bases)
        EXPECT_EQ(HtmlBasePath(html), base) << html;

    ExpectPictureNames({
        {"http://h/dir/sub/", "..\\p.png", "http://h/dir/p.png"},
        {"http://h/dir/", "\\p.png", "http://h/p.png"},
        {"http://h/dir/", "\\\\cdn\\p.png", "http://cdn/p.png"},
        {"http://h/dir/", "pics\\p.png", "http://h/dir/pics/p.png"},
        {"http://h/dir/", "a/./b/../p.png", "http://h/dir/a/p.png"},
        {"http://h/", "../../p.png", "http://h/p.png"},
        {"https://h/dir/", "//cdn/p.png", "https://cdn/p.png"},
        {"http://h/dir/", "p.png?v=2", "http://h/dir/p.png?v=2"},
        {"file:///home/u/doc/", "/p.png", "file:///p.png"},
        {"file:///home/u/doc/", "\\p.png", "file:///p.png"},
        {"file:///home/u/doc/", "../p.png", "file:///home/u/p.png"},
        {"file:///home/u/doc/", "p.png", "file:///home/u/doc/p.png"},
        {"file:///home/u/doc/", "//srv/share/p.png", "file://srv/share/p.png"},
        // A host named ".." is a host: the folder above stays on it (a fuzz input).
        {"http://../c/", "..\\p.png", "http://../p.png"},
        // The blanks around a source are stripped.
        {"http://ex.org/d/", " p.png ", "http://ex.org/d/p.png"},
        {"http://ex.org/d/", "\n\t/p.png \r\n", "http://ex.org/p.png"},
        {"/home/u/pages/", " p.png", "/home/u/pages/p.png"},
        // A Windows drive of a file address is the root of its path.
        {"file:///C:/doc/", "/p.png", "file:///C:/p.png"},
        {"file:///C:/doc/", "\\p.png", "file:///C:/p.png"},
        {"file:///C:/doc/", "../../p.png", "file:///C:/p.png"},
        {"file:///C:/doc/", "p.png", "file:///C:/doc/p.png"},
        {"file:///Cx/doc/", "/p.png", "file:///p.png"},
    });
    EXPECT_EQ(PictureAddress(HtmlBasePath(fileHeader + "<p>x</p>"), "/p.png"), "file:///p.png");
    EXPECT_EQ(PictureAddress(HtmlBasePath("Version:0.9\r\nSourceURL:file:///C:/doc/page.html\r\n<p>x</p>"),
                             "/p.png"),
              "file:///C:/p.png");
}
