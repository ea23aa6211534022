// The clipboard's content in the parsers' scratch view. Until the editors' rich paste exists, the scratch
// view reads the clipboard in force itself: our own rich text, else HTML through the importer, else plain
// text. A clipboard that offers RTF alone gives nothing yet.
#pragma once

#include "platform/richtext/HtmlImport.h"
#include "platform/richtext/RichDocument.h"

// Empties the view (styles that no item uses go) and puts the clipboard's best format into it. Pictures
// that pasted HTML names are asked of requestPicture with the fetch flag. True when the view holds
// something afterwards.
bool PasteClipboardIntoScratch(lf::RichDocument& view, const lf::RichPictureRequest& requestPicture,
                               bool fetchPictures);
