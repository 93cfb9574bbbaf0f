/*
 * Samples keyframed bone tracks, turns whole clips into JSON and back, and gathers keys into a
 * clip one call at a time. ClipWriter and fromJson both fill a ClipData whose tracks hold one
 * rotation per time and either no positions or one per time; sample() reads those lists side by
 * side and depends on that. It also needs the times in ascending order, which is left to whoever
 * writes the keys.
 */
#include "platform/art/ClipData.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/Codec.h"

namespace gs::art {

const ClipTrack* ClipData::track(const std::string& bone) const {
    for (auto& t : tracks)
        if (t.bone == bone) return &t;
    return nullptr;
}

// Works in three cases: t at or before the first key, at or after the last, or between two. A
// looping clip treats the stretch from its last key to the end, plus the start up to its first
// key, as one segment. False means the track has no times, and then rot and off are left
// untouched.
bool ClipData::sample(const ClipTrack& tr, float t, glm::quat& rot, glm::vec3& off) const {
    if (tr.times.empty()) return false;
    if (loop && length > 0) {
        t = std::fmod(t, length);
        // fmod keeps the sign of t, so with a length of 1.6 a time of -0.4 stays -0.4 and is
        // lifted here to 1.2.
        if (t < 0) t += length;
    } else {
        t = std::clamp(t, 0.0f, length);
    }
    size_t n = tr.times.size();
    // A track that only rotates has no positions and reads as a zero offset.
    auto pos = [&](size_t i) { return tr.positions.empty() ? glm::vec3(0.0f) : tr.positions[i]; };
    if (n == 1 || t <= tr.times.front()) {
        if (loop && n > 1 && t < tr.times.front()) {
            // between the last key (wrapped) and the first
            float span = tr.times.front() + (length - tr.times.back());
            // With length 1.6 and keys from 0.2 to 1.4 the wrapped segment lasts 0.4. At t = 0.1
            // this gives (0.1 + 1.6 - 1.4) / 0.4 = 0.75, three quarters of the way to the first
            // key.
            float f = span > 0 ? (t + length - tr.times.back()) / span : 0.0f;
            rot = glm::slerp(tr.rotations.back(), tr.rotations.front(), f);
            off = glm::mix(pos(n - 1), pos(0), f);
            return true;
        }
        rot = tr.rotations.front();
        off = pos(0);
        return true;
    }
    if (t >= tr.times.back()) {
        if (loop && length > tr.times.back()) {
            float span = tr.times.front() + (length - tr.times.back());
            // The earlier part of the same segment: with those keys, t = 1.5 gives 0.1 / 0.4 =
            // 0.25, so the motion runs on without a jump when t wraps to 0.
            float f = span > 0 ? (t - tr.times.back()) / span : 0.0f;
            rot = glm::slerp(tr.rotations.back(), tr.rotations.front(), f);
            off = glm::mix(pos(n - 1), pos(0), f);
            return true;
        }
        rot = tr.rotations.back();
        off = pos(n - 1);
        return true;
    }
    // The first key later than t. The returns above leave t strictly between the first and last
    // times, so i - 1 and i are both valid.
    size_t i = size_t(std::upper_bound(tr.times.begin(), tr.times.end(), t) - tr.times.begin());
    float a = tr.times[i - 1], b = tr.times[i];
    float f = b > a ? (t - a) / (b - a) : 0.0f;
    rot = glm::slerp(tr.rotations[i - 1], tr.rotations[i], f);
    off = glm::mix(pos(i - 1), pos(i), f);
    return true;
}

namespace {
// Rounds to thousandths, so a clip that is saved and read back can differ by up to 0.0005 per
// component.
nlohmann::json vec(const glm::vec3& v) {
    auto r = [](float x) { return std::round(x * 1000.0f) / 1000.0f; };
    return nlohmann::json::array({r(v.x), r(v.y), r(v.z)});
}
} // namespace

nlohmann::json ClipData::toJson() const {
    nlohmann::json j;
    j["name"] = name;
    j["length"] = length;
    j["loop"] = loop;
    // Left out when negative; fromJson puts -1 back for a missing key.
    if (animCount >= 0) j["animCount"] = animCount;
    auto& tj = j["tracks"] = nlohmann::json::array();
    for (auto& t : tracks) {
        nlohmann::json o;
        o["bone"] = t.bone;
        o["times"] = t.times;
        auto& rs = o["rotations"] = nlohmann::json::array();
        for (auto& q : t.rotations) rs.push_back(vec(codec::quatToEuler(q)));
        if (!t.positions.empty()) {
            auto& ps = o["positions"] = nlohmann::json::array();
            for (auto& p : t.positions) ps.push_back(vec(p));
        }
        tj.push_back(std::move(o));
    }
    auto& ej = j["events"] = nlohmann::json::array();
    for (auto& e : events) ej.push_back({{"time", e.time}, {"function", e.function}});
    return j;
}

// Clears `out` first, so after a failure it may hold the tracks read up to that point. A missing
// name, track list, bone, times or rotations throws inside and comes back as false with the
// message in `error`.
bool ClipData::fromJson(const nlohmann::json& j, ClipData& out, std::string& error) {
    try {
        out = ClipData{};
        out.name = j.at("name").get<std::string>();
        out.length = j.value("length", 1.0f);
        out.loop = j.value("loop", true);
        out.animCount = j.value("animCount", -1);
        for (auto& o : j.at("tracks")) {
            ClipTrack t;
            t.bone = o.at("bone").get<std::string>();
            t.times = o.at("times").get<std::vector<float>>();
            for (auto& r : o.at("rotations"))
                t.rotations.push_back(codec::eulerToQuat({r.at(0).get<float>(), r.at(1).get<float>(), r.at(2).get<float>()}));
            if (o.contains("positions"))
                for (auto& p : o["positions"])
                    t.positions.push_back({p.at(0).get<float>(), p.at(1).get<float>(), p.at(2).get<float>()});
            if (t.rotations.size() != t.times.size() || (!t.positions.empty() && t.positions.size() != t.times.size())) {
                error = "clip " + out.name + ": track " + t.bone + " has keys that do not match its times";
                return false;
            }
            out.tracks.push_back(std::move(t));
        }
        if (j.contains("events"))
            for (auto& e : j["events"]) out.events.push_back({e.at("time").get<float>(), e.at("function").get<std::string>()});
    } catch (const std::exception& e) {
        error = std::string("clip: ") + e.what();
        return false;
    }
    return true;
}

ClipWriter::ClipWriter(std::string name, float length, bool loop, int animCount) {
    clip_.name = std::move(name);
    clip_.length = length;
    clip_.loop = loop;
    clip_.animCount = animCount;
}

// The reference points into the track vector and holds only until another bone adds a track.
ClipTrack& ClipWriter::trackFor(const std::string& bone) {
    for (auto& t : clip_.tracks)
        if (t.bone == bone) return t;
    clip_.tracks.push_back({bone, {}, {}, {}});
    return clip_.tracks.back();
}

ClipWriter& ClipWriter::key(const std::string& bone, float t, const glm::vec3& e) {
    auto& tr = trackFor(bone);
    tr.times.push_back(t);
    tr.rotations.push_back(codec::eulerToQuat(e));
    // Repeats the last offset to keep one position per time once the track has any.
    if (!tr.positions.empty()) tr.positions.push_back(tr.positions.back());
    return *this;
}

ClipWriter& ClipWriter::keyPos(const std::string& bone, float t, const glm::vec3& e, const glm::vec3& off) {
    auto& tr = trackFor(bone);
    // Earlier keys came without offsets, so they get zeros. This must precede the new time: after
    // two plain keys it adds two zeros, and the push below makes three.
    if (tr.positions.empty()) tr.positions.assign(tr.times.size(), glm::vec3(0.0f));
    tr.times.push_back(t);
    tr.rotations.push_back(codec::eulerToQuat(e));
    tr.positions.push_back(off);
    return *this;
}

ClipWriter& ClipWriter::event(float t, const std::string& f) {
    clip_.events.push_back({t, f});
    return *this;
}

// Moves the clip out, so the writer should not be used afterwards.
ClipData ClipWriter::done() { return std::move(clip_); }

} // namespace gs::art
