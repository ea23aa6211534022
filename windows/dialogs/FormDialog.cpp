#include "windows/dialogs/FormDialog.h"

#include <QShowEvent>

TFormDialog::TFormDialog(int closeResult, QWidget* parent) : QDialog(parent), m_CloseResult(closeResult) {}

void TFormDialog::FixToFormSize()
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Never smaller than its layout needs, or its controls would lie over each other.
    setFixedSize(size().expandedTo(minimumSizeHint()));
}

void TFormDialog::reject()
{
    done(m_CloseResult);
}

void TFormDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}
