#include "windows/pictures/RichPictures.h"

#include "model/support/Folders.h"
#include "model/support/Log.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/Pictures.h"
#include "platform/qt/QtText.h"
#include "platform/richtext/GifEncoder.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/sys/PathText.h"
#include "platform/sys/TextCase.h"
#include "platform/sys/TextTrim.h"

#include <QBuffer>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cctype>
#include <numeric>
#include <vector>

namespace
{

// The PNG text key that marks the program's own text pictures, which count as metafiles.
const QString kTextPictureKey = QStringLiteral("LernfoldTextPicture");

bool IsSymbolFont(const lf::SRichTextStyle& style)
{
    return lf::sys::AsciiLower(lf::sys::TrimView(style.fontName)) == "symbol";
}

// The Symbol font puts Greek letters on the Latin letter codes; fonts here do not, so the letters are
// drawn as the Greek ones they stand for.
QString SymbolFontText(const std::string& text)
{
    static constexpr std::array<char16_t, 26> kUpper = {u'Α', u'Β', u'Χ', u'Δ', u'Ε', u'Φ', u'Γ', u'Η', u'Ι',
                                                        u'ϑ', u'Κ', u'Λ', u'Μ', u'Ν', u'Ο', u'Π', u'Θ', u'Ρ',
                                                        u'Σ', u'Τ', u'Υ', u'ς', u'Ω', u'Ξ', u'Ψ', u'Ζ'};
    static constexpr std::array<char16_t, 26> kLower = {u'α', u'β', u'χ', u'δ', u'ε', u'φ', u'γ', u'η', u'ι',
                                                        u'ϕ', u'κ', u'λ', u'μ', u'ν', u'ο', u'π', u'θ', u'ρ',
                                                        u'σ', u'τ', u'υ', u'ϖ', u'ω', u'ξ', u'ψ', u'ζ'};
    QString out = lf::qt::ToQString(text);
    for (QChar& c : out)
    {
        const char16_t u = c.unicode();
        if (u >= u'A' && u <= u'Z')
            c = QChar(kUpper[u - u'A']);
        else if (u >= u'a' && u <= u'z')
            c = QChar(kLower[u - u'a']);
    }
    return out;
}

QFont FontOf(const lf::SRichTextStyle& style, int points)
{
    QFont font(lf::qt::ToQString(style.fontName));
    // Sizes are points on a 96 dpi screen, whatever screen the program runs on, so a picture comes out the
    // same everywhere.
    font.setPixelSize(std::max(1, (points * 96 + 36) / 72));
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    font.setStrikeOut(style.strikeOut);
    return font;
}

int HeightOf(const QFontMetrics& metrics)
{
    return metrics.ascent() + metrics.descent();
}

QImage DecodePicture(const lf::SRichPicture& picture)
{
    return QImage::fromData(reinterpret_cast<const uchar*>(picture.data.data()),
                            static_cast<int>(picture.data.size()));
}

QSize NaturalSize(const lf::SRichPicture& picture)
{
    QByteArray bytes =
        QByteArray::fromRawData(picture.data.data(), static_cast<qsizetype>(picture.data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return reader.size();
}

// The size a picture item is shown at: its display size, or the picture's own size where that is below 1.
QSize DisplaySize(const lf::SRichItem& item)
{
    QSize size(item.width, item.height);
    if (size.width() < 1 || size.height() < 1)
    {
        const QSize natural = NaturalSize(item.picture);
        if (size.width() < 1)
            size.setWidth(std::max(0, natural.width()));
        if (size.height() < 1)
            size.setHeight(std::max(0, natural.height()));
    }
    return size;
}

struct SLineMetrics
{
    int height = 0;
    int descent = 0;
};

// One thing to draw: a piece of text or a picture, on a line, at x.
struct SPlaced
{
    int line = 0;
    int x = 0;
    // Text: the piece, its font and the shift of its baseline from the line's (up is negative).
    QString text;
    QFont font;
    int shift = 0;
    // Pictures: the item and the size it is drawn at.
    const lf::SRichItem* picture = nullptr;
    QSize drawSize;
};

// Lays out the items of a view line by line, as both renderers do: one pixel between items, no spacing
// between lines, the left margin at x = 1; sub- and superscripts at 7/10 of the size, a superscript raised
// by half the height of its text at full size and a subscript lowered by a tenth of it. Pictures widen the
// measured width like text, so a line ending in a picture is not cut.
class CLineLayout
{
public:
    // scale: percent for every font and picture size; maxWidth > 0 wraps words within that width.
    CLineLayout(const lf::RichStyleSheet& styles, int scale, int maxWidth)
        : m_styles(styles), m_scale(scale), m_maxWidth(maxWidth), m_device(1, 1, QImage::Format_RGB32)
    {
    }

    // Closes the line; with reset the next one starts with nothing measured, otherwise it starts with the
    // height and descent of the line before it.
    void NewLine(bool reset)
    {
        m_lines.push_back({m_h, m_d});
        m_x = 1;
        if (reset)
            m_h = m_d = 0;
    }

    // Lays out one item; false when a word does not fit on a whole line.
    bool Add(const lf::SRichItem& item)
    {
        if (item.IsText())
            return AddText(item);
        if (item.IsPicture())
            AddPicture(item);
        return true;
    }

    // Ends the layout: the last line is closed.
    void Finish() { m_lines.push_back({m_h, m_d}); }

    int Width() const { return m_w; }
    int TotalHeight() const
    {
        return std::accumulate(m_lines.begin(), m_lines.end(), 0,
                               [](int sum, const SLineMetrics& line) { return sum + line.height; });
    }

    // Draws what was laid out; y of a line is its bottom, its text stands on y minus its descent.
    void Draw(QPainter& painter) const
    {
        std::vector<int> bottoms;
        int y = 1;
        for (const SLineMetrics& line : m_lines)
            bottoms.push_back(y += line.height);
        painter.setPen(Qt::black);
        painter.setBrush(Qt::NoBrush);
        for (const SPlaced& placed : m_placed)
        {
            const int bottom = bottoms[static_cast<std::size_t>(placed.line)];
            if (placed.picture)
            {
                const QImage image = DecodePicture(placed.picture->picture);
                if (!image.isNull() && !placed.drawSize.isEmpty())
                    painter.drawImage(QRect(placed.x, bottom - placed.drawSize.height() - 1,
                                            placed.drawSize.width(), placed.drawSize.height()),
                                      image);
                continue;
            }
            painter.setFont(placed.font);
            const int baseline =
                bottom - m_lines[static_cast<std::size_t>(placed.line)].descent + placed.shift;
            painter.drawText(QPoint(placed.x, baseline), placed.text);
        }
    }

private:
    bool Fits(int width) const { return m_maxWidth <= 0 || m_x + width + 1 < m_maxWidth; }

    void Measure(int height, int descent)
    {
        m_h = std::max(m_h, height);
        m_d = std::max(m_d, descent);
    }

    void Place(const QString& text, const QFont& font, int shift, int width)
    {
        m_placed.push_back({static_cast<int>(m_lines.size()), m_x, text, font, shift, nullptr, {}});
        m_x += width + 1;
        m_w = std::max(m_w, m_x);
    }

    int Width(const QFont& font, const QString& text) const
    {
        return QFontMetrics(font, &m_device).horizontalAdvance(text);
    }

    bool AddText(const lf::SRichItem& item)
    {
        const lf::SRichTextStyle style =
            m_styles.HasTextStyle(item.styleNo) ? m_styles.textStyles[item.styleNo] : lf::SRichTextStyle{};
        const bool symbol = IsSymbolFont(style);
        const auto shown = [symbol](const std::string& text)
        { return symbol ? SymbolFontText(text) : lf::qt::ToQString(text); };
        const QFont full = FontOf(style, style.size * m_scale / 100);
        const QFontMetrics fullMetrics(full, &m_device);

        if (style.subSuper != lf::RichSubSuper::Normal)
        {
            const QFont small = FontOf(style, style.size * m_scale * 7 / 1000);
            const QFontMetrics smallMetrics(small, &m_device);
            const bool super = style.subSuper == lf::RichSubSuper::Super;
            const int raise = super ? HeightOf(fullMetrics) * 5 / 10 : 0;
            const int shift = super ? -raise : HeightOf(fullMetrics) / 10;
            const QString text = shown(item.text);
            const int width = smallMetrics.horizontalAdvance(text);
            // A script that does not fit goes to the next line, as a word would, rather than past the edge
            // of the picture.
            if (!Fits(width) && m_x > 1)
                NewLine(false);
            if (!Fits(width))
                return false;
            Measure(HeightOf(smallMetrics) + raise, smallMetrics.descent());
            Place(text, small, shift, width);
            return true;
        }

        const std::string_view trimmed = lf::sys::TrimView(item.text);
        // A blank run never starts a line.
        if (trimmed.empty() && m_x == 1)
            return true;
        const QString text = shown(item.text);
        const int width = fullMetrics.horizontalAdvance(text);
        if (Fits(width))
        {
            Measure(HeightOf(fullMetrics), fullMetrics.descent());
            Place(text, full, 0, width);
            return true;
        }
        // Punctuation stays on its line even past the edge.
        if (trimmed == "." || trimmed == "," || trimmed == ":" || trimmed == ";")
        {
            const QString piece = shown(std::string(trimmed));
            Measure(HeightOf(fullMetrics), fullMetrics.descent());
            Place(piece, full, 0, fullMetrics.horizontalAdvance(piece));
            return true;
        }
        if (trimmed.empty())
            return true;
        return Wrap(text, full, fullMetrics);
    }

    // Cuts a run at blanks over as many lines as it needs.
    bool Wrap(const QString& text, const QFont& font, const QFontMetrics& metrics)
    {
        m_w = std::max(m_w, m_maxWidth);
        // The ends of the pieces: after each blank, and the end of the run.
        std::vector<qsizetype> ends;
        for (qsizetype i = 0; i < text.size(); ++i)
            if (text[i] == u' ')
                ends.push_back(i + 1);
        if (ends.empty() || ends.back() != text.size())
            ends.push_back(text.size());

        qsizetype start = 0;
        qsizetype breakAt = -1; // the end of the longest piece that fits so far
        for (std::size_t e = 0; e < ends.size();)
        {
            const QString piece = text.mid(start, ends[e] - start);
            if (Fits(metrics.horizontalAdvance(piece)))
            {
                breakAt = ends[e++];
                continue;
            }
            if (breakAt < 0)
            {
                // A word wider than a whole line cannot be drawn.
                if (m_x == 1)
                    return false;
                NewLine(false);
                continue;
            }
            const QString done = text.mid(start, breakAt - start);
            Measure(HeightOf(metrics), metrics.descent());
            Place(done, font, 0, metrics.horizontalAdvance(done));
            NewLine(false);
            start = breakAt;
            breakAt = -1;
        }
        const QString last = text.mid(start);
        Measure(HeightOf(metrics), metrics.descent());
        Place(last, font, 0, metrics.horizontalAdvance(last));
        return true;
    }

    void AddPicture(const lf::SRichItem& item)
    {
        const QSize shown = DisplaySize(item);
        const int width = shown.width() * m_scale / 100;
        const int height = shown.height() * m_scale / 100;
        m_placed.push_back({static_cast<int>(m_lines.size()), m_x, {}, {}, 0, &item, shown});
        m_x += width + 1;
        m_h = std::max(m_h, height);
        m_w = std::max(m_w, m_x);
    }

    const lf::RichStyleSheet& m_styles;
    int m_scale;
    int m_maxWidth;
    QImage m_device; // the measuring device
    std::vector<SLineMetrics> m_lines;
    std::vector<SPlaced> m_placed;
    int m_x = 1;
    int m_h = 0;
    int m_d = 0;
    int m_w = 0;
};

// The size of a line picture's side in the steps of the 150 % scale.
int ScaledSide(int value)
{
    return ((kLinePictureScale / 100 + value) * 100 / kLinePictureScale) * kLinePictureScale / 100;
}

lf::SRasterImage RasterOf(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    lf::SRasterImage raster;
    raster.width = rgb.width();
    raster.height = rgb.height();
    raster.pixels.reserve(static_cast<std::size_t>(raster.width) * static_cast<std::size_t>(raster.height));
    for (int y = 0; y < rgb.height(); ++y)
    {
        const auto* row = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            raster.pixels.push_back(row[x] & 0xFFFFFFu);
    }
    return raster;
}

double ScreenScale()
{
    const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                ? QGuiApplication::primaryScreen()
                                : nullptr;
    return screen ? std::max(1.0, screen->devicePixelRatio()) : 1.0;
}

} // namespace

int LastItemOfLine(const lf::RichContent& content, int a)
{
    int last = a;
    while (last + 1 < content.Count() && !content.items[static_cast<std::size_t>(last + 1)].StartsLine())
        ++last;
    return last;
}

bool LineNeedsSpecialRendering(const lf::RichDocument& view, int a)
{
    if (a < 0 || a >= view.ItemCount())
        return false;
    const int last = LastItemOfLine(view.content, a);
    for (int i = a; i <= last; ++i)
    {
        const lf::SRichItem& item = view.content.items[static_cast<std::size_t>(i)];
        if (!item.IsText() || !view.styles.HasTextStyle(item.styleNo))
            continue;
        const lf::SRichTextStyle& style = view.styles.textStyles[static_cast<std::size_t>(item.styleNo)];
        if (IsSymbolFont(style) || style.subSuper != lf::RichSubSuper::Normal)
            return true;
    }
    return false;
}

bool MakeLinePictureFromRE(lf::RichDocument& editor, int a)
{
    if (a < 0 || a >= editor.ItemCount())
        return false;
    const int last = LastItemOfLine(editor.content, a);
    CLineLayout layout(editor.styles, kLinePictureScale, kLinePictureMaxWidth);
    for (int i = a; i <= last; ++i)
        if (!layout.Add(editor.content.items[static_cast<std::size_t>(i)]))
            return false;
    layout.Finish();

    const int width = std::min(ScaledSide(layout.Width() + 1), kLinePictureMaxWidth);
    const int height = ScaledSide(layout.TotalHeight() + 3);
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::TextAntialiasing);
        layout.Draw(painter);
    }
    lf::SRichPicture gif;
    gif.format = "gif";
    std::string error;
    if (!lf::EncodeGif(RasterOf(image), gif.data, &error))
    {
        WriteLog("MakeLinePictureFromRE - ERROR: " + error);
        return false;
    }

    // The picture takes the line's place: its paragraph, and the way the line began.
    const lf::SRichItem& first = editor.content.items[static_cast<std::size_t>(a)];
    lf::SRichItem picture;
    picture.styleNo = lf::kRichStylePicture;
    picture.paraNo = first.paraNo;
    picture.newParagraph = first.newParagraph;
    picture.lineBreak = first.lineBreak;
    picture.picture = std::move(gif);
    picture.vAlign = lf::RichPictureAlign::Baseline;
    auto& items = editor.content.items;
    items.erase(items.begin() + a, items.begin() + last + 1);
    items.insert(items.begin() + a, std::move(picture));
    editor.selection = lf::SRichSelection{{a, 1}, {a, 1}};
    return true;
}

bool MakeMetafileFromRE(STextPicture& out, const lf::RichDocument& view)
{
    if (view.Empty())
        return false;
    CLineLayout layout(view.styles, 100, 0);
    for (int i = 0; i < view.ItemCount(); ++i)
    {
        const lf::SRichItem& item = view.content.items[static_cast<std::size_t>(i)];
        if (i > 0 && item.StartsLine())
            layout.NewLine(true);
        layout.Add(item);
    }
    layout.Finish();

    const int width = layout.Width() + 1;
    const int height = layout.TotalHeight() + 3;
    const double scale = 2.0 * ScreenScale();
    QImage image(static_cast<int>(width * scale), static_cast<int>(height * scale), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(scale, scale);
        layout.Draw(painter);
    }
    image.setText(kTextPictureKey, QStringLiteral("1"));
    out.picture = lf::qt::ToPng(image);
    out.width = width;
    out.height = height;
    return !out.picture.Empty();
}

bool IsMetafilePicture(const lf::SRichPicture& picture)
{
    const std::string format = lf::sys::AsciiLower(picture.format);
    if (format == "wmf" || format == "emf" || format == "svg")
        return true;
    if (format != "png")
        return false;
    QByteArray bytes =
        QByteArray::fromRawData(picture.data.data(), static_cast<qsizetype>(picture.data.size()));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    return reader.text(kTextPictureKey) == QStringLiteral("1");
}

bool LoadPictureFile(const std::string& fileName, std::optional<lf::SRichPicture>& graphic,
                     const std::string& folder)
{
    graphic.reset();
    // Names from books may be written with "\"; here they name the same paths with "/".
    std::string name = fileName;
    std::replace(name.begin(), name.end(), '\\', '/');
    const bool drivePath =
        name.size() >= 2 && name[1] == ':' && std::isalpha(static_cast<unsigned char>(name[0]));
    const bool relative = !name.empty() && name[0] != '/' && !drivePath && !lf::sys::IsWebAddress(name);
    if (relative && !folder.empty())
    {
        std::string base = folder;
        std::replace(base.begin(), base.end(), '\\', '/');
        name = lf::sys::JoinPath(base, name);
    }
    const std::string path = FileUrlToPath(name);
    if (!QFileInfo::exists(lf::qt::ToQString(path)))
        return true;
    const lf::qt::SPictureFile file = lf::qt::LoadPictureFile(path);
    if (!file.ok)
        return false;
    graphic = file.picture;
    return true;
}

bool SelectBooksFolder(QWidget* owner, std::string& folder)
{
    const std::optional<std::string> chosen =
        lf::qt::CurrentDialogs().PickFolder(owner, "Select a folder with books.", {});
    if (!chosen)
        return false;
    folder = *chosen;
    return true;
}

bool ReformatRichTextPictures(std::string& text, lf::RichDocument* view, lf::RichDocument* editor,
                              const SRichPictureRework& rework)
{
    if (!view || !editor)
        return false;
    SetXMLToRE(text, *view, true, true, true);
    SetXMLToRE(text, *editor, true, true, true);
    // An empty text has nothing to rework.
    if (view->Empty())
        return true;

    // A text with nothing to rework is left as it was stored, in its own form.
    if (rework.symbolFont)
    {
        for (int i = 0; i < view->ItemCount(); ++i)
        {
            if (!view->content.items[static_cast<std::size_t>(i)].StartsLine() && i > 0)
                continue;
            if (!LineNeedsSpecialRendering(*view, i))
                continue;
            if (!MakeLinePictureFromRE(*editor, i))
                return false;
            // The view follows the editor, so that the item numbers of both stay the same.
            GetXMLFormRE(text, *editor);
            SetXMLToRE(text, *view, true, true, true);
        }
        return true;
    }

    bool reworked = false;
    for (lf::SRichItem& item : view->content.items)
    {
        if (!item.IsPicture() || item.picture.Empty() || IsMetafilePicture(item.picture))
            continue;
        if (rework.toPng && lf::sys::AsciiLower(item.picture.format) == "bmp")
        {
            // Only the picture's bytes change: name, alignment, tag and display size stay.
            const QImage image = DecodePicture(item.picture);
            if (!image.isNull())
            {
                item.picture = lf::qt::ToPng(image);
                reworked = true;
            }
        }
        if (rework.scale && (!rework.onlyUnscaled || (item.width == 0 && item.height == 0)))
        {
            // Always from the picture's own size: scaling twice by 50 % gives 50 %, not 25 %.
            const QSize natural = NaturalSize(item.picture);
            const int width = natural.width() * rework.percent / 100;
            const int height = natural.height() * rework.percent / 100;
            if (natural.isValid() && (item.width != width || item.height != height))
            {
                item.height = height;
                item.width = width;
                reworked = true;
            }
        }
    }
    if (reworked)
        GetXMLFormRE(text, *view);
    return true;
}

bool CRichPictureRework::ReformatRichTextPictures(std::string& text, lf::RichDocument* view,
                                                  lf::RichDocument* edit,
                                                  const SPictureReformatSettings& settings)
{
    // The size limit of the settings is switched off by every caller and has no effect.
    SRichPictureRework rework;
    rework.toPng = settings.toPng;
    rework.scale = settings.scale;
    rework.onlyUnscaled = settings.onlyUnscaled;
    rework.percent = settings.percent;
    rework.symbolFont = settings.symbolFont;
    return ::ReformatRichTextPictures(text, view, edit, rework);
}
