// The Import/Export dialog's controls, found by their object names as a script of the user's clicks finds
// them: the tests and the picture walks drive the dialog without its generated form.
#pragma once

#include "tests/support/qt/FindControl.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QWidget>

namespace lf::test
{

class SImpExpControls
{
    // Declared first: the controls below are found in it as they are made.
    QWidget& m_dialog;

public:
    explicit SImpExpControls(QWidget& dialog) : m_dialog(dialog) {}

    QComboBox* const m_ImportFormatList = Find<QComboBox>("m_ImportFormatList");
    QLineEdit* const m_ImpotrFileNameStr = Find<QLineEdit>("m_ImpotrFileNameStr");
    QAbstractButton* const m_OpenBtn = Find<QAbstractButton>("m_OpenBtn");
    QAbstractButton* const m_ImportBtn = Find<QAbstractButton>("m_ImportBtn");
    QComboBox* const m_ExportFormatList = Find<QComboBox>("m_ExportFormatList");
    QLineEdit* const m_ExpotrFileNameStr = Find<QLineEdit>("m_ExpotrFileNameStr");
    QAbstractButton* const m_Open2Btn = Find<QAbstractButton>("m_Open2Btn");
    QAbstractButton* const m_ExportBtn = Find<QAbstractButton>("m_ExportBtn");
    QProgressBar* const m_ProgressBar = Find<QProgressBar>("m_ProgressBar");
    QAbstractButton* const m_DoneBtn = Find<QAbstractButton>("m_DoneBtn");

private:
    template <class T> T* Find(const char* name) const { return FindControl<T>(m_dialog, name); }
};

} // namespace lf::test
