// How the list window keeps up with a big book, on the offscreen platform: the full reload (with the
// "Updating..." panel and the paint that follows), the refresh of one row's cell after an edit, the paint
// of a screenful of rows after a jump to the middle, the memory the open list adds to the book's own, and
// the refill after a find (apart from the collection's search, and the whole find command beside it).
// Books of 10,000 and 100,000 questions of mixed kinds in the Edit phase.
#include "bench/GeneratedBook.h"
#include "bench/WindowBenchMain.h"
#include "editing/ListTable.h"
#include "editing/Listfrm.h"
#include "editing/ListfrmProbe.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/support/Prefs.h"
#include "windows/Managerfrm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace
{

// Resident memory of the process in bytes.
double ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * 4096.0;
}

// A book in the Edit phase with the list window shown beside nothing.
struct SOpenList
{
    explicit SOpenList(std::int64_t count)
    {
        before = ResidentBytes();
        items.SetQuestionStyle(3); // every kind is a member of the sequence
        lf::bench::BuildBook(items, count);
        items.SetCurrentMode(EPhase::Edit, false);
        items.SetActiveCategory(kAllCategoriesID, false);
        items.SetFilterQuestion(true);
        items.First();
        book = ResidentBytes() - before;
        list = std::make_unique<Tm_ListFrm>(items, prefs, manager);
        manager.SetListWindow(list.get());
        list->resize(1200, 800);
        list->show();
        QApplication::processEvents();
        QApplication::processEvents();
        listAdded = ResidentBytes() - before - book;
    }
    ~SOpenList()
    {
        manager.SetListWindow(nullptr);
        list.reset();
    }
    Tm_ListFrmProbe Probe() const { return Tm_ListFrmProbe(*list); }

    CPrefs prefs;
    CItemsArray2 items;
    FormManager manager;
    std::unique_ptr<Tm_ListFrm> list;
    double before = 0;
    double book = 0;
    double listAdded = 0;
};

void BM_ListFullReload(benchmark::State& state)
{
    SOpenList open(state.range(0));
    for (auto _ : state)
    {
        open.manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::Reload);
        QApplication::processEvents();
    }
    state.counters["rows"] = open.Probe().Model().rowCount();
    state.counters["book_MB"] = open.book / 1e6;
    state.counters["list_MB"] = open.listAdded / 1e6;
    state.counters["list_pct_of_book"] = 100.0 * open.listAdded / open.book;
}

void BM_ListOneRowRefresh(benchmark::State& state)
{
    SOpenList open(state.range(0));
    // The current question, on screen, changes its text: event 5 refreshes its question cell.
    CBaseItem* item = open.items.GetCurrentItem();
    std::int64_t n = 0;
    for (auto _ : state)
    {
        item->SetQuestionText("Edited " + std::to_string(++n));
        open.manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::QuestionChanged, item);
        QApplication::processEvents();
    }
}

void BM_ListPaintAfterJump(benchmark::State& state)
{
    SOpenList open(state.range(0));
    const int rows = open.Probe().Model().rowCount();
    int target = rows / 2;
    for (auto _ : state)
    {
        // A new place each time, so no row of it was laid out before.
        target = (target + 97) % rows;
        open.items.SetCurrentItem(open.items.GetGridListItem(target));
        open.manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::ShowQuestion);
        open.Probe().TableView()->viewport()->repaint();
    }
    state.counters["kept_layouts"] = open.Probe().Delegate().KeptLayouts();
}

// Each find lists a third of the book; the search texts are built once beforehand, as a first search does.
constexpr const char* kFindTopics[] = {"plants", "animals"};

void BM_ListRefreshAfterSearch(benchmark::State& state)
{
    SOpenList open(state.range(0));
    open.items.Search("warm-up", false, true, true, true, true, true);
    std::size_t turn = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        open.items.Search(kFindTopics[++turn % 2], false, true, true, true, true, true);
        state.ResumeTiming();
        open.Probe().RefreshAfterSearch();
        QApplication::processEvents();
    }
    state.counters["rows"] = open.Probe().Model().rowCount();
}

void BM_ListFindCommand(benchmark::State& state)
{
    SOpenList open(state.range(0));
    open.items.Search("warm-up", false, true, true, true, true, true);
    auto* find = open.list->findChild<QLineEdit*>("m_FindStr");
    auto* button = open.list->findChild<QAbstractButton*>("m_FindBtn");
    std::size_t turn = 0;
    for (auto _ : state)
    {
        find->setText(kFindTopics[++turn % 2]);
        button->click();
        QApplication::processEvents();
    }
    state.counters["rows"] = open.Probe().Model().rowCount();
}

BENCHMARK(BM_ListFullReload)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ListOneRowRefresh)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPaintAfterJump)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListRefreshAfterSearch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ListFindCommand)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return lf::bench::RunWindowBenchmarks(argc, argv, "lernfold-list-bench");
}
