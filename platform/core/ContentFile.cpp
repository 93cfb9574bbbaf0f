/*
 * Reads content through SDL's file streams, either whole into a string under a size cap or piece
 * by piece through Stream, and lists a folder's files by suffix. Failures come back as results,
 * null streams or empty lists, not as exceptions of its own.
 */
#include "platform/core/ContentFile.h"

#include <SDL2/SDL_error.h>
#include <SDL2/SDL_rwops.h>

#include <algorithm>
#include <system_error>

namespace gs {

ContentFile::Result ContentFile::read(const std::filesystem::path& file, std::string& out, std::size_t maxBytes,
                                      std::string* err) {
    out.clear();
    // One open handle from start to end: asking for the size first and opening afterwards could
    // mix two versions of a file that is being replaced meanwhile.
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) {
        if (err) *err = "cannot read " + file.string() + ": " + SDL_GetError();
        return Result::Missing;
    }
    Result result = Result::Ok;
    char buffer[64 * 1024];
    for (;;) {
        const std::size_t n = SDL_RWread(rw, buffer, 1, sizeof buffer);
        if (n == 0) break;
        // Checked before appending, so the string never grows past the cap. With a cap of 100000,
        // chunks of 65536 and 34464 bytes just fit; one more byte gives TooLarge.
        if (out.size() + n > maxBytes) {
            result = Result::TooLarge;
            if (err) *err = file.string() + " is larger than " + std::to_string(maxBytes) + " bytes";
            break;
        }
        out.append(buffer, n);
    }
    SDL_RWclose(rw);
    // Drops the chunks already read, so a caller never sees the first part of an oversized file.
    if (result != Result::Ok) out.clear();
    return result;
}

// When the open fails, size_ keeps its initial -1 and read() returns 0.
ContentFile::Stream::Stream(const std::filesystem::path& file) : rw_(SDL_RWFromFile(file.c_str(), "rb")) {
    if (rw_) size_ = SDL_RWsize(rw_.get());
}

std::size_t ContentFile::Stream::read(char* to, std::size_t n) { return rw_ ? SDL_RWread(rw_.get(), to, 1, n) : 0; }

void ContentFile::Stream::Close::operator()(SDL_RWops* rw) const { SDL_RWclose(rw); }

bool ContentFile::exists(const std::filesystem::path& file) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    if (!rw) return false;
    SDL_RWclose(rw);
    return true;
}

std::vector<std::filesystem::path> ContentFile::list(const std::filesystem::path& folder, std::string_view suffix) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // The error_code forms keep a missing folder from throwing: the loop does not start and the
    // list is empty. If a later step fails, the files found so far are returned.
    for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (it->is_regular_file(ec) && name.size() >= suffix.size() && name.ends_with(suffix)) files.push_back(it->path());
    }
    // Directory iteration has no defined order; sorting gives the same list on every run.
    std::sort(files.begin(), files.end());
    return files;
}

} // namespace gs
