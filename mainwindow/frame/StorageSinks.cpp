/*
 * Hands the book storage's output to the Qt window layer. Progress texts go to a status bar,
 * pending events run through the current desktop, and warnings, errors, notices and overwrite
 * questions go through the dialog service with fixed kinds and buttons.
 */
#include "mainwindow/frame/StorageSinks.h"

#include "platform/qt/Desktop.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/QtText.h"

#include <QStatusBar>

void CStatusBarSink::SetStatusText(const std::string& text)
{
    // An empty text clears the bar's message instead of showing a blank one.
    if (text.empty())
        m_bar->clearMessage();
    else
        m_bar->showMessage(lf::qt::ToQString(text));
}

void CDesktopEventPump::ProcessPendingEvents()
{
    lf::qt::CurrentDesktop().ProcessEvents();
}

void CDialogMessageSink::ShowWarning(const std::string& text)
{
    lf::qt::MessageDlg(text, lf::qt::MsgKind::Warning, lf::qt::MsgButtons::Ok);
}

void CDialogMessageSink::ShowError(const std::string& text)
{
    lf::qt::MessageDlg(text, lf::qt::MsgKind::Error, lf::qt::MsgButtons::Ok);
}

void CDialogMessageSink::ShowNotice(const std::string& text)
{
    lf::qt::ShowMessage(text);
}

bool CDialogMessageSink::ConfirmOverwrite(const std::string& question)
{
    // Only the Yes result counts as consent. Any other result of the dialog reads as no, so the
    // overwrite is declined.
    return lf::qt::MessageDlg(question, lf::qt::MsgKind::Confirmation, lf::qt::MsgButtons::YesNo) ==
           lf::qt::mrYes;
}
