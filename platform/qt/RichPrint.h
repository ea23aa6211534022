// The print engine of the rich-text views: lays a document out on the printer's pages within margins and
// draws the pages, into the print preview and onto the printer alike, so both show the same pages. The
// layout is made at screen resolution and scaled to the device, as the views draw it.
//
// The pages are cut from one unbroken layout by the engine itself: a page ends above a line of text, above
// a table row (a row is never cut, unless it is taller than a page, and is then cut between its lines), and
// above a paragraph that holds an item tagged kRichKeepWithNextTag, which stays on the page of the line or
// row that follows it. Where the lines of a row's cells lie across each other so that no one place falls
// between two lines of every cell, the page ends in each cell between two of its own lines. A picture
// taller than a page is cut where the page ends, or at the nearest place above that its RichCutPlacesTag
// lists. Each page draws only the text it shows.
#pragma once

#include "platform/richtext/RichDocument.h"
#include "platform/richtext/RtfExport.h"

#include <QImage>
#include <QRectF>

#include <memory>
#include <string>
#include <vector>

class QPageLayout;
class QPainter;
class QPainterPath;
class QPrinter;
class QTextDocument;

namespace lf::qt
{

// Where a paragraph or a table row of the source stands on the formatted pages (pages counted from 1).
struct SPrintedPiece
{
    int item = 0;       // the source's top-level item: the first item of the paragraph, or the table
    int row = -1;       // the row of the table; -1 for a paragraph
    int topPage = 0;    // the page of its top: a paragraph's first line, a row's top edge
    int bottomPage = 0; // the page of its bottom: a paragraph's last line, a row's bottom edge
    bool tallerThanPage = false;
};

// A stretch of a laid-out document, top to bottom.
struct SLayoutSpan
{
    double top = 0;
    double bottom = 0;
};

class RichPrint
{
public:
    RichPrint();
    ~RichPrint();
    RichPrint(const RichPrint&) = delete;
    RichPrint& operator=(const RichPrint&) = delete;

    // Margins on all four sides, in millimetres (20 unless set).
    void SetMargins(double millimetres);
    double Margins() const { return m_Margins; }

    // The document to print (borrowed; it must outlive the formatting) and the pictures its hotspots show.
    void AssignSource(const RichDocument* doc, std::vector<QImage> hotspotImages = {});
    const RichDocument* Source() const { return m_Source; }

    // Lays the source out on the printer's paper; the number of pages, 0 without a source or content.
    // The printer is set to draw on the whole paper (the margins are the engine's).
    int FormatPages(QPrinter& printer);
    int PagesCount() const { return m_Pages; }
    // The paragraphs and the table rows of the source in document order (paragraphs inside a table cell
    // belong to the row), with the pages the last formatting put them on; empty before formatting.
    std::vector<SPrintedPiece> PrintedPieces() const;

    // Prints pages from to to (1-based, kept within the pages) with the title as the job's name, in the
    // copies and collation the printer was given. False when nothing could be printed (no page, or the
    // printer refused to start).
    bool PrintPages(QPrinter& printer, int from, int to, const std::string& title);
    bool Print(QPrinter& printer, const std::string& title) { return PrintPages(printer, 1, m_Pages, title); }

    // Draws every page into the preview's printer, the margins shown dotted. screenDpi: the pixels per inch
    // of the preview at 100 % (its screen's logical dots per inch times its pixel ratio); 0 for none.
    void RenderPreview(QPrinter& printer, double screenDpi = 0);

    // Draws one page (1-based) with the painter, on a device of the resolution given (dots per inch)
    // whose paper is laid out as the paper the pages were formatted for. With screenDpi above 0 the page is
    // drawn for a screen of that density: a picture that shows smaller there than its own size is shrunk
    // smoothly beforehand, as the printed picture is shown, instead of losing rows and columns of pixels.
    void DrawPage(QPainter& painter, const QPageLayout& paper, double resolution, int page,
                  bool showMargins = false, double screenDpi = 0);

private:
    // A cell of a table row: the stretch across the row it stands for (reaching halfway into the spacing
    // beside it; the first and the last cell to the row's ends) and its lines, top to bottom.
    struct SCell
    {
        double left = 0;
        double right = 0;
        std::vector<SLayoutSpan> lines;
    };
    // Across [left, right) a page ends at y, below the place where it ends elsewhere.
    struct SBand
    {
        double left = 0;
        double right = 0;
        double y = 0;
    };
    struct SPiece
    {
        SPrintedPiece printed;
        double top = 0;
        double bottom = 0;
        double firstLineBottom = 0; // of a row: the line that ends first in any of its cells
        double lastLineTop = 0;     // of a row: its top
        bool keepWithNext = false;
        std::vector<SCell> cells; // of a row
    };
    class PieceWalk;

    QRectF BodyRect(const QPageLayout& paper, double resolution) const; // in device pixels
    // Cuts the layout into pages of at most pageHeight (layout units) and records where each begins.
    void CutPages(double pageHeight);
    // Where a page from top ends inside the row at limit, cell by cell, each between two of its own lines;
    // above is the end of the page before (its bands). The bands go into bands; the answer is the place
    // where the page ends outside them, limit when no cell can end above it.
    static double CutInsideRow(const SPiece& row, double top, double limit, const std::vector<SBand>& above,
                               std::vector<SBand>& bands);
    // The part of the layout page (1-based) shows.
    QPainterPath ShownPart(int page) const;
    int PageOfTop(double y) const;
    int PageOfBottom(double y) const;

    const RichDocument* m_Source = nullptr;
    std::vector<QImage> m_HotspotImages;
    std::unique_ptr<QTextDocument> m_Layout;
    double m_Margins = 20.0;
    double m_LayoutDpi = 96.0;
    double m_Fit = 1.0; // the scale that brings content wider than the page within the margins
    int m_Pages = 0;
    double m_PageHeight = 0;        // in layout units
    std::vector<double> m_PageTops; // where each page begins in the layout
    // Beside each page's top: where, in some cells of a row that the page end crosses, the page begins lower.
    std::vector<std::vector<SBand>> m_PageBands;
    std::vector<SPiece> m_Pieces; // the paragraphs and rows of the layout, in document order
};

// The pictures of a view for an RTF file: hotspots from the image list given, every picture format
// turned into PNG at the size the view draws it.
lf::RtfPictureSource RtfPicturesOf(std::vector<QImage> hotspotImages);

} // namespace lf::qt
