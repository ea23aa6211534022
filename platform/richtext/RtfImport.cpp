#include "platform/richtext/RtfImport.h"

#include "platform/richtext/HtmlImport.h"
#include "platform/richtext/ListLabels.h"
#include "platform/sys/NumberText.h"
#include "platform/sys/Utf8Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace lf
{

namespace
{

// Destinations whose content is not text of the document: read past with everything inside.
// A picture's stand-in for readers without pictures ("\nonshppict") and a shape's for readers without
// shapes ("\shprslt") are read past too: the picture or shape itself is read. Of an embedded object only
// its result is read, the picture its program last drew of it; its data is read past.
constexpr std::array<std::string_view, 36> kSkippedDestinations = {
    "fonttbl",      "stylesheet", "info",      "shprslt",   "header",
    "headerl",      "headerr",    "headerf",   "footer",    "footerl",
    "footerr",      "footerf",    "objdata",   "themedata", "colorschememapping",
    "latentstyles", "datastore",  "xmlnstbl",  "listtable", "listoverridetable",
    "pgdsctbl",     "rsidtbl",    "generator", "fldinst",   "pntxtb",
    "pntxta",       "bkmkstart",  "bkmkend",   "filetbl",   "revtbl",
    "annotation",   "atnid",      "atnauthor", "xe",        "tc",
    "nonshppict",
};

// Nesting deeper than this is read as one level: its text stays, its formatting is that of the level.
constexpr std::size_t kMaxDepth = 256;
// The size RTF gives text that names none, in half-points.
constexpr int kDefaultHalfPoints = 24;
constexpr int kMaxHalfPoints = 3276;

struct SRtfState
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    RichSubSuper subSuper = RichSubSuper::Normal;
    int halfPoints = 0; // 0: the default size
    int colorIndex = 0; // 0: the automatic colour
    int unicodeSkip = 1;
    bool skip = false;
    bool label = false; // the number a list paragraph shows, written out for readers without lists
    bool colorTable = false;
    // Inside the style sheet: the table itself, or one style of it with its number (0 until "\s" names
    // another; -1 for a character, section or table style) and its size (0 for none).
    bool styleSheet = false;
    bool styleEntry = false;
    int entryStyle = 0;
    int entryHalfPoints = 0;
    bool defaultCharacters = false; // the document's default character formatting
    // Pictures: inside a "\pict" group (its data); inside a shape's instructions, whose text is no text
    // of the document and whose one picture is the value of its "pib" property; inside a property's name;
    // inside the value of a "pib" property.
    bool picture = false;
    bool shape = false;
    bool shapePropertyName = false;
    bool shapePicture = false;

    void Plain()
    {
        bold = italic = underline = strikeOut = false;
        subSuper = RichSubSuper::Normal;
        halfPoints = 0;
        colorIndex = 0;
    }
    bool SameLook(const SRtfState& o) const
    {
        return bold == o.bold && italic == o.italic && underline == o.underline && strikeOut == o.strikeOut &&
               subSuper == o.subSuper && halfPoints == o.halfPoints && colorIndex == o.colorIndex;
    }
};

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The control words that stand for characters, the only ones read inside a list paragraph's number.
bool IsCharacterWord(std::string_view word)
{
    static constexpr std::string_view kWords[] = {"tab",    "u",      "uc",     "emdash",    "endash",
                                                  "bullet", "lquote", "rquote", "ldblquote", "rdblquote"};
    return std::find(std::begin(kWords), std::end(kWords), word) != std::end(kWords);
}

// How a document numbers its footnotes or endnotes: "\ftnnar", "\ftnnalc" and the like.
std::optional<ListNumberStyle> NoteNumberStyle(std::string_view ending)
{
    return ending == "ar"    ? std::optional(ListNumberStyle::Decimal)
           : ending == "alc" ? std::optional(ListNumberStyle::LowerAlpha)
           : ending == "auc" ? std::optional(ListNumberStyle::UpperAlpha)
           : ending == "rlc" ? std::optional(ListNumberStyle::LowerRoman)
           : ending == "ruc" ? std::optional(ListNumberStyle::UpperRoman)
                             : std::nullopt;
}

char32_t Windows1252(unsigned char byte)
{
    return byte < 0x80 ? static_cast<char32_t>(byte) : lf::sys::Windows1252CodePoint(byte);
}

// The document's list table, for list paragraphs that come without their number written out: each list
// level's number style, start and text ("\'02\'00." is two characters: the level's own number and a point),
// the list overrides that paragraphs name with "\ls", and the counts so far.
class RtfListTable
{
public:
    // Reads the list table's group, from after its "\listtable" to its end.
    void ReadTable(std::string_view group)
    {
        enum class EGroup
        {
            Other,
            List,
            Level,
            LevelText,
        };
        std::vector<EGroup> groups;
        std::vector<SLevel> levels;
        SLevel level;
        int listId = 0;
        int skipNext = 0; // the characters standing in for a "\u" character
        bool groupStart = false;
        for (std::size_t at = 0; at < group.size();)
        {
            const char c = group[at++];
            const EGroup in = groups.empty() ? EGroup::Other : groups.back();
            if (c == '{')
            {
                groups.push_back(EGroup::Other);
                groupStart = true;
                continue;
            }
            if (c == '}')
            {
                if (groups.empty())
                    return;
                if (in == EGroup::Level && levels.size() < kLevels)
                    levels.push_back(level);
                else if (in == EGroup::List)
                    m_lists[listId] = levels;
                groups.pop_back();
                continue;
            }
            if (c == '\\' && at < group.size() && group[at] == '\'')
            {
                const int high = at + 1 < group.size() ? lf::sys::HexDigitValue(group[at + 1]) : -1;
                const int low = at + 2 < group.size() ? lf::sys::HexDigitValue(group[at + 2]) : -1;
                at += 3;
                if (in == EGroup::LevelText && high >= 0 && low >= 0 && !Skipped(skipNext))
                {
                    const auto byte = static_cast<unsigned char>(high * 16 + low);
                    level.text += byte < kLevels ? static_cast<char32_t>(byte) : Windows1252(byte);
                }
                continue;
            }
            if (c == '\\' && at < group.size() && IsLetter(group[at]))
            {
                const std::size_t start = at;
                while (at < group.size() && IsLetter(group[at]) && at - start < 32)
                    ++at;
                const std::string_view word = group.substr(start, at - start);
                const bool negative = at < group.size() && group[at] == '-';
                if (negative)
                    ++at;
                long long param = 0;
                while (at < group.size() && group[at] >= '0' && group[at] <= '9')
                    param = std::min(param * 10 + (group[at++] - '0'), 100000000LL);
                if (at < group.size() && group[at] == ' ')
                    ++at;
                const int value = static_cast<int>(negative ? -param : param);
                const bool first = std::exchange(groupStart, false);
                if (first && word == "list" && !groups.empty())
                {
                    groups.back() = EGroup::List;
                    levels.clear();
                    listId = 0;
                }
                else if (first && word == "listlevel" && !groups.empty())
                {
                    groups.back() = EGroup::Level;
                    level = SLevel{};
                }
                else if (first && word == "leveltext" && in == EGroup::Other && !groups.empty())
                    groups.back() = EGroup::LevelText;
                else if (word == "listid" && in == EGroup::List)
                    listId = value;
                else if ((word == "levelnfc" || word == "levelnfcn") && in == EGroup::Level)
                    level.format = value;
                else if (word == "levelstartat" && in == EGroup::Level)
                    level.startAt = std::clamp(value, -kLargest, kLargest);
                else if (word == "u" && in == EGroup::LevelText)
                {
                    level.text += static_cast<char32_t>(value < 0 ? value + 65536 : value) & 0xFFFF;
                    skipNext = 1;
                }
                continue;
            }
            if (c == '\\')
            {
                ++at; // a control symbol
                continue;
            }
            groupStart = false;
            if (in == EGroup::LevelText && c != '\r' && c != '\n' && !Skipped(skipNext))
                level.text += Windows1252(static_cast<unsigned char>(c));
        }
    }

    // Reads the list override table's group, from after its "\listoverridetable" to its end: which list
    // each "\ls" number stands for.
    void ReadOverrides(std::string_view group)
    {
        int depth = 0;
        int listId = 0;
        int ls = 0;
        for (std::size_t at = 0; at < group.size();)
        {
            const char c = group[at++];
            if (c == '{')
            {
                ++depth;
                listId = ls = 0;
            }
            else if (c == '}')
            {
                if (depth == 0)
                    return;
                if (--depth == 0 && ls > 0)
                    m_overrides[ls] = listId;
            }
            else if (c == '\\' && at < group.size() && IsLetter(group[at]))
            {
                const std::size_t start = at;
                while (at < group.size() && IsLetter(group[at]) && at - start < 32)
                    ++at;
                const std::string_view word = group.substr(start, at - start);
                int value = 0;
                while (at < group.size() && group[at] >= '0' && group[at] <= '9' && value < 100000000)
                    value = value * 10 + (group[at++] - '0');
                if (word == "listid")
                    listId = value;
                else if (word == "ls")
                    ls = value;
            }
            else if (c == '\\')
                ++at;
        }
    }

    // Counts a paragraph of the list that "\ls" names, at a level, and gives the number it shows; empty
    // when the table does not have that list and level.
    std::string Count(int ls, int levelNo)
    {
        const auto override = m_overrides.find(ls);
        const auto list = m_lists.find(override == m_overrides.end() ? -1 : override->second);
        if (list == m_lists.end() || levelNo < 0 || static_cast<std::size_t>(levelNo) >= list->second.size())
            return {};
        const std::vector<SLevel>& levels = list->second;
        const auto [found, added] = m_counts.try_emplace(list->first);
        std::array<int, kLevels>& counts = found->second;
        if (added)
            counts.fill(kUncounted);
        const auto level = static_cast<std::size_t>(levelNo);
        counts[level] =
            counts[level] == kUncounted ? levels[level].startAt : std::min(counts[level] + 1, kLargest);
        std::fill(counts.begin() + static_cast<std::ptrdiff_t>(level) + 1, counts.end(), kUncounted);
        const std::u32string& text = levels[level].text;
        std::string shown;
        // The text's first character is its length.
        const std::size_t length = text.empty() ? 0 : std::min<std::size_t>(text[0], text.size() - 1);
        for (std::size_t i = 1; i <= length; ++i)
        {
            // A control character shows nothing (a tab is the blank the label ends in, if anywhere).
            if (text[i] >= kLevels && IsShownInLabel(text[i]))
                lf::sys::AppendUtf8(shown, text[i]);
            if (text[i] >= kLevels)
                continue;
            const std::size_t shownLevel = text[i];
            if (shownLevel >= levels.size())
                continue;
            const int count =
                counts[shownLevel] == kUncounted ? levels[shownLevel].startAt : counts[shownLevel];
            shown += LevelNumber(levels[shownLevel].format, count);
        }
        return shown;
    }

private:
    static constexpr std::size_t kLevels = 9;
    static constexpr int kLargest = 1000000000;
    static constexpr int kUncounted = -kLargest - 1;

    struct SLevel
    {
        int format = 0;
        int startAt = 1;
        std::u32string text;
    };

    static bool IsShownInLabel(char32_t c)
    {
        return c == U'\t' || (c >= 0x20 && (c < 0x7F || c >= 0xA0) && c != 0xFFFE && c != 0xFFFF);
    }

    static bool Skipped(int& skipNext)
    {
        if (skipNext == 0)
            return false;
        --skipNext;
        return true;
    }

    // A number in a level's style: Arabic, Roman numerals, letters, two digits; a bullet or none shows
    // none.
    static std::string LevelNumber(int format, int number)
    {
        switch (format)
        {
        case 1:
            return ListNumberText(number, ListNumberStyle::UpperRoman);
        case 2:
            return ListNumberText(number, ListNumberStyle::LowerRoman);
        case 3:
            return ListNumberText(number, ListNumberStyle::UpperAlpha);
        case 4:
            return ListNumberText(number, ListNumberStyle::LowerAlpha);
        case 22:
            return lf::sys::NumberText(number, 2);
        case 23:
        case 255:
            return {};
        default:
            return ListNumberText(number, ListNumberStyle::Decimal);
        }
    }

    std::map<int, std::vector<SLevel>> m_lists; // by list id
    std::map<int, int> m_overrides;             // the list id of each "\ls" number
    std::map<int, std::array<int, kLevels>> m_counts;
};

// A picture group as read: the kind its words name, its bytes, and the size it asks for.
struct SPictureData
{
    std::string_view kind; // "PNG", "WMF", ...; empty when no word names one
    std::string bytes;
    int highNibble = -1; // the first half of a byte written in hexadecimal
    int goalWidth = 0;   // twips
    int goalHeight = 0;
    int scaleX = 100; // percent
    int scaleY = 100;
};

std::uint32_t LittleEndian(std::string_view bytes, std::size_t at, std::size_t size)
{
    std::uint32_t value = 0;
    for (std::size_t i = size; i-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

void AppendLittleEndian(std::string& out, std::uint32_t value, std::size_t size)
{
    for (std::size_t i = 0; i < size; ++i, value >>= 8)
        out += static_cast<char>(value & 0xFF);
}

// A device-independent bitmap as a BMP file: the file header in front, which says where the pixels
// start (after the bitmap's header, its colour masks and its colour table). Empty when its header
// cannot be read.
SRichPicture BmpOfDib(const std::string& dib)
{
    constexpr std::size_t kCoreHeader = 12;
    constexpr std::size_t kInfoHeader = 40;
    constexpr std::uint32_t kBitFields = 3;
    constexpr std::uint32_t kAlphaBitFields = 6;
    if (dib.size() < kCoreHeader)
        return {};
    const std::uint32_t headerSize = LittleEndian(dib, 0, 4);
    if (headerSize < kCoreHeader || headerSize > dib.size())
        return {};
    const bool core = headerSize < kInfoHeader;
    if (!core && headerSize < 36)
        return {};
    const std::uint32_t bitCount = LittleEndian(dib, core ? 10 : 14, 2);
    const std::uint32_t compression = core ? 0 : LittleEndian(dib, 16, 4);
    const std::uint32_t colorsUsed = core ? 0 : LittleEndian(dib, 32, 4);
    const std::uint64_t colors = colorsUsed > 0 ? colorsUsed : bitCount <= 8 ? 1U << bitCount : 0;
    const std::uint64_t masks = headerSize != kInfoHeader        ? 0
                                : compression == kBitFields      ? 12
                                : compression == kAlphaBitFields ? 16
                                                                 : 0;
    const std::uint64_t offset = 14 + headerSize + masks + colors * (core ? 3 : 4);
    if (offset > 14 + dib.size())
        return {};
    SRichPicture bmp;
    bmp.format = "bmp";
    bmp.data = "BM";
    AppendLittleEndian(bmp.data, static_cast<std::uint32_t>(14 + dib.size()), 4);
    AppendLittleEndian(bmp.data, 0, 4);
    AppendLittleEndian(bmp.data, static_cast<std::uint32_t>(offset), 4);
    bmp.data += dib;
    return bmp;
}

// The picture a picture group holds, by what its bytes begin with, else by the kind its words name:
// PNG, JPEG and GIF, metafiles kept as they are (shown as the placeholder), a device-independent bitmap
// as a BMP file. Empty for one that cannot be read.
SRichPicture RtfPicture(const std::string& bytes, std::string_view kind)
{
    if (bytes.empty())
        return {};
    if (bytes.starts_with("\x89PNG\r\n\x1A\n"))
        return {bytes, "png"};
    if (bytes.starts_with("\xFF\xD8\xFF"))
        return {bytes, "jpeg"};
    if (bytes.starts_with("GIF87a") || bytes.starts_with("GIF89a"))
        return {bytes, "gif"};
    if (kind == "EMF")
        return {bytes, "enhmetafile"};
    if (kind == "WMF")
        return {bytes, "metafile"};
    if (kind == "device-independent bitmap")
        return BmpOfDib(bytes);
    return {};
}

// What a paragraph being read has so far, kept aside while a note inside it is read.
struct SRtfParagraph
{
    std::string run;
    SRtfState runState;
    std::string label;
    bool newParagraph = true;
    bool lineBreak = false;
    bool lineHasText = false;
    int paraNo = 0;
    RichAlign align = RichAlign::Left;
    int listOverride = 0; // the "\ls" the paragraph names, 0 for none
    int listLevel = 0;
    bool listCounted = false;
    bool labelRead = false; // its number was written out
};

class RtfReader
{
public:
    RtfReader(const std::string& rtf, RichDocument& doc) : m_rtf(rtf), m_doc(doc), m_out(&doc.content)
    {
        m_base = doc.styles.textStyles.empty() ? SRichTextStyle{} : doc.styles.textStyles[0];
        m_stack.push_back(SRtfState{});
    }

    void Read()
    {
        while (m_at < m_rtf.size())
        {
            const char c = m_rtf[m_at++];
            if (c == '{')
                OpenGroup();
            else if (c == '}')
                CloseGroup();
            else if (c == '\\')
                ControlWord();
            else if (c == '\r' || c == '\n')
                continue;
            else if (State().picture && !State().skip)
                PictureData(c);
            else
                Character(Windows1252(static_cast<unsigned char>(c)));
        }
        if (m_pictureDepth > 0)
            EndPicture();
        if (m_noteDepth > 0)
            EndNote();
        Flush();
        PutNotes();
    }

    SRtfImportReport Report() { return std::move(m_report); }

private:
    SRtfState& State() { return m_stack.back(); }

    void OpenGroup()
    {
        m_pendingSkip = 0;
        if (m_stack.size() >= kMaxDepth)
        {
            ++m_overflow;
            return;
        }
        SRtfState next = State();
        next.colorTable = false;
        if (next.styleSheet && !next.styleEntry)
        {
            next.styleEntry = true;
            next.entryStyle = 0;
            next.entryHalfPoints = 0;
        }
        m_stack.push_back(next);
        m_groupStart = true;
    }

    void CloseGroup()
    {
        m_pendingSkip = 0;
        m_groupStart = false;
        if (m_overflow > 0)
        {
            --m_overflow;
            return;
        }
        if (m_stack.size() <= 1)
            return;
        if (m_pictureDepth > 0 && m_stack.size() == m_pictureDepth)
            EndPicture();
        if (m_noteDepth > 0 && m_stack.size() == m_noteDepth)
            EndNote();
        const SRtfState& closing = m_stack.back();
        if (closing.label && !m_stack[m_stack.size() - 2].label)
        {
            m_label = ListLabelPrefix(m_labelText);
            m_labelRead = true;
        }
        if (closing.styleEntry && !m_stack[m_stack.size() - 2].styleEntry && closing.entryStyle == 0)
        {
            m_normalDeclared = true;
            m_normalHalfPoints = closing.entryHalfPoints;
        }
        m_stack.pop_back();
    }

    void ControlWord()
    {
        if (m_at >= m_rtf.size())
            return;
        const char c = m_rtf[m_at];
        if (!IsLetter(c))
        {
            ++m_at;
            ControlSymbol(c);
            return;
        }
        const std::size_t start = m_at;
        while (m_at < m_rtf.size() && IsLetter(m_rtf[m_at]) && m_at - start < 32)
            ++m_at;
        const std::string_view word(m_rtf.data() + start, m_at - start);
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        if (m_at < m_rtf.size() && m_rtf[m_at] == '-')
        {
            negative = true;
            ++m_at;
        }
        while (m_at < m_rtf.size() && m_rtf[m_at] >= '0' && m_rtf[m_at] <= '9')
        {
            if (param < 100000000)
                param = param * 10 + (m_rtf[m_at] - '0');
            hasParam = true;
            ++m_at;
        }
        if (negative)
            param = -param;
        if (m_at < m_rtf.size() && m_rtf[m_at] == ' ')
            ++m_at;
        m_groupStart = false;
        Word(word, hasParam, static_cast<int>(param));
    }

    void ControlSymbol(char c)
    {
        const bool firstInGroup = m_groupStart;
        m_groupStart = false;
        switch (c)
        {
        case '\\':
        case '{':
        case '}':
            Character(static_cast<char32_t>(c));
            break;
        case '~':
            Character(0x00A0);
            break;
        case '_':
            Character(U'-');
            break;
        case '\'':
            if (m_at + 1 < m_rtf.size() && lf::sys::HexDigitValue(m_rtf[m_at]) >= 0 &&
                lf::sys::HexDigitValue(m_rtf[m_at + 1]) >= 0)
            {
                const int byte =
                    lf::sys::HexDigitValue(m_rtf[m_at]) * 16 + lf::sys::HexDigitValue(m_rtf[m_at + 1]);
                m_at += 2;
                if (State().colorTable)
                    break;
                Character(Windows1252(static_cast<unsigned char>(byte)));
            }
            break;
        case '*':
            // An optional destination: skipped unless it is one the reader knows as text.
            if (firstInGroup)
                State().skip = true;
            break;
        case '\r':
        case '\n':
            Paragraph();
            break;
        default:
            break;
        }
    }

    void Word(std::string_view word, bool hasParam, int param)
    {
        SRtfState& s = State();
        const bool on = !hasParam || param != 0;
        if (word != "u")
            m_pendingSkip = 0;
        if (word == "stylesheet")
        {
            s.skip = true;
            s.styleSheet = true;
            return;
        }
        if (word == "defchp")
        {
            s.skip = true;
            s.defaultCharacters = true;
            return;
        }
        if (s.styleEntry)
        {
            if (word == "s")
                s.entryStyle = std::max(param, 0);
            else if (word == "cs" || word == "ds" || word == "ts" || word == "tsrowd")
                s.entryStyle = -1;
            else if (word == "fs")
                s.entryHalfPoints = hasParam ? std::clamp(param, 0, kMaxHalfPoints) : 0;
        }
        else if (s.defaultCharacters && word == "fs")
            m_defaultHalfPoints = hasParam ? std::clamp(param, 0, kMaxHalfPoints) : 0;
        if (word == "footnote")
        {
            BeginNote();
            return;
        }
        if ((word == "listtext" || word == "pntext") && !s.skip && !s.shape)
        {
            s.label = true;
            m_labelText.clear();
            return;
        }
        if (word == "listtable" && !m_listTableRead)
        {
            m_listTableRead = true;
            m_listTable.ReadTable(std::string_view(m_rtf).substr(m_at));
        }
        else if (word == "listoverridetable" && !m_overridesRead)
        {
            m_overridesRead = true;
            m_listTable.ReadOverrides(std::string_view(m_rtf).substr(m_at));
        }
        // A shape's instructions and the picture group of a word processor that writes shapes are read
        // for their pictures, unless they stand in a destination read past.
        if ((word == "shpinst" || word == "shppict") && m_overflow == 0 && !s.label)
        {
            s.skip = m_stack.size() > 1 && m_stack[m_stack.size() - 2].skip;
            s.shape = s.shape || word == "shpinst";
            return;
        }
        if (std::find(kSkippedDestinations.begin(), kSkippedDestinations.end(), word) !=
            kSkippedDestinations.end())
        {
            s.skip = true;
            return;
        }
        if (word == "colortbl")
        {
            s.colorTable = true;
            s.skip = true;
            m_colors.clear();
            m_color = 0;
            return;
        }
        if (s.colorTable)
        {
            const int value = std::clamp(param, 0, 255);
            if (word == "red")
                m_color = (m_color & 0xFFFF00) | static_cast<RichColor>(value);
            else if (word == "green")
                m_color = (m_color & 0xFF00FF) | (static_cast<RichColor>(value) << 8);
            else if (word == "blue")
                m_color = (m_color & 0x00FFFF) | (static_cast<RichColor>(value) << 16);
            return;
        }
        if (s.skip)
        {
            if (word == "bin" && hasParam && param > 0)
                m_at += std::min<std::size_t>(static_cast<std::size_t>(param), m_rtf.size() - m_at);
            return;
        }
        if (word == "pict")
        {
            BeginPicture();
            return;
        }
        if (s.picture)
        {
            PictureWord(word, hasParam, param);
            return;
        }
        if (s.shape)
        {
            ShapeWord(word, hasParam, param);
            return;
        }
        if (s.label && !IsCharacterWord(word))
            return;
        if (NoteWord(word, hasParam, param))
            return;
        if (word == "par" || word == "sect" || word == "page" || word == "row")
            Paragraph();
        else if (word == "line")
            LineBreak();
        else if (word == "tab" || word == "cell" || word == "nestcell")
            Character(U'\t');
        else if (word == "b")
            s.bold = on;
        else if (word == "i")
            s.italic = on;
        else if (word == "ul" || word == "uld" || word == "uldb" || word == "ulw" || word == "uldash" ||
                 word == "ulth" || word == "ulwave")
            s.underline = on;
        else if (word == "ulnone")
            s.underline = false;
        else if (word == "strike" || word == "striked")
            s.strikeOut = on;
        else if (word == "super")
            s.subSuper = RichSubSuper::Super;
        else if (word == "sub")
            s.subSuper = RichSubSuper::Sub;
        else if (word == "nosupersub")
            s.subSuper = RichSubSuper::Normal;
        else if (word == "fs")
            s.halfPoints = hasParam ? std::clamp(param, 0, kMaxHalfPoints) : 0;
        else if (word == "cf")
            s.colorIndex = std::max(param, 0);
        else if (word == "plain")
            s.Plain();
        else if (word == "pard")
        {
            m_align = RichAlign::Left;
            m_listOverride = m_listLevel = 0;
        }
        else if (word == "ls")
            m_listOverride = std::max(param, 0);
        else if (word == "ilvl")
            m_listLevel = std::clamp(param, 0, 8);
        else if (word == "ql")
            m_align = RichAlign::Left;
        else if (word == "qc")
            m_align = RichAlign::Center;
        else if (word == "qr")
            m_align = RichAlign::Right;
        else if (word == "qj")
            m_align = RichAlign::Justify;
        else if (word == "uc")
            s.unicodeSkip = std::clamp(param, 0, 16);
        else if (word == "u")
            Unicode(param);
        else if (word == "bin" && hasParam && param > 0)
            m_at += std::min<std::size_t>(static_cast<std::size_t>(param), m_rtf.size() - m_at);
        else if (word == "emdash")
            Character(0x2014);
        else if (word == "endash")
            Character(0x2013);
        else if (word == "bullet")
            Character(0x2022);
        else if (word == "lquote")
            Character(0x2018);
        else if (word == "rquote")
            Character(0x2019);
        else if (word == "ldblquote")
            Character(0x201C);
        else if (word == "rdblquote")
            Character(0x201D);
    }

    void Unicode(int param)
    {
        char32_t cp = static_cast<char32_t>(param < 0 ? param + 65536 : param) & 0xFFFF;
        const int skip = State().unicodeSkip;
        if (cp >= 0xD800 && cp <= 0xDBFF)
        {
            m_highSurrogate = cp;
            m_pendingSkip = skip;
            return;
        }
        if (cp >= 0xDC00 && cp <= 0xDFFF)
        {
            if (m_highSurrogate == 0)
            {
                m_pendingSkip = skip;
                return;
            }
            cp = 0x10000 + ((m_highSurrogate - 0xD800) << 10) + (cp - 0xDC00);
        }
        m_highSurrogate = 0;
        m_pendingSkip = 0;
        Character(cp);
        m_pendingSkip = skip;
    }

    void Character(char32_t cp)
    {
        if (m_pendingSkip > 0)
        {
            --m_pendingSkip;
            return;
        }
        SRtfState& s = State();
        if (s.colorTable)
        {
            if (cp == U';')
            {
                m_colors.push_back(m_color);
                m_color = 0;
            }
            return;
        }
        if (s.skip || cp == 0 || (cp < 0x20 && cp != U'\t'))
            return;
        if (s.picture)
            return;
        if (s.shape)
        {
            // Of a shape's instructions only the names of its properties are read.
            constexpr std::size_t kLongestName = 64;
            if (s.shapePropertyName && cp < 0x80 && m_shapeProperty.size() < kLongestName)
                m_shapeProperty += static_cast<char>(cp);
            return;
        }
        if (s.label)
        {
            lf::sys::AppendUtf8(m_labelText, cp);
            return;
        }
        if (m_noteDepth > 0 && DropsNoteSeparator(cp))
            return;
        // A formatting word that leaves the run's style as it was (a size written again, black named as a
        // colour) goes on with the run.
        if (!m_run.empty() && !m_runState.SameLook(s))
        {
            if (TextStyleNo(m_runState) != TextStyleNo(s))
                Flush();
            else
                m_runState = s;
        }
        if (m_run.empty())
            m_runState = s;
        lf::sys::AppendUtf8(m_run, cp);
    }

    // The size of the document's normal text, which keeps the base size: the size of style 0 of its style
    // sheet (the default character size, else RTF's default, when the style names none). 0 without a
    // style sheet: every size the text names is then taken as it is, so what our own writer wrote (it
    // names every run's size and writes no style sheet) reads back at its size.
    int NormalHalfPoints() const
    {
        if (!m_normalDeclared)
            return 0;
        if (m_normalHalfPoints > 0)
            return m_normalHalfPoints;
        return m_defaultHalfPoints > 0 ? m_defaultHalfPoints : kDefaultHalfPoints;
    }

    int TextStyleNo(const SRtfState& s)
    {
        SRichTextStyle style = m_base;
        style.bold = style.bold || s.bold;
        style.italic = style.italic || s.italic;
        style.underline = style.underline || s.underline;
        style.strikeOut = style.strikeOut || s.strikeOut;
        if (s.subSuper != RichSubSuper::Normal)
            style.subSuper = s.subSuper;
        if (s.halfPoints > 0 && s.halfPoints != NormalHalfPoints())
            style.size = std::max(1, (s.halfPoints + 1) / 2);
        // Colour 0 is "automatic" in the usual table; any entry that is not black counts.
        if (s.colorIndex > 0 && s.colorIndex < static_cast<int>(m_colors.size()) &&
            m_colors[static_cast<std::size_t>(s.colorIndex)] != 0)
            style.color = m_colors[static_cast<std::size_t>(s.colorIndex)];
        return m_doc.styles.FindOrAddTextStyle(style);
    }

    void AddRun(const std::string& text, const SRtfState& look)
    {
        const int styleNo = TextStyleNo(look);
        // A run whose style came out as that of the run before it on the line (a style sheet or colour
        // table read later can make two looks one style) goes on with that run.
        if (m_lineHasText && !m_newParagraph && !m_lineBreak && !text.empty())
            if (SRichItem& last = m_out->items.back(); last.IsText() && last.styleNo == styleNo)
            {
                last.text += text;
                return;
            }
        if (m_newParagraph)
            m_paraNo = ParaStyleWithAlign(m_doc.styles, m_align);
        SRichItem& item = m_out->AddText(text, styleNo, m_paraNo, m_newParagraph);
        item.lineBreak = !m_newParagraph && m_lineBreak;
        m_newParagraph = false;
        m_lineBreak = false;
        m_lineHasText = true;
    }

    void Flush()
    {
        if (m_run.empty())
            return;
        // A list paragraph's number is the start of its text.
        CountListParagraph();
        if (!m_label.empty())
            m_run.insert(0, std::exchange(m_label, std::string()));
        AddRun(m_run, m_runState);
        m_run.clear();
    }

    void Paragraph()
    {
        Flush();
        // An empty paragraph stays as an empty run: parsers count empty paragraphs.
        if (!m_lineHasText)
            AddRun(std::string(), State());
        m_newParagraph = true;
        m_lineBreak = false;
        m_lineHasText = false;
        // A paragraph with no text shows no number: an empty paragraph stays empty, and counts.
        CountListParagraph();
        m_label.clear();
        m_listCounted = m_labelRead = false;
        m_noteLead = false;
        if (m_noteDepth == 0)
            PutNotes();
    }

    void LineBreak()
    {
        Flush();
        if (!m_lineHasText)
            AddRun(std::string(), State());
        m_lineBreak = true;
        m_lineHasText = false;
        m_noteLead = false;
    }

    // Pictures. A "\pict" group's data is read as the picture's bytes, written in hexadecimal or after
    // "\bin"; it stands where the group stands, at the size the group asks for. A word processor writes a
    // picture bare, as the picture group of a shape-writing reader ("\shppict"), or as the "pib" property
    // of a shape, which may stand in a field's result and in a group of shapes. One that cannot be read
    // (a kind with no reader, or data that is no picture) stands as the placeholder picture and is named in
    // the report.
    void BeginPicture()
    {
        SRtfState& s = State();
        if (s.label || s.picture || (s.shape && !s.shapePicture) || m_pictureDepth > 0 || m_overflow > 0)
        {
            s.skip = true;
            return;
        }
        s.picture = true;
        m_picture = SPictureData{};
        m_pictureDepth = m_stack.size();
    }

    void PictureData(char c)
    {
        const int value = lf::sys::HexDigitValue(c);
        if (value < 0)
            return;
        if (m_picture.highNibble < 0)
        {
            m_picture.highNibble = value;
            return;
        }
        m_picture.bytes += static_cast<char>(m_picture.highNibble * 16 + value);
        m_picture.highNibble = -1;
    }

    void PictureWord(std::string_view word, bool hasParam, int param)
    {
        static constexpr std::pair<std::string_view, std::string_view> kKinds[] = {
            {"pngblip", "PNG"},
            {"jpegblip", "JPEG"},
            {"emfblip", "EMF"},
            {"wmetafile", "WMF"},
            {"dibitmap", "device-independent bitmap"},
            {"wbitmap", "device-dependent bitmap"},
            {"macpict", "Macintosh PICT"},
            {"pmmetafile", "OS/2 metafile"},
        };
        for (const auto& [kindWord, kind] : kKinds)
            if (word == kindWord)
                m_picture.kind = kind;
        constexpr int kLargestTwips = 1000000;
        const int size = std::clamp(param, 0, kLargestTwips);
        if (word == "picwgoal")
            m_picture.goalWidth = size;
        else if (word == "pichgoal")
            m_picture.goalHeight = size;
        else if (word == "picscalex" && hasParam)
            m_picture.scaleX = std::clamp(param, 1, 1000);
        else if (word == "picscaley" && hasParam)
            m_picture.scaleY = std::clamp(param, 1, 1000);
        else if (word == "bin" && hasParam && param > 0)
        {
            const std::size_t count =
                std::min<std::size_t>(static_cast<std::size_t>(param), m_rtf.size() - m_at);
            m_picture.bytes.append(m_rtf, m_at, count);
            m_at += count;
        }
    }

    // The words of a shape's instructions: its properties, "{\sp{\sn name}{\sv value}}".
    void ShapeWord(std::string_view word, bool hasParam, int param)
    {
        SRtfState& s = State();
        if (word == "sp" || word == "sn")
        {
            m_shapeProperty.clear();
            s.shapePropertyName = word == "sn";
        }
        else if (word == "sv")
            s.shapePicture = m_shapeProperty == "pib";
        else if (word == "bin" && hasParam && param > 0)
            m_at += std::min<std::size_t>(static_cast<std::size_t>(param), m_rtf.size() - m_at);
    }

    void EndPicture()
    {
        m_pictureDepth = 0;
        SPictureData data = std::move(m_picture);
        m_picture = SPictureData{};
        // The size asked for, in twips, at 15 twips a pixel; none: the picture's own size.
        const auto pixels = [](int twips, int scale)
        { return static_cast<int>((static_cast<long long>(twips) * scale / 100 + 7) / 15); };
        int width = pixels(data.goalWidth, data.scaleX);
        int height = pixels(data.goalHeight, data.scaleY);
        if (width <= 0 || height <= 0)
            width = height = 0;
        ++m_pictureCount;
        SRichPicture picture = RtfPicture(data.bytes, data.kind);
        if (picture.Empty())
        {
            m_report.picturesLeftOut.push_back(
                "picture " + lf::sys::NumberText(m_pictureCount) + " (" +
                (data.kind.empty() ? std::string("of no kind named") : std::string(data.kind)) + ")");
            picture = MakePlaceholderPicture(width, height);
        }
        Flush();
        CountListParagraph();
        if (!m_label.empty())
            AddRun(std::exchange(m_label, std::string()), State());
        if (m_newParagraph)
            m_paraNo = ParaStyleWithAlign(m_doc.styles, m_align);
        SRichItem& item = m_out->AddPicture(std::move(picture), width, height, m_paraNo, m_newParagraph);
        item.lineBreak = !m_newParagraph && m_lineBreak;
        m_newParagraph = false;
        m_lineBreak = false;
        m_lineHasText = true;
        m_noteLead = false;
    }

    // A paragraph of a list counts in the list table the first time it is met; its number is the one the
    // table gives when the paragraph did not write it out.
    void CountListParagraph()
    {
        if (m_listCounted || m_listOverride == 0)
            return;
        m_listCounted = true;
        const std::string number = m_listTable.Count(m_listOverride, m_listLevel);
        if (!m_labelRead && m_label.empty())
            m_label = ListLabelPrefix(number);
    }

    // Footnotes and endnotes. A note's text is read aside and put at the end of the paragraph holding its
    // mark, so that it stays with the mark when the text is cut into parts (a pasted exam into its
    // questions). Its mark is written where "\chftn" stands, numbered as the document
    // numbers its notes, and the tab or blanks a word processor puts between the mark and the note's text
    // go. A note inside a note, or inside a destination read past, is read past.
    void BeginNote()
    {
        SRtfState& s = State();
        if (m_noteDepth > 0 || m_stack.size() < 2 || m_stack[m_stack.size() - 2].skip)
        {
            s.skip = true;
            return;
        }
        s.skip = false;
        s.label = false;
        Flush();
        m_outside = SRtfParagraph{std::move(m_run), m_runState,    std::move(m_label), m_newParagraph,
                                  m_lineBreak,      m_lineHasText, m_paraNo,           m_align,
                                  m_listOverride,   m_listLevel,   m_listCounted,      m_labelRead};
        m_listOverride = m_listLevel = 0;
        m_listCounted = m_labelRead = false;
        m_run.clear();
        m_label.clear();
        m_newParagraph = true;
        m_lineBreak = false;
        m_lineHasText = false;
        m_note.Clear();
        m_out = &m_note;
        m_noteDepth = m_stack.size();
        m_noteIsEndnote = false;
        m_noteLead = true;
        m_noteLeadBytes = 0;
        m_noteAfterMark = false;
        m_noteSeparator = false;
    }

    void EndNote()
    {
        Flush();
        ++(m_noteIsEndnote ? m_endnotes : m_footnotes);
        if (!m_note.Empty())
        {
            m_note.items.front().newParagraph = true;
            m_note.items.front().lineBreak = false;
            for (SRichItem& item : m_note.items)
                m_notes.items.push_back(std::move(item));
        }
        m_note.Clear();
        m_out = &m_doc.content;
        m_noteDepth = 0;
        m_run = std::move(m_outside.run);
        m_runState = m_outside.runState;
        m_label = std::move(m_outside.label);
        m_newParagraph = m_outside.newParagraph;
        m_lineBreak = m_outside.lineBreak;
        m_lineHasText = m_outside.lineHasText;
        m_paraNo = m_outside.paraNo;
        m_align = m_outside.align;
        m_listOverride = m_outside.listOverride;
        m_listLevel = m_outside.listLevel;
        m_listCounted = m_outside.listCounted;
        m_labelRead = m_outside.labelRead;
    }

    // The notes read in the paragraph that just ended go on at its end, each of their paragraphs a line of
    // it, so that no reading of the paragraphs (a parser cutting a pasted exam into questions and answers)
    // parts a note from its mark.
    void PutNotes()
    {
        if (m_notes.Empty())
            return;
        std::vector<SRichItem>& items = m_doc.content.items;
        const bool continues = !items.empty();
        const int paraNo = continues ? items.back().paraNo : 0;
        for (SRichItem& item : m_notes.items)
        {
            if (continues && item.newParagraph)
            {
                item.newParagraph = false;
                item.lineBreak = true;
            }
            if (continues)
                item.paraNo = paraNo;
            items.push_back(std::move(item));
        }
        m_notes.Clear();
        m_newParagraph = true;
        m_lineBreak = false;
        m_lineHasText = false;
    }

    // The words on notes; true when the word was one of them.
    bool NoteWord(std::string_view word, bool hasParam, int param)
    {
        if (word == "chftn")
            NoteMark();
        else if (word == "ftnalt")
            m_noteIsEndnote = m_noteDepth > 0;
        else if (word == "ftnstart" && hasParam)
            m_footnoteStart = std::clamp(param, 0, 1000000);
        else if (word == "aftnstart" && hasParam)
            m_endnoteStart = std::clamp(param, 0, 1000000);
        else if (word.starts_with("ftnn") && NoteNumberStyle(word.substr(4)))
            m_footnoteStyle = *NoteNumberStyle(word.substr(4));
        else if (word.starts_with("aftnn") && NoteNumberStyle(word.substr(5)))
            m_endnoteStyle = *NoteNumberStyle(word.substr(5));
        else
            return false;
        return true;
    }

    void NoteMark()
    {
        const bool endnote = m_noteDepth > 0 ? m_noteIsEndnote : NextNoteIsEndnote();
        const int number = endnote ? m_endnoteStart + m_endnotes : m_footnoteStart + m_footnotes;
        for (const char c : ListNumberText(number, endnote ? m_endnoteStyle : m_footnoteStyle))
            Character(static_cast<char32_t>(c));
        m_noteAfterMark = m_noteDepth > 0;
    }

    // Whether the note group that follows a mark in the text ("\chftn{\*\footnote\ftnalt ...") is an
    // endnote: the mark comes before the note says what it is.
    bool NextNoteIsEndnote() const
    {
        std::size_t at = m_at;
        const auto skip = [&](std::string_view chars)
        {
            while (at < m_rtf.size() && chars.find(m_rtf[at]) != std::string_view::npos)
                ++at;
        };
        const auto take = [&](std::string_view text)
        {
            if (m_rtf.compare(at, text.size(), text) != 0)
                return false;
            at += text.size();
            return true;
        };
        skip(" \r\n}");
        if (!take("{"))
            return false;
        skip(" \r\n");
        if (take("\\*"))
            skip(" \r\n");
        if (!take("\\footnote"))
            return false;
        skip(" \r\n");
        return take("\\ftnalt");
    }

    // The tab or blanks between a note's mark and its text, at the start of the note: after a "\chftn" mark
    // the blanks and tabs, after a mark written as text (a few characters with no blank) the tab.
    bool DropsNoteSeparator(char32_t cp)
    {
        const bool blank = cp == U' ' || cp == U'\t';
        if (m_noteSeparator)
        {
            if (blank)
                return true;
            m_noteSeparator = false;
            return false;
        }
        if (!m_noteLead)
            return false;
        constexpr int kLongestMark = 8;
        if (cp == U'\t' || (cp == U' ' && m_noteAfterMark))
        {
            m_noteLead = false;
            m_noteSeparator = true;
            return true;
        }
        if (cp == U' ' || ++m_noteLeadBytes > kLongestMark)
            m_noteLead = false;
        return false;
    }

    const std::string& m_rtf;
    RichDocument& m_doc;
    RichContent* m_out; // the document's content, or the note being read
    SRichTextStyle m_base;
    std::vector<SRtfState> m_stack;
    std::size_t m_at = 0;
    std::size_t m_overflow = 0;
    bool m_groupStart = false;
    int m_pendingSkip = 0;
    char32_t m_highSurrogate = 0;
    std::vector<RichColor> m_colors;
    RichColor m_color = 0;
    RichAlign m_align = RichAlign::Left;
    bool m_normalDeclared = false;
    int m_normalHalfPoints = 0;
    int m_defaultHalfPoints = 0;
    std::string m_run;
    SRtfState m_runState;
    bool m_newParagraph = true;
    bool m_lineBreak = false;
    bool m_lineHasText = false;
    int m_paraNo = 0;
    RtfListTable m_listTable;
    bool m_listTableRead = false;
    bool m_overridesRead = false;
    int m_listOverride = 0; // the paragraph's "\ls", 0 for none
    int m_listLevel = 0;
    bool m_listCounted = false;
    bool m_labelRead = false;
    std::string m_labelText; // the list number being read
    // The picture being read (its group's depth, 0 for none), the pictures met so far, the name of the
    // shape property being read, and what could not be read.
    SPictureData m_picture;
    std::size_t m_pictureDepth = 0;
    int m_pictureCount = 0;
    std::string m_shapeProperty;
    SRtfImportReport m_report;
    std::string m_label; // the number of the paragraph being read, for the start of its text
    // Notes: the one being read (its group's depth, 0 for none) and those read in the paragraph.
    std::size_t m_noteDepth = 0;
    RichContent m_note;
    RichContent m_notes;
    SRtfParagraph m_outside;
    bool m_noteIsEndnote = false;
    bool m_noteLead = false;      // nothing but the mark written in the note yet
    int m_noteLeadBytes = 0;      // characters of it
    bool m_noteAfterMark = false; // the mark came from "\chftn"
    bool m_noteSeparator = false; // in the blanks after the mark
    int m_footnotes = 0;
    int m_endnotes = 0;
    int m_footnoteStart = 1;
    int m_endnoteStart = 1;
    ListNumberStyle m_footnoteStyle = ListNumberStyle::Decimal;
    ListNumberStyle m_endnoteStyle = ListNumberStyle::LowerRoman;
};

} // namespace

SRtfImportReport ImportRtf(const std::string& rtf, RichDocument& doc)
{
    RtfReader reader(rtf, doc);
    reader.Read();
    return reader.Report();
}

} // namespace lf
