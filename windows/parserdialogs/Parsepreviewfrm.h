// "Parser Preview and Options": the four options of the clipboard parsers, with a live preview of how the
// one-question parser reads the clipboard under them. The preview follows every clipboard change.
#pragma once

#include "windows/dialogs/FormDialog.h"

#include <functional>
#include <memory>

class CItemsArray2;
class CPrefs;
namespace lf
{
class RichDocument;
}
namespace lf::qt
{
class RichViewEdit;
}
namespace Ui
{
class Tm_pParsePreviewFrm;
}

class Tm_pParsePreviewFrm final : public TFormDialog
{
    Q_OBJECT

public:
    // The options are read and written in prefs; the parser runs on the scratch view after
    // pasteIntoScratch has put the clipboard into it; items makes the scratch question, which never
    // enters the book.
    Tm_pParsePreviewFrm(CPrefs& prefs, CItemsArray2& items, lf::RichDocument& scratch,
                        std::function<bool()> pasteIntoScratch, QWidget* owner);
    ~Tm_pParsePreviewFrm() override;

    // Loads the controls from the options and shows the preview (runs whenever the dialog is shown).
    void FormShow() override;
    // Writes the options from the controls and rebuilds the preview; nothing before the controls are
    // loaded.
    void UpdatePreview();
    // The separator list and its label show only while an explanation is expected.
    void ShowSeparatorControls(bool visible);
    // For a whole exam (Parse With Preview 2): the preview shows every paragraph with the role the paste
    // of many questions gives it, and what it adds and leaves out, in place of one question.
    void PreviewExam(bool exam) { m_Exam = exam; }

    lf::qt::RichViewEdit& Preview() const { return *m_DescriptionStr; }

private slots:
    void m_pNumberingComboBoxClick();
    void m_pFeedbackExistCheckBoxClick();
    void OnChangeParams();
    void m_pPasteBtnClick();
    void OnClipboardChainMessage();

private:
    // The format list's items for a numbering: "1.", "1)", "(1)" or "A.", "A)", "(A)".
    void FillFormatItems(int numbering);
    void WriteOptions();
    bool ShowParsedQuestion();
    bool ShowParsedExam();
    void ShowClipboardText();

    std::unique_ptr<Ui::Tm_pParsePreviewFrm> ui;
    CPrefs& m_Prefs;
    CItemsArray2& m_Items;
    lf::RichDocument& m_Scratch;
    std::function<bool()> m_PasteIntoScratch;
    lf::qt::RichViewEdit* m_DescriptionStr = nullptr;
    std::uint8_t m_bLoading = 0;
    bool m_Exam = false;
};
