/*
 * Maps flat names to files in the data folder and reads, replaces or removes them. Names pass
 * checkName before a path is built, so a bad one is logged and ends in the call's failure value. A
 * write fills a hidden file beside the target, syncs it and renames it over the target, so the old
 * content stays in place until the new is complete. The mutex orders writers only; reading,
 * checking and removing take no lock.
 */
#include "platform/io/PrivateFiles.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/io/FileRead.h"
#include "platform/io/PrintableText.h"

namespace gs {
namespace {

bool nameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
}

bool checkName(std::string_view name) {
    if (PrivateFiles::isValidName(name)) return true;
    Log::error("files", "refused private file name \"" + printableForLog(name, 64) + "\"");
    return false;
}

std::string errnoText(int err) { return std::strerror(err); }

// Serialises writers within the process so that two writes of one name cannot share the hidden
// file beside it.
std::mutex& writeMutex() {
    static std::mutex m;
    return m;
}

bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            // A signal came before any byte was taken, so the same range is tried again.
            if (errno == EINTR) continue;
            return false;
        }
        // One call may take fewer bytes than asked: if 4 of 10 are written, the next starts at
        // byte 4 with 6 left.
        p += n;
        left -= std::size_t(n);
    }
    return true;
}

void syncFolder(const std::filesystem::path& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename is already done by now, so a failure here is not reported to the caller.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

} // namespace

bool PrivateFiles::isValidName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength || name.front() == '.') return false;
    if (name.find("..") != std::string_view::npos) return false;
    for (char c : name)
        if (!nameChar(c)) return false;
    return true;
}

std::filesystem::path PrivateFiles::pathOf(std::string_view name) {
    // An empty path stands for a refused name; callers test for it before touching the disk.
    if (!checkName(name)) return {};
    return Paths::dataDir() / std::string(name);
}

bool PrivateFiles::write(std::string_view name, std::string_view bytes) {
    if (!checkName(name)) return false;
    return writeIn(Paths::dataDir(), name, bytes);
}

// `dir` must already exist, since no folder is created here and mkostemp would fail.
bool PrivateFiles::writeIn(const std::filesystem::path& dir, std::string_view name, std::string_view bytes) {
    if (!checkName(name)) return false;
    const std::filesystem::path target = dir / std::string(name);
    // Valid names never start with '.', so the hidden file can never be another private file.
    // Each write gets a name of its own (mkostemp makes it, 0600, refusing one that exists), so
    // that two processes writing the same file never write into or rename each other's.
    std::string asideName = (dir / ("." + std::string(name) + ".XXXXXX")).string();

    std::lock_guard lock(writeMutex());
    int fd = ::mkostemp(asideName.data(), O_CLOEXEC);
    // Built only after the call, because mkostemp writes the real name over the X's.
    const std::filesystem::path aside = asideName;
    if (fd < 0) {
        Log::error("files", "cannot write " + target.string() + ": " + errnoText(errno));
        return false;
    }
    bool ok = writeAll(fd, bytes);
    // Saved at once, since the later calls may change errno; it is used only when a step failed.
    int err = errno;
    // The content must reach the disk before the rename, or a power cut could leave the target's
    // name on incomplete data.
    if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    // Closes after a failure too, but an earlier error is kept as the one to report.
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (ok && ::rename(aside.c_str(), target.c_str()) != 0) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(aside.c_str());
        Log::error("files", "cannot write " + target.string() + ": " + errnoText(err));
        return false;
    }
    syncFolder(dir); // makes the rename itself survive a power cut
    return true;
}

std::optional<std::string> PrivateFiles::read(std::string_view name, std::size_t maxBytes) {
    const std::filesystem::path path = pathOf(name);
    if (path.empty()) return std::nullopt;
    std::string bytes;
    switch (readWholeFile(path, maxBytes, bytes)) {
        case FileRead::Ok: return bytes;
        case FileRead::Missing: return std::nullopt;
        case FileRead::TooLarge:
            Log::error("files", path.string() + " is larger than " + std::to_string(maxBytes) + " bytes; not read");
            return std::nullopt;
    }
    return std::nullopt;
}

bool PrivateFiles::exists(std::string_view name) {
    const std::filesystem::path path = pathOf(name);
    std::error_code ec;
    // With `ec` passed, a file system error gives false instead of throwing.
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

bool PrivateFiles::remove(std::string_view name) {
    const std::filesystem::path path = pathOf(name);
    std::error_code ec;
    // Also false when there was no such file, so false alone does not mean that it is still there.
    return !path.empty() && std::filesystem::remove(path, ec);
}

} // namespace gs
