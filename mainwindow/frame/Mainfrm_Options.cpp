// The main window's options commands: Preferences with the skin that follows it, the filter bar's fonts,
// and the new-version check (at start-up and from Help > Check for Updates).
#include "mainwindow/dialogs/NewVersionNotification.h"
#include "mainwindow/dialogs/Prefsfrm.h"
#include "mainwindow/dialogs/Skins.h"
#include "mainwindow/dialogs/Zoomfrm.h"
#include "mainwindow/frame/Mainfrm.h"
#include "mainwindow/rules/VersionCheck.h"
#include "mainwindow/rules/ZoomRules.h"
#include "model/support/Log.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/HttpClient.h"
#include "platform/qt/RichTextHostQt.h"
#include "ui_Mainfrm.h"

#include <QSpinBox>
#include <QStyleOption>

#include <algorithm>

using lf::qt::MsgButtons;
using lf::qt::MsgKind;

// The page the new-version check reads, a setting of the build; without one the program asks nothing.
#ifndef LF_VERSION_PAGE
#define LF_VERSION_PAGE ""
#endif

namespace
{

// A check whose page never comes ends after this long.
constexpr int kVersionPageTimeoutMs = 30000;

} // namespace

// --- Preferences ---

void Tm_MainFrm::m_PrefsBtnClick()
{
    OnStorageData();
    const std::int8_t formatBefore = m_Prefs.m_QAX_TYPE_LEARN;
    {
        Tm_PrefsFrm prefs(m_Prefs, m_DataStorage, this);
        prefs.OnFieldFontChanged = [this] { ApplyFieldFont(); };
        if (lf::qt::CurrentDialogs().RunModal(prefs) == Tm_PrefsFrm::kOk)
            ApplySkin(m_Prefs);
        UpdateOpenBookMenu();
    }
    // The pane stays where it was; only a question format just changed to answer choices under the
    // question moves the Answers view to the question, where they now show.
    if (m_Prefs.m_QAX_TYPE_LEARN == formatBefore || m_Prefs.m_QAX_TYPE_LEARN != 0 ||
        m_ActiveView != EView::Answers)
        OnUpdateForm(CViewParts::All(), false);
    else
        SetActiveView(EView::Question, EViewPart::Pane, true);
}

void Tm_MainFrm::ApplyFilterBarFonts()
{
    QFont layer = ui->m_LayerStr->font();
    layer.setPointSize(10);
    ui->m_LayerStr->setFont(layer);
    QFont chapters = ui->m_RecordCategoryList->font();
    chapters.setPointSize(std::min(layer.pointSize(), 13));
    ui->m_RecordCategoryList->setFont(chapters);
    // The answers the user gave are drawn in the fonts just set.
    const SPhaseTraits& phase = PhaseTraits();
    if ((phase.takesAnswers || phase.showsVerdict) && m_ActiveView == EView::Answers)
        OnUpdateForm(EViewPart::Pane, true);
    ui->m_LayerStr->setFixedHeight(ui->m_RecordCategoryList->sizeHint().height());
    FitLayerField();
    // Set to is as wide as its longest chapter name, up to forty characters of its font.
    QComboBox* setTo = ui->m_RecordCategoryList;
    QStyleOptionComboBox option;
    option.initFrom(setTo);
    setTo->setMaximumWidth(
        setTo->style()
            ->sizeFromContents(QStyle::CT_ComboBox, &option,
                               QSize(40 * setTo->fontMetrics().averageCharWidth(), setTo->height()), setTo)
            .width());
    PlaceFilterBar();
}

// --- The new-version check ---

void Tm_MainFrm::CreateUpdateCheck()
{
    m_VersionPageUrl = LF_VERSION_PAGE;
    m_UpdateTimeoutMs = kVersionPageTimeoutMs;
    m_NewVersionNotification = std::make_unique<Tm_NewVersionNotification>(m_Prefs, this);
}

void Tm_MainFrm::CheckForNewVersion(bool manual)
{
    if (m_bUpdateCheckRunning)
        return;
    if (m_VersionPageUrl.empty())
    {
        // Nothing to ask: the check at start-up passes in silence, the user who asked is told why.
        if (manual)
            lf::qt::MessageDlg(lf::version::kNoVersionPage, MsgKind::Information, MsgButtons::Ok);
        return;
    }
    m_bManualUpdateCheck = manual;
    m_pUpdateBrowser = std::make_unique<lf::qt::HttpClient>();
    m_bUpdateNavigationFailed = false;
    // Marked as running before the request goes, so no answer can come before the mark.
    m_bUpdateCheckRunning = true;
    const lf::qt::HttpClient* sender = m_pUpdateBrowser.get();
    m_pUpdateBrowser->Get(
        m_VersionPageUrl, m_UpdateTimeoutMs,
        [this, sender](const lf::qt::SHttpReply& reply) { OnVersionPageLoaded(sender, reply); },
        [this, sender](const lf::qt::SHttpReply& reply)
        {
            // A failed request, an error page or the time limit: the page was not reached.
            if (sender == m_pUpdateBrowser.get())
                OnVersionPageError();
            OnVersionPageLoaded(sender, reply);
        });
}

void Tm_MainFrm::OnVersionPageError()
{
    m_bUpdateNavigationFailed = true;
}

void Tm_MainFrm::OnVersionPageLoaded(const lf::qt::HttpClient* sender, const lf::qt::SHttpReply& reply)
{
    m_bUpdateCheckRunning = false;
    if (sender != m_pUpdateBrowser.get())
        return;
    if (m_bUpdateNavigationFailed)
    {
        // The check at start-up fails in silence; the user who asked learns that nothing was found out.
        if (m_bManualUpdateCheck)
            lf::qt::MessageDlg(lf::version::kVersionPageUnreachable, MsgKind::Warning, MsgButtons::Ok);
        return;
    }
    const lf::version::SVersionReply answer =
        lf::version::ParseVersionReply(lf::qt::GetBrowserBodyText(reply));
    const auto numbers = lf::version::CompleteReplyNumbers(answer);
    if (!numbers)
        return;
    if (lf::version::IsNewerVersion(*numbers))
    {
        m_NewVersionNotification->SetVersionInfo(lf::version::OfferedVersionText(answer), answer.downloadUrl);
        if (lf::qt::CurrentDialogs().RunModal(*m_NewVersionNotification) ==
            Tm_NewVersionNotification::kDownload)
            close();
    }
    else if (m_bManualUpdateCheck)
        lf::qt::MessageDlg("You are running the most current version of Lernfold.", MsgKind::Information,
                           MsgButtons::Ok);
}
