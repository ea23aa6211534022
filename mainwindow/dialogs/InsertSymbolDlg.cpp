/*
 * Builds the symbol picker: a font box, a character-set box and a 14-row, 16-column table holding
 * codes 32 to 255, each cell drawn in the chosen font. The table's current cell and m_Character
 * are kept in step both ways: moving the cell sets the code and the label, and SelectCharacter
 * moves the cell to a code. Changing the font text refills every cell, while the character set is
 * only carried as the data of its box and does not change the table. Init presets the three values
 * after construction, and the getters read them back after OK.
 */
#include "mainwindow/dialogs/InsertSymbolDlg.h"

#include "platform/qt/QtText.h"
#include "platform/sys/Utf8Text.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

namespace
{

constexpr int kFirstCharacter = 32;
constexpr int kColumns = 16;
// The 224 codes over 16 columns give 14 rows; a code sits at row (code - 32) / 16, column (code -
// 32) % 16.
constexpr int kRows = (256 - kFirstCharacter) / kColumns;

} // namespace

TfrmRVInsertSymbol::TfrmRVInsertSymbol(QWidget* parent) : QDialog(parent)
{
    setObjectName("TfrmRVInsertSymbol");
    setWindowTitle(QStringLiteral("Symbol"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* fontLabel = new QLabel(QStringLiteral("&Font:"), this);
    top->addWidget(fontLabel);
    m_pFontBox = new QComboBox(this);
    fontLabel->setBuddy(m_pFontBox);
    m_pFontBox->setObjectName("m_pFontBox");
    m_pFontBox->setEditable(true);
    m_pFontBox->addItems(QFontDatabase::families());
    top->addWidget(m_pFontBox, 1);
    auto* charSetLabel = new QLabel(QStringLiteral("&Character set:"), this);
    top->addWidget(charSetLabel);
    m_pCharSetBox = new QComboBox(this);
    charSetLabel->setBuddy(m_pCharSetBox);
    m_pCharSetBox->setObjectName("m_pCharSetBox");
    m_pCharSetBox->addItem(QStringLiteral("Western"), 0);
    m_pCharSetBox->addItem(QStringLiteral("Symbol"), 2);
    top->addWidget(m_pCharSetBox);
    layout->addLayout(top);

    m_pTable = new QTableWidget(kRows, kColumns, this);
    m_pTable->setObjectName("m_pCharacterTable");
    m_pTable->horizontalHeader()->hide();
    m_pTable->verticalHeader()->hide();
    m_pTable->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_pTable->horizontalHeader()->setDefaultSectionSize(28);
    m_pTable->verticalHeader()->setDefaultSectionSize(28);
    m_pTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pTable->setSelectionMode(QAbstractItemView::SingleSelection);
    m_pTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // All sixteen columns show beside the vertical scroll bar.
    m_pTable->setMinimumSize(kColumns * 28 + 2 * m_pTable->frameWidth() +
                                 m_pTable->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 2,
                             8 * 28 + 4);
    layout->addWidget(m_pTable, 1);
    m_pCodeLabel = new QLabel(this);
    m_pCodeLabel->setObjectName("m_pCodeLabel");
    layout->addWidget(m_pCodeLabel);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pTable, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    connect(m_pTable, &QTableWidget::currentCellChanged, this,
            [this](int row, int col)
            {
                // A row or column of -1 comes when the table has no current cell; the last code is
                // kept then.
                if (row < 0 || col < 0)
                    return;
                // This is the cell mapping run backwards: row 2, column 1 gives 32 + 2 * 16 + 1 =
                // 65.
                m_Character = kFirstCharacter + row * kColumns + col;
                m_pCodeLabel->setText(QStringLiteral("Character code: %1").arg(m_Character));
            });
    // Only the font refills the table; changing the character set leaves the cells as they are.
    connect(m_pFontBox, &QComboBox::currentTextChanged, this, [this] { FillTable(); });
    FillTable();
    resize(sizeHint());
}

void TfrmRVInsertSymbol::Init(int character, const std::string& fontName, int charSet)
{
    const QString family = lf::qt::ToQString(fontName);
    // A font name that is not in the list is added, so it still shows and FontName returns it;
    // when the text changes, setting it refills the table through currentTextChanged.
    if (m_pFontBox->findText(family) < 0)
        m_pFontBox->addItem(family);
    m_pFontBox->setCurrentText(family);
    const int set = m_pCharSetBox->findData(charSet);
    // A set value with no entry falls back to the first entry, Western with data 0.
    m_pCharSetBox->setCurrentIndex(set >= 0 ? set : 0);
    SelectCharacter(character);
}

std::string TfrmRVInsertSymbol::FontName() const
{
    return lf::qt::ToStdString(m_pFontBox->currentText());
}

int TfrmRVInsertSymbol::CharSet() const
{
    return m_pCharSetBox->currentData().toInt();
}

void TfrmRVInsertSymbol::FillTable()
{
    QFont font(m_pFontBox->currentText());
    font.setPointSize(12);
    // Each refill gives every cell a new item, and the table takes ownership of each item it is
    // handed.
    for (int code = kFirstCharacter; code < 256; ++code)
    {
        // Codes of a font are the Windows-1252 characters of the same byte, as stored texts keep them.
        const char32_t shown = lf::sys::Windows1252CodePoint(static_cast<unsigned char>(code));
        auto* cell = new QTableWidgetItem(QString::fromUcs4(&shown, 1));
        cell->setTextAlignment(Qt::AlignCenter);
        cell->setFont(font);
        m_pTable->setItem((code - kFirstCharacter) / kColumns, (code - kFirstCharacter) % kColumns, cell);
    }
}

void TfrmRVInsertSymbol::SelectCharacter(int character)
{
    // Codes outside 32..255 have no cell and select 32 instead: both 10 and 300 become 32.
    if (character < kFirstCharacter || character > 255)
        character = kFirstCharacter;
    // The code is set here as well because setCurrentCell emits no change signal when the cell is
    // already current.
    m_Character = character;
    m_pTable->setCurrentCell((character - kFirstCharacter) / kColumns,
                             (character - kFirstCharacter) % kColumns);
    m_pCodeLabel->setText(QStringLiteral("Character code: %1").arg(m_Character));
}
