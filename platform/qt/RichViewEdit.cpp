/*
 * Turns the view into an editor. The Qt document is edited directly, and the model is read back
 * from it only when it is needed. Changes made outside drawing mark model and spans stale;
 * SyncModel, which every RichView entry calls, then rebuilds both with TextDocumentToRich, along
 * with the item places used for hit tests, and copies the Qt selection into the model. Undo steps
 * are ended when the caret moves without an edit and when focus is lost. Pasting tries the rich
 * stream, an image, HTML, RTF and plain text in turn; one-line mode flattens everything to a
 * single line.
 */
#include "platform/qt/RichViewEdit.h"

#include "platform/qt/Pictures.h"
#include "platform/qt/QtFormat.h"
#include "platform/qt/QtText.h"
#include "platform/richtext/HtmlImport.h"
#include "platform/richtext/PlainText.h"
#include "platform/richtext/RichTextOps.h"
#include "platform/richtext/RichXml.h"
#include "platform/richtext/RtfImport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>
#include <utility>

namespace lf::qt
{
namespace
{

// The lines of a text as one line: each run of line breaks becomes a blank, none is left at either end.
QString JoinLines(const QString& text)
{
    // The class holds CR, LF, vertical tab, form feed and the Unicode line and paragraph
    // separators. Empty parts are skipped, so runs collapse and none are left at the ends.
    // Example: "a\r\n\r\nb\n" becomes "a b".
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n\\v\\f\\x{2028}\\x{2029}]+"));
    return text.split(breaks, Qt::SkipEmptyParts).join(QLatin1Char(' '));
}

} // namespace

RichViewEdit::RichViewEdit(QWidget* parent) : RichView(parent)
{
    setReadOnly(false);
    setTextInteractionFlags(Qt::TextEditorInteraction);
    setUndoRedoEnabled(true);
    viewport()->setCursor(Qt::IBeamCursor);
    // Changes made while m_Formatting is set come from a drawing or a cell repaint and are not
    // edits. Any other change marks the model and the spans stale, and tells the caret handler
    // that the next move came from an edit.
    connect(document(), &QTextDocument::contentsChange, this,
            [this](int, int removed, int added)
            {
                if (!m_Formatting && (removed > 0 || added > 0))
                {
                    m_ModelStale = true;
                    m_SpansStale = true;
                    m_EditedSinceCaretMove = true;
                }
            });
    // A caret moved by anything but an edit leaves the place typed in: the next typing is a step of its own.
    connect(this, &QTextEdit::cursorPositionChanged, this,
            [this]
            {
                // A caret move with no edit before it is navigation, so the running undo step is
                // ended. The flag is cleared on every move.
                if (!m_EditedSinceCaretMove)
                    EndUndoStep();
                m_EditedSinceCaretMove = false;
            });
}

RichViewEdit::~RichViewEdit() = default;

void RichViewEdit::EndUndoStep()
{
    // Qt joins each insertion to the one before it when they touch and the document is modified since
    // its last unmodified state; marking that state here ends the step. Nothing reads the flag otherwise.
    document()->setModified(false);
}

void RichViewEdit::focusOutEvent(QFocusEvent* event)
{
    EndUndoStep();
    RichView::focusOutEvent(event);
}

// The model is only rebuilt when an edit made it stale. m_PlacesDraw records which drawing the new
// item places belong to.
void RichViewEdit::SyncModel()
{
    if (m_ModelStale)
    {
        m_Spans = TextDocumentToRich(*document(), *m_Doc, ZoomStep(), &m_Places);
        m_ModelStale = false;
        m_SpansStale = false;
        m_PlacesDraw = m_DrawCount;
    }
    // A model the owner replaced since the last reading (a question loaded into the editor) is not what the
    // spans describe: the old text's selection means nothing in it.
    const QTextCursor cursor = textCursor();
    // The selection is only mapped when the spans describe the model's items one for one. The end
    // uses end=true, so a table that is only partly selected still reaches past its start.
    if (cursor.hasSelection() && !m_Spans.empty() && m_Spans.size() == m_Doc->content.items.size())
        m_Doc->selection = SRichSelection{ToRichPosition(cursor.selectionStart(), false),
                                          ToRichPosition(cursor.selectionEnd(), true)};
    else
        m_Doc->selection.reset();
}

// Edits renumber items in the model only: hit tests take the numbers of the last reading of the edits.
const SRichItemPlace* RichViewEdit::PlaceStartingBefore(int position, bool table) const
{
    // Finds the last place of the wanted kind, table or not, that starts at or before the
    // position; m_Places must be sorted by start. Places read back under an older drawing give
    // null.
    const_cast<RichViewEdit*>(this)->SyncModel();
    if (m_PlacesDraw != m_DrawCount)
        return nullptr; // nothing edited since the drawing: its numbers hold
    auto it = std::upper_bound(m_Places.begin(), m_Places.end(), position,
                               [](int pos, const SRichItemPlace& place) { return pos < place.start; });
    while (it != m_Places.begin())
    {
        --it;
        if (it->table == table)
            return &*it;
    }
    return nullptr;
}

int RichViewEdit::ItemIndexAt(int position, const QTextCharFormat& format) const
{
    // With no edit read back since the drawing, the item numbers stamped on the drawn characters
    // still hold.
    if (m_PlacesDraw != m_DrawCount && !m_ModelStale)
        return RichView::ItemIndexAt(position, format);
    const SRichItemPlace* place = PlaceStartingBefore(position, false);
    // The place must also hold the position; a gap after it gives -1.
    return place && position < place->end ? place->item : -1;
}

int RichViewEdit::TableIndexOf(const QTextTable& table) const
{
    if (m_PlacesDraw != m_DrawCount && !m_ModelStale)
        return RichView::TableIndexOf(table);
    const SRichItemPlace* place = PlaceStartingBefore(table.firstPosition() - 1, true);
    // A table's place starts one before its first position, and only an exact match counts.
    return place && place->start == table.firstPosition() - 1 ? place->item : -1;
}

// Text offsets count UTF-8 bytes plus one, and a table offset is 0 before or 1 past it. The item
// is the last one whose span starts at or before the position; a position before every span goes
// to item 0. Example: in the text "é b", a position one past the start gives "é", which is 2
// bytes, so offset 3.
SRichPosition RichViewEdit::ToRichPosition(int position, bool end) const
{
    if (m_Spans.empty())
        return {};
    // The last item starting at or before the position.
    auto it = std::upper_bound(m_Spans.begin(), m_Spans.end(), position,
                               [](int pos, const SRichItemSpan& span) { return pos < span.start; });
    const int index = it == m_Spans.begin() ? 0 : static_cast<int>(it - m_Spans.begin()) - 1;
    const SRichItem& item = m_Doc->content.items[index];
    const SRichItemSpan span = m_Spans[index];
    if (item.IsText())
    {
        const int count = std::clamp(position - span.start, 0, span.end - span.start);
        return {index, static_cast<int>(ToStdString(ToQString(item.text).left(count)).size()) + 1};
    }
    // A position inside a table reads as its start, or for the end of a selection as its end.
    if (item.IsTable() && position > span.start && position < span.end)
        return {index, end ? 1 : 0};
    // Another item is past its end only when it has non-zero length and the position is at or
    // after its end.
    return {index, position >= span.end && position > span.start ? 1 : 0};
}

// The inverse of ToRichPosition. The item number is held in range, a text offset loses its one and
// turns from bytes back into characters without going past the span, and any other item gives its
// start for an offset of 0 or less and its end otherwise. Example: offset 3 in "é b" gives 2
// bytes, which is "é", one character past the start.
int RichViewEdit::ToTextPosition(SRichPosition position) const
{
    if (m_Spans.empty())
        return 0;
    const int index = std::clamp(position.item, 0, static_cast<int>(m_Spans.size()) - 1);
    const SRichItem& item = m_Doc->content.items[index];
    const SRichItemSpan span = m_Spans[index];
    if (item.IsText())
    {
        const std::size_t bytes = static_cast<std::size_t>(std::max(position.offset - 1, 0));
        const int count = static_cast<int>(ToQString(std::string_view(item.text).substr(0, bytes)).size());
        return std::min(span.start + count, span.end);
    }
    return position.offset <= 0 ? span.start : span.end;
}

void RichViewEdit::SetCaret(SRichPosition position)
{
    SyncModel();
    QTextCursor cursor = textCursor();
    const int at = ToTextPosition(position);
    cursor.setPosition(at);
    const int index = std::clamp(position.item, 0, static_cast<int>(m_Spans.size()) - 1);
    if (!m_Spans.empty() && m_Doc->content.items[index].IsText() && at == m_Spans[index].start &&
        m_Spans[index].end > at)
    {
        // At the start of a run, typing takes that run's style, not the one of the run before.
        QTextCursor next(document());
        next.setPosition(at + 1);
        cursor.setCharFormat(next.charFormat());
    }
    // Setting the cursor back makes the widget's caret and typing format follow.
    setTextCursor(cursor);
}

SRichPosition RichViewEdit::Caret()
{
    SyncModel();
    return ToRichPosition(textCursor().position(), false);
}

bool RichViewEdit::HasSelection() const
{
    return textCursor().hasSelection();
}

// Syncing first makes sure the model's selection matches the drawn one before it is copied.
RichDocument RichViewEdit::SelectionDocument()
{
    SyncModel();
    return m_Doc->CopySelection();
}

void RichViewEdit::InsertText(const std::string& text)
{
    QString lines = ToQString(text);
    if (m_OneLine)
        lines = JoinLines(lines);
    else
        lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
            .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QTextCursor cursor = textCursor();
    // Any selection is replaced by the text.
    cursor.insertText(lines);
    setTextCursor(cursor);
}

void RichViewEdit::InsertDocument(const RichDocument& fragment)
{
    SyncModel();
    // The fragment's styles are mapped into the editor's sheet, which only grows by new ones.
    RichDocument mapped(m_Doc->styles);
    mapped.AppendDocument(fragment);
    // An empty fragment leaves the document and any selection untouched.
    if (mapped.Empty())
        return;
    // The grown sheet is stored before drawing, so the fragment's mapped style references resolve.
    m_Doc->styles = mapped.styles;
    QTextCursor cursor = textCursor();
    // Removing the selection and drawing the fragment form one undo step.
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    InsertRichContent(cursor, mapped.content, m_Doc->styles, m_Options);
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void RichViewEdit::SelectAll()
{
    selectAll();
}

void RichViewEdit::ClearContent()
{
    QTextCursor cursor(document());
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    setTextCursor(cursor);
}

namespace
{

// A background of a stored colour; none for kNoColor.
QBrush BackgroundOf(RichColor color)
{
    return color == kNoColor ? QBrush(Qt::NoBrush) : QBrush(ToQColor(color));
}

bool FormatHasLook(const QTextCharFormat& format, ERichCharLook look)
{
    switch (look)
    {
    case ERichCharLook::Bold:
        // Any weight from bold up counts as bold.
        return format.fontWeight() >= QFont::Bold;
    case ERichCharLook::Italic:
        return format.fontItalic();
    case ERichCharLook::Underline:
        return format.fontUnderline();
    case ERichCharLook::StrikeOut:
        return format.fontStrikeOut();
    case ERichCharLook::Superscript:
        return format.verticalAlignment() == QTextCharFormat::AlignSuperScript;
    case ERichCharLook::Subscript:
        return format.verticalAlignment() == QTextCharFormat::AlignSubScript;
    }
    return false;
}

} // namespace

bool RichViewEdit::HasCharLook(ERichCharLook look) const
{
    // Reads the format at the caret, which Qt takes from the character before it.
    return FormatHasLook(textCursor().charFormat(), look);
}

// Sets the look when the caret lacks it and clears it otherwise. The format holds only that one
// property, so the merge leaves all else alone; it goes to the selection, or to the typing format
// when there is none. Turning superscript or subscript on replaces the other, and turning either
// off sets normal alignment.
void RichViewEdit::ToggleCharLook(ERichCharLook look)
{
    const bool on = !HasCharLook(look);
    QTextCharFormat format;
    switch (look)
    {
    case ERichCharLook::Bold:
        format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        break;
    case ERichCharLook::Italic:
        format.setFontItalic(on);
        break;
    case ERichCharLook::Underline:
        format.setFontUnderline(on);
        break;
    case ERichCharLook::StrikeOut:
        format.setFontStrikeOut(on);
        break;
    case ERichCharLook::Superscript:
        format.setVerticalAlignment(on ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal);
        break;
    case ERichCharLook::Subscript:
        format.setVerticalAlignment(on ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal);
        break;
    }
    mergeCurrentCharFormat(format);
}

// Without a selection the typing format is shifted. With one, each run of equal point size shifts
// by the step, with 1 point as the floor. Example: runs of 10 and 14 points with step +2 become 12
// and 16.
void RichViewEdit::ShiftFontSize(int step)
{
    QTextCursor cursor = textCursor();
    const auto shifted = [step](const QTextCharFormat& format)
    {
        QTextCharFormat size;
        size.setFontPointSize(std::max(1.0, format.fontPointSize() + step));
        return size;
    };
    if (!cursor.hasSelection())
    {
        mergeCurrentCharFormat(shifted(cursor.charFormat()));
        return;
    }
    // Each run keeps its own size relation to the others.
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // The edit block groups every run's change into one undo step.
    QTextCursor edit(document());
    edit.beginEditBlock();
    for (int at = start; at < end;)
    {
        QTextCursor run(document());
        run.setPosition(at);
        // Selecting the one character at the current position makes charFormat report that
        // character's format.
        run.setPosition(at + 1, QTextCursor::KeepAnchor);
        const QTextCharFormat format = run.charFormat();
        int until = at + 1;
        // The run grows while the next character has the same point size.
        while (until < end)
        {
            QTextCursor next(document());
            next.setPosition(until);
            next.setPosition(until + 1, QTextCursor::KeepAnchor);
            if (next.charFormat().fontPointSize() != format.fontPointSize())
                break;
            ++until;
        }
        run.setPosition(at);
        run.setPosition(until, QTextCursor::KeepAnchor);
        run.mergeCharFormat(shifted(format));
        at = until;
    }
    edit.endEditBlock();
}

void RichViewEdit::SetTextColor(RichColor color)
{
    QTextCharFormat format;
    format.setForeground(ToQColor(color));
    mergeCurrentCharFormat(format);
}

void RichViewEdit::SetTextBackColor(RichColor color)
{
    QTextCharFormat format;
    format.setBackground(BackgroundOf(color));
    mergeCurrentCharFormat(format);
}

void RichViewEdit::SetParagraphColor(RichColor color)
{
    QTextBlockFormat format;
    format.setBackground(BackgroundOf(color));
    QTextCursor cursor = textCursor();
    // Merged into each paragraph the selection touches, or into the caret's paragraph.
    cursor.mergeBlockFormat(format);
}

void RichViewEdit::SetParagraphAlign(RichAlign align)
{
    setAlignment(AlignmentOf(align));
}

RichAlign RichViewEdit::ParagraphAlign() const
{
    return RichAlignOf(alignment());
}

void RichViewEdit::InsertTable(int rows, int cols)
{
    // Non-positive sizes and sizes RichTableFits rejects insert nothing.
    if (rows <= 0 || cols <= 0 ||
        !RichTableFits(static_cast<std::size_t>(rows), static_cast<std::size_t>(cols)))
        return;
    // A table goes in as a one-item fragment, so it shares the paste path, its styles and a single
    // undo step.
    RichDocument fragment(m_Doc->styles);
    fragment.content.AddTable(RichTable(rows, cols), {}, 0);
    InsertDocument(fragment);
}

namespace
{

// The rows of its table that a cursor's selection touches, first and last; the caret's row without one.
std::pair<int, int> TableRowsOf(const QTextTable& table, const QTextCursor& cursor)
{
    QTextCursor start(cursor.document());
    start.setPosition(cursor.selectionStart());
    QTextCursor end(cursor.document());
    end.setPosition(cursor.selectionEnd());
    // A selection that starts or ends outside the table reaches its first or last row.
    const QTextTableCell first = table.cellAt(start);
    const QTextTableCell last = table.cellAt(end);
    return {first.isValid() ? first.row() : 0, last.isValid() ? last.row() : table.rows() - 1};
}

} // namespace

bool RichViewEdit::InsertTableRowBelow()
{
    QTextCursor cursor = textCursor();
    QTextTable* table = cursor.currentTable();
    // Fails outside a table, or when one more row would not fit.
    if (table == nullptr || !RichTableFits(static_cast<std::size_t>(table->rows()) + 1,
                                           static_cast<std::size_t>(table->columns())))
        return false;
    // The new row goes below the last row the selection touches.
    const int below = TableRowsOf(*table, cursor).second + 1;
    cursor.beginEditBlock();
    table->insertRows(below, 1);
    cursor.endEditBlock();
    return true;
}

bool RichViewEdit::DeleteTableRows()
{
    QTextCursor cursor = textCursor();
    QTextTable* table = cursor.currentTable();
    if (table == nullptr)
        return false;
    const auto [first, last] = TableRowsOf(*table, cursor);
    cursor.beginEditBlock();
    // Qt takes the whole table out when every row goes.
    table->removeRows(first, last - first + 1);
    cursor.endEditBlock();
    return true;
}

bool RichViewEdit::IsLinkAtCaret() const
{
    const QTextCursor caret = textCursor();
    QTextCursor at(document());
    at.setPosition(caret.hasSelection() ? caret.selectionStart() : caret.position());
    // Selecting one character forward gives the format of the character after the caret, or after
    // the start of the selection.
    at.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    const QTextCharFormat format = at.charFormat();
    // A non-empty tag counts as a link as well as an anchor.
    return format.isAnchor() || !format.property(richprop::Tag).toString().isEmpty();
}

bool RichViewEdit::canInsertFromMimeData(const QMimeData* source) const
{
    // Adds the rich stream and both RTF types to what the base editor accepts.
    return source->hasFormat(QString::fromLatin1(kRichMimeType)) ||
           source->hasFormat(QStringLiteral("text/rtf")) ||
           source->hasFormat(QStringLiteral("application/rtf")) || RichView::canInsertFromMimeData(source);
}

void RichViewEdit::insertFromMimeData(const QMimeData* source)
{
    // A paste from the clipboard asks the owner first; a drop goes straight in.
    if (source == QGuiApplication::clipboard()->mimeData() && OnPaste && !OnPaste())
        return;
    InsertMimeData(source);
}

void RichViewEdit::keyPressEvent(QKeyEvent* event)
{
    // Enter with any modifier would start a paragraph or a line: the window decides what it does.
    if (m_OneLine && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
    {
        // The ignored key goes on to the parent widget.
        event->ignore();
        return;
    }
    RichView::keyPressEvent(event);
}

// Each later source is only tried while the fragment is still empty: rich stream, image, HTML,
// then each RTF type, then plain text. A null source, or one with nothing usable, gives false.
bool RichViewEdit::InsertMimeData(const QMimeData* source)
{
    if (source == nullptr)
        return false;
    if (m_OneLine)
    {
        // The text alone; a page copied from a browser gives its text without its pictures, read by the
        // importer every other paste goes through (a list item keeps its number).
        QString text = source->hasText() ? source->text() : QString();
        if (text.isEmpty() && source->hasHtml())
        {
            RichDocument page;
            ImportHtml(ToStdString(source->html()), page, {});
            text = ToQString(RichPlainText(page.content));
        }
        text = JoinLines(text);
        if (text.isEmpty())
            return false;
        InsertText(ToStdString(text));
        return true;
    }
    // Built on the editor's sheet, so imported styles map into it.
    RichDocument fragment(m_Doc->styles);
    const auto bytesOf = [source](const QString& format)
    {
        const QByteArray bytes = source->data(format);
        return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    };
    if (source->hasFormat(QString::fromLatin1(kRichMimeType)))
        InsertRichStream(fragment, bytesOf(QString::fromLatin1(kRichMimeType)));
    if (IsRichViewEmpty(fragment) && source->hasImage())
    {
        const QImage image = qvariant_cast<QImage>(source->imageData());
        // The image is stored as PNG; a null image or empty data adds no picture.
        SRichPicture picture = image.isNull() ? SRichPicture{} : ToPng(image);
        if (!picture.data.empty())
            fragment.content.AddPicture(std::move(picture), 0, 0, 0, true);
    }
    if (IsRichViewEmpty(fragment) && source->hasHtml())
    {
        SHtmlImportOptions options;
        options.requestPicture = requestPicture;
        // Pictures referenced by the HTML are only fetched when a requestPicture callback is set.
        options.fetchPictures = static_cast<bool>(requestPicture);
        ImportHtml(ToStdString(source->html()), fragment, options);
    }
    for (const QString& rtf : {QStringLiteral("text/rtf"), QStringLiteral("application/rtf")})
        if (IsRichViewEmpty(fragment) && source->hasFormat(rtf))
            ImportRtf(bytesOf(rtf), fragment);
    if (!IsRichViewEmpty(fragment))
    {
        InsertDocument(fragment);
        return true;
    }
    if (!source->hasText() || source->text().isEmpty())
        return false;
    InsertText(ToStdString(source->text()));
    return true;
}

QMimeData* RichViewEdit::createMimeDataFromSelection() const
{
    // The base mime data from Qt is kept, and the rich stream is added when the selection is not
    // empty.
    QMimeData* data = RichView::createMimeDataFromSelection();
    // Reading the edits back only refreshes the model this editor keeps of its own text.
    const RichDocument selected = const_cast<RichViewEdit*>(this)->SelectionDocument();
    if (!selected.Empty())
    {
        const std::string stream = SaveRichStream(selected, true);
        data->setData(QString::fromLatin1(kRichMimeType),
                      QByteArray(stream.data(), static_cast<qsizetype>(stream.size())));
    }
    return data;
}

} // namespace lf::qt
