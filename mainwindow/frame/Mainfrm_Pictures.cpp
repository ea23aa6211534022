// The picture and font tools of the main window over the whole book or the list's selected questions.
#include "interchange/ItemFontSizes.h"
#include "mainwindow/dialogs/Scalefrm.h"
#include "mainwindow/frame/Mainfrm.h"
#include "model/support/Log.h"
#include "platform/qt/Dialogs.h"

namespace
{

constexpr std::uint8_t kUpdateAll = 255;

// The end of every book-wide tool: a rework that failed on a text says so instead of "Done!" (the storage
// has logged which step failed).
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
    const bool done = m_DataStorage.ReformatRichTexts(m_DataStorage.GetItemsPtr2(), selectedOnly, settings);
    OnUpdateForm(kUpdateAll, 0);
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
    const bool done = m_DataStorage.ReformatRichTexts(m_DataStorage.GetItemsPtr2(), selectedOnly, settings);
    OnUpdateForm(kUpdateAll, 0);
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
    const bool done = m_DataStorage.ReformatRichTexts(m_DataStorage.GetItemsPtr2(), selectedOnly, settings);
    OnUpdateForm(kUpdateAll, 0);
    ReportRework(done);
    return done;
}

void Tm_MainFrm::NormalizeFontsOfSelectedItems()
{
    // The editors hold the current question's last edits; they are stored first so none is lost.
    OnStorageData();
    if (!SetFontSizeOfSelectedItems(*m_DataStorage.GetItemsPtr2(), &m_RichViewTMP, m_Prefs.m_FieldFontSize))
        WriteLog("Tm_MainFrm::NormalizeFontsOfSelectedItems - a text could not be read", 1, 1);
    OnUpdateForm(kUpdateAll, 0);
}
