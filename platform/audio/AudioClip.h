#pragma once
// Decoded sound: PCM samples in memory, mono or stereo, 16-bit integers or 32-bit floats.
// Clips are shared (a clip plays on many voices at once) and loaded by name from the sounds
// folders of the search path, so scenes and templates name "groan1" rather than a file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Codec.h"

namespace gs {

class AudioClip {
public:
    enum class Format { Int16, Float32 };

    // A clip from samples already in memory (interleaved when stereo). Returns null, with an
    // error logged, for a channel count other than 1 or 2, a rate outside 1000..384000, or a
    // sample count that is not a whole number of frames.
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples);
    static std::shared_ptr<AudioClip> fromSamples(std::string name, int sampleRate, int channels, std::vector<float> samples);

    // Decodes a WAV file (PCM 8/16/24/32-bit or 32-bit float, mono or stereo). Null and an
    // error logged when the file is missing or malformed.
    static std::shared_ptr<AudioClip> loadFile(const std::filesystem::path& path);

    // Finds "<name>.wav" in the search path, first folder first, and keeps it in a cache so
    // that every caller shares one copy. Names are plain file stems: anything with a path
    // separator, a leading dot or characters outside [A-Za-z0-9_.-] is refused.
    // The file is checked whole now, but its samples are kept only while something needs
    // them: the sound output holds its own copy once a clip has played, and a scene names
    // many clips it may never play (the menu's music stays named in every scene). They are
    // decoded from the file again when wanted.
    static std::shared_ptr<AudioClip> load(std::string_view name);

    // The folders load() searches. By default: the generated sounds of the build, then
    // <content>/sounds.
    static void setSearchPath(std::vector<std::filesystem::path> folders);
    static std::vector<std::filesystem::path> searchPath();
    static void clearCache();
    // Forgets the cached clips nobody else holds (they load again by name). Returns how many.
    static int unloadUnused();

    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }
    std::size_t frames() const { return frames_; }
    float length() const { return sampleRate_ > 0 ? float(double(frames_) / sampleRate_) : 0.f; }
    Format format() const { return format_; }
    const std::vector<std::int16_t>& samples16() const;
    const std::vector<float>& samplesFloat() const;
    // Whether the samples are in memory now (a clip loaded by name has them only while needed).
    bool samplesResident() const { return !int16_.empty() || !float_.empty(); }

    // The OpenAL buffer holding these samples on the open sound output, made on first use;
    // 0 when no output is open. Only the sound system calls this.
    unsigned alBuffer() const;
    void dropAlBuffer() const;

private:
    AudioClip() = default;
    // A clip from a file lets its samples go; they are decoded again from the file on use.
    void releaseSamples() const;
    void ensureSamples() const;

    std::string name_;
    int sampleRate_ = 0;
    int channels_ = 0;
    std::size_t frames_ = 0;
    Format format_ = Format::Int16;
    mutable std::vector<std::int16_t> int16_;
    mutable std::vector<float> float_;
    std::filesystem::path source_; // the file to decode again; empty: the samples always stay
    mutable bool sourceLost_ = false;
    mutable unsigned buffer_ = 0;
};

// In scene data a clip is its name ("music_menu"); null or "" leaves the field empty. A name
// with no sound behind it is logged and leaves the field empty, and the scene still loads.
template <>
struct Codec<std::shared_ptr<AudioClip>> {
    static constexpr ValueKind kind = ValueKind::String;
    static std::string typeName() { return "AudioClip"; }
    static Value get(const std::shared_ptr<AudioClip>& c) { return c ? c->name() : std::string("null"); }
    static bool set(std::shared_ptr<AudioClip>& out, const Value& v, std::string& err);
    static bool load(std::shared_ptr<AudioClip>& out, const nlohmann::json& j, const LoadContext& ctx, std::string& err);
    static bool parse(std::string_view text, Value& out, std::string&) {
        out = std::string(text);
        return true;
    }
};

} // namespace gs
