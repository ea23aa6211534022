/*
 * Implements the dialog service on Qt: message boxes, notices that block nothing, file and folder
 * choosers, a font dialog with a colour button, the print and page setup dialogs and modal runs of
 * caller-made windows, plus the free helpers that convert file filters, extensions and paper
 * choices. Every dialog is parented through DialogOwner, so it stands over whatever modal window
 * is active. Each blocking run sits inside a CommandGuardSuspend, so commands work inside the
 * dialog's own event loop and the guard comes back as it was afterwards. CurrentDialogs hands out
 * an installed double or else one static QtDialogs.
 */
#include "platform/qt/Dialogs.h"

#include "platform/qt/Desktop.h"
#include "platform/qt/QtFormat.h"
#include "platform/qt/QtText.h"
#include "platform/qt/WindowPlacement.h"
#include "platform/sys/PathText.h"
#include "platform/sys/TextTrim.h"

#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPageSize>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScreen>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>
#include <vector>

namespace lf::qt
{

namespace
{

// The installed double; while null, CurrentDialogs answers with its static Qt dialogs.
Dialogs* g_dialogs = nullptr;

// The window a dialog opened now stands over. A dialog opened from a modal window (the Save As that an
// import asks for) belongs over that window whatever owner the caller named: owned by a window behind
// it, the window manager would keep it under the modal one, where the user can neither see nor reach it.
QWidget* DialogOwner(QWidget* requested)
{
    // The modal window wins when no owner was named, or when the named owner is neither that
    // window nor inside it; a requested owner inside the modal window is kept, and with no modal
    // window the fallback is the active window, which may be null.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && (!requested || (requested->window() != modal && !modal->isAncestorOf(requested))))
        return modal;
    return requested ? requested : QApplication::activeWindow();
}

// Gives a window made by a caller the owner above for the length of its modal run, and its own back.
class ScopedOwner
{
public:
    // The owner is held in a QPointer, so if it is deleted during the run the destructor reparents
    // to null rather than to a dangling widget.
    explicit ScopedOwner(QDialog& dialog) : m_dialog(dialog), m_owner(dialog.parentWidget())
    {
        QWidget* modal = QApplication::activeModalWidget();
        // Nothing to lift when no modal window is up, when the dialog is itself the modal one, or
        // when its own owner already stands over the modal window.
        if (!modal || modal == &dialog || DialogOwner(m_owner) != modal)
            return;
        m_lifted = true;
        // The dialog's own window flags are passed on, so the reparented dialog stays a top-level
        // window instead of becoming a child widget drawn inside the modal one.
        m_dialog.setParent(modal, m_dialog.windowFlags());
    }
    ~ScopedOwner()
    {
        if (m_lifted)
            m_dialog.setParent(m_owner, m_dialog.windowFlags());
    }
    ScopedOwner(const ScopedOwner&) = delete;
    ScopedOwner& operator=(const ScopedOwner&) = delete;

private:
    QDialog& m_dialog;
    QPointer<QWidget> m_owner;
    bool m_lifted = false;
};

// Each search resumes after the inserted text, so a replacement that contains the searched text is
// not replaced again; "a\r\n\r\nb" with "\r\n" to "\n" gives "a\n\nb".
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

QMessageBox::Icon IconOf(MsgKind kind)
{
    switch (kind)
    {
    case MsgKind::Warning:
        return QMessageBox::Warning;
    case MsgKind::Error:
        return QMessageBox::Critical;
    case MsgKind::Information:
        return QMessageBox::Information;
    case MsgKind::Confirmation:
        return QMessageBox::Question;
    }
    // Reached only by a value outside the enum's cases.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(MsgButtons buttons)
{
    switch (buttons)
    {
    case MsgButtons::Ok:
        return QMessageBox::Ok;
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::OkIgnore:
        return QMessageBox::Ok | QMessageBox::Ignore;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    // Reached only by a value outside the enum's cases, which still gets a box that can be closed.
    return QMessageBox::Ok;
}

// The font dialog of the platform has no colour; this one puts a colour button under it.
class FontColorDialog : public QDialog
{
public:
    FontColorDialog(QWidget* owner, const QFont& font, const QColor& color) : QDialog(owner), m_color(color)
    {
        setWindowTitle(QStringLiteral("Font"));
        // The font dialog is embedded as a plain child widget with no buttons of its own, and
        // non-native, because a native dialog could not be laid out inside this one.
        m_font = new QFontDialog(this);
        m_font->setWindowFlags(Qt::Widget);
        m_font->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
        m_font->setCurrentFont(font);

        auto* colorRow = new QHBoxLayout;
        colorRow->addWidget(new QLabel(QStringLiteral("Color:"), this));
        m_colorButton = new QPushButton(this);
        m_colorButton->setObjectName(QStringLiteral("colorButton"));
        colorRow->addWidget(m_colorButton);
        colorRow->addStretch();
        ShowColor();
        connect(m_colorButton, &QPushButton::clicked, this,
                [this]
                {
                    // The colour dialog runs its own event loop, so commands are allowed again
                    // while it is up.
                    CommandGuardSuspend modal;
                    const QColor chosen = QColorDialog::getColor(m_color, this, QStringLiteral("Color"));
                    if (chosen.isValid())
                    {
                        m_color = chosen;
                        // Records that the user picked a colour, so ChooseFont can leave an
                        // untouched colour as it was.
                        m_colorChosen = true;
                        ShowColor();
                    }
                });

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

        auto* layout = new QVBoxLayout(this);
        layout->addWidget(m_font);
        layout->addLayout(colorRow);
        layout->addWidget(buttons);
    }

    QFont Font() const { return m_font->currentFont(); }
    QColor Color() const { return m_color; }
    bool ColorChosen() const { return m_colorChosen; }

private:
    void ShowColor()
    {
        // The button shows the colour's "#rrggbb" name on that colour, in white text when the
        // colour is dark: navy (#000080) has lightness 64, so its text is white.
        m_colorButton->setText(m_color.name());
        m_colorButton->setStyleSheet(QStringLiteral("background-color: %1; color: %2")
                                         .arg(m_color.name(), m_color.lightness() < 128 ? "white" : "black"));
    }

    QFontDialog* m_font;
    QPushButton* m_colorButton;
    QColor m_color;
    bool m_colorChosen = false;
};

// The page setup dialog: the paper sizes offered (and the printer's own, when it is another) and the two
// orientations. The margins are the print engine's, so the dialog does not offer them.
class PageSetupDialog : public QDialog
{
public:
    PageSetupDialog(const SPaperChoice& paper, QWidget* owner) : QDialog(owner)
    {
        setWindowTitle(QStringLiteral("Page Setup"));
        setObjectName(QStringLiteral("PageSetupDialog"));
        m_size = new QComboBox(this);
        m_size->setObjectName(QStringLiteral("m_pPaperCombo"));
        // A printer's size the list lacks is appended, so findData below always finds the current
        // size and the combo never starts empty.
        std::vector<int> sizes = OfferedPaperSizes();
        if (std::find(sizes.begin(), sizes.end(), paper.size) == sizes.end())
            sizes.push_back(paper.size);
        for (const int size : sizes)
            m_size->addItem(QPageSize::name(static_cast<QPageSize::PageSizeId>(size)), size);
        m_size->setCurrentIndex(m_size->findData(paper.size));
        m_orientation = new QComboBox(this);
        m_orientation->setObjectName(QStringLiteral("m_pOrientationCombo"));
        m_orientation->addItems({QStringLiteral("Portrait"), QStringLiteral("Landscape")});
        // Index 0 is Portrait and 1 Landscape; Paper reads the side back by the same index.
        m_orientation->setCurrentIndex(paper.landscape ? 1 : 0);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto* form = new QFormLayout;
        form->addRow(QStringLiteral("&Paper:"), m_size);
        form->addRow(QStringLiteral("&Orientation:"), m_orientation);
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(form);
        layout->addWidget(buttons);
        layout->setSizeConstraint(QLayout::SetFixedSize);
    }

    // The size comes back from the item data (a page size id), not from the shown name.
    SPaperChoice Paper() const { return {m_size->currentData().toInt(), m_orientation->currentIndex() == 1}; }

private:
    QComboBox* m_size;
    QComboBox* m_orientation;
};

class QtDialogs final : public Dialogs
{
public:
    int Message(MsgKind kind, const std::string& text, MsgButtons buttons,
                const std::string& caption) override
    {
        // An empty caption takes the kind's default; Windows line ends become "\n".
        QMessageBox box(IconOf(kind), ToQString(caption.empty() ? DefaultCaption(kind) : caption),
                        ToQString(Replace(text, "\r\n", "\n")), ButtonsOf(buttons), DialogOwner(nullptr));
        // Esc is mapped through EscapeAnswer: YesNo gives mrNo, so QMessageBox::No answers Esc and
        // the close box.
        const int escape = EscapeAnswer(buttons);
        box.setEscapeButton(escape == mrCancel ? QMessageBox::Cancel
                                               : (escape == mrNo ? QMessageBox::No : QMessageBox::Ok));
        CommandGuardSuspend modal;
        box.exec();
        // Any button not listed, or no clicked button at all, counts as Cancel.
        switch (box.standardButton(box.clickedButton()))
        {
        case QMessageBox::Ok:
            return mrOk;
        case QMessageBox::Cancel:
            return mrCancel;
        case QMessageBox::Ignore:
            return mrIgnore;
        case QMessageBox::Yes:
            return mrYes;
        case QMessageBox::No:
            return mrNo;
        default:
            return mrCancel;
        }
    }

    void Notice(QWidget* owner, MsgKind kind, const std::string& text) override
    {
        // Heap-made and deleted on close; non-modal, so the owner keeps taking input while it is
        // shown.
        auto* box =
            new QMessageBox(IconOf(kind), ToQString(DefaultCaption(kind)),
                            ToQString(Replace(text, "\r\n", "\n")), QMessageBox::Ok, DialogOwner(owner));
        box->setObjectName("NoticeBox");
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowModality(Qt::NonModal);
        box->adjustSize();
        // The keys reach the notice at once; once it is closed they go back where they were going.
        const QPointer<QWidget> before = QApplication::focusWidget();
        QObject::connect(box, &QMessageBox::finished, box,
                         [before]
                         {
                             if (!before || !before->isVisible())
                                 return;
                             before->window()->activateWindow();
                             before->setFocus(Qt::OtherFocusReason);
                         });
        // At the foot of the owner above its bottom row of buttons, clear of where the user is typing;
        // kept on the owner's screen.
        constexpr int kAboveButtons = 96;
        if (const QWidget* window = box->parentWidget() ? box->parentWidget()->window() : nullptr)
        {
            const QRect area = window->geometry();
            // An owner at x 100..900 with bottom 700 and a box 300 by 120 gives x 350 and y 700 -
            // 120 - 96 = 484.
            QPoint at(area.center().x() - box->width() / 2, area.bottom() - box->height() - kAboveButtons);
            if (const QScreen* screen = window->screen())
            {
                const QRect room = screen->availableGeometry();
                // The max() keeps the lower bound for a box wider or taller than the screen, so
                // clamp never gets a reversed range and the box sits at the top or left edge.
                at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - box->width())));
                at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() - box->height())));
            }
            box->move(at);
        }
        box->show();
        box->activateWindow();
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->setFocus(Qt::ActiveWindowFocusReason);
    }

    std::optional<std::string> OpenFile(const SFileDialog& dialog) override
    {
        // Both open and save go through RunFileDialog; only the accept mode differs.
        return RunFileDialog(dialog, QFileDialog::AcceptOpen);
    }

    std::optional<std::string> SaveFile(const SFileDialog& dialog) override
    {
        return RunFileDialog(dialog, QFileDialog::AcceptSave);
    }

    std::optional<std::string> PickFolder(QWidget* owner, const std::string& title,
                                          const std::string& initialFolder) override
    {
        CommandGuardSuspend modal;
        const QString folder =
            QFileDialog::getExistingDirectory(DialogOwner(owner), ToQString(title), ToQString(initialFolder));
        // An empty answer is Qt's cancel.
        if (folder.isEmpty())
            return std::nullopt;
        return lf::sys::WithSlash(ToStdString(folder));
    }

    bool ChooseFont(QWidget* owner, SFontChoice& font) override
    {
        // The dialog lists the families this machine has: a name it lacks ("Arial") starts from the
        // family that stands in for it, and stays as it was when the user keeps that family.
        QFont start = ToQFont(font);
        // QFontInfo gives the family actually in use, which is what the dialog can select.
        const QString shownFamily = QFontInfo(start).family();
        start.setFamily(shownFamily);
        FontColorDialog dialog(DialogOwner(owner), start, ToQColor(font.color));
        FitToScreen(dialog);
        CommandGuardSuspend modal;
        if (dialog.exec() != QDialog::Accepted)
            return false;
        const std::string name = font.name;
        FromQFont(dialog.Font(), font);
        if (dialog.Font().family() == shownFamily)
            font.name = name;
        if (dialog.ColorChosen()) // an untouched system colour stays the system colour
            font.color = FromQColor(dialog.Color());
        return true;
    }

    bool ChoosePrint(QWidget* owner, QPrinter& printer, SPrintChoice& choice) override
    {
        // Only a printer still set to native output switches to PDF; a printer already writing PDF
        // is left alone.
        if (QPrinterInfo::availablePrinters().isEmpty() && printer.outputFormat() == QPrinter::NativeFormat)
        {
            // No printer: the dialog offers a PDF file (its name proposed by the dialog).
            printer.setOutputFormat(QPrinter::PdfFormat);
        }
        // Copies and collation seed the dialog through the printer; the page range goes through
        // setMinMax and setFromTo.
        printer.setCopyCount(choice.copies);
        printer.setCollateCopies(choice.collate);
        QPrintDialog dialog(&printer, DialogOwner(owner));
        dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile |
                          QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
        dialog.setMinMax(choice.minPage, choice.maxPage);
        dialog.setFromTo(choice.fromPage, choice.toPage);
        dialog.setPrintRange(choice.range == SPrintChoice::PageNums ? QAbstractPrintDialog::PageRange
                                                                    : QAbstractPrintDialog::AllPages);
        FitToScreen(dialog);
        CommandGuardSuspend modal;
        if (dialog.exec() != QDialog::Accepted)
            return false;
        // The answers are read back into choice and then written onto the printer by
        // ApplyPrintChoice.
        choice.range = dialog.printRange() == QAbstractPrintDialog::PageRange ? SPrintChoice::PageNums
                                                                              : SPrintChoice::AllPages;
        choice.fromPage = dialog.fromPage();
        choice.toPage = dialog.toPage();
        choice.copies = printer.copyCount();
        choice.collate = printer.collateCopies();
        ApplyPrintChoice(printer, choice);
        return true;
    }

    bool ChoosePaper(QWidget* owner, QPrinter& printer) override
    {
        // The dialog starts from the printer's current paper and writes back only on OK.
        PageSetupDialog dialog(PaperOf(printer), DialogOwner(owner));
        FitToScreen(dialog);
        CommandGuardSuspend modal;
        if (dialog.exec() != QDialog::Accepted)
            return false;
        ApplyPaper(printer, dialog.Paper());
        return true;
    }

    int RunModal(QDialog& dialog) override
    {
        // Lifts the window over the active modal one for this run and gives it its own owner back
        // when the function returns.
        const ScopedOwner owner(dialog);
        FitToScreen(dialog);
        CommandGuardSuspend modal;
        const int result = dialog.exec();
        // Rejected (0) becomes mrCancel; every other result passes as it is, so a window that ends
        // with done(mrYes) returns 6, and Accepted (1) equals mrOk.
        return result == QDialog::Rejected ? mrCancel : result;
    }

private:
    std::optional<std::string> RunFileDialog(const SFileDialog& request, QFileDialog::AcceptMode mode)
    {
        QFileDialog dialog(DialogOwner(request.owner), ToQString(request.title));
        dialog.setAcceptMode(mode);
        // Open demands an existing file; save accepts any name.
        dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
        // The callers ask before they replace a file, about the name they really write (a writer may add
        // an extension): a question of the dialog's own would come on top, sometimes about another file.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        if (!request.initialFolder.empty())
            dialog.setDirectory(ToQString(request.initialFolder));
        const QString filters = ToQString(ToQtFileFilter(request.filter));
        if (!filters.isEmpty())
            dialog.setNameFilters(filters.split(QStringLiteral(";;")));
        // Qt's default suffix is given without the dot, so ".lnf" and "lnf" both become "lnf".
        std::string ext = request.defaultExt;
        if (!ext.empty() && ext.front() == '.')
            ext.erase(0, 1);
        dialog.setDefaultSuffix(ToQString(ext));
        if (!request.fileName.empty())
            dialog.selectFile(ToQString(request.fileName));
        // Qt's own dialog opens too small to show a file's size and date beside its name, and its
        // columns do not follow its width; a native dialog keeps its own look.
        dialog.resize(QSize(800, 500).expandedTo(dialog.size()));
        // The details view is found only in Qt's own dialog; a native dialog has no such child and
        // is left as it is.
        if (auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
        {
            QHeaderView* header = details->header();
            header->setStretchLastSection(false);
            header->setSectionResizeMode(0, QHeaderView::Stretch);
            // Column 0 (the name) takes the spare width, and the others fit their contents.
            for (int column = 1; column < header->count(); ++column)
                header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        }
        FitToScreen(dialog);
        CommandGuardSuspend modal;
        // Accepting with no selected file counts as a cancel.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        // The extension rule is applied to the answer too; a name that already has an extension
        // comes back unchanged.
        return ApplyDefaultExtension(ToStdString(dialog.selectedFiles().constFirst()), request.defaultExt);
    }
};

} // namespace

Dialogs::~Dialogs() = default;

// Dialogs with no non-blocking notice fall back to a blocking OK box; the owner is not used.
void Dialogs::Notice(QWidget*, MsgKind kind, const std::string& text)
{
    Message(kind, text, MsgButtons::Ok);
}

Dialogs& CurrentDialogs()
{
    // Constructed on first call and kept for the program's life; an installed double takes
    // precedence while set.
    static QtDialogs real;
    return g_dialogs != nullptr ? *g_dialogs : real;
}

void SetDialogs(Dialogs* dialogs)
{
    g_dialogs = dialogs;
}

int MessageDlg(const std::string& text, MsgKind kind, MsgButtons buttons, const std::string& caption)
{
    return CurrentDialogs().Message(kind, text, buttons, caption);
}

void ShowMessage(const std::string& text)
{
    CurrentDialogs().Message(MsgKind::Information, text, MsgButtons::Ok);
}

// Cancel is preferred, then No, then OK, matching the buttons each set has.
int EscapeAnswer(MsgButtons buttons)
{
    switch (buttons)
    {
    case MsgButtons::OkCancel:
    case MsgButtons::YesNoCancel:
        return mrCancel;
    case MsgButtons::YesNo:
        return mrNo;
    case MsgButtons::Ok:
    case MsgButtons::OkIgnore:
        return mrOk;
    }
    // Reached only by a value outside the enum's cases.
    return mrCancel;
}

std::string DefaultCaption(MsgKind kind)
{
    switch (kind)
    {
    case MsgKind::Warning:
        return "Warning";
    case MsgKind::Error:
        return "Error";
    case MsgKind::Information:
        return "Information";
    case MsgKind::Confirmation:
        return "Confirm";
    }
    // Reached only by a value outside the enum's cases, which gives an empty caption.
    return {};
}

namespace
{

// The names and patterns of a filter, in turn.
std::vector<std::string> FilterParts(const std::string& filter)
{
    // Splits on "|": "Text|*.txt|All|*" gives four parts; an empty filter gives none; "A|" gives
    // "A" and an empty part, since the text after the last bar is always pushed.
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= filter.size() && !filter.empty())
    {
        const std::size_t bar = filter.find('|', start);
        parts.push_back(filter.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            break;
        start = bar + 1;
    }
    return parts;
}

// The patterns of a list written with ";", "," or blanks between them.
std::vector<std::string> PatternsOf(std::string_view list)
{
    // Runs of separators give no empty patterns: "*.mp3; *.wav" gives "*.mp3" and "*.wav".
    std::vector<std::string> patterns;
    std::string pattern;
    for (const char c : list)
    {
        if (c == ';' || c == ',' || c == ' ' || c == '\t')
        {
            if (!pattern.empty())
                patterns.push_back(std::move(pattern));
            pattern.clear();
        }
        else
            pattern += c;
    }
    if (!pattern.empty())
        patterns.push_back(std::move(pattern));
    return patterns;
}

} // namespace

bool IsFileFilterForm(const std::string& filter)
{
    const std::vector<std::string> parts = FilterParts(filter);
    // An odd count means a name without its patterns; an empty filter has zero parts and passes.
    if (parts.size() % 2 != 0)
        return false;
    for (std::size_t i = 1; i < parts.size(); i += 2)
        if (PatternsOf(parts[i]).empty())
            return false;
    return true;
}

std::string ToQtFileFilter(const std::string& filter)
{
    const std::vector<std::string> parts = FilterParts(filter);
    std::string result;
    // Walks name and pattern pairs; a trailing name without patterns is dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2)
    {
        const std::vector<std::string> patterns = PatternsOf(parts[i + 1]);
        std::string shown;
        for (const std::string& pattern : patterns)
            shown += (shown.empty() ? "" : " ") + pattern;
        shown = "(" + shown + ")";
        // Qt reads the patterns from the parentheses that end the name: a name that already shows its
        // patterns, in the design's form "Audio(*.mp3;*.wav)" too, shows them once, written as Qt reads them.
        std::string name = parts[i];
        const std::size_t open = name.rfind('(');
        // The text between the final parentheses is name.size() - open - 2 characters long.
        // "Audio(*.mp3;*.wav)" with patterns "*.mp3;*.wav" matches and is cut to "Audio", which
        // gives "Audio (*.mp3 *.wav)".
        if (!name.empty() && name.back() == ')' && open != std::string::npos &&
            PatternsOf(std::string_view(name).substr(open + 1, name.size() - open - 2)) == patterns)
            name = lf::sys::Trim(name.substr(0, open));
        // Qt separates filters with ";;".
        if (!result.empty())
            result += ";;";
        // An empty name leaves just the parenthesised patterns.
        result += name + (name.empty() ? "" : " ") + shown;
    }
    return result;
}

std::string ApplyDefaultExtension(const std::string& path, const std::string& defaultExt)
{
    std::string ext = defaultExt;
    if (!ext.empty() && ext.front() == '.')
        ext.erase(0, 1);
    if (ext.empty() || path.empty())
        return path;
    // Only the file name is examined, so a dot in a folder name is not taken for an extension.
    const std::string name = lf::sys::NamePart(path);
    // A leading dot makes a hidden file, not an extension; a trailing dot is no extension either.
    const std::size_t dot = name.find_last_of('.');
    // "a.txt" has its dot past index 0 with text after it, so it stays; ".profile" has its dot at
    // 0 and becomes ".profile.lnf".
    if (dot != std::string::npos && dot > 0 && dot + 1 < name.size())
        return path;
    // "a." already ends in the dot, so it becomes "a.lnf" and not "a..lnf".
    if (!name.empty() && name.back() == '.')
        return path + ext;
    return path + "." + ext;
}

const std::vector<int>& OfferedPaperSizes()
{
    // Built once on first call; the page setup dialog lists them in this order.
    static const std::vector<int> sizes = {
        QPageSize::A4,      QPageSize::Letter,     QPageSize::A5,         QPageSize::Legal,
        QPageSize::A3,      QPageSize::A6,         QPageSize::B5,         QPageSize::Executive,
        QPageSize::Tabloid, QPageSize::EnvelopeC5, QPageSize::EnvelopeDL, QPageSize::Envelope10};
    return sizes;
}

SPaperChoice PaperOf(const QPrinter& printer)
{
    const QPageLayout layout = printer.pageLayout();
    // The size is kept as the integer id so SPaperChoice needs no Qt header.
    return {static_cast<int>(layout.pageSize().id()), layout.orientation() == QPageLayout::Landscape};
}

void ApplyPaper(QPrinter& printer, const SPaperChoice& paper)
{
    const auto size = static_cast<QPageSize::PageSizeId>(paper.size);
    // Only an id inside the enum's range is cast and applied, and Custom is skipped because it has
    // no named dimensions; the orientation is applied whatever the size.
    if (size != QPageSize::Custom && paper.size >= 0 && paper.size <= QPageSize::LastPageSize)
        printer.setPageSize(QPageSize(size));
    printer.setPageOrientation(paper.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

void ApplyPrintChoice(QPrinter& printer, const SPrintChoice& choice)
{
    if (choice.range == SPrintChoice::PageNums)
        printer.setFromTo(choice.fromPage, choice.toPage);
    else
        printer.setFromTo(0, 0);
    // Copies and collation are written again, so the printer matches choice even when choice was
    // changed after the dialog.
    printer.setCopyCount(choice.copies);
    printer.setCollateCopies(choice.collate);
}

} // namespace lf::qt
