#pragma once
// A parsed sound description (content/sounds/*.txt). The format is described in
// content/sounds/README.md; this is its in-memory form.

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace soundgen {

// A description error with the line it was found on.
struct SpecError : std::runtime_error {
    SpecError(int line, const std::string& what) : std::runtime_error(what), line(line) {}
    int line;
};

enum class Wave { Sine, Triangle, Saw, Square, Pulse, Voice };
enum class NoiseColor { White, Pink, Brown };
enum class FilterKind { LowPass, HighPass, BandPass, Notch, Peak };

struct Filter {
    FilterKind kind = FilterKind::LowPass;
    double freq = 1000, q = 0.7071, gainDb = 0;
    // Exponential glides of the cutoff: to each frequency (Hz) over its time (s), in turn,
    // starting after `delay`.
    std::vector<std::pair<double, double>> path;
    double delay = 0;
    double lfoRate = 0, lfoOctaves = 0;
    double wanderRate = 0, wanderOctaves = 0;
    double follow = 0; // cutoff follows the note's pitch: 1 tracks it fully
    int poles = 2;
};

struct Vowel {
    double f[4], bw[4], gainDb[4];
};

struct Formant {
    std::vector<Vowel> vowels;
    double time = 0;  // morph through the vowels over this long (0: the note's length)
    double size = 1;  // vocal-tract length: 1.2 sounds bigger and lower
    double width = 1; // bandwidth factor
};

struct Envelope {
    enum class Type { Adsr, Perc, Exp, Points } type = Type::Adsr;
    double a = 0, d = 0, s = 1, r = 0;
    std::vector<std::pair<double, double>> points;
};

struct Distortion {
    double drive = 1, mix = 1, asym = 0;
};

struct AmpMod {
    enum class Shape { Sine, Square, Random } shape = Shape::Sine;
    double rate = 5, depth = 0.5;
};

struct Delay {
    double time = 0.25, feedback = 0.3, mix = 0.3, lowpass = 0;
    bool pingpong = false;
};

struct Reverb {
    double rt60 = 1.5, mix = 0.25, size = 1, damp = 6000, predelay = 0, width = 1;
};

struct Compressor {
    double threshold = -12, ratio = 4, attack = 0.002, release = 0.1;
};

// Brick-wall limiter with a short look-ahead: peaks above the threshold are held down
// smoothly, so that normalising afterwards lifts the body of a sound, not one spike.
struct Limiter {
    double threshold = -6, release = 0.05, lookahead = 0.0015;
};

struct Gain {
    double db = 0;
};

struct Width {
    double width = 1;
};

struct Reverse {};

using Processor =
    std::variant<Filter, Formant, Envelope, Distortion, AmpMod, Delay, Reverb, Compressor, Limiter, Gain, Width, Reverse>;

struct Source {
    enum class Kind { None, Osc, Noise, Crackle, Fm, Modes, Impulse } kind = Kind::None;
    Wave wave = Wave::Sine;
    NoiseColor color = NoiseColor::White;
    double detune = 0; // cents
    int unison = 1;
    double spread = 0; // cents across the unison voices
    double pulseWidth = 0.5;
    double density = 100;                                      // crackle impulses per second
    double ratio = 1, index = 1, indexDecay = 0, feedback = 0; // fm
    std::vector<double> modes;                                 // frequency ratios
    double modeDecay = 0.3;
};

struct PitchMod {
    enum class Type { Sweep, Vibrato, Jitter } type = PitchMod::Type::Sweep;
    double amount = 1; // sweep: ratio; vibrato, jitter: cents
    double time = 0;   // sweep: duration; vibrato, jitter: rate in Hz
    double delay = 0;
    bool linear = false;
};

struct NoteEvent {
    double beat = 0, beats = 1;
    std::vector<double> freqs; // empty: the layer's pitch
    double velocity = 1;
};

struct Layer {
    std::string name;
    int line = 0;
    double gainDb = 0, pan = 0;
    double at = 0, dur = -1, pitch = 440;
    int repeat = 1;
    double every = 0;
    std::vector<NoteEvent> notes;
    double patternBeats = 0;
    int heldNote = -1; // the note a "-" extends, while parsing
    double gate = 1;
    double humanTime = 0, humanGainDb = 0, humanCents = 0;
    Source source;
    std::vector<PitchMod> pitchMods;
    std::vector<Processor> chain; // per note
    std::vector<Processor> fx;    // on the layer's mix
};

struct SoundDescription {
    std::string name;
    double length = 0;
    bool loop = false;
    double fade = 0.05;
    int channels = 1;
    int rate = 44100;
    double peakDb = -1;
    unsigned long long seed = 1;
    double tempo = 120;
    std::vector<Processor> master;
    std::vector<Layer> layers;

    // Throws SpecError.
    static SoundDescription parse(const std::string& text, const std::string& name);
};

double noteFrequency(const std::string& token); // "A4" -> 440; 0 when not a note name

} // namespace soundgen
