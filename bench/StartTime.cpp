// Times the start of two programs as whole processes on the X server of $DISPLAY, taking turns so that both
// see the same machine load: from the exec to the first picture of the program's first top-level window.
//   bench_start_time [--runs N] FLOOR [ARGS...] -- PROGRAM [ARGS...]
// The programs are watched from outside and run unchanged: the window's mapping comes as a MapNotify on the
// root window, its first picture as damage to the screen inside the window (the DAMAGE extension, spoken
// through raw requests since only the core protocol's headers are at hand). After its picture each program
// is ended (SIGTERM) before the next one starts. Prints each run, the medians and their ratio.
//   bench_start_time --profile [--runs N] FLOOR [ARGS...] -- PROGRAM [ARGS...]
// runs both, taking turns, with LERNFOLD_START_PROFILE set and prints for each, step by step, the median
// time each step of its start took and how much of it the program slept (the log's pauses): from the exec
// to main (loading the libraries), the marks the program writes to standard error, and from its last
// mark to its first picture.
#include <xcb/xcb.h>
#include <xcb/xcbext.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace
{

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kDamageQueryVersion = 0;
constexpr std::uint8_t kDamageCreate = 1;
constexpr std::uint8_t kDamageReportRawRectangles = 0;
constexpr int kWaitLimitMs = 30000;

struct SDamageQueryVersionRequest
{
    std::uint8_t major = 0;
    std::uint8_t minor = kDamageQueryVersion;
    std::uint16_t length = 0;
    std::uint32_t clientMajor = 1;
    std::uint32_t clientMinor = 1;
};

struct SDamageCreateRequest
{
    std::uint8_t major = 0;
    std::uint8_t minor = kDamageCreate;
    std::uint16_t length = 0;
    std::uint32_t damage = 0;
    std::uint32_t drawable = 0;
    std::uint8_t level = kDamageReportRawRectangles;
    std::uint8_t pad[3] = {};
};

struct SDamageNotifyEvent
{
    std::uint8_t responseType;
    std::uint8_t level;
    std::uint16_t sequence;
    std::uint32_t drawable;
    std::uint32_t damage;
    std::uint32_t timestamp;
    std::int16_t x;
    std::int16_t y;
    std::uint16_t width;
    std::uint16_t height;
};

struct SRect
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Meets(const SRect& other) const
    {
        return x < other.x + other.width && other.x < x + width && y < other.y + other.height &&
               other.y < y + height;
    }
};

// One request of the DAMAGE extension, whose major opcode the caller puts in the request's first byte.
template <typename Request>
unsigned SendDamageRequest(xcb_connection_t* connection, Request& request, bool hasReply)
{
    iovec parts[4] = {};
    parts[2].iov_base = &request;
    parts[2].iov_len = sizeof request;
    xcb_protocol_request_t info = {};
    info.count = 1;
    info.ext = nullptr;
    info.opcode = request.major;
    info.isvoid = hasReply ? 0 : 1;
    return xcb_send_request(connection, hasReply ? XCB_REQUEST_CHECKED : 0, parts + 2, &info);
}

struct SWatcher
{
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    std::uint8_t damageEvent = 0;
    std::map<xcb_window_t, SRect> geometry;
};

// Connects, asks for the root window's structure events and its damage. Empty when the server lacks DAMAGE.
std::optional<SWatcher> Watch()
{
    SWatcher watcher;
    int screenNumber = 0;
    watcher.connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(watcher.connection))
        return std::nullopt;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(watcher.connection));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&screens);
    watcher.root = screens.data->root;

    constexpr std::string_view name = "DAMAGE";
    xcb_query_extension_reply_t* extension = xcb_query_extension_reply(
        watcher.connection, xcb_query_extension(watcher.connection, name.size(), name.data()), nullptr);
    if (extension == nullptr || !extension->present)
    {
        std::free(extension);
        return std::nullopt;
    }
    const std::uint8_t major = extension->major_opcode;
    watcher.damageEvent = extension->first_event;
    std::free(extension);

    SDamageQueryVersionRequest version;
    version.major = major;
    const unsigned sequence = SendDamageRequest(watcher.connection, version, true);
    void* reply = xcb_wait_for_reply(watcher.connection, sequence, nullptr);
    if (reply == nullptr)
        return std::nullopt;
    std::free(reply);

    const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(watcher.connection, watcher.root, XCB_CW_EVENT_MASK, &mask);
    SDamageCreateRequest create;
    create.major = major;
    create.damage = xcb_generate_id(watcher.connection);
    create.drawable = watcher.root;
    SendDamageRequest(watcher.connection, create, false);
    std::free(
        xcb_get_input_focus_reply(watcher.connection, xcb_get_input_focus(watcher.connection), nullptr));
    return watcher;
}

// Everything the server has sent so far is read and dropped: the windows of the last run going away.
void Drain(SWatcher& watcher)
{
    std::free(
        xcb_get_input_focus_reply(watcher.connection, xcb_get_input_focus(watcher.connection), nullptr));
    while (xcb_generic_event_t* event = xcb_poll_for_event(watcher.connection))
        std::free(event);
    watcher.geometry.clear();
}

// One step of a profiled start: its name, when it ended (nanoseconds of the steady clock) and how long the
// program had slept in pauses by then.
struct SMark
{
    std::string step;
    std::int64_t endNs = 0;
    std::int64_t pausedNs = 0;
};

struct SStart
{
    std::int64_t execNs = 0;
    std::vector<SMark> marks;
    double mappedMs = 0;
    double paintedMs = 0;
    // User and system time of the process up to its end, which follows the picture at once: steadier
    // than the wall time on a loaded machine.
    double cpuMs = 0;
};

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::int64_t Nanoseconds(Clock::time_point time)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count();
}

// The program's marks: its lines "lernfold-start <steady ns> <paused ns> <step>".
std::vector<SMark> ReadMarks(const std::string& path)
{
    std::vector<SMark> marks;
    std::ifstream in(path);
    std::string line;
    constexpr std::string_view prefix = "lernfold-start ";
    while (std::getline(in, line))
    {
        if (line.compare(0, prefix.size(), prefix) != 0)
            continue;
        SMark mark;
        const char* at = line.data() + prefix.size();
        const char* end = line.data() + line.size();
        auto read = std::from_chars(at, end, mark.endNs);
        if (read.ec != std::errc() || read.ptr == end)
            continue;
        read = std::from_chars(read.ptr + 1, end, mark.pausedNs);
        if (read.ec != std::errc() || read.ptr == end)
            continue;
        mark.step.assign(read.ptr + 1, end);
        marks.push_back(std::move(mark));
    }
    return marks;
}

// Starts the command, waits for its first top-level window to be mapped and painted, ends it. With a
// profile file the program runs with LERNFOLD_START_PROFILE set, its standard error going to the file.
std::optional<SStart> TimeOneStart(SWatcher& watcher, const std::vector<char*>& command,
                                   const std::string& profileFile = {})
{
    Drain(watcher);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO,
                                     profileFile.empty() ? "/dev/null" : profileFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable)
        environment.push_back(*variable);
    static char profileVariable[] = "LERNFOLD_START_PROFILE=1";
    if (!profileFile.empty())
        environment.push_back(profileVariable);
    environment.push_back(nullptr);
    pid_t child = 0;
    const Clock::time_point start = Clock::now();
    const int spawned =
        posix_spawn(&child, command[0], &actions, nullptr, command.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
    {
        std::fprintf(stderr, "cannot start %s: %s\n", command[0], std::strerror(spawned));
        return std::nullopt;
    }

    SStart result;
    result.execNs = Nanoseconds(start);
    xcb_window_t window = 0;
    bool painted = false;
    pollfd server = {xcb_get_file_descriptor(watcher.connection), POLLIN, 0};
    while (!painted && MsSince(start) < kWaitLimitMs)
    {
        xcb_generic_event_t* event = xcb_poll_for_event(watcher.connection);
        if (event == nullptr)
        {
            if (xcb_connection_has_error(watcher.connection))
                break;
            int status = 0;
            if (waitpid(child, &status, WNOHANG) == child)
            {
                std::fprintf(stderr, "%s ended before showing a window\n", command[0]);
                return std::nullopt;
            }
            poll(&server, 1, 100);
            continue;
        }
        const std::uint8_t type = event->response_type & 0x7F;
        if (type == XCB_CREATE_NOTIFY)
        {
            const auto* created = reinterpret_cast<const xcb_create_notify_event_t*>(event);
            watcher.geometry[created->window] = {created->x, created->y, created->width, created->height};
        }
        else if (type == XCB_CONFIGURE_NOTIFY)
        {
            const auto* moved = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            watcher.geometry[moved->window] = {moved->x, moved->y, moved->width, moved->height};
        }
        else if (type == XCB_MAP_NOTIFY && window == 0)
        {
            const auto* mapped = reinterpret_cast<const xcb_map_notify_event_t*>(event);
            if (mapped->event == watcher.root && !mapped->override_redirect)
            {
                window = mapped->window;
                result.mappedMs = MsSince(start);
            }
        }
        else if (type == watcher.damageEvent && window != 0)
        {
            const auto* damage = reinterpret_cast<const SDamageNotifyEvent*>(event);
            if (SRect{damage->x, damage->y, damage->width, damage->height}.Meets(watcher.geometry[window]))
            {
                result.paintedMs = MsSince(start);
                painted = true;
            }
        }
        std::free(event);
    }
    kill(child, SIGTERM);
    int status = 0;
    rusage usage = {};
    wait4(child, &status, 0, &usage);
    const auto ms = [](const timeval& time) { return time.tv_sec * 1e3 + time.tv_usec / 1e3; };
    result.cpuMs = ms(usage.ru_utime) + ms(usage.ru_stime);
    if (!painted)
    {
        std::fprintf(stderr, "%s showed no window within %d ms\n", command[0], kWaitLimitMs);
        return std::nullopt;
    }
    if (!profileFile.empty())
        result.marks = ReadMarks(profileFile);
    return result;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

int Usage()
{
    std::fprintf(stderr,
                 "usage: bench_start_time [--runs N] FLOOR [ARGS...] -- PROGRAM [ARGS...]\n"
                 "       bench_start_time --profile [--runs N] FLOOR [ARGS...] -- PROGRAM [ARGS...]\n");
    return 2;
}

// One row of the profile: a step, the wall time it took and the part of it slept, in each run.
struct SStepTimes
{
    std::string step;
    std::vector<double> wallMs;
    std::vector<double> pausedMs;
};

// The steps of one program's start over the runs.
struct SProfile
{
    std::vector<SStepTimes> steps;
    std::vector<double> shownMs;

    // Adds the steps of one run; false when they are not the steps of the runs before.
    bool Add(const SStart& start)
    {
        std::vector<SMark> marks;
        marks.push_back({"(exec)", start.execNs, 0});
        marks.insert(marks.end(), start.marks.begin(), start.marks.end());
        marks.push_back({"first picture", start.execNs + static_cast<std::int64_t>(start.paintedMs * 1e6),
                         marks.back().pausedNs});
        for (std::size_t i = 1; i < marks.size(); ++i)
        {
            if (steps.size() < i)
                steps.push_back({marks[i].step, {}, {}});
            if (steps[i - 1].step != marks[i].step)
                return false;
            steps[i - 1].wallMs.push_back((marks[i].endNs - marks[i - 1].endNs) / 1e6);
            steps[i - 1].pausedMs.push_back((marks[i].pausedNs - marks[i - 1].pausedNs) / 1e6);
        }
        shownMs.push_back(start.paintedMs);
        return true;
    }

    void Print(const char* name) const
    {
        std::printf("%s\n%-26s %10s %10s\n", name, "step (ends at)", "wall_ms", "paused_ms");
        double wall = 0;
        double paused = 0;
        for (const SStepTimes& step : steps)
        {
            const double stepWall = Median(step.wallMs);
            const double stepPaused = Median(step.pausedMs);
            wall += stepWall;
            paused += stepPaused;
            std::printf("%-26s %10.1f %10.1f\n", step.step.c_str(), stepWall, stepPaused);
        }
        std::printf("%-26s %10.1f %10.1f\n", "sum of the medians", wall, paused);
        std::printf("first window shown: median %.1f ms, %.1f ms of it paused\n\n", Median(shownMs), paused);
    }
};

// Runs both programs, taking turns, and prints the median cost of each step of their starts.
int Profile(SWatcher& watcher, const std::vector<char*>& floor, const std::vector<char*>& program, int runs)
{
    char folder[] = "/tmp/lernfold-start-XXXXXX";
    if (mkdtemp(folder) == nullptr)
        return 1;
    const std::string file = std::string(folder) + "/marks";
    int status = 0;
    SProfile floorProfile;
    SProfile programProfile;
    if (!TimeOneStart(watcher, floor, file) || !TimeOneStart(watcher, program, file))
        status = 1;
    for (int run = 1; run <= runs && status == 0; ++run)
    {
        for (auto [command, profile] :
             {std::pair{&floor, &floorProfile}, std::pair{&program, &programProfile}})
        {
            const std::optional<SStart> start = TimeOneStart(watcher, *command, file);
            if (!start || start->marks.empty() || !profile->Add(*start))
            {
                std::fprintf(stderr, "%s: no start marks, or other steps than in the runs before\n",
                             (*command)[0]);
                status = 1;
                break;
            }
        }
    }
    std::remove(file.c_str());
    rmdir(folder);
    if (status != 0)
        return status;
    floorProfile.Print("floor");
    programProfile.Print("program");
    const double floorMs = Median(floorProfile.shownMs);
    const double programMs = Median(programProfile.shownMs);
    std::printf("first window shown: floor %.1f ms, program %.1f ms, ratio of the medians %.2f\n", floorMs,
                programMs, programMs / floorMs);
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    int runs = 9;
    int first = 1;
    bool profile = false;
    if (argc > 1 && std::string_view(argv[1]) == "--profile")
    {
        profile = true;
        ++first;
    }
    if (argc > first + 1 && std::string_view(argv[first]) == "--runs")
    {
        const std::string_view text = argv[first + 1];
        if (std::from_chars(text.data(), text.data() + text.size(), runs).ec != std::errc() || runs < 1)
            return Usage();
        first += 2;
    }
    std::vector<char*> floor;
    std::vector<char*> program;
    for (int i = first; i < argc; ++i)
    {
        if (std::string_view(argv[i]) == "--" && !floor.empty())
        {
            for (++i; i < argc; ++i)
                program.push_back(argv[i]);
            break;
        }
        floor.push_back(argv[i]);
    }
    if (floor.empty() || program.empty())
        return Usage();
    floor.push_back(nullptr);
    program.push_back(nullptr);

    std::optional<SWatcher> watcher = Watch();
    if (!watcher)
    {
        std::fprintf(stderr, "no X server with the DAMAGE extension at DISPLAY\n");
        return 1;
    }
    if (profile)
    {
        const int status = Profile(*watcher, floor, program, runs);
        xcb_disconnect(watcher->connection);
        return status;
    }

    // One turn of each first, unmeasured: the file cache and the font cache settle.
    if (!TimeOneStart(*watcher, floor) || !TimeOneStart(*watcher, program))
        return 1;
    std::vector<double> floorPainted, programPainted, floorMapped, programMapped, floorCpu, programCpu,
        ratios;
    std::printf("%4s %10s %11s %10s %10s %10s %10s %7s\n", "run", "floor_map", "floor_shown", "floor_cpu",
                "prog_map", "prog_shown", "prog_cpu", "ratio");
    for (int run = 1; run <= runs; ++run)
    {
        const std::optional<SStart> a = TimeOneStart(*watcher, floor);
        const std::optional<SStart> b = TimeOneStart(*watcher, program);
        if (!a || !b)
            return 1;
        floorMapped.push_back(a->mappedMs);
        floorPainted.push_back(a->paintedMs);
        programMapped.push_back(b->mappedMs);
        programPainted.push_back(b->paintedMs);
        floorCpu.push_back(a->cpuMs);
        programCpu.push_back(b->cpuMs);
        ratios.push_back(b->paintedMs / a->paintedMs);
        std::printf("%4d %10.1f %11.1f %10.1f %10.1f %10.1f %10.1f %7.2f\n", run, a->mappedMs, a->paintedMs,
                    a->cpuMs, b->mappedMs, b->paintedMs, b->cpuMs, ratios.back());
    }
    const double floorMs = Median(floorPainted);
    const double programMs = Median(programPainted);
    std::printf("%4s %10.1f %11.1f %10.1f %10.1f %10.1f %10.1f %7.2f\n", "med", Median(floorMapped), floorMs,
                Median(floorCpu), Median(programMapped), programMs, Median(programCpu), Median(ratios));
    std::printf("first window shown: floor %.1f ms, program %.1f ms, ratio of the medians %.2f "
                "(cpu %.2f)\n",
                floorMs, programMs, programMs / floorMs, Median(programCpu) / Median(floorCpu));
    xcb_disconnect(watcher->connection);
    return 0;
}
