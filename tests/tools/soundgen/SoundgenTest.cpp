// The sound generator: descriptions parse with useful errors, render what they say, and the
// shipped set comes out the same every time, audible, unclipped, and seamless where it loops.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Renderer.h"
#include "SoundDescription.h"
#include "platform/audio/AudioClip.h"

namespace {

namespace fs = std::filesystem;
using namespace soundgen;

// Binary mode keeps the bytes as they are on disk, which the byte for byte comparison needs. A
// file that cannot be opened gives an empty string, so callers check for that.
std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The largest absolute sample over all channels, as a linear amplitude; 0 for audio without
// samples.
double peakOf(const Audio& a) {
    double p = 0;
    for (float s : a.samples) p = std::max(p, double(std::abs(s)));
    return p;
}

TEST(SoundSpecTest, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        int line;
        // Only a fragment of the message, so the wording around it is free to change.
        const char* says;
    };
    const Case cases[] = {
        {"length 1\nlayer\n  osc sine\n  lp -5\n", 4, "cutoff"},
        {"length 1\nlayer\n  osc sine\n  frobnicate 3\n", 4, "unknown processor"},
        {"length 1\nlayer\n  osc wobble\n", 3, "unknown wave"},
        {"length 1\nlayer\n  osc sine\n  noise white\n", 4, "one source"},
        {"length 1\nlayer a\n  gain -3\n", 2, "no source"},
        {"length 1\nlayer\n  noise pink\n  reverb 2 0.3\n", 4, "fx reverb"},
        {"length 1\nlayer\n  osc sine\n  notes 1 - A2\n", 4, "holds"},
        {"length 1\nlayer\n  osc sine\n  notes 1 H2\n", 4, "not a note"},
        {"length 1\nlayer\n  osc sine\n  env adsr 0.1 0.1 0.5\n", 4, "release"},
        {"length 1\nlayer\n  osc sine\n  env points 0.5 1 0.2 0\n", 4, "back in time"},
        {"length 1\nlayer\n  osc sine\n  formant a y\n", 4, "unknown vowel"},
        {"channels 3\nlayer\n  osc sine\n", 1, "channels"},
        {"layer\n  osc sine\n", 1, "no length"},
        {"length 1\n", 1, "no layers"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            // This has to throw. The failure recorded after it does not end the test, so the
            // remaining cases still run.
            SoundDescription::parse(c.text, "t");
            ADD_FAILURE() << "parsed";
        } catch (const SpecError& e) {
            EXPECT_EQ(e.line, c.line) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

TEST(SoundSpecTest, NotesAndCommentsParse) {
    // A4 is the reference and each octave down halves it: A2 is 440 / 4 = 110. C4 lies nine
    // semitones below A4, 440 * 2^(-9/12) = 261.6256.
    EXPECT_NEAR(noteFrequency("A4"), 440.0, 1e-9);
    EXPECT_NEAR(noteFrequency("A2"), 110.0, 1e-9);
    EXPECT_NEAR(noteFrequency("C#4"), noteFrequency("Db4"), 1e-9);
    EXPECT_NEAR(noteFrequency("C4"), 261.6256, 1e-3);
    // Zero stands for text that is not a note, here an unknown letter and a missing octave.
    EXPECT_EQ(noteFrequency("X4"), 0);
    EXPECT_EQ(noteFrequency("A"), 0);

    // The first pattern counts in whole beats: a chord at 0 that "-" holds for a second beat, a
    // rest at 2, an unpitched hit of velocity 0.5 at 3. The second pattern goes on from beat 4 in
    // half beats, and "|" takes no time, so its notes fall at 4 and 4.5. The whole ends at beat 5,
    // which is 5 s at tempo 60.
    SoundDescription s = SoundDescription::parse("# a comment\ntempo 60 # one beat a second\nlayer\n  osc saw\n"
                                                 "  notes 1 A2+C#3 - . x:0.5\n  notes 0.5 E3 | E3\n",
                                                 "t");
    ASSERT_EQ(s.layers.size(), 1u);
    const Layer& l = s.layers[0];
    ASSERT_EQ(l.notes.size(), 4u);
    EXPECT_EQ(l.notes[0].freqs.size(), 2u);
    EXPECT_DOUBLE_EQ(l.notes[0].beats, 2);
    EXPECT_DOUBLE_EQ(l.notes[1].beat, 3);
    EXPECT_DOUBLE_EQ(l.notes[1].velocity, 0.5);
    EXPECT_TRUE(l.notes[1].freqs.empty());
    EXPECT_DOUBLE_EQ(l.notes[3].beat, 4.5);
    EXPECT_DOUBLE_EQ(s.length, 5); // the pattern's length when none is given
}

TEST(RendererTest, RendersWhatTheDescriptionSays) {
    // A 441 Hz sine for 0.5 s: 441 cycles a second, normalised to -6 dBFS, with the silent
    // rest of its second trimmed.
    Audio tone = render(SoundDescription::parse("length 1\npeak -6\nlayer\n  osc sine\n  pitch 441\n  dur 0.5\n", "t"));
    EXPECT_EQ(tone.channels, 1);
    // The trimmed end may lie slightly after the tone's 0.5 s, but nowhere near the full second
    // asked for.
    EXPECT_GT(tone.seconds(), 0.5);
    EXPECT_LT(tone.seconds(), 0.56);
    // -6 dB is an amplitude of 10^(-6/20), about 0.501.
    EXPECT_NEAR(peakOf(tone), std::pow(10.0, -6.0 / 20), 1e-3);
    // A sine crosses zero upwards once a cycle. Only the first 0.4 s are counted, clear of the
    // tone's end: 0.4 * 441 = 176.4, so 176 or 177 crossings pass.
    int rising = 0;
    for (std::size_t i = 1; i < std::size_t(0.4 * tone.rate); ++i)
        if (tone.samples[i - 1] < 0 && tone.samples[i] >= 0) ++rising;
    EXPECT_NEAR(rising, 0.4 * 441, 1);

    // Clicks on a pattern land on their beats: 120 bpm, a click every half beat from 0.1 s.
    Audio clicks = render(SoundDescription::parse("tempo 120\nlength 1\nlayer\n  at 0.1\n  notes 0.5 x x . x\n"
                                                  "  impulse\n",
                                                  "t"));
    // Half a beat at 120 bpm is 0.25 s, so the four slots start at 0.10, 0.35, 0.60 and 0.85 s,
    // and the third is a rest. Each click may pass the threshold in one sample only, or the count
    // of three would not hold.
    std::vector<double> at;
    for (std::size_t i = 0; i < clicks.samples.size(); ++i)
        if (std::abs(clicks.samples[i]) > 0.5) at.push_back(double(i) / clicks.rate);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 0.10, 1e-4);
    EXPECT_NEAR(at[1], 0.35, 1e-4);
    EXPECT_NEAR(at[2], 0.85, 1e-4);

    // Loops are exactly their length, in the asked channels, even when their notes ring on.
    Audio loop = render(SoundDescription::parse("length 0.5\nloop\nchannels 2\nlayer\n  noise pink\n  env perc 0 0.8\n"
                                                "  repeat 2 0.25\n",
                                                "t"));
    EXPECT_EQ(loop.channels, 2);
    // Samples are interleaved, so the vector holds channels * seconds * rate entries.
    EXPECT_EQ(loop.samples.size(), std::size_t(2 * 0.5 * loop.rate));

    // The two cuts of -400 leave next to no signal to bring up to a peak level; such a description
    // has to be refused with an error.
    EXPECT_THROW(
        render(SoundDescription::parse("length 1\nlayer\n  osc sine\n  gain -400\n  env perc 0 0.1\n  boost -400\n", "t")),
        SpecError);
}

// Runs the generator over every shipped description, as the build does.
fs::path generate(const fs::path& out) {
    // Files left from an earlier run must not pass for fresh output.
    fs::remove_all(out);
    // The paths are quoted for the shell because they may hold spaces. Only the normal output is
    // discarded; error messages still reach the test log.
    std::string cmd =
        std::string("\"") + GS_SOUNDGEN_EXE + "\" --out \"" + out.string() + "\" \"" + GS_SOUND_DESCRIPTIONS + "\" > /dev/null";
    // An ASSERT would not compile here, since it returns without a value and this function returns
    // a path.
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return out;
}

// The generator runs once for the whole suite and the tests share its output in first_, which they
// only read. The repeat test renders a second set into a folder beside it.
class ShippedSounds : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The process id keeps test processes that run side by side out of each other's folders.
        root_ = fs::temp_directory_path() / ("gs_soundgen_test_" + std::to_string(::getpid()));
        first_ = generate(root_ / "a");
    }
    static void TearDownTestSuite() { fs::remove_all(root_); }
    // Sorted, because a directory is listed in no particular order; the checks then run in the
    // same order each time.
    static std::vector<fs::path> descriptions() {
        std::vector<fs::path> d;
        for (const auto& e : fs::directory_iterator(GS_SOUND_DESCRIPTIONS))
            if (e.path().extension() == ".txt") d.push_back(e.path());
        std::sort(d.begin(), d.end());
        return d;
    }
    static inline fs::path root_, first_;
};

TEST_F(ShippedSounds, ComeOutByteForByteTheSameEveryRun) {
    fs::path second = generate(root_ / "b");
    for (const fs::path& d : descriptions()) {
        std::string name = d.stem().string() + ".wav";
        SCOPED_TRACE(name);
        std::string a = readFile(first_ / name), b = readFile(second / name);
        // Two missing files would both read as empty and compare equal.
        ASSERT_FALSE(a.empty());
        // A plain truth check keeps the binary contents out of the failure message.
        EXPECT_TRUE(a == b);
    }
}

TEST_F(ShippedSounds, AreAudibleUnclippedAndLoopWithoutASeam) {
    const auto list = descriptions();
    // Without a lower limit, a folder with no descriptions would pass with nothing checked.
    EXPECT_GE(list.size(), 40u);
    for (const fs::path& d : list) {
        const std::string name = d.stem().string();
        SCOPED_TRACE(name);
        auto clip = gs::AudioClip::loadFile(first_ / (name + ".wav"));
        ASSERT_TRUE(clip);
        const auto& s = clip->samples16();
        ASSERT_FALSE(s.empty());
        EXPECT_GT(clip->length(), 0.03f);
        EXPECT_LT(clip->length(), 30.f);

        int peak = 0;
        double energy = 0;
        for (auto v : s) {
            // Widened to int before abs(), so that -32768 gives 32768, which 16 bits cannot hold.
            peak = std::max(peak, std::abs(int(v)));
            energy += double(v) * v;
        }
        // Decibels against a full scale of 32768: the expected peak of -1 dB is a sample of about
        // 29205, and the -40 dB limit an average level of about 328.
        double peakDb = 20 * std::log10(peak / 32768.0);
        double rmsDb = 20 * std::log10(std::sqrt(energy / double(s.size())) / 32768.0);
        EXPECT_LT(peak, 32767) << "clipped";
        EXPECT_NEAR(peakDb, -1.0, 0.2);
        EXPECT_GT(rmsDb, -40.0) << "nearly silent";

        if (SoundDescription::parse(readFile(d), name).loop) {
            // The step from the last frame back to the first is no rougher than the clip's own
            // roughest steps.
            const std::size_t c = std::size_t(clip->channels()), n = clip->frames();
            std::vector<int> steps;
            int seam = 0;
            for (std::size_t ch = 0; ch < c; ++ch) {
                seam = std::max(seam, std::abs(s[ch] - s[(n - 1) * c + ch]));
                for (std::size_t i = 1; i < n; ++i) steps.push_back(std::abs(s[i * c + ch] - s[(i - 1) * c + ch]));
            }
            // The 99.9th percentile, so that a few extreme steps do not set the limit: of 88200
            // steps it takes index 88111, with 88 ranked above it.
            std::size_t k = steps.size() * 999 / 1000;
            // Puts just the k-th smallest step in its place, which is cheaper than sorting them
            // all.
            std::nth_element(steps.begin(), steps.begin() + long(k), steps.end());
            // The floor of 30, about a thousandth of full scale, keeps very smooth clips from
            // failing over a tiny step.
            EXPECT_LE(seam, std::max(steps[k], 30)) << "audible seam";
        }
    }
}

} // namespace
