#include "platform/qt/RichPrint.h"

#include "platform/qt/QtText.h"
#include "platform/qt/RichTextConvert.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QGuiApplication>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPrinter>
#include <QScreen>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <optional>

namespace lf::qt
{

namespace
{

constexpr double kMillimetresPerInch = 25.4;

double ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

std::string PngOf(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

// A stretch of the layout, top to bottom, that no page may end inside.
using SSpan = SLayoutSpan;

// The spans sorted and joined where they overlap; spans that only touch stay apart, as a page may end
// between them.
std::vector<SSpan> Joined(std::vector<SSpan> spans)
{
    std::sort(spans.begin(), spans.end(), [](const SSpan& a, const SSpan& b) { return a.top < b.top; });
    std::vector<SSpan> joined;
    for (const SSpan& span : spans)
    {
        if (span.bottom <= span.top)
            continue;
        if (!joined.empty() && span.top < joined.back().bottom)
            joined.back().bottom = std::max(joined.back().bottom, span.bottom);
        else
            joined.push_back(span);
    }
    return joined;
}

// The span that the place y falls inside (touching its top or bottom is not inside), or none.
const SSpan* SpanAt(const std::vector<SSpan>& joined, double y)
{
    const auto beyond = std::upper_bound(joined.begin(), joined.end(), y,
                                         [](double at, const SSpan& span) { return at < span.bottom; });
    return beyond != joined.end() && beyond->top < y ? &*beyond : nullptr;
}

// The top of a picture inside its line, as the layout places it for its vertical alignment.
double PictureTop(const QTextLine& line, const QTextImageFormat& format)
{
    switch (format.verticalAlignment())
    {
    case QTextCharFormat::AlignTop:
        return line.y();
    case QTextCharFormat::AlignBottom:
        return line.y() + line.height() - format.height();
    case QTextCharFormat::AlignMiddle:
        return line.y() + (line.height() - format.height()) / 2;
    default:
        return line.y() + line.ascent() - format.height();
    }
}

// The places (from the block's top) inside the block's pictures where a page may end, for pictures that
// list them.
std::vector<double> PictureCutPlaces(const QTextBlock& block)
{
    std::vector<double> places;
    const QTextLayout* text = block.layout();
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
    {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        if (!format.isImageFormat())
            continue;
        const std::vector<int> own = RichCutPlacesOf(ToStdString(format.property(richprop::Tag).toString()));
        if (own.empty())
            continue;
        const QTextLine line = text->lineForTextPosition(fragment.position() - block.position());
        if (!line.isValid())
            continue;
        const double top = PictureTop(line, format.toImageFormat());
        for (const int place : own)
            places.push_back(top + place);
    }
    return places;
}

// The lines of a laid-out block in layout coordinates; with cutPlaces, a line that holds a picture which
// lists where a page may end inside it is given as the stretches between those places.
void AddLines(const QAbstractTextDocumentLayout& layout, const QTextBlock& block, std::vector<SSpan>& lines,
              bool cutPlaces = false)
{
    const QTextLayout* text = block.layout();
    if (!text || text->lineCount() == 0)
        return;
    const double origin = layout.blockBoundingRect(block).top();
    std::vector<double> places = cutPlaces ? PictureCutPlaces(block) : std::vector<double>();
    std::sort(places.begin(), places.end());
    for (int i = 0; i < text->lineCount(); ++i)
    {
        const QTextLine line = text->lineAt(i);
        double top = line.y();
        const double bottom = line.y() + line.height();
        for (const double place : places)
            if (place > top && place < bottom)
            {
                lines.push_back({origin + top, origin + place});
                top = place;
            }
        lines.push_back({origin + top, origin + bottom});
    }
}

bool HoldsKeepWithNext(const QTextBlock& block)
{
    const QString tag = QString::fromLatin1(kRichKeepWithNextTag);
    for (QTextBlock::iterator it = block.begin(); !it.atEnd(); ++it)
        if (it.fragment().charFormat().property(richprop::Tag).toString() == tag)
            return true;
    return false;
}

// A page to draw on that passes what is drawn on it to the painter of the real page, but for text outside
// the part of the page on show. The layout draws, with a paragraph that reaches onto the page, its last line
// above the page too: the clip hides it, but the text would still be written into the page's file (unseen,
// and found by a search, a copy or a screen reader of the printed page).
class ShownTextOnly final : public QPaintDevice, private QPaintEngine
{
public:
    // pictureScale: where above 0, the pixels of the final device per pixel of this one; a picture that
    // shows smaller there than its own size is shrunk smoothly to that size first.
    ShownTextOnly(QPainter& target, const QPainterPath& shown, double pictureScale)
        : QPaintEngine(QPaintEngine::AllFeatures), m_Target(target), m_Device(*target.device()),
          m_Base(target.transform()), m_Shown(shown), m_PictureScale(pictureScale)
    {
    }

    QPaintEngine* paintEngine() const override { return const_cast<ShownTextOnly*>(this); }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric)
        {
        case PdmWidth:
            return m_Device.width();
        case PdmHeight:
            return m_Device.height();
        case PdmWidthMM:
            return m_Device.widthMM();
        case PdmHeightMM:
            return m_Device.heightMM();
        case PdmNumColors:
            return m_Device.colorCount();
        case PdmDepth:
            return m_Device.depth();
        case PdmDpiX:
            return m_Device.logicalDpiX();
        case PdmDpiY:
            return m_Device.logicalDpiY();
        case PdmPhysicalDpiX:
            return m_Device.physicalDpiX();
        case PdmPhysicalDpiY:
            return m_Device.physicalDpiY();
        case PdmDevicePixelRatio:
            return static_cast<int>(m_Device.devicePixelRatio());
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(m_Device.devicePixelRatioF() * devicePixelRatioFScale());
        }
        return QPaintDevice::metric(metric);
    }

private:
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override
    {
        const DirtyFlags dirty = state.state();
        if (dirty & DirtyTransform)
        {
            m_Transform = state.transform();
            m_Target.setTransform(m_Transform * m_Base);
        }
        if (dirty & DirtyPen)
            m_Target.setPen(state.pen());
        if (dirty & DirtyBrush)
            m_Target.setBrush(state.brush());
        if (dirty & DirtyBrushOrigin)
            m_Target.setBrushOrigin(state.brushOrigin());
        if (dirty & DirtyFont)
            m_Target.setFont(state.font());
        if (dirty & DirtyBackground)
            m_Target.setBackground(state.backgroundBrush());
        if (dirty & DirtyBackgroundMode)
            m_Target.setBackgroundMode(state.backgroundMode());
        if (dirty & DirtyHints)
            m_Target.setRenderHints(state.renderHints());
        if (dirty & DirtyCompositionMode)
            m_Target.setCompositionMode(state.compositionMode());
        if (dirty & DirtyOpacity)
            m_Target.setOpacity(state.opacity());
        if (dirty & DirtyClipRegion)
            m_Target.setClipRegion(state.clipRegion(), state.clipOperation());
        if (dirty & DirtyClipPath)
            m_Target.setClipPath(state.clipPath(), state.clipOperation());
        if (dirty & DirtyClipEnabled)
            m_Target.setClipping(state.isClipEnabled());
    }

    void drawTextItem(const QPointF& at, const QTextItem& text) override
    {
        const QRectF box(at.x(), at.y() - text.ascent(), text.width(), text.ascent() + text.descent());
        if (m_Shown.contains(m_Transform.mapRect(box).center()))
            m_Target.drawTextItem(at, text);
    }
    void drawRects(const QRectF* rects, int count) override { m_Target.drawRects(rects, count); }
    void drawLines(const QLineF* lines, int count) override { m_Target.drawLines(lines, count); }
    void drawEllipse(const QRectF& rect) override { m_Target.drawEllipse(rect); }
    void drawPath(const QPainterPath& path) override { m_Target.drawPath(path); }
    void drawPoints(const QPointF* points, int count) override { m_Target.drawPoints(points, count); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        switch (mode)
        {
        case PolylineMode:
            m_Target.drawPolyline(points, count);
            break;
        case ConvexMode:
            m_Target.drawConvexPolygon(points, count);
            break;
        case OddEvenMode:
        case WindingMode:
            m_Target.drawPolygon(points, count, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
            break;
        }
    }
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override
    {
        if (const std::optional<QSize> size = ShrunkSize(target, source))
            m_Target.drawImage(target, Shrunk(pixmap.toImage(), source, *size));
        else
            m_Target.drawPixmap(target, pixmap, source);
    }
    void drawTiledPixmap(const QRectF& target, const QPixmap& pixmap, const QPointF& offset) override
    {
        m_Target.drawTiledPixmap(target, pixmap, offset);
    }
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override
    {
        if (const std::optional<QSize> size = ShrunkSize(target, source))
            m_Target.drawImage(target, Shrunk(image, source, *size), QRectF(), flags);
        else
            m_Target.drawImage(target, image, source, flags);
    }

    // The size a picture's part takes on the final device, when that is smaller than the part.
    std::optional<QSize> ShrunkSize(const QRectF& target, const QRectF& source) const
    {
        if (m_PictureScale <= 0)
            return std::nullopt;
        const QSizeF shown = m_Target.transform().mapRect(target).size() * m_PictureScale;
        if (shown.width() >= source.width() && shown.height() >= source.height())
            return std::nullopt;
        return QSize(std::max(1, static_cast<int>(std::ceil(shown.width()))),
                     std::max(1, static_cast<int>(std::ceil(shown.height()))));
    }
    static QImage Shrunk(const QImage& image, const QRectF& source, const QSize& size)
    {
        return image.copy(source.toAlignedRect())
            .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }

    QPainter& m_Target;
    const QPaintDevice& m_Device;
    const QTransform m_Base;
    const QPainterPath m_Shown;
    const double m_PictureScale;
    QTransform m_Transform;
};

// The tables of a frame and of the frames inside it, those inside table cells too.
void CollectTables(QTextFrame& frame, std::vector<QTextTable*>& tables)
{
    for (QTextFrame* child : frame.childFrames())
    {
        if (auto* table = qobject_cast<QTextTable*>(child))
            tables.push_back(table);
        CollectTables(*child, tables);
    }
}

// A row taller than a page is read from its top down, over pages: the cells that stand in the middle of
// their row (an answer's letter beside it) or at its foot are put at its top, on the page of its first line.
void TopAlignRowsTallerThan(QTextDocument& doc, double pageHeight)
{
    const QAbstractTextDocumentLayout& layout = *doc.documentLayout();
    layout.documentSize(); // lays the whole document out
    std::vector<QTextTable*> tables;
    CollectTables(*doc.rootFrame(), tables);
    for (QTextTable* table : tables)
    {
        const QTextTableFormat format = table->format();
        const double edge = format.cellPadding() + format.border();
        for (int row = 0; row < table->rows(); ++row)
        {
            double top = std::numeric_limits<double>::max();
            double bottom = std::numeric_limits<double>::lowest();
            std::vector<QTextTableCell> cells;
            for (int col = 0; col < table->columns(); ++col)
            {
                const QTextTableCell cell = table->cellAt(row, col);
                if (!cell.isValid() || cell.row() != row || cell.column() != col)
                    continue;
                cells.push_back(cell);
                std::vector<SSpan> lines;
                for (QTextBlock block = doc.findBlock(cell.firstPosition());
                     block.isValid() && block.position() <= cell.lastPosition(); block = block.next())
                    AddLines(layout, block, lines);
                for (const SSpan& line : lines)
                {
                    top = std::min(top, line.top - edge);
                    bottom = std::max(bottom, line.bottom + edge);
                }
            }
            if (bottom - top <= pageHeight)
                continue;
            for (QTextTableCell& cell : cells)
            {
                QTextCharFormat cellFormat = cell.format();
                const QTextCharFormat::VerticalAlignment align = cellFormat.verticalAlignment();
                if (align != QTextCharFormat::AlignMiddle && align != QTextCharFormat::AlignBottom)
                    continue;
                cellFormat.setVerticalAlignment(QTextCharFormat::AlignTop);
                cell.setFormat(cellFormat);
            }
        }
    }
}

} // namespace

// Gathers the paragraphs and table rows of a laid-out document, and the spans no page may end inside:
// the lines and rows of the top level (with each keep-with-next paragraph joined to what follows) as the
// first choice, and every line, those inside table cells too, for a row or a picture taller than a page.
class RichPrint::PieceWalk
{
public:
    explicit PieceWalk(const QTextDocument& doc) : m_Doc(doc), m_Layout(*doc.documentLayout()) {}

    void Frame(QTextFrame& frame)
    {
        for (QTextFrame::iterator it = frame.begin(); !it.atEnd(); ++it)
        {
            if (QTextFrame* child = it.currentFrame())
            {
                if (auto* table = qobject_cast<QTextTable*>(child))
                    Table(*table);
                else
                    Frame(*child);
            }
            else if (it.currentBlock().isValid())
                Block(it.currentBlock());
        }
    }

    // Joins each keep-with-next paragraph to the line or row after it; where that is taller than a page,
    // to the first line of it at least.
    void KeepTogether()
    {
        for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
        {
            if (!pieces[i].keepWithNext)
                continue;
            const SPiece& next = pieces[i + 1];
            whole.push_back(
                {pieces[i].lastLineTop, next.printed.row >= 0 ? next.bottom : next.firstLineBottom});
            lines.push_back({pieces[i].lastLineTop, next.firstLineBottom});
        }
    }

    std::vector<SPiece> pieces;
    std::vector<SSpan> whole; // first choice: never cut
    std::vector<SSpan> lines; // every line, for what is taller than a page

private:
    void Block(const QTextBlock& block)
    {
        // Blocks that start no paragraph of the source (the empty ones Qt keeps around tables) take no
        // room that matters; an empty paragraph holds nothing a page could cut (the layout lets one before
        // a table reach into the table's first row).
        if (!block.blockFormat().hasProperty(richprop::ParaStyle) || block.length() <= 1)
            return;
        std::vector<SSpan> own;
        AddLines(m_Layout, block, own);
        if (own.empty())
            return;
        SPiece piece;
        piece.printed.item = block.charFormat().property(richprop::ItemIndex).toInt();
        piece.top = own.front().top;
        piece.bottom = own.back().bottom;
        piece.firstLineBottom = own.front().bottom;
        piece.lastLineTop = own.back().top;
        piece.keepWithNext = HoldsKeepWithNext(block);
        pieces.push_back(piece);
        whole.insert(whole.end(), own.begin(), own.end());
        AddLines(m_Layout, block, lines, true);
    }

    void Table(QTextTable& table)
    {
        const QTextTableFormat format = table.format();
        // A row reaches past its text by the cell padding and the cell border (its shade fills them).
        const double edge = format.cellPadding() + format.border();
        const int item = format.property(richprop::ItemIndex).toInt();
        for (int row = 0; row < table.rows(); ++row)
        {
            std::vector<SSpan> own;
            std::vector<SCell> cells;
            for (int col = 0; col < table.columns(); ++col)
            {
                const QTextTableCell cell = table.cellAt(row, col);
                if (!cell.isValid() || cell.row() != row || cell.column() != col)
                    continue; // covered by a cell spanning from another row or column
                // Every block of the cell, those of a table inside it too.
                SCell lines;
                lines.left = std::numeric_limits<double>::max();
                lines.right = std::numeric_limits<double>::lowest();
                for (QTextBlock block = m_Doc.findBlock(cell.firstPosition());
                     block.isValid() && block.position() <= cell.lastPosition(); block = block.next())
                {
                    AddLines(m_Layout, block, lines.lines, true);
                    const QRectF box = m_Layout.blockBoundingRect(block);
                    lines.left = std::min(lines.left, box.left());
                    lines.right = std::max(lines.right, box.right());
                }
                if (lines.lines.empty())
                    continue;
                own.insert(own.end(), lines.lines.begin(), lines.lines.end());
                std::sort(lines.lines.begin(), lines.lines.end(),
                          [](const SSpan& a, const SSpan& b) { return a.top < b.top; });
                cells.push_back(std::move(lines));
            }
            if (own.empty())
                continue;
            // The cells share the row's width between them, the spacing between two split in the middle;
            // where a cell's content runs wider than the cell (a picture wider than its column), the next
            // cell still begins no further right than its own text.
            std::sort(cells.begin(), cells.end(),
                      [](const SCell& a, const SCell& b) { return a.left < b.left; });
            for (std::size_t c = 0; c < cells.size(); ++c)
            {
                const double left = c == 0
                                        ? std::numeric_limits<double>::lowest()
                                        : std::min((cells[c - 1].right + cells[c].left) / 2, cells[c].left);
                if (c > 0)
                    cells[c - 1].right = left;
                cells[c].left = left;
            }
            if (!cells.empty())
                cells.back().right = std::numeric_limits<double>::max();
            SPiece piece;
            piece.printed.item = item;
            piece.printed.row = row;
            piece.top = std::numeric_limits<double>::max();
            piece.bottom = std::numeric_limits<double>::lowest();
            piece.firstLineBottom = std::numeric_limits<double>::max();
            for (const SSpan& line : own)
            {
                piece.top = std::min(piece.top, line.top - edge);
                piece.bottom = std::max(piece.bottom, line.bottom + edge);
                piece.firstLineBottom = std::min(piece.firstLineBottom, line.bottom);
            }
            piece.lastLineTop = piece.top;
            piece.cells = std::move(cells);
            pieces.push_back(piece);
            whole.push_back({piece.top, piece.bottom});
            lines.insert(lines.end(), own.begin(), own.end());
        }
    }

    const QTextDocument& m_Doc;
    const QAbstractTextDocumentLayout& m_Layout;
};

RichPrint::RichPrint() = default;
RichPrint::~RichPrint() = default;

void RichPrint::SetMargins(double millimetres)
{
    m_Margins = std::max(0.0, millimetres);
}

void RichPrint::AssignSource(const RichDocument* doc, std::vector<QImage> hotspotImages)
{
    m_Source = doc;
    m_HotspotImages = std::move(hotspotImages);
    m_Layout.reset();
    m_Pages = 0;
    m_PageTops.clear();
    m_PageBands.clear();
    m_Pieces.clear();
}

QRectF RichPrint::BodyRect(const QPageLayout& paper, double resolution) const
{
    const QRectF full = paper.fullRectPixels(static_cast<int>(resolution));
    const double margin = m_Margins / kMillimetresPerInch * resolution;
    return full.adjusted(margin, margin, -margin, -margin);
}

int RichPrint::FormatPages(QPrinter& printer)
{
    m_Layout.reset();
    m_Pages = 0;
    m_PageTops.clear();
    m_PageBands.clear();
    m_Pieces.clear();
    if (!m_Source || m_Source->Empty())
        return 0;
    printer.setFullPage(true);
    m_LayoutDpi = ScreenDpi();
    const QRectF body = BodyRect(printer.pageLayout(), printer.resolution());
    const double scale = m_LayoutDpi / printer.resolution();
    m_Layout = std::make_unique<QTextDocument>();
    SRichRenderOptions options;
    options.hotspotImages = HotspotPicturesOf(m_HotspotImages);
    RichToTextDocument(*m_Source, *m_Layout, options);
    const QSizeF page(body.width() * scale, body.height() * scale);
    // One unbroken layout as wide as the page; CutPages decides where each page ends.
    m_Layout->setTextWidth(page.width());
    // Content wider than the page (a chart drawn at its screen size) is printed smaller, so that it fits
    // between the margins instead of being cut off.
    m_Fit = 1.0;
    const double wide = m_Layout->documentLayout()->documentSize().width();
    if (wide > page.width() + 0.5)
    {
        m_Fit = page.width() / wide;
        m_Layout->setTextWidth(wide);
    }
    TopAlignRowsTallerThan(*m_Layout, page.height() / m_Fit);
    CutPages(page.height() / m_Fit);
    return m_Pages;
}

void RichPrint::CutPages(double pageHeight)
{
    m_PageHeight = std::max(1.0, pageHeight);
    PieceWalk walk(*m_Layout);
    m_Layout->documentLayout()->documentSize(); // lays the whole document out
    walk.Frame(*m_Layout->rootFrame());
    walk.KeepTogether();
    double end = 0;
    for (const SPiece& piece : walk.pieces)
        end = std::max(end, piece.bottom);
    // The first choice keeps whole every line, row and kept pair that fits on a page, each judged by its own
    // height: a row that fits stays whole also where it touches a pair that does not. Of a row or a pair
    // taller than a page only the lines are kept whole, so it begins on the page where there is room and is
    // cut between its lines; a line taller than a page (a picture) is cut where the page ends, or at one of
    // the places the picture lists.
    const auto fitting = [this](const std::vector<SSpan>& spans, std::vector<SSpan> into)
    {
        std::copy_if(spans.begin(), spans.end(), std::back_inserter(into),
                     [this](const SSpan& span) { return span.bottom - span.top <= m_PageHeight; });
        return Joined(std::move(into));
    };
    const std::vector<SSpan> lines = fitting(walk.lines, {});
    const std::vector<SSpan> whole = fitting(walk.whole, lines);
    // Each page ends above what would reach past it; where that began on the page before, above the line
    // that would. Where the lines that would began there too (the lines of a row's cells lying across each
    // other down the page), the page ends in each cell of the row above the line of the cell that would; a
    // line taller than a page is cut where the page ends.
    const auto above = [](const SSpan* span, double pageTop)
    { return span && span->top > pageTop ? std::optional<double>(span->top) : std::nullopt; };
    const auto rowAt = [&walk](double y) -> const SPiece*
    {
        for (const SPiece& piece : walk.pieces)
            if (piece.printed.row >= 0 && piece.top < y && piece.bottom > y)
                return &piece;
        return nullptr;
    };
    double top = 0;
    m_PageTops.assign(1, top);
    m_PageBands.assign(1, {});
    while (top + m_PageHeight < end)
    {
        const double limit = top + m_PageHeight;
        double cut = limit;
        std::vector<SBand> bands;
        if (const SSpan* span = SpanAt(whole, limit))
        {
            if (const std::optional<double> clean =
                    above(span, top) ? above(span, top) : above(SpanAt(lines, limit), top))
                cut = *clean;
            else if (const SPiece* row = rowAt(limit))
                cut = CutInsideRow(*row, top, limit, m_PageBands.back(), bands);
        }

        m_PageTops.push_back(cut);
        m_PageBands.push_back(std::move(bands));
        top = cut;
    }
    m_Pages = end > 0 ? static_cast<int>(m_PageTops.size()) : 0;
    if (m_Pages == 0)
    {
        m_PageTops.clear();
        m_PageBands.clear();
    }
    m_Pieces = std::move(walk.pieces);
}

double RichPrint::CutInsideRow(const SPiece& row, double top, double limit, const std::vector<SBand>& above,
                               std::vector<SBand>& bands)
{
    // The line of a cell that a place falls inside, or none.
    const auto across = [](const SCell& cell, double y) -> const SSpan*
    {
        for (const SSpan& line : cell.lines)
            if (line.top < y && line.bottom > y)
                return &line;
        return nullptr;
    };
    // Where the page before ended in the cell: never above that, or the cell would print a part twice.
    const auto before = [&above](const SCell& cell)
    {
        double y = std::numeric_limits<double>::lowest();
        for (const SBand& band : above)
            if (band.left < cell.right && band.right > cell.left)
                y = std::max(y, band.y);
        return y;
    };
    std::vector<double> ends;
    double lowest = limit;
    for (const SCell& cell : row.cells)
    {
        double y = limit;
        // Above the line the limit falls inside, unless it began on this page's top (taller than a page).
        if (const SSpan* line = across(cell, limit); line && line->top > top)
            y = line->top;
        y = std::max(y, before(cell));
        ends.push_back(y);
        lowest = std::min(lowest, y);
    }
    if (lowest <= top)
        return limit;
    // A cell that can end where the row's highest end is ends there too, so the page's end steps down only
    // in the cells that need it.
    for (std::size_t c = 0; c < row.cells.size(); ++c)
    {
        const SCell& cell = row.cells[c];
        if (ends[c] > lowest && (across(cell, lowest) || before(cell) > lowest))
            bands.push_back({cell.left, cell.right, ends[c]});
    }
    return lowest;
}

QPainterPath RichPrint::ShownPart(int page) const
{
    const auto index = static_cast<std::size_t>(page - 1);
    const double width = m_Layout->textWidth();
    const double top = m_PageTops[index];
    const double bottom = page < m_Pages ? m_PageTops[index + 1] : top + m_PageHeight;
    const auto band = [width](const SBand& part, double from)
    {
        QPainterPath path;
        const double left = std::max(part.left, 0.0);
        const double right = std::min(part.right, width);
        if (right > left && part.y > from)
            path.addRect(QRectF(left, from, right - left, part.y - from));
        return path;
    };
    QPainterPath shown;
    shown.addRect(QRectF(0, top, width, bottom - top));
    if (page < m_Pages)
        for (const SBand& part : m_PageBands[index + 1])
            shown = shown.united(band(part, bottom));
    for (const SBand& part : m_PageBands[index])
        shown = shown.subtracted(band(part, top));
    // One outline, with no edge left where the parts touch.
    return shown.simplified();
}

int RichPrint::PageOfTop(double y) const
{
    const auto after = std::upper_bound(m_PageTops.begin(), m_PageTops.end(), y);
    return std::max(1, static_cast<int>(after - m_PageTops.begin()));
}

int RichPrint::PageOfBottom(double y) const
{
    const auto at = std::lower_bound(m_PageTops.begin(), m_PageTops.end(), y);
    return std::max(1, static_cast<int>(at - m_PageTops.begin()));
}

std::vector<SPrintedPiece> RichPrint::PrintedPieces() const
{
    std::vector<SPrintedPiece> printed;
    if (m_Pages < 1)
        return printed;
    printed.reserve(m_Pieces.size());
    for (const SPiece& piece : m_Pieces)
    {
        SPrintedPiece one = piece.printed;
        one.topPage = PageOfTop(piece.top);
        one.bottomPage = std::max(one.topPage, PageOfBottom(piece.bottom));
        one.tallerThanPage = piece.bottom - piece.top > m_PageHeight;
        printed.push_back(one);
    }
    return printed;
}

void RichPrint::DrawPage(QPainter& painter, const QPageLayout& paper, double resolution, int page,
                         bool showMargins, double screenDpi)
{
    const QRectF body = BodyRect(paper, resolution);
    if (showMargins)
    {
        painter.save();
        QPen pen(Qt::gray);
        pen.setStyle(Qt::DotLine);
        pen.setWidthF(0);
        painter.setPen(pen);
        painter.drawRect(body);
        painter.restore();
    }
    if (!m_Layout || page < 1 || page > m_Pages)
        return;
    const double scale = resolution / m_LayoutDpi * m_Fit;
    const double top = m_PageTops[static_cast<std::size_t>(page - 1)];
    const QPainterPath view = ShownPart(page);
    QTransform toPage;
    toPage.translate(body.left(), body.top());
    toPage.scale(scale, scale);
    toPage.translate(0, -top);
    painter.save();
    ShownTextOnly shownOnly(painter, toPage.map(view), screenDpi > 0 ? screenDpi / resolution : 0.0);
    {
        QPainter onPage(&shownOnly);
        // A picture drawn at another size than its own (a chart shrunk to fit the page, every picture in the
        // preview) is resampled smoothly: dropping rows and columns of its pixels would break its strokes.
        onPage.setRenderHint(QPainter::SmoothPixmapTransform);
        onPage.setTransform(toPage);
        onPage.setClipPath(view);
        QAbstractTextDocumentLayout::PaintContext context;
        context.clip = view.boundingRect();
        context.palette.setColor(QPalette::Text, Qt::black);
        m_Layout->documentLayout()->draw(&onPage, context);
    }
    painter.restore();
}

bool RichPrint::PrintPages(QPrinter& printer, int from, int to, const std::string& title)
{
    if (m_Pages < 1)
        return false;
    from = std::clamp(from, 1, m_Pages);
    to = std::clamp(to, from, m_Pages);
    printer.setDocName(ToQString(title));
    printer.setFullPage(true);
    // The printer makes the copies itself where it can; otherwise each copy is printed here.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    const bool collate = printer.collateCopies();
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    bool first = true;
    const auto printOne = [&](int page)
    {
        if (!first && !printer.newPage())
            return false;
        first = false;
        DrawPage(painter, printer.pageLayout(), printer.resolution(), page);
        return true;
    };
    bool ok = true;
    if (collate)
    {
        for (int c = 0; c < copies && ok; ++c)
            for (int page = from; page <= to && ok; ++page)
                ok = printOne(page);
    }
    else
    {
        for (int page = from; page <= to && ok; ++page)
            for (int c = 0; c < copies && ok; ++c)
                ok = printOne(page);
    }
    return painter.end() && ok;
}

void RichPrint::RenderPreview(QPrinter& printer, double screenDpi)
{
    QPainter painter(&printer);
    for (int page = 1; page <= m_Pages; ++page)
    {
        if (page > 1)
            printer.newPage();
        DrawPage(painter, printer.pageLayout(), printer.resolution(), page, true, screenDpi);
    }
}

lf::RtfPictureSource RtfPicturesOf(std::vector<QImage> hotspotImages)
{
    return [images = std::move(hotspotImages)](const SRichItem& item)
    {
        SRtfPicture picture;
        QImage image;
        if (item.styleNo == kRichStyleHotspot)
        {
            if (item.imageIndex >= 0 && item.imageIndex < static_cast<int>(images.size()))
                image = images[static_cast<std::size_t>(item.imageIndex)];
        }
        else if (item.IsPicture())
        {
            image.loadFromData(reinterpret_cast<const uchar*>(item.picture.data.data()),
                               static_cast<int>(item.picture.data.size()));
        }
        if (image.isNull())
            return picture;
        picture.png = PngOf(image);
        picture.width = item.width > 0 && item.height > 0 ? item.width : image.width();
        picture.height = item.width > 0 && item.height > 0 ? item.height : image.height();
        return picture;
    };
}

} // namespace lf::qt
