/*
 * Writes the start-profile lines to standard error and keeps the running total of pauses that each
 * line carries. Whether profiling is on is read from the environment once, on the first mark or
 * pause, and holds for the rest of the process.
 */
#include "platform/sys/StartProfile.h"

#include "platform/sys/NumberText.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace lf::sys
{

namespace
{

bool Profiling()
{
    static const bool on = std::getenv("LERNFOLD_START_PROFILE") != nullptr;
    return on;
}

std::atomic<std::int64_t> g_pausedNs{0};

} // namespace

void MarkStart(std::string_view step)
{
    if (!Profiling())
        return;
    const auto now = std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    std::string line = "lernfold-start " + NumberText(now.count()) + ' ' +
                       NumberText(g_pausedNs.load(std::memory_order_relaxed)) + ' ';
    line += step;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    // The flush puts each line out as soon as its step ends, so the benchmark can read the marks
    // as they come.
    std::fflush(stderr);
}

void CountStartPause(std::chrono::steady_clock::duration slept)
{
    if (Profiling())
        g_pausedNs += std::chrono::duration_cast<std::chrono::nanoseconds>(slept).count();
}

} // namespace lf::sys
