// How the list window keeps up with a big book, on the offscreen platform: the full reload (with the
// "Updating..." panel and the paint that follows), the refresh of one row's cell after an edit, the paint
// of a screenful of rows after a jump to the middle, and the memory the open list adds to the book's own.
// Books of 10,000 and 100,000 questions of mixed kinds in the Edit phase.
#include "bench/GeneratedBook.h"
#include "bench/WindowBenchMain.h"
#include "editing/ListTable.h"
#include "editing/Listfrm.h"
#include "mainwindow/Managerfrm.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/support/Prefs.h"

#include <QApplication>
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
    state.counters["rows"] = open.list->Model().rowCount();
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
    const int rows = open.list->Model().rowCount();
    int target = rows / 2;
    for (auto _ : state)
    {
        // A new place each time, so no row of it was laid out before.
        target = (target + 97) % rows;
        open.items.SetCurrentItem(open.items.GetGridListItem(target));
        open.manager.OnUpdateDate(EFormTarget::ListWindow, EFormEvent::ShowQuestion);
        open.list->TableView()->viewport()->repaint();
    }
    state.counters["kept_layouts"] = open.list->Delegate().KeptLayouts();
}

BENCHMARK(BM_ListFullReload)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_ListOneRowRefresh)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListPaintAfterJump)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return lf::bench::RunWindowBenchmarks(argc, argv, "lernfold-list-bench");
}
