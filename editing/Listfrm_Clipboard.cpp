// The list window's clipboard: the selected questions copied or cut as our question XML, or copied as lines
// for spreadsheets and flash-card sites; questions pasted from our XML, the clipboard archive, spreadsheet
// rows, delimited lines and rich text, each going in before the active row's question with its own undo
// entry.
#include "editing/Listfrm.h"

#include "editing/Clipboarddelimiterfrm.h"
#include "editing/ListTable.h"
#include "interchange/DelimitedText.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/storage/ClipboardArchive.h"
#include "model/storage/ClipboardKinds.h"
#include "model/storage/Datastorage.h"
#include "model/storage/ExportLosses.h"
#include "model/storage/XmlUtils.h"
#include "model/support/Log.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/Dialogs.h"
#include "platform/sys/Clipboard.h"
#include "ui_Listfrm.h"
#include "windows/ListPasteHost.h"
#include "windows/parserdialogs/Clipboardarchivefrm.h"
#include "windows/parserdialogs/Parsepreviewfrm.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTableView>

namespace
{

// These are the messages of the paste commands. kIncorrectColumnCount is shown when a
// spreadsheet's column count differs from the one its menu item takes.
constexpr const char* kUnknownClipboardFormat = "Unknown clipboard format.";
constexpr const char* kIncorrectClipboardFormat = "Incorrect clipboard format.";
constexpr const char* kIncorrectColumnCount = "Incorrect column count. Use the correct column count.";
// CopySelectionAs joins this heading, the described losses, a blank line and kCopyAnyway into one
// Yes/No question.
constexpr const char* kCopyLossesHeading = "These lines cannot hold everything in the highlighted questions:";
constexpr const char* kCopyAnyway = "Do you want to copy them all the same?";
constexpr const char* kNothingToCopyHeading =
    "Nothing was copied: these lines can hold none of the highlighted questions.";
// Shown only by the full-row paste, when the table has neither 14 nor 15 columns.
constexpr const char* kIncorrectFullRowColumnCount =
    "Incorrect column count. Look at the example file - Lernfold_Excel_Import_Format.xls for the Lernfold v3 "
    "format";

// The layouts of spreadsheet rows: question, answer and explanation in 2 to 5 columns, or the full row of
// 14 or 15 columns.
bool IsFieldRowColumnCount(int columns)
{
    // For example, 2 and 5 columns pass and 6 fails. Counts from 6 to 13 fit neither layout.
    return columns >= 2 && columns <= 5;
}
bool IsFullRowColumnCount(int columns)
{
    return columns == 14 || columns == 15;
}

// Both kinds go through the separator dialog of PasteDelimitedRows.
bool IsPlainTextKind(int kind)
{
    return kind == CLIPBOARD_KIND_DELIMITED || kind == CLIPBOARD_KIND_TEXT;
}

// The kind of what can be pasted as questions; the column count of a spreadsheet table.
int ClipboardKindAndColumns(int& columns)
{
    int number = 0;
    const int kind = GetClipboardKind(number, "");
    // For every kind but a spreadsheet the caller sees 0, which neither layout test accepts.
    columns = 0;
    if (kind == CLIPBOARD_KIND_SPREADSHEET)
        GetExcelClipboardColumnCount(columns);
    return kind;
}

} // namespace

// Both pointers are stored as given. The copy and paste commands check m_pDataStorage through
// HasClipboardServices; the parse commands check m_pPasteHost themselves.
void Tm_ListFrm::SetClipboardServices(CDataStorage* storage, IListPasteHost* parser)
{
    m_pDataStorage = storage;
    m_pPasteHost = parser;
}

// Logs on every call that finds no storage, so each clipboard command that asks leaves a log line
// and then does nothing.
bool Tm_ListFrm::HasClipboardServices() const
{
    if (!m_pDataStorage)
        WriteLog("Tm_ListFrm - the clipboard commands have no book storage");
    return m_pDataStorage != nullptr;
}

// The three buttons are connected directly. The menu items are looked up by object name through
// the handler table below.
void Tm_ListFrm::WireClipboardCommands()
{
    connect(ui->m_CopyBtn, &QAbstractButton::clicked, this, &Tm_ListFrm::m_CopyBtnClick);
    connect(ui->m_CutBtn, &QAbstractButton::clicked, this, &Tm_ListFrm::m_CutBtnClick);
    connect(ui->m_PasteBtn, &QAbstractButton::clicked, this, &Tm_ListFrm::m_PasteBtnClick);
    const std::pair<const char*, void (Tm_ListFrm::*)()> handlers[] = {
        {"m_pCutMenuItem", &Tm_ListFrm::m_CutBtnClick},
        {"m_pCopyMenuItem", &Tm_ListFrm::m_CopyBtnClick},
        {"m_pEXCEL2MenuItem", &Tm_ListFrm::m_pEXCEL2MenuItemClick},
        {"m_pEXCEL3MenuItem", &Tm_ListFrm::m_pEXCEL3MenuItemClick},
        {"m_pFlashCardExchangeMenuItem", &Tm_ListFrm::m_pFlashCardExchangeMenuItemClick},
        {"m_pQuizletMenuItem", &Tm_ListFrm::m_pQuizletMenuItemClick},
        {"m_pPasteMenuItem", &Tm_ListFrm::m_pPasteMenuItemClick},
        {"Pasteinto1", &Tm_ListFrm::Pasteinto1Click},
        {"m_pPasteFormArchiveMenuItem", &Tm_ListFrm::m_pPasteFormArchiveMenuItemClick},
        {"m_pExcelLFDdV3PasteMenuItem", &Tm_ListFrm::m_pExcelLFDdV3PasteMenuItemClick},
        {"m_pExcel2PasteMenuItem", &Tm_ListFrm::m_pExcel2PasteMenuItemClick},
        {"m_pExcel3PasteMenuItem", &Tm_ListFrm::m_pExcel3PasteMenuItemClick},
        {"m_pFlashCardExchangePasteMenuItem", &Tm_ListFrm::m_pFlashCardExchangePasteMenuItemClick},
        {"m_pQuizletPasteMenuItem", &Tm_ListFrm::m_pQuizletPasteMenuItemClick},
        {"m_pParsePasteMenuItem", &Tm_ListFrm::m_pParsePasteMenuItemClick},
        {"m_pParsePasteWithPreviewMenuItem", &Tm_ListFrm::m_pParsePasteWithPreviewMenuItemClick},
    };
    // An action whose name is not found is skipped without a message. The handler is copied into
    // an init-capture because a structured binding cannot be captured directly before C++20.
    for (const auto& [name, handler] : handlers)
        if (auto* action = findChild<QAction*>(name))
            connect(action, &QAction::triggered, this, [this, handler = handler] { (this->*handler)(); });
}

// --- Copy and cut ---

void Tm_ListFrm::m_CopyBtnClick()
{
    // The storage call is handed the whole collection. Nothing is deleted.
    if (HasClipboardServices())
        m_pDataStorage->CopyToClipboardAsXML(&m_Items);
}

// Cut copies first and deletes after. In the other order there would be nothing left to copy.
void Tm_ListFrm::m_CutBtnClick()
{
    if (!HasClipboardServices())
        return;
    m_pDataStorage->CopyToClipboardAsXML(&m_Items);
    DeleteSelectedRows();
}

// excel picks spreadsheet lines over flash-card lines. withExplanation adds each question's
// explanation.
void Tm_ListFrm::CopySelectionAs(bool excel, bool withExplanation)
{
    if (!HasClipboardServices())
        return;
    // The lines hold the multiple-choice questions of the highlighted rows and one answer of each, as the
    // delimited files do (the flash-card lines each text on one line): what they leave out is said first,
    // counted as for those files, and No copies nothing.
    const EExportFormat holds =
        excel ? (withExplanation ? EExportFormat::DelimitedTextWithExplanation : EExportFormat::DelimitedText)
              : (withExplanation ? EExportFormat::OneLineTextWithExplanation : EExportFormat::OneLineText);
    // Only the highlighted rows are counted. written tells how many of them the lines can hold.
    const SExportLosses losses = CountExportLosses(m_Items, holds, ELossScope::HighlightedRows);
    // Lines of none of the rows would only empty the clipboard: it keeps what it holds.
    if (losses.written == 0)
    {
        lf::qt::MessageDlg(DescribeExportLosses(losses, kNothingToCopyHeading), lf::qt::MsgKind::Information,
                           lf::qt::MsgButtons::Ok);
        return;
    }
    // The question is asked only when something would be lost. No returns before anything is
    // copied or cut.
    if (losses.Any() &&
        lf::qt::MessageDlg(DescribeExportLosses(losses, kCopyLossesHeading) + "\r\n\r\n" + kCopyAnyway,
                           lf::qt::MsgKind::Confirmation, lf::qt::MsgButtons::YesNo) != lf::qt::mrYes)
        return;
    // Both kinds of lines are tab-separated.
    if (excel)
        m_pDataStorage->CopyToClipboardForExcel(&m_Items, "\t", withExplanation);
    else
        m_pDataStorage->CopyToClipboardForFlashCardExchange(&m_Items, "\t", withExplanation);
    // In cut mode the copied rows are then deleted, as Cut does after its XML copy.
    if (m_bCutMode)
        DeleteSelectedRows();
}

// The four copy items differ only in the flags: EXCEL2 gives spreadsheet lines without the
// explanation, EXCEL3 with it, FlashCardExchange gives flash-card lines with it and Quizlet
// without it.
void Tm_ListFrm::m_pEXCEL2MenuItemClick()
{
    CopySelectionAs(true, false);
}

void Tm_ListFrm::m_pEXCEL3MenuItemClick()
{
    CopySelectionAs(true, true);
}

void Tm_ListFrm::m_pFlashCardExchangeMenuItemClick()
{
    CopySelectionAs(false, true);
}

void Tm_ListFrm::m_pQuizletMenuItemClick()
{
    CopySelectionAs(false, false);
}

// --- Paste ---

std::int32_t Tm_ListFrm::PastePosition() const
{
    // Gives -1 when there is no table, no active row, or the active row holds no question.
    // InsertRowsFromClipboard treats a negative position as appending.
    if (!HasTable() || ActiveRow() < 0 || !m_pModel->ItemAt(ActiveRow()))
        return -1;
    // Grid rows and collection indexes are not the same numbers, so the active row is translated.
    return m_Items.GetItemIndexOfGridRow(ActiveRow());
}

bool Tm_ListFrm::PasteQuestionSet(std::int32_t archiveIndex, bool keepChapters)
{
    // An archiveIndex of -1 pastes what the clipboard holds; 0 or more pastes that entry of the
    // clipboard archive.
    if (!HasClipboardServices() ||
        !m_pDataStorage->PasteFromClipboard(&m_Items, PastePosition(), archiveIndex, keepChapters))
        return false;
    // The main window is refiltered only after a paste that succeeded.
    m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::Refilter);
    RefreshSelectionHighlight();
    return true;
}

void Tm_ListFrm::m_PasteBtnClick()
{
    int columns = 0;
    const int kind = ClipboardKindAndColumns(columns);
    // The kind is read first. Any in-place edit is then ended before rows are inserted under it.
    EndEditData(true);
    // A selection of full rows makes its questions here too, as its own menu item does.
    if (kind == CLIPBOARD_KIND_SPREADSHEET && (columns == 2 || columns == 3 || IsFullRowColumnCount(columns)))
    {
        InsertExcelRowsFromClipboard(columns, true);
        RefreshSelectionHighlight();
        return;
    }
    if (kind == CLIPBOARD_KIND_OWN_XML)
    {
        PasteQuestionSet(-1, true);
        return;
    }
    // A cancelled separator dialog, or a field count outside 2 to 5, also falls through to the
    // unknown-format message.
    if (IsPlainTextKind(kind) && PasteDelimitedRows())
        return;
    lf::qt::ShowMessage(kUnknownClipboardFormat);
}

void Tm_ListFrm::PasteOwnQuestionSet(bool keepChapters)
{
    int columns = 0;
    const int kind = ClipboardKindAndColumns(columns);
    EndEditData(true);
    // Paste keeps the pasted questions' chapters; Pasteinto1 passes false.
    if (kind == CLIPBOARD_KIND_OWN_XML)
        PasteQuestionSet(-1, keepChapters);
    else
        lf::qt::ShowMessage(kIncorrectClipboardFormat);
}

void Tm_ListFrm::m_pPasteMenuItemClick()
{
    PasteOwnQuestionSet(true);
}

void Tm_ListFrm::Pasteinto1Click()
{
    PasteOwnQuestionSet(false);
}

void Tm_ListFrm::m_pPasteFormArchiveMenuItemClick()
{
    EndEditData(true);
    if (!HasClipboardServices())
        return;
    CClipboardArchive& archive = *m_pDataStorage->GetClipboardArchive();
    // With an empty archive no dialog opens.
    if (archive.GetCount() <= 0)
    {
        lf::qt::ShowMessage("Clipboard archive is empty!");
        return;
    }
    Tm_pClipboardArchiveFrm dialog(archive, this);
    dialog.SetQuestionSetView();
    if (lf::qt::CurrentDialogs().RunModal(dialog) != lf::qt::mrOk)
        return;
    // OK with no entry chosen gives -1 and pastes nothing.
    const int index = dialog.SelectedArchiveIndex();
    if (index >= 0)
        PasteQuestionSet(index, false);
}

// A wantedColumns of 0 asks for full rows of 14 or 15 columns. Any other value must match the
// column count exactly.
void Tm_ListFrm::PasteSpreadsheetRows(int wantedColumns)
{
    int columns = 0;
    const int kind = ClipboardKindAndColumns(columns);
    EndEditData(true);
    const bool fullRows = wantedColumns == 0;
    if (kind != CLIPBOARD_KIND_SPREADSHEET)
        lf::qt::ShowMessage(kIncorrectClipboardFormat);
    else if (fullRows ? !IsFullRowColumnCount(columns) : columns != wantedColumns)
        lf::qt::ShowMessage(fullRows ? kIncorrectFullRowColumnCount : kIncorrectColumnCount);
    else
    {
        InsertExcelRowsFromClipboard(columns, fullRows);
        RefreshSelectionHighlight();
    }
}

void Tm_ListFrm::m_pExcelLFDdV3PasteMenuItemClick()
{
    PasteSpreadsheetRows(0);
}

void Tm_ListFrm::m_pExcel2PasteMenuItemClick()
{
    PasteSpreadsheetRows(2);
}

void Tm_ListFrm::m_pExcel3PasteMenuItemClick()
{
    PasteSpreadsheetRows(3);
}

bool Tm_ListFrm::PasteDelimitedRows()
{
    TCClipboardDelimiterFrm dialog(this);
    if (lf::qt::CurrentDialogs().RunModal(dialog) != lf::qt::mrOk)
        return false;
    const std::string separator = dialog.Separator();
    int fields = 0;
    // Only rows of 2 to 5 fields are taken, counted with the separator the user chose. false
    // leaves the message to the caller.
    if (!GetClipboardColumnCount(fields, separator) || !IsFieldRowColumnCount(fields))
        return false;
    InsertDelimitedRowsFromClipboard(separator);
    RefreshSelectionHighlight();
    return true;
}

// Unlike the flash-card paste, this one asks for the separator. It shows nothing when the dialog
// is cancelled or the count is refused.
void Tm_ListFrm::m_pQuizletPasteMenuItemClick()
{
    int columns = 0;
    const int kind = ClipboardKindAndColumns(columns);
    EndEditData(true);
    if (!IsPlainTextKind(kind))
        lf::qt::ShowMessage(kIncorrectClipboardFormat);
    else
        PasteDelimitedRows();
}

void Tm_ListFrm::m_pFlashCardExchangePasteMenuItemClick()
{
    int columns = 0;
    const int kind = ClipboardKindAndColumns(columns);
    EndEditData(true);
    if (!IsPlainTextKind(kind))
    {
        lf::qt::ShowMessage(kIncorrectClipboardFormat);
        return;
    }
    int fields = 0;
    // The separator is always a tab. A count outside 2 to 5 pastes nothing and shows no message.
    if (GetClipboardColumnCount(fields, "\t") && IsFieldRowColumnCount(fields))
    {
        InsertDelimitedRowsFromClipboard("\t");
        RefreshSelectionHighlight();
    }
}

bool Tm_ListFrm::InsertExcelRowsFromClipboard(int columns, bool allowFullRows)
{
    // The layout comes from the first row and holds for every row; with none, rows are split but make no
    // question.
    ERowLayout layout = ERowLayout::None;
    // The field layouts are tested first. For example, 4 columns gives Fields, and 14 with
    // allowFullRows false gives None.
    if (IsFieldRowColumnCount(columns))
        layout = ERowLayout::Fields;
    else if (IsFullRowColumnCount(columns) && allowFullRows)
        layout = ERowLayout::FullRow;
    // Spreadsheet text is split with quoted cells and tabs.
    return InsertRowsFromClipboard(true, "\t", layout);
}

bool Tm_ListFrm::InsertDelimitedRowsFromClipboard(const std::string& separator)
{
    return InsertRowsFromClipboard(false, separator, ERowLayout::Fields);
}

bool Tm_ListFrm::InsertRowsFromClipboard(bool quotedCells, const std::string& separator, ERowLayout layout)
{
    if (!HasClipboardServices())
        return false;
    // The position is taken once and advanced after each question made, so the pasted questions
    // keep the clipboard's order.
    std::int32_t position = PastePosition();
    CStringArray lines;
    // No clipboard text: the step is logged and nothing is inserted.
    if (!ClipboardTextToStringList(&lines))
    {
        WriteLog("Tm_ListFrm::InsertExcelRowsFromClipboard() - m_pClipboardTextLines == NULL");
        return false;
    }
    // Thousands of rows take seconds.
    const lf::qt::BusyCursor busy;
    bool made = false;
    // SplitDelimitedRow gets the line array and i by pointer, so a row spread over several lines
    // can move i past the lines it used.
    for (std::int32_t i = 0; i < lines.GetSize(); ++i)
    {
        CStringArray fields;
        // A spreadsheet ends a row whose last cell is empty with the separator: that cell counts.
        const bool split = quotedCells ? SplitDelimitedRow(lines[i], &lines, &i, separator, &fields)
                                       : SplitTextBySeparator(lines[i], &fields, separator);
        // A row that fails to split is logged and skipped; the later rows still go in.
        if (!split)
        {
            WriteLog("Tm_ListFrm::InsertExcelRowsFromClipboard() - ERROR 1");
            continue;
        }
        // With the None layout the item stays null, so the row makes no question.
        CBaseItem* item = nullptr;
        if (layout == ERowLayout::Fields)
            item = m_pDataStorage->AddQuestionFromFields(fields, &m_Items, EQuestionType::qtMultipleChoice,
                                                         position, true);
        else if (layout == ERowLayout::FullRow)
            item = m_pDataStorage->AddQuestionFromExcelRow(fields, &m_Items, EQuestionType::qtMultipleChoice,
                                                           position, true);
        // Rows the storage turns down are skipped without a log line and do not advance the
        // position.
        if (!item)
            continue;
        made = true;
        // Appended questions keep their order by themselves.
        if (position >= 0)
            ++position;
    }
    // The main window is refiltered only when at least one question was made.
    if (made)
        m_FormManager.OnUpdateDate(EFormTarget::MainWindow, EFormEvent::Refilter);
    // Returns true once the text was read, even when no row made a question.
    return true;
}

// --- Rich text for the question parsers ---

void Tm_ListFrm::ParseClipboard(bool withPreview)
{
    if (!m_pPasteHost)
    {
        WriteLog("Tm_ListFrm - the parse commands have no main window");
        return;
    }
    if (withPreview)
    {
        // The lambda captures the host pointer itself, not the window.
        IListPasteHost* host = m_pPasteHost;
        // The preview is given a callback that pastes the clipboard into the host's scratch
        // editor.
        Tm_pParsePreviewFrm preview(
            m_Prefs, m_Items, host->ScratchDocument(),
            [host] { return host->PasteClipboardIntoScratchEditor(); }, this);
        // Cancelling the preview parses nothing.
        if (lf::qt::CurrentDialogs().RunModal(preview) != lf::qt::mrOk)
            return;
    }
    // Without a parsable rich-text kind nothing happens and no message is shown.
    if (IsParsableRichClipboardKind(GetRichClipboardKind()))
        m_pPasteHost->ParsePasteQuestion();
}

void Tm_ListFrm::m_pParsePasteMenuItemClick()
{
    ParseClipboard(false);
}

void Tm_ListFrm::m_pParsePasteWithPreviewMenuItemClick()
{
    ParseClipboard(true);
}

// --- Keys passed on by the main window ---

bool Tm_ListFrm::PasteShortcut()
{
    // The focused widget decides where the key goes. A text field pastes by itself, and the
    // command path runs the Paste button. false tells the caller the key was not used.
    switch (lf::keys::RouteCommandKey(lf::keys::ECommandKey::Paste, FocusKindOf(QApplication::focusWidget())))
    {
    case lf::keys::EKeyTarget::Control:
        return RunOnTextField(lf::keys::ECommandKey::Paste);
    case lf::keys::EKeyTarget::Command:
        // A disabled Paste button leaves the key unused.
        if (!ButtonEnabled("m_PasteBtn"))
            return false;
        m_PasteBtnClick();
        return true;
    case lf::keys::EKeyTarget::Nothing:
        break;
    }
    return false;
}

bool Tm_ListFrm::SelectAllRows()
{
    // In the find box and the "#" editor the key selects their text.
    switch (
        lf::keys::RouteCommandKey(lf::keys::ECommandKey::SelectAll, FocusKindOf(QApplication::focusWidget())))
    {
    case lf::keys::EKeyTarget::Control:
        return RunOnTextField(lf::keys::ECommandKey::SelectAll);
    case lf::keys::EKeyTarget::Nothing:
        return false;
    case lf::keys::EKeyTarget::Command:
        break;
    }
    if (!HasTable())
        return false;
    // Every row's question gets the selected status. A row without a question stops the loop:
    // earlier rows stay selected, the highlight is redrawn and false is returned.
    for (int row = 0; row < m_pModel->rowCount(); ++row)
    {
        CBaseItem* item = m_pModel->ItemAt(row);
        if (!item)
        {
            WriteLog("TlistForm::ChangeStatusSelectQuestion - Error, pItem == NULL", ELogLevel::Trace);
            RefreshSelectionHighlight();
            return false;
        }
        item->SetStatus(qsSelected, true);
    }
    RefreshSelectionHighlight();
    // The anchor is set to row 0, so a later Shift-click extends the selection from the top.
    m_AnchorRow = 0;
    m_bRowsSelected = true;
    // No cell is active: a key typed next opens no editor and toggles no mark.
    SetActive(ActiveRow(), lf::list::lcRowNumber, 0);
    // The controls for changing several questions at once are updated before the buttons.
    OnUpdateMultiChangesCtrl(false);
    UpdateButtons();
    return true;
}
