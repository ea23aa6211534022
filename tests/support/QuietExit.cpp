#include "tests/support/QuietExit.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace lf::test
{

namespace
{

// Only the sanitizer build has the leak check. Elsewhere threads may outlive main: the tests of the real
// media playback, which run in the optimised build only, leave the system's sound server threads running.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kLeakCheck = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kLeakCheck = true;
#else
constexpr bool kLeakCheck = false;
#endif
#else
constexpr bool kLeakCheck = false;
#endif

struct SThread
{
    std::string name; // as the thread named itself, cut to 15 characters by the system
    std::string id;
};

// The threads of the process other than the calling one.
std::vector<SThread> OtherThreads()
{
    namespace fs = std::filesystem;
    const std::string self = std::to_string(::gettid());
    std::vector<SThread> threads;
    std::error_code error;
    for (const auto& task : fs::directory_iterator("/proc/self/task", error))
    {
        SThread thread{"", task.path().filename().string()};
        if (thread.id == self)
            continue;
        std::ifstream comm(task.path() / "comm");
        // A thread that ends while it is looked at leaves no name; it still counts until it is gone.
        if (!std::getline(comm, thread.name))
            thread.name = "?";
        threads.push_back(std::move(thread));
    }
    return threads;
}

// The threads left once those that are ending have ended, waiting up to two seconds.
std::vector<SThread> ThreadsLeft()
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    std::vector<SThread> threads = OtherThreads();
    while (!threads.empty() && std::chrono::steady_clock::now() < end)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        threads = OtherThreads();
    }
    return threads;
}

void Report(const std::vector<SThread>& threads)
{
    std::fprintf(stderr, "The test program reaches its leak check with %zu thread(s) beside its main thread:",
                 threads.size());
    for (const SThread& thread : threads)
        std::fprintf(stderr, " \"%s\" (%s)", thread.name.c_str(), thread.id.c_str());
    std::fprintf(stderr, "\nEach thread must be stopped and joined before the program ends.\n");
    std::fflush(stderr);
}

void CheckAtExit()
{
    const std::vector<SThread> threads = ThreadsLeft();
    if (threads.empty())
        return;
    Report(threads);
    std::_Exit(1);
}

} // namespace

void CheckThreadsAtExit()
{
    if (kLeakCheck)
        std::atexit(CheckAtExit);
}

} // namespace lf::test
