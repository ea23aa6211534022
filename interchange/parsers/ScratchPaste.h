// The clipboard's content in the parsers' scratch view: our own rich text, else HTML through the importer,
// else RTF through our reader, else plain text.
#pragma once

#include "platform/richtext/HtmlImport.h"
#include "platform/richtext/RichDocument.h"

// Empties the view (styles that no item uses go) and puts the clipboard's best format into it. Pictures
// that pasted HTML names are asked of requestPicture with the fetch flag. True when the view holds
// something afterwards.
bool PasteClipboardIntoScratch(lf::RichDocument& view, const lf::RichPictureRequest& requestPicture,
                               bool fetchPictures);
