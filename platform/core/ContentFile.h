#pragma once
// The one way the game reads its content (scenes, templates, texts, shaders, pictures, sounds,
// fonts). On a phone the content lives inside the installed package, where only SDL's file
// streams can reach it: a file under Paths::contentDir() is never opened any other way.
// Private files (settings, downloads) are plain files in Paths::dataDir() and do not come here.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct SDL_RWops;

namespace gs {

class ContentFile {
public:
    enum class Result { Ok, Missing, TooLarge };

    // The largest file read when the caller sets no cap; the biggest content file is a few MB.
    static constexpr std::size_t kDefaultMaxBytes = std::size_t(64) << 20;

    // Reads the whole file into `out` (cleared on failure). `err`, when given, receives a
    // sentence naming the file and what went wrong.
    static Result read(const std::filesystem::path& file, std::string& out, std::size_t maxBytes = kDefaultMaxBytes,
                       std::string* err = nullptr);

    // Whether the file can be opened for reading.
    static bool exists(const std::filesystem::path& file);

    // The files directly in `folder` whose names end in `suffix` (".json"), sorted by name. On
    // a phone this is the package's listing of an asset folder, which names files only.
    static std::vector<std::filesystem::path> list(const std::filesystem::path& folder, std::string_view suffix);

    // A file read a piece at a time (a scene read over several frames).
    class Stream {
    public:
        explicit Stream(const std::filesystem::path& file);
        bool isOpen() const { return rw_ != nullptr; }
        // The size when opened (-1 when the stream cannot tell).
        long long size() const { return size_; }
        // Up to `n` bytes into `to`; 0 at the end or on an error.
        std::size_t read(char* to, std::size_t n);

    private:
        struct Close {
            void operator()(SDL_RWops* rw) const;
        };
        std::unique_ptr<SDL_RWops, Close> rw_;
        long long size_ = -1;
    };
};

} // namespace gs
