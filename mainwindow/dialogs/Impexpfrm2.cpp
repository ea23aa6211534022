#include "mainwindow/dialogs/Impexpfrm2.h"

#include "interchange/ExchangeFormats.h"
#include "model/storage/Datastorage.h"
#include "model/storage/ExportLosses.h"
#include "model/support/Folders.h"
#include "model/support/Log.h"
#include "model/support/Prefs.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/QtText.h"
#include "platform/sys/AtomicFile.h"
#include "platform/sys/PathText.h"
#include "ui_Impexpfrm2.h"

#include <QIcon>
#include <QProgressBar>
#include <QStyle>

#include <filesystem>
#include <system_error>

using lf::qt::MessageDlg;
using lf::qt::MsgButtons;
using lf::qt::MsgKind;

namespace
{

namespace fs = std::filesystem;

// The formats of one list, in the table's order: those that read (the import list) or write.
const std::vector<const lf::SExchangeFormat*>& ListRows(bool import)
{
    static const auto rows = [](bool reading)
    {
        std::vector<const lf::SExchangeFormat*> list;
        for (const lf::SExchangeFormat& format : lf::ExchangeFormatTable())
            if (reading ? format.read != nullptr : format.write != nullptr)
                list.push_back(&format);
        return list;
    };
    static const std::vector<const lf::SExchangeFormat*> imports = rows(true);
    static const std::vector<const lf::SExchangeFormat*> exports = rows(false);
    return import ? imports : exports;
}

// The format of an entry of the import or the export list; null for no entry.
const lf::SExchangeFormat* ListRow(bool import, int index)
{
    const std::vector<const lf::SExchangeFormat*>& rows = ListRows(import);
    return index >= 0 && static_cast<std::size_t>(index) < rows.size() ? rows[static_cast<std::size_t>(index)]
                                                                       : nullptr;
}

std::vector<std::string> NamesOf(const std::vector<const lf::SExchangeFormat*>& rows)
{
    std::vector<std::string> names;
    for (const lf::SExchangeFormat* format : rows)
        names.emplace_back(format->name);
    return names;
}

bool IsFile(const std::string& name)
{
    std::error_code error;
    return !name.empty() && fs::is_regular_file(name, error);
}

bool Exists(const std::string& name)
{
    std::error_code error;
    return !name.empty() && fs::exists(name, error);
}

} // namespace

// Shows the storage's progress of a run in the dialog: the status text above the bar, the bar itself
// moved only when the percentage changes, so a long run does not spend its time repainting.
class Tm_ImpExpFrm2::CProgressSink final : public IStatusTextSink
{
public:
    explicit CProgressSink(Ui::Tm_ImpExpFrm2& form) : m_form(form) {}

    void SetStatusText(const std::string& text) override
    {
        m_form.m_ProgressLabel->setText(lf::qt::ToQString(text));
    }
    void SetProgress(std::int64_t done, std::int64_t total) override
    {
        const int percent = total > 0 ? static_cast<int>(done * 100 / total) : 0;
        if (percent != m_form.m_ProgressBar->value())
            m_form.m_ProgressBar->setValue(percent);
    }
    void Reset()
    {
        m_form.m_ProgressLabel->clear();
        m_form.m_ProgressBar->setValue(0);
    }
    // A run that came to its end shows the whole bar, whatever steps its reader or writer reported
    // (writers count the questions they start, and the book with its content files reports none).
    void Finish() { m_form.m_ProgressBar->setValue(100); }

private:
    Ui::Tm_ImpExpFrm2& m_form;
};

namespace
{

// Puts the dialog's progress display in place of the storage's status bar for the length of a run.
class CStatusSinkSwap
{
public:
    CStatusSinkSwap(CDataStorage& storage, IStatusTextSink* sink)
        : m_storage(storage), m_previous(storage.GetStatusBar())
    {
        m_storage.SetStatusBar(sink);
    }
    ~CStatusSinkSwap() { m_storage.SetStatusBar(m_previous); }
    CStatusSinkSwap(const CStatusSinkSwap&) = delete;
    CStatusSinkSwap& operator=(const CStatusSinkSwap&) = delete;

private:
    CDataStorage& m_storage;
    IStatusTextSink* m_previous;
};

} // namespace

Tm_ImpExpFrm2::Tm_ImpExpFrm2(CDataStorage& storage, const CPrefs& prefs, std::function<void()> saveBook,
                             QWidget* parent)
    : TFormDialog(lf::qt::mrOk, parent), ui(std::make_unique<Ui::Tm_ImpExpFrm2>()), m_DataStorage(storage),
      m_Prefs(prefs), m_SaveBook(std::move(saveBook))
{
    ui->setupUi(this);
    setObjectName("m_ImpExpFrm2");
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    FixToFormSize();
    m_pProgress = std::make_unique<CProgressSink>(*ui);
    // The progress shows from the first run on; until then its place stays empty.
    for (QWidget* progress :
         {static_cast<QWidget*>(ui->m_ProgressLabel), static_cast<QWidget*>(ui->m_ProgressBar)})
    {
        QSizePolicy policy = progress->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        progress->setSizePolicy(policy);
        progress->hide();
    }

    const QIcon folder = QIcon::fromTheme("folder-open", style()->standardIcon(QStyle::SP_DirOpenIcon));
    ui->m_OpenBtn->setIcon(folder);
    ui->m_Open2Btn->setIcon(folder);
    for (const std::string& name : ImportFormats())
        ui->m_ImportFormatList->addItem(lf::qt::ToQString(name));
    for (const std::string& name : ExportFormats())
        ui->m_ExportFormatList->addItem(lf::qt::ToQString(name));
    // Nothing is chosen at the start.
    ui->m_ImportFormatList->setCurrentIndex(-1);
    ui->m_ExportFormatList->setCurrentIndex(-1);

    connect(ui->m_ImportFormatList, &QComboBox::activated, this, [this] { m_ImportFormatListChange(); });
    connect(ui->m_ExportFormatList, &QComboBox::activated, this, [this] { m_ExportFormatListChange(); });
    connect(ui->m_OpenBtn, &QToolButton::clicked, this, [this] { m_OpenBtnClick(); });
    connect(ui->m_Open2Btn, &QToolButton::clicked, this, [this] { m_Open2BtnClick(); });
    connect(ui->m_ImportBtn, &QPushButton::clicked, this, [this] { m_ImportBtnClick(); });
    connect(ui->m_ExportBtn, &QPushButton::clicked, this, [this] { m_ExportBtnClick(); });
    connect(ui->m_DoneBtn, &QPushButton::clicked, this, [this] { done(lf::qt::mrOk); });
}

Tm_ImpExpFrm2::~Tm_ImpExpFrm2() = default;

// --- The tables ---

const std::vector<std::string>& Tm_ImpExpFrm2::ImportFormats()
{
    static const std::vector<std::string> names = NamesOf(ListRows(true));
    return names;
}

const std::vector<std::string>& Tm_ImpExpFrm2::ExportFormats()
{
    static const std::vector<std::string> names = NamesOf(ListRows(false));
    return names;
}

Tm_ImpExpFrm2::SFileChoice Tm_ImpExpFrm2::ImportFileChoice(int index)
{
    const lf::SExchangeFormat* format = ListRow(true, index);
    return format ? SFileChoice{format->readFilter, format->readExtension} : SFileChoice{};
}

Tm_ImpExpFrm2::SFileChoice Tm_ImpExpFrm2::ExportFileChoice(int index)
{
    const lf::SExchangeFormat* format = ListRow(false, index);
    return format ? SFileChoice{format->writeFilter, format->writeExtension} : SFileChoice{};
}

std::string Tm_ImpExpFrm2::ExportTargetName(int index, const std::string& typedName)
{
    const lf::SExchangeFormat* format = ListRow(false, index);
    return format ? lf::WrittenFileName(*format, typedName) : std::string();
}

std::string Tm_ImpExpFrm2::BackupFileName(const std::string& target)
{
    return lf::sys::FolderOf(target) + lf::sys::WithoutExtension(lf::sys::NamePart(target)) + ".bak";
}

std::string Tm_ImpExpFrm2::ShownFileName(const std::string& picked, const std::string& programFolder)
{
    return lf::sys::FolderOf(picked) == lf::sys::WithSlash(programFolder) ? lf::sys::NamePart(picked)
                                                                          : picked;
}

bool Tm_ImpExpFrm2::IsContentBookName(const std::string& name)
{
    return lf::IsContentBookName(name);
}

bool Tm_ImpExpFrm2::IsTabSeparatedName(const std::string& name)
{
    return lf::IsTabSeparatedName(name);
}

// --- The controls ---

void Tm_ImpExpFrm2::m_ImportFormatListChange()
{
    const bool chosen = ui->m_ImportFormatList->currentIndex() >= 0;
    ui->m_ImpotrFileNameStr->setEnabled(chosen);
    ui->m_OpenBtn->setEnabled(chosen);
    ui->m_ImportBtn->setEnabled(chosen);
}

void Tm_ImpExpFrm2::m_ExportFormatListChange()
{
    const bool chosen = ui->m_ExportFormatList->currentIndex() >= 0;
    ui->m_ExpotrFileNameStr->setEnabled(chosen);
    ui->m_Open2Btn->setEnabled(chosen);
    ui->m_ExportBtn->setEnabled(chosen);
}

void Tm_ImpExpFrm2::m_OpenBtnClick()
{
    const SFileChoice choice = ImportFileChoice(ui->m_ImportFormatList->currentIndex());
    lf::qt::SFileDialog dialog;
    dialog.owner = this;
    dialog.initialFolder = m_Prefs.GetBooksDirectory();
    dialog.filter = choice.filter;
    dialog.defaultExt = choice.defaultExt;
    if (const auto picked = lf::qt::CurrentDialogs().OpenFile(dialog))
        ui->m_ImpotrFileNameStr->setText(lf::qt::ToQString(ShownFileName(*picked, GetProgramFolder())));
}

void Tm_ImpExpFrm2::m_Open2BtnClick()
{
    const SFileChoice choice = ExportFileChoice(ui->m_ExportFormatList->currentIndex());
    lf::qt::SFileDialog dialog;
    dialog.owner = this;
    dialog.initialFolder = m_Prefs.GetBooksDirectory();
    dialog.filter = choice.filter;
    dialog.defaultExt = choice.defaultExt;
    if (const auto picked = lf::qt::CurrentDialogs().SaveFile(dialog))
        ui->m_ExpotrFileNameStr->setText(lf::qt::ToQString(ShownFileName(*picked, GetProgramFolder())));
}

void Tm_ImpExpFrm2::reject()
{
    if (!m_bRunning)
        TFormDialog::reject();
}

void Tm_ImpExpFrm2::SetRunning(bool running)
{
    m_bRunning = running;
    // A group box passes its state on to its controls and gives each its own state back afterwards.
    ui->GroupBox1->setEnabled(!running);
    ui->GroupBox2->setEnabled(!running);
    ui->m_DoneBtn->setEnabled(!running);
    if (running)
    {
        m_pProgress->Reset();
        ui->m_ProgressLabel->show();
        ui->m_ProgressBar->show();
    }
}

// --- Import ---

void Tm_ImpExpFrm2::m_ImportBtnClick()
{
    const std::string name = lf::qt::ToStdString(ui->m_ImpotrFileNameStr->text());
    if (!IsFile(name))
    {
        MessageDlg(kNoImportFile, MsgKind::Warning, MsgButtons::Ok);
        ui->m_ImpotrFileNameStr->setFocus();
        return;
    }
    const int index = ui->m_ImportFormatList->currentIndex();
    if (index < 0)
        return;

    SetRunning(true);
    const bool imported = RunImport(index, name);
    SetRunning(false);
    if (imported)
    {
        m_pProgress->Finish();
        m_DataStorage.GetItemsPtr2()->SetModified(true);
        MessageDlg(kImported, MsgKind::Information, MsgButtons::Ok);
    }
    else
        MessageDlg(kImportFailed, MsgKind::Warning, MsgButtons::Ok);
}

bool Tm_ImpExpFrm2::RunImport(int index, const std::string& name)
{
    const lf::SExchangeFormat* format = ListRow(true, index);
    if (!format)
        return false;
    if (format->readNeedsBookFile && format->readNeedsBookFile(name) && m_DataStorage.GetFileName().empty())
    {
        // The content files go into the book's media folder, which a book without a file has not got.
        MessageDlg(kSaveBookFirst, MsgKind::Warning, MsgButtons::Ok);
        if (m_SaveBook)
            m_SaveBook();
        if (m_DataStorage.GetFileName().empty())
            return false;
    }

    const CStatusSinkSwap progress(m_DataStorage, m_pProgress.get());
    return format->read(m_DataStorage, name);
}

// --- Export ---

std::string Tm_ImpExpFrm2::ExportedText(std::int32_t written)
{
    return std::string(kExported) + "\n" + CountedQuestions(written) + (written == 1 ? " was" : " were") +
           " written.";
}

void Tm_ImpExpFrm2::m_ExportBtnClick()
{
    const std::string name = lf::qt::ToStdString(ui->m_ExpotrFileNameStr->text());
    if (name.empty())
    {
        MessageDlg(kNoExportFile, MsgKind::Warning, MsgButtons::Ok);
        ui->m_ExpotrFileNameStr->setFocus();
        return;
    }
    const int index = ui->m_ExportFormatList->currentIndex();
    if (index < 0)
        return;

    // A format that cannot hold the whole book says first what it will leave out; No writes nothing.
    const SExportLosses losses =
        CountExportLosses(*m_DataStorage.GetItemsPtr2(), ListRow(false, index)->writeHolds);
    if (losses.Any() && MessageDlg(DescribeExportLosses(losses) + "\r\n\r\n" + kExportAnyway,
                                   MsgKind::Confirmation, MsgButtons::YesNo) != lf::qt::mrYes)
        return;

    SetRunning(true);
    // The question and the backup concern the file the writer really writes, extension added.
    const std::string target = ExportTargetName(index, name);
    if (Exists(target))
    {
        if (MessageDlg("File \"" + target + "\" exists. Overwrite the file?", MsgKind::Confirmation,
                       MsgButtons::YesNo) == lf::qt::mrNo)
        {
            SetRunning(false);
            MessageDlg(kExportAborted, MsgKind::Warning, MsgButtons::Ok);
            return;
        }
        // The old file is copied beside itself first; the writer then replaces it whole, so a failed
        // export leaves it as it was. The copy is best effort, and replaces an older copy only as every
        // writer replaces a file.
        std::string bytes;
        std::string error = "the file cannot be read";
        if (!lf::sys::ReadWholeFile(target, bytes) ||
            !lf::sys::WriteFileAtomically(BackupFileName(target), bytes, &error))
            WriteLog("Tm_ImpExpFrm2::m_ExportBtnClick - no backup copy of " + target + " (" + error + ")");
    }

    // The writer gets the name asked about, so the file written is the one the question and the backup
    // were about, whatever rule the entry names its files by.
    const bool exported = RunExport(index, target);
    SetRunning(false);
    if (exported)
        m_pProgress->Finish();
    MessageDlg(exported ? ExportedText(losses.written) : std::string(kExportFailed), MsgKind::Information,
               MsgButtons::Ok);
}

bool Tm_ImpExpFrm2::RunExport(int index, const std::string& name)
{
    const lf::SExchangeFormat* format = ListRow(false, index);
    if (!format)
        return false;
    const CStatusSinkSwap progress(m_DataStorage, m_pProgress.get());
    return format->write(m_DataStorage, name);
}
