/*
 * Shows a RichDocument in a read-only QTextEdit. Redraw converts the model into the Qt document
 * with RichToTextDocument and keeps the returned item spans, which TopLevelTable, ItemRect and
 * RepaintCell use to turn item numbers into text positions. Hit testing starts with a fuzzy layout
 * hit in NearestPosition; CharAt then checks the real box of a character, and CellAt checks the
 * table's rectangle. HitTest, the hover highlight, tooltips and link clicks are all built on
 * these. Each public call that draws again first calls the virtual SyncModel, so a subclass can
 * read its edits back into the model beforehand.
 */
#include "platform/qt/RichView.h"

#include "platform/qt/QtText.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextTable>
#include <QToolTip>

#include <algorithm>

namespace lf::qt
{

namespace
{

// Cell and table rectangles in document coordinates, taken from the laid-out blocks inside them
// (Qt's frame rectangle of a table is off by the position of its first cell).
QRectF FrameRect(QAbstractTextDocumentLayout* layout, QTextFrame* frame);

// Unites the bounding rectangles of every block and nested frame in the cell, going through
// FrameRect for a nested table; a cell with nothing laid out gives a null rectangle.
QRectF CellContentRect(QAbstractTextDocumentLayout* layout, const QTextTableCell& cell)
{
    QRectF rect;
    for (auto it = cell.begin(); !it.atEnd(); ++it)
    {
        const QRectF part = it.currentFrame() ? FrameRect(layout, it.currentFrame())
                                              : layout->blockBoundingRect(it.currentBlock());
        // The first part seeds the rectangle, so the result does not reach back to the origin.
        rect = rect.isNull() ? part : rect.united(part);
    }
    return rect;
}

// The row's top and bottom come from every cell of the row, so all cells in a row share one
// height; the left and right edges come from this cell's own content. All sides grow by the cell
// padding. Example: column tops 10 and 12, bottoms 30 and 50, padding 2 give top 8 and bottom 52
// for each cell of the row.
QRectF CellRectOf(QAbstractTextDocumentLayout* layout, const QTextTable& table, int row, int col)
{
    const qreal padding = table.format().cellPadding();
    qreal top = 0, bottom = 0;
    for (int c = 0; c < table.columns(); ++c)
    {
        const QRectF rect = CellContentRect(layout, table.cellAt(row, c));
        // Column 0 seeds the minimum and maximum that the other columns narrow or widen.
        top = c == 0 ? rect.top() : std::min(top, rect.top());
        bottom = c == 0 ? rect.bottom() : std::max(bottom, rect.bottom());
    }
    const QRectF own = CellContentRect(layout, table.cellAt(row, col));
    return QRectF(QPointF(own.left() - padding, top - padding),
                  QPointF(own.right() + padding, bottom + padding));
}

// Any frame other than a table keeps Qt's own bounding rectangle. A table is the union of its cell
// rectangles, widened on each side by border plus cell spacing; for example, border 1 and spacing
// 2 move each edge 3 pixels out.
QRectF FrameRect(QAbstractTextDocumentLayout* layout, QTextFrame* frame)
{
    auto* table = qobject_cast<QTextTable*>(frame);
    if (!table)
        return layout->frameBoundingRect(frame);
    QRectF rect;
    for (int row = 0; row < table->rows(); ++row)
        for (int col = 0; col < table->columns(); ++col)
            rect = rect.united(CellRectOf(layout, *table, row, col));
    const QTextTableFormat format = table->format();
    const qreal edge = format.border() + format.cellSpacing();
    return rect.adjusted(-edge, -edge, edge, edge);
}

} // namespace

RichView::RichView(QWidget* parent) : QTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    setUndoRedoEnabled(false);
    // Tracking on both the widget and the viewport makes move events arrive with no button held,
    // which the hover highlight needs.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // One wheel or arrow step equals the step unit that VScrollPos and SetVScrollPos count in.
    verticalScrollBar()->setSingleStep(kRichScrollStep);
    // Only the view's own document exists here, so it gets the default sheet before the first
    // drawing.
    m_Doc->styles = RichStyleSheet::Default();
    Redraw();
}

RichView::~RichView() = default;

RichDocument& RichView::Document()
{
    SyncModel();
    return *m_Doc;
}

// The model is synced before the switch, so pending edits land in the document shown until now.
void RichView::Bind(RichDocument* doc)
{
    SyncModel();
    m_Doc = doc ? doc : &m_OwnDoc;
    Redraw();
}

void RichView::UseStyleSheet(const RichStyleSheet* sheet)
{
    SyncModel();
    m_Sheet = sheet;
    Redraw();
}

void RichView::Format()
{
    SyncModel();
    Redraw();
}

// Draws the whole model again. m_DrawCount tells a subclass whether data it derived belongs to the
// current drawing. m_Formatting marks changes made by the drawing itself, so the editor's change
// handler ignores them. Old positions mean nothing in new content, so the hover state and extra
// selections are dropped.
void RichView::Redraw()
{
    ++m_DrawCount;
    m_Formatting = true;
    m_HoverStart = -1;
    setExtraSelections({});
    const int scroll = verticalScrollBar()->value();
    const bool undo = document()->isUndoRedoEnabled();
    // With undo off during the conversion, loading new content is not itself an undoable step; the
    // earlier setting is restored afterwards.
    document()->setUndoRedoEnabled(false); // a new content starts a new history
    m_Spans = RichToTextDocument(*m_Doc, *document(), m_Options, m_Sheet);
    document()->setUndoRedoEnabled(undo);
    m_SpansStale = false;
    QPalette colours = viewport()->palette();
    // A colour background only applies when the view asks for a colour and one is set; otherwise
    // the base is white. Text is always black.
    const bool coloured = m_Doc->view.background == RichBackground::Color && m_Doc->view.color != kNoColor;
    const QColor base = coloured ? ToQColor(m_Doc->view.color) : QColor(255, 255, 255);
    // The palette is only changed when base or text colour differs from what is already set.
    if (colours.color(QPalette::Base) != base || colours.color(QPalette::Text) != QColor(0, 0, 0))
    {
        colours.setColor(QPalette::Base, base);
        colours.setColor(QPalette::Text, QColor(0, 0, 0));
        viewport()->setPalette(colours);
    }
    // New content may be shorter, so the saved position is held at the new maximum.
    verticalScrollBar()->setValue(std::min(scroll, verticalScrollBar()->maximum()));
    m_Formatting = false;
}

QTextTable* RichView::TopLevelTable(int item) const
{
    // An editor reads its edits back first, so item numbers are those of the document now.
    const_cast<RichView*>(this)->SyncModel();
    // Spans that are stale, or an item number outside them, give no table.
    if (m_SpansStale || item < 0 || item >= static_cast<int>(m_Spans.size()))
        return nullptr;
    const int start = m_Spans[item].start;
    QTextCursor cursor(document());
    // One past the span start is the first position inside a table that starts there; it is held
    // at the last valid position.
    cursor.setPosition(std::min(start + 1, document()->characterCount() - 1));
    // The innermost table at that position may be nested in a cell, so the walk climbs through
    // parent frames until it meets the table whose frame starts exactly at the span start. Any
    // other item gives null.
    for (QTextTable* table = cursor.currentTable(); table;)
    {
        if (table->firstPosition() - 1 == start)
            return table;
        QTextFrame* parent = table->parentFrame();
        table = nullptr;
        for (; parent && !table; parent = parent->parentFrame())
            table = qobject_cast<QTextTable*>(parent);
    }
    return nullptr;
}

// Needs the item to be a table both in the model and in the drawing, and the cell to exist in
// both. Only that cell is rewritten, with the override sheet when one is set.
void RichView::RepaintCell(int table, int row, int col)
{
    SyncModel();
    QTextTable* drawn = TopLevelTable(table);
    if (!drawn || table >= m_Doc->ItemCount() || !m_Doc->content.items[table].IsTable())
        return;
    const RichTable& model = *m_Doc->content.items[table].table;
    if (row < 0 || col < 0 || row >= model.RowCount() || col >= model.ColCount() || row >= drawn->rows() ||
        col >= drawn->columns())
        return;
    m_Formatting = true;
    const int before = document()->characterCount();
    RedrawCell(*drawn, row, col, model.Cell(row, col), m_Sheet ? *m_Sheet : m_Doc->styles, m_Options);
    // The cell's change in length moves the end of this table's span and both ends of every later
    // span. Example: a cell that grows by 5 characters adds 5 to this end and to every later start
    // and end.
    const int delta = document()->characterCount() - before;
    if (delta != 0)
    {
        m_Spans[table].end += delta;
        for (std::size_t i = static_cast<std::size_t>(table) + 1; i < m_Spans.size(); ++i)
        {
            m_Spans[i].start += delta;
            m_Spans[i].end += delta;
        }
    }
    // A cell rewrite is not a user edit, so no undo history is kept across it.
    document()->clearUndoRedoStacks();
    m_Formatting = false;
    viewport()->update();
}

void RichView::SetZoomStep(int step)
{
    // An unchanged step returns without syncing or drawing.
    if (step == m_Options.zoomStep)
        return;
    SyncModel();
    m_Options.zoomStep = step;
    Redraw();
}

void RichView::SetHotspotImages(std::vector<QImage> images)
{
    SetHotspotPictures(HotspotPicturesOf(std::move(images)));
}

void RichView::SetHotspotPictures(HotspotPictures pictures)
{
    SyncModel();
    m_Options.hotspotImages = std::move(pictures);
    Redraw();
}

int RichView::NearestPosition(QPoint viewportPos) const
{
    // Scroll offsets turn viewport coordinates into document coordinates. A fuzzy hit gives the
    // nearest position even for a point beside the text.
    const QPointF docPos =
        QPointF(viewportPos) + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    return document()->documentLayout()->hitTest(docPos, Qt::FuzzyHit);
}

QTextTableCell RichView::CellAt(QPoint viewportPos) const
{
    const int fuzzy = NearestPosition(viewportPos);
    if (fuzzy < 0)
        return {};
    QTextCursor probe(document());
    probe.setPosition(fuzzy);
    QTextTable* table = probe.currentTable();
    const QPointF docPos =
        QPointF(viewportPos) + QPointF(horizontalScrollBar()->value(), verticalScrollBar()->value());
    // A fuzzy hit can land in a table for a point outside it, so the table's rectangle must also
    // hold the point.
    if (!table || !FrameRect(document()->documentLayout(), table).contains(docPos))
        return {};
    return table->cellAt(fuzzy);
}

// Returns the character whose box holds the point. With nearestInCell, a point inside a table cell
// that holds no character falls back to a neighbouring character of that same cell. A failed
// search leaves position at -1.
RichView::SCharHit RichView::CharAt(QPoint viewportPos, bool nearestInCell) const
{
    SCharHit hit;
    const int fuzzy = NearestPosition(viewportPos);
    if (fuzzy < 0)
        return hit;
    QTextCursor probe(document());
    // The character under the point is the one after or the one before the nearest caret position.
    for (const int position : {fuzzy, fuzzy - 1})
    {
        // The last position of the document and the separator at the end of each block are not
        // characters that can be hit.
        if (position < 0 || position >= document()->characterCount() - 1)
            continue;
        const QTextBlock block = document()->findBlock(position);
        if (position >= block.position() + block.length() - 1)
            continue; // the block's end
        probe.setPosition(position);
        const QRect caret = cursorRect(probe);
        probe.setPosition(position + 1);
        // Qt gives the format of the character before the cursor, so the cursor is set one past
        // the probed character.
        const QTextCharFormat format = probe.charFormat(); // of the character before the cursor
        const QRect next = cursorRect(probe);
        qreal right = next.left();
        // When the next caret is on another line or not to the right, the box width comes from the
        // image's width or the font's advance for the character.
        if (next.top() != caret.top() || right <= caret.left())
        {
            const QChar ch = document()->characterAt(position);
            right =
                caret.left() + (format.isImageFormat() ? format.toImageFormat().width()
                                                       : QFontMetricsF(format.font()).horizontalAdvance(ch));
        }
        // One is added because a QRect's bottom is inclusive.
        const QRectF box(QPointF(caret.left(), caret.top()), QPointF(right, caret.bottom() + 1));
        if (box.contains(viewportPos))
        {
            hit.position = position;
            hit.format = format;
            return hit;
        }
    }
    if (nearestInCell)
    {
        // Within a cell the nearest item counts, so a click anywhere in a cell names one.
        probe.setPosition(fuzzy);
        QTextTable* table = probe.currentTable();
        for (const int position : {fuzzy, fuzzy - 1})
        {
            if (!table || position < 0)
                continue;
            QTextCursor other(document());
            other.setPosition(position);
            // The fallback position must lie in the same table and the same cell as the fuzzy hit.
            if (other.currentTable() != table || table->cellAt(position) != table->cellAt(fuzzy))
                continue;
            const QTextBlock block = document()->findBlock(position);
            if (position >= block.position() + block.length() - 1)
                continue;
            other.setPosition(position + 1);
            hit.position = position;
            hit.format = other.charFormat();
            return hit;
        }
    }
    return hit;
}

// Reads the item number stamped on the drawn character; the position is unused here and kept for
// subclasses.
int RichView::ItemIndexAt(int, const QTextCharFormat& format) const
{
    return format.intProperty(richprop::ItemIndex);
}

int RichView::TableIndexOf(const QTextTable& table) const
{
    return table.format().intProperty(richprop::ItemIndex);
}

SRichHit RichView::HitTest(QPoint viewportPos) const
{
    SRichHit hit;
    const QTextTableCell cell = CellAt(viewportPos);
    if (cell.isValid())
    {
        QTextCursor probe(document());
        probe.setPosition(cell.firstPosition());
        // The table is the innermost one at the cell's first position, so a nested table reports
        // its own number.
        hit.table = TableIndexOf(*probe.currentTable());
        hit.row = cell.row();
        hit.col = cell.column();
    }
    const SCharHit ch = CharAt(viewportPos, hit.InCell());
    // Without an item number on the character, only the cell fields are filled in.
    if (ch.position < 0 || !ch.format.hasProperty(richprop::ItemIndex))
        return hit;
    hit.item = ItemIndexAt(ch.position, ch.format);
    hit.tag = ToStdString(ch.format.property(richprop::Tag).toString());
    hit.link = ch.format.isAnchor();
    return hit;
}

// A table's rectangle comes from its laid-out cells. Any other item spans the caret rectangles at
// its start and end, which are in viewport coordinates and so are moved by the scroll offset. The
// right edge is one pixel left of the end caret.
QRect RichView::ItemRect(int item) const
{
    const_cast<RichView*>(this)->SyncModel();
    if (m_SpansStale || item < 0 || item >= static_cast<int>(m_Spans.size()))
        return {};
    const QPoint scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    if (QTextTable* table = TopLevelTable(item))
        return FrameRect(document()->documentLayout(), table).toAlignedRect();
    const SRichItemSpan span = m_Spans[item];
    QTextCursor cursor(document());
    cursor.setPosition(span.start);
    const QRect first = cursorRect(cursor);
    cursor.setPosition(span.end);
    const QRect last = cursorRect(cursor);
    const QRect rect(
        QPoint(std::min(first.left(), last.left()), std::min(first.top(), last.top())),
        QPoint(std::max(first.left(), last.left()) - 1, std::max(first.bottom(), last.bottom())));
    return rect.translated(scroll);
}

QRect RichView::CellRect(int table, int row, int col) const
{
    QTextTable* drawn = TopLevelTable(table);
    if (!drawn || row < 0 || col < 0 || row >= drawn->rows() || col >= drawn->columns())
        return {};
    return CellRectOf(document()->documentLayout(), *drawn, row, col).toAlignedRect();
}

bool RichView::IsVScrollBarVisible() const
{
    // A hidden widget never shows its bar, so a positive maximum stands in for it.
    return verticalScrollBar()->isVisible() || (verticalScrollBar()->maximum() > 0 && !isVisible());
}

int RichView::VScrollPos() const
{
    // The last step may be a part step: at the bottom the position is the maximum.
    const QScrollBar* bar = verticalScrollBar();
    // Example: a maximum of 95 pixels gives VScrollMax 10. A value of 95 reports 10, not 95 / 10 =
    // 9.
    return bar->value() >= bar->maximum() ? VScrollMax() : bar->value() / kRichScrollStep;
}

void RichView::SetVScrollPos(int steps)
{
    QScrollBar* bar = verticalScrollBar();
    // Negative steps count as 0. Example: 12 steps with a maximum of 95 asks for 120 pixels, which
    // is held at 95.
    bar->setValue(std::min(std::max(steps, 0) * kRichScrollStep, bar->maximum()));
}

int RichView::VScrollMax() const
{
    // Rounds up: a maximum of 95 gives 10 steps, and 0 gives 0.
    return (verticalScrollBar()->maximum() + kRichScrollStep - 1) / kRichScrollStep;
}

int RichView::ClientHeight() const
{
    return viewport()->height();
}

int RichView::DocumentHeight() const
{
    return static_cast<int>(document()->documentLayout()->documentSize().height());
}

void RichView::mousePressEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    emit RVMouseDown(event->button(), event->modifiers(), pos);
    const SCharHit hit = CharAt(pos, false);
    // The link under the press is remembered, so a click counts only when it ends on the same
    // link.
    m_PressedLink = hit.position >= 0 && hit.format.isAnchor() ? hit.format.anchorHref() : QString();
    QTextEdit::mousePressEvent(event);
}

void RichView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint pos = event->position().toPoint();
    emit RVMouseUp(event->button(), event->modifiers(), pos);
    // Qt handles the release first. Jump is only sent for the left button, when press and release
    // fall on the same non-empty href, and only while the view is read-only.
    QTextEdit::mouseReleaseEvent(event);
    const SCharHit hit = CharAt(pos, false);
    const QString link = hit.position >= 0 && hit.format.isAnchor() ? hit.format.anchorHref() : QString();
    if (event->button() == Qt::LeftButton && !link.isEmpty() && link == m_PressedLink && isReadOnly())
        emit Jump(link);
    // Each release clears the pressed link, so the next press starts afresh.
    m_PressedLink.clear();
}

void RichView::mouseMoveEvent(QMouseEvent* event)
{
    QTextEdit::mouseMoveEvent(event);
    // While a button is held, for example during a drag selection, the hover highlight stays as it
    // is.
    if (event->buttons() == Qt::NoButton)
        SetHover(CharAt(event->position().toPoint(), false));
}

void RichView::leaveEvent(QEvent* event)
{
    SetHover({});
    QTextEdit::leaveEvent(event);
}

// The highlighted run is every fragment of the hit's block that carries the hit's item number and
// is an anchor, from the first such start to the last such end. Only that one block is searched.
void RichView::SetHover(const SCharHit& hit)
{
    // The hover look: a hyperlink run or hot picture under the mouse is drawn highlighted.
    int start = -1, end = -1;
    if (hit.position >= 0 && hit.format.isAnchor())
    {
        const QTextBlock block = document()->findBlock(hit.position);
        const QVariant index = hit.format.property(richprop::ItemIndex);
        for (auto it = block.begin(); !it.atEnd(); ++it)
        {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().property(richprop::ItemIndex) != index ||
                !fragment.charFormat().isAnchor())
                continue;
            start = start < 0 ? fragment.position() : std::min(start, fragment.position());
            end = std::max(end, fragment.position() + fragment.length());
        }
    }
    // The same run under the mouse again changes nothing. Redraw sets the cached start back to -1,
    // so after a drawing the run is built again.
    if (start == m_HoverStart)
        return;
    m_HoverStart = start;
    if (start < 0)
    {
        // The plain pointer is an arrow in a read-only view and an I-beam in an editor.
        viewport()->setCursor(isReadOnly() ? Qt::ArrowCursor : Qt::IBeamCursor);
        setExtraSelections({});
        return;
    }
    viewport()->setCursor(Qt::PointingHandCursor);
    QTextEdit::ExtraSelection selection;
    selection.cursor = QTextCursor(document());
    selection.cursor.setPosition(start);
    selection.cursor.setPosition(end, QTextCursor::KeepAnchor);
    // Pictures get a translucent blue background; text turns red and underlined.
    if (hit.format.isImageFormat())
        selection.format.setBackground(QColor(0x66, 0x99, 0xFF, 90));
    else
    {
        selection.format.setForeground(QColor(0xD0, 0x00, 0x00));
        selection.format.setFontUnderline(true);
    }
    setExtraSelections({selection});
}

bool RichView::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::ToolTip)
    {
        // Hints: a hyperlink's target, else the hint of the cell under the mouse.
        auto* help = static_cast<QHelpEvent*>(event);
        // The hint is the item's tag, else a link's href, else the hint of the cell under the
        // mouse. An empty result hides any showing tip, and the event is taken in every case.
        const SCharHit hit = CharAt(help->pos(), false);
        QString text;
        // An item's hint is its tag: the target of a linked run or of a hot picture.
        if (hit.position >= 0)
            text = hit.format.property(richprop::Tag).toString();
        if (text.isEmpty() && hit.position >= 0 && hit.format.isAnchor())
            text = hit.format.anchorHref();
        if (const QTextTableCell cell = CellAt(help->pos()); text.isEmpty() && cell.isValid())
            text = cell.format().property(richprop::CellHint).toString();
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport());
        return true;
    }
    return QTextEdit::viewportEvent(event);
}

} // namespace lf::qt
