// How long the main window takes to show the next question: a move through the sequence, then
// Tm_MainFrm::OnUpdateForm redrawing the pane (question text, data-set values, answer block, counter,
// buttons, verdict) and the pending paint, on the offscreen platform. Books of 1,000, 10,000 and
// 100,000 questions of mixed kinds in the Moodle style, Test, Review and Flash phases; the time per
// question should not grow with the book.
#include "bench/GeneratedBook.h"
#include "bench/WindowBenchMain.h"
#include "mainwindow/frame/Application.h"
#include "mainwindow/frame/Mainfrm.h"
#include "mainwindow/frame/MainfrmProbe.h"
#include "mainwindow/rules/AnswerTables.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace
{

void BM_OnUpdateFormNext(benchmark::State& state)
{
    const EPhase phase = PhaseFromNumber(static_cast<int>(state.range(1)));
    auto windows = std::make_unique<CApplicationWindows>();
    Tm_MainFrm& frm = windows->MainFrm();
    // The pane's redraw is an internal step of the window: the probe reaches it.
    const Tm_MainFrmProbe probe(frm);
    frm.resize(1000, 720);
    frm.show();
    windows->Prefs().m_ViewMode = ToNumber(EQuestionStyle::Moodle);
    windows->Prefs().m_QAX_TYPE_LEARN = 0;
    windows->Prefs().m_HintDelayForLearnMode = 10;
    CItemsArray2& items = *windows->DataStorage().GetItemsPtr2();
    lf::bench::BuildBook(items, state.range(0));
    windows->DataStorage().SetCurrentMode(phase);
    items.SetActiveCategory(kAllCategoriesID, false);
    items.SetFilterQuestion(true);
    if (!items.First())
    {
        state.SkipWithError("empty sequence");
        return;
    }
    probe.SetActiveView(EView::Question, CViewParts::All(), true);
    QApplication::processEvents();
    for (auto _ : state)
    {
        if (!items.Next())
            items.First();
        probe.OnUpdateForm(EViewPart::Pane, true);
        QApplication::processEvents();
    }
    state.counters["questions"] = static_cast<double>(items.GetSequenceCount());
}

BENCHMARK(BM_OnUpdateFormNext)
    ->ArgNames({"book", "phase"})
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char** argv)
{
    return lf::bench::RunWindowBenchmarks(argc, argv, "lernfold-display-bench");
}
