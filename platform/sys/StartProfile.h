// Marks along the program's start, read by the start-time benchmark. With LERNFOLD_START_PROFILE set in the
// environment every mark writes one line to standard error:
//   lernfold-start <steady ns> <paused ns> <step>
// the steady clock's time (the clock the benchmark times the exec on), how long the program has slept in
// pauses so far (the log's pause after each line), and the step that has just ended. Without the variable
// a mark costs the test of a flag.
#pragma once

#include <chrono>
#include <string_view>

namespace lf::sys
{

void MarkStart(std::string_view step);

// Adds a pause the program slept to the profile's count.
void CountStartPause(std::chrono::steady_clock::duration slept);

} // namespace lf::sys
