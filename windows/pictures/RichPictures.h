// Rich text drawn into pictures and the pictures of stored texts reworked: lines in the Symbol font or with
// sub/superscripts become GIF pictures, a selection becomes a text picture, bitmaps become PNG and pictures
// get a display size from their natural size. Layout is our own (line heights, baselines, wrapping) on
// Qt's font metrics; the views are only a source of text runs and pictures.
#pragma once

#include "model/storage/Datastorage.h"
#include "platform/richtext/RichDocument.h"

#include <optional>
#include <string>

class QWidget;

// Layout constants of both renderers.
inline constexpr int kLinePictureScale = 150;    // percent, for every font size of a line picture
inline constexpr int kLinePictureMaxWidth = 500; // pixels
inline constexpr const char* kLineSampleText = "ApqjJZYW";

// True when the line that item a starts (up to the next item that starts a line) holds a text run in the
// Symbol font or in sub/superscript; false at the end of the line or for an item outside the view.
bool LineNeedsSpecialRendering(const lf::RichDocument& view, int a);

// The index of the last item of the line that item a starts.
int LastItemOfLine(const lf::RichContent& content, int a);

// Replaces the line that item a starts by one GIF picture of it, laid out at 150 % and at most 500 pixels
// wide with word wrap (empty name, baseline alignment, its natural size shown). False, with the editor
// unchanged, when the item is outside the editor or a word does not fit on a line of 500 pixels.
bool MakeLinePictureFromRE(lf::RichDocument& editor, int a);

// A text picture: the view's lines drawn without wrapping. The picture is PNG at twice the screen scale;
// width and height are the size it is shown at (the laid-out size in pixels).
struct STextPicture
{
    lf::SRichPicture picture;
    int width = 0;
    int height = 0;
};

// Draws every line of the view (text runs and pictures; tables and other items are not drawn) into a text
// picture. False for an empty view.
bool MakeMetafileFromRE(STextPicture& out, const lf::RichDocument& view);

// True for pictures drawn as metafiles: stored WMF/EMF/SVG bytes and the program's own text pictures. The
// picture rework leaves them alone.
bool IsMetafilePicture(const lf::SRichPicture& picture);

// Loads a picture file. A relative name (one that is not a full path, a drive path or an address) is
// taken below the folder (an empty folder adds nothing); "file://" addresses name local files. A missing
// file gives true and no picture, so callers check both; a file that cannot be read as a picture of its
// extension's format gives false and no picture.
bool LoadPictureFile(const std::string& fileName, std::optional<lf::SRichPicture>& graphic,
                     const std::string& folder);

// Asks for a folder with books ("Select a folder with books.") through the dialog service; true and the
// folder (ending in "/") when the user chose one, false with folder unchanged on Cancel.
bool SelectBooksFolder(QWidget* owner, std::string& folder);

// What ReformatRichTextPictures does with a stored text.
struct SRichPictureRework
{
    bool toPng = false;        // bitmap pictures become PNG
    bool scale = false;        // display size = natural size x percent / 100
    bool onlyUnscaled = false; // ... only for pictures shown at their natural size
    int percent = 100;
    bool symbolFont = false; // lines in the Symbol font or with sub/superscripts become GIF pictures
};

// Reworks the pictures of one stored text through the view and the editor (both are left holding the last
// text loaded) and writes the text back. With symbolFont the other switches are not looked at; a line that
// cannot be drawn stops the walk with false, the lines converted before staying converted. An empty text
// is left as it is (true); false without a view or editor.
bool ReformatRichTextPictures(std::string& text, lf::RichDocument* view, lf::RichDocument* editor,
                              const SRichPictureRework& rework);

// The book storage's picture rework (CDataStorage::ReformatRichTexts) on the routines above.
class CRichPictureRework final : public IPictureRework
{
public:
    bool ReformatRichTextPictures(std::string& text, lf::RichDocument* view, lf::RichDocument* edit,
                                  const SPictureReformatSettings& settings) override;
};
