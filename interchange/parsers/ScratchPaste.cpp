/*
 * Fills the hidden scratch editor from the clipboard by trying the editor's own rich format, then
 * HTML, RTF and last plain text, stopping at the first format that leaves content in the editor.
 * The result says whether anything arrived; HTML pictures go through the given request and are
 * fetched only when fetchPictures holds.
 */
#include "interchange/parsers/ScratchPaste.h"

#include "model/support/Log.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/richtext/RichXml.h"
#include "platform/richtext/RtfImport.h"
#include "platform/sys/Clipboard.h"

bool PasteClipboardIntoScratch(lf::RichDocument& view, const lf::RichPictureRequest& requestPicture,
                               bool fetchPictures)
{
    // Emptied first so that nothing from an earlier paste mixes into this one.
    ClearRichView(view, true);
    lf::sys::Clipboard& clipboard = lf::sys::CurrentClipboard();
    if (clipboard.HasFormat(lf::sys::kClipboardRichView) &&
        lf::InsertRichStream(view, clipboard.Data(lf::sys::kClipboardRichView)) && !view.content.Empty())
        return true;
    if (clipboard.HasFormat(lf::sys::kClipboardHtml))
    {
        lf::SHtmlImportOptions options;
        options.requestPicture = requestPicture;
        options.fetchPictures = fetchPictures;
        lf::ImportHtml(clipboard.Data(lf::sys::kClipboardHtml), view, options);
        if (!view.content.Empty())
            return true;
    }
    if (clipboard.HasFormat(lf::sys::kClipboardRtf))
    {
        const lf::SRtfImportReport report = lf::ImportRtf(clipboard.Data(lf::sys::kClipboardRtf), view);
        for (const std::string& picture : report.picturesLeftOut)
            WriteLog("PasteClipboardIntoScratch - the pasted RTF's " + picture +
                         " could not be read; the placeholder picture stands in its place",
                     ELogLevel::Notice);
        if (!IsRichViewEmpty(view))
            return true;
        // An RTF import that left nothing visible is cleared, so the plain-text fallback starts
        // from an empty editor.
        ClearRichView(view, true);
    }
    if (clipboard.HasFormat(lf::sys::kClipboardText))
        view.content.AddTextLines(clipboard.Data(lf::sys::kClipboardText), 0, 0, true);
    return !view.content.Empty();
}
