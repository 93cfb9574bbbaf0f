/*
 * Turns a sound description into finished samples, and packs such samples into a 16-bit WAV image.
 * The render starts from an empty stereo mix to which the layers are added one after another; the
 * master processors, DC removal, loop cut or tail trim, and peak scaling then run on the sum.
 * Within a layer, notes become triggers, a trigger's frequencies are generated into separate mono
 * buffers, and these go through the layer's chain before being panned into its stereo bus for the
 * effects. Processors change their buffers in place, so their order matters. Random values come
 * from generators seeded from the description, so adding, removing or reordering a draw changes
 * the sound that follows it.
 */
#include "Renderer.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <optional>
#include <type_traits>
#include <variant>

#include "Dsp.h"

namespace soundgen {
namespace {

using Buffer = std::vector<float>;
// Stands for "never ends": a note without a duration, or an envelope that does not come down to
// zero.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Handed to processors along with the buffer. For a note's chain, dur is the note length; for
// layer effects and the master it is the whole render length, with follow at 1.
struct Ctx {
    double sr = 44100;
    double dur = kInf;      // note length (release starts after it)
    double follow = 1;      // note pitch ÷ layer pitch, for cutoffs that track the note
    std::uint64_t seed = 1; // for processors that need randomness
};

// ---- envelopes ---------------------------------------------------------------------------

// Exponential-looking fall from 1 at x = 0 to exactly 0 at x = 1.
double fall(double x, double steep) {
    // Subtracting e and dividing by 1 - e stretches the curve so that it lands on 0 instead of
    // stopping at exp(-steep). With steep = 5 and x = 0.5 this gives (0.0821 - 0.0067) / 0.9933,
    // about 0.076. A steep of 0 would divide by zero.
    if (x >= 1) return 0;
    double e = std::exp(-steep);
    return (std::exp(-steep * x) - e) / (1 - e);
}

// Linear rise to 1, then a fall to the sustain level e.s, which holds from then on. Zero a or d is
// fine: the matching test fails for t >= 0, so the division is not reached.
double envAttackDecay(const Envelope& e, double t) {
    if (t < e.a) return t / e.a;
    t -= e.a;
    if (t < e.d) return e.s + (1 - e.s) * fall(t / e.d, 5);
    return e.s;
}

// Level at t seconds after the note's start. Only Adsr looks at dur; the other shapes run their
// course however long the note is held.
double envValue(const Envelope& e, double t, double dur) {
    switch (e.type) {
        case Envelope::Type::Adsr: {
            if (t < dur) return envAttackDecay(e, t);
            if (e.r <= 0) return 0;
            // The release starts from the level reached at dur, not from the sustain level, so a
            // note let go in mid-attack does not jump. With a = 0.1 and dur = 0.05 it falls from
            // 0.5.
            return envAttackDecay(e, dur) * fall((t - dur) / e.r, 5);
        }
        case Envelope::Type::Perc:
            if (t < e.a) return t / e.a;
            // exp(-6.9) is about 0.001, so the curve drops roughly 60 dB over e.d before it meets
            // zero.
            return fall((t - e.a) / e.d, 6.9);
        case Envelope::Type::Exp:
            if (t < e.a) return t / e.a;
            // Here e.d is a time constant, not a length: the level is 0.37 after one e.d and never
            // quite reaches zero, which is why envEnd has to pick an end for it.
            return std::exp(-(t - e.a) / e.d);
        case Envelope::Type::Points: {
            const auto& p = e.points;
            // Needs at least one point, in order of time. The first value holds before the first
            // point and the last value after the last.
            if (t <= p.front().first) return p.front().second;
            for (std::size_t i = 1; i < p.size(); ++i) {
                // Two points at the same time make a step: exactly at that time the earlier
                // point's value is returned, and just after it the next segment starts from the
                // later one.
                if (t <= p[i].first) {
                    double span = p[i].first - p[i - 1].first;
                    double x = span > 0 ? (t - p[i - 1].first) / span : 1;
                    return p[i - 1].second + (p[i].second - p[i - 1].second) * x;
                }
            }
            return p.back().second;
        }
    }
    return 1;
}

// Time from the note's start at which the envelope has become silent. An Adsr on an endless note
// gives infinity, since its release never begins.
double envEnd(const Envelope& e, double dur) {
    switch (e.type) {
        case Envelope::Type::Adsr: return dur + e.r;
        case Envelope::Type::Perc: return e.a + e.d;
        // exp(-9.2) is about 0.0001, so the note is dropped once it is 80 dB down.
        case Envelope::Type::Exp: return e.a + 9.2 * e.d;
        // Points that finish on a non-zero value hold it forever, so they cannot end the note.
        case Envelope::Type::Points: return e.points.back().second == 0 ? e.points.back().first : kInf;
    }
    return kInf;
}

// ---- sources -----------------------------------------------------------------------------

class PitchTrack {
public:
    // Keeps a reference to mods, so the list must outlive the track. One seed is drawn per Jitter,
    // before the source draws anything of its own, so adding a Jitter also changes the noise or
    // start phases of the same note.
    PitchTrack(const std::vector<PitchMod>& mods, double sr, Rng& rng) : mods_(mods), sr_(sr) {
        for (const PitchMod& m : mods_)
            if (m.type == PitchMod::Type::Jitter) jitter_.emplace_back(rng.next(), m.time, sr);
    }
    // Frequency factor at sample i (call once per sample, in order). Worked out every 16
    // samples: a third of a millisecond is far finer than any glide or vibrato needs.
    double next(std::size_t i) {
        if (mods_.empty()) return 1.0;
        // Between updates the jitter generators still advance one step per sample, so that they
        // keep pace with the sound; only the factor is held.
        if (i % 16 != 0) {
            for (SmoothRandom& j : jitter_) j.next();
            return factor_;
        }
        double t = double(i) / sr_;
        double cents = 0, ratio = 1;
        std::size_t j = 0;
        for (const PitchMod& m : mods_) {
            switch (m.type) {
                case PitchMod::Type::Sweep: {
                    // x is the share of the sweep completed, held at 0 until the delay is over and
                    // at 1 after the end. A sweep with no time jumps to its target just after the
                    // delay.
                    double x = t <= m.delay ? 0 : m.time <= 0 ? 1 : std::min(1.0, (t - m.delay) / m.time);
                    // The linear form moves the factor in equal steps, the other in equal musical
                    // intervals. Half way to an amount of 4, linear gives 2.5 and the other gives
                    // 2, one octave out of two.
                    ratio *= m.linear ? 1 + (m.amount - 1) * x : std::pow(m.amount, x);
                    break;
                }
                case PitchMod::Type::Vibrato:
                    if (t > m.delay) {
                        // Depth grows over the first 0.2 s and the sine starts from zero at the
                        // delay, so the pitch does not jump when vibrato sets in. m.time is used
                        // as a rate in cycles per second here.
                        double fadeIn = std::min(1.0, (t - m.delay) / 0.2);
                        cents += m.amount * fadeIn * std::sin(2 * kPi * m.time * (t - m.delay));
                    }
                    break;
                case PitchMod::Type::Jitter: {
                    // The generator is read even before the delay is over. Both the step and j++
                    // must happen for each Jitter, or a later one would read its neighbour's
                    // generator.
                    double v = jitter_[j++].next();
                    if (t >= m.delay) cents += m.amount * v;
                    break;
                }
            }
        }
        // Sweeps multiply and cents add, then the two combine, with 1200 cents to the octave. The
        // power is skipped when there is no cents offset.
        factor_ = cents != 0 ? ratio * std::pow(2.0, cents / 1200.0) : ratio;
        return factor_;
    }

private:
    double factor_ = 1;
    const std::vector<PitchMod>& mods_;
    double sr_;
    std::vector<SmoothRandom> jitter_;
};

// One sample of a wave at phase p, in cycles from 0 up to 1. dt is the phase step per sample,
// which tells polyBlep how wide to smooth a jump. Sine and triangle have no jumps and need no
// smoothing.
double oscSample(Wave w, double p, double dt, double width) {
    switch (w) {
        case Wave::Sine: return sinCycle(p);
        case Wave::Triangle: return 4 * std::abs(p - 0.5) - 1;
        case Wave::Saw: return 2 * p - 1 - polyBlep(p, dt);
        case Wave::Square: {
            double v = p < 0.5 ? 1 : -1;
            // The wave steps up at p = 0 and down at p = 0.5. Shifting the phase by half a cycle
            // puts the downward step at the wrap point, where polyBlep expects a jump; the
            // opposite signs match the opposite directions.
            return v + polyBlep(p, dt) - polyBlep(std::fmod(p + 0.5, 1.0), dt);
        }
        case Wave::Pulse: {
            double v = p < width ? 1 : -1;
            // As for the square, but the falling step sits at width: there p + 1 - width is 1,
            // which fmod turns into 0.
            return v + polyBlep(p, dt) - polyBlep(std::fmod(p + 1 - width, 1.0), dt);
        }
        case Wave::Voice: {
            // Derivative of a Rosenberg glottal pulse: a gentle rise, then the sharp closure that
            // gives voices their buzz; closed for the last part of each period.
            const double rise = 0.4, close = 0.16;
            double v;
            if (p < rise)
                v = 0.5 * kPi / rise * sinCycle(0.5 * p / rise);
            else if (p < rise + close)
                v = -kPi / (2 * close) * sinCycle(0.25 * (p - rise) / close);
            else
                v = 0;
            // Scales by the largest slope, the one at closure, so the closure reaches -1. The rise
            // then peaks at 0.16 / 0.4 = 0.4.
            v /= kPi / (2 * close);
            // Phase counted from the closure at 0.56 and wrapped into 0 to 1, so the step falls on
            // polyBlep's wrap point. At p = 0.5, just before the closure, q is 0.94.
            double q = p - (rise + close);
            if (q < 0) q += 1;
            return v + polyBlep(q, dt); // the closure is a step from -1 back to 0
        }
    }
    return 0;
}

// Fills out with the raw source at the given pitch. The caller must pass a zeroed buffer, because
// None writes nothing and Impulse writes only the first sample. Pitch movement affects Osc, Fm and
// Modes; the other kinds do not ask the track for a factor.
void generate(const Layer& layer, double freq, Rng& rng, Buffer& out, double sr) {
    const Source& s = layer.source;
    const std::size_t n = out.size();
    PitchTrack pitch(layer.pitchMods, sr, rng);
    switch (s.kind) {
        case Source::Kind::None: break;
        case Source::Kind::Osc: {
            const int voices = s.unison;
            std::vector<double> phase(static_cast<std::size_t>(voices)), factor(static_cast<std::size_t>(voices));
            for (int v = 0; v < voices; ++v) {
                // Spaces the voices evenly around the detune. Three voices with a spread of 20 sit
                // at -10, 0 and +10 cents. The test for more than one voice also avoids dividing
                // by zero.
                double c = s.detune + (voices > 1 ? s.spread * (double(v) / (voices - 1) - 0.5) : 0);
                factor[std::size_t(v)] = std::pow(2.0, c / 1200.0);
                // Random start phases keep several voices from piling up into one loud attack. A
                // single voice starts at 0 and draws nothing.
                phase[std::size_t(v)] = voices > 1 ? rng.uniform() : 0;
            }
            // Detuned voices add in power rather than in amplitude, so the square root keeps
            // loudness about level: four voices are scaled by 0.5.
            const double norm = 1.0 / std::sqrt(double(voices));
            for (std::size_t i = 0; i < n; ++i) {
                double f = freq * pitch.next(i);
                double sum = 0;
                for (std::size_t v = 0; v < phase.size(); ++v) {
                    // The cap keeps a voice below half the sample rate, so a very high pitch
                    // sticks there instead of folding back. It also keeps the step under one
                    // cycle, which lets the single subtraction below wrap the phase.
                    double dt = std::min(0.49, f * factor[v] / sr);
                    sum += oscSample(s.wave, phase[v], dt, s.pulseWidth);
                    phase[v] += dt;
                    if (phase[v] >= 1) phase[v] -= 1;
                }
                out[i] = float(sum * norm);
            }
            break;
        }
        case Source::Kind::Noise: {
            // Pink noise sums three leaky averages of the same white noise, one slow, one medium
            // and one quick, to approximate its falling spectrum. The state carries over between
            // samples, so the filters start from rest in each note.
            double b0 = 0, b1 = 0, b2 = 0, brown = 0;
            for (std::size_t i = 0; i < n; ++i) {
                double w = rng.bipolar();
                double v = w;
                if (s.color == NoiseColor::Pink) {
                    b0 = 0.99765 * b0 + w * 0.0990460;
                    b1 = 0.96300 * b1 + w * 0.2965164;
                    b2 = 0.57000 * b2 + w * 1.0526913;
                    v = (b0 + b1 + b2 + w * 0.1848) * 0.22;
                } else if (s.color == NoiseColor::Brown) {
                    // Dividing by 1.02 leaks away part of the running sum at every step, so it
                    // cannot wander off as a plain sum of random steps would.
                    brown = (brown + 0.02 * w) / 1.02;
                    v = brown * 4.0;
                }
                out[i] = float(v);
            }
            break;
        }
        case Source::Kind::Crackle: {
            // Chance of a click at any one sample, giving about s.density clicks per second on
            // average. A density of 20 at 44100 Hz gives 0.00045.
            const double p = s.density / sr;
            for (std::size_t i = 0; i < n; ++i) {
                double u = rng.uniform();
                double a = rng.bipolar();
                // The third draw happens only when a click falls, so changing the density also
                // changes the values of later clicks.
                out[i] = u < p ? float(a * (0.3 + 0.7 * std::abs(rng.bipolar()))) : 0.f;
            }
            break;
        }
        case Source::Kind::Fm: {
            // Phases of carrier and modulator in cycles, and the carrier's previous output for the
            // feedback.
            double pc = 0, pm = 0, prev = 0;
            for (std::size_t i = 0; i < n; ++i) {
                double t = double(i) / sr;
                double f = freq * pitch.next(i);
                double index = s.index * (s.indexDecay > 0 ? std::exp(-t / s.indexDecay) : 1);
                // Index and feedback are in radians, while sinCycle takes cycles, hence the
                // divisions by 2 * kPi. Feedback bends the modulator's phase by the carrier's
                // output one sample earlier.
                double v = sinCycle(pc + index / (2 * kPi) * sinCycle(pm + s.feedback * prev / (2 * kPi)));
                prev = v;
                out[i] = float(v);
                pc += f / sr;
                pm += f * s.ratio / sr;
                // Wrapped with floor rather than one subtraction, because these steps are not
                // capped and a high ratio can advance the phase by more than a cycle.
                pc -= std::floor(pc);
                pm -= std::floor(pm);
            }
            break;
        }
        case Source::Kind::Modes: {
            const std::size_t m = s.modes.size();
            std::vector<double> phase(m, 0), amp(m), decay(m);
            double total = 0;
            for (std::size_t k = 0; k < m; ++k) {
                // Later modes are quieter: 1, 0.625, 0.45 and so on.
                amp[k] = 1.0 / (1.0 + 0.6 * double(k));
                // Modes higher than the first die away sooner, as in struck objects: one at four
                // times the first ratio lasts half as long. The ratios must be positive.
                decay[k] = s.modeDecay / std::sqrt(s.modes[k] / s.modes[0]);
                total += amp[k];
            }
            for (std::size_t i = 0; i < n; ++i) {
                double t = double(i) / sr;
                double f = freq * pitch.next(i);
                double sum = 0;
                for (std::size_t k = 0; k < m; ++k) {
                    sum += amp[k] * std::exp(-t / decay[k]) * sinCycle(phase[k]);
                    phase[k] += f * s.modes[k] / sr;
                    phase[k] -= std::floor(phase[k]);
                }
                // Dividing by the summed amplitudes keeps the result within 1 even if the modes
                // peak together.
                out[i] = float(sum / total);
            }
            break;
        }
        case Source::Kind::Impulse:
            // A single full-scale sample, meant to be given a body by what follows in the chain,
            // such as resonant filters.
            if (n > 0) out[0] = 1.f;
            break;
    }
}

// ---- processors --------------------------------------------------------------------------

double filterCutoff(const Filter& f, double t, double wander, double follow) {
    double c = f.freq;
    t -= f.delay;
    // Walks the path segment by segment, with t as the time left and c as the frequency reached so
    // far. From 200 Hz to 800 Hz in 1 s, t = 0.5 gives 200 * 4^0.5 = 400 Hz. A segment with no
    // time jumps straight to its target.
    for (const auto& [target, time] : f.path) {
        if (t <= 0) break;
        if (t < time) {
            c *= std::pow(target / c, t / time);
            break;
        }
        c = target;
        t -= time;
    }
    t += f.delay;
    if (f.lfoRate > 0) c *= std::pow(2.0, f.lfoOctaves * std::sin(2 * kPi * f.lfoRate * t));
    if (f.wanderRate > 0) c *= std::pow(2.0, f.wanderOctaves * wander);
    // An exponent of 1 moves the cutoff fully with the note. With 0.5, a note two octaves above
    // the layer pitch raises it by one octave.
    if (f.follow != 0) c *= std::pow(follow, f.follow);
    return c;
}

void applyFilter(const Filter& f, Buffer& x, const Ctx& ctx) {
    Svf a, b;
    std::optional<SmoothRandom> wander;
    if (f.wanderRate > 0) wander.emplace(ctx.seed, f.wanderRate, ctx.sr);
    // When nothing moves, the coefficients are set once, at the first sample. A new kind of cutoff
    // movement has to be added to this test, or it would have no effect after that.
    const bool moving = !f.path.empty() || f.lfoRate > 0 || f.wanderRate > 0;
    const double gain = dbToGain(f.gainDb);
    double w = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Stepped once per sample although its value is read only every 16, so the wander runs at
        // its intended speed.
        if (wander) w = wander->next();
        if (i == 0 || (moving && i % 16 == 0)) {
            // Keeps modulation from pushing the cutoff to zero or up to half the sample rate; at
            // 44100 Hz the upper limit is 19845 Hz.
            double c = std::clamp(filterCutoff(f, double(i) / ctx.sr, w, ctx.follow), 10.0, ctx.sr * 0.45);
            a.set(c, f.q, ctx.sr);
            b.set(c, f.q, ctx.sr);
        }
        auto run = [&](Svf& s, double in) {
            double lp, bp, hp;
            s.tick(in, lp, bp, hp);
            switch (f.kind) {
                case FilterKind::LowPass: return lp;
                case FilterKind::HighPass: return hp;
                case FilterKind::BandPass: return bp;
                case FilterKind::Notch: return lp + hp;
                // Adds a scaled band on top of the input. At 0 dB the gain is 1 and the input
                // passes unchanged.
                case FilterKind::Peak: return in + (gain - 1) * bp;
            }
            return in;
        };
        double y = run(a, x[i]);
        // A second filter in series doubles the slope. It also applies resonance, or a Peak boost,
        // a second time.
        if (f.poles == 4) y = run(b, y);
        x[i] = float(y);
    }
}

// Replaces the signal with the sum of four parallel band-passes whose centres, widths and gains
// glide through the list of vowels. Needs at least one vowel, since nv - 1 is unsigned.
void applyFormant(const Formant& f, Buffer& x, const Ctx& ctx) {
    Svf bands[4];
    // Time to travel through the vowels: the given one, else the note length, else the buffer
    // length for a note without an end.
    const double morph = f.time > 0 ? f.time : (std::isfinite(ctx.dur) ? ctx.dur : double(x.size()) / ctx.sr);
    const std::size_t nv = f.vowels.size();
    double gains[4] = {0, 0, 0, 0};
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (i % 8 == 0) {
            // Position in the list: with three vowels, three quarters of the way through gives
            // 1.5, half way between the second and third. At the end k and k2 are both the last
            // vowel. The 1e-6 guards against a zero-length note.
            double pos = nv > 1 ? std::min(1.0, double(i) / ctx.sr / std::max(morph, 1e-6)) * double(nv - 1) : 0;
            std::size_t k = std::min(nv - 1, std::size_t(pos));
            std::size_t k2 = std::min(nv - 1, k + 1);
            double fr = pos - double(k);
            // Flattens the motion near whole positions, so the sound lingers on each vowel and
            // glides in between.
            fr = fr * fr * (3 - 2 * fr);
            const Vowel& v1 = f.vowels[k];
            const Vowel& v2 = f.vowels[k2];
            for (int b = 0; b < 4; ++b) {
                // Centres are blended by logarithm, so the glide is even in pitch. A larger f.size
                // lowers them: 1.2 turns 600 Hz into 500 Hz.
                double freq = std::exp(std::log(v1.f[b]) * (1 - fr) + std::log(v2.f[b]) * fr) / f.size;
                double bw = (v1.bw[b] * (1 - fr) + v2.bw[b] * fr) * f.width;
                freq = std::min(freq, ctx.sr * 0.45);
                // Uses the capped frequency, and keeps a very wide band from getting a Q below
                // 0.5.
                bands[b].set(freq, std::max(0.5, freq / bw), ctx.sr);
                gains[b] = dbToGain(v1.gainDb[b] * (1 - fr) + v2.gainDb[b] * fr);
            }
        }
        double y = 0;
        for (int b = 0; b < 4; ++b) {
            double lp, bp, hp;
            bands[b].tick(x[i], lp, bp, hp);
            y += gains[b] * bp;
        }
        x[i] = float(y);
    }
}

// Time runs from the start of the buffer as it now stands, so an Envelope placed after a Reverse
// shapes the reversed sound.
void applyEnvelope(const Envelope& e, Buffer& x, const Ctx& ctx) {
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = float(x[i] * envValue(e, double(i) / ctx.sr, ctx.dur));
}

void applyDistortion(const Distortion& d, Buffer& x) {
    // Scales so that an input of 1 still comes out as 1 when asym is 0. With a drive of 3, an
    // input of 0.5 becomes 0.905 / 0.995 = 0.91. The floor avoids dividing by zero.
    const double norm = 1.0 / std::tanh(std::max(d.drive, 1e-3));
    // What the curve gives for silence when asym shifts it. Subtracting it keeps silence at zero
    // instead of a constant offset.
    const double offset = std::tanh(d.drive * d.asym);
    for (float& s : x) {
        double y = (std::tanh(d.drive * (s + d.asym)) - offset) * norm;
        s = float(d.mix * y + (1 - d.mix) * s);
    }
}

void applyAmpMod(const AmpMod& a, Buffer& x, const Ctx& ctx) {
    SmoothRandom rnd(ctx.seed ^ 0x5bd1e995ULL, a.rate, ctx.sr);
    for (std::size_t i = 0; i < x.size(); ++i) {
        double t = double(i) / ctx.sr;
        double m = 0;
        switch (a.shape) {
            case AmpMod::Shape::Sine: m = sinCycle(a.rate * t); break;
            // A steep tanh of a sine makes a square with sloping edges, so the level does not jump
            // and click.
            case AmpMod::Shape::Square: m = std::tanh(6 * sinCycle(a.rate * t)); break;
            case AmpMod::Shape::Random: m = rnd.next(); break;
        }
        // m = 1 leaves the level alone and m = -1 lowers it to 1 - depth: a depth of 0.4 swings
        // between 1 and 0.6.
        x[i] = float(x[i] * (1 - a.depth * (0.5 - 0.5 * m)));
    }
}

void applyGain(const Gain& g, Buffer& x) {
    const float k = float(dbToGain(g.db));
    for (float& s : x) s *= k;
}

// Stereo-linked compressor on a peak follower.
void applyCompressor(const Compressor& c, Buffer& l, Buffer& r, const Ctx& ctx) {
    const double thr = dbToGain(c.threshold);
    // Smoothing factor per sample: after c.attack seconds the follower has covered about 63% of
    // the way to a new level. The release works likewise.
    const double att = std::exp(-1.0 / (c.attack * ctx.sr));
    const double rel = std::exp(-1.0 / (c.release * ctx.sr));
    double env = 0;
    for (std::size_t i = 0; i < l.size(); ++i) {
        double level = std::max(std::abs(l[i]), std::abs(r[i]));
        env = level > env ? att * env + (1 - att) * level : rel * env + (1 - rel) * level;
        // Above the threshold the level in dB rises only 1 / ratio as fast. With thr = 0.25, ratio
        // 2 and env = 1, the target is 0.25 * 4^0.5 = 0.5, so g = 0.5. Both sides share g, which
        // keeps the stereo image in place.
        double g = env > thr ? thr * std::pow(env / thr, 1.0 / c.ratio) / env : 1.0;
        l[i] = float(l[i] * g);
        r[i] = float(r[i] * g);
    }
}

// Works on whole buffers, so it can look ahead by reading later samples and adds no delay.
void applyLimiter(const Limiter& lim, Buffer& l, Buffer& r, const Ctx& ctx) {
    const std::size_t n = l.size();
    const std::size_t ahead = std::max<std::size_t>(1, std::size_t(lim.lookahead * ctx.sr));
    const double thr = dbToGain(lim.threshold);
    std::vector<double> want(n);
    for (std::size_t i = 0; i < n; ++i) {
        double p = std::max(std::abs(l[i]), std::abs(r[i]));
        // Gain that would bring this sample's louder side exactly to the threshold: a peak of 2
        // with a threshold of 1 wants 0.5.
        want[i] = p > thr ? thr / p : 1.0;
    }
    // The lowest gain needed anywhere in the next `ahead` samples, then averaged over the same
    // window, reaches each peak's gain when the peak arrives, along a smooth slope.
    std::vector<double> low(n);
    std::deque<std::size_t> window; // indices of increasing position and increasing gain
    // Runs backwards so the window covers sample i and those after it. The front holds the
    // window's lowest gain. An entry that a new sample undercuts can never be the minimum again
    // and is dropped, so each index enters and leaves once and the pass stays linear in n.
    for (std::size_t i = n; i-- > 0;) {
        while (!window.empty() && want[window.back()] >= want[i]) window.pop_back();
        window.push_back(i);
        while (window.front() >= i + ahead) window.pop_front();
        low[i] = want[window.front()];
    }
    const double rel = std::exp(-1.0 / (lim.release * ctx.sr));
    // Ring of the last `ahead` values with their running sum, filled with 1 as if no reduction had
    // come before the start.
    std::vector<double> hist(ahead, 1.0);
    double sum = double(ahead), g = 1;
    for (std::size_t i = 0; i < n; ++i) {
        sum += low[i] - hist[i % ahead];
        hist[i % ahead] = low[i];
        // While low recovers, the average holds the gain down for longer: with ahead = 4, a rise
        // from 0.5 to 1 gives 0.625, 0.75, 0.875, 1.
        double smooth = std::min(low[i], sum / double(ahead));
        // Drops at once but climbs back slowly, so g stays at or below smooth, and thus at or
        // below want[i]. That is what keeps the output from passing the threshold.
        g = smooth < g ? smooth : rel * g + (1 - rel) * smooth;
        l[i] = float(l[i] * g);
        r[i] = float(r[i] * g);
    }
}

void applyDelay(const Delay& d, Buffer& l, Buffer& r, const Ctx& ctx) {
    const std::size_t len = std::max<std::size_t>(1, std::size_t(d.time * ctx.sr));
    std::vector<double> bl(len, 0), br(len, 0);
    // One-pole coefficient for the feedback path, so each repeat is duller than the last. At 0 the
    // filter passes the echo unchanged.
    const double damp = d.lowpass > 0 ? std::exp(-2 * kPi * d.lowpass / ctx.sr) : 0;
    double zl = 0, zr = 0;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < l.size(); ++i) {
        // Reading the slot before overwriting it is what makes the delay exactly len samples.
        double wl = bl[pos], wr = br[pos];
        zl = wl * (1 - damp) + zl * damp;
        zr = wr * (1 - damp) + zr * damp;
        if (d.pingpong) {
            // Ping-pong feeds the mono sum into the left line only, and each line feeds the other.
            // The first echo is on the left after one delay, the next on the right after two,
            // scaled by feedback, then left again.
            bl[pos] = (l[i] + r[i]) * 0.5 + zr * d.feedback;
            br[pos] = zl * d.feedback;
        } else {
            bl[pos] = l[i] + zl * d.feedback;
            br[pos] = r[i] + zr * d.feedback;
        }
        // The dry signal stays at full level; mix only sets how much echo is added.
        l[i] = float(l[i] + d.mix * wl);
        r[i] = float(r[i] + d.mix * wr);
        if (++pos == len) pos = 0;
    }
}

// A Schroeder-Moorer reverb in the manner of Freeverb: eight damped combs per side in
// parallel, then four all-passes; the decay time sets the comb feedback.
void applyReverb(const Reverb& rv, Buffer& l, Buffer& r, const Ctx& ctx) {
    static const int combs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int allpasses[4] = {556, 441, 341, 225};
    // The tables are lengths in samples at 44100 Hz, stretched here to the actual rate and room
    // size.
    const double scale = ctx.sr / 44100.0 * rv.size;
    struct Comb {
        std::vector<double> buf;
        std::size_t pos = 0;
        double store = 0, fb = 0;
    };
    struct Allpass {
        std::vector<double> buf;
        std::size_t pos = 0;
    };
    const double damp = std::exp(-2 * kPi * rv.damp / ctx.sr);
    Comb cl[8], cr[8];
    Allpass al[4], ar[4];
    for (int k = 0; k < 8; ++k) {
        for (int side = 0; side < 2; ++side) {
            Comb& c = side ? cr[k] : cl[k];
            // The right side's lines are 23 samples longer before scaling, so the two sides differ
            // and the tail sounds wide.
            std::size_t n = std::max<std::size_t>(1, std::size_t((combs[k] + side * 23) * scale));
            c.buf.assign(n, 0);
            // Feedback that loses 60 dB in rt60 seconds, whatever the line's length, so the combs
            // fade together. With n = 1116 at 44100 Hz and an rt60 of 2 s it is 10^-0.038, about
            // 0.916.
            c.fb = std::pow(10.0, -3.0 * double(n) / (rv.rt60 * ctx.sr));
        }
    }
    for (int k = 0; k < 4; ++k) {
        al[k].buf.assign(std::max<std::size_t>(1, std::size_t(allpasses[k] * scale)), 0);
        ar[k].buf.assign(std::max<std::size_t>(1, std::size_t((allpasses[k] + 23) * scale)), 0);
    }
    const std::size_t pre = std::size_t(rv.predelay * ctx.sr);
    // One slot more than the delay: a sample is written, the position advances, and the oldest
    // slot is read. With no pre-delay the single slot returns the sample just written.
    std::vector<double> preBuf(pre + 1, 0);
    std::size_t prePos = 0;
    // Width 1 keeps each side's tail to itself (1 and 0); width 0 mixes both equally (0.5 and
    // 0.5), which makes the tail mono.
    const double wet1 = rv.width / 2 + 0.5, wet2 = (1 - rv.width) / 2;
    auto comb = [damp](Comb& c, double in) {
        double out = c.buf[c.pos];
        // A low-pass inside the loop, so high frequencies fade faster than rt60 says.
        c.store = out * (1 - damp) + c.store * damp;
        c.buf[c.pos] = in + c.store * c.fb;
        if (++c.pos == c.buf.size()) c.pos = 0;
        return out;
    };
    auto allpass = [](Allpass& a, double in) {
        double b = a.buf[a.pos];
        a.buf[a.pos] = in + b * 0.5;
        if (++a.pos == a.buf.size()) a.pos = 0;
        return b - in;
    };
    // Once the input has been silent for longer than the tail lasts, the reverb is silent
    // too: skip ahead until something plays again.
    const std::size_t tail = std::size_t((rv.rt60 * 1.2 + rv.predelay + 0.1) * ctx.sr);
    // Starts at the limit, so silence before the first sound is skipped too.
    std::size_t quiet = tail;
    for (std::size_t i = 0; i < l.size(); ++i) {
        // Compares with exact zero, which the untouched parts of a bus hold. A signal that merely
        // gets very quiet still counts as playing.
        if (l[i] == 0.f && r[i] == 0.f) {
            // Skipping freezes the delay lines as they are. By now their contents have decayed
            // past the tail length, so what is left is very faint when input returns.
            if (quiet >= tail) continue;
            ++quiet;
        } else {
            quiet = 0;
        }
        double in = (l[i] + r[i]) * 0.5;
        preBuf[prePos] = in;
        prePos = (prePos + 1) % preBuf.size();
        in = preBuf[prePos] * 0.03;
        double ol = 0, orr = 0;
        for (int k = 0; k < 8; ++k) {
            ol += comb(cl[k], in);
            orr += comb(cr[k], in);
        }
        for (int k = 0; k < 4; ++k) {
            ol = allpass(al[k], ol);
            orr = allpass(ar[k], orr);
        }
        l[i] = float(l[i] + rv.mix * (ol * wet1 + orr * wet2));
        r[i] = float(r[i] + rv.mix * (orr * wet1 + ol * wet2));
    }
}

void applyWidth(const Width& w, Buffer& l, Buffer& r) {
    for (std::size_t i = 0; i < l.size(); ++i) {
        // Scales only the difference between the sides: width 0 gives mono, 1 changes nothing, 2
        // doubles the difference.
        double m = (l[i] + r[i]) * 0.5, s = (l[i] - r[i]) * 0.5 * w.width;
        l[i] = float(m + s);
        r[i] = float(m - s);
    }
}

void applyMono(const Processor& p, Buffer& x, const Ctx& ctx) {
    std::visit(
        [&](const auto& proc) {
            using T = std::decay_t<decltype(proc)>;
            // Picks the function at compile time from the processor's type. A type not named here
            // compiles without complaint and leaves the buffer alone, so a new mono processor
            // needs its own branch.
            if constexpr (std::is_same_v<T, Filter>)
                applyFilter(proc, x, ctx);
            else if constexpr (std::is_same_v<T, Formant>)
                applyFormant(proc, x, ctx);
            else if constexpr (std::is_same_v<T, Envelope>)
                applyEnvelope(proc, x, ctx);
            else if constexpr (std::is_same_v<T, Distortion>)
                applyDistortion(proc, x);
            else if constexpr (std::is_same_v<T, AmpMod>)
                applyAmpMod(proc, x, ctx);
            else if constexpr (std::is_same_v<T, Gain>)
                applyGain(proc, x);
            else if constexpr (std::is_same_v<T, Reverse>)
                std::reverse(x.begin(), x.end());
            else if constexpr (std::is_same_v<T, Compressor>) {
                // The stereo function needs two sides. An identical copy makes their shared level
                // equal the mono level, and the copy is then thrown away.
                Buffer copy = x;
                applyCompressor(proc, x, copy, ctx);
            } else if constexpr (std::is_same_v<T, Limiter>) {
                Buffer copy = x;
                applyLimiter(proc, x, copy, ctx);
            }
            // Delay, reverb and width only reach here on stereo buses.
        },
        p);
}

void applyStereo(const Processor& p, Buffer& l, Buffer& r, const Ctx& ctx) {
    // Compressor and Limiter must be caught here: handed to applyMono they would treat each side
    // alone, and a loud left side would no longer turn down the right.
    if (auto* d = std::get_if<Delay>(&p))
        applyDelay(*d, l, r, ctx);
    else if (auto* rv = std::get_if<Reverb>(&p))
        applyReverb(*rv, l, r, ctx);
    else if (auto* w = std::get_if<Width>(&p))
        applyWidth(*w, l, r);
    else if (auto* c = std::get_if<Compressor>(&p))
        applyCompressor(*c, l, r, ctx);
    else if (auto* lim = std::get_if<Limiter>(&p))
        applyLimiter(*lim, l, r, ctx);
    else {
        // The same settings and random seed on both sides, so modulation stays centred.
        applyMono(p, l, ctx);
        applyMono(p, r, ctx);
    }
}

// ---- layers ------------------------------------------------------------------------------

double envelopesEnd(const Layer& layer, double dur) {
    // Envelopes in a chain multiply, so the note is silent as soon as the earliest has ended.
    // Without any envelope the result is infinite.
    double end = kInf;
    for (const Processor& p : layer.chain)
        if (auto* e = std::get_if<Envelope>(&p)) end = std::min(end, envEnd(*e, dur));
    return end;
}

// When a note falls silent: its envelopes' end, else its duration (infinite when neither).
double noteEnd(const Layer& layer, double dur) {
    double end = envelopesEnd(layer, dur);
    return std::isfinite(end) ? end : dur;
}

// One note start, with times in seconds. The random gain and cents are drawn once and shared by
// its freqs, so a chord moves as a unit.
struct Trigger {
    double time, dur;
    std::vector<double> freqs;
    double gain;
    double cents;
    std::uint64_t seed;
};

// Lists the layer's note starts for one pass, in the order they are generated rather than sorted
// by time. Time, gain, cents and seed are drawn in that order, and a setting of zero draws
// nothing.
std::vector<Trigger> triggers(const SoundDescription& setup, const Layer& layer, Rng& rng) {
    std::vector<Trigger> out;
    const double beat = 60.0 / setup.tempo;
    auto add = [&](double time, double dur, std::vector<double> freqs, double velocity) {
        Trigger t;
        // A random shift could move a note before the beginning; it is held at 0 because the start
        // later becomes an unsigned sample index.
        t.time = std::max(0.0, time + (layer.humanTime > 0 ? rng.range(-layer.humanTime, layer.humanTime) : 0));
        t.dur = dur;
        // Without listed frequencies the note plays the layer's own pitch.
        t.freqs = freqs.empty() ? std::vector<double>{layer.pitch} : std::move(freqs);
        t.gain = velocity * dbToGain(layer.humanGainDb > 0 ? rng.range(-layer.humanGainDb, layer.humanGainDb) : 0);
        t.cents = layer.humanCents > 0 ? rng.range(-layer.humanCents, layer.humanCents) : 0;
        t.seed = rng.next();
        out.push_back(std::move(t));
    };
    if (!layer.notes.empty()) {
        const double pattern = layer.patternBeats * beat;
        // A loop repeats its patterns through the loop; a one-shot plays them once.
        int copies = 1;
        if (setup.loop) {
            // At tempo 120 a pattern of 4 beats lasts 2 s: a loop of 8 s gets 4 copies, while one
            // of 7 s gives 3.5 and is refused. The tolerance allows for rounding in the division.
            double n = setup.length / pattern;
            if (std::abs(n - std::round(n)) > 1e-6)
                throw SpecError(layer.line, "the pattern of layer \"" + layer.name + "\" (" + std::to_string(pattern) +
                                                " s) does not divide the loop length");
            copies = int(std::round(n));
        }
        for (int c = 0; c < copies; ++c)
            for (const NoteEvent& e : layer.notes)
                add(layer.at + c * pattern + e.beat * beat, e.beats * beat * layer.gate, e.freqs, e.velocity);
    } else {
        // A layer without notes repeats at a fixed interval. With no duration given the note is
        // endless, and only an envelope or the end of the render stops it.
        for (int k = 0; k < layer.repeat; ++k) add(layer.at + k * layer.every, layer.dur > 0 ? layer.dur : kInf, {}, 1);
    }
    return out;
}

// How long a processor keeps sounding after its input stops.
double tailOf(const Processor& p) {
    // 1.2 times rt60 is a drop of 72 dB.
    if (auto* r = std::get_if<Reverb>(&p)) return r->rt60 * 1.2 + r->predelay;
    // Counts the repeats needed to fall to 0.001: with feedback 0.5 that is about 10, so the tail
    // is about 11 delay times. Assumes feedback below 1.
    if (auto* d = std::get_if<Delay>(&p))
        return d->feedback > 0 ? d->time * (1 + std::log(1e-3) / std::log(d->feedback)) : d->time;
    return 0.5;
}

// `skipBefore`: notes of the first loop pass that are over before this time cannot reach the
// kept pass, so they are not rendered.
void renderLayer(const SoundDescription& setup, const Layer& layer, std::size_t index, double total, double skipBefore,
                 Buffer& mixL, Buffer& mixR) {
    const double sr = setup.rate;
    // Mixing in the index gives each layer its own random sequence, so editing one layer leaves
    // the others' random values alone, while moving a layer in the list changes its own.
    Rng rng(setup.seed * 0x100000001b3ULL + index * 0x9e3779b97f4a7c15ULL + 17);
    std::vector<Trigger> list = triggers(setup, layer, rng);
    if (setup.loop) {
        // The second pass of the loop is what is kept; the first only feeds tails into it.
        // A note that never ends already plays through both passes.
        const std::size_t n = list.size();
        // The count is taken before the loop because the list grows inside it, and the trigger is
        // copied because push_back may move the storage.
        for (std::size_t i = 0; i < n; ++i) {
            if (!std::isfinite(noteEnd(layer, list[i].dur))) continue;
            Trigger t = list[i];
            // The copy keeps its seed, gain and cents, so the second pass plays the same notes as
            // the first.
            t.time += setup.length;
            list.push_back(std::move(t));
        }
    }
    const std::size_t frames = mixL.size();
    Buffer l(frames, 0.f), r(frames, 0.f);
    // Equal-power panning: in the centre both sides get 0.707, and at -1 the left gets 1 and the
    // right 0.
    const double panAngle = (layer.pan + 1) * kPi / 4;
    const double gl = std::cos(panAngle), gr = std::sin(panAngle);
    const double layerGain = dbToGain(layer.gainDb);

    for (const Trigger& t : list) {
        if (t.time >= total) continue;
        const double envelopeEnd = envelopesEnd(layer, t.dur);
        const double room = total - t.time;
        // A finite envelope end decides the length, so a release may run on past the note's
        // duration. Otherwise the duration does, and either is cut at the end of the render.
        const double length = std::min(std::isfinite(envelopeEnd) ? envelopeEnd : t.dur, room);
        // A note that its envelope does not bring to silence in time ends in a short fade.
        const bool cut = !(envelopeEnd <= room);
        const std::size_t start = std::size_t(std::llround(t.time * sr));
        // The first test also protects the unsigned subtraction on the next line.
        if (start >= frames || t.time + length < skipBefore) continue;
        const std::size_t n = std::min(frames - start, std::size_t(std::ceil(length * sr)));
        // A generator of its own for each note means that skipping one does not disturb the rest.
        Rng noteRng(t.seed);
        // The frequencies of a chord draw from the same generator in turn, so their noise and
        // start phases differ.
        for (double freq : t.freqs) {
            Buffer x(n, 0.f);
            double f = freq * std::pow(2.0, t.cents / 1200.0);
            generate(layer, f, noteRng, x, sr);
            // Passes the note's duration, not the rendered length, so that an Adsr starts its
            // release at the right moment.
            Ctx ctx{sr, t.dur, f / layer.pitch, noteRng.next()};
            for (const Processor& p : layer.chain) {
                ctx.seed = noteRng.next();
                applyMono(p, x, ctx);
            }
            if (cut) {
                // 4 ms, or 176 samples at 44100 Hz, counted back from the last sample, which is
                // set to 0. Without it, stopping in mid-wave would click.
                std::size_t fade = std::min<std::size_t>(n, std::size_t(0.004 * sr));
                for (std::size_t i = 0; i < fade; ++i) x[n - 1 - i] *= float(double(i) / double(fade));
            }
            const double g = t.gain * layerGain;
            for (std::size_t i = 0; i < n; ++i) {
                l[start + i] += float(x[i] * g * gl);
                r[start + i] += float(x[i] * g * gr);
            }
        }
    }
    // Effects run once on the layer's finished bus, so tails of earlier notes ring on under later
    // ones.
    Ctx ctx{sr, total, 1, rng.next()};
    for (const Processor& p : layer.fx) {
        ctx.seed = rng.next();
        applyStereo(p, l, r, ctx);
    }
    for (std::size_t i = 0; i < frames; ++i) {
        mixL[i] += l[i];
        mixR[i] += r[i];
    }
}

} // namespace

Audio render(const SoundDescription& setup) {
    const double sr = setup.rate;
    // A loop is rendered twice over, so that its second pass begins with the tails of the first
    // already sounding.
    const double total = setup.loop ? 2 * setup.length : setup.length;
    const std::size_t frames = std::size_t(std::llround(total * sr));
    Buffer l(frames, 0.f), r(frames, 0.f);
    double skipBefore = 0;
    if (setup.loop) {
        double tail = 0;
        // Processors in a row feed one another, so their tails add up. Layers sound side by side,
        // so only the longest layer tail counts.
        for (const Processor& p : setup.master) tail += tailOf(p);
        double layerTail = 0;
        for (const Layer& layer : setup.layers) {
            double t = 0;
            for (const Processor& p : layer.fx) t += tailOf(p);
            layerTail = std::max(layerTail, t);
        }
        // The fade is subtracted because the end of the first pass is blended into the output.
        // With a length of 8 s, a fade of 0.1, master tail 2 and layer tail 1, notes over before
        // 4.4 s are skipped.
        skipBefore = setup.length - setup.fade - tail - layerTail - 0.5;
    }
    for (std::size_t i = 0; i < setup.layers.size(); ++i) renderLayer(setup, setup.layers[i], i, total, skipBefore, l, r);

    Rng rng(setup.seed ^ 0xabcdefULL);
    Ctx ctx{sr, total, 1, rng.next()};
    for (const Processor& p : setup.master) {
        ctx.seed = rng.next();
        applyStereo(p, l, r, ctx);
    }
    // Remove any DC (asymmetric distortion leaves some) so that peaks are true peaks.
    {
        // High-pass at about 8 Hz: at 44100 Hz k is 0.99886. It runs over both passes of a loop,
        // so the filter has settled before the kept part begins.
        const double k = 1 - 2 * kPi * 8 / sr;
        double xl = 0, yl = 0, xr = 0, yr = 0;
        for (std::size_t i = 0; i < frames; ++i) {
            double a = l[i], b = r[i];
            yl = a - xl + k * yl;
            xl = a;
            yr = b - xr + k * yr;
            xr = b;
            l[i] = float(yl);
            r[i] = float(yr);
        }
    }

    std::size_t outFrames = frames;
    std::size_t offset = 0;
    if (setup.loop) {
        // Keep the second pass; fade its end into the end of the first pass, which is what
        // precedes the second pass's start, so the last sample leads into the first.
        const std::size_t period = std::size_t(std::llround(setup.length * sr));
        // From here on, positions in the output are counted from offset, the start of the kept
        // pass.
        offset = frames - period;
        outFrames = period;
        const std::size_t fade = std::min(period, std::size_t(setup.fade * sr));
        for (std::size_t i = 0; i < fade; ++i) {
            std::size_t j = period - fade + i; // position in the output
            // The half-sample shift keeps the weights symmetrical and strictly between 0 and 1.
            // They sum to one, which suits two passes that play the same notes.
            double w = (double(i) + 0.5) / double(fade);
            w = w * w * (3 - 2 * w);
            // One period earlier than the last output sample lies the sample just before the kept
            // pass begins, so the wrap-around continues as the sound did there.
            l[offset + j] = float(l[offset + j] * (1 - w) + l[offset + j - period] * w);
            r[offset + j] = float(r[offset + j] * (1 - w) + r[offset + j - period] * w);
        }
    }

    double peak = 0;
    for (std::size_t i = offset; i < offset + outFrames; ++i) {
        // Measures what will be written: for mono the average of the sides, which can be much
        // lower than either when they cancel.
        double v = setup.channels == 1 ? std::abs(l[i] + r[i]) * 0.5 : std::max(std::abs(l[i]), std::abs(r[i]));
        peak = std::max(peak, v);
    }
    // Must come before the gain further down, which divides by the peak.
    if (!(peak > 1e-9)) throw SpecError(1, "the sound renders to silence");

    if (!setup.loop) {
        // One-shots end where they fall below -70 dB of their peak, with a short fade.
        const double floor = peak * dbToGain(-70);
        std::size_t last = 0;
        for (std::size_t i = 0; i < outFrames; ++i) {
            double v = std::max(std::abs(l[i]), std::abs(r[i]));
            if (v > floor) last = i;
        }
        // Keeps 10 ms after the last loud sample. The fade below has the same length, so it falls
        // in that extra stretch, unless the sound is still loud near the end of the render.
        outFrames = std::min(outFrames, last + 1 + std::size_t(0.01 * sr));
        std::size_t fade = std::min(outFrames, std::size_t(0.01 * sr));
        for (std::size_t i = 0; i < fade; ++i) {
            float w = float(double(i) / double(fade));
            l[outFrames - 1 - i] *= w;
            r[outFrames - 1 - i] *= w;
        }
    }

    Audio a;
    a.rate = setup.rate;
    a.channels = setup.channels;
    // Brings the measured peak to the wanted level: a peakDb of -1 makes the loudest sample 0.891.
    const double gain = dbToGain(setup.peakDb) / peak;
    a.samples.reserve(outFrames * std::size_t(setup.channels));
    for (std::size_t i = offset; i < offset + outFrames; ++i) {
        if (setup.channels == 1) {
            a.samples.push_back(float((l[i] + r[i]) * 0.5 * gain));
        } else {
            a.samples.push_back(float(l[i] * gain));
            a.samples.push_back(float(r[i] * gain));
        }
    }
    return a;
}

// Writes a 44-byte header and then the samples, which must already be interleaved if there is more
// than one channel.
std::vector<unsigned char> encodeWav(const Audio& audio) {
    std::vector<unsigned char> out;
    auto u32 = [&](std::uint32_t v) {
        // Shifting byte by byte gives little-endian order, as WAV requires, on any machine.
        for (int i = 0; i < 4; ++i) out.push_back((unsigned char)(v >> (8 * i)));
    };
    auto u16 = [&](unsigned v) {
        out.push_back((unsigned char)(v & 0xff));
        out.push_back((unsigned char)(v >> 8));
    };
    auto tag = [&](const char* s) {
        for (int i = 0; i < 4; ++i) out.push_back((unsigned char)s[i]);
    };
    // Two bytes per sample. The header's size fields have 32 bits, so the data has to fit in them.
    const std::uint32_t dataBytes = std::uint32_t(audio.samples.size() * 2);
    out.reserve(44 + dataBytes);
    tag("RIFF");
    // Counts what follows this field: 44 header bytes less the 8 already written by then, plus the
    // data.
    u32(36 + dataBytes);
    tag("WAVE");
    tag("fmt ");
    u32(16);
    // Format 1 is plain PCM; the 16 before it is the size of the format block.
    u16(1);
    u16(unsigned(audio.channels));
    u32(std::uint32_t(audio.rate));
    // Bytes per second: 44100 Hz in stereo gives 176400.
    u32(std::uint32_t(audio.rate * audio.channels * 2));
    u16(unsigned(audio.channels * 2));
    u16(16);
    tag("data");
    u32(dataBytes);
    for (float s : audio.samples) {
        long v = std::lround(double(s) * 32767.0);
        // Samples above full scale, as a peakDb over 0 produces, are held at the limit instead of
        // wrapping to the opposite sign: 1.1 would give 36044 and becomes 32767.
        v = std::clamp(v, -32768L, 32767L);
        // Passing through the 16-bit types keeps the two's complement pattern, so -1 is written as
        // the bytes FF FF.
        u16(unsigned(std::uint16_t(std::int16_t(v))));
    }
    return out;
}

} // namespace soundgen
