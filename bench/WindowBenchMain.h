// The entry of the benchmarks that open windows: offscreen, with the options and logs in a scratch folder
// of their own instead of the user's, removed when the run ends.
#pragma once

namespace lf::bench
{

int RunWindowBenchmarks(int argc, char** argv, const char* scratchName);

} // namespace lf::bench
