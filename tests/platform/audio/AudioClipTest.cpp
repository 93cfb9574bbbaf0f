// WAV decoding and finding clips by name.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioVoice.h"
#include "platform/core/Log.h"

namespace gs {
namespace {

namespace fs = std::filesystem;

// Appends the low byte first, as WAV files store numbers, whatever the byte order of the machine;
// bits above the sixteenth are dropped. 0x2000 is written as 00 20.
void put16(std::string& s, unsigned v) {
    s += char(v & 0xff);
    s += char(v >> 8 & 0xff);
}
// The low half goes first, so the four bytes run from lowest to highest.
void put32(std::string& s, std::uint32_t v) {
    put16(s, v & 0xffff);
    put16(s, v >> 16);
}

// A WAV file: format tag, channels, rate, bits and the raw data bytes.
std::string wav(int tag, int channels, int rate, int bits, const std::string& data, bool extraChunk = false) {
    std::string fmt;
    put16(fmt, unsigned(tag));
    put16(fmt, unsigned(channels));
    put32(fmt, std::uint32_t(rate));
    // Bytes per second, multiplied out before the division so that sample sizes below a byte
    // survive: 8000 Hz mono at 4 bits gives 4000.
    put32(fmt, std::uint32_t(rate * channels * bits / 8));
    put16(fmt, unsigned(channels * bits / 8));
    put16(fmt, unsigned(bits));
    std::string body = "WAVE";
    // The chunk's size says 3, but four bytes follow it: "abc" and a pad to an even offset. A
    // reader that skips only the stated 3 lands on the pad and misses "fmt ". The length 8 is
    // passed because the literal holds zero bytes.
    if (extraChunk) body += std::string("LIST") + std::string("\x03\0\0\0abc\0", 8); // odd size, padded
    body += "fmt ";
    put32(body, std::uint32_t(fmt.size()));
    body += fmt;
    body += "data";
    put32(body, std::uint32_t(data.size()));
    body += data;
    std::string file = "RIFF";
    // The RIFF size counts from "WAVE" on, so it is the file's length less 8.
    put32(file, std::uint32_t(body.size()));
    return file + body;
}

// Gives each test its own folders a and b on disk. The clip cache and the search path are shared
// by the whole process, so both are reset around each test.
class ClipFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's files.
        dir_ = fs::temp_directory_path() / ("gs_clip_test_" + std::to_string(::getpid()));
        fs::create_directories(dir_ / "a");
        fs::create_directories(dir_ / "b");
        AudioClip::clearCache();
        searchPath_ = AudioClip::searchPath();
    }
    void TearDown() override {
        AudioClip::setSearchPath(searchPath_); // keep tests independent of order
        AudioClip::clearCache();
        fs::remove_all(dir_);
    }
    fs::path write(const fs::path& rel, const std::string& bytes) {
        fs::path p = dir_ / rel;
        // The temporary stream closes at the end of this statement, so the bytes are written out
        // before a test loads the path.
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    fs::path dir_;
    std::vector<fs::path> searchPath_;
};

// Each layout encodes the same three values, silence, half scale and negative full scale, so one
// set of checks serves them all.
TEST_F(ClipFiles, DecodesEveryPcmLayout) {
    std::string d16, d8, d24, d32, dfloat;
    for (int v : {0, 16384, -32768}) put16(d16, unsigned(v) & 0xffff);
    // 8-bit samples are unsigned around 128: 0xc0 is (192 - 128) / 128 = 0.5 and 0x00 is -1. The
    // length is passed because the last byte is zero.
    d8 = std::string("\x80\xc0\x00", 3);
    for (int v : {0, 0x400000, -0x800000}) {
        d24 += char(v & 0xff);
        d24 += char(v >> 8 & 0xff);
        d24 += char(v >> 16 & 0xff);
    }
    // 64-bit values, since 0x80000000 does not fit a signed 32-bit int; the cast keeps the low 32
    // bits.
    for (std::int64_t v : {0LL, 0x40000000LL, -0x80000000LL}) put32(d32, std::uint32_t(v));
    for (float f : {0.f, 0.5f, -1.f}) {
        std::uint32_t u;
        std::memcpy(&u, &f, 4);
        put32(dfloat, u);
    }
    struct Case {
        const char* name;
        int tag, bits;
        std::string data;
        AudioClip::Format format;
    };
    for (const Case& c :
         {Case{"pcm16", 1, 16, d16, AudioClip::Format::Int16}, Case{"pcm8", 1, 8, d8, AudioClip::Format::Int16},
          Case{"pcm24", 1, 24, d24, AudioClip::Format::Float32}, Case{"pcm32", 1, 32, d32, AudioClip::Format::Float32},
          Case{"float", 3, 32, dfloat, AudioClip::Format::Float32}}) {
        SCOPED_TRACE(c.name);
        auto clip = AudioClip::loadFile(write(std::string(c.name) + ".wav", wav(c.tag, 1, 22050, c.bits, c.data, true)));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), c.name);
        EXPECT_EQ(clip->sampleRate(), 22050);
        EXPECT_EQ(clip->channels(), 1);
        EXPECT_EQ(clip->frames(), 3u);
        EXPECT_EQ(clip->format(), c.format);
        // Dividing by 32768 puts 16-bit clips on the scale of the float ones, so 16384 reads as
        // 0.5.
        std::vector<float> got;
        if (clip->format() == AudioClip::Format::Int16)
            for (auto s : clip->samples16()) got.push_back(float(s) / 32768.f);
        else
            got = clip->samplesFloat();
        ASSERT_EQ(got.size(), 3u);
        EXPECT_FLOAT_EQ(got[0], 0.f);
        EXPECT_FLOAT_EQ(got[1], 0.5f);
        EXPECT_FLOAT_EQ(got[2], -1.f);
    }

    // Three samples plus the first one again make four, which is two stereo frames: frames count
    // once for both channels.
    auto stereo = AudioClip::loadFile(write("st.wav", wav(1, 2, 44100, 16, d16 + d16.substr(0, 2))));
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_EQ(stereo->frames(), 2u);
    EXPECT_NEAR(stereo->length(), 2.0 / 44100, 1e-9);
}

TEST_F(ClipFiles, RefusesMalformedFiles) {
    std::string ok = wav(1, 1, 8000, 16, std::string(8, '\0'));
    // 12 bytes of RIFF header and 24 of fmt chunk make 36, so the file ends just before "data".
    std::string noData = ok.substr(0, 36);
    std::string badFmt = ok;
    // Offset 16 is the low byte of the fmt chunk's size, after the 12-byte header and the four
    // letters "fmt ".
    badFmt[16] = 4; // fmt chunk claims 4 bytes
    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const Case& c :
         {Case{"empty", ""}, Case{"text", "hello, not a sound"}, Case{"nodata", noData}, Case{"badfmt", badFmt},
          Case{"threech", wav(1, 3, 8000, 16, std::string(12, '\0'))}, Case{"adpcm", wav(2, 1, 8000, 4, std::string(8, '\0'))},
          Case{"zerorate", wav(1, 1, 0, 16, std::string(8, '\0'))}}) {
        SCOPED_TRACE(c.name);
        // The log keeps lines from earlier cases, so the count is taken before each load and must
        // grow by exactly one.
        std::size_t errors = Log::countContaining("sound file");
        EXPECT_FALSE(AudioClip::loadFile(write(std::string(c.name) + ".wav", c.bytes)));
        EXPECT_EQ(Log::countContaining("sound file"), errors + 1);
    }
    EXPECT_FALSE(AudioClip::loadFile(dir_ / "missing.wav"));

    // A truncated data chunk keeps the whole frames that are there.
    std::string cut = ok.substr(0, ok.size() - 3);
    // Of the 8 data bytes the header promises, 5 are left: two 16-bit frames and an odd byte,
    // which is dropped.
    auto clip = AudioClip::loadFile(write("cut.wav", cut));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames(), 2u);
}

TEST_F(ClipFiles, LoadsByNameFromTheFirstFolderThatHasItAndShares) {
    // The files differ in length so that the frame count tells which was loaded: 1 for a/shot, 2
    // for b/shot, 3 for groan.
    write("a/shot.wav", wav(1, 1, 8000, 16, std::string(2, '\0')));
    write("b/shot.wav", wav(1, 1, 8000, 16, std::string(4, '\0')));
    write("b/groan.wav", wav(1, 1, 8000, 16, std::string(6, '\0')));
    AudioClip::setSearchPath({dir_ / "a", dir_ / "b"});

    auto shot = AudioClip::load("shot");
    ASSERT_TRUE(shot);
    EXPECT_EQ(shot->frames(), 1u);
    EXPECT_EQ(AudioClip::load("shot"), shot);
    ASSERT_TRUE(AudioClip::load("groan"));
    EXPECT_EQ(AudioClip::load("groan")->frames(), 3u);
    EXPECT_FALSE(AudioClip::load("nothing"));

    // "../a/shot" would reach a real file from either folder, so it must be refused for its form
    // and not because nothing is there.
    for (const char* bad : {"../a/shot", "a/shot", ".hidden", "", "shot wav", "/etc/passwd"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(AudioClip::load(bad));
    }
}

// A clip found by name keeps its samples only while something needs them: reading them, or
// an output that must be given them again after reopening, decodes the file anew, and the clip
// sounds as it did. A file rewritten at another length meanwhile stays silent, with a log line.
TEST_F(ClipFiles, ClipsByNameKeepTheirSamplesOnlyWhileNeeded) {
    std::string data;
    for (int i = 0; i < 4800; ++i) put16(data, 0x2000); // a quarter of full scale, 0.1 s
    write("a/hum.wav", wav(1, 1, 48000, 16, data));
    AudioClip::setSearchPath({dir_ / "a"});
    auto hum = AudioClip::load("hum");
    ASSERT_TRUE(hum);
    EXPECT_EQ(hum->frames(), 4800u);
    EXPECT_FALSE(hum->samplesResident()) << "not needed until it plays";
    ASSERT_EQ(hum->samples16().size(), 4800u);
    EXPECT_EQ(hum->samples16()[4799], 0x2000);

    // Plays the clip on a new voice for one game frame and returns the loudest sample. The voice
    // is gone on return, so no voice holds the clip between calls.
    auto heard = [&] {
        AudioVoice v;
        v.setClip(hum);
        v.play();
        AudioSystem::update(1.f / 60.f);
        double peak = 0;
        for (float x : AudioSystem::lastRendered()) peak = std::max(peak, double(std::abs(x)));
        return peak;
    };
    ASSERT_TRUE(AudioSystem::open(AudioMode::Loopback, 48000));
    AudioListener::setVolume(1.f);
    const double first = heard();
    EXPECT_GT(first, 0.1);
    EXPECT_FALSE(hum->samplesResident()) << "the output holds its own copy";
    AudioSystem::close();
    ASSERT_TRUE(AudioSystem::open(AudioMode::Loopback, 48000));
    EXPECT_NEAR(heard(), first, 1e-6) << "given to the reopened output from the file";

    // Five frames now stand where 4800 were. The output is reopened next because its own copy
    // would otherwise still play and the file would not be read again.
    write("a/hum.wav", wav(1, 1, 48000, 16, std::string(10, '\0')));
    AudioSystem::close();
    ASSERT_TRUE(AudioSystem::open(AudioMode::Loopback, 48000));
    const auto logged = Log::countContaining("changed since it was loaded");
    EXPECT_EQ(heard(), 0.0);
    EXPECT_EQ(Log::countContaining("changed since it was loaded"), logged + 1);
    EXPECT_EQ(hum->frames(), 4800u) << "its length, which game logic times, stays";
    AudioSystem::close();
}

TEST(AudioClipTest, RejectsImpossibleShapes) {
    // Six samples divide evenly by three, so only the channel count can be the reason to refuse.
    // Below, five samples cannot fill stereo frames, and then 10 Hz is the rate at fault.
    EXPECT_FALSE(AudioClip::fromSamples("x", 44100, 3, std::vector<float>(6)));
    EXPECT_FALSE(AudioClip::fromSamples("x", 44100, 2, std::vector<std::int16_t>(5)));
    EXPECT_FALSE(AudioClip::fromSamples("x", 10, 1, std::vector<float>(5)));
    auto clip = AudioClip::fromSamples("x", 48000, 2, std::vector<float>(96000));
    ASSERT_TRUE(clip);
    // 96000 samples over 2 channels are 48000 frames, one second at 48000 Hz.
    EXPECT_FLOAT_EQ(clip->length(), 1.f);
}

} // namespace
} // namespace gs
