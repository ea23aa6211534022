// The picture tools of the main window: those that work on the whole book, and those on the text of the
// editor being worked in (text to picture, saving and scaling its pictures, inserting a symbol).
#include "interchange/ItemFontSizes.h"
#include "mainwindow/dialogs/InsertSymbolDlg.h"
#include "mainwindow/dialogs/Scalefrm.h"
#include "mainwindow/frame/Mainfrm.h"
#include "model/support/Log.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/EventRules.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RichTextConvert.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/PathText.h"
#include "platform/sys/SystemServices.h"
#include "platform/sys/Utf8Text.h"
#include "ui_Mainfrm.h"

#include <QApplication>
#include <QImage>
#include <QTextCursor>
#include <QToolBar>

#include <filesystem>

namespace
{

// The end of every book-wide tool. A text that could not be reworked is only logged by the storage (the
// others are reworked all the same); a walk that had to stop, at a question or answer it could not read,
// says so instead of "Done!".
void ReportRework(bool done)
{
    lf::qt::CurrentDialogs().Message(done ? lf::qt::MsgKind::Information : lf::qt::MsgKind::Error,
                                     done ? "Done!" : "Unknown error.", lf::qt::MsgButtons::Ok);
}

} // namespace

void Tm_MainFrm::ConvertBmpImagesToPng(bool selectedOnly)
{
    OnStorageData();
    if (lf::qt::CurrentDialogs().Message(lf::qt::MsgKind::Confirmation,
                                         "Do you want to convert BMP images to PNG format?",
                                         lf::qt::MsgButtons::YesNo) != lf::qt::mrYes)
        return;
    SPictureReformatSettings settings;
    settings.toPng = true;
    settings.percent = 50;
    bool done = false;
    ReworkAsSteps(
        [&]
        { done = m_DataStorage.ReformatRichTexts(m_DataStorage.GetItemsPtr2(), selectedOnly, settings); });
    OnUpdateForm(CViewParts::All(), false);
    ReportRework(done);
}

bool Tm_MainFrm::ScaleUnscaledImages(bool selectedOnly)
{
    OnStorageData();
    m_pScaleFrm->SetScale(100, true, true, "Apply for images without any scale only");
    if (lf::qt::CurrentDialogs().RunModal(*m_pScaleFrm) != lf::qt::mrOk)
        return false;
    SPictureReformatSettings settings;
    settings.toPng = true;
    settings.scale = true;
    m_pScaleFrm->GetScale(settings.percent, settings.onlyUnscaled);
    bool done = false;
    ReworkAsSteps(
        [&]
        { done = m_DataStorage.ReformatRichTexts(m_DataStorage.GetItemsPtr2(), selectedOnly, settings); });
    OnUpdateForm(CViewParts::All(), false);
    ReportRework(done);
    return true;
}

bool Tm_MainFrm::SymbolsToImages(bool selectedOnly)
{
    OnStorageData();
    if (lf::qt::CurrentDialogs().Message(
            lf::qt::MsgKind::Confirmation,
            "Do you want to make images instead symbol font and super scripts and subscripts?",
            lf::qt::MsgButtons::YesNo) != lf::qt::mrYes)
        return false;
    SPictureReformatSettings settings;
    settings.symbolFont = true;
    bool done = false;
    ReworkAsSteps(
        [&]
        { done = m_DataStorage.ReformatRichTexts(m_DataStorage.GetItemsPtr2(), selectedOnly, settings); });
    OnUpdateForm(CViewParts::All(), false);
    ReportRework(done);
    return done;
}

// ---------------------------------------------------------------------------------------------------------
// Picture commands on the editor's text

namespace
{

// The extension a picture is saved under, by its format.
std::string PictureExtension(const std::string& format)
{
    if (format == "jpeg")
        return "jpg";
    if (format == "enhmetafile")
        return "emf";
    if (format == "metafile")
        return "wmf";
    return format.empty() ? std::string("bin") : format;
}

// The natural size of a picture; 0 x 0 when its bytes do not decode.
lf::pictures::SSize NaturalSize(const lf::SRichPicture& picture)
{
    const QImage image = QImage::fromData(
        QByteArray::fromRawData(picture.data.data(), static_cast<qsizetype>(picture.data.size())));
    return {image.width(), image.height()};
}

} // namespace

void Tm_MainFrm::CreatePictureCommands()
{
    const auto bind = lf::qt::ActionBinder(this);
    bind(ui->m_pTextToWmf, &Tm_MainFrm::m_pTextToWmfClick);
    bind(ui->m_pSavePicturesBtn, &Tm_MainFrm::m_pSavePicturesBtnClick);
    bind(ui->m_pScaleBtn, &Tm_MainFrm::m_pScaleBtnClick);
    bind(ui->Symbol1, &Tm_MainFrm::m_pSymbolBrnClick);
    auto* symbol = new QAction(QStringLiteral("&Symbol..."), this);
    symbol->setObjectName("m_pSymbolBrn");
    symbol->setToolTip(QStringLiteral("Insert Symbol"));
    symbol->setStatusTip(QStringLiteral("Insert Symbol"));
    symbol->setIcon(QIcon::fromTheme(QStringLiteral("accessories-character-map")));
    bind(symbol, &Tm_MainFrm::m_pSymbolBrnClick);
    ui->m_pToolbar3Panel->addAction(symbol);
    // With the font boxes, the capture and the symbol buttons the formatting row is full: the paragraph
    // buttons take a row of their own rather than being pushed out of a narrow window.
    insertToolBarBreak(ui->m_pToolbar4Panel);
}

lf::qt::RichViewEdit* Tm_MainFrm::PictureTargetEditor() const
{
    if (m_pActiveRichEdit)
        return m_pActiveRichEdit;
    return qobject_cast<lf::qt::RichViewEdit*>(QApplication::focusWidget());
}

void Tm_MainFrm::m_pTextToWmfClick()
{
    lf::qt::RichViewEdit* editor = TopLevelEditor(PictureTargetEditor());
    if (!editor || !editor->HasSelection())
        return;
    lf::RichDocument selected = editor->SelectionDocument();
    // Blank runs at the end take no room in the picture.
    auto& items = selected.content.items;
    while (!items.empty() && items.back().IsText() &&
           items.back().text.find_first_not_of(" \t") == std::string::npos)
        items.pop_back();
    const bool hasText =
        std::any_of(items.begin(), items.end(), [](const lf::SRichItem& item) { return item.IsText(); });
    if (!hasText)
        return;
    STextPicture drawn;
    if (!MakeMetafileFromRE(drawn, selected))
        return;
    lf::RichDocument fragment(editor->Document().styles);
    fragment.content
        .AddPicture(std::move(drawn.picture), drawn.width, drawn.height, 0, /*newParagraph=*/false)
        .vAlign = lf::RichPictureAlign::Baseline;
    // The picture takes the selection's place as one editing step.
    editor->InsertDocument(fragment);
}

void Tm_MainFrm::m_pSavePicturesBtnClick()
{
    if (!m_pActiveRichEdit)
        return;
    std::string folder;
    if (!SelectBooksFolder(this, folder))
        return;
    folder = lf::sys::WithSlash(folder);
    const std::string prefix = lf::pictures::SavedPicturePrefix(lf::sys::Services().UtcSeconds()) + ".";
    const auto exists = [](const std::string& name) { return std::filesystem::exists(name); };
    for (const lf::SRichItem& item : TopLevelEditor(m_pActiveRichEdit)->Document().content.items)
    {
        if (!item.IsPicture() || item.picture.Empty())
            continue;
        const std::string name =
            lf::pictures::GetNextFileName(folder, prefix, PictureExtension(item.picture.format), exists);
        std::string error;
        if (!lf::sys::WriteFileAtomically(name, item.picture.data, &error))
            WriteLog("Tm_MainFrm::m_pSavePicturesBtnClick - ERROR: " + name + " (" + error + ")");
    }
}

void Tm_MainFrm::m_pScaleBtnClick()
{
    lf::qt::RichViewEdit* editor = TopLevelEditor(m_pActiveRichEdit);
    if (!editor)
        return;
    lf::RichDocument& doc = editor->Document();
    if (!doc.selection)
        return;
    auto& items = doc.content.items;
    std::vector<int> endOffsets;
    std::vector<bool> isText;
    for (const lf::SRichItem& item : items)
    {
        endOffsets.push_back(item.IsText() ? static_cast<int>(item.text.size()) + 1 : 1);
        isText.push_back(item.IsText());
    }
    const auto range = lf::pictures::SelectedItemRange(doc.selection->start.item, doc.selection->start.offset,
                                                       doc.selection->end.item, doc.selection->end.offset,
                                                       endOffsets, isText);
    if (!range)
        return;
    m_pScaleFrm->SetScale(50, false, false, "Apply for images without any scale only");
    if (lf::qt::CurrentDialogs().RunModal(*m_pScaleFrm) != lf::qt::mrOk)
        return;
    int percent = 50;
    bool checked = false;
    m_pScaleFrm->GetScale(percent, checked);
    const lf::qt::BusyCursor busy;
    for (int i = range->first; i <= range->second; ++i)
    {
        lf::SRichItem& item = items[static_cast<std::size_t>(i)];
        if (!item.IsPicture() || item.picture.Empty())
            continue;
        const lf::pictures::SSize natural = NaturalSize(item.picture);
        if (natural.width <= 0 || natural.height <= 0)
            continue;
        const lf::pictures::SSize scaled = lf::pictures::ScaledSize(natural, percent);
        item.width = scaled.width;
        item.height = scaled.height;
    }
    editor->Format();
}

void Tm_MainFrm::m_pSymbolBrnClick()
{
    TfrmRVInsertSymbol dialog(this);
    dialog.Init(185, "Symbol", 2);
    if (lf::qt::CurrentDialogs().RunModal(dialog) != lf::qt::mrOk)
        return;
    auto* editor = qobject_cast<lf::qt::RichViewEdit*>(QApplication::focusWidget());
    if (!editor)
        editor = m_pActiveRichEdit;
    if (!editor)
        return;
    // A style like the caret's, in the chosen font and character set, found in the sheet or added to it.
    lf::RichStyleSheet& sheet = editor->Document().styles;
    const QTextCharFormat before = editor->textCursor().charFormat();
    const int current = before.property(lf::qt::richprop::TextStyle).toInt();
    lf::SRichTextStyle style = sheet.HasTextStyle(current)
                                   ? sheet.textStyles[static_cast<std::size_t>(current)]
                                   : lf::SRichTextStyle{};
    style.fontName = dialog.FontName();
    style.charSet = dialog.CharSet();
    style.jump = false;
    style.standard = false;
    const int symbolStyle = sheet.FindOrAddTextStyle(style);
    const char32_t character = lf::sys::Windows1252CodePoint(static_cast<unsigned char>(dialog.Character()));
    QTextCursor cursor = editor->textCursor();
    cursor.insertText(QString::fromUcs4(&character, 1),
                      lf::qt::TextStyleCharFormat(sheet, symbolStyle, editor->ZoomStep()));
    editor->setTextCursor(cursor);
    // What is typed next continues in the style before.
    editor->setCurrentCharFormat(before);
}

void Tm_MainFrm::NormalizeFontsOfSelectedItems()
{
    // The editors hold the current question's last edits; they are stored first so none is lost.
    OnStorageData();
    ReworkAsSteps(
        [this]
        {
            if (!SetFontSizeOfSelectedItems(*m_DataStorage.GetItemsPtr2(), &m_RichViewTMP,
                                            m_Prefs.m_FieldFontSize))
                WriteLog("Tm_MainFrm::NormalizeFontsOfSelectedItems - a text could not be read");
        });
    OnUpdateForm(CViewParts::All(), false);
}
