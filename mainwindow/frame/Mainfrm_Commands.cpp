// The main menu's forwards and the menu commands whose logic lives in the main window (zoom, Contact
// Us).
#include "mainwindow/dialogs/Aboutfrm.h"
#include "mainwindow/dialogs/Zoomfrm.h"
#include "mainwindow/frame/Mainfrm.h"
#include "mainwindow/rules/ZoomRules.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/EventRules.h"
#include "ui_Mainfrm.h"

#include <QSpinBox>

void Tm_MainFrm::ConnectMenuCommands()
{
    const auto bind = lf::qt::ActionBinder(this);
    bind(ui->Score1, &Tm_MainFrm::m_ScoreBtnClick);
    bind(ui->ClearAnswers1, &Tm_MainFrm::m_ClearAnswersBtnClick);
    bind(ui->ClearMarks1, &Tm_MainFrm::m_ClearMarksBtnClick);
    bind(ui->HelpTopics1, &Tm_MainFrm::m_HelpBtnClick);
    bind(ui->Tutorial1, &Tm_MainFrm::m_pTutorialBtnClick);
    bind(ui->ContactUs1, &Tm_MainFrm::ContactUs1Click);
    bind(ui->EmptyTrash1, &Tm_MainFrm::EmptyTrash1Click);

    // The question commands and their kind menus (Mainfrm_QuestionCommands.cpp).
    CreateQuestionCommandMenus();
    // The link buttons and the question view's links (Mainfrm_Links.cpp).
    CreateLinkCommands();
    // The font name and size boxes (Mainfrm_FontBoxes.cpp).
    CreateFontBoxes();
    CreateFormattingCommands();

    CreatePastePopupMenu();
    // Screen capture and the picture commands (Mainfrm_Capture.cpp, Mainfrm_Pictures.cpp).
    CreateCaptureCommands();
    CreatePictureCommands();
    // Cut, Copy, Paste and the editors' rich paste (Mainfrm_Clipboard.cpp).
    CreateClipboardCommands();
    // Undo and Redo (Mainfrm_History.cpp).
    CreateHistoryCommands();
}

void Tm_MainFrm::Zoom1Click()
{
    const int percent = lf::zoom::ZoomPercentOfStep(m_FontSizeStep);
    Tm_pZoomFrm zoom(this);
    zoom.CustomValueSpinEdit().setValue(100);
    const int preset = lf::zoom::ZoomPresetOf(percent);
    zoom.SetPercent(preset != 0 ? preset : percent);
    if (lf::qt::CurrentDialogs().RunModal(zoom) != lf::qt::mrOk)
        return;
    const int chosen = zoom.GetPercent();
    if (chosen <= 0 || chosen == percent)
        return;
    m_FontSizeStep = lf::zoom::ZoomStepOfPercent(chosen);
    ApplyZoom();
}

void Tm_MainFrm::ContactUs1Click()
{
    WriteToSupport();
}

void Tm_MainFrm::EmptyTrash1Click()
{
    OnStorageData();
    if (m_pListWindow)
        m_pListWindow->m_ClearTrush_BtnClick();
}
