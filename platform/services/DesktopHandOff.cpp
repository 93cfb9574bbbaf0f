/*
 * Starts a program with posix_spawnp and returns at once, leaving a detached thread to wait for
 * its end. The atomic switch is tested at the start of launch(), so turning it off stops later
 * launches but not programs already running. A true result means only that the program was
 * started; its exit status is dropped.
 */
#include "platform/services/DesktopHandOff.h"

#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "platform/core/Log.h"
#include "platform/io/PrintableText.h"

extern char** environ;

namespace gs {
namespace {
std::atomic<bool> g_enabled{false};
}

bool DesktopHandOff::enabled() { return g_enabled.load(); }
void DesktopHandOff::setEnabled(bool on) { g_enabled = on; }

bool DesktopHandOff::launch(const std::vector<std::string>& argv) {
    if (!enabled() || argv.empty() || argv[0].empty()) return false;

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The list must end in a null pointer; the other entries point into argv's strings, which
    // outlive the spawn call.
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so errno is not consulted here.
    if (rc != 0) {
        Log::warning("desktop", "cannot start " + printableForLog(argv[0]) + ": " + std::strerror(rc));
        return false;
    }
    // Collect the child when it ends, so that no zombie process is left behind.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

} // namespace gs
