// What the question list asks of the main window for its parse commands: the clipboard's rich text parsed
// into a question, and the hidden scratch editor in which the parse preview shows it.
#pragma once

namespace lf
{
class RichDocument;
}

class IListPasteHost
{
public:
    virtual ~IListPasteHost() = default;

    // Parses the clipboard's rich text into one question after the current one (one undo entry) and shows
    // it in both windows; false when nothing could be parsed.
    virtual bool ParsePasteQuestion() = 0;
    // The scratch editor's document, and the clipboard put into it; false when it then holds nothing.
    virtual lf::RichDocument& ScratchDocument() = 0;
    virtual bool PasteClipboardIntoScratchEditor() = 0;
};
