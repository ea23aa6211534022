// The paste menu's parse commands: the clipboard's rich text read into the hidden scratch editor and
// turned into questions (or an answer key) of the open book by one of the four clipboard parsers, each
// run inside the same frame.
#include "interchange/parsers/PasteParsers.h"
#include "interchange/parsers/ScratchPaste.h"
#include "mainwindow/frame/Mainfrm.h"
#include "model/collection/Itemsarray.h"
#include "model/storage/ClipboardKinds.h"
#include "model/support/Log.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/EventRules.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/Clipboard.h"
#include "ui_Mainfrm.h"
#include "windows/parserdialogs/Clipboardarchivefrm.h"
#include "windows/parserdialogs/Parsepreviewfrm.h"

#include <QApplication>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace
{

constexpr const char* kParseFailedMessage =
    "The question could not be parsed with the current settings.\r\nVerify that the question has been copied "
    "to the clipboard.\r\nThen make sure the parsing options have the proper settings for the "
    "data.\r\nFinally, "
    "try parsing it again.";

// After a parse that added questions and then stopped: how many it added, and that the rest is left out.
std::string PartialParseMessage(int added)
{
    return (added == 1 ? std::string("1 question was added.")
                       : std::to_string(added) + " questions were added.") +
           "\r\nThe rest of the text could not be parsed with the current settings and was left out.";
}

} // namespace

void Tm_MainFrm::CreatePastePopupMenu()
{
    m_pPastePopupMenu = new QMenu(this);
    m_pPastePopupMenu->setObjectName("m_pPastePopupMenu");
    m_pPastePopupMenu->addActions({ui->m_pPasteMenuItem, ui->N_PastePopup1, ui->m_pParsePasteMenuItem,
                                   ui->m_pParsePasteWithPreviewMenuItem, ui->Parse21, ui->ParseWithPreview21,
                                   ui->ParseDescriptions1, ui->ParseDescriptionWithPreview1,
                                   ui->m_pParseQuestionsandAnswersMBEMenuItem});
    // Parsing many questions without the options first is kept out of sight.
    ui->Parse21->setVisible(false);
    for (QToolBar* toolbar : findChildren<QToolBar*>())
        if (auto* tool = qobject_cast<QToolButton*>(toolbar->widgetForAction(ui->m_PasteBtn)))
        {
            tool->setMenu(m_pPastePopupMenu);
            tool->setPopupMode(QToolButton::MenuButtonPopup);
        }

    const auto bind = lf::qt::ActionBinder(this);
    bind(ui->m_pParsePasteMenuItem, &Tm_MainFrm::m_pParsePasteMenuItemClick);
    bind(ui->m_pParsePasteWithPreviewMenuItem, &Tm_MainFrm::m_pParsePasteWithPreviewMenuItemClick);
    bind(ui->ParsewithPreview1, &Tm_MainFrm::m_pParsePasteWithPreviewMenuItemClick);
    bind(ui->ParseWithPreview21, &Tm_MainFrm::ParseWithPreview21Click);
    bind(ui->ParseDescriptionWithPreview1, &Tm_MainFrm::ParseDescriptionWithPreview1Click);
    bind(ui->m_PasteArchiveBtn, &Tm_MainFrm::m_PasteArchiveBtnClick);
    bind(ui->MultiplePaste1, &Tm_MainFrm::m_PasteArchiveBtnClick);
    bind(ui->Parse1, &Tm_MainFrm::m_pParsePasteMenuItemClick);
    bind(ui->Parse21, &Tm_MainFrm::Parse21Click);
    bind(ui->ParseDescriptions1, &Tm_MainFrm::ParseDescriptions1Click);
    bind(ui->m_pParseQuestionsandAnswersMBEMenuItem,
         &Tm_MainFrm::m_pParseQuestionsandAnswersMBEMenuItemClick);
}

void Tm_MainFrm::m_pParsePasteMenuItemClick()
{
    RunParseCommand(false, &Tm_MainFrm::ParsePasteQuestion);
}

void Tm_MainFrm::m_pParsePasteWithPreviewMenuItemClick()
{
    RunParseCommand(true, &Tm_MainFrm::ParsePasteQuestion);
}

void Tm_MainFrm::ParseWithPreview21Click()
{
    RunParseCommand(true, &Tm_MainFrm::ParsePasteQuestionsAndAnswers);
}

void Tm_MainFrm::ParseDescriptionWithPreview1Click()
{
    RunParseCommand(true, &Tm_MainFrm::ParsePasteDescriptions);
}

void Tm_MainFrm::Parse21Click()
{
    RunParseCommand(false, &Tm_MainFrm::ParsePasteQuestionsAndAnswers);
}

void Tm_MainFrm::ParseDescriptions1Click()
{
    RunParseCommand(false, &Tm_MainFrm::ParsePasteDescriptions);
}

void Tm_MainFrm::m_pParseQuestionsandAnswersMBEMenuItemClick()
{
    RunParseCommand(false, &Tm_MainFrm::ParsePasteQuestionsAndAnswersMBE);
}

void Tm_MainFrm::RunParseCommand(bool withPreview, bool (Tm_MainFrm::*wrapper)())
{
    if (withPreview && !RunParsePreview(wrapper == &Tm_MainFrm::ParsePasteQuestionsAndAnswers))
        return;
    m_LastParseAdded = 0;
    m_LastParseLeftOut = 0;
    m_LastParseLeftOutWhat.clear();
    if (IsParsableRichClipboardKind(GetRichClipboardKind()) && (this->*wrapper)())
    {
        // No paragraph of a paste is lost without a word.
        if (m_LastParseLeftOut > 0)
        {
            SParseResult result;
            result.made = m_LastParseAdded;
            result.leftOut = m_LastParseLeftOut;
            result.leftOutWhat = m_LastParseLeftOutWhat;
            lf::qt::MessageDlg(DescribeParse(result), lf::qt::MsgKind::Information, lf::qt::MsgButtons::Ok);
        }
        return;
    }
    // A parse that added questions before it stopped never reports a failure alone.
    lf::qt::MessageDlg(m_LastParseAdded > 0 ? PartialParseMessage(m_LastParseAdded) : kParseFailedMessage,
                       lf::qt::MsgKind::Information, lf::qt::MsgButtons::Ok);
}

bool Tm_MainFrm::ParsePasteQuestion()
{
    return ParsePasteFrame([](lf::RichDocument& view, const SPasteParseContext& context)
                           { return ParseAndInsertQuestionFromClipboard(view, nullptr, context); });
}

bool Tm_MainFrm::ParsePasteQuestionsAndAnswers()
{
    return ParsePasteFrame([](lf::RichDocument& view, const SPasteParseContext& context)
                           { return ParseAndInsertQuestionsFromClipboard(view, nullptr, false, context); });
}

bool Tm_MainFrm::ParsePasteDescriptions()
{
    return ParsePasteFrame(
        [](lf::RichDocument& view, const SPasteParseContext& context)
        { return ParseAndInsertDescriptionsFromClipboard(view, nullptr, false, context); });
}

bool Tm_MainFrm::ParsePasteQuestionsAndAnswersMBE()
{
    return ParsePasteFrame([](lf::RichDocument& view, const SPasteParseContext& context)
                           { return ParseAndInsertQuestionsMBEFromClipboard(view, nullptr, context); });
}

bool Tm_MainFrm::PasteClipboardIntoScratchEditor()
{
    const bool pasted = PasteClipboardIntoScratch(
        m_pRichViewEditTMP->Document(),
        PastedPictureRequest(lf::sys::CurrentClipboard().Data(lf::sys::kClipboardHtml)), m_bFetchPictures);
    ClearImportedImageCache();
    return pasted;
}

lf::RichDocument& Tm_MainFrm::ScratchDocument()
{
    return m_pRichViewEditTMP->Document();
}

bool Tm_MainFrm::ParsePasteFrame(const PasteParser& parser)
{
    // What the editors hold goes into their own question before a parser moves through the book.
    OnStorageData();
    // Nothing typed is stored into a question while questions are inserted.
    const lf::qt::ScopedFlag updating(m_bUpdating);
    CItemsArray2& items = *m_DataStorage.GetItemsPtr2();
    CBaseItem* const shown = items.GetCurrentItem();
    SParseResult result;
    // Questions go into an open book only.
    if (m_DataStorage.IsBookLoaded() && PasteClipboardIntoScratchEditor())
    {
        const SPasteParseContext context{items, SParserOptions::FromPrefs(m_Prefs),
                                         [](const std::string& text) { lf::qt::ShowMessage(text); }};
        // The questions a paste makes go in one batch: the sequence is rebuilt once, after the last.
        const CItemsArray2::CAddBatch batch(items);
        result = parser(m_pRichViewEditTMP->Document(), context);
    }
    // A parse that stopped after making or changing questions leaves them in the book: the views show
    // them all the same. One that changed nothing but moved through the book goes back to the question
    // on show; the editors never stay on a question the book has left, or the next store would write
    // them into another one.
    m_LastParseAdded = result.made;
    m_LastParseLeftOut = result.leftOut;
    m_LastParseLeftOutWhat = result.leftOutWhat;
    const bool changedBook = result.ok || result.Touched();
    if (!changedBook && items.GetCurrentItem() != shown && shown)
        items.SetCurrentItem(shown);
    if (changedBook || items.GetCurrentItem() != shown)
    {
        SetActiveView(EView::Question, EViewPart::Pane, /*redraw=*/false);
        SyncListView(EFormEvent::Reload, false);
    }
    return result.ok;
}

bool Tm_MainFrm::RunParsePreview(bool exam)
{
    Tm_pParsePreviewFrm preview(
        m_Prefs, *m_DataStorage.GetItemsPtr2(), m_pRichViewEditTMP->Document(),
        [this] { return PasteClipboardIntoScratchEditor(); }, this);
    preview.PreviewExam(exam);
    return lf::qt::CurrentDialogs().RunModal(preview) == lf::qt::mrOk;
}

void Tm_MainFrm::m_PasteArchiveBtnClick()
{
    auto* target = qobject_cast<lf::qt::RichViewEdit*>(QApplication::focusWidget());
    // The hidden scratch editor is no place to paste into.
    if (target == m_pRichViewEditTMP)
        target = nullptr;
    CClipboardArchive& archive = *m_DataStorage.GetClipboardArchive();
    if (archive.GetTextCount() <= 0)
    {
        lf::qt::MessageDlg("Clipboard archive is empty!", lf::qt::MsgKind::Information,
                           lf::qt::MsgButtons::Ok);
        return;
    }
    if (!target)
    {
        lf::qt::MessageDlg("Please select the text to try to copy and paste again.",
                           lf::qt::MsgKind::Information, lf::qt::MsgButtons::Ok);
        return;
    }
    Tm_pClipboardArchiveFrm dialog(archive, this);
    dialog.SetTextView();
    if (lf::qt::CurrentDialogs().RunModal(dialog) != lf::qt::mrOk)
        return;
    const int index = dialog.SelectedArchiveIndex();
    if (index < 0)
        return;
    SClipboardArchiveItem entry;
    if (!archive.GetTextItem(index, entry))
    {
        WriteLog("CDataStorage::PasteFromClipboard. Error - GetItem(ClipboardArchiveIndex, "
                 "ClipboardArchiveItem) == "
                 "false");
        return;
    }
    if (entry.Kind == RICH_CLIPBOARD_TEXT)
    {
        target->InsertText(entry.Text);
        return;
    }
    lf::RichDocument fragment(target->Document().styles);
    SetXMLToRE(entry.RichText, fragment, true, false, false);
    target->InsertDocument(fragment);
}
