// How fast the list window shows the result of a find over a big book, on the offscreen platform: the
// refill of the table after the collection's search (the rows, the active row, the buttons and the paint
// that follows), apart from the search itself, and the whole find command for comparison. Books of
// 10,000 and 100,000 questions of mixed kinds in the Edit phase; each find lists a third of the book.
#include "bench/GeneratedBook.h"
#include "bench/WindowBenchMain.h"
#include "editing/ListTable.h"
#include "editing/Listfrm.h"
#include "mainwindow/Managerfrm.h"
#include "model/collection/Itemsarray.h"
#include "model/items/Datatypes.h"
#include "model/support/Prefs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{

// A book in the Edit phase with the list window shown, every search text built once beforehand.
struct SFindList
{
    explicit SFindList(std::int64_t count)
    {
        items.SetQuestionStyle(3); // every kind is a member of the sequence
        lf::bench::BuildBook(items, count);
        items.SetCurrentMode(EPhase::Edit, false);
        items.SetActiveCategory(kAllCategoriesID, false);
        items.SetFilterQuestion(true);
        items.First();
        list = std::make_unique<Tm_ListFrm>(items, prefs, manager);
        manager.SetListWindow(list.get());
        list->resize(1200, 800);
        list->show();
        QApplication::processEvents();
        QApplication::processEvents();
        items.Search("warm-up", false, true, true, true, true, true);
    }
    ~SFindList()
    {
        manager.SetListWindow(nullptr);
        list.reset();
    }

    CPrefs prefs;
    CItemsArray2 items;
    FormManager manager;
    std::unique_ptr<Tm_ListFrm> list;
};

constexpr const char* kTopics[] = {"plants", "animals"};

void BM_ListRefreshAfterSearch(benchmark::State& state)
{
    SFindList open(state.range(0));
    std::size_t turn = 0;
    for (auto _ : state)
    {
        state.PauseTiming();
        open.items.Search(kTopics[++turn % 2], false, true, true, true, true, true);
        state.ResumeTiming();
        open.list->RefreshAfterSearch();
        QApplication::processEvents();
    }
    state.counters["rows"] = open.list->Model().rowCount();
}

void BM_ListFindCommand(benchmark::State& state)
{
    SFindList open(state.range(0));
    auto* find = open.list->findChild<QLineEdit*>("m_FindStr");
    auto* button = open.list->findChild<QAbstractButton*>("m_FindBtn");
    std::size_t turn = 0;
    for (auto _ : state)
    {
        find->setText(kTopics[++turn % 2]);
        button->click();
        QApplication::processEvents();
    }
    state.counters["rows"] = open.list->Model().rowCount();
}

BENCHMARK(BM_ListRefreshAfterSearch)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_ListFindCommand)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return lf::bench::RunWindowBenchmarks(argc, argv, "lernfold-list-find-bench");
}
