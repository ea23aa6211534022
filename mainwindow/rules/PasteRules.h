// The rules of pasting into the editors: which road a paste takes by what the clipboard offers, whether
// Paste is enabled, plain text whose addresses become links, and where a picture named by pasted HTML is
// looked for.
#pragma once

#include "platform/richtext/RichDocument.h"

#include <string>
#include <string_view>

namespace lf::paste
{

// What the clipboard offers, by format.
struct SClipboardOffer
{
    bool picture = false;  // a bitmap or another picture
    bool richView = false; // our own rich text
    bool html = false;
    bool rtf = false;
    bool text = false;
};

enum class EPasteRoad
{
    EditorPaste,  // the editor's own paste: our rich text, a picture, RTF (or the HTML beside it)
    ImportHtml,   // the HTML importer, one editing step; the editor's own paste when it inserts nothing
    TextWithUrls, // plain text whose addresses become links
};

// HTML that comes without RTF (and without our own rich text) goes through the HTML importer.
bool CanPasteRichText(const SClipboardOffer& offer);
// The road of a rich paste, first match: our rich text or a picture -> the editor's paste; HTML without
// RTF -> the importer; text without RTF -> text with links; anything else -> the editor's paste.
EPasteRoad ChoosePasteRoad(const SClipboardOffer& offer);
// Paste is possible: text into any field; pictures and rich formats only into a rich-text editor.
bool CanPasteInto(const SClipboardOffer& offer, bool richEditor);

// Plain text as paragraphs in text style styleNo of the sheet; every web or mail address in it becomes a
// link in the style's jump twin, its target the address (mail addresses with "mailto:").
RichDocument TextWithAddresses(const std::string& text, const RichStyleSheet& sheet, int styleNo);

// The header that HTML from the clipboard may start with ("Version:0.9", "StartHTML:...", "SourceURL:...",
// one "name:value" line after another, before the page); empty when the text starts with none.
std::string_view ClipboardHtmlHeader(std::string_view html);
// The folder part of the address of the page that pasted HTML came from: from the href of the first base
// element that has one (read as HTML reads it; a relative one, "sub/", "/i/" or "//cdn.example.org/i/",
// resolved against the "SourceURL:" line of the clipboard's header when that names a web or file
// address), else from that "SourceURL:" line; empty when the HTML names neither. A web address keeps its
// scheme and host and loses its query and fragment ("http://h" gives "http://h/", "http://h/a/b.html?x=c/d"
// gives "http://h/a/").
std::string HtmlBasePath(std::string_view html);
// The name a picture source is fetched by, the blanks around the source stripped as HTML strips them: the
// source itself when it holds ":" or nothing is known of the page; against a web or file folder, the
// source resolved as HTML resolves it (a backslash read as a slash, "//host/p.png" in the folder's scheme,
// "/p.png" from the root of the host or, for a file address, of the file system or of the Windows drive
// it names, "../p.png" from the folder above); else the folder followed by the source.
std::string PictureAddress(const std::string& basePath, const std::string& source);

} // namespace lf::paste
