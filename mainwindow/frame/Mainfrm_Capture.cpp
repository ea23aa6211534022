// Screen capture into the question being edited: the four capture keys, the capture button with its
// drop-down menu, the main menu's capture items, and the region-selection window. The picture goes in at
// the caret as a PNG named "Captured screen", as one editing step.
#include "mainwindow/frame/Mainfrm.h"
#include "model/support/Log.h"
#include "platform/qt/Desktop.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/GlobalKeys.h"
#include "platform/qt/Pictures.h"
#include "platform/qt/ScreenCapture.h"
#include "platform/qt/WindowFocus.h"
#include "ui_Mainfrm.h"
#include "windows/dialogs/Selectionfrm.h"

#include <QApplication>
#include <QMenu>
#include <QPointer>
#include <QToolBar>
#include <QToolButton>

namespace
{

using lf::pictures::ECaptureKind;

constexpr const char* kCapturedScreenName = "Captured screen";

// The items of the capture button's drop-down menu, in menu order.
struct SCaptureItem
{
    const char* name;
    const char* caption;
    ECaptureKind kind;
    int percent;
    bool visible;
};

constexpr SCaptureItem kCaptureItems[] = {
    {"SelectedRegion1", "Selected Rectangle (Ctrl+Alt+R)", ECaptureKind::Region, 100, true},
    {"Desctop1", "Desktop (Ctrl+Alt+D)", ECaptureKind::Desktop, 100, true},
    {"WindowShiftCtrlD1", "Window (Ctrl+Alt+W)", ECaptureKind::Window, 100, false},
    {"ClientWindowShiftCtrlD1", "Client Window (Ctrl+Alt+C)", ECaptureKind::ClientArea, 100, false},
    {"m_pSelectedRange75MenuItem", "Selected Range 75%", ECaptureKind::Region, 75, true},
    {"m_pSelectedRange50MenuItem", "Selected Range 50%", ECaptureKind::Region, 50, true},
    {"m_pSelectedRange25MenuItem", "Selected Range 25%", ECaptureKind::Region, 25, true},
};

// What a capture key takes, for a desktop that lists the keys it hands out.
constexpr const char* kCaptureKeyDescriptions[] = {
    "Screen capture: desktop",
    "Screen capture: window in front",
    "Screen capture: client area of the window in front",
    "Screen capture: selected rectangle",
};

} // namespace

void Tm_MainFrm::CreateCaptureCommands()
{
    m_pHotKeys = std::make_unique<lf::pictures::CCaptureHotKeys>(
        [this](int id)
        {
            const char letter = lf::pictures::CaptureHotKeyLetter(id);
            CaptureKeyService().SetDescription(id, kCaptureKeyDescriptions[id]);
            // A key a command of the program answers stays that command's: a grab would take it away.
            if (lf::qt::KeySequenceTakenInProgram(lf::qt::CtrlAltKeys(letter)))
                return false;
            return CaptureKeyService().Grab(id, letter);
        },
        [this](int id) { CaptureKeyService().Release(id); }, [](const std::string& line) { WriteLog(line); });

    m_pCapturePopupMenu = new QMenu(this);
    m_pCapturePopupMenu->setObjectName("m_pCapturePopupMenu");
    for (const SCaptureItem& row : kCaptureItems)
    {
        QAction* item = m_pCapturePopupMenu->addAction(QString::fromUtf8(row.caption));
        item->setObjectName(QString::fromLatin1(row.name));
        item->setVisible(row.visible);
        const ECaptureKind kind = row.kind;
        const int percent = row.percent;
        connect(item, &QAction::triggered, this, [this, kind, percent] { RunMenuCapture(kind, percent); });
    }
    // The button itself takes a region at 75 percent; its arrow drops the menu down.
    auto* button = new QAction(QStringLiteral("Capture"), this);
    button->setObjectName("m_CaptureBtn");
    button->setIcon(QIcon::fromTheme(QStringLiteral("camera-photo")));
    button->setMenu(m_pCapturePopupMenu);
    button->setToolTip(QStringLiteral("Screen capture"));
    button->setStatusTip(QStringLiteral(
        "Use the rectangle to make your selection, or capture the full screen. Enter captures & Esc exits."));
    connect(button, &QAction::triggered, this, [this] { RunMenuCapture(ECaptureKind::Region, 75); });
    ui->m_pToolbar3Panel->addAction(button);
    if (auto* tool = qobject_cast<QToolButton*>(ui->m_pToolbar3Panel->widgetForAction(button)))
        tool->setPopupMode(QToolButton::MenuButtonPopup);

    // The main menu's Screen Capture items.
    connect(ui->SelectedRectangle1, &QAction::triggered, this,
            [this] { RunMenuCapture(ECaptureKind::Region, 100); });
    connect(ui->Desktop1, &QAction::triggered, this, [this] { RunMenuCapture(ECaptureKind::Desktop, 100); });
    connect(ui->SelectedRange75MenuItem, &QAction::triggered, this,
            [this] { RunMenuCapture(ECaptureKind::Region, 75); });
    connect(ui->SelectedRange50MenuItem, &QAction::triggered, this,
            [this] { RunMenuCapture(ECaptureKind::Region, 50); });
    connect(ui->SelectedRange25MenuItem, &QAction::triggered, this,
            [this] { RunMenuCapture(ECaptureKind::Region, 25); });
}

lf::qt::GlobalKeys& Tm_MainFrm::CaptureKeyService()
{
    if (!m_pGlobalKeys)
    {
        m_pGlobalKeys = lf::qt::MakeGlobalKeys(this, [](const std::string& line)
                                               { WriteLog("Tm_MainFrm::RegisterHotKeys - " + line); });
        m_pGlobalKeys->SetPressedHandler([this](int id) { OnHotKey(id); });
        // A desktop that answers later (the portal) refuses a key after registration has run.
        m_pGlobalKeys->SetRefusedHandler([](int id) { WriteLog(lf::pictures::HotKeyRegistrationError(id)); });
    }
    return *m_pGlobalKeys;
}

void Tm_MainFrm::RegisterHotKeys(bool unregisterFirst)
{
    if (m_pHotKeys)
        m_pHotKeys->RegisterHotKeys(unregisterFirst);
}

void Tm_MainFrm::UnregisterHotKeys()
{
    if (m_pHotKeys)
        m_pHotKeys->UnregisterHotKeys();
}

void Tm_MainFrm::OnHotKey(int id)
{
    // The keys come from the window system, not as user input, so the event pumps of a running capture
    // or a long pass over the book let them through: such a press is dropped, not run in the middle.
    if (m_bCapturingScreen || m_bHotKeyCapturing || IsUpdating())
        return;
    const std::optional<ECaptureKind> kind = lf::pictures::CaptureKindOfHotKey(id);
    if (!kind)
        return;
    m_bHotKeyCapturing = true;
    InsertScreenCapture(*kind, 100);
    m_bHotKeyCapturing = false;
}

void Tm_MainFrm::RunMenuCapture(ECaptureKind kind, int percent)
{
    const QPointer<QWidget> focused = QApplication::focusWidget();
    const bool wasActive = isActiveWindow();
    m_bCapturingScreen = true;
    hide();
    const bool listShown = IsListWindowVisible();
    if (listShown)
        m_pListWindow->HideList();
    // The screen repaints without the windows before it is taken.
    lf::qt::CurrentDesktop().ProcessEvents();
    lf::qt::CurrentDesktop().Sleep(50);
    lf::qt::CurrentDesktop().ProcessEvents();
    const QPointer<lf::qt::RichViewEdit> took = InsertScreenCapture(kind, percent);
    // Shown again, the window would hand the focus to its first control (the font box), where Undo and
    // typing do nothing: the user goes on in the editor the picture went into, or where the focus was,
    // in the window that was active, once the window system has that window on the screen again.
    if (wasActive)
        lf::qt::ActivateWhenShownAgain(*this);
    show();
    if (listShown)
        m_pListWindow->ShowList();
    if (took)
        took->setFocus();
    else if (focused)
        focused->setFocus();
    m_bCapturingScreen = false;
}

lf::qt::RichViewEdit* Tm_MainFrm::InsertScreenCapture(ECaptureKind kind, int percent)
{
    if (!lf::pictures::CaptureGoesIntoQuestion(m_DataStorage.GetPhase(), m_ActiveView))
        return nullptr;
    QImage image;
    if (!CaptureScreen(this, image, kind))
        return nullptr;
    lf::qt::RichViewEdit* target = TopLevelEditor(PictureTargetEditor());
    if (!target)
        return nullptr;
    const lf::pictures::SSize shown =
        lf::pictures::CaptureDisplaySize({image.width(), image.height()}, percent);
    lf::RichDocument fragment(target->Document().styles);
    lf::SRichItem& picture = fragment.content.AddPicture(lf::qt::ToPng(image), shown.width, shown.height, 0,
                                                         /*newParagraph=*/false);
    picture.name = kCapturedScreenName;
    picture.vAlign = lf::RichPictureAlign::Baseline;
    // One editing step: one Undo takes the capture out again.
    target->InsertDocument(fragment);
    return target;
}

bool Tm_MainFrm::CaptureScreen(QWidget* owner, QImage& picture, ECaptureKind kind)
{
    QRect rect;
    switch (kind)
    {
    case ECaptureKind::Desktop:
        rect = lf::qt::DesktopRect();
        break;
    case ECaptureKind::Window:
    case ECaptureKind::ClientArea:
    {
        const std::optional<lf::qt::SForegroundWindow> front = lf::qt::ForegroundWindow();
        if (!front)
            return false;
        rect = kind == ECaptureKind::Window ? front->frame : front->client;
        break;
    }
    case ECaptureKind::Region:
    {
        // A key pressed in another program: the application comes to the front with the selection window,
        // so Enter and Esc reach it. A menu capture has hidden the window, which stays hidden.
        if (QWidget* window = owner->window(); window->isVisible())
        {
            if (window->isMinimized())
                window->showNormal();
            window->raise();
            window->activateWindow();
        }
        TCSelectionFrm selection(owner);
        if (lf::qt::CurrentDialogs().RunModal(selection) != lf::qt::mrOk)
            return false;
        rect = selection.SelectedRect();
        // The selection window is off the screen before the copy.
        lf::qt::CurrentDesktop().ProcessEvents();
        lf::qt::CurrentDesktop().Sleep(300);
        lf::qt::CurrentDesktop().ProcessEvents();
        break;
    }
    }
    picture = lf::qt::GrabScreenRect(rect);
    if (picture.isNull())
        WriteLog("Tm_MainFrm::CaptureScreen - ERROR: the screen gave no picture of the rectangle");
    return !picture.isNull();
}
