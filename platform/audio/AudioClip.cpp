/*
 * Turns mono or stereo WAV files into clips of 16-bit or float samples, caches them by name and
 * hands them to OpenAL on demand. load searches the folders, loadFile parses the file, and
 * fromSamples checks the shape and builds the clip. A clip found by name remembers its file, so
 * its samples can be dropped and read again by ensureSamples; a clip without a source file keeps
 * its samples. The codecs at the end turn sound names in data into clips through load. The
 * registry has no lock of its own, so calls that use it must not overlap.
 */
#include "platform/audio/AudioClip.h"

#include <nlohmann/json.hpp>

#include <AL/al.h>
#include <AL/alext.h>

#include <cstring>
#include <iterator>
#include <map>
#include <optional>

#include "platform/audio/AudioSystem.h"
#include "platform/core/ContentFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

#ifndef GS_GENERATED_SOUNDS_DIR
#define GS_GENERATED_SOUNDS_DIR "content/sounds"
#endif

namespace gs {
namespace {

struct ClipRegistry {
    // Unset means the default folders; a list that is set but empty means no folders at all.
    std::optional<std::vector<std::filesystem::path>> searchPath;
    // The less<> comparator lets find take a string_view without building a string.
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> cache;
};

ClipRegistry& registry() {
    static ClipRegistry r;
    return r;
}

// Slashes and a leading dot are refused, so a name such as "../x" cannot lead out of the search
// folders. Letters outside ASCII are refused too.
bool validName(std::string_view name) {
    if (name.empty() || name.front() == '.') return false;
    for (char c : name) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

// Puts the value together byte by byte, so the host's byte order and the pointer's alignment do
// not matter: 44 AC 00 00 in hex gives 44100. The casts come before the shifts, because a top byte
// of 128 or more shifted as an int would run into the sign bit.
std::uint32_t le32(const unsigned char* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t le16(const unsigned char* p) { return std::uint16_t(p[0] | p[1] << 8); }

// count is in samples, not frames: 7 samples in stereo are refused. Zero samples pass and make an
// empty clip.
bool validShape(const std::string& name, int rate, int channels, std::size_t count) {
    if (channels != 1 && channels != 2) {
        Log::error("audio", "clip " + name + ": " + std::to_string(channels) + " channels (1 or 2 supported)");
        return false;
    }
    if (rate < 1000 || rate > 384000) {
        Log::error("audio", "clip " + name + ": sample rate " + std::to_string(rate) + " out of range");
        return false;
    }
    if (count % std::size_t(channels) != 0) {
        Log::error("audio", "clip " + name + ": sample count is not a whole number of frames");
        return false;
    }
    return true;
}

} // namespace

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int sampleRate, int channels,
                                                  std::vector<std::int16_t> samples) {
    if (!validShape(name, sampleRate, channels, samples.size())) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->sampleRate_ = sampleRate;
    clip->channels_ = channels;
    // Must be taken before the samples are moved away below. validShape has already ruled out zero
    // channels, so the division holds.
    clip->frames_ = samples.size() / std::size_t(channels);
    clip->format_ = Format::Int16;
    clip->int16_ = std::move(samples);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, int sampleRate, int channels, std::vector<float> samples) {
    if (!validShape(name, sampleRate, channels, samples.size())) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->sampleRate_ = sampleRate;
    clip->channels_ = channels;
    clip->frames_ = samples.size() / std::size_t(channels);
    clip->format_ = Format::Float32;
    clip->float_ = std::move(samples);
    return clip;
}

// Neither looks in the cache nor records the source, so a clip taken straight from here keeps its
// samples in memory. Failures are logged and return null.
std::shared_ptr<AudioClip> AudioClip::loadFile(const std::filesystem::path& path) {
    const std::string where = path.string();
    std::string file;
    if (ContentFile::read(path, file) != ContentFile::Result::Ok) {
        Log::error("audio", "cannot open sound file " + where);
        return nullptr;
    }
    const std::vector<unsigned char> bytes(file.begin(), file.end());
    auto fail = [&](const std::string& why) -> std::shared_ptr<AudioClip> {
        Log::error("audio", "sound file " + where + ": " + why);
        return nullptr;
    };
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return fail("not a WAV file");

    int formatTag = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    bool haveFormat = false;
    const unsigned char* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const unsigned char* chunk = bytes.data() + pos;
        std::size_t size = le32(chunk + 4);
        std::size_t body = pos + 8;
        // Cannot wrap below zero, because the loop's condition guarantees that the 8-byte chunk
        // header fits.
        std::size_t available = bytes.size() - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (size < 16 || size > available) return fail("bad format chunk");
            formatTag = le16(chunk + 8);
            channels = le16(chunk + 10);
            rate = le32(chunk + 12);
            bits = le16(chunk + 22);
            if (formatTag == 0xFFFE) {
                if (size < 40) return fail("bad extensible format chunk");
                formatTag = le16(chunk + 8 + 24); // the sub-format GUID starts with the plain tag
            }
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            // Writers that stream sometimes leave the size unset: take what the file holds.
            dataSize = size > available ? available : size;
            // The scan ends at the sound data, so the format chunk has to come before it.
            break;
        }
        if (size > available) break;
        // Chunks are padded to an even length: one of 5 bytes is followed by a pad byte, and the
        // next starts 6 bytes after the body.
        pos = body + size + (size & 1);
    }
    if (!haveFormat) return fail("no format chunk");
    if (!data) return fail("no data chunk");
    if (channels != 1 && channels != 2) return fail(std::to_string(channels) + " channels (1 or 2 supported)");
    // Checked while rate is still unsigned, so a huge value is refused here and does not turn
    // negative in the int conversion below.
    if (rate < 1000 || rate > 384000) return fail("sample rate " + std::to_string(rate) + " out of range");

    const std::string name = path.stem().string();
    const std::size_t bytesPerSample = std::size_t(bits / 8);
    // The zero test protects the division below, and widths such as 12 bits are turned away.
    if ((formatTag != 1 && formatTag != 3) || bits % 8 != 0 || bytesPerSample == 0) return fail("unsupported encoding");
    // Rounds down to whole frames, which validShape demands. With 1003 bytes of 16-bit stereo, 501
    // samples become 250 frames, so count is 500.
    const std::size_t count = dataSize / bytesPerSample / std::size_t(channels) * std::size_t(channels);

    if (formatTag == 1 && bits == 16) {
        std::vector<std::int16_t> s(count);
        for (std::size_t i = 0; i < count; ++i) s[i] = std::int16_t(le16(data + 2 * i));
        return fromSamples(name, int(rate), channels, std::move(s));
    }
    if (formatTag == 1 && bits == 8) {
        std::vector<std::int16_t> s(count);
        // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and
        // 255 becomes 32512.
        for (std::size_t i = 0; i < count; ++i) s[i] = std::int16_t((int(data[i]) - 128) << 8);
        return fromSamples(name, int(rate), channels, std::move(s));
    }
    std::vector<float> s(count);
    if (formatTag == 1 && (bits == 24 || bits == 32)) {
        for (std::size_t i = 0; i < count; ++i) {
            const unsigned char* p = data + bytesPerSample * i;
            // A 24-bit sample goes into the upper three bytes, so its sign lands in the top bit
            // and one divisor, 2 to the power of 31, serves both widths. The bytes 00 00 40 in hex
            // give 0.5.
            std::int32_t v = bits == 24
                                 ? std::int32_t(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 24)
                                 : std::int32_t(le32(p));
            s[i] = float(double(v) / 2147483648.0);
        }
    } else if (formatTag == 3 && bits == 32) {
        for (std::size_t i = 0; i < count; ++i) {
            std::uint32_t u = le32(data + 4 * i);
            float f;
            std::memcpy(&f, &u, 4);
            s[i] = f == f ? f : 0.f; // a NaN would poison the whole mix
        }
    } else {
        return fail("unsupported encoding");
    }
    return fromSamples(name, int(rate), channels, std::move(s));
}

std::shared_ptr<AudioClip> AudioClip::load(std::string_view name) {
    ClipRegistry& r = registry();
    // A cached name needs no check, since only names that passed validName are stored. Failures
    // are not stored, so asking again searches and logs again.
    if (auto it = r.cache.find(name); it != r.cache.end()) return it->second;
    if (!validName(name)) {
        Log::error("audio", "refused sound name \"" + std::string(name) + "\"");
        return nullptr;
    }
    for (const auto& folder : searchPath()) {
        std::filesystem::path file = folder / (std::string(name) + ".wav");
        if (!ContentFile::exists(file)) continue;
        // The first folder that has the file decides: if it cannot be read, the result is null and
        // later folders are not tried.
        auto clip = loadFile(file);
        if (clip) {
            // Has to be set before releaseSamples, which does nothing for a clip without a source.
            clip->source_ = file;
            clip->releaseSamples();
            r.cache.emplace(std::string(name), clip);
        }
        return clip;
    }
    Log::error("audio", "no sound named \"" + std::string(name) + "\"");
    return nullptr;
}

// Clips already cached stay as they are; call clearCache as well if their names should be looked
// up in the new folders.
void AudioClip::setSearchPath(std::vector<std::filesystem::path> folders) { registry().searchPath = std::move(folders); }

std::vector<std::filesystem::path> AudioClip::searchPath() {
    const ClipRegistry& r = registry();
    if (r.searchPath) return *r.searchPath;
    // The generated folder comes first, so its file wins when both hold the same name.
    return {std::filesystem::path(GS_GENERATED_SOUNDS_DIR), Paths::contentDir() / "sounds"};
}

// Clips still held elsewhere live on, and loading such a name again makes a second clip.
void AudioClip::clearCache() { registry().cache.clear(); }

int AudioClip::unloadUnused() {
    auto& cache = registry().cache;
    // An entry only the cache itself holds is one nobody uses.
    return int(std::erase_if(cache, [](const auto& entry) { return entry.second.use_count() == 1; }));
}

AudioClip::~AudioClip() { dropAlBuffer(); }

void AudioClip::releaseSamples() const {
    // Without a file to read again, the samples here are the only copy and must stay.
    if (source_.empty()) return;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<std::int16_t>().swap(int16_);
    std::vector<float>().swap(float_);
}

void AudioClip::ensureSamples() const {
    if (source_.empty() || samplesResident() || frames_ == 0 || sourceLost_) return;
    auto again = loadFile(source_);
    if (!again || again->format_ != format_ || again->channels_ != channels_ || again->sampleRate_ != sampleRate_ ||
        again->frames_ != frames_) {
        // Rewritten or gone since it was checked: silence rather than a clip of another length.
        Log::error("audio", "clip " + name_ + ": " + source_.string() + " changed since it was loaded; it stays silent");
        // Remembered so that later calls return at once and do not read the file and log the error
        // again.
        sourceLost_ = true;
        return;
    }
    int16_ = std::move(again->int16_);
    float_ = std::move(again->float_);
}

// Empty for a clip stored as floats. The reference is to the clip's own vector, which a later
// alBuffer call may empty.
const std::vector<std::int16_t>& AudioClip::samples16() const {
    ensureSamples();
    return int16_;
}

const std::vector<float>& AudioClip::samplesFloat() const {
    ensureSamples();
    return float_;
}

// Makes the OpenAL buffer on first use and returns the same one afterwards. Zero means there is
// nothing to play through OpenAL: silent mode, no samples or a failed call. After a failure
// buffer_ is still 0, so the next call tries again.
unsigned AudioClip::alBuffer() const {
    if (buffer_ != 0 || AudioSystem::mode() == AudioMode::Silent) return buffer_;
    ensureSamples();
    ALenum format = 0;
    const void* data = nullptr;
    std::size_t bytes = 0;
    if (format_ == Format::Int16) {
        format = channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        data = int16_.data();
        bytes = int16_.size() * sizeof(std::int16_t);
    } else {
        format = channels_ == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32;
        data = float_.data();
        bytes = float_.size() * sizeof(float);
    }
    if (bytes == 0) return 0; // an empty clip has nothing to hear; it is timed in software
    // Clears an error left by earlier calls, so the checks below judge only these two.
    alGetError();
    ALuint b = 0;
    alGenBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR) return 0;
    alBufferData(b, format, data, ALsizei(bytes), ALsizei(sampleRate_));
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        Log::error("audio", "clip " + name_ + " could not be handed to the sound output");
        return 0;
    }
    buffer_ = b;
    AudioSystem::registerBuffer(this);
    releaseSamples(); // the output has its own copy now
    return buffer_;
}

// Does nothing when there is no buffer, so it can be called repeatedly. Sources must let go of the
// buffer first, because OpenAL refuses to delete one that is still attached.
void AudioClip::dropAlBuffer() const {
    if (buffer_ == 0) return;
    ALuint b = buffer_;
    alDeleteBuffers(1, &b);
    buffer_ = 0;
    AudioSystem::unregisterBuffer(this);
}

// An empty value, an empty string and the word "null" all clear the clip. A name that cannot be
// loaded also gives a null clip and still returns true; only a value of the wrong type is an
// error.
bool Codec<std::shared_ptr<AudioClip>>::set(std::shared_ptr<AudioClip>& out, const Value& v, std::string& err) {
    if (v.empty()) return out.reset(), true;
    if (!v.is<std::string>()) return err = "expected a sound name", false;
    const std::string& n = v.as<std::string>();
    out = n.empty() || n == "null" ? nullptr : AudioClip::load(n);
    return true;
}

// The same rules for JSON, except that the string "null" is looked up like other names; only a
// JSON null or an empty string clears the clip.
bool Codec<std::shared_ptr<AudioClip>>::load(std::shared_ptr<AudioClip>& out, const nlohmann::json& j, const LoadContext&,
                                             std::string& err) {
    if (j.is_null()) return out.reset(), true;
    if (!j.is_string()) return err = "expected a sound name, got " + codec::jsonTypeName(j), false;
    const std::string n = j.get<std::string>();
    out = n.empty() ? nullptr : AudioClip::load(n);
    return true;
}

} // namespace gs
