// The text of an editor as it is to be stored, shared by the pane editors, the answer pages and the
// Quick Edit form, and the picture file they insert.
#pragma once

#include <string>

class CPrefs;
class QWidget;

namespace lf::qt
{
class RichViewEdit;
}

namespace lf::editing
{

// Empty for an empty editor; the stored text itself when the editor shows it unedited (a text kept as
// HTML or plain text is not rewritten as XML). False when the editor cannot be read.
bool ReadEditorText(lf::qt::RichViewEdit* editor, const std::string& stored, std::string& text);
// Shows a stored text in an editor, replacing what it showed; the empty text empties it.
void LoadEditorText(lf::qt::RichViewEdit& editor, const std::string& text);
// The open dialog's filter of the pictures the editors insert, in the form the dialog service reads.
extern const char* const kInsertPictureFilter;
// Asks for a picture file, starting in the folder a picture was last inserted from (at first the books
// folder), and inserts the picture at the editor's caret as one step; a file that cannot be read is
// reported and nothing is inserted.
void InsertPictureFile(lf::qt::RichViewEdit& editor, QWidget* owner, CPrefs& prefs);

} // namespace lf::editing
