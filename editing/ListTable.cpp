/*
 * Implements the question list's table. The model answers each role by reading the row's question
 * from the grid list through ItemAt, and the delegate paints those cells. Texts written by
 * SetPlainCellText take precedence in the row-number and layer columns until the row is refreshed
 * or the table reloaded. Rich cells are converted once into QTextDocuments and kept in a QCache
 * keyed by row and column; the model's RowsInvalidated signal tells the delegate which entries to
 * drop. Painting a rich cell can emit RowNeedsHeight so the view grows the row, up to
 * kMaxRowHeight. The list's pictures are drawn in code once and shared.
 */
#include "editing/ListTable.h"

#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/items/KindTraits.h"
#include "model/support/Log.h"
#include "model/support/Prefs.h"
#include "platform/qt/QtFormat.h"
#include "platform/qt/RichTextConvert.h"
#include "platform/richtext/PlainText.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPainterPath>
#include <QTextDocument>

#include <memory>

using namespace lf::list;

namespace
{

// Every list picture is a 16-pixel square; paint centres it by half its width.
constexpr int kImageSize = 16;
constexpr int kMaxRowHeight = 240;

QImage MarkImage(bool marked)
{
    QImage image(kImageSize, kImageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A small flag on a pole: hollow grey when unmarked, filled red when marked.
    p.setPen(QPen(QColor(90, 90, 90), 1.5));
    p.drawLine(QPointF(4, 2), QPointF(4, 14));
    QPainterPath flag;
    flag.moveTo(4.5, 2.5);
    flag.lineTo(13, 5.5);
    flag.lineTo(4.5, 8.5);
    flag.closeSubpath();
    p.setPen(marked ? QPen(QColor(170, 20, 20), 1) : QPen(QColor(140, 140, 140), 1));
    p.setBrush(marked ? QColor(220, 40, 40) : Qt::transparent);
    p.drawPath(flag);
    return image;
}

QImage KindImage(const char* letters, QColor colour)
{
    QImage image(kImageSize, kImageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(colour.darker(140));
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(0.5, 0.5, kImageSize - 1, kImageSize - 1), 3, 3);
    QFont font("Arial");
    // Two-letter kinds get a 7-pixel font so both letters fit the square; a single letter gets 10
    // pixels.
    font.setPixelSize(std::char_traits<char>::length(letters) > 1 ? 7 : 10);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, kImageSize, kImageSize), Qt::AlignCenter, QString::fromLatin1(letters));
    return image;
}

QImage BulletImage()
{
    QImage image(kImageSize, kImageSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 80, 160));
    p.drawEllipse(QRectF(4, 4, 8, 8));
    return image;
}

} // namespace

// The pictures are built on the first call only, as a function-local static, and every call
// returns the same vector by reference.
const std::vector<QImage>& ListImages()
{
    static const std::vector<QImage> images = []
    {
        // The vector is sized by kImageCount, so every slot index assigned below must be less than
        // it. Slots that are never assigned stay null images.
        std::vector<QImage> list(kImageCount);
        list[kImageUnmarked] = MarkImage(false);
        list[kImageMarked] = MarkImage(true);
        for (const EQuestionType kind : kQuestionTypes)
        {
            const SKindTraits& traits = KindTraitsOf(kind);
            // The unqualified KindImage is lf::list::KindImage, chosen by its EQuestionType
            // argument, and gives the slot; ::KindImage is the drawing helper above. listLetters
            // is copied into a std::string to get a terminated char string for it.
            list[KindImage(kind)] = ::KindImage(std::string(traits.listLetters).c_str(),
                                                QColor::fromRgb(static_cast<QRgb>(traits.listColour)));
        }
        list[kImageKindHeader] = BulletImage();
        return list;
    }();
    return images;
}

// --- The model ---

CListTableModel::CListTableModel(CItemsArray2& items, const CPrefs& prefs, QObject* parent)
    : QAbstractTableModel(parent), m_Items(items), m_Prefs(prefs)
{
}

void CListTableModel::Reload(int rowCount)
{
    // Everything is reset between beginResetModel and endResetModel so views re-read the row
    // count. Only a positive count makes a table, but the header stays, so an empty list still
    // shows its columns.
    beginResetModel();
    m_bHasTable = rowCount > 0;
    m_bHasHeader = true;
    m_RowCount = std::max(0, rowCount);
    m_CellTexts.clear();
    // After a reload an unknown chapter is logged again, once per row.
    m_UnknownChapterLogged.clear();
    m_ActiveRow = 0;
    m_ActiveCol = 0;
    endResetModel();
    // -1 makes the delegate drop every laid-out document, since a row index may now name another
    // question.
    emit RowsInvalidated(-1);
}

void CListTableModel::DropTable()
{
    beginResetModel();
    m_bHasTable = false;
    m_bHasHeader = false;
    m_RowCount = 0;
    m_CellTexts.clear();
    m_ActiveRow = 0;
    m_ActiveCol = 0;
    endResetModel();
    emit RowsInvalidated(-1);
}

CBaseItem* CListTableModel::ItemAt(int row) const
{
    // Without a table, or for a row outside 0..m_RowCount-1, this returns null without asking the
    // grid list.
    if (!m_bHasTable || row < 0 || row >= m_RowCount)
        return nullptr;
    return m_Items.GetGridListItem(row);
}

int CListTableModel::RowOfItem(const CBaseItem* item) const
{
    if (!m_bHasTable || !item)
        return -1;
    // Asks the grid list for each row in turn, so the cost grows with the row count; if a question
    // appears twice, the top row wins.
    for (int row = 0; row < m_RowCount; ++row)
        if (m_Items.GetGridListItem(row) == item)
            return row;
    return -1;
}

void CListTableModel::RefreshRow(int row)
{
    if (row < 0 || row >= m_RowCount)
        return;
    // Erasing the kept texts of every column makes the row fall back to its question's data on the
    // next read. The log mark is dropped too, so an unknown chapter is logged again.
    for (int col = 0; col < kColumnCount; ++col)
        m_CellTexts.erase({row, col});
    m_UnknownChapterLogged.erase(row);
    emit RowsInvalidated(row);
    emit dataChanged(index(row, 0), index(row, kColumnCount - 1));
}

void CListTableModel::RefreshCell(int row, int col)
{
    if (row < 0 || row >= m_RowCount || col < 0 || col >= kColumnCount)
        return;
    // Unlike RefreshRow, this keeps texts written by SetPlainCellText. RowsInvalidated still names
    // the whole row, so the delegate forgets all of that row's layouts.
    emit RowsInvalidated(row);
    emit dataChanged(index(row, col), index(row, col));
}

void CListTableModel::RefreshColours()
{
    // Only the background and highlight roles are announced, so the view need not re-read text.
    // With no rows there is no valid range to announce.
    if (m_RowCount > 0)
        emit dataChanged(index(0, 0), index(m_RowCount - 1, kColumnCount - 1),
                         {Qt::BackgroundRole, HighlightRole});
}

void CListTableModel::SetPlainCellText(int row, int col, const std::string& text)
{
    if (row < 0 || row >= m_RowCount)
        return;
    // Only the row-number and layer columns keep the given text. For any other column the call
    // only refreshes the cell, which shows the question's data again.
    const std::string shown = LimitedCellText(col, text);
    if (col == lcRowNumber || col == lcLayer)
        m_CellTexts[{row, col}] = shown;
    RefreshCell(row, col);
}

void CListTableModel::SetActiveCell(int row, int col, int mode)
{
    // Both the old and the new active row are repainted, so the old highlight clears; if they are
    // the same row it is announced twice. Rows out of range, such as -1, are skipped.
    const int oldRow = m_ActiveRow;
    m_ActiveRow = row;
    m_ActiveCol = col;
    m_ActiveCellMode = mode;
    for (int r : {oldRow, row})
        if (r >= 0 && r < m_RowCount)
            emit dataChanged(index(r, 0), index(r, kColumnCount - 1), {Qt::BackgroundRole, HighlightRole});
}

ECellHighlight CListTableModel::HighlightOf(int row, int col) const
{
    // Columns before kFirstDataColumn are never highlighted.
    if (col < kFirstDataColumn)
        return ECellHighlight::None;
    if (m_ActiveCellMode == 0)
    {
        // Row mode shows the selection itself: a row is highlighted exactly when the commands on the
        // highlighted rows act on its question.
        const CBaseItem* item = ItemAt(row);
        return item && item->TestStatus(qsSelected) ? ECellHighlight::Row : ECellHighlight::None;
    }
    // In any other mode, including the initial -1, only the single active cell is highlighted; for
    // example, after SetActiveCell(3, 5, 1) only row 3, column 5 is.
    return row == m_ActiveRow && col == m_ActiveCol ? ECellHighlight::Cell : ECellHighlight::None;
}

lf::RichColor CListTableModel::CellColour(int row, int col) const
{
    const CBaseItem* item = ItemAt(row);
    // A row without a question passes status 0 to CellColor.
    return CellColor(col, item ? item->GetQuestionStatus() : 0, HighlightOf(row, col));
}

int CListTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_RowCount;
}

int CListTableModel::columnCount(const QModelIndex& parent) const
{
    // Before the first Reload and after DropTable the model has no columns at all.
    return parent.isValid() || !m_bHasHeader ? 0 : kColumnCount;
}

std::string CListTableModel::PlainText(int row, int col, const CBaseItem& item) const
{
    // A text written by SetPlainCellText wins over the question's data.
    const auto kept = m_CellTexts.find({row, col});
    if (kept != m_CellTexts.end())
        return kept->second;
    switch (col)
    {
    case lcRowNumber:
        // Row numbers count from 1, so row 0 shows "1".
        return std::to_string(row + 1);
    case lcChapter:
    {
        bool known = false;
        std::string name = ChapterCellText(m_Items, item, known);
        // insert(row).second is true only the first time, so each row logs an unknown chapter at
        // most once until it is refreshed or the table is reloaded. The set is mutable so this
        // const method can record the row.
        if (!known && m_UnknownChapterLogged.insert(row).second)
            WriteLog("Tm_ListFrm::OnUpdateDataInRow - Unknow category");
        return name;
    }
    case lcLayer:
        return item.GetLayersStr();
    case lcName:
        // Stored rich fields are flattened to plain text for the display role; the delegate paints
        // these columns from Layout instead.
        return lf::RichPlainText(StoredCellDocument(item.GetName()).content);
    case lcQuestion:
        return lf::RichPlainText(StoredCellDocument(item.GetQuestionText()).content);
    case lcExplanation:
        return lf::RichPlainText(StoredCellDocument(item.GetGeneralFeedback()).content);
    case lcAnswers:
    {
        lf::RichDocument doc;
        // BuildAnswersSummary takes a non-const item, hence the const_cast.
        BuildAnswersSummary(const_cast<CBaseItem&>(item), m_Prefs.GetViewMode(), doc);
        return lf::RichPlainText(doc.content);
    }
    default:
        return {};
    }
}

QVariant CListTableModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    const int col = index.column();
    const CBaseItem* item = ItemAt(row);
    // An invalid index has row -1, which ItemAt already rejects, so either test leads to an empty
    // variant.
    if (!index.isValid() || !item)
        return {};
    switch (role)
    {
    case Qt::DisplayRole:
        if (col == lcMark)
            return item->IsMarked() ? QStringLiteral("1") : QStringLiteral("0");
        if (col == lcKind)
            return {};
        return QString::fromStdString(PlainText(row, col, *item));
    case StoredTextRole:
        if (col == lcName)
            return QString::fromStdString(item->GetName());
        if (col == lcQuestion)
            return QString::fromStdString(item->GetQuestionText());
        if (col == lcExplanation)
            return QString::fromStdString(item->GetGeneralFeedback());
        return {};
    case ImageRole:
        if (col == lcMark)
            return item->IsMarked() ? kImageMarked : kImageUnmarked;
        if (col == lcKind)
            return ::lf::list::KindImage(item->GetQuestionType());
        return {};
    case Qt::BackgroundRole:
    {
        const lf::RichColor colour = CellColour(row, col);
        // kNoColor becomes an empty variant, so the view uses its own background.
        return colour == lf::kNoColor ? QVariant() : QVariant(lf::qt::ToQColor(colour));
    }
    case HighlightRole:
        return static_cast<int>(HighlightOf(row, col));
    case Qt::TextAlignmentRole:
        return col == lcRowNumber || col == lcMark || col == lcLayer || col == lcKind
                   ? QVariant(Qt::AlignCenter)
                   : QVariant(Qt::AlignLeft | Qt::AlignTop);
    default:
        return {};
    }
}

QVariant CListTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= kColumnCount)
        return {};
    switch (role)
    {
    case Qt::DisplayRole:
        return QString::fromLatin1(ColumnHeader(section));
    case Qt::DecorationRole:
        if (section == lcMark)
            return ListImages()[kImageMarked];
        if (section == lcKind)
            return ListImages()[kImageKindHeader];
        return {};
    case Qt::ForegroundRole:
        return lf::qt::ToQColor(ListStyleSheet().textStyles.at(1).color); // "Heading"
    case Qt::FontRole:
    {
        QFont font;
        font.setBold(true);
        return font;
    }
    case Qt::TextAlignmentRole:
        return QVariant(Qt::AlignCenter);
    default:
        return {};
    }
}

// --- The delegate ---

struct CListCellDelegate::SLayout
{
    // The width the document was last wrapped at; Layout calls setTextWidth only when the cell
    // width differs.
    QTextDocument doc;
    int width = -1;
};

CListCellDelegate::CListCellDelegate(CListTableModel& model, CItemsArray2& items, const CPrefs& prefs,
                                     QObject* parent)
    : QStyledItemDelegate(parent), m_Model(model), m_Items(items), m_Prefs(prefs)
{
    // Four rich cells of the rows of a few screens.
    m_Layouts.setMaxCost(800);
    // The model's invalidations drive the cache: -1 clears it, and a row number drops only that
    // row's rich cells.
    connect(&model, &CListTableModel::RowsInvalidated, this, [this](int row) { Forget(row); });
}

CListCellDelegate::~CListCellDelegate() = default;

namespace
{

std::uint64_t LayoutKey(int row, int col)
{
    // The row goes above four low bits that hold the column; for example, row 2, column 5 gives
    // 2×16+5 = 37. Keys stay distinct only while column numbers are below 16.
    return (static_cast<std::uint64_t>(row) << 4) | static_cast<std::uint64_t>(col);
}

} // namespace

void CListCellDelegate::Forget(int row)
{
    if (row < 0)
    {
        m_Layouts.clear();
        return;
    }
    // This relies on every rich column, answers included, lying between lcName and lcExplanation,
    // because only those keys are removed.
    for (int col = lcName; col <= lcExplanation; ++col)
        m_Layouts.remove(LayoutKey(row, col));
}

QTextDocument* CListCellDelegate::Layout(int row, int col, int width) const
{
    const std::uint64_t key = LayoutKey(row, col);
    // On a hit the document is re-wrapped only if the cell width changed.
    if (SLayout* kept = m_Layouts.object(key))
    {
        if (kept->width != width)
        {
            kept->doc.setTextWidth(width);
            kept->width = width;
        }
        return &kept->doc;
    }
    CBaseItem* item = m_Model.ItemAt(row);
    // A row without a question gets no document, so paint draws only the background.
    if (!item)
        return nullptr;
    lf::RichDocument rich;
    if (col == lcAnswers)
        BuildAnswersSummary(*item, m_Prefs.GetViewMode(), rich);
    else
        rich = StoredCellDocument(col == lcName       ? item->GetName()
                                  : col == lcQuestion ? item->GetQuestionText()
                                                      : item->GetGeneralFeedback());
    // Margins are zeroed in the rich view and on the QTextDocument, and the document margin is set
    // again after conversion. The text therefore starts at the cell's inner corner, whatever the
    // conversion left.
    rich.view.leftMargin = rich.view.rightMargin = rich.view.topMargin = rich.view.bottomMargin = 0;
    auto layout = std::make_unique<SLayout>();
    layout->doc.setDocumentMargin(0);
    lf::qt::RichToTextDocument(rich, layout->doc, lf::qt::SRichRenderOptions{});
    layout->doc.setDocumentMargin(0);
    layout->doc.setTextWidth(width);
    layout->width = width;
    QTextDocument* doc = &layout->doc;
    // The cache owns the layout from here and may evict it on a later insert. The pointer is taken
    // before release, and is only good until the cache changes again.
    m_Layouts.insert(key, layout.release());
    return doc;
}

void CListCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    const int row = index.row();
    const int col = index.column();
    const QRect rect = option.rect;
    // save and restore keep this cell's clip, translation, font and pen from leaking into the next
    // cell.
    painter->save();
    painter->setClipRect(rect);
    const lf::RichColor colour = m_Model.CellColour(row, col);
    painter->fillRect(rect,
                      colour == lf::kNoColor ? option.palette.base() : QBrush(lf::qt::ToQColor(colour)));

    // Padding is 3 pixels on the left and right and 2 on the top and bottom.
    const QRect inner = rect.adjusted(3, 2, -3, -2);
    if (col == lcMark || col == lcKind)
    {
        const QVariant image = index.data(CListTableModel::ImageRole);
        const std::vector<QImage>& images = ListImages();
        // An empty or out-of-range picture number draws nothing.
        if (image.isValid() && image.toInt() >= 0 && image.toInt() < static_cast<int>(images.size()))
        {
            const QImage& picture = images[static_cast<std::size_t>(image.toInt())];
            // The picture is centred across the cell, 4 pixels below the top; for example, in a
            // cell from x 0 to 29 the centre is 14, so the 16-wide picture starts at 14-8 = 6.
            painter->drawImage(QPoint(rect.center().x() - picture.width() / 2, rect.top() + 4), picture);
        }
    }
    else if (col == lcRowNumber || col == lcChapter || col == lcLayer)
    {
        painter->setFont(lf::qt::ToQFont(lf::RichTextHost().fieldFont));
        painter->setPen(lf::qt::ToQColor(lf::RichTextHost().fieldFont.color));
        const Qt::Alignment align =
            col == lcChapter ? (Qt::AlignLeft | Qt::AlignTop) : (Qt::AlignHCenter | Qt::AlignTop);
        painter->drawText(inner, static_cast<int>(align) | Qt::TextWordWrap, index.data().toString());
    }
    else if (QTextDocument* doc = Layout(row, col, std::max(1, inner.width())))
    {
        // After the translate, the clip is in local coordinates, so the document draws only inside
        // the padded rectangle.
        painter->translate(inner.topLeft());
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = option.palette;
        context.palette.setColor(QPalette::Text, lf::qt::ToQColor(lf::RichTextHost().fieldFont.color));
        context.clip = QRectF(0, 0, inner.width(), inner.height());
        painter->setClipRect(context.clip);
        doc->documentLayout()->draw(painter, context);
        // Rows grow to what their cells hold once they are painted, up to a height that keeps a long
        // text from taking the whole screen.
        const int wanted = std::min(static_cast<int>(doc->size().height()) + 5, kMaxRowHeight);
        // For example, a document 300 pixels high gives min(305, 240) = 240. The signal fires only
        // when that exceeds the current height, so painting grows rows but never shrinks them.
        if (wanted > rect.height())
            emit RowNeedsHeight(row, wanted);
    }
    painter->restore();
}
