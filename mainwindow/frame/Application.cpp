#include "mainwindow/frame/Application.h"

#include "editing/Listfrm.h"
#include "interchange/ExchangeFormats.h"
#include "mainwindow/frame/Mainfrm.h"
#include "mainwindow/rules/WindowTitle.h"
#include "model/support/Log.h"
#include "platform/qt/Dialogs.h"
#include "platform/qt/ProgramStyle.h"
#include "platform/sys/StartProfile.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QIcon>
#include <QLocale>

#include <clocale>
#include <exception>
#include <functional>
#include <thread>

CApplicationWindows::CApplicationWindows() : m_pExchangeFormats(lf::MakeExchangeFormats(&m_PictureRaster))
{
    lf::sys::SetClipboard(&m_Clipboard);
    // Quiz files, delimited text and the reader book are read and written through the book storage.
    m_DataStorage.SetExchangeFormats(m_pExchangeFormats.get());
    m_MainFrm = std::make_unique<Tm_MainFrm>(m_Prefs, m_DataStorage, m_FormManager);
    m_MainFrm->SetActionsResource(&m_rvActionsResource);
    m_ListFrm = std::make_unique<Tm_ListFrm>(*m_DataStorage.GetItemsPtr2(), m_Prefs, m_FormManager);
    lf::sys::MarkStart("list window");
    m_MainFrm->SetListWindow(m_ListFrm.get());
    m_ListFrm->SetClipboardServices(&m_DataStorage, m_MainFrm.get());
    m_ListFrm->SetBookReworks(m_MainFrm.get());
    // The other windows are made by their owners: the main window makes its dialogs with the objects they
    // show (the Quick Edit form among them), the player frame its video window, and the commands their
    // dialogs for each use.
}

CApplicationWindows::~CApplicationWindows()
{
    m_MainFrm->SetListWindow(nullptr);
    m_ListFrm.reset();
    m_MainFrm.reset();
    lf::sys::SetClipboard(nullptr);
}

void PrepareApplication()
{
    // Qt sets the process locale from the environment; numbers keep "." all the same.
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::setOrganizationName("Korvanta");
    QCoreApplication::setApplicationName(kApplicationTitle);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor")
        QIcon::setThemeName("Adwaita");
    // Over the desktop's style, under any skin: the focus, scroll bars and disabled buttons read plainly.
    QApplication::setStyle(new lf::qt::ProgramStyle);
}

int RunReportingErrors(const std::function<void()>& run)
{
    // An error shown in the standard way: its own text, or no text for an error of no standard kind.
    const auto report = [](const std::string& text)
    {
        WriteLog("Unhandled error: " + text);
        lf::qt::MessageDlg(text, lf::qt::MsgKind::Error, lf::qt::MsgButtons::Ok, kApplicationTitle);
    };
    try
    {
        run();
    }
    catch (const std::exception& error)
    {
        report(error.what());
    }
    catch (...)
    {
        report({});
    }
    return 0;
}

int RunLernfold(int argc, char** argv)
{
    // Numbers are written with "." whatever the user's locale says.
    lf::sys::MarkStart("main");
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(QLocale::c());
    // The application outlives what runs in it, so that an error that ends the run can still be shown.
    QApplication app(argc, argv);
    lf::sys::MarkStart("application");
    return RunReportingErrors(
        []
        {
            PrepareApplication();
            lf::sys::MarkStart("icon theme");
            // The font database is read beside the start instead of at the first text the window lays
            // out: the log's pauses leave the processor idle meanwhile. The database locks itself, so a
            // text laid out before the reading ends waits for it.
            std::jthread fonts([] { QFontDatabase::families(); });
            // The book argument is taken as the user wrote it, before the program moves into its own
            // folder, where the help pages and skins lie.
            const QStringList arguments = QCoreApplication::arguments();
            const std::string book = arguments.size() > 1
                                         ? QFileInfo(arguments.at(1)).absoluteFilePath().toStdString()
                                         : std::string();
            QDir::setCurrent(QCoreApplication::applicationDirPath());
            CApplicationWindows windows;
            windows.MainFrm().FormShow(book);
            windows.MainFrm().show();
            lf::sys::MarkStart("show");
            QApplication::exec();
        });
}
