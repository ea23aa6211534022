// "Multiple Paste": the entries of the clipboard archive, either the question sets copied within the
// program or the texts taken from the clipboard, for the caller to paste the one the user chose.
#pragma once

#include <QDialog>

#include <memory>

class CClipboardArchive;
class QTreeWidget;
namespace Ui
{
class Tm_pClipboardArchiveFrm;
}

class Tm_pClipboardArchiveFrm final : public QDialog
{
    Q_OBJECT

public:
    // Lists the question sets until the caller chooses the texts.
    Tm_pClipboardArchiveFrm(const CClipboardArchive& archive, QWidget* owner);
    ~Tm_pClipboardArchiveFrm() override;

    void SetTextView() { m_bQuestionSets = 0; }
    void SetQuestionSetView() { m_bQuestionSets = 1; }
    // Fills the list of the chosen view (runs whenever the dialog is shown).
    void FormShow();
    // The archive index of the selected row; -1 when no row is selected.
    int SelectedArchiveIndex() const;

    QTreeWidget& ListView() const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillQuestionSets();
    void FillTextEntries();

    std::unique_ptr<Ui::Tm_pClipboardArchiveFrm> ui;
    const CClipboardArchive& m_Archive;
    std::uint8_t m_bQuestionSets = 1;
};
