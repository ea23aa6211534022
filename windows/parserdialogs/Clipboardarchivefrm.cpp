/*
 * Shows the entries of a clipboard archive in one tree list, either as question sets or as text
 * entries. The caller picks the view with SetTextView or SetQuestionSetView before showing the
 * dialog. Each show that the application requests refills the list from the archive. Each row
 * keeps its 1-based archive number in a data role, and SelectedArchiveIndex turns the selected row
 * back into a 0-based index. A double-click or Paste ends the dialog with mrOk and Done ends it
 * with mrCancel; after that the caller reads the selected index.
 */
#include "windows/parserdialogs/Clipboardarchivefrm.h"

#include "model/storage/ClipboardArchive.h"
#include "model/support/Utils.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/QtText.h"

#include "ui_Clipboardarchivefrm.h"

#include <QDateTime>
#include <QHeaderView>
#include <QLocale>
#include <QShowEvent>

namespace
{

// The archive number is stored on the row because entries that fail to load are skipped. A row's
// position in the list can therefore differ from its archive index.
constexpr int kArchiveNumberRole = Qt::UserRole;

QString ShortDateTimeText(TDateTime value)
{
    const lf::sys::LocalDateTime when = DecodeDateTime(value);
    const QDateTime date(QDate(when.year, when.month, when.day), QTime(when.hour, when.minute, when.second));
    // The time is formatted in the system locale's short format.
    return QLocale::system().toString(date, QLocale::ShortFormat);
}

} // namespace

// The dialog holds a reference to the archive, so the archive must outlive it.
Tm_pClipboardArchiveFrm::Tm_pClipboardArchiveFrm(const CClipboardArchive& archive, QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::Tm_pClipboardArchiveFrm>()), m_Archive(archive)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    QHeaderView* header = ui->m_pClipboardArchiveListView->header();
    header->setStretchLastSection(true);
    // The number column is 30 pixels wide and the time column 150; the last column takes the rest.
    header->resizeSection(0, 30);
    header->resizeSection(2, 150);
    connect(ui->m_pClipboardArchiveListView, &QTreeWidget::itemDoubleClicked, this,
            [this] { done(lf::qt::mrOk); });
    connect(ui->m_pPasteBtn, &QPushButton::clicked, this, [this] { done(lf::qt::mrOk); });
    connect(ui->m_pDoneBtn, &QPushButton::clicked, this, [this] { done(lf::qt::mrCancel); });
}

Tm_pClipboardArchiveFrm::~Tm_pClipboardArchiveFrm() = default;

QTreeWidget& Tm_pClipboardArchiveFrm::ListView() const
{
    return *ui->m_pClipboardArchiveListView;
}

void Tm_pClipboardArchiveFrm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when the window is
    // restored. Skipping them keeps the list and the user's selection as they were.
    if (!event->spontaneous())
        FormShow();
}

void Tm_pClipboardArchiveFrm::FormShow()
{
    if (m_bQuestionSets)
        FillQuestionSets();
    else
        FillTextEntries();
}

void Tm_pClipboardArchiveFrm::FillQuestionSets()
{
    QTreeWidget& list = *ui->m_pClipboardArchiveListView;
    list.clear();
    for (std::int32_t p = 0; p < m_Archive.GetCount(); ++p)
    {
        SClipboardArchiveItem entry;
        // An entry that cannot be read leaves a gap in the numbering instead of shifting later
        // numbers.
        if (!m_Archive.GetItem(p, entry))
            continue;
        auto* row =
            new QTreeWidgetItem(&list, {QString::number(p + 1), QString::number(entry.RowCount),
                                        ShortDateTimeText(entry.Time), lf::qt::ToQString(entry.Text)});
        row->setData(0, kArchiveNumberRole, p + 1);
    }
    list.headerItem()->setText(1, "Rows");
    // The first row is made current so that there is a row to act on right away.
    if (list.topLevelItemCount() > 0)
        list.setCurrentItem(list.topLevelItem(0));
}

void Tm_pClipboardArchiveFrm::FillTextEntries()
{
    QTreeWidget& list = *ui->m_pClipboardArchiveListView;
    list.clear();
    for (std::int32_t p = 0; p < m_Archive.GetTextCount(); ++p)
    {
        SClipboardArchiveItem entry;
        if (!m_Archive.GetTextItem(p, entry))
            continue;
        auto* row =
            new QTreeWidgetItem(&list, {QString::number(p + 1), entry.Kind == 3 ? "Text" : "RTF",
                                        ShortDateTimeText(entry.Time), lf::qt::ToQString(entry.Text)});
        row->setData(0, kArchiveNumberRole, p + 1);
    }
    list.headerItem()->setText(1, "Type");
    if (list.topLevelItemCount() > 0)
        list.setCurrentItem(list.topLevelItem(0));
}

int Tm_pClipboardArchiveFrm::SelectedArchiveIndex() const
{
    const QTreeWidgetItem* row = ui->m_pClipboardArchiveListView->currentItem();
    // A current row that is not selected counts as no choice. A row numbered 4 gives index 3.
    if (!row || !row->isSelected())
        return -1;
    return row->data(0, kArchiveNumberRole).toInt() - 1;
}
