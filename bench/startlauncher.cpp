// tarn-bench-start: starts a Qt program and measures, from outside, the time from the process
// start to its window's first frame, and its peak resident memory a moment later.
//
//   tarn-bench-start --label NAME --platform offscreen|xcb [--settle MS] -- PROGRAM [ARGS...]
//
// On xcb (an X server in DISPLAY, e.g. Xvfb) the first frame is the first DAMAGE report of the
// program's first mapped top-level window: nothing in the program is changed. On offscreen there
// is no server to watch, so the program must be one of the benchmark builds that print
// "first-frame NS". Peak memory is VmHWM of /proc/PID/status after the settle time. Prints
// "figure NAME VALUE UNIT" lines.

#include "benchclock.h"

#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cinttypes>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Overall limit, from before the fork, for seeing the first frame.
constexpr int kStartTimeoutMs = 60000;

struct Options
{
    std::string label;
    std::string platform;
    int settleMs = 1000;
    // Argument vector for execvp; parse ends it with a null pointer.
    std::vector<char*> command;
};

// Every option before "--" needs a value, and an unknown option fails. Without "--", the second
// loop starts past argc and the command holds only the null pointer, which fails the size check.
// For example, "--label a --platform xcb -- prog x" gives the command {prog, x, null}. A
// non-numeric --settle value becomes 0 through atoi.
bool parse(int argc, char* argv[], Options& options)
{
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        const std::string name = argv[i];
        if (i + 1 >= argc)
            return false;
        if (name == "--label")
            options.label = argv[++i];
        else if (name == "--platform")
            options.platform = argv[++i];
        else if (name == "--settle")
            options.settleMs = std::atoi(argv[++i]);
        else
            return false;
    }
    for (++i; i < argc; ++i)
        options.command.push_back(argv[i]);
    options.command.push_back(nullptr);
    return !options.label.empty() && options.command.size() > 1 &&
           (options.platform == "offscreen" || options.platform == "xcb");
}

void figure(const Options& options, const std::string& name, double value, const char* unit)
{
    // With label editor on xcb this prints, for example, "figure startup.editor.xcb.first_frame_ms
    // 412 ms".
    std::printf("figure startup.%s.%s.%s %.6g %s\n", options.label.c_str(),
                options.platform.c_str(), name.c_str(), value, unit);
}

// Returns the number after "FIELD:" in the process's status file, or -1 when the file cannot be
// opened or the field is absent.
long statusKib(pid_t pid, const char* field)
{
    const std::string path = "/proc/" + std::to_string(pid) + "/status";
    FILE* file = std::fopen(path.c_str(), "r");
    if (!file)
        return -1;
    char line[256];
    long value = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof(line), file)) {
        // Requiring ':' right after the name keeps a field from matching a longer field that
        // starts with the same name; strtol skips the spaces before the number.
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            value = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(file);
    return value;
}

// Watches the X server for the first frame of a process's top-level window.
class FrameWatch
{
public:
    bool open()
    {
        // A null display name makes xcb use DISPLAY.
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return false;
        const xcb_query_extension_reply_t* damage =
            xcb_get_extension_data(m_connection, &xcb_damage_id);
        if (!damage || !damage->present)
            return false;
        // DamageNotify arrives as an event code offset from the extension's first event, so it is
        // computed at run time and compared in handleEvents.
        m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
        // Negotiates the DAMAGE version before any damage object is created; the reply only proves
        // the extension answers.
        xcb_damage_query_version_reply_t* version = xcb_damage_query_version_reply(
            m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr);
        if (!version)
            return false;
        std::free(version);
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        // Substructure notification on the root delivers CreateNotify and MapNotify for every
        // top-level window.
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        // Interned with only_if_exists false, so NONE comes back only when the request itself
        // fails.
        m_pidAtom = atom("_NET_WM_PID");
        return m_pidAtom != XCB_ATOM_NONE;
    }

    int fd() const { return xcb_get_file_descriptor(m_connection); }

    // Handles what has arrived; the time of the first frame once it is known, else -1.
    int64_t handleEvents(pid_t pid)
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
            // The frame time is when the launcher dequeues the event, not when the server
            // generated it.
            const int64_t now = BenchClock::monotonicNs();
            // Masking with 0x7F clears the bit that marks events sent by other clients.
            const uint8_t type = event->response_type & 0x7F;
            if (type == XCB_CREATE_NOTIFY) {
                // Watched from its creation, so that no paint can slip past.
                const auto* created = reinterpret_cast<xcb_create_notify_event_t*>(event);
                // A damage object is made for every new top-level window, whichever process owns
                // it, because its owner is not yet known.
                if (created->parent == m_root) {
                    const xcb_damage_damage_t damage = xcb_generate_id(m_connection);
                    xcb_damage_create(m_connection, damage, created->window,
                                      XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                }
            } else if (type == XCB_MAP_NOTIFY) {
                const auto* mapped = reinterpret_cast<xcb_map_notify_event_t*>(event);
                // Only the first top-level window mapped with the program's pid is kept; pidOf
                // costs a round trip per mapped window.
                if (m_window == XCB_NONE && mapped->event == m_root && pidOf(mapped->window) == pid)
                    m_window = mapped->window;
            } else if (type == m_damageEvent) {
                const auto* damaged = reinterpret_cast<xcb_damage_notify_event_t*>(event);
                // Damage before the window is identified, or on other windows, is ignored, and
                // only the first matching report sets m_frame.
                if (m_window != XCB_NONE && damaged->drawable == m_window && m_frame < 0)
                    m_frame = now;
            }
            std::free(event);
        }
        // Sends the DamageCreate requests queued above.
        xcb_flush(m_connection);
        return m_frame;
    }

    ~FrameWatch()
    {
        if (m_connection)
            xcb_disconnect(m_connection);
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            m_connection, xcb_intern_atom(m_connection, 0, uint16_t(std::strlen(name)), name),
            nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    // Reads one 32-bit CARDINAL of _NET_WM_PID; a window without it gives -1, which matches no
    // pid.
    long pidOf(xcb_window_t window)
    {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
        long pid = -1;
        if (reply && xcb_get_property_value_length(reply) == 4)
            pid = long(*static_cast<uint32_t*>(xcb_get_property_value(reply)));
        std::free(reply);
        return pid;
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = XCB_NONE;
    xcb_window_t m_window = XCB_NONE;
    xcb_atom_t m_pidAtom = XCB_ATOM_NONE;
    uint8_t m_damageEvent = 0;
    int64_t m_frame = -1;
};

} // namespace

int main(int argc, char* argv[])
{
    Options options;
    if (!parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: tarn-bench-start --label NAME --platform offscreen|xcb "
                             "[--settle MS] -- PROGRAM [ARGS...]\n");
        return 2;
    }
    const bool onX = options.platform == "xcb";
    FrameWatch watch;
    if (onX && !watch.open()) {
        std::fprintf(stderr, "tarn-bench-start: no X server with DAMAGE in DISPLAY\n");
        return 1;
    }
    int output[2];
    // Close-on-exec keeps both pipe ends out of the program, while dup2 gives the child a plain
    // stdout onto the write end.
    if (::pipe2(output, O_CLOEXEC) != 0)
        return 1;

    // Taken before the fork, so the figures include fork and exec.
    const int64_t start = BenchClock::monotonicNs();
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("QT_QPA_PLATFORM", options.platform.c_str(), 1);
        ::dup2(output[1], STDOUT_FILENO);
        ::execvp(options.command[0], options.command.data());
        std::perror("tarn-bench-start: exec");
        ::_exit(127);
    }
    ::close(output[1]);
    if (pid < 0)
        return 1;

    std::map<std::string, int64_t> phases;
    std::string pending;
    int64_t frame = -1;
    bool outputOpen = true;
    // The 100 ms poll timeout lets the deadline and the child's exit be checked even when nothing
    // arrives.
    while (frame < 0 && BenchClock::monotonicNs() - start < kStartTimeoutMs * 1000000LL) {
        std::vector<pollfd> fds;
        if (outputOpen)
            fds.push_back({output[0], POLLIN, 0});
        if (onX)
            fds.push_back({watch.fd(), POLLIN, 0});
        // With the pipe at end-of-file on offscreen there is nothing left to wait on, so the loop
        // gives up.
        if (fds.empty() || ::poll(fds.data(), fds.size(), 100) < 0)
            break;
        // The pipe, when still open, is always the first entry in fds.
        if (outputOpen && fds[0].revents) {
            char buffer[4096];
            const ssize_t count = ::read(output[0], buffer, sizeof(buffer));
            if (count <= 0)
                outputOpen = false;
            else
                pending.append(buffer, size_t(count));
            // Only complete lines are parsed; a partial line stays in pending for the next read.
            // Lines of the form "phase NAME NS" are kept with names up to 63 characters, and a
            // repeated name overwrites the earlier value.
            for (size_t end; (end = pending.find('\n')) != std::string::npos;) {
                char name[64];
                int64_t ns = 0;
                if (std::sscanf(pending.substr(0, end).c_str(), "phase %63s %" SCNd64, name, &ns) ==
                    2)
                    phases[name] = ns;
                pending.erase(0, end + 1);
            }
        }
        if (onX)
            frame = watch.handleEvents(pid);
        else if (phases.count("first-frame"))
            frame = phases["first-frame"];
        int status = 0;
        // This also reaps the child, and it counts as failure even when this pass has just found
        // the frame.
        if (::waitpid(pid, &status, WNOHANG) == pid) {
            std::fprintf(stderr, "tarn-bench-start: %s ended before its first frame\n",
                         options.command[0]);
            return 1;
        }
    }
    // Deadline reached: the program is killed and reaped before failing.
    if (frame < 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        std::fprintf(stderr, "tarn-bench-start: no first frame from %s\n", options.command[0]);
        return 1;
    }

    ::usleep(useconds_t(options.settleMs) * 1000);
    // Both values are in kB as the status file gives them; an unreadable value prints as a
    // negative figure.
    const long peakKib = statusKib(pid, "VmHWM");
    const long rssKib = statusKib(pid, "VmRSS");
    ::kill(pid, SIGTERM);
    ::waitpid(pid, nullptr, 0);

    // For example, frame − start of 412,000,000 ns prints 412 ms, and 51200 kB prints 50 MiB.
    figure(options, "first_frame_ms", double(frame - start) / 1e6, "ms");
    figure(options, "peak_rss_mib", double(peakKib) / 1024.0, "MiB");
    figure(options, "rss_mib", double(rssKib) / 1024.0, "MiB");
    // std::map yields the phases in name order; first-frame is left out because it is already
    // reported above.
    for (const auto& [name, ns] : phases) {
        if (name != "first-frame")
            figure(options, "phase." + name + "_ms", double(ns - start) / 1e6, "ms");
    }
    return 0;
}
