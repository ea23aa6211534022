// The text of an Edit-phase editor as it is to be stored, shared by the pane editors and the answer pages.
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

} // namespace lf::editing
