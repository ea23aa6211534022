/*
 * Implements the two option dialogs declared beside it. The preferences dialog reads the options
 * into its controls when shown, filling the skin list before the other controls because the
 * preview reads the selected row. The skin files, the skins folder and each list row's stored
 * object are shared state, read by the preview, the list handler and the OK handler alike. The
 * field font goes into the options as soon as it is picked; every other control reaches them only
 * through m_OkBtnClick, whose false keeps the dialog open. The home-page books dialog maps rows
 * 1..kRows to option entries 0..kRows-1, finding its widgets by numbered object names.
 */
#include "mainwindow/dialogs/Prefsfrm.h"

#include "ui_BooksPathPrefsfrm.h"
#include "ui_Prefsfrm.h"

#include "mainwindow/dialogs/Skins.h"
#include "mainwindow/rules/PrefsRules.h"
#include "mainwindow/rules/SkinPath.h"
#include "model/storage/Datastorage.h"
#include "model/support/Folders.h"
#include "model/support/Prefs.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/QtFormat.h"
#include "platform/qt/QtText.h"

#include <QDir>
#include <QEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QScrollBar>
#include <QToolButton>

#include <filesystem>

using lf::qt::MsgButtons;
using lf::qt::MsgKind;
using lf::qt::ToQString;
using lf::qt::ToStdString;

namespace
{

// The non-throwing overload is used, so a path that cannot be examined counts as not a folder
// instead of raising an exception.
bool IsFolder(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_directory(path, error);
}

} // namespace

// Gathers the eight separate field font options into one value for the font chooser and the Qt
// conversions; SetFieldFont below is its inverse.
lf::SRichFieldFont FieldFontOf(const CPrefs& prefs)
{
    lf::SRichFieldFont font;
    font.name = prefs.m_FieldFontName;
    font.size = prefs.m_FieldFontSize;
    font.charSet = prefs.m_FieldFontCharSet;
    font.color = prefs.m_FieldFontColor;
    font.bold = prefs.m_FieldFontStyleBold;
    font.italic = prefs.m_FieldFontStyleItalic;
    font.underline = prefs.m_FieldFontStyleUnderline;
    font.strikeOut = prefs.m_FieldFontStyleStrikeOut;
    return font;
}

void SetFieldFont(CPrefs& prefs, const lf::SRichFieldFont& font)
{
    prefs.m_FieldFontName = font.name;
    prefs.m_FieldFontSize = font.size;
    // The options field is a std::uint8_t, so the struct's character set is narrowed to one byte
    // here.
    prefs.m_FieldFontCharSet = static_cast<std::uint8_t>(font.charSet);
    prefs.m_FieldFontColor = font.color;
    prefs.m_FieldFontStyleBold = font.bold;
    prefs.m_FieldFontStyleItalic = font.italic;
    prefs.m_FieldFontStyleUnderline = font.underline;
    prefs.m_FieldFontStyleStrikeOut = font.strikeOut;
}

// --- Preferences ---

Tm_PrefsFrm::Tm_PrefsFrm(CPrefs& prefs, CDataStorage& storage, QWidget* parent)
    : TFormDialog(kCancel, parent), ui(std::make_unique<Ui::Tm_PrefsFrm>()), m_Prefs(prefs),
      m_DataStorage(storage)
{
    ui->setupUi(this);
    FixToFormSize();
    // The unscaled default picture is kept so that FitSkinPreviews always scales from the
    // original, not from an already shrunk copy, each time the frame resizes.
    m_DefaultPreview = DefaultSkinPreview();
    ui->m_pSkinViewDefImg->setPixmap(m_DefaultPreview);
    // The list keeps its place when "None" hides the preview.
    QSizePolicy preview = ui->m_pSkinView->sizePolicy();
    preview.setRetainSizeWhenHidden(true);
    ui->m_pSkinView->setSizePolicy(preview);
    // The viewport is watched rather than the scroll area because its size is the frame the
    // previews are fitted into.
    ui->m_pSkinView->viewport()->installEventFilter(this);
    connect(ui->m_OkBtn, &QPushButton::clicked, this,
            [this]
            {
                // The dialog closes only when every option step succeeded; on false it stays open
                // with the user's entries so the folder can be corrected.
                if (m_OkBtnClick())
                    done(kOk);
            });
    connect(ui->m_CancelBtn, &QPushButton::clicked, this, &Tm_PrefsFrm::reject);
    connect(ui->m_pSkinList, &QListWidget::itemSelectionChanged, this, &Tm_PrefsFrm::m_pSkinListClick);
    connect(ui->m_pEnableBackupCheck, &QCheckBox::clicked, this, &Tm_PrefsFrm::m_pEnableBackupCheckClick);
    connect(ui->m_pSelectFontBtn, &QPushButton::clicked, this, &Tm_PrefsFrm::m_pSelectFontBtnClick);
    connect(ui->m_pSetDefaultFontBtn, &QPushButton::clicked, this, &Tm_PrefsFrm::m_pSetDefaultFontBtnClick);
    connect(ui->m_BrowseBtn, &QPushButton::clicked, this, &Tm_PrefsFrm::m_BrowseBtnClick);
    connect(ui->m_DefaultBtn, &QPushButton::clicked, this, &Tm_PrefsFrm::m_DefaultBtnClick);
    connect(ui->m_pReinstallBooksBtn, &QPushButton::clicked, this, &Tm_PrefsFrm::m_pReinstallBooksBtnClick);
    connect(ui->Button1, &QPushButton::clicked, this, &Tm_PrefsFrm::Button1Click);
}

Tm_PrefsFrm::~Tm_PrefsFrm() = default;

void Tm_PrefsFrm::FormShow()
{
    ui->m_pBookModulePrefsGroupBox->hide();
    // Must run before FillControls, whose ShowSkinPreview reads the object of the selected row.
    FillSkinList();
    FillControls();
}

void Tm_PrefsFrm::FillControls()
{
    ui->m_ChekNewVersionCheck->setChecked(m_Prefs.m_EnabledAutoUpdate);
    ui->m_DefaultFolderStr->setText(ToQString(m_Prefs.GetBooksDirectory()));
    ShowFieldFont();
    ui->m_pEnableBackupCheck->setChecked(m_Prefs.m_BackupAllow);
    ui->m_pBackupTimeSpin->setValue(m_Prefs.m_BackupTime);
    // The backup interval is shown only while backups are enabled; m_pEnableBackupCheckClick keeps
    // this in step afterwards.
    ui->m_pBackupTimeView->setVisible(ui->m_pEnableBackupCheck->isChecked());
    ui->m_pQuestionFormat->setCurrentIndex(m_Prefs.m_QAX_TYPE_LEARN);
    ShowSkinPreview();
    // Reinstalling is offered only when the installer file exists in the program folder.
    ui->m_pReinstallBooksBtn->setEnabled(std::filesystem::exists(BookInstallerPath()));
    const EQuestionStyle style = m_Prefs.GetQuestionStyle();
    // The question format combo is shown only for the multiple-choice and Moodle styles; when
    // hidden, its index is still written back on OK.
    const bool answersInPane = style == EQuestionStyle::MultipleChoice || style == EQuestionStyle::Moodle;
    ui->m_pQuestionFormatLabel->setVisible(answersInPane);
    ui->m_pQuestionFormat->setVisible(answersInPane);
}

void Tm_PrefsFrm::ShowFieldFont()
{
    const lf::SRichFieldFont font = FieldFontOf(m_Prefs);
    ui->m_FontView->setText(ToQString(font.name));
    ui->m_FontView->setFont(lf::qt::ToQFont(font));
    QPalette colours = ui->m_FontView->palette();
    // The text colour goes through the palette's WindowText role because QFont carries no colour.
    colours.setColor(QPalette::WindowText, lf::qt::ToQColor(font.color));
    ui->m_FontView->setPalette(colours);
}

void Tm_PrefsFrm::FillSkinList()
{
    m_SkinFiles.clear();
    // The skins folder is derived from the process's current working directory, so the list
    // depends on where the program was started.
    m_SkinsFolder = SkinsFolder(ToStdString(QDir::currentPath()));
    m_SkinFiles = FindSkinFiles(m_SkinsFolder);
    QListWidget& list = *ui->m_pSkinList;
    // Signals are blocked while the list is rebuilt, so clearing and refilling it does not run
    // m_pSkinListClick for each intermediate selection.
    const QSignalBlocker quiet(&list);
    list.clear();
    // Each row keeps its object in Qt::UserRole: kNoneRow (-2), kDefaultRow (-3) or an index into
    // m_SkinFiles. For example, the third row holds 0, the first skin file.
    const auto addRow = [&list](const std::string& text, int object)
    {
        auto* row = new QListWidgetItem(ToQString(text), &list);
        row->setData(Qt::UserRole, object);
    };
    addRow("None", kNoneRow);
    addRow("Default", kDefaultRow);
    for (std::size_t i = 0; i < m_SkinFiles.size(); ++i)
        addRow(SkinDisplayName(m_SkinFiles[i]), static_cast<int>(i));
    const int selection = SkinListSelection(m_Prefs, m_SkinFiles, m_SkinsFolder);
    // A row number past the end falls back to row 0, "None".
    list.setCurrentRow(selection < list.count() ? selection : 0);
}

int Tm_PrefsFrm::ActiveSkinRow() const
{
    const QListWidget& list = *ui->m_pSkinList;
    if (list.count() == 0)
        return -1;
    // With nothing selected the first row is used, so the preview and OK act on the same row; -1
    // is returned only for an empty list.
    return list.currentRow() >= 0 ? list.currentRow() : 0;
}

void Tm_PrefsFrm::ShowSkinPreview()
{
    const int row = ActiveSkinRow();
    if (row < 0)
    {
        ui->m_pSkinView->hide();
        return;
    }
    const int object = ui->m_pSkinList->item(row)->data(Qt::UserRole).toInt();
    // "None" hides the whole frame, "Default" shows the drawn default picture, and a skin file
    // shows its picture only if LoadSkinPreview found and read one.
    ui->m_pSkinView->setVisible(object != kNoneRow);
    ui->m_pSkinViewDefImg->setVisible(object == kDefaultRow);
    ui->m_pSkinViewImg->setVisible(LoadSkinPreview());
    // isVisibleTo is used because the dialog may not be on screen yet, and isVisible would then
    // report false for every child, so the label would always appear.
    ui->m_NoPreviewLabel->setVisible(!ui->m_pSkinViewDefImg->isVisibleTo(this) &&
                                     !ui->m_pSkinViewImg->isVisibleTo(this));
}

bool Tm_PrefsFrm::LoadSkinPreview()
{
    const int row = ActiveSkinRow();
    if (row < 0)
        return false;
    const int object = ui->m_pSkinList->item(row)->data(Qt::UserRole).toInt();
    // "None" and "Default" have negative objects and load nothing, as does a skin entry with an
    // empty path.
    if (object < 0 || object >= static_cast<int>(m_SkinFiles.size()) || m_SkinFiles[object].empty())
        return false;
    const std::string preview = SkinPreviewPath(m_SkinFiles[object]);
    std::error_code error;
    // A skin without a preview file, or one whose path can't be examined, returns false and leaves
    // the "no preview" label showing.
    if (!std::filesystem::is_regular_file(preview, error))
        return false;
    // The view scrolls back to its top-left corner so that a new picture isn't shown at the
    // previous one's scroll offset.
    ui->m_pSkinView->horizontalScrollBar()->setValue(0);
    ui->m_pSkinView->verticalScrollBar()->setValue(0);
    m_SkinPreview = QPixmap(ToQString(preview));
    FitSkinPreviews();
    // A file that exists but doesn't decode gives a null pixmap, and so false.
    return !m_SkinPreview.isNull();
}

void Tm_PrefsFrm::FitSkinPreviews()
{
    // The frame is the viewport less the layout's margins. For example, a 400x300 viewport with
    // 9-pixel margins gives 382x282.
    const QSize frame = ui->m_pSkinView->viewport()->size().shrunkBy(ui->skinViewLayout->contentsMargins());
    const auto fit = [&frame](const QPixmap& picture)
    {
        // Null pictures, pictures that already fit and an empty frame (before the first layout)
        // are returned unchanged, so a small preview is never enlarged.
        if (picture.isNull() || frame.isEmpty() ||
            (picture.width() <= frame.width() && picture.height() <= frame.height()))
            return picture;
        // For example, 800x600 fitted into 382x282 is limited by height and becomes 376x282.
        return picture.scaled(frame, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    };
    ui->m_pSkinViewDefImg->setPixmap(fit(m_DefaultPreview));
    ui->m_pSkinViewImg->setPixmap(fit(m_SkinPreview));
}

bool Tm_PrefsFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->m_pSkinView->viewport() && event->type() == QEvent::Resize)
        FitSkinPreviews();
    // The event is always passed on; the refit only rides along on the viewport's resize.
    return TFormDialog::eventFilter(watched, event);
}

void Tm_PrefsFrm::m_pSkinListClick()
{
    ShowSkinPreview();
}

void Tm_PrefsFrm::m_pEnableBackupCheckClick()
{
    ui->m_pBackupTimeView->setVisible(ui->m_pEnableBackupCheck->isChecked());
}

void Tm_PrefsFrm::m_pSelectFontBtnClick()
{
    lf::SRichFieldFont font = FieldFontOf(m_Prefs);
    // The chooser edits a copy; the options change, and OnFieldFontChanged runs, only when it
    // returns true.
    if (!lf::qt::CurrentDialogs().ChooseFont(this, font))
        return;
    SetFieldFont(m_Prefs, font);
    if (OnFieldFontChanged)
        OnFieldFontChanged();
    ShowFieldFont();
}

void Tm_PrefsFrm::m_pSetDefaultFontBtnClick()
{
    // A fixed font with no styles is written straight to the options and announced exactly as a
    // chosen font would be.
    SetFieldFont(m_Prefs, lf::SRichFieldFont{"Arial", 12, 1, 0x80000008, false, false, false, false});
    if (OnFieldFontChanged)
        OnFieldFontChanged();
    ShowFieldFont();
}

void Tm_PrefsFrm::m_BrowseBtnClick()
{
    const auto folder = lf::qt::CurrentDialogs().PickFolder(this, "Select a folder with books.",
                                                            ToStdString(ui->m_DefaultFolderStr->text()));
    // A cancelled folder dialog yields no value and leaves the typed text as it was; the folder
    // reaches the options only on OK.
    if (folder)
        ui->m_DefaultFolderStr->setText(ToQString(*folder));
}

void Tm_PrefsFrm::m_DefaultBtnClick()
{
    ui->m_DefaultFolderStr->setText(ToQString(GetDefaultBooksFolder()));
}

std::string Tm_PrefsFrm::BookInstallerPath()
{
    // The program folder is joined without a separator, so it must already end with one.
    return GetProgramFolder() + "Setup_books.exe";
}

void Tm_PrefsFrm::m_pReinstallBooksBtnClick()
{
    lf::qt::OpenWithShell(BookInstallerPath());
}

void Tm_PrefsFrm::Button1Click()
{
    // The dialog shares the same options object, so its OK writes the book entries at once,
    // whatever this dialog later ends with.
    TCBooksPathPrefsFrm books(m_Prefs, this);
    lf::qt::CurrentDialogs().RunModal(books);
}

bool Tm_PrefsFrm::m_OkBtnClick()
{
    // The folder held before this OK; it is restored when the new or current folder turns out to
    // be unwritable.
    const std::string kept = m_Prefs.GetBooksDirectory();
    const std::string typed = ToStdString(ui->m_DefaultFolderStr->text());
    // The check applies to whatever folder the options hold at the time it runs. On failure it
    // restores kept in both the options and the edit, then returns true so the caller stops.
    const auto refuseUnwritable = [&]
    {
        if (IsFolderWritable(m_Prefs.GetBooksDirectory()))
            return false;
        lf::qt::MessageDlg("You do not have write permission in " + m_Prefs.GetBooksDirectory() +
                               " folder. Please try a different location.",
                           MsgKind::Error, MsgButtons::Ok);
        m_Prefs.SetBooksDirectory(kept);
        ui->m_DefaultFolderStr->setText(ToQString(kept));
        return true;
    };
    // A changed folder is created if missing, except that an empty entry skips creation. It is
    // then stored, checked for write access and its book list reloaded; a failed reload only
    // warns. An unchanged folder is still checked for write access.
    if (typed != kept)
    {
        if (!typed.empty() && !IsFolder(typed) && !CreateFolder(typed))
        {
            lf::qt::MessageDlg("Can't create the book folder.", MsgKind::Error, MsgButtons::Ok);
            return false;
        }
        m_Prefs.SetBooksDirectory(typed);
        if (refuseUnwritable())
            return false;
        if (!m_DataStorage.ReloadBookList())
            lf::qt::MessageDlg("Books are not found. You may need to adjust your preferences to point to the "
                               "right directory.",
                               MsgKind::Warning, MsgButtons::Ok);
    }
    else if (refuseUnwritable())
        return false;

    // The backup folder is derived from the books folder and is created and stored only when that
    // derived path differs from the stored one.
    const std::string backup = BackupFolderOfBooks(m_Prefs.GetBooksDirectory());
    if (backup != m_Prefs.m_BackupDirectory)
    {
        if (!IsFolder(backup) && !CreateFolder(backup))
        {
            lf::qt::MessageDlg("Can't create the backup folder. Please try a different location.",
                               MsgKind::Error, MsgButtons::Ok);
            return false;
        }
        m_Prefs.m_BackupDirectory = backup;
    }

    m_Prefs.m_EnabledAutoUpdate = ui->m_ChekNewVersionCheck->isChecked();

    const int row = ActiveSkinRow();
    if (row >= 0)
    {
        const int object = ui->m_pSkinList->item(row)->data(Qt::UserRole).toInt();
        // "None" and "Default" leave m_ExternalSkinPath as it was; only a skin file row replaces
        // it.
        m_Prefs.m_EnableSkin = object != kNoneRow;
        m_Prefs.m_UseDefaultSkin = object == kDefaultRow;
        if (object >= 0 && object < static_cast<int>(m_SkinFiles.size()))
            m_Prefs.m_ExternalSkinPath = SkinPathToStore(m_SkinFiles[object], m_SkinsFolder);
    }

    m_Prefs.m_BackupAllow = ui->m_pEnableBackupCheck->isChecked();
    m_Prefs.m_BackupTime = ui->m_pBackupTimeSpin->value();
    // The combo index is stored directly as the format number, so the combo's item order must
    // match the values the options use.
    m_Prefs.m_QAX_TYPE_LEARN = static_cast<std::int8_t>(ui->m_pQuestionFormat->currentIndex());
    return true;
}

// --- Home Page Books ---

TCBooksPathPrefsFrm::TCBooksPathPrefsFrm(CPrefs& prefs, QWidget* parent)
    : TFormDialog(kCancel, parent), ui(std::make_unique<Ui::TCBooksPathPrefsFrm>()), m_Prefs(prefs)
{
    ui->setupUi(this);
    FixToFormSize();
    connect(ui->m_pOkBtn, &QPushButton::clicked, this,
            [this]
            {
                m_pOkBtnClick();
                done(kOk);
            });
    connect(ui->m_pCancelBtn, &QPushButton::clicked, this, &TCBooksPathPrefsFrm::reject);
    // Buttons are found by the names ClearBtn1..ClearBtn11 and BrowseBtn1..BrowseBtn11; a name
    // that isn't found leaves that row without a handler.
    for (int i = 1; i <= kRows; ++i)
    {
        if (auto* clear = findChild<QToolButton*>(QStringLiteral("ClearBtn%1").arg(i)))
            connect(clear, &QToolButton::clicked, this, [this, clear] { ClearFildsClick(clear); });
        if (auto* browse = findChild<QToolButton*>(QStringLiteral("BrowseBtn%1").arg(i)))
            connect(browse, &QToolButton::clicked, this, [this, browse] { BrowseFileClick(browse); });
    }
}

TCBooksPathPrefsFrm::~TCBooksPathPrefsFrm() = default;

void TCBooksPathPrefsFrm::FormShow()
{
    for (int i = 1; i <= kRows; ++i)
    {
        auto* display = findChild<QLineEdit*>(QStringLiteral("m_pDislpayEdit%1").arg(i));
        auto* link = findChild<QLineEdit*>(QStringLiteral("m_pLinkEdit%1").arg(i));
        if (!display || !link)
            continue;
        // Row i reads entry i - 1, so both option arrays need at least kRows entries.
        display->setText(ToQString(m_Prefs.m_BooksDisplay[static_cast<std::size_t>(i - 1)]));
        link->setText(ToQString(m_Prefs.m_BooksPath[static_cast<std::size_t>(i - 1)]));
    }
}

void TCBooksPathPrefsFrm::m_pOkBtnClick()
{
    for (int i = 1; i <= kRows; ++i)
    {
        auto* display = findChild<QLineEdit*>(QStringLiteral("m_pDislpayEdit%1").arg(i));
        auto* link = findChild<QLineEdit*>(QStringLiteral("m_pLinkEdit%1").arg(i));
        if (!display || !link)
            continue;
        const auto at = static_cast<std::size_t>(i - 1);
        m_Prefs.m_BooksDisplay[at] = HomePageBookText(ToStdString(display->text()));
        m_Prefs.m_BooksPath[at] = HomePageBookText(ToStdString(link->text()));
    }
}

int TCBooksPathPrefsFrm::RowOf(QObject* sender, const char* prefix) const
{
    for (int i = 1; i <= kRows; ++i)
        if (sender && sender == findChild<QToolButton*>(QString::fromLatin1(prefix) + QString::number(i)))
            return i;
    return 0;
}

void TCBooksPathPrefsFrm::ClearFildsClick(QObject* sender)
{
    const int row = RowOf(sender, "ClearBtn");
    if (row == 0)
        return;
    findChild<QLineEdit*>(QStringLiteral("m_pDislpayEdit%1").arg(row))->clear();
    findChild<QLineEdit*>(QStringLiteral("m_pLinkEdit%1").arg(row))->clear();
}

void TCBooksPathPrefsFrm::BrowseFileClick(QObject* sender)
{
    const int row = RowOf(sender, "BrowseBtn");
    if (row == 0)
        return;
    // The file dialog opens in the books folder, and the chosen path replaces only the row's link
    // edit, leaving its display text as typed.
    lf::qt::SFileDialog request;
    request.owner = this;
    request.initialFolder = m_Prefs.GetBooksDirectory();
    request.filter = "Lernfold v4|*.lnf|Lernfold v3|*.lnf3|PDB file (*.pdb)|*.pdb";
    request.defaultExt = ".lnf";
    if (const auto chosen = lf::qt::CurrentDialogs().OpenFile(request))
        findChild<QLineEdit*>(QStringLiteral("m_pLinkEdit%1").arg(row))->setText(ToQString(*chosen));
}
