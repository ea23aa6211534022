/*
 * Converts between the program's rich documents (items, a style sheet, tables) and Qt text
 * documents, in both directions. Builder writes items at a cursor as blocks, text runs, image
 * resources, tables and border frames, and tags every Qt format with richprop properties: item
 * index, style numbers, tag, picture bytes, table settings. Reader walks the frames and blocks of
 * a Qt document and rebuilds items from those tags, comparing each Qt format with the look its
 * style number would give and adding a style to the sheet when they differ. Both sides can record
 * where each top-level item stands in the Qt document (spans, places), and the free functions at
 * the end wrap them for whole documents, insertions at a cursor and single table cells.
 */
#include "platform/qt/RichTextConvert.h"

#include "platform/qt/Pictures.h"
#include "platform/qt/QtText.h"

#include <QCryptographicHash>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <set>

namespace lf::qt
{

namespace
{

// Packs red into the low byte, green into the next and blue into the third, dropping alpha;
// QColor(255, 128, 0) gives 0x0080FF.
RichColor FromQColor(const QColor& color)
{
    return static_cast<RichColor>(color.red()) | (static_cast<RichColor>(color.green()) << 8) |
           (static_cast<RichColor>(color.blue()) << 16);
}

const SRichParaStyle& ParaStyleAt(const RichStyleSheet& sheet, int no)
{
    // Function-local static, so the reference returned stays valid even when the sheet has no
    // paragraph style at all.
    static const SRichParaStyle fallback;
    // A number the sheet does not hold falls back to the sheet's first paragraph style, and to a
    // default style only when the sheet is empty.
    if (sheet.HasParaStyle(no))
        return sheet.paraStyles[no];
    return sheet.paraStyles.empty() ? fallback : sheet.paraStyles.front();
}

// The look of a text style as Qt draws it, zoom included.
struct STextLook
{
    QString family;
    qreal size = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color;
    QColor back; // invalid: none
    RichSubSuper subSuper = RichSubSuper::Normal;
    bool jump = false;
};

// Turns a stored text style into what Qt is asked to draw. The point size is the style's size plus
// the zoom step, never below 1: size 10 at step -3 draws at 7, and size 2 at step -5 at 1.
STextLook LookOf(const SRichTextStyle& style, int zoomStep)
{
    STextLook look;
    look.family = ToQString(style.fontName);
    look.size = std::max(1, style.size + zoomStep);
    look.bold = style.bold;
    look.italic = style.italic;
    look.underline = style.underline;
    look.strikeOut = style.strikeOut;
    look.color = ToQColor(style.color);
    // kNoColor leaves the background colour invalid, which CharFormatOf reads as "no background".
    if (style.backColor != kNoColor)
        look.back = ToQColor(style.backColor);
    look.subSuper = style.subSuper;
    look.jump = style.jump;
    return look;
}

// Sets every font property explicitly, so a run drawn with this format does not inherit family,
// weight or colour from the block or the document default.
QTextCharFormat CharFormatOf(const STextLook& look)
{
    QTextCharFormat format;
    format.setFontFamilies(QStringList{look.family});
    format.setFontPointSize(look.size);
    format.setFontWeight(look.bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(look.italic);
    format.setFontUnderline(look.underline);
    format.setFontStrikeOut(look.strikeOut);
    format.setForeground(look.color);
    if (look.back.isValid())
        format.setBackground(look.back);
    if (look.subSuper == RichSubSuper::Super)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (look.subSuper == RichSubSuper::Sub)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    // Only the anchor flag is set here; TextFormat adds the href from the item's tag.
    if (look.jump)
        format.setAnchor(true);
    return format;
}

// The look a run shows in a Qt format; what the format does not say stays as in the base look.
STextLook LookOf(const QTextCharFormat& format, const STextLook& base)
{
    // Starts from the base look and overrides only the properties the format actually carries.
    STextLook look = base;
    // The family list is checked before the single family property, and only the first family of
    // the list is taken.
    if (format.hasProperty(QTextFormat::FontFamilies))
    {
        const QStringList families = format.fontFamilies().toStringList();
        if (!families.isEmpty())
            look.family = families.front();
    }
    else if (format.hasProperty(QTextFormat::FontFamily))
        look.family = format.font().family();
    if (format.hasProperty(QTextFormat::FontPointSize))
        look.size = format.fontPointSize();
    if (format.hasProperty(QTextFormat::FontWeight))
        look.bold = format.fontWeight() > QFont::Medium;
    if (format.hasProperty(QTextFormat::FontItalic))
        look.italic = format.fontItalic();
    if (format.hasProperty(QTextFormat::FontUnderline) || format.hasProperty(QTextFormat::TextUnderlineStyle))
        look.underline = format.fontUnderline();
    if (format.hasProperty(QTextFormat::FontStrikeOut))
        look.strikeOut = format.fontStrikeOut();
    // A foreground with NoBrush is ignored and keeps the base colour.
    if (format.hasProperty(QTextFormat::ForegroundBrush) && format.foreground().style() != Qt::NoBrush)
        look.color = format.foreground().color();
    // A background that is present but has NoBrush means an explicitly empty background, shown as
    // an invalid colour.
    if (format.hasProperty(QTextFormat::BackgroundBrush))
        look.back = format.background().style() == Qt::NoBrush ? QColor() : format.background().color();
    if (format.hasProperty(QTextFormat::TextVerticalAlignment))
    {
        const auto align = format.verticalAlignment();
        // Any other vertical alignment, such as middle, reads as normal text.
        look.subSuper = align == QTextCharFormat::AlignSuperScript ? RichSubSuper::Super
                        : align == QTextCharFormat::AlignSubScript ? RichSubSuper::Sub
                                                                   : RichSubSuper::Normal;
    }
    if (format.hasProperty(QTextFormat::IsAnchor))
        look.jump = format.isAnchor();
    return look;
}

// A width keeps its unit in its sign: positive is fixed pixels, negative a percentage (-50 becomes
// 50 %), and zero leaves the width to Qt.
QTextLength LengthOf(int bestWidth)
{
    if (bestWidth > 0)
        return QTextLength(QTextLength::FixedLength, bestWidth);
    if (bestWidth < 0)
        return QTextLength(QTextLength::PercentageLength, -bestWidth);
    return QTextLength(QTextLength::VariableLength, 0);
}

// Raised maps to Outset and Lowered to Inset; Color and Flat fall through to Solid.
QTextFrameFormat::BorderStyle BorderStyleOf(RichTableBorder border)
{
    switch (border)
    {
    case RichTableBorder::Raised:
        return QTextFrameFormat::BorderStyle_Outset;
    case RichTableBorder::Lowered:
        return QTextFrameFormat::BorderStyle_Inset;
    case RichTableBorder::Color:
    case RichTableBorder::Flat:
        break;
    }
    return QTextFrameFormat::BorderStyle_Solid;
}

// A white picture of at least 8 by 8 pixels, with a red frame and both diagonals drawn across it.
// It stands in for hotspot images that are missing and picture bytes that cannot be decoded.
QImage Placeholder(int width, int height)
{
    QImage image(std::max(width, 8), std::max(height, 8), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(255, 255, 255));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(200, 0, 0), 1));
    painter.drawRect(0, 0, image.width() - 1, image.height() - 1);
    painter.drawLine(0, 0, image.width() - 1, image.height() - 1);
    painter.drawLine(0, image.height() - 1, image.width() - 1, 0);
    return image;
}

// Builds drawn content at a cursor.
// A fixed-width column is at least as wide as the widest picture in it: a picture never spills into the
// next cell, as with the cells' own minimum width. Text still wraps inside the fixed width.
void FitFixedColumnsToPictures(QTextTable& table)
{
    QTextTableFormat format = table.format();
    QList<QTextLength> columns = format.columnWidthConstraints();
    bool changed = false;
    // Stops at whichever is shorter: the width constraints or the table's columns.
    for (int col = 0; col < columns.size() && col < table.columns(); ++col)
    {
        // Percentage and variable columns are left alone; only fixed widths are raised.
        if (columns[col].type() != QTextLength::FixedLength)
            continue;
        qreal widest = 0;
        for (int row = 0; row < table.rows(); ++row)
        {
            const QTextTableCell cell = table.cellAt(row, col);
            // Each child of the cell is visited; a nested frame gives an invalid current block,
            // which the isValid check below skips.
            for (QTextFrame::iterator it = cell.begin(); !it.atEnd(); ++it)
            {
                const QTextBlock block = it.currentBlock();
                for (QTextBlock::iterator part = block.begin(); block.isValid() && !part.atEnd(); ++part)
                {
                    const QTextCharFormat chars = part.fragment().charFormat();
                    // Image fragments count by the width set in their format, which ImageFormat
                    // makes equal to the resource's width.
                    if (chars.isImageFormat())
                        widest = std::max(widest, chars.toImageFormat().width());
                }
            }
        }
        // For example, a fixed column of 100 holding a picture 140 wide becomes a fixed column of
        // 140.
        if (widest > columns[col].rawValue())
        {
            columns[col] = QTextLength(QTextLength::FixedLength, widest);
            changed = true;
        }
    }
    // The table format is written back only when some column grew.
    if (changed)
    {
        format.setColumnWidthConstraints(columns);
        table.setFormat(format);
    }
}

// Writes rich items into a Qt document. The sheet, options and target are borrowed for the
// builder's lifetime; one character format per text style is made once, zoom applied, and hotspot
// resources are added at most once per image number by each builder.
class Builder
{
public:
    Builder(const RichStyleSheet& sheet, const SRichRenderOptions& options, QTextDocument& target)
        : m_Sheet(sheet), m_Options(options), m_Target(target)
    {
        m_TextFormats.reserve(sheet.textStyles.size());
        for (int no = 0; no < sheet.TextStyleCount(); ++no)
        {
            QTextCharFormat format = CharFormatOf(LookOf(sheet.textStyles[no], options.zoomStep));
            // The style number rides in the format, so Reader can find the style a run was drawn
            // with.
            format.setProperty(richprop::TextStyle, no);
            m_TextFormats.push_back(format);
        }
    }

    // claim: the cursor's empty block belongs to no item yet and takes the first paragraph.
    void Insert(QTextCursor& cursor, const RichContent& content, bool claim,
                std::vector<SRichItemSpan>* spans)
    {
        // fresh: the cursor stands in an empty block that the next paragraph takes over instead of
        // inserting a new block.
        bool fresh = claim;
        // The item after a table always opens a new paragraph, even without its newParagraph flag.
        bool afterTable = false;
        // The border frame still open and the paragraph style it stands for; following paragraphs
        // with the same style number share the one frame.
        QTextFrame* border = nullptr;
        int borderPara = -1;
        for (int i = 0; i < content.Count(); ++i)
        {
            const SRichItem& item = content.items[i];
            // The first item, a flagged item, a table and the item after a table each start a
            // paragraph.
            const bool startsParagraph = i == 0 || item.newParagraph || item.IsTable() || afterTable;
            afterTable = false;
            if (startsParagraph)
            {
                const SRichParaStyle& para = ParaStyleAt(m_Sheet, item.paraNo);
                // When inserting into existing text (no claim), the first paragraph joins the
                // cursor's block, so it never opens a frame there.
                const bool wantBorder = para.border != RichBorderStyle::None && (i > 0 || claim);
                // The frame closes when the next paragraph has no border or another paragraph
                // number. The cursor moves to the empty block Qt keeps after a frame, which the
                // next paragraph can then take, hence fresh.
                if (border && (!wantBorder || borderPara != item.paraNo))
                {
                    cursor.setPosition(border->lastPosition() + 1);
                    border = nullptr;
                    fresh = true;
                }
                if (wantBorder && !border)
                {
                    // Qt keeps a block in front of a frame; an empty one at the cursor is shrunk
                    // to zero height so it takes no room.
                    if (fresh)
                        MakeFiller(cursor);
                    // The cursor now stands in the frame's own empty first block.
                    border = cursor.insertFrame(BorderFormat(para, item.paraNo));
                    borderPara = item.paraNo;
                    fresh = true;
                }
            }
            // Table-kind items never go through the paragraph and text steps below.
            if (item.styleNo == kRichStyleTable)
            {
                const int start = cursor.position();
                // A table with no rows or no columns draws nothing but still records an empty
                // span, so there stays one span per item.
                if (item.IsTable() && item.table->RowCount() > 0 && item.table->ColCount() > 0)
                {
                    if (fresh)
                        MakeFiller(cursor);
                    QTextTable* table = InsertTable(cursor, item, i);
                    // The span covers the whole table, from the position just before its first
                    // cell to the one just after its last.
                    if (spans)
                        spans->push_back({table->firstPosition() - 1, table->lastPosition() + 1});
                    // Past the table Qt keeps an empty block, which the next paragraph takes over.
                    cursor.setPosition(table->lastPosition() + 1);
                    fresh = true;
                    afterTable = true;
                }
                else if (spans)
                    spans->push_back({start, start});
                continue;
            }
            if (startsParagraph)
            {
                // A fresh block gets the paragraph's formats in place. Otherwise a new block is
                // inserted, except for the first item without a claim, which continues the
                // cursor's block.
                if (fresh)
                {
                    cursor.setBlockFormat(BlockFormat(item.paraNo));
                    cursor.setBlockCharFormat(TextFormat(item, i));
                }
                else if (i > 0)
                    cursor.insertBlock(BlockFormat(item.paraNo), TextFormat(item, i));
                fresh = false;
            }
            else if (item.lineBreak)
                cursor.insertText(QString(QChar::LineSeparator), TextFormat(item, i));
            // Taken after any separator, so an item's span holds only its own text or picture.
            const int start = cursor.position();
            if (item.IsText())
            {
                QString text = ToQString(item.text);
                // Carriage returns and line feeds inside an item's text become spaces; only the
                // items' newParagraph and lineBreak flags make breaks.
                text.replace(QLatin1Char('\r'), QLatin1Char(' '))
                    .replace(QLatin1Char('\n'), QLatin1Char(' '));
                cursor.insertText(text, TextFormat(item, i));
            }
            else
                cursor.insertImage(ImageFormat(item, i));
            if (spans)
                spans->push_back({start, cursor.position()});
        }
    }

private:
    // Text items take their own style's format. Pictures, separators and unknown style numbers
    // take style 0's, and a sheet without text styles gives an empty format. Item index and
    // paragraph number are added in every case.
    QTextCharFormat TextFormat(const SRichItem& item, int index) const
    {
        QTextCharFormat format;
        if (item.IsText() && item.styleNo < static_cast<int>(m_TextFormats.size()))
            format = m_TextFormats[item.styleNo];
        else if (!m_TextFormats.empty())
            format = m_TextFormats.front();
        format.setProperty(richprop::ItemIndex, index);
        format.setProperty(richprop::ItemPara, item.paraNo);
        if (!item.tag.empty())
        {
            format.setProperty(richprop::Tag, ToQString(item.tag));
            // Only an anchor format (a jump style) turns the tag into the link target.
            if (format.isAnchor())
                format.setAnchorHref(ToQString(item.tag));
        }
        return format;
    }

    // The ParaStyle property set here is what marks a block as the program's own: Reader skips
    // empty blocks without it as fillers.
    QTextBlockFormat BlockFormat(int paraNo) const
    {
        const SRichParaStyle& para = ParaStyleAt(m_Sheet, paraNo);
        QTextBlockFormat format;
        format.setAlignment(AlignmentOf(para.align));
        if (para.backColor != kNoColor)
            format.setBackground(ToQColor(para.backColor));
        format.setProperty(richprop::ParaStyle, paraNo);
        return format;
    }

    // A border is at least 1 wide; Double gives a double line, every other border style a solid
    // one.
    static QTextFrameFormat BorderFormat(const SRichParaStyle& para, int paraNo)
    {
        QTextFrameFormat format;
        format.setBorder(std::max(para.borderWidth, 1));
        format.setBorderStyle(para.border == RichBorderStyle::Double ? QTextFrameFormat::BorderStyle_Double
                                                                     : QTextFrameFormat::BorderStyle_Solid);
        format.setBorderBrush(ToQColor(para.borderColor));
        if (para.backColor != kNoColor)
            format.setBackground(ToQColor(para.backColor));
        format.setPadding(2);
        format.setProperty(richprop::BorderFrame, paraNo);
        return format;
    }

    // An empty block that Qt keeps in front of a table or frame: it takes no room.
    static void MakeFiller(QTextCursor& cursor)
    {
        QTextBlockFormat format;
        // Zero fixed line height and no ParaStyle property, so it takes no room and Reader drops
        // it.
        format.setLineHeight(0, QTextBlockFormat::FixedHeight);
        cursor.setBlockFormat(format);
    }

    // Every field needed to rebuild the item is stored as a property; the Qt image name and size
    // only serve drawing.
    QTextImageFormat ImageFormat(const SRichItem& item, int index)
    {
        QTextImageFormat format;
        format.setProperty(richprop::ItemIndex, index);
        format.setProperty(richprop::ItemPara, item.paraNo);
        format.setProperty(richprop::ItemKind, item.styleNo);
        if (!item.tag.empty())
            format.setProperty(richprop::Tag, ToQString(item.tag));
        if (!item.name.empty())
            format.setProperty(richprop::ItemName, ToQString(item.name));
        // The stored alignment is kept as given; Qt gets an alignment only for middle, top and
        // bottom, baseline being its default.
        format.setProperty(richprop::PictureVAlign, static_cast<int>(item.vAlign));
        switch (item.vAlign)
        {
        case RichPictureAlign::Middle:
            format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            break;
        case RichPictureAlign::Top:
            format.setVerticalAlignment(QTextCharFormat::AlignTop);
            break;
        case RichPictureAlign::Bottom:
            format.setVerticalAlignment(QTextCharFormat::AlignBottom);
            break;
        case RichPictureAlign::Baseline:
            break;
        }
        // A hotspot names its resource by image number and shows its image at natural size, or a
        // 32 by 32 placeholder when the options give no picture for that number.
        if (item.styleNo == kRichStyleHotspot)
        {
            format.setProperty(richprop::ImageIndex, item.imageIndex);
            const QString name = QStringLiteral("lfimg:%1").arg(item.imageIndex);
            const QImage image =
                m_Options.hotspotImages ? m_Options.hotspotImages(item.imageIndex) : QImage();
            const bool known = !image.isNull();
            const QSize size = known ? image.size() : QSize(32, 32);
            // insert returns true only the first time a number is met, so each image is added once
            // per builder.
            if (m_HotspotsAdded.insert(item.imageIndex).second)
                m_Target.addResource(QTextDocument::ImageResource, QUrl(name),
                                     known ? image : Placeholder(32, 32));
            format.setName(name);
            format.setWidth(size.width());
            format.setHeight(size.height());
            return format;
        }
        // The picture's own bytes travel in the format, so Reader returns them unchanged instead
        // of re-encoding the drawn image.
        const QByteArray bytes(item.picture.data.data(), static_cast<qsizetype>(item.picture.data.size()));
        format.setProperty(richprop::PictureData, bytes);
        format.setProperty(richprop::PictureFormat, ToQString(item.picture.format));
        if (!item.source.empty())
            format.setProperty(richprop::PictureSource, ToQString(item.source));
        format.setProperty(richprop::PictureWidth, item.width);
        format.setProperty(richprop::PictureHeight, item.height);
        if (item.styleNo == kRichStyleHotPicture)
        {
            format.setAnchor(true);
            format.setAnchorHref(ToQString(item.tag));
        }
        // One resource per picture and display size, shared by equal pictures.
        const QByteArray key = QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
        // The name joins the MD5 hex of the bytes with the display size, so one picture shown at
        // two sizes gets two resources.
        const QString name =
            QStringLiteral("lfpic:%1:%2x%3").arg(QString::fromLatin1(key)).arg(item.width).arg(item.height);
        // An existing resource of that name in the target is reused, even one added by another
        // builder.
        QImage image = m_Target.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>();
        if (image.isNull())
        {
            image = QImage::fromData(bytes);
            // Bytes Qt cannot decode become a placeholder of the item's size, 32 for a side that
            // is not set.
            if (image.isNull())
                image = Placeholder(item.width > 0 ? item.width : 32, item.height > 0 ? item.height : 32);
            QSize size = image.size();
            // Both sides set are used as given; one side set scales the other to keep the aspect.
            // An image of 200 by 100 with width 50 gets height 100 × 50 / 200 = 25. With neither
            // set the natural size stays.
            if (item.width > 0 && item.height > 0)
                size = QSize(item.width, item.height);
            else if (item.width > 0)
                size =
                    QSize(item.width, std::max(1, image.height() * item.width / std::max(1, image.width())));
            else if (item.height > 0)
                size = QSize(std::max(1, image.width() * item.height / std::max(1, image.height())),
                             item.height);
            // The resource holds the picture already at its display size, so the format's width
            // and height below equal the resource's.
            if (size != image.size())
                image = image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            m_Target.addResource(QTextDocument::ImageResource, QUrl(name), image);
        }
        format.setName(name);
        format.setWidth(image.width());
        format.setHeight(image.height());
        return format;
    }

    QTextTable* InsertTable(QTextCursor& cursor, const SRichItem& item, int index)
    {
        const RichTable& table = *item.table;
        QTextTableFormat format;
        // Qt draws the outer border and the cell borders with one width and has one cell spacing.
        format.setBorder(std::max(table.borderWidth, table.cellBorderWidth));
        format.setBorderStyle(
            BorderStyleOf(table.borderWidth > 0 ? table.borderStyle : table.cellBorderStyle));
        format.setBorderBrush(QColor(160, 160, 160));
        // Only the horizontal spacing reaches Qt; the vertical one is kept in TableSettings for
        // the round trip.
        format.setCellSpacing(table.borderHSpacing);
        format.setCellPadding(table.cellPadding);
        format.setMargin(0);
        if (table.color != kNoColor)
            format.setBackground(ToQColor(table.color));
        if (table.bestWidth != 0)
            format.setWidth(LengthOf(table.bestWidth));
        QList<QTextLength> columns;
        bool anyColumn = false;
        for (int col = 0; col < table.ColCount(); ++col)
        {
            int width = 0;
            for (int row = 0; row < table.RowCount() && width == 0; ++row)
                width = table.Cell(row, col).bestWidth;
            anyColumn = anyColumn || width != 0;
            columns.push_back(LengthOf(width));
        }
        // Without any set width no constraints are given, and Qt sizes every column.
        if (anyColumn)
            format.setColumnWidthConstraints(columns);
        format.setProperty(richprop::ItemIndex, index);
        format.setProperty(richprop::ParaStyle, item.paraNo);
        if (!item.tag.empty())
            format.setProperty(richprop::Tag, ToQString(item.tag));
        if (!item.name.empty())
            format.setProperty(richprop::ItemName, ToQString(item.name));
        // Nine values in this order; Reader takes them only when the list has exactly nine.
        format.setProperty(
            richprop::TableSettings,
            QVariantList{table.bestWidth, table.borderWidth, table.cellBorderWidth, table.cellPadding,
                         table.borderVSpacing, table.borderHSpacing, static_cast<int>(table.borderStyle),
                         static_cast<int>(table.cellBorderStyle), static_cast<qlonglong>(table.color)});
        QTextTable* drawn = cursor.insertTable(table.RowCount(), table.ColCount(), format);
        for (int row = 0; row < table.RowCount(); ++row)
        {
            const auto& cells = table.rows[row];
            // A row with fewer cells than the table's columns leaves the rest empty.
            for (int col = 0; col < table.ColCount() && col < static_cast<int>(cells.size()); ++col)
            {
                QTextCursor inner = drawn->cellAt(row, col).firstCursorPosition();
                // claim is true, so the cell's empty first block takes the first paragraph. Spans
                // are not kept for cell content.
                Insert(inner, cells[col].content, true, nullptr);
                // Comes after the content, since filling the cell sets its first block's character
                // format, which holds the cell format.
                ApplyCellFormat(*drawn, row, col, cells[col]);
            }
        }
        // Run once all cells are filled, so every picture is known.
        FitFixedColumnsToPictures(*drawn);
        return drawn;
    }

public:
    // Qt keeps a cell's format in the character format of its first block, which also holds the
    // style of an empty first paragraph: the two are merged.
    static void ApplyCellFormat(QTextTable& table, int row, int col, const SRichCell& cell)
    {
        QTextTableCell drawn = table.cellAt(row, col);
        // The first block's character format is kept as the base, so the text style of an empty
        // first paragraph survives.
        QTextCharFormat format = drawn.firstCursorPosition().blockCharFormat();
        // An old background and hint are cleared first, so a cell redrawn without a colour or a
        // hint does not keep the previous one.
        format.clearProperty(QTextFormat::BackgroundBrush);
        format.clearProperty(richprop::CellHint);
        format.merge(CellFormat(cell));
        drawn.setFormat(format.toTableCellFormat());
    }

    // Default and Top both draw at the top in Qt; the CellVAlign property keeps which one it was.
    // CellColor is stored even when it is kNoColor.
    static QTextTableCellFormat CellFormat(const SRichCell& cell)
    {
        QTextTableCellFormat format;
        if (cell.color != kNoColor)
            format.setBackground(ToQColor(cell.color));
        switch (cell.vAlign)
        {
        case RichCellVAlign::Center:
            format.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            break;
        case RichCellVAlign::Bottom:
            format.setVerticalAlignment(QTextCharFormat::AlignBottom);
            break;
        case RichCellVAlign::Default:
        case RichCellVAlign::Top:
            format.setVerticalAlignment(QTextCharFormat::AlignTop);
            break;
        }
        format.setProperty(richprop::CellColor, static_cast<qlonglong>(cell.color));
        format.setProperty(richprop::CellVAlign, static_cast<int>(cell.vAlign));
        format.setProperty(richprop::CellWidth, cell.bestWidth);
        if (!cell.hint.empty())
            format.setProperty(richprop::CellHint, ToQString(cell.hint));
        return format;
    }

private:
    const RichStyleSheet& m_Sheet;
    const SRichRenderOptions& m_Options;
    QTextDocument& m_Target;
    std::vector<QTextCharFormat> m_TextFormats;
    std::set<int> m_HotspotsAdded; // image numbers whose picture the target document holds
};

// Reads drawn content back into items.
class Reader
{
public:
    // places is optional; the sheet is changed when a look matches none of its styles.
    Reader(const QTextDocument& in, RichStyleSheet& sheet, int zoomStep, std::vector<SRichItemPlace>* places)
        : m_In(in), m_Sheet(sheet), m_Zoom(zoomStep), m_Places(places)
    {
    }

    // Walks the children of a frame in document order. A table becomes one item. Any other frame,
    // such as a paragraph border, is flattened: its paragraphs read as top-level ones, and the
    // border comes back through their paragraph style.
    void ReadChildren(QTextFrame::iterator it, RichContent& out, std::vector<SRichItemSpan>* spans)
    {
        for (; !it.atEnd(); ++it)
        {
            if (QTextFrame* frame = it.currentFrame())
            {
                if (auto* table = qobject_cast<QTextTable*>(frame))
                {
                    if (m_Places)
                        m_Places->push_back(
                            {table->firstPosition() - 1, table->lastPosition() + 1, out.Count(), true});
                    out.items.push_back(ReadTable(*table));
                    if (spans)
                        spans->push_back({table->firstPosition() - 1, table->lastPosition() + 1});
                }
                else
                    ReadChildren(frame->begin(), out, spans);
            }
            else if (it.currentBlock().isValid())
                ReadBlock(it.currentBlock(), out, spans);
        }
    }

private:
    void ReadBlock(const QTextBlock& block, RichContent& out, std::vector<SRichItemSpan>* spans)
    {
        const QTextBlockFormat blockFormat = block.blockFormat();
        // Only blocks made by BlockFormat carry ParaStyle.
        const bool claimed = blockFormat.hasProperty(richprop::ParaStyle);
        // Length 1 is just the block separator, so the block is empty. An empty block of the
        // program's own becomes one empty text item; any other is dropped.
        if (block.length() <= 1)
        {
            if (!claimed)
                return; // a filler block around a table or frame
            SRichItem& item = out.items.emplace_back();
            item.paraNo = ParaStyleOf(blockFormat);
            QTextCharFormat format = block.charFormat();
            // In a cell's first block the character format is the cell's format, so its background
            // and alignment are not taken as the text's.
            if (format.objectType() == QTextFormat::TableCellObject)
            {
                // The first block of a cell: the cell's colour and alignment are not the text's.
                format.clearProperty(QTextFormat::BackgroundBrush);
                format.clearProperty(QTextFormat::TextVerticalAlignment);
            }
            item.styleNo = TextStyleOf(format);
            item.tag = ToStdString(format.property(richprop::Tag).toString());
            if (spans)
                spans->push_back({block.position(), block.position()});
            if (m_Places)
                m_Places->push_back({block.position(), block.position(), out.Count() - 1});
            return;
        }
        const int paraNo = ParaStyleOf(blockFormat);
        // first: no item of this block made yet. pendingBreak: a LineSeparator was met before the
        // next item.
        bool first = true;
        bool pendingBreak = false;
        // The text run that following text with the same style, tag and item index extends; reset
        // whenever something else intervenes.
        SRichItem* run = nullptr; // the text run being extended
        QVariant runIndex;
        // Adds an item at position with an empty span and place that endItem later closes. Items
        // after the first may keep their own paragraph number when the sheet has it; only the
        // first carries newParagraph.
        auto startItem = [&](int position, const QTextCharFormat& format) -> SRichItem&
        {
            SRichItem& item = out.items.emplace_back();
            item.paraNo = paraNo;
            if (!first && format.hasProperty(richprop::ItemPara) &&
                m_Sheet.HasParaStyle(format.intProperty(richprop::ItemPara)))
                item.paraNo = format.intProperty(richprop::ItemPara);
            item.newParagraph = first;
            item.lineBreak = pendingBreak && !first;
            first = false;
            pendingBreak = false;
            if (spans)
                spans->push_back({position, position});
            if (m_Places)
                m_Places->push_back({position, position, out.Count() - 1});
            return item;
        };
        auto endItem = [&](int position)
        {
            if (spans)
                spans->back().end = position;
            if (m_Places)
                m_Places->back().end = position;
        };
        for (auto fi = block.begin(); !fi.atEnd(); ++fi)
        {
            const QTextFragment fragment = fi.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QString text = fragment.text();
            // Each object replacement character is one picture item taking one position; a picture
            // also ends the current run.
            if (format.isImageFormat())
            {
                for (int k = 0; k < text.size(); ++k)
                {
                    if (text[k] != QChar::ObjectReplacementCharacter)
                        continue;
                    SRichItem& item = startItem(fragment.position() + k, format);
                    ReadPicture(format.toImageFormat(), item);
                    endItem(fragment.position() + k + 1);
                    run = nullptr;
                }
                continue;
            }
            const int styleNo = TextStyleOf(format);
            const std::string tag = ToStdString(format.property(richprop::Tag).toString());
            const QVariant index = format.property(richprop::ItemIndex);
            qsizetype from = 0;
            // Splits the fragment at LineSeparator and object replacement characters; text between
            // two of them is added to the run or starts a new item.
            while (from <= text.size())
            {
                qsizetype to = from;
                while (to < text.size() && text[to] != QChar::LineSeparator &&
                       text[to] != QChar::ObjectReplacementCharacter)
                    ++to;
                if (to > from)
                {
                    const int position = fragment.position() + static_cast<int>(from);
                    // Text extends the previous run only when style, tag and item index all match,
                    // so two source items of the same style stay separate because their indexes
                    // differ.
                    if (!(run && run->styleNo == styleNo && run->tag == tag && runIndex == index))
                    {
                        run = &startItem(position, format);
                        run->styleNo = styleNo;
                        run->tag = tag;
                        runIndex = index;
                    }
                    run->text += ToStdString(text.mid(from, to - from));
                    endItem(fragment.position() + static_cast<int>(to));
                }
                // At the fragment's end the run is kept, so the next fragment can continue it.
                if (to >= text.size())
                    break;
                // A separator marks a pending line break; an object replacement character in a
                // text fragment only ends the run.
                if (text[to] == QChar::LineSeparator)
                    pendingBreak = true;
                run = nullptr;
                from = to + 1;
            }
        }
        // A separator ending the block leaves an empty item on the new line, taking the style of
        // the item before it, or style 0 when it is the only item.
        if (pendingBreak)
        {
            // A line break closing the paragraph: an empty run on the new line.
            SRichItem& item = startItem(block.position() + block.length() - 1, QTextCharFormat());
            item.styleNo = out.items.size() > 1 ? out.items[out.items.size() - 2].styleNo : 0;
        }
    }

    void ReadPicture(const QTextImageFormat& format, SRichItem& item)
    {
        // The stored kind decides; a picture without one, such as a pasted image, is a plain
        // picture.
        item.styleNo = format.hasProperty(richprop::ItemKind) ? format.intProperty(richprop::ItemKind)
                                                              : kRichStylePicture;
        item.tag = ToStdString(format.property(richprop::Tag).toString());
        // A pasted link keeps its href as the tag.
        if (item.tag.empty() && format.isAnchor())
            item.tag = ToStdString(format.anchorHref());
        item.name = ToStdString(format.property(richprop::ItemName).toString());
        item.vAlign = static_cast<RichPictureAlign>(format.intProperty(richprop::PictureVAlign));
        if (item.styleNo == kRichStyleHotspot)
        {
            item.imageIndex = format.intProperty(richprop::ImageIndex);
            return;
        }
        // Any kind other than a hot picture reads as a plain picture.
        if (item.styleNo != kRichStyleHotPicture)
            item.styleNo = kRichStylePicture;
        // Pictures made by Builder carry their original bytes and sizes.
        if (format.hasProperty(richprop::PictureData))
        {
            const QByteArray bytes = format.property(richprop::PictureData).toByteArray();
            item.picture.data.assign(bytes.constData(), static_cast<std::size_t>(bytes.size()));
            item.picture.format = ToStdString(format.property(richprop::PictureFormat).toString());
            item.source = ToStdString(format.property(richprop::PictureSource).toString());
            item.width = format.intProperty(richprop::PictureWidth);
            item.height = format.intProperty(richprop::PictureHeight);
            return;
        }
        // A picture that came in through Qt (a paste): its resource, kept as PNG.
        const QVariant resource = m_In.resource(QTextDocument::ImageResource, QUrl(format.name()));
        QImage image = resource.value<QImage>();
        if (image.isNull())
            image = resource.value<QPixmap>().toImage();
        if (!image.isNull())
            item.picture = ToPng(image);
        // A width or height the format does not set reads as 0, which ImageFormat treats as the
        // natural size.
        item.width = format.width() > 0 ? static_cast<int>(format.width()) : 0;
        item.height = format.height() > 0 ? static_cast<int>(format.height()) : 0;
    }

    SRichItem ReadTable(QTextTable& drawn)
    {
        const QTextTableFormat format = drawn.format();
        SRichItem item;
        item.styleNo = kRichStyleTable;
        item.newParagraph = true;
        // The table's paragraph number is never below 0.
        item.paraNo = std::max(0, format.intProperty(richprop::ParaStyle));
        item.tag = ToStdString(format.property(richprop::Tag).toString());
        item.name = ToStdString(format.property(richprop::ItemName).toString());
        RichTable table(drawn.rows(), drawn.columns());
        const QVariantList settings = format.property(richprop::TableSettings).toList();
        // Without the nine stored settings, as with a table pasted from elsewhere, the table keeps
        // RichTable's defaults.
        if (settings.size() == 9)
        {
            table.bestWidth = settings[0].toInt();
            table.borderWidth = settings[1].toInt();
            table.cellBorderWidth = settings[2].toInt();
            table.cellPadding = settings[3].toInt();
            table.borderVSpacing = settings[4].toInt();
            table.borderHSpacing = settings[5].toInt();
            table.borderStyle = static_cast<RichTableBorder>(settings[6].toInt());
            table.cellBorderStyle = static_cast<RichTableBorder>(settings[7].toInt());
            table.color = static_cast<RichColor>(settings[8].toLongLong());
        }
        for (int row = 0; row < drawn.rows(); ++row)
        {
            for (int col = 0; col < drawn.columns(); ++col)
            {
                const QTextTableCell cell = drawn.cellAt(row, col);
                SRichCell& target = table.Cell(row, col);
                const QTextCharFormat cellFormat = cell.format();
                // A stored colour is taken as is, kNoColor included; otherwise a drawn background
                // is read back.
                if (cellFormat.hasProperty(richprop::CellColor))
                    target.color =
                        static_cast<RichColor>(cellFormat.property(richprop::CellColor).toLongLong());
                else if (cellFormat.background().style() != Qt::NoBrush)
                    target.color = FromQColor(cellFormat.background().color());
                target.hint = ToStdString(cellFormat.property(richprop::CellHint).toString());
                target.vAlign = static_cast<RichCellVAlign>(cellFormat.intProperty(richprop::CellVAlign));
                target.bestWidth = cellFormat.intProperty(richprop::CellWidth);
                // For a spanned cell, cellAt returns the spanning cell at every position it
                // covers; content is read only at its origin so it is not copied, while each
                // covered position still takes its format.
                if (cell.row() == row && cell.column() == col)
                    ReadChildren(cell.begin(), target.content, nullptr);
            }
        }
        item.table = std::make_unique<RichTable>(std::move(table));
        return item;
    }

    // Rebuilds the style the format shows: it computes what the format's style number would draw,
    // compares that with what the format carries, and changes only the fields that differ. A font
    // size of 13 seen at zoom 2 is stored as 13 + 0.5 rounded down, less 2, that is 11.
    int TextStyleOf(const QTextCharFormat& format)
    {
        int no = format.hasProperty(richprop::TextStyle) ? format.intProperty(richprop::TextStyle) : 0;
        if (!m_Sheet.HasTextStyle(no))
            no = 0;
        // An empty sheet gets a default style so that style 0 exists.
        if (m_Sheet.textStyles.empty())
            m_Sheet.textStyles.emplace_back();
        const SRichTextStyle& base = m_Sheet.textStyles[no];
        const STextLook drawn = LookOf(base, m_Zoom);
        const STextLook seen = LookOf(format, drawn);
        SRichTextStyle style = base;
        if (seen.family != drawn.family)
            style.fontName = ToStdString(seen.family);
        if (seen.size != drawn.size)
            style.size = std::max(1, static_cast<int>(seen.size + 0.5) - m_Zoom);
        style.bold = seen.bold;
        style.italic = seen.italic;
        style.underline = seen.underline;
        style.strikeOut = seen.strikeOut;
        if (seen.color != drawn.color)
            style.color = FromQColor(seen.color);
        if (seen.back != drawn.back)
            style.backColor = seen.back.isValid() ? FromQColor(seen.back) : kNoColor;
        style.subSuper = seen.subSuper;
        style.jump = seen.jump;
        // A look equal to the base keeps the original number; any other is matched against the
        // sheet or added to it.
        if (style.SameFont(base))
            return no;
        return m_Sheet.FindOrAddTextStyle(style);
    }

    // Like TextStyleOf for paragraphs: alignment and background override the base only when the
    // block carries them.
    int ParaStyleOf(const QTextBlockFormat& format)
    {
        int no = format.hasProperty(richprop::ParaStyle) ? format.intProperty(richprop::ParaStyle) : 0;
        if (!m_Sheet.HasParaStyle(no))
            no = 0;
        if (m_Sheet.paraStyles.empty())
            m_Sheet.paraStyles.emplace_back();
        const SRichParaStyle& base = m_Sheet.paraStyles[no];
        SRichParaStyle style = base;
        if (format.hasProperty(QTextFormat::BlockAlignment))
            style.align = RichAlignOf(format.alignment());
        if (format.hasProperty(QTextFormat::BackgroundBrush))
        {
            const QColor back =
                format.background().style() == Qt::NoBrush ? QColor() : format.background().color();
            // A background equal to the base style's colour is not counted as a change.
            const QColor drawn = base.backColor == kNoColor ? QColor() : ToQColor(base.backColor);
            if (back != drawn)
                style.backColor = back.isValid() ? FromQColor(back) : kNoColor;
        }
        if (style.SameLayout(base))
            return no;
        return m_Sheet.FindOrAddParaStyle(style);
    }

    const QTextDocument& m_In;
    RichStyleSheet& m_Sheet;
    int m_Zoom;
    std::vector<SRichItemPlace>* m_Places;
};

} // namespace

// The lambda owns the image list. An index outside it gives a null image, which Builder draws as a
// placeholder.
HotspotPictures HotspotPicturesOf(std::vector<QImage> images)
{
    return [images = std::move(images)](int imageIndex)
    {
        return imageIndex >= 0 && imageIndex < static_cast<int>(images.size())
                   ? images[static_cast<std::size_t>(imageIndex)]
                   : QImage();
    };
}

// Left and right carry AlignAbsolute so they keep their side in right-to-left text.
Qt::Alignment AlignmentOf(RichAlign align)
{
    switch (align)
    {
    case RichAlign::Right:
        return Qt::AlignRight | Qt::AlignAbsolute;
    case RichAlign::Center:
        return Qt::AlignHCenter;
    case RichAlign::Justify:
        return Qt::AlignJustify;
    case RichAlign::Left:
        break;
    }
    return Qt::AlignLeft | Qt::AlignAbsolute;
}

// Checked in this order: centre, justify, right; anything else, Qt::AlignLeft included, reads as
// left.
RichAlign RichAlignOf(Qt::Alignment align)
{
    if (align & Qt::AlignHCenter)
        return RichAlign::Center;
    if (align & Qt::AlignJustify)
        return RichAlign::Justify;
    if (align & Qt::AlignRight)
        return RichAlign::Right;
    return RichAlign::Left;
}

// Rebuilds the whole Qt document from the rich document, optionally with another style sheet, and
// returns one span per top-level item in item order. The root frame holds the view's margins and
// its colour and background as properties, which TextDocumentToRich reads back.
std::vector<SRichItemSpan> RichToTextDocument(const RichDocument& doc, QTextDocument& out,
                                              const SRichRenderOptions& options, const RichStyleSheet* sheet)
{
    const RichStyleSheet& styles = sheet ? *sheet : doc.styles;
    out.clear();
    // A zero document margin leaves the root frame's margins as the only ones.
    out.setDocumentMargin(0);
    QTextFrameFormat root = out.rootFrame()->frameFormat();
    root.setLeftMargin(doc.view.leftMargin);
    root.setRightMargin(doc.view.rightMargin);
    root.setTopMargin(doc.view.topMargin);
    root.setBottomMargin(doc.view.bottomMargin);
    root.setProperty(richprop::ViewColor, static_cast<qlonglong>(doc.view.color));
    root.setProperty(richprop::ViewBackground, static_cast<int>(doc.view.background));
    out.rootFrame()->setFrameFormat(root);
    if (!styles.textStyles.empty())
        out.setDefaultFont(CharFormatOf(LookOf(styles.textStyles.front(), options.zoomStep)).font());
    std::vector<SRichItemSpan> spans;
    spans.reserve(doc.content.items.size());
    QTextCursor cursor(&out);
    cursor.beginEditBlock();
    // claim is true: the cleared document's empty block takes the first paragraph.
    Builder(styles, options, out).Insert(cursor, doc.content, true, &spans);
    cursor.endEditBlock();
    return spans;
}

// The first item continues the cursor's block instead of starting one; no spans are kept.
void InsertRichContent(QTextCursor& cursor, const RichContent& content, const RichStyleSheet& sheet,
                       const SRichRenderOptions& options)
{
    cursor.beginEditBlock();
    Builder(sheet, options, *cursor.document()).Insert(cursor, content, false, nullptr);
    cursor.endEditBlock();
}

void RedrawCell(QTextTable& table, int row, int col, const SRichCell& cell, const RichStyleSheet& sheet,
                const SRichRenderOptions& options)
{
    QTextCursor cursor = table.cellAt(row, col).firstCursorPosition();
    cursor.beginEditBlock();
    // Selects the cell's whole content; after removal one empty block remains.
    cursor.setPosition(table.cellAt(row, col).lastCursorPosition().position(), QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // Empty formats clear the old paragraph and text style before the cell is rebuilt.
    cursor.setBlockFormat(QTextBlockFormat());
    cursor.setBlockCharFormat(QTextCharFormat());
    Builder(sheet, options, *table.document()).Insert(cursor, cell.content, true, nullptr);
    // After Insert, which rewrites the first block's character format that holds the cell format;
    // the columns are refitted for the new pictures.
    Builder::ApplyCellFormat(table, row, col, cell);
    FitFixedColumnsToPictures(table);
    cursor.endEditBlock();
}

// Reads a Qt document into the rich document, replacing its content; the style sheet may gain
// styles. Returns one span per top-level item read, and places when asked, cleared first.
std::vector<SRichItemSpan> TextDocumentToRich(const QTextDocument& in, RichDocument& doc, int zoomStep,
                                              std::vector<SRichItemPlace>* places)
{
    if (places)
        places->clear();
    const QTextFrameFormat root = in.rootFrame()->frameFormat();
    // Margins are truncated to whole numbers.
    doc.view.leftMargin = static_cast<int>(root.leftMargin());
    doc.view.rightMargin = static_cast<int>(root.rightMargin());
    doc.view.topMargin = static_cast<int>(root.topMargin());
    doc.view.bottomMargin = static_cast<int>(root.bottomMargin());
    // Without the stored colour, the document keeps the view colour and background it had.
    if (root.hasProperty(richprop::ViewColor))
    {
        doc.view.color = static_cast<RichColor>(root.property(richprop::ViewColor).toLongLong());
        doc.view.background = static_cast<RichBackground>(root.intProperty(richprop::ViewBackground));
    }
    RichContent content;
    std::vector<SRichItemSpan> spans;
    Reader(in, doc.styles, zoomStep, places).ReadChildren(in.rootFrame()->begin(), content, &spans);
    doc.content = std::move(content);
    return spans;
}

// The same format Builder gives text of that style, without the item properties; an unknown style
// number gives an empty format.
QTextCharFormat TextStyleCharFormat(const RichStyleSheet& sheet, int styleNo, int zoomStep)
{
    if (!sheet.HasTextStyle(styleNo))
        return {};
    QTextCharFormat format =
        CharFormatOf(LookOf(sheet.textStyles[static_cast<std::size_t>(styleNo)], zoomStep));
    format.setProperty(richprop::TextStyle, styleNo);
    return format;
}

} // namespace lf::qt
