// The rich-text editor: a RichView the user types into. Edits stay in Qt's document (with Qt's own
// undo) and are read back into the RichDocument whenever the document is asked for, with the styles
// of the sheet they were drawn in, or styles found or added for a new look.
#pragma once

#include "platform/qt/RichView.h"
#include "platform/richtext/HtmlImport.h"
#include "platform/sys/Clipboard.h"

#include <functional>

#include <string>

namespace lf::qt
{

// The character looks the editor toggles on its selection (or on what is typed next at the caret).
enum class ERichCharLook
{
    Bold,
    Italic,
    Underline,
    StrikeOut,
    Superscript,
    Subscript,
};

// The clipboard format in which editors hand content to each other: our native stream with its styles.
inline constexpr const char* kRichMimeType = lf::sys::kClipboardRichView;

class RichViewEdit : public RichView
{
    Q_OBJECT

public:
    explicit RichViewEdit(QWidget* parent = nullptr);
    ~RichViewEdit() override;

    // Puts the caret at an item of the document's list: text offsets count bytes from 1 (before the
    // first character); other items take 0 (before) or 1 (after).
    void SetCaret(SRichPosition position);
    // Where the caret stands, in the same terms.
    SRichPosition Caret();
    // True when some content is selected.
    bool HasSelection() const;
    // The selection as a document in the editor's sheet (empty without a selection).
    RichDocument SelectionDocument();
    // Inserts plain text at the caret in the caret's style; line breaks start paragraphs (in a one-line
    // editor they become blanks).
    void InsertText(const std::string& text);
    // Inserts another document's content at the caret, its styles found or added in the sheet.
    void InsertDocument(const RichDocument& fragment);
    // Selects everything.
    void SelectAll();
    // Deletes everything as one editing step that Undo takes back.
    void ClearContent();
    // Inserts what a paste or a drop brings, in one editing step, best format first: our own rich text,
    // a picture, HTML (pictures through requestPicture), RTF (our own reader), plain text. A one-line
    // editor takes the text alone, its lines joined by blanks. False when it brought nothing.
    bool InsertMimeData(const QMimeData* source);

    // A one-line editor (a typed answer of one line) takes no line break: Enter is left to the window, and
    // a line break typed, pasted or dropped in becomes a blank. A text loaded into it stays as it is.
    void SetOneLine(bool oneLine) { m_OneLine = oneLine; }
    bool IsOneLine() const { return m_OneLine; }

    // Runs before a paste from the clipboard (Ctrl+V, the context menu, paste()); the editor's own paste
    // follows only when it answers true.
    std::function<bool()> OnPaste;
    // Where the pictures of HTML pasted by the editor's own paste come from (none: placeholders).
    RichPictureRequest requestPicture;

    // Formatting of the selection, each one editing step that Undo takes back.
    // Switches a look on, or off when the caret's run already has it (superscript and subscript exclude
    // each other).
    void ToggleCharLook(ERichCharLook look);
    // Whether the caret's run has a look.
    bool HasCharLook(ERichCharLook look) const;
    // Grows (or shrinks, for a negative step) every run of the selection by step points, never below 1.
    void ShiftFontSize(int step);
    // The text colour and the text background of the selection; the background of its paragraphs.
    void SetTextColor(RichColor color);
    void SetTextBackColor(RichColor color);
    void SetParagraphColor(RichColor color);
    // Aligns the paragraphs of the selection.
    void SetParagraphAlign(RichAlign align);
    RichAlign ParagraphAlign() const;
    // Inserts an empty table of rows by columns at the caret, in a paragraph of its own.
    void InsertTable(int rows, int cols);
    // Adds an empty row below the caret's row of the table the caret is in (below the last row the
    // selection touches), as one editing step. False when the caret is in no table or the table is full.
    bool InsertTableRowBelow();
    // Deletes the rows of the caret's table that the selection touches (the caret's row without one), as
    // one editing step; deleting every row deletes the table. False when the caret is in no table.
    bool DeleteTableRows();
    // True when the item at the caret (or the start of the selection) is a hyperlink.
    bool IsLinkAtCaret() const;
    // Ends the undo step of what was typed so far: what is typed next is taken back by an Undo of its
    // own. Runs by itself when the focus leaves the editor or the caret moves without an edit.
    void EndUndoStep();

protected:
    void SyncModel() override;
    int ItemIndexAt(int position, const QTextCharFormat& format) const override;
    int TableIndexOf(const QTextTable& table) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    QMimeData* createMimeDataFromSelection() const override;

private:
    SRichPosition ToRichPosition(int position, bool end) const;
    int ToTextPosition(SRichPosition position) const;
    // The last place of an item (or of a table) starting at or before a position, from the last reading.
    const SRichItemPlace* PlaceStartingBefore(int position, bool table) const;

    bool m_ModelStale = false;
    bool m_OneLine = false;
    // The text changed since the caret last moved: its next move is the typing's, not the user's.
    bool m_EditedSinceCaretMove = false;
    // Items of every list as last read back from the edits; they stand for the drawing of that number.
    std::vector<SRichItemPlace> m_Places;
    int m_PlacesDraw = -1;
};

} // namespace lf::qt
