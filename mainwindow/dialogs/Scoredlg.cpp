/*
 * The score dialog shows the report from BuildScoreReport in a read-only rich view and can print
 * that report through the print preview. Its buttons close it with kContinue, kHome, kAll or
 * kIncorrect. FormShow sets the buttons from ScoreButtonsFor and rebuilds the report on every
 * showing. Printing formats m_Report onto a new printer and restores the paper kept behind
 * m_pPrintPaper. After the preview, it stores the paper the printer was left on for the next
 * print.
 */
#include "mainwindow/dialogs/Scoredlg.h"

#include "ui_Scoredlg.h"

#include "mainwindow/dialogs/PreviewFrm.h"
#include "mainwindow/dialogs/ScoreReport.h"
#include "mainwindow/rules/PrintDocument.h"
#include "model/storage/Datastorage.h"
#include "model/support/Log.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/Pictures.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RichPrint.h"
#include "platform/qt/RichView.h"
#include "platform/sys/SystemServices.h"

#include <QDate>
#include <QLocale>
#include <QPrinter>

using lf::qt::ToQString;
using lf::qt::ToStdString;

namespace
{

// The score sheet's margins on the page, in millimetres.
constexpr double kScorePrintMargins = 20.0;

// Today in the user's short date format.
std::string ShortDateToday()
{
    const lf::sys::LocalDateTime now = lf::sys::Services().LocalNow();
    return ToStdString(QLocale::system().toString(QDate(now.year, now.month, now.day), QLocale::ShortFormat));
}

} // namespace

Tm_ScoreDlg::Tm_ScoreDlg(CDataStorage& storage, QWidget* owner)
    : TFormDialog(kContinue, owner), ui(std::make_unique<Ui::Tm_ScoreDlg>()), m_Storage(storage)
{
    ui->setupUi(this);
    FixToFormSize();
    // The view is parented to the host widget, which therefore owns it, and it is bound to
    // m_Report, the document that BuildScoreView refills.
    m_pScoreRichViewEdit = new lf::qt::RichView(ui->m_pScoreViewHost);
    m_pScoreRichViewEdit->setObjectName(QStringLiteral("m_pScoreRichViewEdit"));
    m_pScoreRichViewEdit->setReadOnly(true);
    m_pScoreRichViewEdit->Bind(&m_Report);
    // One image per legend square, indexed like the hotspots the report adds, so the view can draw
    // them.
    std::vector<QImage> squares;
    for (int square = 0; square < lf::qt::kLegendSquareCount; ++square)
        squares.push_back(lf::qt::LegendSquare(square));
    m_pScoreRichViewEdit->SetHotspotImages(std::move(squares));
    ui->m_pScoreViewHost->layout()->addWidget(m_pScoreRichViewEdit);
    connect(ui->m_pContinueBtn, &QPushButton::clicked, this, [this] { done(kContinue); });
    connect(ui->m_pHomeBtn, &QPushButton::clicked, this, [this] { done(kHome); });
    // OK and Home both close with kHome, and the two print buttons share one handler.
    connect(ui->m_OkBtn, &QPushButton::clicked, this, [this] { done(kHome); });
    connect(ui->m_pReviewAllBtn, &QPushButton::clicked, this, [this] { done(kAll); });
    connect(ui->m_pReviewIncorrectBtn, &QPushButton::clicked, this, [this] { done(kIncorrect); });
    connect(ui->m_pPrintBtn, &QPushButton::clicked, this, &Tm_ScoreDlg::m_pPrintBtnClick);
    connect(ui->m_PrintBtn, &QPushButton::clicked, this, &Tm_ScoreDlg::m_pPrintBtnClick);
}

Tm_ScoreDlg::~Tm_ScoreDlg() = default;

void Tm_ScoreDlg::FormShow()
{
    UpdateButtons();
    BuildScoreView();
}

void Tm_ScoreDlg::UpdateButtons()
{
    const SScoreButtons buttons = ScoreButtonsFor(*m_Storage.GetItemsPtr2(), m_Storage.GetPhase());
    if (!buttons.changed)
        return;
    ui->m_pContinueBtn->setText(ToQString(buttons.continueCaption));
    ui->m_pReviewAllBtn->setText(ToQString(buttons.allCaption));
    if (buttons.incorrectVisible)
        ui->m_pReviewIncorrectBtn->setText(ToQString(buttons.incorrectCaption));
    ui->m_pReviewIncorrectBtn->setVisible(buttons.incorrectVisible);
    ui->m_pContinueBtn->setVisible(buttons.continueVisible);
    ui->m_pHomeBtn->setVisible(true);
    ui->m_pPrintBtn->setVisible(true);
    ui->m_pReviewAllBtn->setVisible(true);
}

void Tm_ScoreDlg::BuildScoreView()
{
    // The result is not checked: on failure the report holds the error text, which the view then
    // shows.
    BuildScoreReport(*m_Storage.GetItemsPtr2(), m_Storage.GetFileName(), ShortDateToday(), m_Report);
    // The view is laid out again after every rebuild so that it shows the new content.
    m_pScoreRichViewEdit->Format();
}

void Tm_ScoreDlg::m_pPrintBtnClick()
{
    QPrinter printer(QPrinter::HighResolution);
    // The paper is applied only when the pointer is set and also holds a value; otherwise the new
    // printer keeps its own default.
    if (m_pPrintPaper && *m_pPrintPaper)
        lf::qt::ApplyPaper(printer, **m_pPrintPaper);
    lf::qt::RichPrint engine;
    engine.SetMargins(kScorePrintMargins);
    std::vector<QImage> squares;
    for (int square = 0; square < lf::qt::kLegendSquareCount; ++square)
        squares.push_back(lf::qt::LegendSquare(square));
    // Printing gets its own copy of the legend images, because the engine draws the hotspots on
    // its own pages.
    engine.AssignSource(&m_Report, std::move(squares));
    {
        lf::qt::BusyCursor busy;
        engine.FormatPages(printer);
    }
    // No document goes to the preview: its Save only writes its log line.
    RunPrintPreview(this, engine, printer, nullptr, {},
                    lf::print::PrintTitle(*m_Storage.GetBookList(), m_Storage.GetCurrentBookIndex()));
    // The printer may have been moved to another paper in the page setup or print dialogs; that
    // last choice is stored for the next print.
    if (m_pPrintPaper)
        *m_pPrintPaper = lf::qt::PaperOf(printer);
}
