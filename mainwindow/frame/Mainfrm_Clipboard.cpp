// The editors' clipboard: Cut, Copy, Paste, Select All and Clear on the focused field, the edit
// buttons' enabling, the clipboard archive filled on every change of the clipboard, the road a paste into
// a rich-text editor takes (the editor's own paste, the HTML importer, or text with links), the picture
// loader of imported HTML and the text-zoom steps of a view's sheet.
#include "mainwindow/frame/Mainfrm.h"
#include "mainwindow/rules/AnswerSlots.h"
#include "mainwindow/rules/PasteRules.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/storage/ClipboardKinds.h"
#include "model/support/Utils.h"
#include "platform/qt/EventRules.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RichTextHostQt.h"
#include "platform/richtext/PlainText.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/richtext/RichXml.h"
#include "platform/richtext/RtfImport.h"
#include "platform/sys/Clipboard.h"
#include "platform/sys/SystemServices.h"
#include "ui_Mainfrm.h"
#include "windows/keys/CommandKeyEvents.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextCursor>

namespace
{

lf::paste::SClipboardOffer ClipboardOffer()
{
    lf::sys::Clipboard& clipboard = lf::sys::CurrentClipboard();
    lf::paste::SClipboardOffer offer;
    offer.picture = clipboard.HasFormat(lf::sys::kClipboardImage);
    offer.richView = clipboard.HasFormat(lf::sys::kClipboardRichView);
    offer.html = clipboard.HasFormat(lf::sys::kClipboardHtml);
    offer.rtf = clipboard.HasFormat(lf::sys::kClipboardRtf);
    offer.text = clipboard.HasFormat(lf::sys::kClipboardText);
    return offer;
}

// The display text of an archive entry: tabs as four blanks, each CR and LF as one blank.
std::string ArchiveDisplayText(std::string text)
{
    FlattenTabsAndLineBreaks(text, false);
    return text;
}

} // namespace

void Tm_MainFrm::CreateClipboardCommands()
{
    const auto bind = lf::qt::ActionBinder(this);
    bind(ui->m_CutBtn, &Tm_MainFrm::m_CutBtnClick);
    bind(ui->Cut1, &Tm_MainFrm::m_CutBtnClick);
    bind(ui->m_CopyBtn, &Tm_MainFrm::m_CopyBtnClick);
    bind(ui->Copy1, &Tm_MainFrm::m_CopyBtnClick);
    bind(ui->m_PasteBtn, &Tm_MainFrm::m_PasteBtnClick);
    bind(ui->Paste1, &Tm_MainFrm::m_PasteBtnClick);
    bind(ui->m_pPasteMenuItem, &Tm_MainFrm::m_PasteBtnClick);
    bind(ui->SelectAll1, &Tm_MainFrm::SelectAll1Click);
    bind(ui->Clear1, &Tm_MainFrm::Clear1Click);
    bind(ui->ToolButton1, &Tm_MainFrm::ToolButton1Click);
    BindRichPaste(m_DescriptionStr);
    BindRichPaste(m_pRichViewEditTMP);
}

void Tm_MainFrm::BindRichPaste(lf::qt::RichViewEdit* editor)
{
    if (!editor)
        return;
    if (editor != m_pRichViewEditTMP)
        editor->OnPaste = [this, editor] { return OnPasteRE(editor); };
    editor->requestPicture = [this](const std::string& source, int width, int height, bool fetch)
    { return RvHtmlImporterImageRequired2(source, width, height, fetch); };
}

QWidget* Tm_MainFrm::GetFocusedEdit() const
{
    QWidget* focused = FocusedControl();
    if (!focused || !isAncestorOf(focused))
        return nullptr;
    return qobject_cast<QLineEdit*>(focused) || qobject_cast<QPlainTextEdit*>(focused) ? focused : nullptr;
}

lf::qt::RichViewEdit* Tm_MainFrm::GetFocusedRichEdit() const
{
    auto* focused = qobject_cast<lf::qt::RichViewEdit*>(FocusedControl());
    if (!focused || focused == m_pRichViewEditTMP || focused->isReadOnly() || !isAncestorOf(focused))
        return nullptr;
    return focused;
}

void Tm_MainFrm::RunOnFocusedField(lf::keys::ECommandKey command)
{
    QWidget* field = FocusedTextField();
    lf::keys::RunOnTextField(field, command, [this, field] { PasteInto(*field); });
}

void Tm_MainFrm::m_CutBtnClick()
{
    RunOnFocusedField(lf::keys::ECommandKey::Cut);
}

void Tm_MainFrm::m_CopyBtnClick()
{
    RunOnFocusedField(lf::keys::ECommandKey::Copy);
}

void Tm_MainFrm::m_PasteBtnClick()
{
    RunOnFocusedField(lf::keys::ECommandKey::Paste);
}

void Tm_MainFrm::PasteInto(QWidget& field)
{
    if (auto* line = qobject_cast<QLineEdit*>(&field))
        PasteIntoField(*line);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(&field))
        memo->insertPlainText(lf::qt::ToQString(lf::sys::CurrentClipboard().Data(lf::sys::kClipboardText)));
    else if (auto* rich = qobject_cast<lf::qt::RichViewEdit*>(&field))
    {
        // The editor's paste event decides the road; its own paste follows when that asks for it.
        if (OnPasteRE(rich))
            PasteDefault(rich);
    }
}

void Tm_MainFrm::PasteIntoField(QLineEdit& field)
{
    std::string text = lf::sys::CurrentClipboard().Data(lf::sys::kClipboardText);
    if (&field == ui->m_LayerStr)
    {
        // A paste with nothing the field takes changes nothing, the selected text included.
        text = lf::pages::LayerPasteText(text);
        if (text.empty())
            return;
    }
    field.insert(lf::qt::ToQString(text));
}

bool Tm_MainFrm::RunTextCommand(lf::keys::ECommandKey command, QWidget* receiver, bool run)
{
    using lf::keys::ECommandKey;
    QWidget* control = QApplication::focusWidget();
    if (!control || control->window() != this)
        control = receiver;
    // The text the control types into: its own, or the line of a spin box or an editable combo box.
    QWidget* text = control;
    if (qobject_cast<QAbstractSpinBox*>(control))
        text = control->findChild<QLineEdit*>();
    else if (auto* combo = qobject_cast<QComboBox*>(control))
        text = combo->isEditable() ? combo->lineEdit() : nullptr;
    switch (lf::keys::RouteCommandKey(command, FocusKindOf(text ? text : control)))
    {
    case lf::keys::EKeyTarget::Control:
        break;
    case lf::keys::EKeyTarget::Command:
        return false;
    case lf::keys::EKeyTarget::Nothing:
    {
        // A text that is only read (the question's view) copies and selects its text itself.
        const auto* view = qobject_cast<const QTextEdit*>(control);
        return !(view && view->isReadOnly() && command != ECommandKey::Cut && command != ECommandKey::Paste);
    }
    }
    // A rich editor's own keys keep its document and the rich paste road in step: the key goes on to it.
    if (qobject_cast<QTextEdit*>(text))
        return false;
    if (run && text)
        lf::keys::RunOnTextField(text, command, [this, text] { PasteInto(*text); });
    return true;
}

QWidget* Tm_MainFrm::FocusedTextField() const
{
    if (QWidget* plain = GetFocusedEdit())
        return plain;
    // A spin box types into a line of its own.
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(FocusedControl()); spin && isAncestorOf(spin))
        return spin->findChild<QLineEdit*>();
    return GetFocusedRichEdit();
}

lf::keys::EFocusKind Tm_MainFrm::FocusKindOf(const QWidget* control)
{
    using lf::keys::EFocusKind;
    if (const auto* text = qobject_cast<const QTextEdit*>(control); text && !text->isReadOnly())
        return EFocusKind::RichEditor;
    if (qobject_cast<const QLineEdit*>(control) || qobject_cast<const QPlainTextEdit*>(control) ||
        qobject_cast<const QAbstractSpinBox*>(control))
        return EFocusKind::TextField;
    if (qobject_cast<const QComboBox*>(control) || qobject_cast<const QAbstractItemView*>(control))
        return EFocusKind::ChoiceBox;
    return EFocusKind::Button;
}

void Tm_MainFrm::SelectAll1Click()
{
    RunOnFocusedField(lf::keys::ECommandKey::SelectAll);
}

// Empties the focused field or editor whatever is selected in it, as one step that Undo takes back.
void Tm_MainFrm::Clear1Click()
{
    // What was typed before is a step of its own; the emptying is the next one.
    OnStorageData();
    const auto removeAll = [](QTextCursor all)
    {
        all.select(QTextCursor::Document);
        all.removeSelectedText();
    };
    QWidget* field = FocusedTextField();
    if (auto* line = qobject_cast<QLineEdit*>(field))
    {
        line->selectAll();
        line->del();
    }
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(field))
        removeAll(memo->textCursor());
    else if (auto* rich = qobject_cast<QTextEdit*>(field))
        removeAll(rich->textCursor());
}

void Tm_MainFrm::ToolButton1Click()
{
    // Always the main editor, whichever editor has the focus; what was typed before is a step of its own.
    OnStorageData();
    QTextCursor all(m_DescriptionStr->document());
    all.select(QTextCursor::Document);
    all.removeSelectedText();
}

bool Tm_MainFrm::CanPasteToActiveEditor() const
{
    return lf::paste::CanPasteInto(ClipboardOffer(), m_pActiveRichEdit != nullptr);
}

void Tm_MainFrm::UpdateEditButtons()
{
    const bool active = GetFocusedEdit() != nullptr || m_pActiveRichEdit != nullptr;
    for (QAction* button : {ui->m_CutBtn, ui->m_CopyBtn})
        button->setEnabled(active);
    ui->m_PasteBtn->setEnabled(active && CanPasteToActiveEditor());
    ui->m_PasteArchiveBtn->setEnabled(active && m_DataStorage.GetClipboardArchive()->GetTextCount() > 0);
}

void Tm_MainFrm::OnClipboardChange()
{
    CaptureClipboardToArchive();
    UpdateEditButtons();
}

void Tm_MainFrm::CaptureClipboardToArchive()
{
    CClipboardArchive& archive = *m_DataStorage.GetClipboardArchive();
    lf::sys::Clipboard& clipboard = lf::sys::CurrentClipboard();
    SClipboardArchiveItem entry;
    entry.Time = EncodeDateTime(lf::sys::Services().LocalNow());
    int number = 0;
    if (GetClipboardKind(number, "") == CLIPBOARD_KIND_OWN_XML)
    {
        // A question set of ours: one set entry, never a text entry.
        CItemsArray2 scratch;
        if (m_DataStorage.PasteFromClipboard(&scratch, -1, -1, false) && scratch.GetCount() > 0)
        {
            lf::RichDocument view(lf::RichStyleSheet::Default());
            GetPlainTextFromXML(scratch.GetItem(0)->GetQuestionText(), view, entry.Text, false);
            entry.RichText = clipboard.Data(lf::sys::kClipboardText);
            entry.RowCount = scratch.GetCount();
            entry.Kind = CLIPBOARD_KIND_OWN_XML;
            archive.AddItem(entry);
        }
        return;
    }
    lf::RichDocument view(lf::RichStyleSheet::Default());
    switch (GetRichClipboardKind())
    {
    case RICH_CLIPBOARD_RICHVIEW:
        if (!lf::InsertRichStream(view, clipboard.Data(lf::sys::kClipboardRichView)))
            return;
        break;
    case RICH_CLIPBOARD_RTF:
        lf::ImportRtf(clipboard.Data(lf::sys::kClipboardRtf), view);
        break;
    case RICH_CLIPBOARD_HTML:
    {
        // The capture never fetches: pictures stay placeholders, and none of them is cached.
        lf::SHtmlImportOptions options;
        const std::string html = clipboard.Data(lf::sys::kClipboardHtml);
        const lf::RichPictureRequest request = PastedPictureRequest(html);
        options.requestPicture = [request](const std::string& source, int width, int height, bool)
        { return request(source, width, height, false); };
        lf::ImportHtml(html, view, options);
        break;
    }
    case RICH_CLIPBOARD_TEXT:
        entry.Text = ArchiveDisplayText(clipboard.Data(lf::sys::kClipboardText));
        entry.Kind = RICH_CLIPBOARD_TEXT;
        archive.AddTextItem(entry);
        return;
    default:
        return;
    }
    if (IsRichViewEmpty(view) || !GetXMLFormRE(entry.RichText, view))
        return;
    entry.Text = ArchiveDisplayText(lf::RichPlainText(view.content));
    entry.Kind = RICH_CLIPBOARD_RICHVIEW;
    archive.AddTextItem(entry);
}

bool Tm_MainFrm::OnPasteRE(lf::qt::RichViewEdit* editor)
{
    bool doDefault = true;
    const lf::qt::ScopedFlag fetching(m_bFetchPictures);
    PasteRichText(editor, doDefault);
    return doDefault;
}

void Tm_MainFrm::PasteRichText(lf::qt::RichViewEdit* editor, bool& doDefault)
{
    doDefault = true;
    // A one-line answer takes the text alone, through the editor's own paste.
    if (!editor || editor->IsOneLine())
        return;
    switch (lf::paste::ChoosePasteRoad(ClipboardOffer()))
    {
    case lf::paste::EPasteRoad::EditorPaste:
        return;
    case lf::paste::EPasteRoad::ImportHtml:
        doDefault = !ImportRichClipboard(editor);
        return;
    case lf::paste::EPasteRoad::TextWithUrls:
    {
        const std::string text = lf::sys::CurrentClipboard().Data(lf::sys::kClipboardText);
        if (text.empty())
            return;
        // The text takes the style of the run at the caret.
        const lf::SRichPosition caret = editor->Caret();
        const lf::RichContent& content = editor->Document().content;
        const int styleNo =
            caret.item >= 0 && caret.item < content.Count() && content.items[caret.item].IsText()
                ? content.items[caret.item].styleNo
                : 0;
        editor->InsertDocument(lf::paste::TextWithAddresses(text, editor->Document().styles, styleNo));
        doDefault = false;
        return;
    }
    }
}

void Tm_MainFrm::PasteDefault(lf::qt::RichViewEdit* editor)
{
    lf::sys::Clipboard& clipboard = lf::sys::CurrentClipboard();
    QMimeData data;
    const auto add = [&](const char* format)
    {
        if (clipboard.HasFormat(format))
            data.setData(QString::fromLatin1(format), QByteArray::fromStdString(clipboard.Data(format)));
    };
    add(lf::sys::kClipboardRichView);
    add(lf::sys::kClipboardRtf);
    if (clipboard.HasFormat(lf::sys::kClipboardImage))
        data.setImageData(
            QImage::fromData(QByteArray::fromStdString(clipboard.Data(lf::sys::kClipboardImage))));
    if (clipboard.HasFormat(lf::sys::kClipboardHtml))
        data.setHtml(lf::qt::ToQString(clipboard.Data(lf::sys::kClipboardHtml)));
    if (clipboard.HasFormat(lf::sys::kClipboardText))
        data.setText(lf::qt::ToQString(clipboard.Data(lf::sys::kClipboardText)));
    editor->InsertMimeData(&data);
}

bool Tm_MainFrm::ImportRichClipboard(lf::qt::RichViewEdit* editor)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ClearRichView(m_RichViewTMP, true);
    const std::string html = lf::sys::CurrentClipboard().Data(lf::sys::kClipboardHtml);
    lf::SHtmlImportOptions options;
    options.fetchPictures = m_bFetchPictures;
    options.requestPicture = PastedPictureRequest(html);
    lf::ImportHtml(html, m_RichViewTMP, options);
    ClearImportedImageCache();
    bool inserted = false;
    if (!IsRichViewEmpty(m_RichViewTMP))
    {
        // One editing step: a single Undo takes the whole paste back.
        editor->InsertDocument(m_RichViewTMP);
        inserted = true;
    }
    ClearRichView(m_RichViewTMP, true);
    QApplication::restoreOverrideCursor();
    return inserted;
}

lf::RichPictureRequest Tm_MainFrm::PastedPictureRequest(const std::string& html)
{
    return [this, base = lf::paste::HtmlBasePath(html)](const std::string& source, int width, int height,
                                                        bool fetch)
    { return RvHtmlImporterImageRequired2(lf::paste::PictureAddress(base, source), width, height, fetch); };
}

void Tm_MainFrm::ClearImportedImageCache()
{
    lf::qt::ClearFetchedPictures();
}

lf::SRichPicture Tm_MainFrm::RvHtmlImporterImageRequired2(const std::string& name, int width, int height,
                                                          bool fetch)
{
    const bool fetching = fetch && m_bFetchPictures;
    if (fetching)
        SetStatusText("Receiving " + name);
    lf::SRichPicture picture = lf::RichTextHost().requestPicture
                                   ? lf::RichTextHost().requestPicture(name, width, height, fetching)
                                   : lf::MakePlaceholderPicture(width, height);
    if (picture.Empty())
        picture = lf::MakePlaceholderPicture(width, height);
    if (fetching)
        SetStatusText({});
    return picture;
}

void Tm_MainFrm::ShiftFontSizes(lf::qt::RichView* view, int delta, bool reformat)
{
    if (!view)
        return;
    view->Document().styles.ShiftFontSizes(delta);
    if (reformat)
        view->Format();
}

int Tm_MainFrm::GetMinFontSize(lf::qt::RichView* editor) const
{
    return editor ? editor->Document().styles.GetMinFontSize() : -1;
}
