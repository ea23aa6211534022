// Hyperlinks and voice links in the Edit-phase editors: adding, editing and removing them through the link
// dialog, the jump styles, addresses typed that become links, and following a link of the question view.
// Every change of an editor's links is a step of the book's history of its own: what was typed before it is
// stored first, and the link change is stored when made, so one Undo takes the link back and the next the
// typing.
#include "mainwindow/dialogs/Linkvaluefrm.h"
#include "mainwindow/frame/Mainfrm.h"
#include "mainwindow/rules/LinkRules.h"
#include "model/items/Datatypes.h"
#include "model/support/Log.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/EventRules.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RichTextConvert.h"
#include "platform/sys/NumberText.h"
#include "ui_Mainfrm.h"

#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace
{

namespace richprop = lf::qt::richprop;
using lf::qt::MessageDlg;
using lf::qt::MsgButtons;
using lf::qt::MsgKind;

// A linked item as the caret finds it: a run of characters with one tag and style, or a picture.
struct SLinkItem
{
    int start = -1;
    int end = -1;
    bool picture = false;
    QTextCharFormat format;
    QString text;
    bool Found() const { return start >= 0; }
};

bool IsImage(const QTextCharFormat& format)
{
    return format.isImageFormat();
}

bool IsJump(const QTextCharFormat& format)
{
    if (IsImage(format))
        return format.intProperty(richprop::ItemKind) == lf::kRichStyleHotPicture;
    return format.isAnchor() || !format.property(richprop::Tag).toString().isEmpty();
}

// The character format at a position (of the character after it).
QTextCharFormat FormatAt(QTextDocument& doc, int position)
{
    QTextCursor cursor(&doc);
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    return cursor.charFormat();
}

bool SameRun(const QTextCharFormat& a, const QTextCharFormat& b)
{
    return !IsImage(a) && !IsImage(b) && a.property(richprop::Tag) == b.property(richprop::Tag) &&
           a.property(richprop::TextStyle) == b.property(richprop::TextStyle) && a.isAnchor() == b.isAnchor();
}

// The item at the caret: the character after it, or before it at the end of a run.
SLinkItem ItemAtCaret(lf::qt::RichViewEdit& editor)
{
    QTextDocument& doc = *editor.document();
    const QTextCursor caret = editor.textCursor();
    int at = caret.hasSelection() ? caret.selectionStart() : caret.position();
    const int last = doc.characterCount() - 1; // the final paragraph mark is no item
    auto isItemChar = [&](int position)
    {
        if (position < 0 || position >= last)
            return false;
        const QChar c = doc.characterAt(position);
        return c != QChar::ParagraphSeparator && c != QChar::LineSeparator;
    };
    if (!isItemChar(at) || (!caret.hasSelection() && at > 0 && isItemChar(at - 1) &&
                            IsJump(FormatAt(doc, at - 1)) && !IsJump(FormatAt(doc, at))))
        --at;
    if (!isItemChar(at))
        return {};
    SLinkItem item;
    item.format = FormatAt(doc, at);
    item.start = at;
    item.end = at + 1;
    item.picture = IsImage(item.format);
    if (!item.picture)
    {
        while (isItemChar(item.start - 1) && SameRun(FormatAt(doc, item.start - 1), item.format))
            --item.start;
        while (isItemChar(item.end) && SameRun(FormatAt(doc, item.end), item.format))
            ++item.end;
        QTextCursor run(&doc);
        run.setPosition(item.start);
        run.setPosition(item.end, QTextCursor::KeepAnchor);
        item.text = run.selectedText();
    }
    return item;
}

// The format of a run that links to target in the jump twin of its style (or, with an empty target, the
// same run without its tag).
QTextCharFormat LinkedRunFormat(const QTextCharFormat& old, lf::RichStyleSheet& sheet, int zoomStep,
                                const QString& target, bool toJump)
{
    const int style = old.hasProperty(richprop::TextStyle) ? old.intProperty(richprop::TextStyle) : 0;
    QTextCharFormat format = old;
    if (toJump)
    {
        const int twin = lf::links::JumpStyleOf(sheet, style);
        if (twin >= 0)
            format = lf::qt::TextStyleCharFormat(sheet, twin, zoomStep);
    }
    for (int property : {int(richprop::ItemIndex), int(richprop::ItemPara)})
        if (old.hasProperty(property))
            format.setProperty(property, old.property(property));
    if (target.isEmpty())
    {
        format.clearProperty(richprop::Tag);
        format.setAnchorHref(QString());
    }
    else
    {
        format.setProperty(richprop::Tag, target);
        format.setAnchor(true);
        format.setAnchorHref(target);
    }
    return format;
}

// The format of a run whose link is removed: the plain twin of its style, without tag.
QTextCharFormat PlainRunFormat(const QTextCharFormat& old, lf::RichStyleSheet& sheet, int zoomStep)
{
    const int style = old.hasProperty(richprop::TextStyle) ? old.intProperty(richprop::TextStyle) : 0;
    const int plain = lf::links::ConvertURLStyle(sheet, style, false);
    QTextCharFormat format = plain >= 0 ? lf::qt::TextStyleCharFormat(sheet, plain, zoomStep) : old;
    for (int property : {int(richprop::ItemIndex), int(richprop::ItemPara)})
        if (old.hasProperty(property))
            format.setProperty(property, old.property(property));
    format.clearProperty(richprop::Tag);
    format.setAnchor(false);
    format.setAnchorHref(QString());
    return format;
}

// A picture's format with or without its link: a linked picture is a hot picture.
QTextCharFormat PictureFormat(const QTextCharFormat& old, const QString& target)
{
    QTextImageFormat format = old.toImageFormat();
    const int kind = format.intProperty(richprop::ItemKind);
    // A hot picture is drawn as an anchor to its target, and read back from it: both go together.
    if (target.isEmpty())
    {
        format.clearProperty(richprop::Tag);
        format.setAnchor(false);
        format.setAnchorHref(QString());
        if (kind == lf::kRichStyleHotPicture)
            format.setProperty(richprop::ItemKind, lf::kRichStylePicture);
    }
    else
    {
        format.setProperty(richprop::Tag, target);
        format.setAnchor(true);
        format.setAnchorHref(target);
        if (kind == lf::kRichStylePicture || !format.hasProperty(richprop::ItemKind))
            format.setProperty(richprop::ItemKind, lf::kRichStyleHotPicture);
    }
    return format;
}

// Gives every run and picture of [start, end) the target (or takes their links away for an empty one),
// inside the caller's editing step.
void LinkRange(QTextDocument& doc, int start, int end, lf::RichStyleSheet& sheet, int zoomStep,
               const QString& target)
{
    for (QTextBlock block = doc.findBlock(start); block.isValid() && block.position() < end;
         block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
        {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            if (from >= to)
                continue;
            QTextCursor part(&doc);
            part.setPosition(from);
            part.setPosition(to, QTextCursor::KeepAnchor);
            const QTextCharFormat old = fragment.charFormat();
            part.setCharFormat(IsImage(old)
                                   ? PictureFormat(old, target)
                                   : LinkedRunFormat(old, sheet, zoomStep, target, !target.isEmpty()));
        }
}

// Watches an editor's keys: a separator after an address makes the address a link first.
class CAddressKeyWatch final : public QObject
{
public:
    CAddressKeyWatch(lf::qt::RichViewEdit& editor, std::function<void(int)> onKey)
        : QObject(&editor), m_OnKey(std::move(onKey))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress)
            m_OnKey(static_cast<QKeyEvent*>(event)->key());
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> m_OnKey;
};

char32_t TypedCharacter(int key)
{
    switch (key)
    {
    case Qt::Key_Space:
        return U' ';
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return U'\r';
    case Qt::Key_Tab:
        return U'\t';
    case Qt::Key_Semicolon:
        return U';';
    case Qt::Key_Comma:
        return U',';
    default:
        return 0;
    }
}

} // namespace

namespace
{

// The record button's picture: the theme's record picture, its symbolic or microphone stand-ins, or else a
// red dot drawn here, so the button never falls back to its caption alone. The stand-ins are looked up
// only when the names before them give nothing: a name the theme lacks costs a search of every folder of
// the theme and its parents, which the program's start would pay.
QIcon RecordIcon()
{
    QIcon icon;
    for (const char* name : {"media-record", "media-record-symbolic"})
    {
        icon = QIcon::fromTheme(QString::fromLatin1(name));
        if (!icon.isNull() && !icon.availableSizes().isEmpty())
            break;
        icon = QIcon();
    }
    if (icon.isNull())
        icon = QIcon::fromTheme(QStringLiteral("audio-input-microphone"));
    if (!icon.isNull() && !icon.pixmap(16).isNull())
        return icon;
    for (const int size : {16, 24, 32})
    {
        QPixmap dot(size, size);
        dot.fill(Qt::transparent);
        QPainter painter(&dot);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QColor(0x80, 0, 0));
        painter.setBrush(QColor(0xE0, 0x10, 0x10));
        painter.drawEllipse(QRectF(size * 0.2, size * 0.2, size * 0.6, size * 0.6));
        icon.addPixmap(dot);
    }
    return icon;
}

} // namespace

void Tm_MainFrm::CreateLinkCommands()
{
    ui->m_pVoiceCaptureBtn->setIcon(RecordIcon());
    const auto bind = lf::qt::ActionBinder(this);
    bind(ui->m_pInsertHyperlinkBtn, &Tm_MainFrm::m_pInsertHyperlinkBtnClick);
    bind(ui->Hyperlink1, &Tm_MainFrm::m_pInsertHyperlinkBtnClick);
    bind(ui->m_pVoiceCaptureBtn, &Tm_MainFrm::m_pVoiceCaptureBtnClick);
    bind(ui->Audio1, &Tm_MainFrm::m_pVoiceCaptureBtnClick);
    connect(m_DescriptionViewStr, &lf::qt::RichView::Jump, this,
            [this](const QString& tag) { OnURLJump(lf::qt::ToStdString(tag)); });
    WatchEditorForAddresses(m_DescriptionStr);
}

void Tm_MainFrm::WatchEditorForAddresses(lf::qt::RichViewEdit* editor)
{
    if (!editor)
        return;
    editor->installEventFilter(
        new CAddressKeyWatch(*editor, [this, editor](int key) { DetectURLOnKey(editor, key); }));
}

lf::qt::RichViewEdit* Tm_MainFrm::TopLevelEditor(lf::qt::RichViewEdit* editor) const
{
    // Table cells are edited in place in the editor's own document.
    return editor;
}

int Tm_MainFrm::GetJumpStyle(lf::qt::RichViewEdit* editor, int style)
{
    return editor ? lf::links::JumpStyleOf(editor->Document().styles, style) : -1;
}

bool Tm_MainFrm::ConvertURLStyle(int oldStyle, int& newStyle, bool toHypertext)
{
    if (!m_pActiveRichEdit)
        return false;
    const int converted =
        lf::links::ConvertURLStyle(m_pActiveRichEdit->Document().styles, oldStyle, toHypertext);
    if (converted < 0)
        return false;
    newStyle = converted;
    return true;
}

bool Tm_MainFrm::IsPictureItem(lf::qt::RichViewEdit* editor) const
{
    return editor && ItemAtCaret(*editor).picture;
}

bool Tm_MainFrm::IsHyperlinkAtCaret(lf::qt::RichViewEdit* editor) const
{
    editor = TopLevelEditor(editor);
    if (!editor)
        return false;
    const SLinkItem item = ItemAtCaret(*editor);
    return item.Found() && IsJump(item.format);
}

bool Tm_MainFrm::IsExistingMediaLink(const std::string& target) const
{
    if (!lf::links::IsVoiceFileName(target))
        return false;
    return lf::links::DecideLinkJump(target, m_DataStorage.GetFileName()).action ==
           lf::links::ELinkJump::Play;
}

std::unique_ptr<Tm_LinkValueFrm> Tm_MainFrm::MakeLinkDialog()
{
    auto dialog = std::make_unique<Tm_LinkValueFrm>(m_Prefs, this);
    const CBaseItem* current = m_DataStorage.GetItemsPtr2()->GetCurrentItem();
    dialog->SetRecordingPlace(m_DataStorage.GetFileName(),
                              current ? lf::sys::NumberText(static_cast<std::int64_t>(current->GetID()))
                                      : std::string(),
                              lf::links::RecordPrefixOf(m_ActiveView));
    return dialog;
}

void Tm_MainFrm::AddHyperlink(lf::qt::RichViewEdit* editor, bool voice)
{
    OnStorageData();
    const auto storeTheLink = qScopeGuard([this] { OnStorageData(); });
    editor = TopLevelEditor(editor);
    if (!editor)
        return;
    std::unique_ptr<Tm_LinkValueFrm> dialog = MakeLinkDialog();
    const bool selection = editor->textCursor().hasSelection();
    const lf::links::SLinkDialogSetup setup = lf::links::NewLinkSetup(voice, selection);
    dialog->SetupLinkDialog(setup.link, setup.shown, setup.linkLabel, setup.shownLabel, setup.caption, voice);
    dialog->EnableLinkEdits(true, setup.shownEditable);
    if (lf::qt::CurrentDialogs().RunModal(*dialog) != lf::qt::mrOk)
        return;
    std::string link;
    std::string shown;
    dialog->GetLinkValues(&link, &shown);
    if (selection)
    {
        if (link.empty())
            lf::qt::CurrentDesktop().Beep();
        SetLinkOnSelection(editor, link);
        return;
    }
    if (link.empty())
    {
        lf::qt::CurrentDesktop().Beep();
        return;
    }
    if (shown.empty())
        shown = lf::links::kNewLink;
    // The shown text at the caret in the jump twin of the caret's style, as one editing step; what is typed
    // next is no part of the link.
    lf::RichStyleSheet& sheet = editor->Document().styles;
    QTextCursor cursor = editor->textCursor();
    const QTextCharFormat before = cursor.charFormat();
    const QTextCharFormat linked =
        LinkedRunFormat(before, sheet, editor->ZoomStep(), lf::qt::ToQString(link), /*toJump=*/true);
    cursor.beginEditBlock();
    cursor.insertText(lf::qt::ToQString(shown), linked);
    cursor.endEditBlock();
    editor->setTextCursor(cursor);
    editor->setCurrentCharFormat(before);
}

void Tm_MainFrm::SetLinkOnSelection(lf::qt::RichViewEdit* editor, const std::string& target)
{
    editor = TopLevelEditor(editor);
    if (!editor)
        return;
    const QTextCursor selection = editor->textCursor();
    if (!selection.hasSelection())
        return;
    lf::RichStyleSheet& sheet = editor->Document().styles;
    QTextCursor step(editor->document());
    step.beginEditBlock();
    LinkRange(*editor->document(), selection.selectionStart(), selection.selectionEnd(), sheet,
              editor->ZoomStep(), lf::qt::ToQString(target));
    step.endEditBlock();
}

void Tm_MainFrm::EditHyperlink(lf::qt::RichViewEdit* editor)
{
    OnStorageData();
    const auto storeTheLink = qScopeGuard([this] { OnStorageData(); });
    editor = TopLevelEditor(editor);
    if (!editor)
        return;
    std::unique_ptr<Tm_LinkValueFrm> dialog = MakeLinkDialog();
    const SLinkItem item = ItemAtCaret(*editor);
    if (!item.Found())
    {
        MessageDlg(lf::links::kUnknownError, MsgKind::Error, MsgButtons::Ok);
        WriteLog(lf::links::kReadItemFailedLog);
    }
    const std::string tag = lf::qt::ToStdString(item.format.property(richprop::Tag).toString());
    const std::string text = lf::qt::ToStdString(item.text);
    const bool voice = IsExistingMediaLink(tag);
    const lf::links::SLinkDialogSetup setup = lf::links::EditLinkSetup(tag, text, item.picture, voice);
    dialog->SetupLinkDialog(setup.link, setup.shown, setup.linkLabel, setup.shownLabel, setup.caption, voice);
    dialog->EnableLinkEdits(true, setup.shownEditable);
    if (lf::qt::CurrentDialogs().RunModal(*dialog) != lf::qt::mrOk || !item.Found())
        return;
    std::string link;
    std::string shown;
    dialog->GetLinkValues(&link, &shown);
    const bool newLink = link != tag;
    const bool newText = !item.picture && shown != text;
    if (!newLink && !newText)
        return;
    // The new tag and text replace the old ones in one editing step that Undo takes back.
    QTextDocument& doc = *editor->document();
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    cursor.setPosition(item.start);
    cursor.setPosition(item.end, QTextCursor::KeepAnchor);
    QTextCharFormat format = item.format;
    if (newLink)
    {
        format = item.picture ? PictureFormat(item.format, lf::qt::ToQString(link))
                              : LinkedRunFormat(item.format, editor->Document().styles, editor->ZoomStep(),
                                                lf::qt::ToQString(link), false);
        if (!newText)
            cursor.setCharFormat(format);
    }
    if (newText)
        cursor.insertText(lf::qt::ToQString(shown), format);
    cursor.endEditBlock();
}

void Tm_MainFrm::RemoveHyperlink(lf::qt::RichViewEdit* editor)
{
    OnStorageData();
    const auto storeTheLink = qScopeGuard([this] { OnStorageData(); });
    editor = TopLevelEditor(editor);
    if (!editor)
        return;
    const SLinkItem item = ItemAtCaret(*editor);
    if (!item.Found() || !IsJump(item.format))
        return;
    const QTextCursor caret = editor->textCursor();
    QTextCursor cursor(editor->document());
    cursor.beginEditBlock();
    cursor.setPosition(item.start);
    cursor.setPosition(item.end, QTextCursor::KeepAnchor);
    cursor.setCharFormat(item.picture
                             ? PictureFormat(item.format, QString())
                             : PlainRunFormat(item.format, editor->Document().styles, editor->ZoomStep()));
    cursor.endEditBlock();
    editor->setTextCursor(caret);
}

void Tm_MainFrm::DetectURLOnKey(lf::qt::RichViewEdit* editor, int key)
{
    if (!editor || editor->isReadOnly() || !lf::links::EndsAddressWord(TypedCharacter(key)))
        return;
    QTextCursor caret = editor->textCursor();
    if (caret.hasSelection())
        return;
    const QTextBlock block = caret.block();
    const QString before = block.text().left(caret.position() - block.position());
    qsizetype wordStart = before.size();
    while (wordStart > 0 && !before[wordStart - 1].isSpace() &&
           before[wordStart - 1] != QChar::ObjectReplacementCharacter)
        --wordStart;
    const std::string word = lf::qt::ToStdString(before.mid(wordStart));
    const std::string target = lf::links::AddressTargetOf(word);
    if (target.empty())
        return;
    const int start = block.position() + static_cast<int>(wordStart);
    const int end =
        start + static_cast<int>(lf::qt::ToQString(word.substr(0, lf::links::AddressLengthOf(word))).size());
    QTextDocument& doc = *editor->document();
    if (IsJump(FormatAt(doc, start)))
        return; // a link already
    const QTextCharFormat plain = caret.charFormat();
    QTextCursor step(&doc);
    step.beginEditBlock();
    LinkRange(doc, start, end, editor->Document().styles, editor->ZoomStep(), lf::qt::ToQString(target));
    step.endEditBlock();
    // The separator and what follows it are typed outside the link.
    QTextCharFormat after = plain;
    after.clearProperty(richprop::Tag);
    after.setAnchor(false);
    after.setAnchorHref(QString());
    editor->setCurrentCharFormat(after);
}

void Tm_MainFrm::OnURLJump(const std::string& target)
{
    const lf::links::SLinkJump jump = lf::links::DecideLinkJump(target, m_DataStorage.GetFileName());
    switch (jump.action)
    {
    case lf::links::ELinkJump::Nothing:
        return;
    case lf::links::ELinkJump::Play:
        if (PhaseTraits().playsSounds)
        {
            ShowPlayerFrame(jump.target);
            return;
        }
        lf::qt::OpenWithShell(jump.target);
        return;
    case lf::links::ELinkJump::Open:
        lf::qt::OpenWithShell(jump.target);
        return;
    case lf::links::ELinkJump::Refuse:
        WriteLog("Tm_MainFrm::OnURLJump - the link was not opened: " + target);
        lf::qt::CurrentDesktop().Beep();
        return;
    }
}

void Tm_MainFrm::m_pInsertHyperlinkBtnClick()
{
    RunLinkButton(/*voice=*/false);
}

void Tm_MainFrm::m_pVoiceCaptureBtnClick()
{
    RunLinkButton(/*voice=*/true);
}

void Tm_MainFrm::RunLinkButton(bool voice)
{
    if (!m_pActiveRichEdit)
        return;
    // A selection counts from its start: one that starts on a link edits that link.
    if (IsHyperlinkAtCaret(m_pActiveRichEdit))
        EditHyperlink(m_pActiveRichEdit);
    else
        AddHyperlink(m_pActiveRichEdit, voice);
}
