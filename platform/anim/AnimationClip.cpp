/*
 * Builds, loads and samples keyframed clips. Code adds keys one at a time and JSON data goes
 * through FromJson, but both put them in time order with insertKey, which the binary searches in
 * the samplers depend on. Find looks in a process-wide library first, reads the clip's JSON file
 * on the first request and remembers names that failed. The Codec functions at the end give scene
 * fields their clip, by name through Find or straight from an inline object. Rotation curves carry
 * a cache of arcs that must be marked stale whenever their keys change.
 */
#include "platform/anim/AnimationClip.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>

#include "platform/core/Codec.h"
#include "platform/core/ContentFile.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Paths.h"
#include "platform/io/JsonReader.h"

namespace gs {

namespace {
// A name is in at most one of the two. The missing set keeps an absent or broken file from being
// read and logged again at every request.
struct Library {
    std::map<std::string, std::shared_ptr<const AnimationClip>> clips;
    std::set<std::string> missing;
};
// Built on the first call, so it is ready even for a clip registered while other globals are still
// being initialised.
Library& library() {
    static Library l;
    return l;
}

template <class K>
void insertKey(std::vector<K>& keys, K key) {
    // Finds the first key that is not earlier than the new one. With keys at 0, 1 and 2, a key at
    // 1.5 goes in before 2, while a second key at 1 replaces the first, so no two keys share a
    // time.
    auto it = std::lower_bound(keys.begin(), keys.end(), key.time, [](const K& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == key.time)
        *it = key;
    else
        keys.insert(it, key);
}
} // namespace

// Finds the curve of this path or appends an empty one. The reference points into curves_, so it
// holds only until another path is added.
BoneCurve& AnimationClip::curve(const std::string& path) {
    for (auto& c : curves_)
        if (c.path == path) return c;
    curves_.push_back(BoneCurve{path, {}, {}, {}, {}, false});
    return curves_.back();
}

void AnimationClip::AddPositionKey(const std::string& path, float time, const glm::vec3& p) {
    insertKey(curve(path).position, VectorKey{time, p});
    length_ = std::max(length_, time);
}
void AnimationClip::AddRotationKey(const std::string& path, float time, const glm::quat& q) {
    BoneCurve& c = curve(path);
    // Stored at unit length, because SampleRotation takes the angle between neighbouring keys from
    // their dot product.
    insertKey(c.rotation, RotationKey{time, glm::normalize(q)});
    // The cached arcs were worked out from the old keys and no longer match them in number or
    // value.
    c.arcsReady = false;
    length_ = std::max(length_, time);
}
void AnimationClip::AddEulerKey(const std::string& path, float time, const glm::vec3& degrees) {
    AddRotationKey(path, time, Quaternion::Euler(degrees));
}
void AnimationClip::AddScaleKey(const std::string& path, float time, const glm::vec3& s) {
    insertKey(curve(path).scale, VectorKey{time, s});
    length_ = std::max(length_, time);
}
void AnimationClip::AddEvent(float time, std::string functionName, Value parameter) {
    AnimationEvent e{time, std::move(functionName), std::move(parameter)};
    // upper_bound places the event after those with the same time, so events at one time fire in
    // the order they were added. Events do not extend the clip's length.
    auto it =
        std::upper_bound(events_.begin(), events_.end(), time, [](float t, const AnimationEvent& ev) { return t < ev.time; });
    events_.insert(it, std::move(e));
}

glm::vec3 AnimationClip::Sample(const std::vector<VectorKey>& keys, float t) {
    // Without keys the result is zero, for scale as well, so a caller must test for an empty curve
    // before using it.
    if (keys.empty()) return glm::vec3(0.0f);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The two tests above ensure that a key lies on either side of t. With keys at 1 and 3 and t
    // at 1.5, this finds the key at 3, and u becomes 0.5 / 2 = 0.25.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const VectorKey& k) { return v < k.time; });
    const VectorKey& b = *it;
    const VectorKey& a = *(it - 1);
    float u = (t - a.time) / std::max(b.time - a.time, 1e-9f);
    return a.value + (b.value - a.value) * u;
}

glm::quat AnimationClip::Sample(const std::vector<RotationKey>& keys, float t) {
    if (keys.empty()) return glm::quat(1, 0, 0, 0);
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const RotationKey& k) { return v < k.time; });
    const RotationKey& b = *it;
    const RotationKey& a = *(it - 1);
    float u = (t - a.time) / std::max(b.time - a.time, 1e-9f);
    // A quaternion and its negative are the same rotation. Negating one when the dot product is
    // below zero makes the blend take the shorter way round.
    return glm::normalize(glm::slerp(a.value, glm::dot(a.value, b.value) < 0 ? -b.value : b.value, u));
}

glm::quat AnimationClip::SampleRotation(const BoneCurve& curve, float t) {
    const auto& keys = curve.rotation;
    // A single key, or a time at or beyond either end, has no segment to turn along, so Sample
    // returns the end key, or identity if there are none.
    if (keys.size() < 2 || t <= keys.front().time || t >= keys.back().time) return Sample(keys, t);
    if (!curve.arcsReady) {
        curve.arcs.resize(keys.size() - 1);
        for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
            // As glm::slerp works it out for the pair Sample hands it.
            const glm::quat& a = keys[i].value;
            const glm::quat& b = keys[i + 1].value;
            RotationArc& arc = curve.arcs[i];
            arc.to = glm::dot(a, b) < 0 ? -b : b;
            float cosTheta = glm::dot(a, arc.to);
            if (cosTheta < 0.0f) {
                arc.to = -arc.to;
                cosTheta = -cosTheta;
            }
            // Between nearly equal keys the sine is close to zero and dividing by it would spoil
            // the result, so such a pair is mixed linearly and normalised at the end.
            arc.straight = cosTheta > 1.0f - glm::epsilon<float>();
            arc.angle = arc.straight ? 0.0f : std::acos(cosTheta);
            arc.sinAngle = arc.straight ? 0.0f : std::sin(arc.angle);
        }
        curve.arcsReady = true;
    }
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const RotationKey& k) { return v < k.time; });
    // Segment i runs from key i to key i + 1, which is why there is one arc fewer than there are
    // keys.
    const std::size_t i = std::size_t(it - keys.begin()) - 1;
    const RotationKey& a = keys[i];
    const RotationKey& b = keys[i + 1];
    const RotationArc& arc = curve.arcs[i];
    float u = (t - a.time) / std::max(b.time - a.time, 1e-9f);
    const glm::quat& x = a.value;
    const glm::quat& z = arc.to;
    // Keys 90 degrees apart have an angle of 45 degrees between their quaternions. Halfway, each
    // weight is sin 22.5 / sin 45, about 0.54, and the sum is the 45 degree turn.
    glm::quat q = arc.straight
                      ? glm::quat(glm::mix(x.w, z.w, u), glm::mix(x.x, z.x, u), glm::mix(x.y, z.y, u), glm::mix(x.z, z.z, u))
                      : (std::sin((1.0f - u) * arc.angle) * x + std::sin(u * arc.angle) * z) / arc.sinAngle;
    return glm::normalize(q);
}

// ---- data ----

namespace {
bool vectorKeys(const nlohmann::json& j, std::vector<VectorKey>& out, std::string& err) {
    if (!j.is_array()) return err = "keys must be an array of [time, x, y, z]", false;
    for (const auto& k : j) {
        float f[4];
        if (!codec::jsonFloats(k, f, 4)) return err = "a key must be [time, x, y, z], got " + k.dump(), false;
        // Going through insertKey lets the file list keys in any order; of two with the same time,
        // the later one listed wins.
        insertKey(out, VectorKey{f[0], {f[1], f[2], f[3]}});
    }
    return true;
}
bool rotationKeys(const nlohmann::json& j, std::vector<RotationKey>& out, std::string& err) {
    if (!j.is_array()) return err = "rotation keys must be an array", false;
    for (const auto& k : j) {
        float f[5];
        if (k.is_array() && k.size() == 5 && codec::jsonFloats(k, f, 5)) {
            // The data puts w last, but the glm constructor takes it first, so f[4] leads.
            insertKey(out, RotationKey{f[0], glm::normalize(glm::quat(f[4], f[1], f[2], f[3]))});
        } else if (codec::jsonFloats(k, f, 4)) {
            insertKey(out, RotationKey{f[0], Quaternion::Euler({f[1], f[2], f[3]})});
        } else {
            return err = "a rotation key must be [time, x, y, z] (degrees) or [time, x, y, z, w], got " + k.dump(), false;
        }
    }
    return true;
}
// An event's parameter; a number outside int or float range is refused, not truncated.
bool jsonToValue(const nlohmann::json& j, Value& out) {
    // The way a number is written decides its type: 1 becomes an int and 1.0 a float. A whole
    // number such as 3000000000 fails the int range and does not fall back to float, so it is
    // refused.
    long long i = 0;
    float f = 0;
    if (j.is_boolean())
        out = j.get<bool>();
    else if (j.is_number_integer() && codec::jsonInt(j, INT32_MIN, INT32_MAX, i))
        out = int(i);
    else if (j.is_number_float() && codec::jsonFloat(j, f))
        out = f;
    else if (j.is_string())
        out = j.get<std::string>();
    else
        return false;
    return true;
}
} // namespace

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const nlohmann::json& j, const std::string& name, std::string* error) {
    std::string err;
    auto fail = [&](const std::string& e) -> std::shared_ptr<AnimationClip> {
        if (error) *error = "clip '" + name + "': " + e;
        return nullptr;
    };
    if (!j.is_object()) return fail("expected an object");
    auto clip = std::make_shared<AnimationClip>(j.value("name", name));
    if (j.contains("loop")) {
        if (!j["loop"].is_boolean()) return fail("loop must be true or false");
        clip->loop_ = j["loop"].get<bool>();
    }
    if (j.contains("curves")) {
        if (!j["curves"].is_array()) return fail("curves must be an array");
        for (const auto& c : j["curves"]) {
            if (!c.is_object()) return fail("each curve must be an object");
            // Two entries with the same path get the same curve, so their keys are merged.
            BoneCurve& bc = clip->curve(c.value("path", std::string()));
            if (c.contains("position") && !vectorKeys(c["position"], bc.position, err)) return fail(err);
            if (c.contains("rotation") && !rotationKeys(c["rotation"], bc.rotation, err)) return fail(err);
            bc.arcsReady = false;
            if (c.contains("scale") && !vectorKeys(c["scale"], bc.scale, err)) return fail(err);
            // Keys are sorted by now, so the last one in each list has the greatest time.
            for (const auto* keys : {&bc.position, &bc.scale})
                if (!keys->empty()) clip->length_ = std::max(clip->length_, keys->back().time);
            if (!bc.rotation.empty()) clip->length_ = std::max(clip->length_, bc.rotation.back().time);
        }
    }
    if (j.contains("events")) {
        if (!j["events"].is_array()) return fail("events must be an array");
        for (const auto& e : j["events"]) {
            float time = 0;
            if (!e.is_object() || !e.contains("time") || !codec::jsonFloat(e["time"], time) || !e.contains("function") ||
                !e["function"].is_string())
                return fail("an event needs a time (a number in float range) and a function name");
            Value parameter;
            if (e.contains("parameter") && !jsonToValue(e["parameter"], parameter))
                return fail("event " + e["function"].get<std::string>() + ": parameter " + e["parameter"].dump() +
                            " is not a bool, a text or a number in range");
            clip->AddEvent(time, e["function"].get<std::string>(), parameter);
        }
    }
    // Read after the curves, so a given length replaces the one gathered from the keys, even when
    // it is shorter.
    if (j.contains("length")) {
        float length = 0;
        if (!codec::jsonFloat(j["length"], length) || length < 0) return fail("length must be a positive number in float range");
        clip->length_ = length;
    }
    return clip;
}

void AnimationClip::Register(std::shared_ptr<const AnimationClip> clip) {
    if (!clip) return;
    library().missing.erase(clip->name());
    library().clips[clip->name()] = std::move(clip);
}

void AnimationClip::ClearLibrary() {
    library().clips.clear();
    library().missing.clear();
}

std::shared_ptr<const AnimationClip> AnimationClip::Find(const std::string& name) {
    Library& lib = library();
    if (auto it = lib.clips.find(name); it != lib.clips.end()) return it->second;
    // A failed name stays failed until Register supplies it or ClearLibrary runs, even if the file
    // appears in the meantime.
    if (lib.missing.count(name)) return nullptr;
    auto path = Paths::contentDir() / "clips" / (name + ".json");
    std::string text;
    if (ContentFile::read(path, text) == ContentFile::Result::Ok) {
        std::string err;
        nlohmann::json j;
        const bool parsed = JsonReader::parse(text, path.string(), j, err);
        auto clip = parsed ? FromJson(j, name, &err) : nullptr;
        if (clip) {
            // Stored under the name asked for, even if the JSON gives the clip another one, so the
            // next request finds it here.
            lib.clips[name] = clip;
            return clip;
        }
        Log::error("anim", parsed ? path.string() + ": " + err : err);
    } else {
        Log::warning("anim", "AnimationClip: no clip named '" + name + "'");
    }
    lib.missing.insert(name);
    return nullptr;
}

// Only a value that is not text is an error; an unknown name succeeds and leaves the field null.
// The text "null" is what get returns for an empty field, so a value read from a field can be
// written back.
bool Codec<ClipPtr>::set(ClipPtr& out, const Value& v, std::string& err) {
    if (v.empty()) return out.reset(), true;
    if (!v.is<std::string>()) return err = "expected a clip name", false;
    const std::string& n = v.as<std::string>();
    out = n == "null" || n.empty() ? nullptr : AnimationClip::Find(n);
    return true;
}

bool Codec<ClipPtr>::load(ClipPtr& out, const nlohmann::json& j, const LoadContext&, std::string& err) {
    if (j.is_null()) return out.reset(), true;
    if (j.is_string()) {
        // A missing clip is logged once and leaves the field empty; the scene still loads.
        out = AnimationClip::Find(j.get<std::string>());
        return true;
    }
    if (j.is_object()) {
        // An inline clip belongs to this field alone: it is not put in the library, so Find will
        // not return it under its name.
        auto clip = AnimationClip::FromJson(j, j.value("name", std::string("inline")), &err);
        if (!clip) return false;
        out = clip;
        return true;
    }
    err = "expected a clip name or a clip object, got " + j.dump();
    return false;
}

} // namespace gs
