#include "editing/frames/EditorText.h"

#include "platform/qt/Dialogs.h"
#include "platform/qt/Pictures.h"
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

void InsertPictureFile(lf::qt::RichViewEdit& editor, QWidget* owner)
{
    lf::qt::SFileDialog dialog;
    dialog.owner = owner;
    dialog.filter = "Pictures (*.png *.jpg *.jpeg *.gif *.bmp *.ico)";
    const std::optional<std::string> path = lf::qt::CurrentDialogs().OpenFile(dialog);
    if (!path)
        return;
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
