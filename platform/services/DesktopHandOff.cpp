#include "platform/services/DesktopHandOff.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/io/PrintableText.h"

extern char** environ;

namespace gs {
namespace {
std::atomic<bool> g_enabled{false};

// The file that exec would run for `name`: the name itself when it has a slash, else the first
// executable of that name in PATH; empty when there is none.
bool runnable(const std::string& file) {
    struct stat st {};
    return ::stat(file.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(file.c_str(), X_OK) == 0;
}

std::string onPath(const std::string& name) {
    if (name.find('/') != std::string::npos) return runnable(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string dirs = path && *path ? path : "/usr/local/bin:/usr/bin:/bin";
    std::size_t start = 0;
    while (start <= dirs.size()) {
        std::size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = end > start ? dirs.substr(start, end - start) : ".";
        const std::string file = dir + "/" + name;
        if (runnable(file)) return file;
        start = end + 1;
    }
    return {};
}
} // namespace

bool DesktopHandOff::enabled() { return g_enabled.load(); }
void DesktopHandOff::setEnabled(bool on) { g_enabled = on; }

bool DesktopHandOff::launch(const std::vector<std::string>& argv) {
    if (!enabled() || argv.empty() || argv[0].empty()) return false;

    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);

    // The program is looked up first: a missing one is then reported the same way everywhere,
    // also where posix_spawnp cannot tell that its exec failed (under user-mode emulation a
    // vfork runs as a fork, and the child's failure stays in the child).
    const std::string program = onPath(argv[0]);
    if (program.empty()) {
        posix_spawn_file_actions_destroy(&actions);
        Log::warning("desktop", "cannot start " + printableForLog(argv[0]) + ": not found");
        return false;
    }
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        Log::warning("desktop", "cannot start " + printableForLog(argv[0]) + ": " + std::strerror(rc));
        return false;
    }
    // Collect the child when it ends, so that no zombie process is left behind.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
    }).detach();
    return true;
}

} // namespace gs
