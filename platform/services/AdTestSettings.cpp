/*
 * Turns the JSON test configuration into AdTestSettings, starting from the defaults and
 * overwriting just the values that are present and of the right type. loadDefault picks the path,
 * loadFile reads the text and logs the problems, and fromJson does the parsing through a Reader.
 * The Reader descends from the top level to networks and then formats, collecting every complaint
 * under a dotted path, so one mistake does not hide the others.
 */
#include "platform/services/AdTestSettings.h"

#include <algorithm>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "platform/core/ContentFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/io/JsonReader.h"

namespace gs {
namespace {

using nlohmann::json;

// Each helper leaves its output untouched when the key is absent or has the wrong type, which is
// how the defaults survive. Problems build up as lines such as "admob.banner.fillRate: not a
// number".
struct Reader {
    std::string problems;

    void note(const std::string& where, const std::string& what) { problems += where + ": " + what + "\n"; }

    void number(const json& j, const char* key, double& out, const std::string& where, double lo, double hi) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_number()) return note(where + "." + key, "not a number");
        // Out-of-range numbers are pulled to the nearest bound without a note: a fillRate of 1.5
        // becomes 1.0.
        out = std::clamp(it->get<double>(), lo, hi);
    }
    void integer(const json& j, const char* key, int& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return;
        // A number written with a fraction, even 2.0, counts as floating point and is reported.
        if (!it->is_number_integer()) return note(where + "." + key, "not an integer");
        out = it->get<int>();
    }
    void flag(const json& j, const char* key, bool& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_boolean()) return note(where + "." + key, "not true or false");
        out = it->get<bool>();
    }
    void text(const json& j, const char* key, std::string& out, const std::string& where) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if (!it->is_string()) return note(where + "." + key, "not a text");
        out = it->get<std::string>();
    }
    void unknownKeys(const json& j, std::initializer_list<const char*> known, const std::string& where) {
        // The init capture gives the lambda a plain reference, because C++17 does not let a lambda
        // capture a structured binding directly.
        for (const auto& [key, value] : j.items())
            if (std::none_of(known.begin(), known.end(), [&key = key](const char* k) { return key == k; }))
                note(where + "." + key, "unknown key");
    }

    void format(const json& j, AdFormatSettings& f, const std::string& where) {
        if (!j.is_object()) return note(where, "not an object");
        number(j, "fillRate", f.fillRate, where, 0.0, 1.0);
        number(j, "loadDelay", f.loadDelay, where, 0.0, 3600.0);
        flag(j, "failLoad", f.failLoad, where);
        flag(j, "failShow", f.failShow, where);
        text(j, "rewardName", f.rewardName, where);
        integer(j, "rewardAmount", f.rewardAmount, where);
        // This list must match the keys read above; a setting added there but not here would work
        // and still be reported as unknown.
        unknownKeys(j, {"fillRate", "loadDelay", "failLoad", "failShow", "rewardName", "rewardAmount"}, where);
    }

    void network(const json& j, AdNetworkSettings& n, const std::string& where) {
        if (!j.is_object()) return note(where, "not an object");
        number(j, "initDelay", n.initDelay, where, 0.0, 3600.0);
        // Pointers to the three members let one loop fill them in place; an absent format keeps
        // its defaults.
        for (auto [key, f] :
             {std::pair{"banner", &n.banner}, std::pair{"interstitial", &n.interstitial}, std::pair{"rewarded", &n.rewarded}})
            if (auto it = j.find(key); it != j.end()) format(*it, *f, where + "." + key);
        unknownKeys(j, {"initDelay", "banner", "interstitial", "rewarded"}, where);
    }
};

} // namespace

// Unusable text or a top level that is not an object yields the full defaults plus one problem.
AdTestSettings AdTestSettings::fromJson(std::string_view text, std::string* problems) {
    AdTestSettings s;
    Reader r;
    json j;
    std::string error;
    if (!JsonReader::parse(text, "ads_test.json", j, error)) {
        r.note("ads_test", error);
    } else if (!j.is_object()) {
        r.note("ads_test", "not a JSON object");
    } else {
        // A double holds every 32-bit integer exactly, and the clamp keeps the cast within range.
        // A seed of 7.9 becomes 7, and -3 becomes 0.
        double seed = s.seed;
        r.number(j, "seed", seed, "ads_test", 0, 4294967295.0);
        s.seed = static_cast<unsigned>(seed);
        r.number(j, "interstitialCloseDelay", s.interstitialCloseDelay, "ads_test", 0.0, 600.0);
        r.number(j, "rewardedDuration", s.rewardedDuration, "ads_test", 0.0, 600.0);
        // The lower bound of -1 keeps negative values meaningful: -5 is stored as -1 and still
        // counts as below zero.
        r.number(j, "interstitialAutoClose", s.interstitialAutoClose, "ads_test", -1.0, 3600.0);
        r.number(j, "rewardedAutoClose", s.rewardedAutoClose, "ads_test", -1.0, 3600.0);
        if (auto it = j.find("admob"); it != j.end()) r.network(*it, s.admob, "admob");
        if (auto it = j.find("ironsource"); it != j.end()) r.network(*it, s.ironsource, "ironsource");
        r.unknownKeys(j,
                      {"seed", "interstitialCloseDelay", "rewardedDuration", "interstitialAutoClose", "rewardedAutoClose",
                       "admob", "ironsource"},
                      "ads_test");
    }
    // Replaces the caller's text instead of adding to it, so an empty result means nothing was
    // wrong.
    if (problems) *problems = r.problems;
    return s;
}

AdTestSettings AdTestSettings::loadFile(const std::filesystem::path& file) {
    std::string text;
    if (ContentFile::read(file, text, 256 * 1024) != ContentFile::Result::Ok) {
        Log::warning("ads", "no ad test settings at " + file.string() + "; every ad fills");
        return {};
    }
    std::string problems;
    AdTestSettings s = fromJson(text, &problems);
    // Problems are logged, yet the settings that did parse are still used.
    if (!problems.empty()) Log::error("ads", file.filename().string() + ":\n" + problems);
    return s;
}

AdTestSettings AdTestSettings::loadDefault() {
    // A variable that is set but empty is treated as unset.
    if (const char* env = std::getenv("GRAVESHIFT_ADS_TEST"); env && *env) return loadFile(env);
    return loadFile(Paths::contentDir() / "config" / "ads_test.json");
}

} // namespace gs
