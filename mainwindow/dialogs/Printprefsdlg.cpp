/*
 * The print preference dialog fills a checkable chapter list from the collection, keeps a
 * select-all box in step with it, and on Print checks the choices before marking the questions to
 * print. m_bReady stays false until FormShow has built the list. It is cleared again around every
 * change the code itself makes, so the select-all handler and the list's itemChanged handler never
 * react to each other's programmatic updates. Print runs the checks, then FilteredData writes the
 * phase into the options and marks the items. The numbering and mode choices are captured, and the
 * dialog closes with kPrint, only when something was marked.
 */
#include "mainwindow/dialogs/Printprefsdlg.h"

#include "ui_Printprefsdlg.h"

#include "mainwindow/rules/PrintDocument.h"
#include "mainwindow/rules/SessionPanelRules.h"
#include "model/collection/Itemsarray.h"
#include "model/support/Prefs.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/QtText.h"

#include <QListWidgetItem>

using lf::qt::MessageDlg;
using lf::qt::MsgButtons;
using lf::qt::MsgKind;

Tm_PrintPrefsDlg::Tm_PrintPrefsDlg(CItemsArray2& items, CPrefs& prefs, std::int32_t chapterFilter,
                                   EPhase phase, QWidget* owner)
    : TFormDialog(kCancel, owner), ui(std::make_unique<Ui::Tm_PrintPrefsDlg>()), m_Items(items),
      m_Prefs(prefs), m_ChapterFilter(chapterFilter), m_Phase(phase)
{
    ui->setupUi(this);
    // A dialog of a fixed size, as the others: a window that can be resized gets a handle from the window
    // manager, a strip under the buttons that looks like a panel of another window.
    FixToFormSize();
    connect(ui->m_PrintBtn, &QPushButton::clicked, this, &Tm_PrintPrefsDlg::m_PrintBtnClick);
    // Cancel closes with kCancel directly, without touching the options or the print marks.
    connect(ui->m_CancelBtn, &QPushButton::clicked, this, [this] { done(kCancel); });
    connect(ui->m_SelectAllCatCheck, &QCheckBox::clicked, this, &Tm_PrintPrefsDlg::m_SelectAllCatCheckClick);
    // itemChanged fires for any change to a list-owned entry, including the setData, setFlags and
    // setCheckState calls made while building the list, so the handler relies on m_bReady to
    // ignore those.
    connect(ui->m_MainCategoryListBox, &QListWidget::itemChanged, this,
            [this] { m_MainCategoryListBoxClickCheck(); });
}

Tm_PrintPrefsDlg::~Tm_PrintPrefsDlg() = default;

void Tm_PrintPrefsDlg::FormShow()
{
    // Cleared first so that the itemChanged signals raised while entries are created and ticked do
    // not run the select-all handler mid-build.
    m_bReady = false;
    QListWidget& list = *ui->m_MainCategoryListBox;
    list.clear();
    for (const auto& [name, id] : FillCategoryList(m_Items, false, false, false))
    {
        auto* entry = new QListWidgetItem(lf::qt::ToQString(name), &list);
        // The chapter id travels in the UserRole data and is read back by TickedChapters.
        entry->setData(Qt::UserRole, id);
        entry->setFlags(entry->flags() | Qt::ItemIsUserCheckable);
        // With kAllCategoriesID every chapter starts ticked; otherwise only the entry whose id
        // matches is ticked. A filter that matches no id leaves the whole list unticked.
        const bool ticked = m_ChapterFilter == kAllCategoriesID || id == m_ChapterFilter;
        entry->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
    }
    // AllChaptersTicked returns true for an empty list, so the count check keeps the select-all
    // box unticked when there are no chapters.
    ui->m_SelectAllCatCheck->setChecked(list.count() > 0 && AllChaptersTicked());
    ui->m_pFilterComboBox->setCurrentIndex(0);
    ui->m_NumberType->setCurrentIndex(0);
    ui->m_pModeComoBox->setCurrentIndex(0);
    ui->m_pAvtiveModeComboBox->setCurrentIndex(PhaseNumber(m_Phase));
    m_bReady = true;
}

bool Tm_PrintPrefsDlg::AllChaptersTicked() const
{
    const QListWidget& list = *ui->m_MainCategoryListBox;
    // Returns false at the first unticked entry.
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->checkState() != Qt::Checked)
            return false;
    return true;
}

std::vector<std::int32_t> Tm_PrintPrefsDlg::TickedChapters() const
{
    std::vector<std::int32_t> ids;
    const QListWidget& list = *ui->m_MainCategoryListBox;
    for (int i = 0; i < list.count(); ++i)
        if (list.item(i)->checkState() == Qt::Checked)
            ids.push_back(list.item(i)->data(Qt::UserRole).toInt());
    return ids;
}

void Tm_PrintPrefsDlg::m_SelectAllCatCheckClick()
{
    if (!m_bReady)
        return;
    // Each setCheckState emits itemChanged. Without the guard, ticking select-all over three
    // unticked chapters would run the list handler after the first one, find two still unticked
    // and clear the select-all box again.
    m_bReady = false;
    const Qt::CheckState state = ui->m_SelectAllCatCheck->isChecked() ? Qt::Checked : Qt::Unchecked;
    QListWidget& list = *ui->m_MainCategoryListBox;
    for (int i = 0; i < list.count(); ++i)
        list.item(i)->setCheckState(state);
    m_bReady = true;
}

void Tm_PrintPrefsDlg::m_MainCategoryListBoxClickCheck()
{
    if (!m_bReady)
        return;
    m_bReady = false;
    // QCheckBox::clicked is only raised by the user, so this setChecked does not call back into
    // m_SelectAllCatCheckClick.
    ui->m_SelectAllCatCheck->setChecked(ui->m_MainCategoryListBox->count() > 0 && AllChaptersTicked());
    m_bReady = true;
}

void Tm_PrintPrefsDlg::m_PrintBtnClick()
{
    // The checks run in the order filter, phase, chapters. The first one that fails warns, moves
    // focus to its control and leaves the dialog open.
    if (ui->m_pFilterComboBox->currentIndex() < 0)
    {
        MessageDlg("Please select a filter.", MsgKind::Warning, MsgButtons::Ok);
        ui->m_pFilterComboBox->setFocus();
        return;
    }
    if (ui->m_pAvtiveModeComboBox->currentIndex() < 0)
    {
        MessageDlg("Please select a print mode.", MsgKind::Warning, MsgButtons::Ok);
        ui->m_pAvtiveModeComboBox->setFocus();
        return;
    }
    if (TickedChapters().empty())
    {
        MessageDlg("Please select the chapter(s).", MsgKind::Warning, MsgButtons::Ok);
        ui->m_MainCategoryListBox->setFocus();
        return;
    }
    // FilteredData shows its own warning when nothing matched, so a failure here only keeps the
    // dialog open.
    if (!FilteredData())
        return;
    // Only index 1 maps to 1; every other index, including -1, gives 0.
    m_NumberTypeChoice = ui->m_NumberType->currentIndex() == 1 ? 1 : 0;
    m_ModeChoice = ui->m_pModeComoBox->currentIndex() == 1 ? 1 : 0;
    done(kPrint);
}

bool Tm_PrintPrefsDlg::FilteredData()
{
    // The phase is stored before marking, so a Print refused for an empty result still leaves the
    // new phase in the options.
    m_Prefs.m_PrintPhase = ui->m_pAvtiveModeComboBox->currentIndex();
    m_CategoryIDs = TickedChapters();
    const lf::print::SPrintChoiceCount count =
        lf::print::MarkItemsForPrinting(m_Items, m_CategoryIDs, ui->m_pFilterComboBox->currentIndex());
    // An empty message means at least one question was marked.
    const std::string warning = lf::print::EmptyChoiceMessage(count);
    if (warning.empty())
        return true;
    MessageDlg(warning, MsgKind::Warning, MsgButtons::Ok);
    return false;
}
