// How fast a book with embedded media is imported when its files are named from outside the media folder:
// 100,000 names that share their last part ("/d1/a.png", "/d2/a.png", ...), each placed under a number of
// its own, beside 100,000 names whose last parts all differ. Placing the names grows linearly with their
// count, so the two take about as long. The files are empty, so the time is that of reading the book and
// placing the names, not of writing files.
#include "bench/ScratchBooks.h"
#include "model/storage/Datastorage.h"
#include "platform/sys/NumberText.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdint>
#include <string>

namespace
{

using lf::sys::NumberText;

enum ENames : std::int64_t
{
    kSharedLastPart = 0,
    kDistinctLastParts = 1,
};

// A book of one question whose media are count empty files named from outside the media folder.
void WriteMediaBook(const std::string& path, std::int64_t count, bool shared)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Lernfold");
    root.append_attribute("Version").set_value("1");
    pugi::xml_node question = root.append_child("Questions").append_child("Question");
    question.append_attribute("QuestionType").set_value("3");
    question.append_attribute("ImageToDisplay").set_value("/d0/a.png");
    pugi::xml_node contents = root.append_child("Contents");
    for (std::int64_t i = 0; i < count; ++i)
    {
        const std::string name = "/d" + NumberText(i) + "/a" + (shared ? "" : NumberText(i)) + ".png";
        contents.append_child("Content").append_attribute("FileName").set_value(name.c_str());
    }
    doc.save_file(path.c_str(), "", pugi::format_raw);
}

lf::bench::ScratchBooks& Scratch()
{
    static lf::bench::ScratchBooks scratch("lernfold-media-bench");
    return scratch;
}

void BM_ImportMediaNames(benchmark::State& state)
{
    const std::int64_t count = state.range(0);
    const bool shared = state.range(1) == kSharedLastPart;
    const std::string key = NumberText(count) + (shared ? "-shared" : "-distinct") + ".lnf4";
    const std::string& path = Scratch().Path(key, [count, shared](const std::string& file)
                                             { WriteMediaBook(file, count, shared); });
    CDataStorage storage;
    storage.OpenBook(Scratch().FilePath("target.lnf")); // no file yet: the media folder is named after it
    for (auto _ : state)
    {
        if (!storage.LoadWithContentXML(path, storage.GetItemsPtr2(), 0, true))
            state.SkipWithError("import failed");
    }
    state.SetLabel(shared ? "one last part" : "distinct last parts");
    state.counters["per_name"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * static_cast<double>(count),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_ImportMediaNames)
    ->ArgsProduct({{1000, 10000, 100000}, {kSharedLastPart, kDistinctLastParts}})
    ->ArgNames({"names", "distinct"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_MAIN();
