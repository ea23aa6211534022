/*
 * Shows pages laid out by a print engine and printer belonging to the caller, and drives the
 * printing through RunPrintPreview. SetPrint creates the preview widget, whose paintRequested
 * signal asks the engine to render. m_CurrentPage is the shared page cursor, moved by the
 * navigation buttons, the typed page number and the widget's previewChanged; UpdatePageControls
 * then refreshes the counter and buttons. The zoom combo takes a named mode or a percentage and is
 * always rewritten from the widget's actual zoom. SetPrint must run before the window is shown for
 * any page to appear.
 */
#include "mainwindow/dialogs/PreviewFrm.h"

#include "ui_PreviewFrm.h"

#include "model/support/Log.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/Pictures.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RichPrint.h"
#include "platform/richtext/RtfExport.h"
#include "platform/sys/PathText.h"
#include "platform/sys/TextCase.h"
#include "platform/sys/TextTrim.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <filesystem>

using lf::qt::MessageDlg;
using lf::qt::MsgButtons;
using lf::qt::MsgKind;

namespace
{

// Line width passed to SaveTextFile for the .txt export.
constexpr int kTextLineWidth = 1024;
// Bounds, in percent, of a typed zoom; cmbExit's message quotes the same range.
constexpr int kMinZoom = 10;
constexpr int kMaxZoom = 500;

} // namespace

Tm_pPreviewFrm::Tm_pPreviewFrm(const std::string& booksFolder, QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::Tm_pPreviewFrm>()), m_BooksFolder(booksFolder)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    connect(ui->m_pPrintBtn, &QToolButton::clicked, this, &Tm_pPreviewFrm::m_pPrintBtnClick);
    connect(ui->m_pCancelBtn, &QToolButton::clicked, this, &Tm_pPreviewFrm::m_pCancelBtnClick);
    connect(ui->m_pSaveBtn, &QToolButton::clicked, this, &Tm_pPreviewFrm::m_pSaveBtnClick);
    connect(ui->m_pPageSetupBtn, &QToolButton::clicked, this, &Tm_pPreviewFrm::m_pPageSetupBtnClick);
    connect(ui->m_FirstBtn, &QToolButton::clicked, this, &Tm_pPreviewFrm::m_FirstBtnClick);
    connect(ui->m_PrevBtn, &QToolButton::clicked, this, &Tm_pPreviewFrm::m_PrevBtnClick);
    connect(ui->m_NextBtn, &QToolButton::clicked, this, &Tm_pPreviewFrm::m_NextBtnClick);
    connect(ui->m_LastBtn, &QToolButton::clicked, this, &Tm_pPreviewFrm::m_LastBtnClick);
    // activated covers entries picked from the list; typed text is applied by the event filter on
    // Enter or when the combo loses focus.
    connect(ui->cmb, &QComboBox::activated, this, [this] { cmbExit(); });
    ui->cmb->installEventFilter(this);
    if (ui->cmb->lineEdit())
        ui->cmb->lineEdit()->installEventFilter(this);
    // Watched so that non-digit keys can be refused and Enter can jump to the typed page.
    ui->m_pPageNum->installEventFilter(this);
    ui->cmb->setCurrentText(QStringLiteral("100%"));
    UpdatePageControls();
}

Tm_pPreviewFrm::~Tm_pPreviewFrm() = default;

void Tm_pPreviewFrm::SetPrint(lf::qt::RichPrint* engine, QPrinter* printer)
{
    m_pPrint = engine;
    m_pPrinter = printer;
    // Any earlier preview widget is deleted first, so a second SetPrint replaces the preview
    // instead of adding one. A null engine or printer leaves no preview, and PageCount then
    // reports 0.
    delete m_PreviewRV;
    m_PreviewRV = nullptr;
    if (!engine || !printer)
        return;
    m_PreviewRV = new QPrintPreviewWidget(printer, ui->m_pPreviewHost);
    m_PreviewRV->setObjectName(QStringLiteral("m_PreviewRV"));
    ui->m_pPreviewHost->layout()->addWidget(m_PreviewRV);
    // The engine renders at the widget's physical resolution. For example, 96 logical DPI on a
    // screen scaled by 1.5 gives 144.
    connect(
        m_PreviewRV, &QPrintPreviewWidget::paintRequested, this,
        [this](QPrinter* target)
        { m_pPrint->RenderPreview(*target, m_PreviewRV->logicalDpiX() * m_PreviewRV->devicePixelRatioF()); });
    connect(m_PreviewRV, &QPrintPreviewWidget::previewChanged, this,
            [this]
            {
                // Changes arriving while the widget is hidden are ignored; the cursor and zoom box
                // are synced only once it is visible.
                if (!m_PreviewRV->isVisible())
                    return;
                m_CurrentPage = m_PreviewRV->currentPage();
                UpdatePageControls();
                m_PreviewRVZoomChanged();
            });
    // Starts at 100% and on page 1, matching the combo's initial text.
    m_PreviewRV->setZoomMode(QPrintPreviewWidget::CustomZoom);
    m_PreviewRV->setZoomFactor(1.0);
    m_PreviewRV->updatePreview();
    m_CurrentPage = 1;
    UpdatePageControls();
    m_PreviewRVZoomChanged();
}

int Tm_pPreviewFrm::PageCount() const
{
    return m_PreviewRV ? m_PreviewRV->pageCount() : 0;
}

void Tm_pPreviewFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only a show requested by the program, not one coming from the window system, resets to the
    // first page and maximises the window.
    if (!event->spontaneous())
        FormShow();
}

void Tm_pPreviewFrm::FormShow()
{
    m_FirstBtnClick();
    // The window opens maximised once it has been shown.
    QTimer::singleShot(0, this, [this] { showMaximized(); });
}

void Tm_pPreviewFrm::GoToPage(int page)
{
    const int count = PageCount();
    // The page is clamped to 1..count, and with no pages the range is 1..1. For example, with 5
    // pages, Next on page 5 asks for 6 and stays on 5.
    m_CurrentPage = std::clamp(page, 1, std::max(count, 1));
    if (m_PreviewRV)
        m_PreviewRV->setCurrentPage(m_CurrentPage);
    UpdatePageControls();
}

void Tm_pPreviewFrm::m_FirstBtnClick()
{
    GoToPage(1);
}

void Tm_pPreviewFrm::m_PrevBtnClick()
{
    GoToPage(m_CurrentPage - 1);
}

void Tm_pPreviewFrm::m_NextBtnClick()
{
    GoToPage(m_CurrentPage + 1);
}

void Tm_pPreviewFrm::m_LastBtnClick()
{
    GoToPage(PageCount());
}

void Tm_pPreviewFrm::UpdatePageControls()
{
    const int count = PageCount();
    ui->m_pPagesInfo->setText(QStringLiteral("of %1").arg(count));
    ui->m_pPageNum->setText(QString::number(m_CurrentPage));
    // With no preview the count is 0, and all four navigation buttons are disabled.
    ui->m_FirstBtn->setEnabled(m_CurrentPage > 1);
    ui->m_PrevBtn->setEnabled(m_CurrentPage > 1);
    ui->m_NextBtn->setEnabled(m_CurrentPage < count);
    ui->m_LastBtn->setEnabled(m_CurrentPage < count);
}

void Tm_pPreviewFrm::JumpToTypedPage()
{
    bool ok = false;
    const int typed = ui->m_pPageNum->text().trimmed().toInt(&ok);
    // Non-numeric text keeps the current page and rewrites the box with it. 0 or a negative number
    // becomes 1, and numbers past the end become the last page through GoToPage.
    GoToPage(ok ? std::max(typed, 1) : m_CurrentPage);
}

void Tm_pPreviewFrm::cmbExit()
{
    if (!m_PreviewRV)
        return;
    // For example, " 150% " is trimmed and loses its sign, giving factor 1.5. "5", or "abc" (taken
    // as 0), is refused with a message and the zoom stays as it was.
    QString text = ui->cmb->currentText().trimmed();
    if (text == QLatin1String("Page width"))
        m_PreviewRV->setZoomMode(QPrintPreviewWidget::FitToWidth);
    else if (text == QLatin1String("Full page"))
        m_PreviewRV->setZoomMode(QPrintPreviewWidget::FitInView);
    else
    {
        if (text.endsWith(QLatin1Char('%')))
            text.chop(1);
        bool ok = false;
        int percent = text.toInt(&ok);
        if (!ok)
            percent = 0;
        if (percent < kMinZoom || percent > kMaxZoom)
        {
            MessageDlg("Please enter number from 10 to 500", MsgKind::Error, MsgButtons::Ok, "Scale");
            return;
        }
        m_PreviewRV->setZoomMode(QPrintPreviewWidget::CustomZoom);
        m_PreviewRV->setZoomFactor(percent / 100.0);
    }
    // The box is rewritten from the widget, so a fit mode shows the percentage it chose.
    m_PreviewRVZoomChanged();
}

void Tm_pPreviewFrm::m_PreviewRVZoomChanged()
{
    if (!m_PreviewRV)
        return;
    // Rounded to the nearest percent; for example, 0.666 shows as 67%.
    const int percent = static_cast<int>(std::lround(m_PreviewRV->zoomFactor() * 100.0));
    const QSignalBlocker block(ui->cmb);
    ui->cmb->setCurrentText(QStringLiteral("%1%").arg(percent));
}

bool Tm_pPreviewFrm::eventFilter(QObject* watched, QEvent* event)
{
    // Both the combo and its line edit are checked because key presses in an editable combo go to
    // the line edit.
    const bool zoomBox = watched == ui->cmb || (ui->cmb->lineEdit() && watched == ui->cmb->lineEdit());
    if (event->type() == QEvent::KeyPress)
    {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (zoomBox && enter)
        {
            cmbExit();
            return true;
        }
        if (watched == ui->m_pPageNum)
        {
            if (enter)
            {
                JumpToTypedPage();
                return true;
            }
            const QString text = key->text();
            // Printable non-digit keys in the page box are swallowed with a beep. Backspace,
            // arrows and other keys without printable text pass through.
            if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit())
            {
                lf::qt::CurrentDesktop().Beep();
                return true;
            }
        }
    }
    else if (event->type() == QEvent::FocusOut && zoomBox && watched == ui->cmb)
    {
        // Leaving the combo applies its typed zoom just as Enter does.
        cmbExit();
    }
    return QDialog::eventFilter(watched, event);
}

void Tm_pPreviewFrm::m_pPageSetupBtnClick()
{
    if (!m_pPrint || !m_pPrinter || !m_PreviewRV)
        return;
    if (!lf::qt::CurrentDialogs().ChoosePaper(this, *m_pPrinter))
        return;
    {
        lf::qt::BusyCursor busy;
        // After a paper change the engine lays the pages out again before the preview repaints;
        // GoToPage then clamps the cursor into the possibly new page count.
        m_pPrint->FormatPages(*m_pPrinter);
        m_PreviewRV->updatePreview();
    }
    GoToPage(m_CurrentPage);
}

void Tm_pPreviewFrm::m_pSaveBtnClick()
{
    // m_pRichView is the document given by SetRichView; without it nothing is saved and only a log
    // line is written.
    if (!m_pRichView)
    {
        WriteLog("Tm_pPreviewFrm::m_pSaveBtnClick - ERROR m_pRichView == NULL!");
        return;
    }
    lf::qt::SFileDialog dialog;
    dialog.owner = this;
    dialog.initialFolder = m_BooksFolder;
    dialog.filter = "RTF file|*.rtf|TXT file|*.txt";
    dialog.defaultExt = ".rtf";
    const std::optional<std::string> chosen = lf::qt::CurrentDialogs().SaveFile(dialog);
    if (!chosen)
        return;
    const std::string& path = *chosen;
    std::error_code error;
    // An existing file is overwritten only after Yes; if exists reports an error, the path is
    // treated as absent.
    if (std::filesystem::exists(path, error) &&
        MessageDlg("File \"" + path + "\" exists. Overwrite the file?", MsgKind::Confirmation,
                   MsgButtons::YesNo) != lf::qt::mrYes)
        return;
    // The format follows the chosen file's extension, trimmed and lower-cased, so "NOTES.RTF"
    // saves as RTF; any other extension is refused.
    const std::string extension = lf::sys::AsciiLower(lf::sys::Trim(lf::sys::ExtensionOf(path)));
    std::string failure;
    bool saved = false;
    if (extension == ".rtf")
    {
        std::vector<QImage> images;
        // The RTF export embeds the answer pictures, indexes 0 to kAnswerPictureCount - 1, in that
        // order.
        for (int i = 0; i < lf::qt::kAnswerPictureCount; ++i)
            images.push_back(lf::qt::AnswerPicture(i));
        saved = lf::SaveRtfFile(path, *m_pRichView, lf::qt::RtfPicturesOf(std::move(images)), &failure);
    }
    else if (extension == ".txt")
        saved = lf::SaveTextFile(path, *m_pRichView, kTextLineWidth, &failure);
    else
    {
        MessageDlg("Unknown file format.", MsgKind::Error, MsgButtons::Ok);
        return;
    }
    if (!saved)
    {
        // A file that could not be written is said, not passed over as saved.
        WriteLog("Tm_pPreviewFrm::m_pSaveBtnClick - ERROR " + failure);
        MessageDlg("Can't save the file \"" + path + "\".", MsgKind::Error, MsgButtons::Ok);
    }
}

bool RunPrintPreview(QWidget* owner, lf::qt::RichPrint& engine, QPrinter& printer,
                     const lf::RichDocument* doc, const std::string& booksFolder, const std::string& title)
{
    // Returns true only when Print was chosen in the preview, the print dialog was confirmed and
    // the engine printed; a document with no pages never opens the preview.
    if (engine.PagesCount() < 1)
        return false;
    int answer = Tm_pPreviewFrm::kCancel;
    {
        // Scoped so the preview window is destroyed before the print dialog opens.
        Tm_pPreviewFrm preview(booksFolder, owner);
        preview.SetPrint(&engine, &printer);
        preview.SetRichView(doc);
        answer = lf::qt::CurrentDialogs().RunModal(preview);
    }
    if (answer != Tm_pPreviewFrm::kPrint)
        return false;
    // The pages of the paper the preview showed last. A paper changed in the print dialog lays the pages out
    // again; where that changes their count, the dialog is asked again with the new pages, so that the pages
    // printed are always those of the range it shows.
    int pages = engine.PagesCount();
    lf::qt::SPrintChoice choice;
    choice.fromPage = 1;
    choice.toPage = pages;
    for (;;)
    {
        // The paper before the dialog; comparing the page rectangle afterwards shows whether
        // another paper was chosen.
        const QRectF laidOut = printer.pageLayout().fullRectPoints();
        choice.minPage = 1;
        choice.maxPage = pages;
        // The bounds are refreshed each round. For example, pages 3 to 12 on a document that now
        // has 8 pages become 3 to 8; for any range other than page numbers, the end is the last
        // page.
        choice.fromPage = std::clamp(choice.fromPage, 1, pages);
        choice.toPage =
            choice.range == lf::qt::SPrintChoice::PageNums ? std::clamp(choice.toPage, 1, pages) : pages;
        if (!lf::qt::CurrentDialogs().ChoosePrint(owner, printer, choice))
            return false;
        if (printer.pageLayout().fullRectPoints() == laidOut)
            break;
        int again = 0;
        {
            lf::qt::BusyCursor busy;
            again = engine.FormatPages(printer);
        }
        // A new layout with no pages gives up without printing.
        if (again < 1)
            return false;
        if (again == pages)
            break;
        pages = again;
        lf::qt::MessageDlg("Laid out on the paper chosen, the document now has " + std::to_string(pages) +
                               " pages. Please choose the pages to print.",
                           MsgKind::Information, MsgButtons::Ok);
    }
    lf::qt::BusyCursor busy;
    // A page-number range prints just those pages; any other range choice prints the whole
    // document.
    const bool printed = choice.range == lf::qt::SPrintChoice::PageNums
                             ? engine.PrintPages(printer, choice.fromPage, choice.toPage, title)
                             : engine.Print(printer, title);
    if (!printed)
        WriteLog("Tm_MainFrm::m_PrintBtnClick - ERROR!");
    return printed;
}
