/*
 * Moves text between a rich editor and the string a question stores, and inserts a picture file
 * into an editor. Reading keeps a stored text as it was when normalising it to XML gives exactly
 * what the editor now produces, so a text that is only shown is not rewritten. Loading empties or
 * fills the editor and then formats it.
 */
#include "editing/frames/EditorText.h"

#include "model/support/Prefs.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/Pictures.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/PathText.h"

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
    // A copy is normalised so that stored stays intact and can be returned; if normalising fails
    // or gives other XML, text keeps the editor's XML.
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

// The types the picture reader takes (LoadPictureFile).
const char* const kInsertPictureFilter = "Pictures|*.png;*.jpg;*.jpeg;*.gif;*.bmp;*.dib;*.ico|All Files|*";

void InsertPictureFile(lf::qt::RichViewEdit& editor, QWidget* owner, CPrefs& prefs)
{
    lf::qt::SFileDialog dialog;
    dialog.owner = owner;
    dialog.initialFolder =
        prefs.m_LastPictureFolder.empty() ? prefs.GetBooksDirectory() : prefs.m_LastPictureFolder;
    dialog.filter = kInsertPictureFilter;
    const std::optional<std::string> path = lf::qt::CurrentDialogs().OpenFile(dialog);
    if (!path)
        return;
    // The folder is remembered as soon as a file is chosen, even when reading the file fails
    // below.
    prefs.m_LastPictureFolder = lf::sys::FolderOf(*path);
    lf::qt::SPictureFile file = lf::qt::LoadPictureFile(*path);
    if (!file.ok)
    {
        lf::qt::MessageDlg(file.error, lf::qt::MsgKind::Error, lf::qt::MsgButtons::Ok);
        return;
    }
    lf::RichDocument fragment(editor.Document().styles);
    fragment.content.AddPicture(std::move(file.picture), file.image.width(), file.image.height(), 0, false);
    editor.InsertDocument(fragment);
}

} // namespace lf::editing
