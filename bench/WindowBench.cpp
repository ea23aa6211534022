// The whole program's figures through its real windows on the offscreen platform, each as the user meets
// it: the start to the intro screen with no book; the start with a generated 10,000-question book named on
// the command line up to its first question, beside the storage's open of the same book alone; Next
// through 1,000 questions with the Next button in the Flash, Review, Test and Edit phases; and the open of
// the question list beside the main window.
//
// The options start from the defaults with the new-version check off (no network in a benchmark), and a
// dialog service that answers every dialog as Escape does and counts it, so that nothing waits for a
// user; a run that shows a dialog where none is expected stops with an error.
#include "bench/GeneratedBook.h"
#include "bench/WindowBenchMain.h"
#include "editing/ListTable.h"
#include "editing/Listfrm.h"
#include "editing/ListfrmProbe.h"
#include "mainwindow/frame/Application.h"
#include "mainwindow/frame/Mainfrm.h"
#include "mainwindow/frame/MainfrmProbe.h"
#include "model/collection/Itemsarray.h"
#include "model/storage/Datastorage.h"
#include "model/support/Registry.h"
#include "platform/qt/Dialogs.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

namespace
{

// Answers every dialog as the Escape key does and counts them.
class CountingDialogs final : public lf::qt::Dialogs
{
public:
    CountingDialogs() { lf::qt::SetDialogs(this); }
    ~CountingDialogs() override { lf::qt::SetDialogs(nullptr); }
    CountingDialogs(const CountingDialogs&) = delete;
    CountingDialogs& operator=(const CountingDialogs&) = delete;

    int Message(lf::qt::MsgKind, const std::string& text, lf::qt::MsgButtons buttons,
                const std::string&) override
    {
        ++shown;
        last = text;
        return lf::qt::EscapeAnswer(buttons);
    }
    std::optional<std::string> OpenFile(const lf::qt::SFileDialog&) override { return Cancelled("open"); }
    std::optional<std::string> SaveFile(const lf::qt::SFileDialog&) override { return Cancelled("save"); }
    std::optional<std::string> PickFolder(QWidget*, const std::string&, const std::string&) override
    {
        return Cancelled("folder");
    }
    bool ChooseFont(QWidget*, lf::qt::SFontChoice&) override { return Cancelled("font").has_value(); }
    bool ChoosePrint(QWidget*, QPrinter&, lf::qt::SPrintChoice&) override
    {
        return Cancelled("print").has_value();
    }
    bool ChoosePaper(QWidget*, QPrinter&) override { return Cancelled("page setup").has_value(); }
    int RunModal(QDialog& dialog) override
    {
        Cancelled(dialog.objectName().toStdString());
        return lf::qt::mrCancel;
    }

    int shown = 0;
    std::string last;

private:
    std::optional<std::string> Cancelled(const std::string& what)
    {
        ++shown;
        last = what;
        return std::nullopt;
    }
};

// The option store of a fresh user, with the books folder in the scratch folder and no update check.
std::string PrepareOptions()
{
    const std::filesystem::path books = std::filesystem::path(std::getenv("HOME")) / "books";
    std::filesystem::create_directories(books);
    WriteValueToRegistry2("BooksDirectory", books.string() + "/");
    WriteValueToRegistry("EnabledAutoUpdate", 0);
    WriteValueToRegistry("PrefsVersion", 4);
    return books.string() + "/";
}

// The generated book of count questions as a file in the books folder, written once per count.
std::string BookFile(std::int64_t count)
{
    const std::string path = PrepareOptions() + "Generated" + std::to_string(count) + ".lnf";
    if (!std::filesystem::exists(path))
    {
        CDataStorage writer;
        lf::bench::BuildBook(*writer.GetItemsPtr2(), count);
        if (!writer.SaveXML(path, writer.GetItemsPtr2(), true, true))
            return {};
    }
    return path;
}

// The program's start: the windows made, the main window given the book argument and shown, and the
// events that showing posts handled, as RunLernfold does before its event loop waits for the user.
std::unique_ptr<CApplicationWindows> StartProgram(const std::string& bookArgument)
{
    auto windows = std::make_unique<CApplicationWindows>();
    windows->MainFrm().FormShow(bookArgument);
    windows->MainFrm().show();
    QApplication::processEvents();
    return windows;
}

// The windows closed and freed outside the timing; the book goes unsaved (nothing changed it).
void EndProgram(std::unique_ptr<CApplicationWindows>& windows)
{
    windows.reset();
    QApplication::processEvents();
}

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

// The processor time of the whole process so far in milliseconds (every thread, the system's part too):
// on a shared machine the steadier measure of work than the wall clock.
double ProcessCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// --- 1. The start to the intro screen ---

void BM_StartToIntro(benchmark::State& state)
{
    PrepareOptions();
    CountingDialogs dialogs;
    for (auto _ : state)
    {
        auto windows = StartProgram({});
        state.PauseTiming();
        if (Tm_MainFrmProbe(windows->MainFrm()).ActiveView() != EView::Intro || dialogs.shown != 0)
        {
            state.SkipWithError(("no intro screen; dialog: " + dialogs.last).c_str());
            break;
        }
        EndProgram(windows);
        state.ResumeTiming();
    }
}

// --- 2. The start with a book on the command line, beside the storage's open of it alone ---

// The storage's open alone: the book file read through the model into a storage of its own, no window, in
// the phase the command-line start opens it in. Freeing the book afterwards is left to the caller, outside
// the timing, as the window's start leaves its own.
struct SOpenAlone
{
    CPrefs prefs;
    CDataStorage storage{prefs};
    bool opened = false;

    explicit SOpenAlone(const std::string& path)
    {
        storage.SetCurrentMode(EPhase::Flash);
        opened = storage.OpenBook(path);
        benchmark::DoNotOptimize(storage.GetItemsPtr2()->GetCount());
    }
};

// Whether the window shows the book's first question.
bool ShowsFirstQuestion(CApplicationWindows& windows)
{
    return Tm_MainFrmProbe(windows.MainFrm()).ActiveView() == EView::Question &&
           windows.DataStorage().IsBookLoaded() &&
           windows.DataStorage().GetItemsPtr2()->GetCurrentNumber() == 1;
}

void BM_StartWithBook(benchmark::State& state)
{
    const std::string path = BookFile(state.range(0));
    CountingDialogs dialogs;
    for (auto _ : state)
    {
        auto windows = StartProgram(path);
        state.PauseTiming();
        if (!ShowsFirstQuestion(*windows) || dialogs.shown != 0)
        {
            state.SkipWithError(("no first question; dialog: " + dialogs.last).c_str());
            break;
        }
        EndProgram(windows);
        state.ResumeTiming();
    }
}

void BM_StorageOpenAlone(benchmark::State& state)
{
    const std::string path = BookFile(state.range(0));
    for (auto _ : state)
    {
        auto open = std::make_unique<SOpenAlone>(path);
        state.PauseTiming();
        const bool opened = open->opened;
        open.reset();
        state.ResumeTiming();
        if (!opened)
        {
            state.SkipWithError("the book does not open");
            break;
        }
    }
}

// Both in turns, so that they see the same load of the machine: the time is the window's start, and the
// counters give the open alone and the share the window adds over it (the limit is 20 percent).
void BM_StartWithBookOverOpen(benchmark::State& state)
{
    const std::string path = BookFile(state.range(0));
    CountingDialogs dialogs;
    double openMs = 0;
    double startMs = 0;
    double openCpuMs = 0;
    double startCpuMs = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        const double c0 = ProcessCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        auto open = std::make_unique<SOpenAlone>(path);
        const auto t1 = std::chrono::steady_clock::now();
        const double c1 = ProcessCpuMs();
        const bool opened = open->opened;
        open.reset();
        state.ResumeTiming();
        const double c2 = ProcessCpuMs();
        const auto t2 = std::chrono::steady_clock::now();
        auto windows = StartProgram(path);
        const auto t3 = std::chrono::steady_clock::now();
        const double c3 = ProcessCpuMs();
        state.PauseTiming();
        if (!opened || !ShowsFirstQuestion(*windows) || dialogs.shown != 0)
        {
            state.SkipWithError(("no first question; dialog: " + dialogs.last).c_str());
            break;
        }
        openMs += Milliseconds(t1 - t0);
        startMs += Milliseconds(t3 - t2);
        openCpuMs += c1 - c0;
        startCpuMs += c3 - c2;
        EndProgram(windows);
        state.ResumeTiming();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["open_ms"] = openMs / n;
    state.counters["start_ms"] = startMs / n;
    state.counters["added_pct"] = openMs > 0 ? 100.0 * (startMs - openMs) / openMs : 0;
    state.counters["open_cpu_ms"] = openCpuMs / n;
    state.counters["start_cpu_ms"] = startCpuMs / n;
    state.counters["added_cpu_pct"] = openCpuMs > 0 ? 100.0 * (startCpuMs - openCpuMs) / openCpuMs : 0;
}

// --- 3. Next through 1,000 questions in each phase ---

// The program started with the book, the phase chosen with its button, chapter All, Start Session.
std::unique_ptr<CApplicationWindows> StartSession(const std::string& path, EPhase phase)
{
    static const char* const buttons[] = {"m_TestBtn", "m_RewieBtn", "m_LearnMaterialBtn", "m_EditBtn"};
    auto windows = StartProgram(path);
    Tm_MainFrm& main = windows->MainFrm();
    const Tm_MainFrmProbe probe(main);
    if (windows->DataStorage().GetPhase() != phase)
        probe.FindAction(buttons[ToNumber(phase)])->trigger();
    auto* chapters = main.findChild<QComboBox*>("m_TestList");
    chapters->setCurrentIndex(chapters->findData(kAllCategoriesID));
    emit chapters->activated(chapters->currentIndex());
    main.findChild<QAbstractButton*>("m_StartSessionBtn")->click();
    QApplication::processEvents();
    return windows;
}

void BM_Next1000(benchmark::State& state)
{
    constexpr int kMoves = 1000;
    const EPhase phase = PhaseFromNumber(static_cast<int>(state.range(1)));
    const std::string path = BookFile(state.range(0));
    CountingDialogs dialogs;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto windows = StartSession(path, phase);
        CItemsArray2& items = *windows->DataStorage().GetItemsPtr2();
        auto* next = windows->MainFrm().findChild<QAbstractButton*>("m_NextBtn");
        const std::int32_t first = items.GetCurrentNumber();
        if (windows->DataStorage().GetPhase() != phase ||
            Tm_MainFrmProbe(windows->MainFrm()).ActiveView() != EView::Question ||
            items.GetSequenceCount() <= kMoves || dialogs.shown != 0)
        {
            state.SkipWithError(("no session in the phase; dialog: " + dialogs.last).c_str());
            break;
        }
        state.ResumeTiming();
        for (int i = 0; i < kMoves; ++i)
        {
            next->click();
            QApplication::processEvents();
        }
        state.PauseTiming();
        if (items.GetCurrentNumber() != first + kMoves || dialogs.shown != 0)
        {
            state.SkipWithError(("Next did not move through the questions; dialog: " + dialogs.last).c_str());
            break;
        }
        state.counters["sequence"] = items.GetSequenceCount();
        EndProgram(windows);
        state.ResumeTiming();
    }
}

// --- 4. The question list opened beside the main window ---

void BM_OpenList(benchmark::State& state)
{
    const std::string path = BookFile(state.range(0));
    CountingDialogs dialogs;
    auto windows = StartProgram(path);
    QAction* list = Tm_MainFrmProbe(windows->MainFrm()).FindAction("m_ListBtn");
    for (auto _ : state)
    {
        list->trigger();
        QApplication::processEvents();
        state.PauseTiming();
        const bool shown = windows->ListFrm().IsListVisible();
        const int rows = Tm_ListFrmProbe(windows->ListFrm()).Model().rowCount();
        if (!shown || rows != windows->DataStorage().GetItemsPtr2()->GetSequenceCount() || dialogs.shown != 0)
        {
            state.SkipWithError(("the list did not open with the book; dialog: " + dialogs.last).c_str());
            break;
        }
        state.counters["rows"] = rows;
        list->trigger();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    EndProgram(windows);
}

constexpr std::int64_t kBook = 10000;

BENCHMARK(BM_StartToIntro)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StorageOpenAlone)
    ->Arg(kBook)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StartWithBook)
    ->Arg(kBook)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StartWithBookOverOpen)
    ->Arg(kBook)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(4)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_Next1000)
    ->ArgNames({"book", "phase"})
    ->ArgsProduct({{kBook},
                   {ToNumber(EPhase::Flash), ToNumber(EPhase::Review), ToNumber(EPhase::Test),
                    ToNumber(EPhase::Edit)}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_OpenList)->Arg(kBook)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return lf::bench::RunWindowBenchmarks(argc, argv, "lernfold-window-bench");
}
