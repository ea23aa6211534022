/*
 * Builds the Power Search dialog and turns its state into a query string. The constructor fills
 * both comparison boxes from the same list, sizes the form, and wires Find, Cancel and the five
 * radio buttons. FormShow puts both comparisons back to the first entry each time the form is
 * shown. A radio click goes to RadioButtonClick, which sets the count rows' controls through
 * EnableRowControls and, for rows where SearchesAtOnce holds, ends the dialog with kFind at once.
 * After the modal loop the caller reads Query, which builds the query from the checked row and,
 * for a count row, its comparison and value.
 */
#include "editing/FilterExfrm.h"

#include "ui_FilterExfrm.h"

#include <QComboBox>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

using lf::list::EPowerSearchRow;

namespace
{

// The five rows, in the order the constructor and Query walk them. RadioButtonOf must map each of
// them to a button, because both loops use its result directly.
constexpr EPowerSearchRow kRows[] = {EPowerSearchRow::CorrectAnswers, EPowerSearchRow::AnswerChoices,
                                     EPowerSearchRow::EmptyAnswers, EPowerSearchRow::DuplicateQuestions,
                                     EPowerSearchRow::SpecialCharacters};

} // namespace

Tm_pFilterExFrm::Tm_pFilterExFrm(QWidget* parent)
    : TFormDialog(kCancel, parent), ui(std::make_unique<Ui::Tm_pFilterExFrm>())
{
    ui->setupUi(this);
    FixToFormSize();
    // Both count rows get the same comparisons in the same order, so a combo index means the same
    // comparison in either row. Query passes that index straight to PowerSearchQuery.
    for (QComboBox* box : {ui->m_pCorrectAnswersTypeComboBox, ui->m_pAnswerChoicesTypeComboBox})
        for (const char* comparison : lf::list::kPowerSearchComparisons)
            box->addItem(comparison);
    // The form is 420 wide; where the system's font needs more for the captions, the dialog grows.
    setFixedWidth(std::max(width(), layout()->minimumSize().width()));
    // Either count row's Find ends the modal loop with kFind. Which button was pressed is not
    // recorded; Query finds the row from the checked radio button.
    for (QPushButton* find : {ui->m_pCorrectAnswersBtn, ui->m_pAnswerChoicesBtn})
        connect(find, &QPushButton::clicked, this, [this] { done(kFind); });
    connect(ui->m_pCancelBtn, &QPushButton::clicked, this, [this] { done(kCancel); });
    for (EPowerSearchRow row : kRows)
    {
        // The lambda captures the button itself, so RadioButtonClick can compare it against each
        // row's button to find the row.
        QRadioButton* button = RadioButtonOf(row);
        connect(button, &QRadioButton::clicked, this, [this, button] { RadioButtonClick(button); });
    }
}

Tm_pFilterExFrm::~Tm_pFilterExFrm() = default;

void Tm_pFilterExFrm::FormShow()
{
    // Only the comparisons are reset here; the typed values and the checked row are left as they
    // were.
    ui->m_pCorrectAnswersTypeComboBox->setCurrentIndex(0);
    ui->m_pAnswerChoicesTypeComboBox->setCurrentIndex(0);
}

QRadioButton* Tm_pFilterExFrm::RadioButtonOf(EPowerSearchRow row) const
{
    switch (row)
    {
    case EPowerSearchRow::CorrectAnswers:
        return ui->m_pCorrectRadioButton;
    case EPowerSearchRow::AnswerChoices:
        return ui->m_pAnswerChoicesRadioButton;
    case EPowerSearchRow::EmptyAnswers:
        return ui->m_pEmptyRadioButton;
    case EPowerSearchRow::DuplicateQuestions:
        return ui->m_pDuplicateRadioButton;
    case EPowerSearchRow::SpecialCharacters:
        return ui->m_pSpecialCharactersRadioButton;
    }
    // Reached only for a value outside the enum's five cases.
    return nullptr;
}

void Tm_pFilterExFrm::EnableRowControls(QRadioButton* clicked)
{
    // A click on one of the three rows without a value makes both flags false, which disables both
    // count rows.
    const bool correct = clicked == ui->m_pCorrectRadioButton;
    const bool choices = clicked == ui->m_pAnswerChoicesRadioButton;
    for (QWidget* control :
         {static_cast<QWidget*>(ui->m_pCorrectAnswersTypeComboBox),
          static_cast<QWidget*>(ui->m_pCorrectAnswersValue), static_cast<QWidget*>(ui->m_pCorrectAnswersBtn)})
        control->setEnabled(correct);
    for (QWidget* control :
         {static_cast<QWidget*>(ui->m_pAnswerChoicesTypeComboBox),
          static_cast<QWidget*>(ui->m_pAnswerChoicesValue), static_cast<QWidget*>(ui->m_pAnswerChoicesBtn)})
        control->setEnabled(choices);
    // Enter runs the Find of the row that is on.
    ui->m_pCorrectAnswersBtn->setDefault(correct);
    // With a value-less row chosen, neither Find is the default button.
    ui->m_pAnswerChoicesBtn->setDefault(choices);
}

void Tm_pFilterExFrm::RadioButtonClick(QRadioButton* clicked)
{
    EnableRowControls(clicked);
    // For a row where SearchesAtOnce holds, such as one without a value, the click itself closes
    // the dialog with kFind, without any Find button being pressed.
    for (EPowerSearchRow row : kRows)
        if (RadioButtonOf(row) == clicked && lf::list::SearchesAtOnce(row))
            done(kFind);
}

std::string Tm_pFilterExFrm::Query() const
{
    // Returns at the first checked row in kRows order.
    for (EPowerSearchRow row : kRows)
    {
        if (!RadioButtonOf(row)->isChecked())
            continue;
        if (row == EPowerSearchRow::CorrectAnswers)
            return lf::list::PowerSearchQuery(row, ui->m_pCorrectAnswersTypeComboBox->currentIndex(),
                                              ui->m_pCorrectAnswersValue->text().toStdString());
        if (row == EPowerSearchRow::AnswerChoices)
            return lf::list::PowerSearchQuery(row, ui->m_pAnswerChoicesTypeComboBox->currentIndex(),
                                              ui->m_pAnswerChoicesValue->text().toStdString());
        // The other rows have no comparison or value, so -1 and an empty value are passed.
        return lf::list::PowerSearchQuery(row, -1, std::string());
    }
    // With no row checked the query is empty.
    return {};
}
