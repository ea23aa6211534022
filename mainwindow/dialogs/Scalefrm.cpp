/*
 * A fixed-size scale dialog offering six preset percentages, a Custom button with a spin box, and
 * an optional check box whose caption is wrapped by hand to fit. SetScale loads a percent and
 * ticks the matching preset, or else Custom with the number in the spin box. GetScale reads the
 * same controls back. OK closes with 1 and Cancel with 2. The check box's unwrapped caption is
 * kept in m_Caption, so CheckBoxCaption returns it without the inserted line breaks.
 */
#include "mainwindow/dialogs/Scalefrm.h"

#include "mainwindow/dialogs/SpinKeyFilter.h"
#include "platform/qt/QtText.h"

#include "ui_Scalefrm.h"

#include <QTextLayout>

#include <iterator>

namespace
{

// The caption broken into lines that fit the width (a check box does not wrap its text).
QString WrapCaption(const QString& text, const QFont& font, int width)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    // createLine yields lines until the text is used up, then an invalid line, which ends the
    // loop.
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine())
    {
        line.setLineWidth(width);
        // The break point leaves the separating space on one of the lines; trimmed drops it.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines.join('\n');
}

} // namespace

Tm_pScaleFrm::Tm_pScaleFrm(QWidget* parent) : QDialog(parent), ui(std::make_unique<Ui::Tm_pScaleFrm>())
{
    ui->setupUi(this);
    // The fixed size comes before the wrapping because the wrap width is taken from width(): 237 -
    // 50 gives 187 pixels.
    setFixedSize(237, 285);
    // Taken before the text is replaced with the wrapped version, so m_Caption holds the caption
    // without breaks.
    m_Caption = lf::qt::ToStdString(ui->m_pCustomScaleCheckBox->text());
    ui->m_pCustomScaleCheckBox->setText(
        WrapCaption(ui->m_pCustomScaleCheckBox->text(), ui->m_pCustomScaleCheckBox->font(), width() - 50));
    // The number counts only while Custom is ticked; typing it ticks nothing (the Zoom dialog's does).
    CSpinKeyFilter::Install(*ui->m_CustomValueSpinEdit);
    connect(ui->m_OkBtn, &QPushButton::clicked, this, [this] { done(1); });
    connect(ui->m_CancelBtn, &QPushButton::clicked, this, [this] { done(2); });
}

Tm_pScaleFrm::~Tm_pScaleFrm() = default;

QSpinBox& Tm_pScaleFrm::CustomValueSpinEdit() const
{
    return *ui->m_CustomValueSpinEdit;
}

bool Tm_pScaleFrm::IsCheckBoxShown() const
{
    // isVisibleTo(this) reports the visibility set by SetScale even while the dialog itself is not
    // yet shown, which isVisible would not.
    return ui->m_pCustomScaleCheckBox->isVisibleTo(this);
}

std::string Tm_pScaleFrm::CheckBoxCaption() const
{
    return m_Caption;
}

void Tm_pScaleFrm::SetScale(int percent, bool showCheckBox, bool checked, const std::string& caption)
{
    ui->m_pCustomScaleCheckBox->setVisible(showCheckBox);
    // The tick and caption are only updated when the box is shown. A hidden box keeps its earlier
    // tick, which GetScale still reports.
    if (showCheckBox)
    {
        ui->m_pCustomScaleCheckBox->setChecked(checked);
        m_Caption = caption;
        // The box and its gap take about 30 pixels of the dialog's width.
        ui->m_pCustomScaleCheckBox->setText(
            WrapCaption(lf::qt::ToQString(caption), ui->m_pCustomScaleCheckBox->font(), width() - 50));
    }
    // Reset first so that a preset percent leaves the spin box at 100 instead of the previous
    // custom number.
    ui->m_CustomValueSpinEdit->setValue(100);
    QRadioButton* const fixed[] = {ui->m_25_RadioButton,  ui->m_50_RadioButton,  ui->m_75_RadioButton,
                                   ui->m_100_RadioButton, ui->m_150_RadioButton, ui->m_200_RadioButton};
    const int percents[] = {25, 50, 75, 100, 150, 200};
    // For example, 150 ticks m_150_RadioButton and returns, while 120 matches no preset and falls
    // through to Custom with 120 in the spin box.
    for (std::size_t i = 0; i < std::size(percents); ++i)
        if (percents[i] == percent)
        {
            fixed[i]->setChecked(true);
            return;
        }
    ui->m_CustomValueSpinEdit->setValue(percent);
    ui->m_Custom_RadioButton->setChecked(true);
}

void Tm_pScaleFrm::GetScale(int& percent, bool& checked) const
{
    const QRadioButton* const buttons[] = {ui->m_25_RadioButton,  ui->m_50_RadioButton,
                                           ui->m_75_RadioButton,  ui->m_100_RadioButton,
                                           ui->m_150_RadioButton, ui->m_200_RadioButton};
    const int percents[] = {25, 50, 75, 100, 150, 200};
    bool found = false;
    // The first ticked preset wins. If none is ticked and Custom is, the spin box value is used.
    // If neither is ticked, percent keeps the value the caller passed in.
    for (std::size_t i = 0; i < std::size(percents) && !found; ++i)
        if (buttons[i]->isChecked())
        {
            percent = percents[i];
            found = true;
        }
    if (!found && ui->m_Custom_RadioButton->isChecked())
        percent = ui->m_CustomValueSpinEdit->value();
    // The check box state is reported whether or not the box is shown.
    checked = ui->m_pCustomScaleCheckBox->isChecked();
}
