/*
 * Builds and runs the about box. The constructor draws the emblem and title pictures, styles the
 * labels, and makes the e-mail and home-page labels clickable by routing their events through the
 * dialog's own eventFilter. FormShow runs from showEvent before every showing and puts the version
 * and both addresses into the labels. A left-button release on either address label opens a new
 * mail through WriteToSupport or opens the home page through the desktop shell. OK, Esc and the
 * close box all end the dialog with result 1.
 */
#include "mainwindow/dialogs/Aboutfrm.h"

#include "lf/Version.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/QtText.h"
#include "ui_Aboutfrm.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace
{

// Adjacent string literals are joined at compile time, so the version macro must expand to a
// string literal.
constexpr const char* kVersionText = "Version " LF_VERSION_TEXT;

// The program's emblem: a closed book with a folded page.
QPixmap LogoPicture()
{
    // The emblem is drawn in code on a transparent 72x72 pixmap: a rounded cover inset 10 and 6, a
    // page rectangle inside it, a folded corner, then ruled lines.
    QPixmap picture(72, 72);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2b, 0x5f, 0x9e));
    p.drawRoundedRect(QRectF(10, 6, 52, 60), 6, 6);
    p.setBrush(QColor(0xf4, 0xf1, 0xe8));
    p.drawRect(QRectF(16, 12, 40, 46));
    p.setBrush(QColor(0xd9, 0x8c, 0x1f));
    QPainterPath fold;
    fold.moveTo(44, 12);
    fold.lineTo(56, 12);
    fold.lineTo(56, 26);
    fold.lineTo(50, 21);
    fold.lineTo(44, 26);
    fold.closeSubpath();
    p.drawPath(fold);
    p.setPen(QPen(QColor(0x2b, 0x5f, 0x9e), 2));
    // The loop runs for y = 30, 36, 42 and 48, which draws four lines; the next value, 54, passes
    // the bound of 50.
    for (int y = 30; y <= 50; y += 6)
        p.drawLine(QPointF(22, y), QPointF(48, y));
    return picture;
}

// The program's name as a title picture.
QPixmap NamePicture()
{
    QFont font("Arial", 22, QFont::Bold);
    const QFontMetrics metrics(font);
    const QString name = "Lernfold";
    // The size comes from the font metrics: the text advance plus 8 for the width and the line
    // height plus 4 for the height, so the bold name fits with a small margin.
    QPixmap picture(metrics.horizontalAdvance(name) + 8, metrics.height() + 4);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(QColor(0x2b, 0x5f, 0x9e));
    p.drawText(picture.rect(), Qt::AlignLeft | Qt::AlignVCenter, name);
    return picture;
}

} // namespace

std::string SupportEmailAddress()
{
    return LF_SUPPORT_EMAIL;
}

std::string HomePageAddress()
{
    return LF_HOME_PAGE;
}

void WriteToSupport()
{
    const std::string address = SupportEmailAddress();
    // A false result means no program took the mailto link, so the message gives the address for
    // the user to type by hand.
    if (!lf::qt::OpenWithShell("mailto:" + address))
        lf::qt::MessageDlg("No mail program could be opened for the address " + address +
                               ".\nPlease write to " + address + " from your mail program.",
                           lf::qt::MsgKind::Information, lf::qt::MsgButtons::Ok);
}

TCAboutFrm::TCAboutFrm(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TCAboutFrm>())
{
    ui->setupUi(this);
    // This freezes the dialog at the size the form gave it, so it cannot be resized.
    setFixedSize(size());
    ui->m_pLogoImage->setPixmap(LogoPicture());
    ui->m_pNameImage->setPixmap(NamePicture());
    // Only column 2 of the panel grid is given a stretch factor here, so spare width goes to it.
    ui->m_pPanelLayout->setColumnStretch(2, 1);
    ui->m_VersionStr->setStyleSheet("QLabel { color: #808080; font-family: Arial; font-weight: bold; }");
    ui->m_VersionStr2->setStyleSheet("QLabel { color: #3c8ce6; font-family: Arial; font-weight: bold; }");
    for (QLabel* link : {ui->m_EmailStr, ui->m_WebSiteStr})
    {
        link->setStyleSheet("QLabel { color: #0000ff; }");
        link->setCursor(Qt::PointingHandCursor);
        // Plain labels send no clicked signal, so the dialog filters their events and eventFilter
        // catches the clicks.
        link->installEventFilter(this);
    }
    connect(ui->m_OkBtn, &QPushButton::clicked, this, [this] { done(1); });
}

TCAboutFrm::~TCAboutFrm() = default;

void TCAboutFrm::showEvent(QShowEvent* event)
{
    // The labels are filled before the base class shows the window, so the first frame already has
    // the texts.
    FormShow();
    QDialog::showEvent(event);
}

void TCAboutFrm::reject()
{
    // Esc and the close box answer as OK does.
    done(1);
}

bool TCAboutFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
    {
        if (watched == ui->m_EmailStr)
            m_EmailStrClick();
        else if (watched == ui->m_WebSiteStr)
            m_WebSiteStrClick();
    }
    // The event is passed on in every case, so the labels keep their usual handling.
    return QDialog::eventFilter(watched, event);
}

void TCAboutFrm::FormShow()
{
    ui->m_VersionStr->setText(kVersionText);
    ui->m_VersionStr2->setText(kVersionText);
    ui->m_EmailStr->setText(lf::qt::ToQString(SupportEmailAddress()));
    ui->m_WebSiteStr->setText(lf::qt::ToQString(HomePageAddress()));
}

void TCAboutFrm::m_EmailStrClick()
{
    WriteToSupport();
}

void TCAboutFrm::m_WebSiteStrClick()
{
    lf::qt::OpenWithShell(HomePageAddress());
}
