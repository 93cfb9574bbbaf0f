// soundgen: renders every sound description given (files, or folders of *.txt) into WAV files.
//
//   soundgen --out DIR [--stats] INPUT...
//
// Runs at build time; the same descriptions always give the same bytes.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Renderer.h"
#include "SoundDescription.h"

namespace fs = std::filesystem;
using namespace soundgen;

namespace {

// One input and its outcome. A worker thread fills it and the main thread reads it after joining;
// an empty error means that audio is valid.
struct Job {
    fs::path input;
    std::string error;
    Audio audio;
    bool loop = false;
};

// Prints one line of measurements for a rendered sound, with an extra figure for loops on how well
// the end meets the start.
void stats(const Job& j) {
    const Audio& a = j.audio;
    double peak = 0, sum = 0;
    for (float s : a.samples) {
        peak = std::max(peak, double(std::abs(s)));
        sum += double(s) * s;
    }
    double rms = std::sqrt(sum / std::max<std::size_t>(1, a.samples.size()));
    std::string seam;
    if (j.loop) {
        // The jump from the last frame to the first, against the roughest steps inside the clip.
        const std::size_t c = std::size_t(a.channels), n = a.samples.size() / c;
        // The largest jump over the channels, so that one bad side of a stereo loop is not
        // averaged away.
        double jump = 0;
        std::vector<double> steps;
        for (std::size_t ch = 0; ch < c; ++ch) {
            jump = std::max(jump, double(std::abs(a.samples[ch] - a.samples[(n - 1) * c + ch])));
            for (std::size_t i = 1; i < n; ++i) steps.push_back(std::abs(a.samples[i * c + ch] - a.samples[(i - 1) * c + ch]));
        }
        // Index of the step that 99.9% of the others do not exceed: 44099 steps give 44054.
        // nth_element puts the right value there without a full sort. A seam near or below 1 means
        // the join is no rougher than the clip's own steep moments; the floor of 1e-4 keeps very
        // quiet clips from dividing by almost nothing.
        std::size_t k = steps.size() * 999 / 1000;
        std::nth_element(steps.begin(), steps.begin() + long(k), steps.end());
        seam = "  seam " + std::to_string(jump / std::max(1e-4, steps[k])).substr(0, 5) + " of the 99.9% step";
    }
    // The floor of 1e-9 keeps log10 away from 0, so silence prints as -180 dBFS.
    std::printf("%-16s %6.2f s %s  peak %6.2f dBFS  rms %6.1f dBFS%s\n", j.input.stem().string().c_str(), a.seconds(),
                a.channels == 2 ? "stereo" : "mono  ", 20 * std::log10(std::max(peak, 1e-9)),
                20 * std::log10(std::max(rms, 1e-9)), seam.c_str());
}

} // namespace

int main(int argc, char** argv) {
    fs::path out = ".";
    bool showStats = false;
    std::vector<fs::path> inputs;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (a == "--stats")
            showStats = true;
        else if (a == "--help" || a == "-h") {
            std::puts("usage: soundgen --out DIR [--stats] DESCRIPTION.txt|FOLDER ...");
            return 0;
        } else if (fs::is_directory(a)) {
            // Looks only at the folder's direct entries and does not go into subfolders.
            for (const auto& e : fs::directory_iterator(a))
                if (e.path().extension() == ".txt") inputs.push_back(e.path());
        } else
            inputs.push_back(a);
    }
    if (inputs.empty()) {
        std::fputs("soundgen: no descriptions given\n", stderr);
        return 2;
    }
    // Directory order is unspecified, so sorting keeps the order of messages and statistics the
    // same from run to run.
    std::sort(inputs.begin(), inputs.end());
    std::error_code ec;
    // With ec this does not throw; if the folder can't be made, the writes below report it.
    fs::create_directories(out, ec);

    const auto started = std::chrono::steady_clock::now();
    std::vector<Job> jobs(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) jobs[i].input = inputs[i];
    // Longest descriptions (the music) first, so that no thread is left with a big one at the end.
    std::vector<std::size_t> order(jobs.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Sorts indices and leaves jobs in input order for the report. File size stands in for
    // rendering time, and the error_code overload keeps an unreadable path from throwing here, so
    // that its worker can report it.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        std::error_code e1, e2;
        return fs::file_size(jobs[a].input, e1) > fs::file_size(jobs[b].input, e2);
    });
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        // The atomic increment hands each index to exactly one thread, so jobs needs no lock as
        // long as the vector is not resized while the workers run.
        for (std::size_t k; (k = next++) < jobs.size();) {
            Job& j = jobs[order[k]];
            std::ifstream in(j.input, std::ios::binary);
            if (!in) {
                j.error = "cannot read";
                continue;
            }
            std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            try {
                SoundDescription setup = SoundDescription::parse(text, j.input.stem().string());
                j.loop = setup.loop;
                j.audio = render(setup);
            } catch (const SpecError& e) {
                // Starts with the line number, so the report below reads "path:line: message".
                j.error = std::to_string(e.line) + ": " + e.what();
            }
        }
    };
    // Sounds are independent, so rendering them side by side changes no byte.
    unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    // All workers must be finished before jobs is read below.
    for (auto& t : pool) t.join();

    int failures = 0;
    // Writing happens on one thread in sorted order. A failed job is reported and skipped, and the
    // others are still written.
    for (const Job& j : jobs) {
        if (!j.error.empty()) {
            std::fprintf(stderr, "%s:%s\n", j.input.string().c_str(), j.error.c_str());
            ++failures;
            continue;
        }
        fs::path file = out / (j.input.stem().string() + ".wav");
        std::vector<unsigned char> bytes = encodeWav(j.audio);
        std::ofstream o(file, std::ios::binary | std::ios::trunc);
        o.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        if (!o) {
            std::fprintf(stderr, "%s: cannot write\n", file.string().c_str());
            ++failures;
        }
        if (showStats) stats(j);
    }
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("soundgen: %zu sounds in %.2f s\n", jobs.size() - std::size_t(failures), seconds);
    // Lets the build notice problems: 1 when some sound failed, 2 above when there was no input.
    return failures ? 1 : 0;
}
