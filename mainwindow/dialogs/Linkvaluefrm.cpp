/*
 * Extends the one-value dialog with a second line for the text a link shows, and with voice
 * buttons that pick or record a sound file as the link target. The constructor moves the base
 * dialog's description, value line and its copy and paste buttons into the link layout, so the
 * base Value and SetValue still hold the link target. SetupLinkDialog fills the fields and chooses
 * voice or plain mode, and SetRecordingPlace must come before either voice button is used.
 * GetLinkValues reads both lines back after OK, and StoredName turns chosen or recorded files into
 * names relative to the book where it can.
 */
#include "mainwindow/dialogs/Linkvaluefrm.h"

#include "editing/frames/Recorderdlg.h"
#include "mainwindow/rules/LinkRules.h"
#include "model/support/Folders.h"
#include "model/support/Prefs.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/QtText.h"
#include "platform/sys/PathText.h"
#include "ui_Linkvaluefrm.h"
#include "ui_Onevaluefrm.h"

#include <QGridLayout>
#include <QIcon>

#include <filesystem>
#include <system_error>

namespace
{

using lf::qt::MessageDlg;
using lf::qt::MsgButtons;
using lf::qt::MsgKind;

bool IsExistingFile(const std::string& path)
{
    std::error_code error;
    // An empty path, or any filesystem error, counts as no file; the error_code overload does not
    // throw.
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

void RemoveFile(const std::string& path)
{
    std::error_code error;
    // A failed removal is ignored; the error_code keeps remove from throwing.
    std::filesystem::remove(path, error);
}

void IconOrText(QToolButton* button, const char* theme, const char* text)
{
    // A theme without the icon leaves a null icon, and the button falls back to its text.
    button->setIcon(QIcon::fromTheme(theme));
    if (button->icon().isNull())
        button->setText(text);
}

} // namespace

Tm_LinkValueFrm::Tm_LinkValueFrm(CPrefs& prefs, QWidget* owner)
    : Tm_OneValueFrm(owner), m_pLinkUi(std::make_unique<Ui::Tm_LinkValueFrm>()), m_Prefs(prefs)
{
    // The base constructor fixed the size; lifting both limits lets the added fields grow the
    // dialog before it is fixed again at 420 by 115 further down.
    setFixedSize(QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX)); // the one-value dialog fixed its own size
    setMinimumSize(0, 0);
    auto* fields = new QWidget(this);
    m_pLinkUi->setupUi(fields);
    // The shown text above the link field, each with its label and buttons.
    auto* grid = m_pLinkUi->m_pLinkLayout;
    // The base widgets move into the link grid: the description at row 0, and the link line with
    // its copy and paste buttons across row 1.
    grid->addWidget(ui->m_DescriptionStr, 0, 0);
    ui->m_DescriptionStr->setWordWrap(false);
    grid->addWidget(ui->m_VelueStr, 1, 1);
    grid->addWidget(ui->m_CopyBtn, 1, 2);
    grid->addWidget(ui->m_PasteBtn, 1, 3);
    ui->m_pMainLayout->insertWidget(0, fields);
    m_pLinkUi->m_Velue2Str->setMaxLength(kMaxValueLength);
    IconOrText(m_pLinkUi->m_Copy2Btn, "edit-copy", "Copy");
    IconOrText(m_pLinkUi->m_Paste2Btn, "edit-paste", "Paste");
    IconOrText(m_pLinkUi->m_pRecordBtn, "media-record", "Record");
    m_pLinkUi->m_pRecordBtn->hide();
    m_pLinkUi->m_pVoiceBtn->hide();
    setMinimumWidth(420);
    resize(420, 115);
    setFixedSize(size());

    // OK checks the fields before the dialog closes.
    disconnect(ui->m_OkBtn, &QPushButton::clicked, this, nullptr);
    connect(ui->m_OkBtn, &QPushButton::clicked, this, [this] { m_OkBtnClick(); });
    connect(m_pLinkUi->m_Copy2Btn, &QToolButton::clicked, this, [this] { m_Copy2BtnClick(); });
    connect(m_pLinkUi->m_Paste2Btn, &QToolButton::clicked, this, [this] { m_Paste2BtnClick(); });
    connect(m_pLinkUi->m_pVoiceBtn, &QToolButton::clicked, this, [this] { m_pVoiceBtnClick(); });
    connect(m_pLinkUi->m_pRecordBtn, &QToolButton::clicked, this, [this] { m_pRecordBtnClick(); });
    // During the base constructor only the base ClipboardChanged could run, because the derived
    // part did not exist yet, so the second Paste button is set here.
    ClipboardChanged();
}

Tm_LinkValueFrm::~Tm_LinkValueFrm() = default;

void Tm_LinkValueFrm::SetupLinkDialog(const std::string& link, const std::string& shown,
                                      const std::string& linkLabel, const std::string& shownLabel,
                                      const std::string& caption, bool voice)
{
    // Both lines are cut to kMaxValueLength: the link by SetValue, the shown text here.
    SetValue(lf::qt::ToQString(link));
    m_pLinkUi->m_Velue2Str->setText(lf::qt::ToQString(shown).left(kMaxValueLength));
    setWindowTitle(lf::qt::ToQString(caption));
    m_pLinkUi->m_ValueLinkStr->setText(lf::qt::ToQString(linkLabel));
    SetDescription(lf::qt::ToQString(shownLabel));
    // Voice mode swaps the link line's copy and paste buttons for browse and record; OK later
    // tells the two modes apart by whether the record button is visible.
    ui->m_CopyBtn->setVisible(!voice);
    ui->m_PasteBtn->setVisible(!voice);
    m_pLinkUi->m_pVoiceBtn->setVisible(voice);
    m_pLinkUi->m_pRecordBtn->setVisible(voice);
}

void Tm_LinkValueFrm::GetLinkValues(std::string* link, std::string* shown) const
{
    // A null pointer skips that output.
    if (link)
        *link = lf::qt::ToStdString(Value());
    if (shown)
        *shown = lf::qt::ToStdString(m_pLinkUi->m_Velue2Str->text());
}

void Tm_LinkValueFrm::EnableLinkEdits(bool linkEnabled, bool shownEnabled)
{
    ui->m_VelueStr->setEnabled(linkEnabled);
    m_pLinkUi->m_Velue2Str->setEnabled(shownEnabled);
}

void Tm_LinkValueFrm::SetRecordingPlace(const std::string& bookFileName, const std::string& itemID,
                                        const std::string& prefix)
{
    m_BookFileName = bookFileName;
    m_BookFolder = GetBookFolder(bookFileName);
    // The media folder by name only: it is made when a recording needs it.
    m_MediaFolder = bookFileName.empty() ? std::string() : lf::sys::WithoutExtension(bookFileName) + "/";
    m_BookName = GetBookNameWithoutExt(bookFileName);
    m_ItemID = itemID;
    m_RecordPrefix = prefix;
    m_RecordExt = ".wav";
}

void Tm_LinkValueFrm::ClipboardChanged()
{
    Tm_OneValueFrm::ClipboardChanged();
    // Paste2 copies the state of the base Paste button, which the base version has just set from
    // the clipboard.
    if (m_pLinkUi)
        m_pLinkUi->m_Paste2Btn->setEnabled(ui->m_PasteBtn->isEnabled());
}

void Tm_LinkValueFrm::m_Copy2BtnClick()
{
    CopyField(m_pLinkUi->m_Velue2Str);
}

void Tm_LinkValueFrm::m_Paste2BtnClick()
{
    m_pLinkUi->m_Velue2Str->paste();
}

std::string Tm_LinkValueFrm::StoredName(const std::string& path, bool warn)
{
    const std::string name = MakeRelativeMediaName(path, m_BookFileName);
    // MakeRelativeMediaName returns the path unchanged when it cannot make it relative, and only
    // that case is warned about; choosing Ignore sets the preference, so later calls skip the
    // warning.
    if (warn && name == path && !m_Prefs.m_IgnoreMediaFolderWarning &&
        MessageDlg(lf::links::kOutsideBookFolder, MsgKind::Warning, MsgButtons::OkIgnore) == lf::qt::mrIgnore)
        m_Prefs.m_IgnoreMediaFolderWarning = true;
    return name;
}

void Tm_LinkValueFrm::m_pVoiceBtnClick()
{
    if (m_BookFolder.empty())
    {
        MessageDlg(lf::links::kSaveBookFirst, MsgKind::Warning, MsgButtons::Ok);
        return;
    }
    lf::qt::SFileDialog dialog;
    dialog.owner = this;
    dialog.initialFolder = m_MediaFolder;
    dialog.filter = lf::links::kMediaFilter;
    const std::optional<std::string> chosen = lf::qt::CurrentDialogs().OpenFile(dialog);
    // If the user cancels the file chooser, the link stays as it was.
    if (!chosen)
        return;
    // A file whose name is not a voice file is refused with a warning, and the link is kept.
    if (!lf::links::IsVoiceFileName(*chosen))
    {
        MessageDlg(lf::links::UnsupportedFormatText(*chosen), MsgKind::Warning, MsgButtons::Ok);
        return;
    }
    SetValue(lf::qt::ToQString(StoredName(*chosen, /*warn=*/true)));
}

void Tm_LinkValueFrm::m_pRecordBtnClick()
{
    if (m_BookFolder.empty())
    {
        MessageDlg(lf::links::kSaveBookFirst, MsgKind::Warning, MsgButtons::Ok);
        return;
    }
    // Here the media folder comes from GetBookMediaFolder, replacing the name-only value that
    // SetRecordingPlace set.
    m_MediaFolder = GetBookMediaFolder(m_BookFileName);
    std::string file = lf::qt::ToStdString(Value());
    // The stored link may be relative, so it is resolved in place to a full path before the
    // existence check.
    ResolveMediaFileName(file, m_BookFileName);
    // An empty link, or one whose file is gone, gets a fresh recording name, so an existing file
    // is recorded over only when the link names it.
    if (Value().isEmpty() || !IsExistingFile(file))
        file = lf::links::NewRecordingName(m_MediaFolder, m_BookName, m_ItemID, m_RecordPrefix);
    // A file that did not exist before this recording is the recording's own: Cancel takes it away.
    const bool newFile = !IsExistingFile(file);

    TCRecorderDlg recorder(this);
    recorder.SetFileName(file);
    const int result = lf::qt::CurrentDialogs().RunModal(recorder);
    // No file after the recorder means nothing was kept, whatever the result.
    if (file.empty() || !IsExistingFile(file))
        return;
    switch (result)
    {
    case lf::qt::mrOk:
        SetValue(lf::qt::ToQString(StoredName(file, /*warn=*/false)));
        break;
    case lf::qt::mrCancel:
        // Cancel keeps a file the link already named, and removes one this run created or one that
        // an empty link never referred to.
        if (newFile || Value().isEmpty())
            RemoveFile(file);
        break;
    case lf::qt::mrNo:
        // No discards the recording and clears the link.
        RemoveFile(file);
        SetValue(QString());
        break;
    default:
        break;
    }
}

void Tm_LinkValueFrm::m_OkBtnClick()
{
    // The second argument tells RefusalOfLink whether the dialog is in voice mode.
    const char* refusal =
        lf::links::RefusalOfLink(lf::qt::ToStdString(Value()), m_pLinkUi->m_pRecordBtn->isVisibleTo(this));
    if (refusal)
    {
        MessageDlg(refusal, MsgKind::Warning, MsgButtons::Ok);
        return;
    }
    done(lf::qt::mrOk);
}
