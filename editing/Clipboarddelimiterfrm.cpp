/*
 * Implements the dialog that shows the clipboard's plain text and lets the user pick a tab, a
 * comma or a custom separator. OK checks a custom choice before closing with mrOk, and callers
 * read Separator() once the dialog has ended. The accessors hand out the designer-made widgets, so
 * callers can preset or inspect the choice.
 */
#include "editing/Clipboarddelimiterfrm.h"

#include "ui_Clipboarddelimiterfrm.h"

#include "model/storage/ClipboardKinds.h"
#include "platform/qt/Dialogs.h"
#include "platform/sys/Clipboard.h"
#include "platform/sys/TextTrim.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

// setupUi must come first, because the ui widgets that FixToFormSize and the connects use exist
// only after it.
TCClipboardDelimiterFrm::TCClipboardDelimiterFrm(QWidget* owner)
    : TFormDialog(lf::qt::mrCancel, owner), ui(std::make_unique<Ui::TCClipboardDelimiterFrm>())
{
    ui->setupUi(this);
    FixToFormSize();
    connect(ui->m_pOkBtn, &QPushButton::clicked, this, &TCClipboardDelimiterFrm::m_pOkBtnClick);
    connect(ui->m_pCancelBtn, &QPushButton::clicked, this, [this] { done(lf::qt::mrCancel); });
}

TCClipboardDelimiterFrm::~TCClipboardDelimiterFrm() = default;

void TCClipboardDelimiterFrm::FormShow()
{
    // Without text on the clipboard, the memo keeps whatever it held before.
    if (lf::sys::CurrentClipboard().HasFormat(lf::sys::kClipboardText))
        ui->m_pClipboardMemo->setPlainText(
            QString::fromStdString(GetClipboardFormatText(lf::sys::kClipboardText)));
}

std::string TCClipboardDelimiterFrm::Separator() const
{
    // Comma is tested before custom, and tab is the fallback, so a dialog with no radio button
    // checked still yields a tab.
    if (ui->m_pCommaRadioButton->isChecked())
        return ",";
    if (ui->m_pCustomRadioButton->isChecked())
        return ui->m_pCustomEdit->text().toStdString();
    return "\t";
}

void TCClipboardDelimiterFrm::m_pOkBtnClick()
{
    // Only this check trims. A custom text of " ; " passes it, and Separator then returns it with
    // both blanks.
    if (ui->m_pCustomRadioButton->isChecked() &&
        lf::sys::Trim(ui->m_pCustomEdit->text().toStdString()).empty())
    {
        lf::qt::MessageDlg("Custom delimiter is empty!", lf::qt::MsgKind::Warning, lf::qt::MsgButtons::Ok);
        ui->m_pCustomEdit->setFocus();
        return;
    }
    done(lf::qt::mrOk);
}

// These accessors return widgets owned by ui, so they are valid only while the dialog exists.
QRadioButton* TCClipboardDelimiterFrm::m_pTabRadioButton() const
{
    return ui->m_pTabRadioButton;
}
QRadioButton* TCClipboardDelimiterFrm::m_pCommaRadioButton() const
{
    return ui->m_pCommaRadioButton;
}
QRadioButton* TCClipboardDelimiterFrm::m_pCustomRadioButton() const
{
    return ui->m_pCustomRadioButton;
}
QLineEdit* TCClipboardDelimiterFrm::m_pCustomEdit() const
{
    return ui->m_pCustomEdit;
}
QPlainTextEdit* TCClipboardDelimiterFrm::m_pClipboardMemo() const
{
    return ui->m_pClipboardMemo;
}
