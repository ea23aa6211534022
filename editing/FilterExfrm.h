// "Filter preferences", the Power Search dialog of the question list: one of five problems to look for,
// the two count rows with a comparison and a value. The list window reads the query after Find.
#pragma once

#include "editing/rules/PowerSearch.h"
#include "windows/dialogs/FormDialog.h"

#include <memory>
#include <string>

class QRadioButton;

namespace Ui
{
class Tm_pFilterExFrm;
}

class Tm_pFilterExFrm final : public TFormDialog
{
    Q_OBJECT

public:
    // Modal results; Esc and the close box answer Cancel.
    static constexpr int kFind = 1;
    static constexpr int kCancel = 2;

    explicit Tm_pFilterExFrm(QWidget* parent = nullptr);
    ~Tm_pFilterExFrm() override;

    // The radio button of a row.
    QRadioButton* RadioButtonOf(lf::list::EPowerSearchRow row) const;
    // A click on a row's radio button: the count rows' controls follow the choice, and the three rows
    // without a value close the dialog with Find at once.
    void RadioButtonClick(QRadioButton* clicked);
    // Enables the comparison, value and Find of the count row whose button was clicked; the other's off.
    void EnableRowControls(QRadioButton* clicked);
    // The query of the first row that is on; empty when none is.
    std::string Query() const;

protected:
    void FormShow() override;

private:
    std::unique_ptr<Ui::Tm_pFilterExFrm> ui;
};
