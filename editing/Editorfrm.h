// The Quick Edit form: a larger rich-text editor for the texts of a question. In Save mode it edits the
// current question's text fields one at a time, chosen in its field selector, and writes each field
// back on a switch and on Save; in Insert mode it edits one text a caller hands it and hands it back.
// Paste, typed addresses and the link commands are the main window's: it hands them in as hooks.
#pragma once

#include "model/support/ModelTypes.h"
#include "platform/qt/RichActions.h"
#include "platform/richtext/RichStyleSheet.h"

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class CItemsArray2;
class CPrefs;
class QAction;
class QMenu;

namespace Ui
{
class TEditorForm;
}
namespace lf::qt
{
class RichViewEdit;
}

// What the main window lends the form's editor: the link commands of its popup menu, the paste test
// and the address watch. Each may be left empty.
struct SEditorFormHooks
{
    std::function<void(lf::qt::RichViewEdit*)> addHyperlink;
    std::function<void(lf::qt::RichViewEdit*)> editHyperlink;
    std::function<void(lf::qt::RichViewEdit*)> removeHyperlink;
    // Whether the clipboard holds something the editor can paste; empty: the editor's own test.
    std::function<bool(lf::qt::RichViewEdit*)> canPaste;
    // Makes the form's editor watch typed addresses.
    std::function<void(lf::qt::RichViewEdit*)> watchAddresses;
};

class TEditorForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kOk = 1;
    static constexpr int kCancel = 2;

    // The form edits the current question of items in the question style of prefs; both outlive it.
    TEditorForm(CItemsArray2& items, CPrefs& prefs, QWidget* owner = nullptr);
    ~TEditorForm() override;

    void SetHooks(SEditorFormHooks hooks);
    // 1: Save mode (the current question's fields), 0: Insert mode (one handed text).
    void SetModeFlag(std::uint8_t saveMode) { m_bSaveMode = saveMode; }
    void SetFieldID(std::int32_t id) { m_FieldID = id; }
    std::int32_t FieldID() const { return m_FieldID; }
    bool IsModified() const { return m_bModified != 0; }
    lf::qt::RichViewEdit& Editor();

    // Prepares the form for its mode (FormShow) and shows it modally through the dialog service: 1 after
    // the OK button, 2 after Cancel or closing.
    int ShowModal();

    // The steps of the form, as its controls run them.
    void FormShow();
    void FillFieldSelector();
    void OnUpdate();
    bool StoreField();
    void m_pQuestionFieldComboBoxChange(int index);
    void m_pOkBtnClick();
    void m_ClearREBtnClick();
    void cmbFontClick();
    void cmbFontSizeClick();
    // The editor's current text style changed: the font boxes show its font and size.
    void OnCurrentStyleChange();
    // The popup menu's items and their enabling at a point of the editor.
    void ShowPopupMenu(const QPoint& globalPos);
    void UpdatePopupMenu();
    QMenu* PopupMenu() const { return m_pREPopupMenu; }
    // The clipboard buttons' enabling on entering the editor.
    void m_pDescriptionStrEnter();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void WireControls();
    void WireFormatting();
    void InsertPicture();
    // The shown answer of the Flashcard styles: repaired when the question has no credited answer.
    void RepairShownAnswer();
    bool CanPaste();

    std::unique_ptr<Ui::TEditorForm> ui;
    CItemsArray2& m_Items;
    CPrefs& m_Prefs;
    SEditorFormHooks m_Hooks;
    lf::qt::TrvActionFontEx m_FontAction;
    QMenu* m_pREPopupMenu = nullptr; // owned by the form
    QAction* m_SelectAllMenu = nullptr;
    QAction* m_CutMenu = nullptr;
    QAction* m_CopyMenu = nullptr;
    QAction* m_PasteMenu = nullptr;
    QAction* m_pAddHyperlinkPopupMenuItem = nullptr;
    QAction* m_pEditHyperlinkPopupMenuItem = nullptr;
    QAction* m_pRemoveHyperlinkPopupMenuItem = nullptr;
    // The colours the colour buttons apply, changed through their menus.
    lf::RichColor m_TextColor = 0x0000FF;
    lf::RichColor m_TextBackColor = 0x00FFFF;
    lf::RichColor m_ParagraphColor = 0xC0C0C0;

    std::uint8_t m_bSaveMode = 0;
    std::int32_t m_FieldID = 0;
    std::uint8_t m_bLoading = 0;
    std::uint8_t m_bModified = 0;
    std::uint8_t m_bUpdatingFontCombos = 0;
};
