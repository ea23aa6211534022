/*
 * Implements the rich-text editor dialog. In save mode it edits one field of the current item at a
 * time, picked from a selector filled with the editor fields of the current question style. Each
 * switch of field stores the shown text through LocateEditorField and ReadEditorText before
 * loading the next field, and OK stores the last one. m_bModified records whether anything was
 * written or repaired. m_bLoading keeps stores and selector changes out while a field loads,
 * m_bUpdatingFontCombos keeps the font boxes from reapplying what OnCurrentStyleChange shows, and
 * the hooks let the owner supply hyperlink editing, paste checks and address watching.
 */
#include "editing/Editorfrm.h"

#include "editing/frames/EditorText.h"
#include "editing/rules/EditorFields.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/support/Log.h"
#include "model/support/Prefs.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/EventRules.h"
#include "platform/qt/QtText.h"
#include "platform/qt/RichViewEdit.h"
#include "platform/qt/Toolbars.h"
#include "platform/sys/NumberText.h"
#include "ui_Editorfrm.h"

#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSignalBlocker>
#include <QToolBar>
#include <QToolButton>

using lf::qt::ToQString;
using lf::qt::ToStdString;
using namespace lf::editing;

namespace
{

// The sizes the size box offers.
constexpr int kFontSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The colours of the colour buttons' menus (stored colours: blue in the high byte).
struct SNamedColor
{
    const char* name;
    lf::RichColor color;
};
// The last entry, lf::kNoColor, is skipped for the text colour's menu by WireFormatting.
constexpr SNamedColor kColors[] = {
    {"Black", 0x000000},  {"Red", 0x0000FF},    {"Green", 0x008000},    {"Blue", 0xFF0000},
    {"Yellow", 0x00FFFF}, {"Maroon", 0x000080}, {"Navy", 0x800000},     {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"White", 0xFFFFFF},  {"None", lf::kNoColor},
};

// The symbols of the symbol button's menu.
constexpr const char* kSymbols[] = {"©", "®", "™", "°", "±", "×", "÷", "≈", "≠", "≤", "≥", "∞", "€", "£",
                                    "§", "¶", "…", "α", "β", "γ", "δ", "π", "Σ", "Ω", "µ", "√", "→", "←"};

// The table sizes of the table button's menu (rows by columns).
constexpr int kTableSizes[][2] = {{2, 2}, {3, 3}, {4, 4}, {2, 5}};

} // namespace

// The dialog stays on top of other windows. The wiring runs last, once the editor's document and
// the size box are set up.
TEditorForm::TEditorForm(CItemsArray2& items, CPrefs& prefs, QWidget* owner)
    : QDialog(owner), ui(std::make_unique<Ui::TEditorForm>()), m_Items(items), m_Prefs(prefs)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    for (QToolBar* toolbar : {ui->m_EditToolBar, ui->m_EditToolBar2})
        lf::qt::KeepOverflowButtonVisible(*toolbar);
    // Centred on the screen of the window that opens it; the dialog service fits it into that screen.
    resize(770, 500);
    // Without an owner the primary screen is used; if there is no screen either, the dialog keeps
    // its default position.
    if (const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The editor's style sheet: the standard styles of the program's editors.
    ui->m_pDescriptionStr->Document() = lf::RichDocument(lf::RichStyleSheet::Default());
    // The size box lists kFontSizes in order, as text; cmbFontSizeClick reads whatever the box
    // shows, typed or chosen.
    for (int size : kFontSizes)
        ui->cmbFontSize->addItem(QString::number(size));
    // Limits the font box to families that support the Latin script.
    ui->cmbFont->setWritingSystem(QFontDatabase::Latin);
    WireControls();
    WireFormatting();
}

TEditorForm::~TEditorForm() = default;

lf::qt::RichViewEdit& TEditorForm::Editor()
{
    return *ui->m_pDescriptionStr;
}

// watchAddresses is called once, here, with the editor. The other hooks are looked up each time
// they are needed, so an unset hyperlink hook leaves its menu item doing nothing.
void TEditorForm::SetHooks(SEditorFormHooks hooks)
{
    m_Hooks = std::move(hooks);
    if (m_Hooks.watchAddresses)
        m_Hooks.watchAddresses(ui->m_pDescriptionStr);
}

// FormShow must run before the modal loop, so the selector and the editor hold the current field
// when the dialog appears. The result is whatever the dialog service's RunModal returns.
int TEditorForm::ShowModal()
{
    FormShow();
    ui->m_pDescriptionStr->setFocus();
    return lf::qt::CurrentDialogs().RunModal(*this);
}

void TEditorForm::WireControls()
{
    // OK goes through m_pOkBtnClick so that save mode stores the field first; Cancel closes
    // without storing.
    connect(ui->m_pOkBtn, &QPushButton::clicked, this, [this] { m_pOkBtnClick(); });
    connect(ui->m_pCancelBtn, &QPushButton::clicked, this, [this] { done(kCancel); });
    // activated fires only on a user's choice, not on setCurrentIndex, so the selection OnUpdate
    // makes itself never starts a store.
    connect(ui->m_pQuestionFieldComboBox, &QComboBox::activated, this,
            [this](int index) { m_pQuestionFieldComboBoxChange(index); });
    connect(ui->cmbFont, &QComboBox::activated, this, [this] { cmbFontClick(); });
    connect(ui->cmbFontSize, &QComboBox::activated, this, [this] { cmbFontSizeClick(); });
    // The filters sit on both the boxes and their line edits, because key presses in an editable
    // box reach the line edit. eventFilter turns Enter there into an apply.
    ui->cmbFont->installEventFilter(this);
    ui->cmbFontSize->installEventFilter(this);
    if (QLineEdit* typed = ui->cmbFont->lineEdit())
        typed->installEventFilter(this);
    if (QLineEdit* typed = ui->cmbFontSize->lineEdit())
        typed->installEventFilter(this);
    ui->m_pDescriptionStr->installEventFilter(this);
    // Both format changes and cursor moves refresh the font boxes and the toggles. This way,
    // moving into text with the same character format but a different alignment still updates the
    // alignment buttons.
    connect(ui->m_pDescriptionStr, &QTextEdit::currentCharFormatChanged, this,
            [this] { OnCurrentStyleChange(); });
    connect(ui->m_pDescriptionStr, &QTextEdit::cursorPositionChanged, this,
            [this] { OnCurrentStyleChange(); });

    lf::qt::RichViewEdit* editor = ui->m_pDescriptionStr;
    connect(ui->m_ClearREBtn, &QAction::triggered, this, [this] { m_ClearREBtnClick(); });
    connect(ui->m_CutBtn, &QAction::triggered, editor, &QTextEdit::cut);
    connect(ui->m_CopyBtn, &QAction::triggered, editor, &QTextEdit::copy);
    connect(ui->m_PasteBtn, &QAction::triggered, editor, &QTextEdit::paste);
    connect(ui->m_UndoBtn, &QAction::triggered, editor, &QTextEdit::undo);
    connect(ui->m_RedoBtn, &QAction::triggered, editor, &QTextEdit::redo);
    // Adding the action to the dialog makes its shortcut active anywhere in the dialog's window.
    addAction(ui->m_SelectAllAct);
    connect(ui->m_SelectAllAct, &QAction::triggered, editor, &lf::qt::RichViewEdit::SelectAll);

    // The context menu is built once and owned by the dialog; UpdatePopupMenu sets which of its
    // entries are enabled each time it opens.
    m_pREPopupMenu = new QMenu(this);
    m_pREPopupMenu->setObjectName("m_pREPopupMenu");
    m_SelectAllMenu = m_pREPopupMenu->addAction("Select All", editor, &lf::qt::RichViewEdit::SelectAll);
    m_pREPopupMenu->addSeparator();
    m_CutMenu = m_pREPopupMenu->addAction("Cut", editor, &QTextEdit::cut);
    m_CopyMenu = m_pREPopupMenu->addAction("Copy", editor, &QTextEdit::copy);
    m_PasteMenu = m_pREPopupMenu->addAction("Paste", editor, &QTextEdit::paste);
    m_pREPopupMenu->addSeparator();
    m_pAddHyperlinkPopupMenuItem = m_pREPopupMenu->addAction("Add Hyperlink");
    m_pEditHyperlinkPopupMenuItem = m_pREPopupMenu->addAction("Edit Hyperlink");
    m_pRemoveHyperlinkPopupMenuItem = m_pREPopupMenu->addAction("Remove Hyperlink");
    // Ties a menu item to a hook chosen by member pointer. The hook is read only when the item is
    // triggered, so hooks given later through SetHooks still apply.
    const auto link =
        [this](QAction* action, std::function<void(lf::qt::RichViewEdit*)> SEditorFormHooks::*hook)
    {
        connect(action, &QAction::triggered, this,
                [this, hook]
                {
                    if (m_Hooks.*hook)
                        (m_Hooks.*hook)(ui->m_pDescriptionStr);
                });
    };
    link(m_pAddHyperlinkPopupMenuItem, &SEditorFormHooks::addHyperlink);
    link(m_pEditHyperlinkPopupMenuItem, &SEditorFormHooks::editHyperlink);
    link(m_pRemoveHyperlinkPopupMenuItem, &SEditorFormHooks::removeHyperlink);
}

void TEditorForm::WireFormatting()
{
    lf::qt::RichViewEdit* editor = ui->m_pDescriptionStr;
    // Each alignment and character-look action applies to the editor and then refreshes the
    // toggles, so the checked states follow what the editor now reports.
    const auto align = [this, editor](QAction* action, lf::RichAlign value)
    {
        connect(action, &QAction::triggered, this,
                [this, editor, value]
                {
                    editor->SetParagraphAlign(value);
                    OnCurrentStyleChange();
                });
    };
    align(ui->rvActionAlignLeft, lf::RichAlign::Left);
    align(ui->rvActionAlignCenter, lf::RichAlign::Center);
    align(ui->rvActionAlignRight, lf::RichAlign::Right);
    align(ui->rvActionAlignJustify, lf::RichAlign::Justify);
    const auto look = [this, editor](QAction* action, lf::qt::ERichCharLook value)
    {
        connect(action, &QAction::triggered, this,
                [this, editor, value]
                {
                    editor->ToggleCharLook(value);
                    OnCurrentStyleChange();
                });
    };
    look(ui->rvActionBold, lf::qt::ERichCharLook::Bold);
    look(ui->rvActionItalic, lf::qt::ERichCharLook::Italic);
    look(ui->rvActionUnderline, lf::qt::ERichCharLook::Underline);
    look(ui->rvActionStrikeOut, lf::qt::ERichCharLook::StrikeOut);
    look(ui->rvActionSuperscript, lf::qt::ERichCharLook::Superscript);
    look(ui->rvActionSubscript, lf::qt::ERichCharLook::Subscript);
    connect(ui->rvActionFontGrow, &QAction::triggered, this, [editor] { editor->ShiftFontSize(1); });
    connect(ui->rvActionFontShrink, &QAction::triggered, this, [editor] { editor->ShiftFontSize(-1); });
    // The font action is set to show its dialog with every property editable. These flags are set
    // anew on each click, since the font boxes also hand m_FontAction to ApplyFontProperties.
    connect(ui->rvActionFonts, &QAction::triggered, this,
            [this, editor]
            {
                m_FontAction.UserInterface = true;
                m_FontAction.ValidProperties = lf::qt::kRichFontAll;
                m_FontAction.Execute(*editor);
            });
    connect(ui->m_InsertPictureAct, &QAction::triggered, this, [this] { InsertPicture(); });

    // The colour buttons apply their colour; their menus choose another one and apply it.
    const auto colour = [this](QAction* action, lf::RichColor TEditorForm::*chosen,
                               void (lf::qt::RichViewEdit::*apply)(lf::RichColor))
    {
        // Each menu entry stores its colour in the member that chosen names and applies it, and a
        // click on the button reapplies that stored colour. For example, picking Red in the text
        // colour's menu sets m_TextColor, and later clicks on the button apply Red again.
        auto* menu = new QMenu(this);
        for (const SNamedColor& named : kColors)
        {
            // The text colour has no "None".
            if (named.color == lf::kNoColor && chosen == &TEditorForm::m_TextColor)
                continue;
            menu->addAction(named.name, this,
                            [this, chosen, apply, value = named.color]
                            {
                                this->*chosen = value;
                                (ui->m_pDescriptionStr->*apply)(value);
                            });
        }
        action->setMenu(menu);
        connect(action, &QAction::triggered, this,
                [this, chosen, apply] { (ui->m_pDescriptionStr->*apply)(this->*chosen); });
    };
    colour(ui->rvActionColor, &TEditorForm::m_TextColor, &lf::qt::RichViewEdit::SetTextColor);
    colour(ui->rvActionFontBackColor, &TEditorForm::m_TextBackColor, &lf::qt::RichViewEdit::SetTextBackColor);
    colour(ui->rvActionParaColor, &TEditorForm::m_ParagraphColor, &lf::qt::RichViewEdit::SetParagraphColor);

    // A click on the table button inserts a 2 by 2 table. Its menu offers kTableSizes, labelled
    // rows x columns, so "2 x 5" inserts two rows of five columns.
    auto* tables = new QMenu(this);
    for (const auto& size : kTableSizes)
        tables->addAction(QStringLiteral("%1 x %2").arg(size[0]).arg(size[1]), this,
                          [editor, rows = size[0], cols = size[1]] { editor->InsertTable(rows, cols); });
    ui->rvActionInsertTable->setMenu(tables);
    connect(ui->rvActionInsertTable, &QAction::triggered, this, [editor] { editor->InsertTable(2, 2); });

    // Unlike the other menu buttons, a click on the symbol button applies nothing; it opens its
    // menu at the mouse position.
    auto* symbols = new QMenu(this);
    for (const char* symbol : kSymbols)
        symbols->addAction(QString::fromUtf8(symbol), this, [editor, symbol] { editor->InsertText(symbol); });
    ui->rvActionInsertSymbol->setMenu(symbols);
    connect(ui->rvActionInsertSymbol, &QAction::triggered, this,
            [this] { ui->rvActionInsertSymbol->menu()->popup(QCursor::pos()); });

    // The buttons with a menu open it from their arrow.
    for (QToolBar* bar : {ui->m_EditToolBar})
        for (QAction* action : {ui->rvActionColor, ui->rvActionFontBackColor, ui->rvActionParaColor,
                                ui->rvActionInsertTable, ui->rvActionInsertSymbol})
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
                button->setPopupMode(QToolButton::MenuButtonPopup);
}

void TEditorForm::InsertPicture()
{
    lf::editing::InsertPictureFile(*ui->m_pDescriptionStr, this, m_Prefs);
}

// ---------------------------------------------------------------------------------------------------------
// Showing, the selector, loading and storing

void TEditorForm::FormShow()
{
    // With m_bSaveMode at zero the dialog only inserts. The selector and ToolButton1 are hidden,
    // nothing is loaded, and m_pOkBtnClick later closes without storing.
    ui->m_pQuestionFieldComboBox->setVisible(m_bSaveMode != 0);
    ui->ToolButton1->setVisible(m_bSaveMode != 0);
    if (m_bSaveMode == 0)
    {
        ui->m_pOkBtn->setText("Insert");
        return;
    }
    // Cleared first, so that a repair the first load makes is reported as a change.
    m_bModified = 0;
    // The selector must be filled before OnUpdate, which looks m_FieldID up in it.
    FillFieldSelector();
    OnUpdate();
    ui->m_pOkBtn->setText("Save");
}

void TEditorForm::FillFieldSelector()
{
    QComboBox* selector = ui->m_pQuestionFieldComboBox;
    // Signals are blocked so that clearing and refilling emit none. Each entry carries its field
    // id as item data, which OnUpdate and the selector handler read back.
    const QSignalBlocker quiet(selector);
    selector->clear();
    for (const SEditorField& field : EditorFieldsOf(m_Items.GetCurrentItem(), m_Prefs.GetQuestionStyle()))
        selector->addItem(ToQString(field.caption), field.id);
}

// Makes sure a multiple-choice item has an answer credited as correct before its answer field is
// shown. It returns at once when FindShownCreditedAnswer gives an index of 0 or more. With no
// answers it adds one marked correct; with answers but none credited, it warns and marks the first
// one correct. Either change sets m_bModified.
void TEditorForm::RepairShownAnswer()
{
    CBaseItem* item = m_Items.GetCurrentItem();
    if (FindShownCreditedAnswer(*item) >= 0)
        return;
    if (item->GetAnswerCount() == 0)
    {
        SAnswerItem created;
        created.Correct = "1";
        if (!item->AddAnswer(created))
        {
            WriteLog("Tm_MainFrm::OnStorageAnswersInEditMod - ERROR, pMultipleChoiceItem->AddAnswer(Answer) "
                     "== false");
            return;
        }
        m_bModified = 1;
        SAnswerItem* added = nullptr;
        if (!item->GetAnswer(item->GetAnswerCount() - 1, added))
            WriteLog("TEditorForm::OnUpdate() - ERROR, pMultipleChoiceItem->GetAnswerByIndex(...) == false");
        return;
    }
    lf::qt::MessageDlg("There are no right answers.", lf::qt::MsgKind::Warning, lf::qt::MsgButtons::Ok);
    SAnswerItem* first = nullptr;
    if (!item->GetAnswer(0, first))
    {
        WriteLog("Tm_MainFrm::OnStorageAnswersInEditMod - ERROR, pMultipleChoiceItem->GetAnswerByIndex(...1) "
                 "== false");
        return;
    }
    first->Correct = "1";
    m_bModified = 1;
}

void TEditorForm::OnUpdate()
{
    // Loads field m_FieldID of the current item into the editor and puts the selector on it.
    // m_bLoading is held for the whole load, so StoreField and the selector handler do nothing
    // until it ends.
    CBaseItem* item = m_Items.GetCurrentItem();
    if (!item)
        return;
    const lf::qt::ScopedFlag loading(m_bLoading);
    QComboBox* selector = ui->m_pQuestionFieldComboBox;
    int entry = selector->findData(m_FieldID);
    // An id the selector lacks falls back to the first entry, which becomes the edited field. For
    // example, id 7 with entries for ids 3 and 5 selects entry 0 and sets m_FieldID to 3. With an
    // empty selector, entry stays -1 and nothing is selected.
    if (entry < 0 && selector->count() > 0)
    {
        entry = 0;
        m_FieldID = selector->itemData(0).toInt();
    }
    {
        const QSignalBlocker quiet(selector);
        selector->setCurrentIndex(entry);
    }
    const EQuestionStyle style = m_Prefs.GetQuestionStyle();
    // Only in a flashcard style, on the answer field of a multiple-choice item, is the item
    // repaired, and this happens before the field is located, so the lookup already sees a
    // credited answer.
    if (IsFlashcardStyle(style) && m_FieldID == kFieldAnswer && item->GetMultipleChoice())
        RepairShownAnswer();
    const SFieldRef field = LocateEditorField(*item, m_FieldID, style);
    // Apart from Text and Emptied, no case touches the editor, so it keeps showing its previous
    // content; NotMatching and NotChoice also log.
    switch (field.place)
    {
    case EFieldPlace::Text:
        LoadEditorText(*ui->m_pDescriptionStr, field.text);
        break;
    case EFieldPlace::Emptied:
        LoadEditorText(*ui->m_pDescriptionStr, {});
        break;
    case EFieldPlace::NotMatching:
        WriteLog(kNotMatchingLog);
        break;
    case EFieldPlace::NotChoice:
        WriteLog(kNotChoiceLog);
        break;
    case EFieldPlace::NoCorrectAnswer:
    case EFieldPlace::Ignored:
        break;
    }
}

bool TEditorForm::StoreField()
{
    // Writes the editor's text back to field m_FieldID and reports whether that field may be left.
    // It returns true after a write and for an Ignored field. It returns false while loading,
    // without an item, when the editor cannot be read, and for every place that cannot take text.
    // m_bModified is set only when WriteEditorField reports a change.
    CBaseItem* item = m_Items.GetCurrentItem();
    if (m_bLoading || !item)
        return false;
    const SFieldRef field = LocateEditorField(*item, m_FieldID, m_Prefs.GetQuestionStyle());
    switch (field.place)
    {
    case EFieldPlace::Text:
    {
        std::string text;
        // The located text is passed as the stored form, so an unedited field is written back in
        // its existing form.
        if (!ReadEditorText(ui->m_pDescriptionStr, field.text, text))
            return false;
        if (WriteEditorField(field, std::move(text)))
            m_bModified = 1;
        return true;
    }
    case EFieldPlace::Ignored:
        return true;
    case EFieldPlace::Emptied:
        return false;
    case EFieldPlace::NotMatching:
        WriteLog(kNotMatchingLog);
        return false;
    case EFieldPlace::NotChoice:
        WriteLog(kNotChoiceLog);
        return false;
    case EFieldPlace::NoCorrectAnswer:
        WriteLog(kNoCorrectAnswerLog);
        return false;
    }
    // Reached only for a place value outside the listed cases.
    return false;
}

void TEditorForm::m_pQuestionFieldComboBoxChange(int index)
{
    // The new id is taken only after the old field was stored; a negative index keeps the current
    // field.
    if (m_bLoading)
        return;
    if (StoreField() && index >= 0)
        m_FieldID = ui->m_pQuestionFieldComboBox->itemData(index).toInt();
    // After a refused store this puts the selector back on the field being edited.
    OnUpdate();
}

void TEditorForm::m_pOkBtnClick()
{
    // StoreField's result is not checked, so OK closes with kOk even when the store is refused.
    if (m_bSaveMode != 0)
        StoreField();
    done(kOk);
}

void TEditorForm::m_ClearREBtnClick()
{
    // Only the editor is cleared; the field changes on the next store.
    ui->m_pDescriptionStr->ClearContent();
}

// ---------------------------------------------------------------------------------------------------------
// The font boxes

void TEditorForm::OnCurrentStyleChange()
{
    // Shows the format at the caret in the font boxes and the toggle actions.
    // m_bUpdatingFontCombos is held throughout, so any font box handler reached meanwhile returns
    // at once.
    const QTextCharFormat format = ui->m_pDescriptionStr->currentCharFormat();
    const lf::qt::ScopedFlag updating(m_bUpdatingFontCombos);
    // The first listed family wins; without a list, the font's own family is used.
    const QStringList families = format.fontFamilies().toStringList();
    const QString family = families.isEmpty() ? format.font().family() : families.first();
    {
        const QSignalBlocker quiet(ui->cmbFont);
        ui->cmbFont->setCurrentFont(QFont(family));
        ui->cmbFont->setEditText(family);
    }
    // The drawn size is the explicit point size, or else the font's. The editor's ZoomStep is
    // subtracted, never going below 1. For example, a drawn 14 with step 2 shows 12, and a drawn 2
    // with step 4 shows 1.
    const int drawn =
        static_cast<int>(format.fontPointSize() > 0 ? format.fontPointSize() : format.font().pointSize());
    const int stored = std::max(1, drawn - ui->m_pDescriptionStr->ZoomStep());
    {
        const QSignalBlocker quiet(ui->cmbFontSize);
        ui->cmbFontSize->setEditText(QString::number(stored));
    }
    lf::qt::RichViewEdit* editor = ui->m_pDescriptionStr;
    ui->rvActionBold->setChecked(editor->HasCharLook(lf::qt::ERichCharLook::Bold));
    ui->rvActionItalic->setChecked(editor->HasCharLook(lf::qt::ERichCharLook::Italic));
    ui->rvActionUnderline->setChecked(editor->HasCharLook(lf::qt::ERichCharLook::Underline));
    ui->rvActionStrikeOut->setChecked(editor->HasCharLook(lf::qt::ERichCharLook::StrikeOut));
    ui->rvActionSuperscript->setChecked(editor->HasCharLook(lf::qt::ERichCharLook::Superscript));
    ui->rvActionSubscript->setChecked(editor->HasCharLook(lf::qt::ERichCharLook::Subscript));
    const lf::RichAlign align = editor->ParagraphAlign();
    ui->rvActionAlignLeft->setChecked(align == lf::RichAlign::Left);
    ui->rvActionAlignCenter->setChecked(align == lf::RichAlign::Center);
    ui->rvActionAlignRight->setChecked(align == lf::RichAlign::Right);
    ui->rvActionAlignJustify->setChecked(align == lf::RichAlign::Justify);
}

void TEditorForm::cmbFontClick()
{
    // Applies the family named in the font box only when it is installed; an unknown or empty name
    // just beeps. Either way, the focus goes back to the editor.
    if (m_bUpdatingFontCombos)
        return;
    const QString name = ui->cmbFont->currentText().trimmed();
    const bool installed = QFontDatabase::hasFamily(name);
    if (installed)
    {
        // Moving the box onto the installed font is guarded, so its own signals do not apply the
        // font a second time.
        const lf::qt::ScopedFlag updating(m_bUpdatingFontCombos);
        const QSignalBlocker quiet(ui->cmbFont);
        ui->cmbFont->setCurrentFont(QFont(name));
    }
    if (!installed || name.isEmpty())
        lf::qt::CurrentDesktop().Beep();
    else
    {
        lf::qt::SFontChoice font;
        font.name = ToStdString(name);
        lf::qt::ApplyFontProperties(m_FontAction, *ui->m_pDescriptionStr, lf::qt::kRichFontName, font);
    }
    ui->m_pDescriptionStr->setFocus();
}

void TEditorForm::cmbFontSizeClick()
{
    // A size that is not a number, or is zero or negative, only beeps, as with "abc" or "0". "13"
    // applies size 13 through the font action, naming only the size property.
    if (m_bUpdatingFontCombos)
        return;
    int size = 0;
    if (!lf::sys::ReadNumber(ToStdString(ui->cmbFontSize->currentText().trimmed()), size) || size <= 0)
        lf::qt::CurrentDesktop().Beep();
    else
    {
        lf::qt::SFontChoice font;
        font.size = size;
        lf::qt::ApplyFontProperties(m_FontAction, *ui->m_pDescriptionStr, lf::qt::kRichFontSize, font);
    }
    ui->m_pDescriptionStr->setFocus();
}

// ---------------------------------------------------------------------------------------------------------
// Events of the editor and the font boxes

bool TEditorForm::CanPaste()
{
    // When the canPaste hook is set, it decides instead of the editor's own check.
    return m_Hooks.canPaste ? m_Hooks.canPaste(ui->m_pDescriptionStr) : ui->m_pDescriptionStr->canPaste();
}

void TEditorForm::m_pDescriptionStrEnter()
{
    // On focus into the editor, cut, copy, undo and redo are all enabled without any check; only
    // paste is checked.
    for (QAction* action : {ui->m_CutBtn, ui->m_CopyBtn, ui->m_UndoBtn, ui->m_RedoBtn})
        action->setEnabled(true);
    ui->m_PasteBtn->setEnabled(CanPaste());
}

void TEditorForm::UpdatePopupMenu()
{
    lf::qt::RichViewEdit* editor = ui->m_pDescriptionStr;
    // Cut and copy need a selection. With the caret on a link only edit and remove are offered;
    // elsewhere only add is offered.
    m_SelectAllMenu->setEnabled(true);
    m_CutMenu->setEnabled(editor->HasSelection());
    m_CopyMenu->setEnabled(editor->HasSelection());
    m_PasteMenu->setEnabled(CanPaste());
    const bool link = editor->IsLinkAtCaret();
    m_pEditHyperlinkPopupMenuItem->setEnabled(link);
    m_pRemoveHyperlinkPopupMenuItem->setEnabled(link);
    m_pAddHyperlinkPopupMenuItem->setEnabled(!link);
}

void TEditorForm::ShowPopupMenu(const QPoint& globalPos)
{
    UpdatePopupMenu();
    m_pREPopupMenu->exec(globalPos);
}

bool TEditorForm::eventFilter(QObject* watched, QEvent* event)
{
    // For the editor, focus-in updates the toolbar, and the context menu event is consumed after
    // this dialog's own menu is shown; every other editor event passes on. For the font boxes,
    // Return and Enter are consumed and apply the box's text, while other keys and events pass on.
    if (watched == ui->m_pDescriptionStr)
    {
        if (event->type() == QEvent::FocusIn)
            m_pDescriptionStrEnter();
        else if (event->type() == QEvent::ContextMenu)
        {
            ShowPopupMenu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        return false;
    }
    // Enter in a font box is swallowed and applies what it shows.
    if (event->type() == QEvent::KeyPress)
    {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        // The box and its line edit both count, since the filter is installed on both.
        const bool sizeBox = watched == ui->cmbFontSize || watched == ui->cmbFontSize->lineEdit();
        const bool fontBox = watched == ui->cmbFont || watched == ui->cmbFont->lineEdit();
        if (sizeBox)
            cmbFontSizeClick();
        else if (fontBox)
            cmbFontClick();
        return sizeBox || fontBox;
    }
    return false;
}
