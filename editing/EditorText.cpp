/*
 * Converts between stored field text and the rich editor. Reading yields the editor's XML unless
 * the editor still shows the stored text unchanged. Loading sets or clears the document and then
 * formats it.
 */
#include "editing/EditorText.h"

#include "platform/qt/RichViewEdit.h"
#include "platform/richtext/RichTextOps.h"

namespace lf::editing
{

bool ReadEditorText(lf::qt::RichViewEdit* editor, const std::string& stored, std::string& text)
{
    lf::RichDocument& document = editor->Document();
    if (IsRichViewEmpty(document))
    {
        text.clear();
        return true;
    }
    if (!GetXMLFormRE(text, document))
        return false;
    // A copy of the stored text is normalised to XML and compared with the editor's XML. If they
    // match, the stored form is handed back unchanged; if normalising fails, the editor's XML is
    // returned.
    std::string normalised = stored;
    if (text != stored && NormalizeTextToXML(normalised) && normalised == text)
        text = stored;
    return true;
}

void LoadEditorText(lf::qt::RichViewEdit& editor, const std::string& text)
{
    if (text.empty())
        ClearRichView(editor.Document(), true);
    else
        SetXMLToRE(text, editor.Document(), true, true, true);
    editor.Format();
}

} // namespace lf::editing
