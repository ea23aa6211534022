// The floor of the program's start: a bare Qt main window with a menu, a toolbar and a label, shown and
// left running until it is ended. bench_start_time times it beside the program.
//   bench_bare_window [WIDTHxHEIGHT]
// Without a size the window covers the screen's work area, as the program's window does in its default
// placement: the first picture costs in proportion to the pixels it fills. With LERNFOLD_START_PROFILE set
// it marks its steps on standard error as the program does, so the profile sets the two side by side.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QToolBar>

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace
{

// The program's mark line: "lernfold-start <steady ns> <paused ns> <step>"; the bare window never pauses.
void Mark(const char* step)
{
    static const bool on = std::getenv("LERNFOLD_START_PROFILE") != nullptr;
    if (!on)
        return;
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    std::fprintf(stderr, "lernfold-start %lld 0 %s\n", static_cast<long long>(now.count()), step);
    std::fflush(stderr);
}

} // namespace

int main(int argc, char** argv)
{
    Mark("main");
    QApplication app(argc, argv);
    Mark("application");
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    QMenu* file = window.menuBar()->addMenu(QStringLiteral("&File"));
    QToolBar* toolbar = window.addToolBar(QStringLiteral("Standard"));
    for (const char* name : {"New", "Open", "Save", "Print"})
    {
        QAction* action = file->addAction(QString::fromLatin1(name));
        toolbar->addAction(action);
    }
    file->addSeparator();
    file->addAction(QStringLiteral("Exit"), &window, &QWidget::close);
    window.menuBar()->addMenu(QStringLiteral("&Help"))->addAction(QStringLiteral("About"));
    window.setCentralWidget(new QLabel(QStringLiteral("A label in the middle of the window.")));
    QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QStringList size = argc > 1 ? QString::fromLocal8Bit(argv[1]).split(u'x') : QStringList();
    if (size.size() == 2)
        area.setSize({size[0].toInt(), size[1].toInt()});
    window.move(area.topLeft());
    window.resize(area.size());
    Mark("window");
    window.show();
    Mark("show");
    return QApplication::exec();
}
