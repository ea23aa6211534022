/*
 * Runs the Google Benchmark benchmarks that need a QApplication, with Qt set to offscreen unless a
 * platform is already chosen. HOME, the XDG folders and the program's config folder all point into
 * a temporary scratch folder, which is removed afterwards.
 */
#include "bench/WindowBenchMain.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>

namespace lf::bench
{

int RunWindowBenchmarks(int argc, char** argv, const char* scratchName)
{
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / scratchName;
    std::filesystem::create_directories(scratch);
    // The 0 keeps a QT_QPA_PLATFORM already set in the environment, while the other variables are
    // always overwritten.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("HOME", scratch.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (scratch / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (scratch / "data").c_str(), 1);
    setenv("LERNFOLD_CONFIG_DIR", (scratch / "lernfold").c_str(), 1);
    {
        // The QApplication lives only in this block, so it is destroyed before the scratch folder
        // is removed.
        QApplication app(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
    }
    // A failure to remove the folder is caught in error and ignored; the result is 0 whatever the
    // benchmarks did.
    std::error_code error;
    std::filesystem::remove_all(scratch, error);
    return 0;
}

} // namespace lf::bench
