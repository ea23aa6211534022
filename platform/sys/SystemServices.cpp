/*
 * Gives the program its system services: clocks, local time, sleeping, its own path, and its
 * temporary and documents folders. Services() returns the object installed with SetServices, or
 * else a RealSystemServices built on first use; SetServices(nullptr) goes back to the real one.
 * Sleep reports each pause to the start profile. Random and SeedRandom share one generator, seeded
 * from the clock on first use, so calling SeedRandom makes the sequence repeatable.
 */
#include "platform/sys/SystemServices.h"

#include "platform/sys/StartProfile.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <random>
#include <system_error>
#include <thread>

namespace lf::sys
{

SystemServices::~SystemServices() = default;

namespace
{

std::string EnvOr(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    // A variable that is unset and one set to "" both give the fallback.
    return (value && *value) ? std::string(value) : fallback;
}

// Reads XDG_DOCUMENTS_DIR from the user's user-dirs.dirs, as desktop environments write it.
std::string XdgDocumentsFromUserDirs(const std::string& home)
{
    const std::string configHome = EnvOr("XDG_CONFIG_HOME", home + "/.config");
    std::FILE* f = std::fopen((configHome + "/user-dirs.dirs").c_str(), "rb");
    if (!f)
        return {};
    std::string result;
    char line[4096];
    while (std::fgets(line, sizeof line, f))
    {
        std::string text(line);
        const std::string key = "XDG_DOCUMENTS_DIR=\"";
        // rfind(key, 0) matches only at the start of a line, so commented or indented lines are
        // skipped.
        if (text.rfind(key, 0) != 0)
            continue;
        const auto end = text.find('"', key.size());
        // A value without its closing quote ends the search with an empty result, and
        // DocumentsFolder then falls back to "~/Documents".
        if (end == std::string::npos)
            break;
        result = text.substr(key.size(), end - key.size());
        // Only a leading "$HOME" is expanded: "$HOME/Docs" with home "/home/u" gives
        // "/home/u/Docs". Other variables stay as written.
        if (result.rfind("$HOME", 0) == 0)
            result = home + result.substr(5);
        break;
    }
    std::fclose(f);
    return result;
}

class RealSystemServices final : public SystemServices
{
public:
    std::int64_t UtcSeconds() override
    {
        using namespace std::chrono;
        return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    }

    std::uint32_t TickCount() override
    {
        using namespace std::chrono;
        // Keeping the low 32 bits of the millisecond count makes the tick wrap after 2^32 ms,
        // about 49.7 days.
        return static_cast<std::uint32_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }

    LocalDateTime LocalNow() override
    {
        using namespace std::chrono;
        const auto now = system_clock::now();
        LocalDateTime result = ToLocal(duration_cast<seconds>(now.time_since_epoch()).count());
        // The milliseconds are added here because ToLocal works in whole seconds and sets them to
        // 0.
        result.millisecond =
            static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
        return result;
    }

    LocalDateTime ToLocal(std::int64_t utcSeconds) override
    {
        const std::time_t t = static_cast<std::time_t>(utcSeconds);
        std::tm parts{};
        localtime_r(&t, &parts);
        // std::tm counts years from 1900 and months from 0, so 2024 and March arrive as 124 and 2.
        return {parts.tm_year + 1900,
                parts.tm_mon + 1,
                parts.tm_mday,
                parts.tm_hour,
                parts.tm_min,
                parts.tm_sec,
                0};
    }

    void Sleep(int milliseconds) override
    {
        if (milliseconds <= 0)
            return;
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        // The time actually slept, not the time asked for, goes into the start profile's pause
        // count.
        CountStartPause(std::chrono::steady_clock::now() - start);
    }

    std::string ProgramPath() override
    {
        std::error_code ec;
        const auto path = std::filesystem::read_symlink("/proc/self/exe", ec);
        return ec ? std::string() : path.string();
    }

    std::string TempFolder() override
    {
        // TMPDIR wins when set and non-empty. WithSlash gives the folder one trailing "/" either
        // way.
        return WithSlash(EnvOr("TMPDIR", std::filesystem::temp_directory_path().string()));
    }

    std::string DocumentsFolder() override
    {
        const std::string home = EnvOr("HOME", "");
        // Without HOME no documents folder is guessed and the result is empty.
        if (home.empty())
            return {};
        std::string documents = XdgDocumentsFromUserDirs(home);
        if (documents.empty())
            documents = home + "/Documents";
        return WithSlash(documents);
    }
};

SystemServices* g_services = nullptr;

// The engine of std::mt19937 on 32-bit words: the same numbers, but its state is not widened to 64 bits a
// word, so refilling it after every 624 numbers takes a fifth of the time.
using CGenerator = std::mersenne_twister_engine<std::uint32_t, 32, 624, 397, 31, 0x9908b0dfU, 11, 0xffffffffU,
                                                7, 0x9d2c5680U, 15, 0xefc60000U, 18, 1812433253U>;

CGenerator& Generator()
{
    // Processes started within the same second get the same sequence unless SeedRandom reseeds the
    // generator.
    static CGenerator generator(static_cast<std::uint32_t>(std::time(nullptr)));
    return generator;
}

} // namespace

SystemServices& RealServices()
{
    static RealSystemServices real;
    return real;
}

SystemServices& Services()
{
    return g_services ? *g_services : RealServices();
}

void SetServices(SystemServices* services)
{
    g_services = services;
}

void SeedRandom(std::uint32_t seed)
{
    Generator().seed(seed);
}

int Random(int n)
{
    if (n == 0)
        return 0;
    const std::uint32_t next = Generator()() >> 1; // the next non-negative 31-bit value
    // |n| in 32 unsigned bits, which hold it also for the lowest int.
    const std::uint32_t range = n < 0 ? 0U - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    // The result lies in [0, |n|) for either sign: Random(-6) gives 0 to 5. With the lowest int
    // the range is 2^31, and next is below that, so the cast back to int holds.
    return static_cast<int>(next % range);
}

} // namespace lf::sys
