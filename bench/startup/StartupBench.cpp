// Start-up: from process start until the program's main window is mapped on a private X server,
// for the digitizer and for a minimal Qt main window, alternating in the same run. The counter
// "ratio" is the digitizer's mean time over the reference's.

#include "support/ScratchDir.h"

#include <benchmark/benchmark.h>

#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Launches two programs by turns on an X server and session bus of its own and clocks each from
// just before the spawn until a window with the expected title is mapped. Environment brings up
// both servers, learns their addresses through pipes, and then listens on the root window.
// TimeToWindow empties the event queue, spawns the program, waits for the title and kills the
// program again, so only one of them runs at a time. Failed starts and timeouts travel as
// exceptions. The benchmark reports the first program's time per iteration and the means of both
// as counters.
extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

// Starts a program found through PATH with its output discarded and returns its pid; args must
// hold at least the program name. Descriptors other than 1 and 2 are inherited, which StartWithFd
// relies on to pass a pipe.
pid_t Spawn(const std::vector<std::string> &args, const std::vector<std::string> &extraEnv)
{
    std::vector<char *> argv;
    for (const auto &a : args)
        argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    // A variable given here replaces the inherited one: a child finds the first of two, and an
    // inherited DISPLAY would send it to another X server than the one the run watches.
    auto name = [](const std::string &entry) { return entry.substr(0, entry.find('=')); };
    std::vector<std::string> envStrings;
    for (char **e = environ; *e; ++e) {
        const std::string entry(*e);
        bool replaced = false;
        for (const std::string &extra : extraEnv)
            replaced = replaced || name(extra) == name(entry);
        if (!replaced)
            envStrings.push_back(entry);
    }
    envStrings.insert(envStrings.end(), extraEnv.begin(), extraEnv.end());
    std::vector<char *> envp;
    // The pointers are taken only once envStrings is complete, because a later insertion could
    // move the strings and leave them dangling.
    for (auto &e : envStrings)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // posix_spawnp returns the error number instead of setting errno, so rc goes straight to
    // strerror.
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(rc));
    return pid;
}

void Stop(pid_t pid)
{
    // A pid of -1 means never started. Passed on to kill, it would signal every process this user
    // may signal.
    if (pid <= 0)
        return;
    kill(pid, SIGKILL);
    // Reaps the child so that no zombie remains. The wait ends because SIGKILL cannot be caught or
    // ignored.
    waitpid(pid, nullptr, 0);
}

// Reads byte by byte until a newline, end of file, an error or a timeout, and returns what has
// arrived by then, possibly nothing. The timeout applies to each byte, not to the whole line.
std::string ReadLine(int fd, int timeoutMs)
{
    std::string line;
    pollfd p{fd, POLLIN, 0};
    char c = 0;
    while (poll(&p, 1, timeoutMs) > 0 && read(fd, &c, 1) == 1 && c != '\n')
        line += c;
    return line;
}

// A private X server and session bus for the whole run, so both programs start alike.
class Environment {
public:
    Environment()
    {
        m_display = StartWithFd({"Xvfb", "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-displayfd"}, m_xvfb);
        if (m_display.empty())
            throw std::runtime_error("Xvfb did not start");
        // The server writes only the number of the display it chose, so 7 becomes ":7".
        m_display = ":" + m_display;
        m_bus = StartWithFd({"dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address"}, m_dbus);
        if (!m_home.IsValid())
            throw std::runtime_error("no temporary directory");
        m_connection = xcb_connect(m_display.c_str(), nullptr);
        if (xcb_connection_has_error(m_connection))
            throw std::runtime_error("cannot connect to Xvfb");
        xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_root = screen->root;
        // Asks for events about direct children of the root window. No window manager runs here to
        // reparent them, so these are the programs' top-level windows.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        // xcb buffers requests, so without the flush a program could map its window before the
        // server knows of the interest.
        xcb_flush(m_connection);
    }
    ~Environment()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
        Stop(m_dbus);
        Stop(m_xvfb);
    }

    // Seconds from the spawn until a top-level window titled `title` is mapped.
    double TimeToWindow(const std::string &program, const std::string &title)
    {
        // Events left over from the previous program would otherwise be worked through inside this
        // measurement.
        Drain();
        const auto start = Clock::now();
        const pid_t pid = Spawn({program}, {"DISPLAY=" + m_display, "QT_QPA_PLATFORM=xcb",
                                            "DBUS_SESSION_BUS_ADDRESS=" + m_bus, "HOME=" + m_home.Path(),
                                            "XDG_CONFIG_HOME=" + m_home.Path(), "XDG_RUNTIME_DIR=" + m_home.Path()});
        const bool found = WaitForMappedTitle(title, start + std::chrono::seconds(20));
        // Read before Stop, so killing and reaping are not counted. Stop in turn comes before the
        // throw, so a program that timed out does not live on.
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        Stop(pid);
        if (!found)
            throw std::runtime_error(program + " showed no window '" + title + "'");
        return seconds;
    }

private:
    // Runs a server that reports its address on a descriptor, and returns that line, or an empty
    // string if none came.
    static std::string StartWithFd(std::vector<std::string> args, pid_t &pid)
    {
        int fds[2];
        if (pipe(fds) != 0)
            return {};
        // With descriptor 4, Xvfb gets "-displayfd 4" as two arguments, while the bus daemon needs
        // the number joined on, as "--print-address=4".
        args.push_back(std::to_string(fds[1]));
        if (args[0] == "dbus-daemon")
            args.back() = "--print-address=" + std::to_string(fds[1]);
        pid = Spawn(args, {});
        // The parent must give up its copy of the write end. Otherwise a child that dies early
        // would not show up as end of file, and ReadLine would sit out its 20 seconds.
        close(fds[1]);
        std::string line = ReadLine(fds[0], 20000);
        close(fds[0]);
        return line;
    }

    void Drain()
    {
        while (xcb_generic_event_t *e = xcb_poll_for_event(m_connection))
            std::free(e);
    }

    std::string Title(xcb_window_t window)
    {
        // The length 256 counts 32-bit units, so up to 1024 bytes are fetched. The reply is null
        // if the window has already gone, which gives an empty title.
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
        std::string title;
        if (reply) {
            // The property value has no terminating zero, so its length must be passed.
            title.assign(static_cast<const char *>(xcb_get_property_value(reply)),
                         static_cast<std::size_t>(xcb_get_property_value_length(reply)));
            std::free(reply);
        }
        return title;
    }

    bool WaitForMappedTitle(const std::string &title, Clock::time_point deadline)
    {
        const int fd = xcb_get_file_descriptor(m_connection);
        while (Clock::now() < deadline) {
            // Empties the queue before sleeping, because xcb may have read events from the socket
            // while Title waited for its reply, and poll would not report those.
            while (xcb_generic_event_t *e = xcb_poll_for_event(m_connection)) {
                // The mask drops the top bit, which marks events sent by another client.
                const bool mapped = (e->response_type & 0x7f) == XCB_MAP_NOTIFY;
                const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t *>(e)->window : 0;
                std::free(e);
                // A title is looked up only when its window is mapped, so a program must set it
                // before showing the window.
                if (mapped && Title(window) == title)
                    return true;
            }
            pollfd p{fd, POLLIN, 0};
            // An arriving event ends this wait early, so the 50 ms does not round the measured
            // time; it only limits how late the deadline is noticed.
            poll(&p, 1, 50);
        }
        return false;
    }

    pid_t m_xvfb = -1;
    pid_t m_dbus = -1;
    std::string m_display;
    std::string m_bus;
    ScratchDir m_home{"pixval-startup"};
    xcb_connection_t *m_connection = nullptr;
    xcb_window_t m_root = 0;
};

void BM_StartupToMainWindow(benchmark::State &state)
{
    Environment env;
    // One unmeasured start each, so the page cache holds both programs and Qt's libraries.
    env.TimeToWindow(PIXVAL_PROGRAM, "Pixval - Untitled");
    env.TimeToWindow(MINIMAL_PROGRAM, "Minimal - Untitled");
    double pixval = 0;
    double minimal = 0;
    for (auto _ : state) {
        // Running the two back to back lets a slow drift in machine load affect both alike.
        const double p = env.TimeToWindow(PIXVAL_PROGRAM, "Pixval - Untitled");
        minimal += env.TimeToWindow(MINIMAL_PROGRAM, "Minimal - Untitled");
        pixval += p;
        // Only the first program's time counts as the iteration time; the second shows up in the
        // counters alone.
        state.SetIterationTime(p);
    }
    const double n = double(state.iterations());
    state.counters["pixval_ms"] = 1000 * pixval / n;
    state.counters["minimal_ms"] = 1000 * minimal / n;
    // Both sums cover the same number of runs, so their quotient equals that of the means: 3000 ms
    // over 2500 ms gives 1.2.
    state.counters["ratio"] = pixval / minimal;
    std::printf("start-up to main window: pixval %.1f ms, minimal Qt window %.1f ms, ratio %.2f (goal <= 1.5)\n",
                1000 * pixval / n, 1000 * minimal / n, pixval / minimal);
}
BENCHMARK(BM_StartupToMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

BENCHMARK_MAIN();
