/*
 * Reads a file in blocks until its end and gives the text only if all of it was read within the
 * cap.
 */
#include "platform/io/FileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace gs {

FileRead readWholeFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& out) {
    out.clear();
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FileRead::Missing;
    char buffer[64 * 1024];
    FileRead result = FileRead::Ok;
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            // Any read error counts as Missing, for example when the path is a directory.
            result = FileRead::Missing;
            break;
        }
        if (n == 0) break;
        // Tested before appending; a file of exactly maxBytes passes.
        if (out.size() + std::size_t(n) > maxBytes) {
            result = FileRead::TooLarge;
            break;
        }
        out.append(buffer, std::size_t(n));
    }
    ::close(fd);
    if (result != FileRead::Ok) out.clear();
    return result;
}

} // namespace gs
