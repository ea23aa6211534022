/*
 * Runs the frame above the question text: the name, picture, media file, default grade and penalty
 * fields, plus buttons and commands that pick a picture or media file or record a voice note. All
 * three file commands refuse a book with no folder yet, because stored names are made relative to
 * the book's file. A picked file goes through ChooseFile for the dialog and the extension check,
 * then through StoredName for the name written into the field. A recording goes to TCRecorderDlg
 * with a target file in the book's media folder, and the dialog's result code decides whether the
 * field is set and whether the file is kept or removed. SetQuestionContext must have run for the
 * current book and item before any of these commands.
 */
#include "editing/frames/Headerframe.h"

#include "ui_Headereditquestionframe.h"

#include "editing/frames/Recorderdlg.h"
#include "model/support/Folders.h"
#include "model/support/Prefs.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/QtText.h"
#include "platform/sys/PathText.h"
#include "platform/sys/TextCase.h"

#include <filesystem>

using lf::qt::MsgButtons;
using lf::qt::MsgKind;

namespace
{

// Shown by ChooseFile and the record command whenever m_BookFolder is empty.
const char* const kSaveBookFirst =
    "We recommend keeping your files in the book folder or subfolders,\nto make it easy to find and share "
    "your "
    "study materials! \n\nPlease save the book first, and then select the image again.";
// Shown by StoredName when a chosen file could not be given a name relative to the book.
const char* const kKeepFilesBesideBook =
    "We recommend keeping your files in the book folder or subfolders,\nto make it easy to find and share "
    "books!\n\nPress Ignore that disable this message in future for current session.";

// Used as ChooseFile's acceptance test for the picture command.
bool IsPictureName(const std::string& name)
{
    // The media names that are no sound or video are the picture formats the program shows.
    return IsMediaFileName(name) && !IsSoundOrVideoFile(name);
}

// A plain function with the exact signature that ChooseFile's accepted parameter takes.
bool IsSoundOrVideoName(const std::string& name)
{
    return IsSoundOrVideoFile(name);
}

bool IsExistingFile(const std::string& path)
{
    // The error_code overload makes a missing or unreadable path give false instead of throwing.
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

void RemoveFile(const std::string& path)
{
    // A failed removal is ignored; the error_code only keeps it from throwing.
    std::error_code error;
    std::filesystem::remove(path, error);
}

} // namespace

TCHeaderEditQuestionFrame::TCHeaderEditQuestionFrame(CPrefs& prefs, QWidget* parent)
    : TCBaseEditAnswerFrame(EEditFrame::Header, parent), m_Prefs(prefs),
      ui(std::make_unique<Ui::TCHeaderEditQuestionFrame>())
{
    ui->setupUi(this);
    TakeForm(ui->m_pViewPanel);
    SetGlyph(ui->m_pRecordBtn, "media-record", "Rec");
    connect(ui->m_pImageBtn, &QAbstractButton::clicked, this, [this] { m_pImageBtnClick(); });
    connect(ui->m_pVoiceBtn, &QAbstractButton::clicked, this, [this] { m_pVoiceBtnClick(); });
    connect(ui->m_pRecordBtn, &QAbstractButton::clicked, this, [this] { m_pRecordBtnClick(); });
    // Ties each EFrameField to its control; these rows are what the load and store of frame fields
    // go through.
    DescribeField(EFrameField::Name, ui->m_pQuestionNameStr);
    DescribeField(EFrameField::Picture, ui->m_pImageStr);
    DescribeField(EFrameField::MediaFile, ui->m_pVoiceStr);
    DescribeField(EFrameField::DefaultGrade, ui->m_pDefaultQuestionGrade);
    DescribeField(EFrameField::Penalty, ui->m_pPenaltyFactor);
    // The grade control is listed among the whole-number controls and the penalty among the
    // decimal ones.
    m_Controls.wholeNumbers = {ui->m_pDefaultQuestionGrade};
    m_Controls.decimalNumbers = {ui->m_pPenaltyFactor};
}

TCHeaderEditQuestionFrame::~TCHeaderEditQuestionFrame() = default;

void TCHeaderEditQuestionFrame::SetQuestionContext(const std::string& bookFileName, const std::string& itemID)
{
    // Example: for a book "/books/geo.lfd" whose folder is "/books/" and whose name is "geo",
    // m_MediaFolder becomes "/books/geo/".
    m_BookFileName = bookFileName;
    m_BookFolder = GetBookFolder(bookFileName);
    m_BookName = bookFileName.empty() ? std::string() : GetBookNameWithoutExt(bookFileName);
    // Only named here: the folder is made when a recording is written into it.
    m_MediaFolder = bookFileName.empty() ? std::string() : m_BookFolder + m_BookName + "/";
    m_ItemID = itemID;
}

QWidget* TCHeaderEditQuestionFrame::AltTarget(int digit) const
{
    // Ctrl+1 to Ctrl+5 focus the five fields in the order they appear on the form; any other digit
    // has no target.
    switch (digit)
    {
    case 1:
        return ui->m_pQuestionNameStr;
    case 2:
        return ui->m_pImageStr;
    case 3:
        return ui->m_pVoiceStr;
    case 4:
        return ui->m_pDefaultQuestionGrade;
    case 5:
        return ui->m_pPenaltyFactor;
    default:
        return nullptr;
    }
}

void TCHeaderEditQuestionFrame::RunCommand(EFrameCommand command, int)
{
    // The slot argument is not used, and commands meant for other frames are ignored.
    if (command == EFrameCommand::PictureChoice)
        m_pImageBtnClick();
    else if (command == EFrameCommand::VoiceRecording)
        m_pRecordBtnClick();
    else if (command == EFrameCommand::MediaFileChoice)
        m_pVoiceBtnClick();
}

// Returns true only with a path that passed the accepted test; on every false return path is left
// untouched.
bool TCHeaderEditQuestionFrame::ChooseFile(const std::string& title, const std::string& folder,
                                           const std::string& filter, bool (*accepted)(const std::string&),
                                           std::string& path)
{
    if (m_BookFolder.empty())
    {
        lf::qt::MessageDlg(kSaveBookFirst, MsgKind::Warning, MsgButtons::Ok);
        return false;
    }
    lf::qt::SFileDialog dialog;
    dialog.owner = this;
    dialog.title = title;
    dialog.initialFolder = folder;
    dialog.filter = filter;
    const std::optional<std::string> chosen = lf::qt::CurrentDialogs().OpenFile(dialog);
    if (!chosen)
        return false;
    // The image filter offers All(*.*), so a file of any extension can come back from the dialog
    // and is checked here.
    if (!accepted(*chosen))
    {
        // Example: "shot.tiff" is reported as format '.TIFF'.
        const std::string extension = lf::sys::AsciiUpper(lf::sys::ExtensionOf(*chosen));
        lf::qt::MessageDlg("Format '" + extension + "' is not supported", MsgKind::Warning, MsgButtons::Ok);
        return false;
    }
    path = *chosen;
    return true;
}

std::string TCHeaderEditQuestionFrame::StoredName(const std::string& path)
{
    const std::string name = MakeRelativeMediaName(path, m_BookFileName);
    // The warning appears only when the name comes back unchanged from the path. Ignore sets the
    // preference for the rest of the run, while Ok leaves it unset, so the next such file warns
    // again.
    if (name == path && !m_Prefs.m_IgnoreMediaFolderWarning &&
        lf::qt::MessageDlg(kKeepFilesBesideBook, MsgKind::Warning, MsgButtons::OkIgnore) == lf::qt::mrIgnore)
        m_Prefs.m_IgnoreMediaFolderWarning = true;
    return name;
}

void TCHeaderEditQuestionFrame::m_pImageBtnClick()
{
    std::string path;
    // The image dialog starts in the books directory, and the voice dialog in the book's media
    // folder.
    if (!ChooseFile("Select image", m_Prefs.GetBooksDirectory(),
                    "Graphics(*.bmp;*.wmf;*.emf;*.ico;*.jpg;*.jpeg;*.gif;*.png)|"
                    "*.bmp;*.wmf;*.emf;*.ico;*.jpg;*.jpeg;*.gif;*.png|All(*.*)|*.*",
                    IsPictureName, path))
        return;
    ui->m_pImageStr->setText(lf::qt::ToQString(StoredName(path)));
}

void TCHeaderEditQuestionFrame::m_pVoiceBtnClick()
{
    std::string path;
    if (!ChooseFile({}, m_MediaFolder, "Audio(*.mp3;*.wav;*.ogg)|*.mp3;*.wav;*.ogg|Video(*.avi)|*.avi",
                    IsSoundOrVideoName, path))
        return;
    ui->m_pVoiceStr->setText(lf::qt::ToQString(StoredName(path)));
}

void TCHeaderEditQuestionFrame::m_pRecordBtnClick()
{
    if (m_BookFolder.empty())
    {
        lf::qt::MessageDlg(kSaveBookFirst, MsgKind::Warning, MsgButtons::Ok);
        return;
    }
    GetBookMediaFolder(m_BookFileName); // made to exist for the new recording
    std::string target = lf::qt::ToStdString(ui->m_pVoiceStr->text());
    // The field's stored name, which may be relative, becomes a full path against the book so that
    // its existence can be checked.
    ResolveMediaFileName(target, m_BookFileName);
    // A name made for this recording is the recording's alone: Cancel takes the file away again.
    const bool newName = !IsExistingFile(target);
    if (newName)
        target = MakeUniqueMediaFileName(m_MediaFolder, m_BookName, m_ItemID, m_RecordPrefix, m_RecordExt);
    int result = lf::qt::mrNone;
    {
        TCRecorderDlg recorder(this);
        recorder.SetFileName(target);
        result = lf::qt::CurrentDialogs().RunModal(recorder);
    }
    // No file on disk means nothing was recorded or the recording was dropped; the field keeps its
    // old text.
    if (!IsExistingFile(target))
        return;
    switch (result)
    {
    case lf::qt::mrOk:
        ui->m_pVoiceStr->setText(lf::qt::ToQString(MakeRelativeMediaName(target, m_BookFileName)));
        break;
    // An existing file that was re-recorded stays as it now is, and only a file made for this
    // recording is removed.
    case lf::qt::mrCancel:
        if (newName)
            RemoveFile(target);
        break;
    // The dialog returns mrNo after its Delete is confirmed; the file and the field's name both
    // go.
    case lf::qt::mrNo: // the recorder's Delete
        RemoveFile(target);
        ui->m_pVoiceStr->clear();
        break;
    default:
        break;
    }
}
