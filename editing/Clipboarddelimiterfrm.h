// "Clipboard content": the clipboard's text shown as it stands, and the separator with which the question
// list splits each of its lines into question, answer and explanation.
#pragma once

#include "windows/dialogs/FormDialog.h"

#include <memory>
#include <string>

class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace Ui
{
class TCClipboardDelimiterFrm;
}

class TCClipboardDelimiterFrm final : public TFormDialog
{
    Q_OBJECT

public:
    // Esc, the close box and Cancel answer mrCancel; OK answers mrOk once the separator is usable.
    explicit TCClipboardDelimiterFrm(QWidget* owner);
    ~TCClipboardDelimiterFrm() override;

    // The separator chosen: a tab, ",", or the custom text exactly as typed.
    std::string Separator() const;
    // Refuses a custom separator that is empty or only blanks ("Custom delimiter is empty!", the dialog
    // stays open with the focus in the custom field); otherwise closes with mrOk.
    void m_pOkBtnClick();

    QRadioButton* m_pTabRadioButton() const;
    QRadioButton* m_pCommaRadioButton() const;
    QRadioButton* m_pCustomRadioButton() const;
    QLineEdit* m_pCustomEdit() const;
    QPlainTextEdit* m_pClipboardMemo() const;

protected:
    // Shows the clipboard's plain text, when there is any.
    void FormShow() override;

private:
    std::unique_ptr<Ui::TCClipboardDelimiterFrm> ui;
};
