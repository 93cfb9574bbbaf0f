#pragma once
// Turns a sound description into samples.

#include <string>
#include <vector>

#include "SoundDescription.h"

namespace soundgen {

struct Audio {
    int rate = 44100;
    int channels = 1;
    std::vector<float> samples; // interleaved
    double seconds() const { return channels ? double(samples.size()) / channels / rate : 0; }
};

// Renders, normalises to the description's peak and, for loops, joins the end to the start.
// Throws SpecError when the description renders to silence.
Audio render(const SoundDescription& setup);

// 16-bit PCM WAV file bytes.
std::vector<unsigned char> encodeWav(const Audio& audio);

} // namespace soundgen
