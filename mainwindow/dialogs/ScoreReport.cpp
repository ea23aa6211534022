/*
 * Builds the score report as a rich document: a heading, a legend of four hotspot squares, then a
 * section with a bar chart picture and a five-column table, and finally a date line. A second
 * section is added when a single category is active. The chart geometry comes from
 * LayoutScoreChart, measured with the same 11-pixel Arial font that later draws the text, so
 * labels and bars line up. DrawScoreChart paints the frame, axes, ticks and row labels before the
 * bar segments. ScoreButtonsFor derives the score dialog's button captions and visibility from the
 * phase traits and the current scores. The table and the chart read whatever rows the collection
 * holds after the last RefreshScoreData.
 */
#include "mainwindow/dialogs/ScoreReport.h"

#include "windows/PhaseTraits.h"

#include "model/collection/Itemsarray.h"
#include "model/support/Log.h"
#include "platform/qt/Pictures.h"
#include "platform/qt/QtText.h"
#include "platform/sys/NumberText.h"
#include "platform/sys/PathText.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

using lf::qt::ToQString;

namespace
{

QFont ChartFont(bool bold)
{
    // The same font serves both measuring and painting, so the widths the layout reserves match
    // the painted text.
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

std::int32_t MeasureChartText(const std::string& text, bool bold)
{
    return QFontMetrics(ChartFont(bold)).horizontalAdvance(ToQString(text));
}

SScoreChartLayout ChartLayoutOf(const std::vector<SScoreInfo>& rows)
{
    // The regular font's line height is the row height the layout works from.
    return LayoutScoreChart(rows, MeasureChartText, QFontMetrics(ChartFont(false)).height());
}

struct SSegmentColours
{
    QColor upper;
    QColor lower;
    QColor label;
};

SSegmentColours ColoursOf(std::int32_t kind)
{
    // Each kind gets two shades for the upper and lower halves of a bar. The label is black on
    // yellow and white on the other colours; any unknown kind is drawn grey.
    switch (kind)
    {
    case ssCorrect:
        return {QColor(0, 187, 0), QColor(0, 170, 0), Qt::white};
    case ssPartiallyCorrect:
        return {QColor(255, 255, 102), QColor(255, 255, 0), Qt::black};
    case ssIncorrect:
        return {QColor(204, 0, 0), QColor(187, 0, 0), Qt::white};
    default:
        return {QColor(170, 170, 170), QColor(150, 150, 150), Qt::white};
    }
}

void AddCentred(lf::RichContent& content, const std::string& text, int styleNo, bool newParagraph)
{
    content.AddText(text, styleNo, ScoreReport::kParaCentered, newParagraph);
}

void AddEmptyLeft(lf::RichContent& content)
{
    content.AddText("", ScoreReport::kNormalText, ScoreReport::kParaLeft);
}

// The table of the rows the collection holds now: a header row, then one row per score row.
lf::RichTable BuildScoreTable(const CItemsArray2& items)
{
    using namespace ScoreReport;
    const std::int32_t n = items.GetScoreCount();
    // One header row plus one row per score row; the five columns are the name followed by the
    // four counts.
    lf::RichTable table(n + 1, 5);
    table.bestWidth = 500;
    table.borderWidth = 1;
    table.cellBorderWidth = 1;
    table.borderStyle = lf::RichTableBorder::Color;
    table.cellBorderStyle = lf::RichTableBorder::Color;
    table.borderHSpacing = 2;
    table.borderVSpacing = 2;
    table.cellPadding = 2;

    // The empty top-left corner cell sits above the name column.
    table.Cell(0, 0).content.AddText("", kNormalText, kParaLeft);
    const char* headings[] = {"Correct", "Part. correct", "Incorrect", "Unanswered"};
    for (int col = 1; col <= 4; ++col)
        table.Cell(0, col).content.AddText(headings[col - 1], kSubheading, kParaCentered);

    for (std::int32_t r = 1; r <= n; ++r)
    {
        SScoreInfo row;
        // A row that cannot be read is logged and filled with empty cells, so the table keeps n +
        // 1 complete rows.
        if (!items.GetScoreItem(r - 1, row))
        {
            WriteLog("Tm_ScoreDlg::BuildScoreView - ERROR: GetItemsPtr2->GetScoreItem(RowN - 1, ScoreInfo)!");
            for (int col = 0; col < 5; ++col)
                table.Cell(r, col).content.AddText("", kNormalText, kParaLeft);
            continue;
        }
        // The current row's name is set in the subheading style.
        table.Cell(r, 0).content.AddText(row.Name, row.isCurrent ? kSubheading : kNormalText, kParaLeft);
        const std::int32_t counts[] = {row.Correct, row.PartiallyCorrect, row.Incorrect, row.Unanswered};
        for (int col = 1; col <= 4; ++col)
            table.Cell(r, col).content.AddText(lf::sys::NumberText(counts[col - 1]), kNormalText,
                                               kParaCentered);
        // A total row is shaded across all five cells.
        if (row.isTotalRow)
        {
            for (int col = 0; col < 5; ++col)
                table.Cell(r, col).color = kTotalRowColor;
        }
    }
    return table;
}

// Chart and table of the rows the collection holds now.
void AddSection(const CItemsArray2& items, lf::RichContent& content)
{
    // Read once so that the picture and its cut places both come from the same rows through
    // ChartLayoutOf.
    const std::vector<SScoreInfo> rows = ReadScoreRows(items);
    const QImage chart = DrawScoreChart(rows);
    // A null image (zero size or failed allocation) adds no picture, and the section carries only
    // its table.
    if (!chart.isNull())
    {
        // A chart of many rows is taller than a printed page: a page ends between two bars.
        content.AddPicture(lf::qt::ToPng(chart), chart.width(), chart.height(), ScoreReport::kParaLeft, true)
            .tag = lf::RichCutPlacesTag(ScoreChartCutPlaces(ChartLayoutOf(rows)));
    }
    AddEmptyLeft(content);
    content.AddTable(BuildScoreTable(items), "", ScoreReport::kParaLeft);
}

} // namespace

lf::RichStyleSheet ScoreReportStyles()
{
    // The new styles are pushed after the default entries, so their indexes follow the defaults in
    // the order they are added here.
    lf::RichStyleSheet sheet = lf::RichStyleSheet::Default();
    sheet.textStyles[ScoreReport::kHeading].size = 12;
    sheet.textStyles[ScoreReport::kSubheading].color = 0x000000;
    lf::SRichTextStyle error;
    error.name = "ErrorText";
    error.bold = true;
    error.color = 0x0000FF;
    sheet.textStyles.push_back(error);

    lf::SRichParaStyle right;
    right.name = "RightAlign";
    right.align = lf::RichAlign::Right;
    lf::SRichParaStyle bordered;
    bordered.name = "BorderStile";
    bordered.align = lf::RichAlign::Center;
    bordered.border = lf::RichBorderStyle::Single;
    sheet.paraStyles.push_back(right);
    sheet.paraStyles.push_back(bordered);
    return sheet;
}

void DrawBarSegment(QImage& image, const SOneBarInfo& segment)
{
    const SSegmentColours colours = ColoursOf(segment.kind);
    const SChartRect& r = segment.rect;
    // QRect built from two points is inclusive, hence the -1 on each far edge. For top 10 and
    // height 20, the middle is 20: the upper shade fills rows 10 to 19 and the lower shade starts
    // at 20.
    const std::int32_t middle = r.top + r.Height() / 2;
    QPainter painter(&image);
    painter.fillRect(QRect(QPoint(r.left, r.top), QPoint(r.right - 1, middle - 1)), colours.upper);
    painter.fillRect(QRect(QPoint(r.left, middle), QPoint(r.right - 1, r.bottom - 1)), colours.lower);

    const QString label = ToQString(lf::sys::NumberText(segment.percentage) + "%");
    painter.setFont(ChartFont(false));
    const QFontMetrics metrics(painter.font());
    const int textWidth = metrics.horizontalAdvance(label);
    // Segments no wider than their label stay unlabelled.
    if (r.Width() > textWidth)
    {
        painter.setPen(colours.label);
        const int x = r.left + r.Width() / 2 - textWidth / 2;
        // This centres the text's line box in the segment; drawText takes a baseline, so the
        // ascent is added.
        const int y = r.top + r.Height() / 2 - metrics.height() / 2;
        painter.drawText(x, y + metrics.ascent(), label);
    }
}

QImage DrawScoreChart(const std::vector<SScoreInfo>& rows)
{
    const SScoreChartLayout chart = ChartLayoutOf(rows);
    QImage image(chart.width, chart.height, QImage::Format_ARGB32);
    // A null image is returned unpainted; AddSection checks for it.
    if (image.isNull())
        return image;
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        const SChartRect& plot = chart.plot;
        painter.setPen(QColor(224, 224, 224));
        painter.drawRect(0, 0, chart.width - 1, chart.height - 1);
        painter.fillRect(QRect(QPoint(plot.left, plot.top), QPoint(plot.right - 1, plot.bottom - 1)),
                         QColor(247, 247, 247));
        painter.setPen(QColor(160, 160, 160));
        // The top and right edges are grey, while the left and bottom edges, which are the axes,
        // are black.
        painter.drawLine(plot.right, plot.bottom, plot.right, plot.top);
        painter.drawLine(plot.right, plot.top, plot.left, plot.top);
        painter.setPen(Qt::black);
        painter.drawLine(plot.left, plot.top, plot.left, plot.bottom);
        painter.drawLine(plot.left, plot.bottom, plot.right, plot.bottom);

        painter.setFont(ChartFont(false));
        const QFontMetrics metrics(painter.font());
        for (const SScoreChartAxisLabel& tick : chart.xLabels)
        {
            painter.setPen(Qt::black);
            painter.drawLine(tick.x, plot.bottom, tick.x, plot.bottom + ScoreChart::kTickLength);
            // No grid line at the left edge, where the axis is already drawn.
            if (tick.x > plot.left)
            {
                painter.setPen(QColor(224, 224, 224));
                painter.drawLine(tick.x, plot.bottom - 1, tick.x, plot.top);
            }
            painter.setPen(Qt::black);
            const QString text = ToQString(tick.text);
            const int x = tick.x - metrics.horizontalAdvance(text) / 2;
            // Each label is centred under its tick, 6 pixels below the plot.
            painter.drawText(x, plot.bottom + 6 + metrics.ascent(), text);
        }
        for (std::int32_t y : chart.yTicks)
            painter.drawLine(plot.left, y, plot.left - ScoreChart::kTickLength, y);

        for (const SScoreChartRow& row : chart.rows)
        {
            // The font is set per row, since a row may ask for bold.
            painter.setFont(ChartFont(row.bold));
            painter.setPen(Qt::black);
            painter.drawText(row.labelX, row.labelY + QFontMetrics(painter.font()).ascent(),
                             ToQString(row.label));
        }
    }
    for (const SScoreChartRow& row : chart.rows)
    {
        for (const SOneBarInfo& segment : row.segments)
            DrawBarSegment(image, segment);
    }
    return image;
}

std::vector<SScoreInfo> ReadScoreRows(const CItemsArray2& items)
{
    // One entry per score index in order, matching the order of the table's rows.
    std::vector<SScoreInfo> rows;
    for (std::int32_t i = 0; i < items.GetScoreCount(); ++i)
    {
        SScoreInfo row;
        items.GetScoreItem(i, row);
        rows.push_back(row);
    }
    return rows;
}

bool BuildScoreReport(CItemsArray2& items, const std::string& bookFileName, const std::string& dateText,
                      lf::RichDocument& document)
{
    using namespace ScoreReport;
    document.styles = ScoreReportStyles();
    lf::RichContent& content = document.content;
    content.Clear();
    // On failure the document holds only the error text and false is returned. The style sheet is
    // assigned before this, so kErrorText still resolves.
    if (!items.RefreshScoreData(false))
    {
        content.AddText("Error. Can't calculate the score, please contact support.", kErrorText, kParaLeft);
        content.AddText("", kErrorText, kParaLeft);
        content.AddText("Thanks.", kErrorText, kParaLeft);
        return false;
    }

    AddCentred(content, "Score Results", kHeading, true);
    AddCentred(content, "Test name: " + lf::sys::StoredNamePart(bookFileName), kSubheading, true);
    AddCentred(content, "", kHeading, true);
    AddCentred(content, "", kHeading, true);
    const char* legend[] = {"Correct", "Part. correct", "Incorrect", "Unanswered"};
    // The legend is one paragraph. Each square is hotspot index 0 to 3, followed by a space and
    // its name, and every square after the first is preceded by a four-space gap.
    for (int square = 0; square < 4; ++square)
    {
        if (square > 0)
            AddCentred(content, "    ", kHeading, false);
        content.AddHotspot(square, kParaCentered, false);
        AddCentred(content, " ", kHeading, false);
        AddCentred(content, legend[square], kSubheading, false);
    }
    AddEmptyLeft(content);

    AddSection(items, content);
    // The second section is added only when a single category is active and the second refresh
    // succeeds. It is built from the rows that refresh leaves.
    if (items.GetActiveCategory() != kAllCategoriesID && items.RefreshScoreData(true))
    {
        AddEmptyLeft(content);
        AddSection(items, content);
    }

    AddEmptyLeft(content);
    AddEmptyLeft(content);
    // "Date: " opens a new right-aligned paragraph, and the date is appended to the same
    // paragraph.
    content.AddText("Date: ", kNormalText, kParaRight, true);
    content.AddText(dateText, kNormalText, kParaRight, false);
    return true;
}

SScoreButtons ScoreButtonsFor(CItemsArray2& items, EPhase phase)
{
    SScoreButtons buttons;
    const SPhaseTraits& traits = PhaseTraitsOf(phase);
    // A phase without a continue caption leaves changed false, so the dialog keeps the buttons
    // from its form.
    if (traits.continueCaption.empty())
        return buttons;
    buttons.changed = true;
    buttons.continueCaption = traits.continueCaption;
    buttons.allCaption = traits.allCaption;

    buttons.incorrectVisible = false;
    // The Incorrect button appears only when the phase has a caption for it, neither cycle nor
    // depth mode is on, the refresh succeeds and at least one row has an incorrect answer.
    if (!traits.incorrectCaption.empty() && !items.GetCycleMode() && !items.GetDepthMode() &&
        items.RefreshScoreData(false))
    {
        for (const SScoreInfo& row : ReadScoreRows(items))
        {
            if (row.Incorrect > 0)
            {
                buttons.incorrectVisible = true;
                buttons.incorrectCaption = traits.incorrectCaption;
                break;
            }
        }
    }
    // Continue is hidden only in cycle mode when fewer than one sequence remains.
    buttons.continueVisible = !(items.GetCycleMode() && items.GetSequenceCount() < 1);
    return buttons;
}
