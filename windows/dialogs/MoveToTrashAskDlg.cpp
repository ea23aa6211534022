/*
 * Builds the Yes/No question asked before a question goes to the Trash, with a trash icon and a
 * "do not show again" box. AskMoveToRecycleBin runs it modally and stores that box into the
 * preferences.
 */
#include "windows/dialogs/MoveToTrashAskDlg.h"

#include "ui_MoveQuestionToRecycleBinAskDlg.h"

#include "model/support/Prefs.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/QtText.h"

#include <QIcon>
#include <QStyle>

// The base gets kNo, so Esc and the close box answer No.
TCMoveQuestionToRecycleBinAskDlg::TCMoveQuestionToRecycleBinAskDlg(QWidget* parent)
    : TFormDialog(kNo, parent), ui(std::make_unique<Ui::TCMoveQuestionToRecycleBinAskDlg>())
{
    ui->setupUi(this);
    FixToFormSize();
    const QIcon trash =
        QIcon::fromTheme(QStringLiteral("user-trash"), style()->standardIcon(QStyle::SP_TrashIcon));
    ui->m_pImage->setPixmap(trash.pixmap(48, 48));
    connect(ui->m_pYesBtn, &QPushButton::clicked, this, [this] { done(kYes); });
    connect(ui->m_pNoBtn, &QPushButton::clicked, this, [this] { done(kNo); });
}

TCMoveQuestionToRecycleBinAskDlg::~TCMoveQuestionToRecycleBinAskDlg() = default;

QLabel* TCMoveQuestionToRecycleBinAskDlg::m_pMessage() const
{
    return ui->m_pMessage;
}

QCheckBox* TCMoveQuestionToRecycleBinAskDlg::m_pDoNotShowAgainCheckBox() const
{
    return ui->m_pDoNotShowAgainCheckBox;
}

bool AskMoveToRecycleBin(CPrefs& prefs, const std::string& message, QWidget* owner)
{
    // The option being set means the user chose to skip the question, so the answer is Yes.
    if (prefs.m_MoveToTrusShowAskMsg)
        return true;
    TCMoveQuestionToRecycleBinAskDlg ask(owner);
    ask.m_pMessage()->setText(lf::qt::ToQString(message));
    if (lf::qt::CurrentDialogs().RunModal(ask) != TCMoveQuestionToRecycleBinAskDlg::kYes)
        return false;
    // Stored only on Yes, so after No the question keeps coming back.
    prefs.m_MoveToTrusShowAskMsg = ask.m_pDoNotShowAgainCheckBox()->isChecked();
    return true;
}
