// The formatting toolbar: the font name and size boxes show the font at the caret of the active editor and
// set a chosen font or a typed size on its selection, one property at a time; the character and paragraph
// buttons toggle their look on it.
#include "editing/frames/EditorText.h"
#include "mainwindow/frame/Mainfrm.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/EventRules.h"
#include "platform/qt/FontBoxes.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RichActions.h"
#include "platform/qt/RichTextConvert.h"
#include "ui_Mainfrm.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolBar>

#include <utility>

namespace
{

// The toggles of the formatting toolbar and the look each stands for.
constexpr std::pair<QAction * Ui::Tm_MainFrm::*, lf::qt::ERichCharLook> kLookButtons[] = {
    {&Ui::Tm_MainFrm::rvActionBold, lf::qt::ERichCharLook::Bold},
    {&Ui::Tm_MainFrm::rvActionItalic, lf::qt::ERichCharLook::Italic},
    {&Ui::Tm_MainFrm::rvActionUnderline, lf::qt::ERichCharLook::Underline},
};
constexpr std::pair<QAction * Ui::Tm_MainFrm::*, lf::RichAlign> kAlignButtons[] = {
    {&Ui::Tm_MainFrm::rvActionAlignLeft, lf::RichAlign::Left},
    {&Ui::Tm_MainFrm::rvActionAlignCenter, lf::RichAlign::Center},
    {&Ui::Tm_MainFrm::rvActionAlignRight, lf::RichAlign::Right},
};

// Enter in the size box applies the typed size; the box itself never takes the key.
class CFontSizeKeys final : public QObject
{
public:
    CFontSizeKeys(QObject* parent, std::function<bool(QKeyEvent*)> onKey) : QObject(parent), m_OnKey(onKey) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && m_OnKey(static_cast<QKeyEvent*>(event)))
            return true;
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<bool(QKeyEvent*)> m_OnKey;
};

} // namespace

void Tm_MainFrm::CreateFontBoxes()
{
    QToolBar* toolbar = ui->m_pToolbar3Panel;
    QAction* first = toolbar->actions().isEmpty() ? nullptr : toolbar->actions().front();

    cmbFont = new QComboBox(toolbar);
    cmbFont->setObjectName("cmbFont");
    cmbFont->setToolTip("Font");
    cmbFont->setStatusTip("Font");
    cmbFont->setEditable(true);
    cmbFont->setInsertPolicy(QComboBox::NoInsert);
    cmbFont->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbFont->setMinimumContentsLength(16);
    cmbFont->addItems(lf::qt::InstalledFontNames());
    cmbFont->setCurrentIndex(-1);

    cmbFontSize = new QComboBox(toolbar);
    cmbFontSize->setObjectName("cmbFontSize");
    cmbFontSize->setToolTip("Font Size");
    cmbFontSize->setStatusTip("Font Size");
    cmbFontSize->setEditable(true);
    cmbFontSize->setInsertPolicy(QComboBox::NoInsert);
    cmbFontSize->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cmbFontSize->setMinimumContentsLength(3);
    SetFontSizeList(cmbFont->currentText());

    toolbar->insertWidget(first, cmbFont);
    toolbar->insertWidget(first, cmbFontSize);

    connect(cmbFont, &QComboBox::activated, this, [this] { cmbFontClick(); });
    connect(cmbFontSize, &QComboBox::activated, this, [this] { cmbFontSizeClick(); });
    // Leaving a box applies what was typed into it; leaving it untouched (the focus passing through,
    // a phase change) applies nothing and does not beep. Enter never reaches the size box (the key
    // handler applies the size).
    const auto onTypedExit = [this](QComboBox* box, void (Tm_MainFrm::*apply)())
    {
        QLineEdit* edit = box->lineEdit();
        connect(edit, &QLineEdit::editingFinished, this,
                [this, edit, apply]
                {
                    if (!edit->isModified())
                        return;
                    edit->setModified(false);
                    (this->*apply)();
                });
    };
    onTypedExit(cmbFont, &Tm_MainFrm::cmbFontClick);
    onTypedExit(cmbFontSize, &Tm_MainFrm::cmbFontSizeClick);
    cmbFontSize->lineEdit()->installEventFilter(
        new CFontSizeKeys(cmbFontSize, [this](QKeyEvent* event) { return cmbFontSizeKeyDown(event); }));
    WatchCaretStyle(m_DescriptionStr);
}

void Tm_MainFrm::KeepFontBoxesBeforeViewChapter()
{
    // The font and size boxes come right before View Chapter in the Tab chain, so Shift+Tab from it
    // reaches the size box, then the font box: the controls of a kind's frame, made after the window,
    // would otherwise come between them.
    if (!cmbFont || !cmbFontSize)
        return;
    // The boxes go after the last control before View Chapter that Tab reaches (a caption between is
    // no place in the order).
    QWidget* chapters = ui->m_CategoryList;
    QWidget* before = chapters->previousInFocusChain();
    while (before != chapters && !(before->focusPolicy() & Qt::TabFocus))
        before = before->previousInFocusChain();
    if (before == cmbFontSize || before == chapters)
        return;
    QWidget::setTabOrder(before, cmbFont);
    QWidget::setTabOrder(cmbFont, cmbFontSize);
}

void Tm_MainFrm::WatchCaretStyle(lf::qt::RichViewEdit* editor)
{
    if (editor)
        connect(editor, &QTextEdit::currentCharFormatChanged, this,
                [this, editor] { OnCurTextStyleChanged(editor); });
}

void Tm_MainFrm::SetFontSizeList(const QString& family)
{
    const QString typed = cmbFontSize->currentText();
    // The caret's every move asks again; the font database is asked only when the family changes.
    if (m_FontSizeListFamily != family)
    {
        cmbFontSize->clear();
        for (int size : lf::qt::FontSizesFor(family))
            cmbFontSize->addItem(QString::number(size));
        m_FontSizeListFamily = family;
    }
    cmbFontSize->setCurrentIndex(cmbFontSize->findText(typed));
    cmbFontSize->setEditText(typed);
}

void Tm_MainFrm::cmbFontClick()
{
    if (m_bFontComboLock)
        return;
    const QString name = cmbFont->currentText();
    {
        const lf::qt::ScopedFlag lock(m_bFontComboLock);
        SetFontSizeList(name);
    }
    QStringList names;
    for (int i = 0; i < cmbFont->count(); ++i)
        names.push_back(cmbFont->itemText(i));
    const int found = lf::qt::FindFontName(names, name);
    if (found < 0)
        lf::qt::CurrentDesktop().Beep();
    else
    {
        {
            const lf::qt::ScopedFlag lock(m_bFontComboLock);
            cmbFont->setCurrentIndex(found);
        }
        lf::qt::SFontChoice font;
        font.name = lf::qt::ToStdString(names[found]);
        ApplyFontToActiveEditor(lf::qt::kRichFontName, font);
    }
    FocusBackToActiveEditor();
}

void Tm_MainFrm::cmbFontSizeClick()
{
    if (m_bFontComboLock)
        return;
    if (const std::optional<int> size = lf::qt::ParseFontSize(cmbFontSize->currentText()))
    {
        lf::qt::SFontChoice font;
        font.size = *size;
        ApplyFontToActiveEditor(lf::qt::kRichFontSize, font);
    }
    else
        lf::qt::CurrentDesktop().Beep();
    FocusBackToActiveEditor();
}

bool Tm_MainFrm::cmbFontSizeKeyDown(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Return && event->key() != Qt::Key_Enter)
        return false;
    cmbFontSizeClick();
    return true;
}

void Tm_MainFrm::FocusBackToActiveEditor()
{
    if (m_pActiveRichEdit && ui->m_MainView->isVisibleTo(this) && m_pActiveRichEdit->isVisibleTo(this))
        m_pActiveRichEdit->setFocus();
}

void Tm_MainFrm::CreateFormattingCommands()
{
    // Each runs on the active editor when it takes edits; the caret's look is shown again after it.
    const auto onEditor = [this](QAction* action, auto change)
    {
        connect(action, &QAction::triggered, this,
                [this, change]
                {
                    lf::qt::RichViewEdit* editor = m_pActiveRichEdit;
                    if (!TakesEdits(editor))
                    {
                        ShowCaretLooks(editor);
                        return;
                    }
                    change(*editor);
                    OnCurTextStyleChanged(editor);
                    FocusBackToActiveEditor();
                });
    };
    for (const auto& [action, look] : kLookButtons)
        onEditor(ui.get()->*action,
                 [look = look](lf::qt::RichViewEdit& editor) { editor.ToggleCharLook(look); });
    for (const auto& [action, align] : kAlignButtons)
        onEditor(ui.get()->*action,
                 [align = align](lf::qt::RichViewEdit& editor) { editor.SetParagraphAlign(align); });
    onEditor(ui->Photo1,
             [this](lf::qt::RichViewEdit& editor) { lf::editing::InsertPictureFile(editor, this, m_Prefs); });
    for (QAction* table : {ui->Table1, ui->ToolButton15, ui->TableInsert1})
        onEditor(table, [](lf::qt::RichViewEdit& editor) { editor.InsertTable(2, 2); });
    // The row commands act on the table the caret is in; elsewhere they beep.
    onEditor(ui->TableInsertRow1,
             [](lf::qt::RichViewEdit& editor)
             {
                 if (!editor.InsertTableRowBelow())
                     lf::qt::CurrentDesktop().Beep();
             });
    onEditor(ui->TableDeleteRow1,
             [](lf::qt::RichViewEdit& editor)
             {
                 if (!editor.DeleteTableRows())
                     lf::qt::CurrentDesktop().Beep();
             });
}

bool Tm_MainFrm::TakesEdits(const lf::qt::RichViewEdit* editor) const
{
    return editor && !editor->isReadOnly() && editor->isVisibleTo(this);
}

void Tm_MainFrm::ShowCaretLooks(lf::qt::RichViewEdit* editor)
{
    const bool editable = TakesEdits(editor);
    for (const auto& [action, look] : kLookButtons)
        (ui.get()->*action)->setChecked(editable && editor->HasCharLook(look));
    for (const auto& [action, align] : kAlignButtons)
        (ui.get()->*action)->setChecked(editable && editor->ParagraphAlign() == align);
}

void Tm_MainFrm::OnCurTextStyleChanged(lf::qt::RichViewEdit* editor)
{
    ShowCaretLooks(editor);
    if (!editor || !cmbFont)
        return;
    // The look under the caret as drawn: the style's font, or what was set on it since.
    const QTextCharFormat format = editor->currentCharFormat();
    const lf::RichStyleSheet& sheet = editor->Document().styles;
    const int styleNo =
        format.hasProperty(lf::qt::richprop::TextStyle) ? format.intProperty(lf::qt::richprop::TextStyle) : 0;
    QString family = format.fontFamilies().toStringList().value(0);
    int size = format.fontPointSize() > 0 ? static_cast<int>(format.fontPointSize()) - editor->ZoomStep() : 0;
    if (sheet.HasTextStyle(styleNo))
    {
        const lf::SRichTextStyle& style = sheet.textStyles[static_cast<std::size_t>(styleNo)];
        if (family.isEmpty())
            family = lf::qt::ToQString(style.fontName);
        if (size <= 0)
            size = style.size;
    }
    const QString sizeText = size > 0 ? QString::number(size) : QString();
    // Boxes that show this look already are left alone: every move to the next question asks again, and
    // each search of the font list and each text set draws the boxes anew.
    if (m_FontSizeListFamily == family && cmbFont->currentText() == family &&
        cmbFontSize->currentText() == sizeText)
        return;
    const lf::qt::ScopedFlag lock(m_bFontComboLock);
    cmbFont->setCurrentIndex(cmbFont->findText(family, Qt::MatchFixedString));
    cmbFont->setEditText(family);
    SetFontSizeList(family);
    cmbFontSize->setCurrentIndex(cmbFontSize->findText(QString::number(size)));
    cmbFontSize->setEditText(sizeText);
}
