// The text of an editor as it is to be stored, shared by the pane editors, the answer pages and the
// Quick Edit form.
#pragma once

#include <string>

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

} // namespace lf::editing
