/*
 * Turns the text of a sound description into a SoundDescription, one line at a time, and throws
 * SpecError with a line number at the first thing it can't accept. parse strips comments, splits a
 * line into a Words cursor and uses its first word to choose between global settings, layer
 * settings, parseSource, parseNotes and parseProcessor. These helpers read on from the same
 * cursor, and whatever they leave unread is reported as an error, so a helper must consume exactly
 * what it understands. The current layer carries state from line to line, such as the pattern
 * position and the held note. Checks that need the whole text, such as the length, come after the
 * last line.
 */
#include "SoundDescription.h"

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

namespace soundgen {
namespace {

// Male vowel formants: centre frequencies, bandwidths (Hz) and levels (dB).
const std::map<std::string, Vowel>& vowels() {
    // Built on the first call and shared after that. The names are repeated by hand in the
    // "unknown vowel" message of parseProcessor, so a new entry needs adding there too.
    static const std::map<std::string, Vowel> table = {
        {"a", {{730, 1090, 2440, 3400}, {90, 110, 160, 250}, {0, -5, -15, -22}}},
        {"e", {{530, 1840, 2480, 3500}, {70, 100, 150, 250}, {0, -10, -15, -24}}},
        {"i", {{270, 2290, 3010, 3500}, {60, 100, 150, 250}, {0, -18, -20, -26}}},
        {"o", {{570, 840, 2410, 3400}, {80, 90, 160, 250}, {0, -3, -22, -28}}},
        {"u", {{300, 870, 2240, 3300}, {60, 80, 150, 250}, {0, -10, -27, -32}}},
        {"ae", {{660, 1720, 2410, 3400}, {90, 110, 160, 250}, {0, -5, -12, -22}}},
        {"uh", {{640, 1190, 2390, 3400}, {90, 100, 160, 250}, {0, -6, -17, -24}}},
        {"er", {{490, 1350, 1690, 3300}, {80, 100, 120, 250}, {0, -6, -10, -22}}},
    };
    return table;
}

// A cursor over the words of one line: i is the index of the next unread word, and line goes into
// each error. The readers consume a word before checking it, and their `what` argument is only
// used to word the error.
struct Words {
    std::vector<std::string> w;
    std::size_t i = 0;
    int line = 0;

    bool more() const { return i < w.size(); }
    // Needs more() to be true; unlike word(), it does not check.
    const std::string& peek() const { return w[i]; }
    std::string word(const char* what) {
        if (!more()) throw SpecError(line, std::string("missing ") + what);
        return w[i++];
    }
    double num(const char* what) {
        std::string s = word(what);
        return toNumber(s, what);
    }
    // The whole word has to be a number: "4x" stops strtod at the x and fails. The empty string
    // needs its own test, because there strtod stops at the terminator at once and would pass as
    // 0. "inf", "nan" and overflowing values such as 1e999 are turned away by isfinite, so callers
    // only see finite numbers.
    double toNumber(const std::string& s, const char* what) const {
        char* end = nullptr;
        double v = std::strtod(s.c_str(), &end);
        if (s.empty() || *end != '\0' || !std::isfinite(v))
            throw SpecError(line, std::string("expected a number for ") + what + ", got \"" + s + "\"");
        return v;
    }
    double positive(const char* what) {
        double v = num(what);
        if (v <= 0) throw SpecError(line, std::string(what) + " must be above 0");
        return v;
    }
    double atLeast0(const char* what) {
        double v = num(what);
        if (v < 0) throw SpecError(line, std::string(what) + " must not be negative");
        return v;
    }
    // Quotes w[i - 1], the word read last, so it must be called straight after the option's word()
    // and before anything else is read.
    [[noreturn]] void unknown(const std::string& in) const {
        throw SpecError(line, "unknown option \"" + w[i - 1] + "\" for " + in);
    }
};

// Tries the word as a note name first and as plain Hz second: "A4" gives 440 through
// noteFrequency, while "440" gets 0 there and goes on to toNumber. The two can't be confused, as a
// note starts with a capital A to G.
double frequencyOrNote(Words& w, const char* what) {
    std::string s = w.word(what);
    if (double f = noteFrequency(s); f > 0) return f;
    double v = w.toNumber(s, what);
    if (v <= 0) throw SpecError(w.line, std::string(what) + " must be above 0");
    return v;
}

// Where a processor line was written: on its own in a layer (Note), after "fx" (Layer) or after
// "master" (Master). parseProcessor uses it to refuse processors that make no sense there.
enum class Place { Note, Layer, Master };

// Reads the processor's name itself, so the cursor must stand on the name and not behind it. Each
// branch starts from the struct's defaults, takes the required values in order and then the named
// options in whatever order they come; an option given twice keeps the last value. Branches
// without an option loop may leave words unread, which parse then reports.
Processor parseProcessor(Words& w, Place place) {
    const std::string name = w.word("processor");
    static const std::map<std::string, FilterKind> filters = {{"lp", FilterKind::LowPass},
                                                              {"hp", FilterKind::HighPass},
                                                              {"bp", FilterKind::BandPass},
                                                              {"notch", FilterKind::Notch},
                                                              {"peak", FilterKind::Peak}};
    if (auto it = filters.find(name); it != filters.end()) {
        Filter f;
        f.kind = it->second;
        f.freq = w.positive("cutoff");
        if (f.kind == FilterKind::Peak) f.gainDb = w.num("gain");
        while (w.more()) {
            std::string k = w.word("option");
            if (k == "q")
                f.q = w.positive("q");
            else if (k == "to")
                f.path.emplace_back(w.positive("to"), 0.0);
            else if (k == "time") {
                if (f.path.empty()) throw SpecError(w.line, "\"time\" belongs to a \"to\" before it");
                f.path.back().second = w.atLeast0("time");
            } else if (k == "delay")
                f.delay = w.atLeast0("delay");
            else if (k == "lfo") {
                // Two values are read in a fixed order, rate before octaves. The octaves may be
                // negative, the rate may not.
                f.lfoRate = w.positive("lfo rate");
                f.lfoOctaves = w.num("lfo octaves");
            } else if (k == "wander") {
                f.wanderRate = w.positive("wander rate");
                f.wanderOctaves = w.num("wander octaves");
            } else if (k == "follow")
                f.follow = w.num("follow");
            else if (k == "poles") {
                double p = w.num("poles");
                // Comparing doubles exactly is fine here, since 2 and 4 have exact
                // representations; 2.5 is refused instead of being cut to 2 by the cast below.
                if (p != 2 && p != 4) throw SpecError(w.line, "poles must be 2 or 4");
                f.poles = int(p);
            } else
                w.unknown(name);
        }
        return f;
    }
    if (name == "formant") {
        Formant f;
        // Vowels and options share one loop, so they can be mixed freely. Vowels are stored in the
        // order written, repeats included, which is the order of the morph: "formant a i a time 2"
        // stores three entries. The vowel table is looked up first, so a vowel named like an
        // option would hide that option.
        while (w.more()) {
            std::string k = w.word("vowel");
            if (auto it = vowels().find(k); it != vowels().end())
                f.vowels.push_back(it->second);
            else if (k == "time")
                f.time = w.atLeast0("time");
            else if (k == "size")
                f.size = w.positive("size");
            else if (k == "width")
                f.width = w.positive("width");
            else
                throw SpecError(w.line, "unknown vowel \"" + k + "\" (a e i o u ae uh er)");
        }
        if (f.vowels.empty()) throw SpecError(w.line, "formant needs at least one vowel");
        return f;
    }
    if (name == "env") {
        Envelope e;
        std::string type = w.word("envelope type");
        if (type == "adsr") {
            e.type = Envelope::Type::Adsr;
            e.a = w.atLeast0("attack");
            e.d = w.atLeast0("decay");
            e.s = w.atLeast0("sustain");
            e.r = w.atLeast0("release");
        } else if (type == "perc") {
            // The decay must be above 0 for perc and exp, whereas the adsr times may all be 0.
            e.type = Envelope::Type::Perc;
            e.a = w.atLeast0("attack");
            e.d = w.positive("decay");
        } else if (type == "exp") {
            e.type = Envelope::Type::Exp;
            e.a = w.atLeast0("attack");
            e.d = w.positive("time constant");
        } else if (type == "points") {
            e.type = Envelope::Type::Points;
            // Starting below zero lets the first point sit at time 0. Equal times are accepted, so
            // "0 1 0.2 1 0.2 0" describes a sudden drop at 0.2 s; only a smaller time than the one
            // before is an error. With an odd count of numbers the last time has no partner and
            // the level read throws "missing level".
            double last = -1;
            while (w.more()) {
                double t = w.atLeast0("time");
                double v = w.atLeast0("level");
                if (t < last) throw SpecError(w.line, "envelope points must not go back in time");
                last = t;
                e.points.emplace_back(t, v);
            }
            if (e.points.empty()) throw SpecError(w.line, "env points needs time-level pairs");
        } else {
            throw SpecError(w.line, "unknown envelope \"" + type + "\" (adsr perc exp points)");
        }
        // Catches extra numbers after the fixed-size forms, as in "env perc 0.01 0.2 0.5". The
        // points form has already read to the end of the line.
        if (w.more()) throw SpecError(w.line, "too many values for env " + type);
        return e;
    }
    if (name == "dist") {
        Distortion d;
        d.drive = w.positive("drive");
        while (w.more()) {
            std::string k = w.word("option");
            if (k == "mix")
                d.mix = w.atLeast0("mix");
            else if (k == "asym")
                d.asym = w.num("asym");
            else
                w.unknown(name);
        }
        return d;
    }
    if (name == "am") {
        AmpMod a;
        a.rate = w.positive("rate");
        a.depth = w.atLeast0("depth");
        // The shape is optional and stays Sine when left out. Only one word is taken here; a
        // second one is left for parse to refuse.
        if (w.more()) {
            std::string s = w.word("shape");
            if (s == "sine")
                a.shape = AmpMod::Shape::Sine;
            else if (s == "square")
                a.shape = AmpMod::Shape::Square;
            else if (s == "random")
                a.shape = AmpMod::Shape::Random;
            else
                throw SpecError(w.line, "unknown am shape \"" + s + "\" (sine square random)");
        }
        return a;
    }
    if (name == "boost") return Gain{w.num("dB")};
    if (name == "comp") {
        Compressor c;
        c.threshold = w.num("threshold");
        c.ratio = w.positive("ratio");
        while (w.more()) {
            std::string k = w.word("option");
            if (k == "attack")
                c.attack = w.positive("attack");
            else if (k == "release")
                c.release = w.positive("release");
            else
                w.unknown(name);
        }
        return c;
    }
    if (name == "limit") {
        Limiter l;
        l.threshold = w.num("threshold");
        while (w.more()) {
            std::string k = w.word("option");
            if (k == "release")
                l.release = w.positive("release");
            else if (k == "lookahead")
                l.lookahead = w.positive("lookahead");
            else
                w.unknown(name);
        }
        return l;
    }
    if (name == "reverse") {
        if (place != Place::Note) throw SpecError(w.line, "reverse works on single notes only");
        return Reverse{};
    }
    // Has to come before the delay, reverb and width branches, which don't look at place
    // themselves. Here the name is known but in the wrong position, so the message shows how to
    // write it instead of calling it unknown.
    if (place == Place::Note && (name == "delay" || name == "reverb" || name == "width"))
        throw SpecError(w.line,
                        name + " works on a whole layer or the mix: write \"fx " + name + "\" or \"master " + name + "\"");
    if (name == "delay") {
        Delay d;
        d.time = w.positive("time");
        d.feedback = w.atLeast0("feedback");
        // At a feedback of 1 or more, each echo would be as loud as the one before or louder and
        // would never die away.
        if (d.feedback >= 1) throw SpecError(w.line, "delay feedback must be below 1");
        d.mix = w.atLeast0("mix");
        while (w.more()) {
            std::string k = w.word("option");
            if (k == "lp")
                d.lowpass = w.positive("lp");
            else if (k == "pingpong")
                d.pingpong = true;
            else
                w.unknown(name);
        }
        return d;
    }
    if (name == "reverb") {
        Reverb r;
        r.rt60 = w.positive("decay time");
        r.mix = w.atLeast0("mix");
        while (w.more()) {
            std::string k = w.word("option");
            if (k == "size")
                r.size = w.positive("size");
            else if (k == "damp")
                r.damp = w.positive("damp");
            else if (k == "predelay")
                r.predelay = w.atLeast0("predelay");
            else if (k == "width")
                r.width = w.atLeast0("width");
            else
                w.unknown(name);
        }
        return r;
    }
    if (name == "width") return Width{w.atLeast0("width")};
    throw SpecError(w.line, "unknown processor \"" + name + "\"");
}

// Fills the layer's source from the words after the keyword. Source::Kind::None marks a layer that
// has no source yet, so a second source line in the same layer is an error instead of replacing
// the first.
void parseSource(Words& w, Source& s, const std::string& kind) {
    if (s.kind != Source::Kind::None) throw SpecError(w.line, "a layer has one source; start another layer");
    if (kind == "osc") {
        s.kind = Source::Kind::Osc;
        static const std::map<std::string, Wave> waves = {{"sine", Wave::Sine},   {"tri", Wave::Triangle},
                                                          {"saw", Wave::Saw},     {"square", Wave::Square},
                                                          {"pulse", Wave::Pulse}, {"voice", Wave::Voice}};
        std::string wave = w.word("wave");
        auto it = waves.find(wave);
        if (it == waves.end()) throw SpecError(w.line, "unknown wave \"" + wave + "\" (sine tri saw square pulse voice)");
        s.wave = it->second;
        while (w.more()) {
            std::string k = w.word("option");
            if (k == "detune")
                s.detune = w.num("detune");
            else if (k == "unison") {
                double n = w.positive("unison");
                // positive() has already ruled out 0 and below, so together with this test the
                // count is a whole number from 1 to 16 and the cast loses nothing.
                if (n != std::floor(n) || n > 16) throw SpecError(w.line, "unison must be a whole number up to 16");
                s.unison = int(n);
            } else if (k == "spread")
                s.spread = w.atLeast0("spread");
            else if (k == "width") {
                s.pulseWidth = w.positive("width");
                if (s.pulseWidth >= 1) throw SpecError(w.line, "pulse width must be below 1");
            } else
                w.unknown("osc");
        }
    } else if (kind == "noise") {
        s.kind = Source::Kind::Noise;
        std::string c = w.more() ? w.word("colour") : "white";
        if (c == "white")
            s.color = NoiseColor::White;
        else if (c == "pink")
            s.color = NoiseColor::Pink;
        else if (c == "brown")
            s.color = NoiseColor::Brown;
        else
            throw SpecError(w.line, "unknown noise \"" + c + "\" (white pink brown)");
    } else if (kind == "crackle") {
        s.kind = Source::Kind::Crackle;
        s.density = w.positive("density");
    } else if (kind == "fm") {
        s.kind = Source::Kind::Fm;
        s.ratio = w.positive("ratio");
        s.index = w.atLeast0("index");
        while (w.more()) {
            std::string k = w.word("option");
            if (k == "decay")
                s.indexDecay = w.positive("decay");
            else if (k == "feedback")
                s.feedback = w.num("feedback");
            else
                w.unknown("fm");
        }
    } else if (kind == "modes") {
        s.kind = Source::Kind::Modes;
        while (w.more()) {
            // Looks before reading, because a word here is either the option "decay" or another
            // mode ratio, and positive() would fail on the former. Ratios can therefore stand on
            // both sides of the option.
            if (w.peek() == "decay") {
                w.word("decay");
                s.modeDecay = w.positive("decay");
            } else {
                s.modes.push_back(w.positive("mode ratio"));
            }
        }
        if (s.modes.empty()) throw SpecError(w.line, "modes needs at least one frequency ratio");
    } else {
        // Impulse takes no values and is reached by elimination: parse calls parseSource only for
        // a fixed list of keywords. A new source keyword needs its own branch above, or it would
        // silently become an impulse.
        s.kind = Source::Kind::Impulse;
    }
    if (w.more()) throw SpecError(w.line, "too many values for " + kind);
}

// Lays notes on a grid of `step` beats, starting at the layer's patternBeats, so a second "notes"
// line carries on where the first ended and may use another step. For example "0.5 A2 - . C3:0.8"
// gives A2 at beat 0 lasting 1 beat, a rest, and C3 at beat 1.5 lasting 0.5 with velocity 0.8,
// leaving patternBeats at 2.
void parseNotes(Words& w, Layer& layer) {
    double step = w.positive("step (beats)");
    while (w.more()) {
        std::string t = w.word("note");
        // Bar lines are for the reader's eye: they take no time and leave the held note alone, so
        // a "-" after one still works.
        if (t == "|") continue;
        if (t == ".") {
            layer.patternBeats += step;
            // A rest ends the held note, so a "-" straight after it is refused instead of
            // stretching the note across the gap.
            layer.heldNote = -1;
            continue;
        }
        if (t == "-") {
            if (layer.heldNote < 0) throw SpecError(w.line, "\"-\" holds a note, but no note comes before it");
            // heldNote is an index and not a pointer because push_back may move the notes. As it
            // is kept in the layer, a "-" can open a new "notes" line and extend the last note of
            // the line before.
            layer.notes[std::size_t(layer.heldNote)].beats += step;
            layer.patternBeats += step;
            continue;
        }
        NoteEvent e;
        e.beat = layer.patternBeats;
        e.beats = step;
        std::string body = t;
        // The velocity is cut off before the chord is split, so it applies to the whole chord:
        // "A2+C3:0.5" is two frequencies in one event at 0.5. Without a colon it stays 1.
        if (auto colon = t.find(':'); colon != std::string::npos) {
            body = t.substr(0, colon);
            e.velocity = w.toNumber(t.substr(colon + 1), "velocity");
            if (e.velocity < 0) throw SpecError(w.line, "velocity must not be negative");
        }
        // "x" leaves freqs empty, which stands for the layer's own pitch.
        if (body != "x") {
            std::stringstream parts(body);
            std::string n;
            while (std::getline(parts, n, '+')) {
                double f = noteFrequency(n);
                if (f <= 0) throw SpecError(w.line, "\"" + n + "\" is not a note (like A2, C#3, Bb4) or x");
                e.freqs.push_back(f);
            }
        }
        layer.notes.push_back(e);
        layer.heldNote = int(layer.notes.size()) - 1;
        layer.patternBeats += step;
    }
}

} // namespace

// Reads a capital letter, an optional # or b, an optional minus and exactly one digit; anything
// else returns 0, which works as "not a note" since real results are above 0. The semitone count
// is turned into a MIDI number, where 69 is A4 at 440 Hz. "C#3" gives semi 1, midi (3 + 1) * 12 +
// 1 = 49 and about 138.59 Hz.
double noteFrequency(const std::string& t) {
    static const int semis[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (t.size() < 2 || t[0] < 'A' || t[0] > 'G') return 0;
    int semi = semis[t[0] - 'A'];
    std::size_t i = 1;
    if (t[i] == '#') {
        ++semi;
        ++i;
    } else if (t[i] == 'b') {
        // May go to -1 for "Cb", which still comes out right: Cb4 is midi 59, the same as B3.
        --semi;
        ++i;
    }
    if (i >= t.size()) return 0;
    bool negative = t[i] == '-';
    if (negative) ++i;
    // The length is tested first, so t[i] is read only when exactly one character is left. This
    // turns away "A-" and "A10".
    if (i + 1 != t.size() || t[i] < '0' || t[i] > '9') return 0;
    int octave = (t[i] - '0') * (negative ? -1 : 1);
    int midi = (octave + 1) * 12 + semi;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

SoundDescription SoundDescription::parse(const std::string& text, const std::string& name) {
    SoundDescription setup;
    setup.name = name;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    // Null until the first "layer" line, which is how global settings are told from layer
    // settings. It points into setup.layers, and emplace_back can move the elements, so it must be
    // set again after each addition.
    Layer* layer = nullptr;
    while (std::getline(in, raw)) {
        ++lineNo;
        // A comment starts at a '#' that begins a word, so that sharps like C#4 survive.
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '#' && (i == 0 || raw[i - 1] == ' ' || raw[i - 1] == '\t')) {
                raw.resize(i);
                break;
            }
        }
        Words w;
        w.line = lineNo;
        std::istringstream ws(raw);
        // Splitting with >> drops every kind of white space, including the carriage return left by
        // Windows line ends when the text was read in binary.
        for (std::string s; ws >> s;) w.w.push_back(s);
        if (w.w.empty()) continue;
        const std::string key = w.word("keyword");

        // Tested before the layer state, so "master" lines work anywhere in the text, and each one
        // adds to the end of the master chain.
        if (key == "master") {
            setup.master.push_back(parseProcessor(w, Place::Master));
        } else if (key == "layer") {
            setup.layers.emplace_back();
            layer = &setup.layers.back();
            layer->line = lineNo;
            layer->name = w.more() ? w.word("name") : "layer " + std::to_string(setup.layers.size());
        } else if (!layer) {
            if (key == "length")
                setup.length = w.positive("length");
            else if (key == "loop") {
                setup.loop = true;
                // Without a number the default crossfade of the struct stays in force.
                if (w.more()) setup.fade = w.atLeast0("crossfade");
            } else if (key == "channels") {
                double c = w.num("channels");
                if (c != 1 && c != 2) throw SpecError(lineNo, "channels must be 1 or 2");
                setup.channels = int(c);
            } else if (key == "rate") {
                double r = w.num("rate");
                if (r < 8000 || r > 192000 || r != std::floor(r))
                    throw SpecError(lineNo, "rate must be a whole number of Hz from 8000 to 192000");
                setup.rate = int(r);
            } else if (key == "peak") {
                setup.peakDb = w.num("peak");
                if (setup.peakDb > 0) throw SpecError(lineNo, "peak must be at most 0 dBFS");
            } else if (key == "seed")
                setup.seed = (unsigned long long)w.atLeast0("seed");
            else if (key == "tempo")
                setup.tempo = w.positive("tempo");
            else
                throw SpecError(lineNo, "unknown setting \"" + key + "\" (or a layer setting before the first \"layer\")");
        } else {
            if (key == "gain")
                layer->gainDb = w.num("gain");
            else if (key == "pan") {
                layer->pan = w.num("pan");
                if (layer->pan < -1 || layer->pan > 1) throw SpecError(lineNo, "pan goes from -1 to 1");
            } else if (key == "at")
                layer->at = w.atLeast0("start time");
            else if (key == "dur")
                layer->dur = w.positive("duration");
            else if (key == "pitch")
                layer->pitch = frequencyOrNote(w, "pitch");
            else if (key == "repeat") {
                double n = w.positive("count");
                if (n != std::floor(n)) throw SpecError(lineNo, "repeat count must be whole");
                layer->repeat = int(n);
                layer->every = w.positive("interval");
            } else if (key == "notes")
                parseNotes(w, *layer);
            else if (key == "gate")
                layer->gate = w.positive("gate");
            else if (key == "humanize") {
                while (w.more()) {
                    std::string k = w.word("option");
                    if (k == "time")
                        layer->humanTime = w.atLeast0("time");
                    else if (k == "gain")
                        layer->humanGainDb = w.atLeast0("gain");
                    else if (k == "pitch")
                        layer->humanCents = w.atLeast0("pitch");
                    else
                        w.unknown("humanize");
                }
            } else if (key == "osc" || key == "noise" || key == "crackle" || key == "fm" || key == "modes" || key == "impulse")
                parseSource(w, layer->source, key);
            else if (key == "sweep") {
                PitchMod m;
                m.type = PitchMod::Type::Sweep;
                m.amount = w.positive("ratio");
                m.time = w.atLeast0("time");
                while (w.more()) {
                    std::string k = w.word("option");
                    if (k == "delay")
                        m.delay = w.atLeast0("delay");
                    else if (k == "linear")
                        m.linear = true;
                    else
                        w.unknown("sweep");
                }
                layer->pitchMods.push_back(m);
            } else if (key == "vibrato" || key == "jitter") {
                PitchMod m;
                m.type = key == "vibrato" ? PitchMod::Type::Vibrato : PitchMod::Type::Jitter;
                // The two keywords take their values in opposite order, yet both end up with cents
                // in amount and Hz in time: "vibrato 5 30" and "jitter 30 5" store the same
                // numbers.
                if (key == "vibrato") {
                    m.time = w.positive("rate");
                    m.amount = w.atLeast0("cents");
                } else {
                    m.amount = w.atLeast0("cents");
                    m.time = w.positive("rate");
                }
                while (w.more()) {
                    std::string k = w.word("option");
                    if (k == "delay")
                        m.delay = w.atLeast0("delay");
                    else
                        w.unknown(key);
                }
                layer->pitchMods.push_back(m);
            } else if (key == "fx")
                layer->fx.push_back(parseProcessor(w, Place::Layer));
            else {
                // Steps back onto the keyword, since parseProcessor reads the name itself. An
                // unknown layer keyword also ends up here and gets its error from there.
                --w.i;
                layer->chain.push_back(parseProcessor(w, Place::Note));
            }
        }
        // The common check for leftovers, run for every line, which lets the branches above read
        // just the values they need.
        if (w.more()) throw SpecError(lineNo, "unexpected \"" + w.peek() + "\"");
    }
    if (setup.layers.empty()) throw SpecError(lineNo, "no layers");
    double patternSeconds = 0;
    for (const Layer& l : setup.layers) {
        // Could not be checked earlier, because the source may come on any line of the layer. The
        // error points to the "layer" line.
        if (l.source.kind == Source::Kind::None) throw SpecError(l.line, "layer \"" + l.name + "\" has no source");
        // Beats become seconds at 60 / tempo each, and the longest pattern wins: 8 beats at tempo
        // 120 are 4 s. Only "notes" count here; a layer's at, dur and repeat do not lengthen the
        // sound.
        patternSeconds = std::max(patternSeconds, l.patternBeats * 60.0 / setup.tempo);
    }
    // 0 reliably means "not given", as a "length" line must be above 0. A sound with neither a
    // length nor a pattern can't be sized and is an error.
    if (setup.length == 0) setup.length = patternSeconds;
    if (setup.length == 0) throw SpecError(1, "no length: give \"length SECONDS\"");
    // Has to follow the length fallback above. With the default crossfade of 0.05 s, a loop needs
    // at least 0.1 s.
    if (setup.loop && setup.fade * 2 > setup.length) throw SpecError(1, "the loop crossfade is longer than half the loop");
    return setup;
}

} // namespace soundgen
