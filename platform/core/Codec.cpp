/*
 * Reads console text and JSON values into plain numbers, enumeration values, object references and
 * reflected structs. The helpers in the codec namespace do the checking, and the Codec loads and
 * struct functions further down build on them and word the errors. A failed read returns false,
 * and errors from nested values gain a prefix at each level, so the final message shows the way to
 * the bad value. Lists are built in a temporary, whereas a struct is filled in place, field by
 * field.
 */
#include "platform/core/Codec.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/core/Mathf.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"

namespace gs::codec {

namespace {
std::string_view trim(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
    return t;
}
} // namespace

bool parseBool(std::string_view t, bool& out) {
    t = trim(t);
    // The comma expression stores the result and returns true in one statement. Other spellings,
    // such as "TRUE" or "yes", fail and leave out alone.
    if (t == "true" || t == "True" || t == "1") return out = true, true;
    if (t == "false" || t == "False" || t == "0") return out = false, true;
    return false;
}

bool parseInt(std::string_view t, int& out) {
    t = trim(t);
    // std::from_chars accepts a minus sign but not a plus, so the plus is dropped by hand.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    auto res = std::from_chars(t.data(), t.data() + t.size(), out);
    // The number must use up the whole text. "12abc" fails here although out already holds 12.
    return res.ec == std::errc() && res.ptr == t.data() + t.size() && !t.empty();
}

bool parseFloat(std::string_view t, float& out) {
    t = trim(t);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    // Allows C-style literals: "1.5f" reads as 1.5.
    if (!t.empty() && (t.back() == 'f' || t.back() == 'F')) t.remove_suffix(1);
    auto res = std::from_chars(t.data(), t.data() + t.size(), out);
    // std::from_chars also accepts "nan" and "infinity"; the isfinite test turns them away.
    return res.ec == std::errc() && res.ptr == t.data() + t.size() && !t.empty() && std::isfinite(out);
}

bool parseFloats(std::string_view t, float* out, int count) {
    t = trim(t);
    // The kinds of bracket need not match, and text without brackets is read the same way.
    if (t.size() >= 2 && (t.front() == '(' || t.front() == '[') && (t.back() == ')' || t.back() == ']'))
        t = t.substr(1, t.size() - 2);
    int n = 0;
    std::size_t i = 0;
    while (i <= t.size() && n < count + 1) {
        std::size_t j = t.find_first_of(", ", i);
        std::string_view part = t.substr(i, j == std::string_view::npos ? t.npos : j - i);
        // Both comma and space separate, so "1, 2" yields an empty part between them, which is
        // skipped rather than counted.
        if (!trim(part).empty()) {
            // One number too many fails at once: with count 3, the 4 in "1 2 3 4" arrives when n
            // is already 3. Numbers read before a failure stay in out.
            if (n >= count || !parseFloat(part, out[n])) return false;
            ++n;
        }
        if (j == std::string_view::npos) break;
        i = j + 1;
    }
    return n == count;
}

bool jsonFloat(const nlohmann::json& j, float& out) {
    // Integers pass as well, so 3 in a scene file loads as 3.0.
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Beyond a float's range the conversion itself is undefined, and an infinite position
    // reaches arithmetic that overflows further on.
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max())) return false;
    out = float(d);
    return true;
}

bool jsonFloats(const nlohmann::json& j, float* out, int count) {
    if (j.is_array()) {
        // The length must match exactly; a short array is not padded.
        if (int(j.size()) != count) return false;
        for (int i = 0; i < count; ++i)
            if (!jsonFloat(j[std::size_t(i)], out[i])) return false;
        return true;
    }
    if (j.is_object()) {
        // Four names, so count must not exceed 4 when an object is read.
        static const char* names[] = {"x", "y", "z", "w"};
        for (int i = 0; i < count; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end() || !jsonFloat(*it, out[i])) return false;
        }
        // All wanted names were found, so a larger size means extra keys: an object with x, y, z
        // and w is refused for count 3.
        return int(j.size()) == count;
    }
    return false;
}

bool jsonInt(const nlohmann::json& j, long long lo, long long hi, long long& out) {
    // Tested first because is_number_integer() is also true for unsigned values. The comparison
    // with the long long maximum comes before the casts, so a huge value cannot turn negative and
    // slip past lo.
    if (j.is_number_unsigned()) {
        const auto u = j.get<std::uint64_t>();
        if (u > std::uint64_t(std::numeric_limits<long long>::max()) || (long long)u > hi || (long long)u < lo) return false;
        out = (long long)u;
        return true;
    }
    if (!j.is_number_integer()) return false;
    const long long v = j.get<long long>();
    if (v < lo || v > hi) return false;
    out = v;
    return true;
}

// Scalars carry their value, as in "int 5", while arrays and objects give just their kind, which
// keeps error messages short.
std::string jsonTypeName(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::null: return "null";
        case nlohmann::json::value_t::boolean: return "bool " + j.dump();
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned: return "int " + j.dump();
        case nlohmann::json::value_t::number_float: return "float " + j.dump();
        case nlohmann::json::value_t::string: return "string " + j.dump();
        case nlohmann::json::value_t::array: return "array";
        case nlohmann::json::value_t::object: return "object";
        default: return "other";
    }
}

bool jsonEnum(const nlohmann::json& j, const std::vector<std::pair<const char*, int>>& names, bool declared, int& out,
              std::string& err) {
    if (j.is_number_integer()) {
        long long v = 0;
        // A number must be one of the named values once names are declared: game code indexes
        // tables by these.
        if (jsonInt(j, INT32_MIN, INT32_MAX, v)) {
            // Without declared names, a number that fits an int is accepted. With names for 0 and
            // 1 declared, 7 falls through to the error below.
            bool named = !declared;
            for (const auto& [n, i] : names)
                if (i == int(v)) named = true;
            if (named) return out = int(v), true;
        }
        return err = "no enumeration value " + j.dump(), false;
    }
    if (j.is_string()) {
        const std::string& name = j.get_ref<const std::string&>();
        for (const auto& [n, i] : names)
            if (name == n) return out = i, true;
    }
    err = "expected an enumeration name or number, got " + jsonTypeName(j);
    return false;
}

bool jsonRef(const nlohmann::json& j, bool& isNull, long long& id, std::string& err) {
    isNull = j.is_null();
    if (isNull) return true;
    // contains() must come before j["ref"], because indexing a const object with an absent key is
    // undefined. Other keys beside "ref" are ignored.
    if (!j.is_object() || !j.contains("ref") || !jsonInt(j["ref"], LLONG_MIN, LLONG_MAX, id))
        return err = "expected null or {\"ref\": id}, got " + jsonTypeName(j), false;
    return true;
}

bool jsonArraySize(const nlohmann::json& j, std::size_t& size, std::string& err) {
    if (!j.is_array()) return err = "expected an array, got " + jsonTypeName(j), false;
    size = j.size();
    return true;
}

// No bounds check: i must be below the size that jsonArraySize() gave.
const nlohmann::json& jsonElement(const nlohmann::json& j, std::size_t i) { return j[i]; }

Object* findObjectByNameOrPath(std::string_view text, std::string& error) {
    // A slash anywhere in the text switches from comparing names to comparing full paths.
    bool isPath = text.find('/') != std::string_view::npos;
    GameObject* active = nullptr;
    GameObject* inactive = nullptr;
    int activeCount = 0;
    for (GameObject* g : World::get().objects()) {
        if (g->destroyPending()) continue;
        bool match = isPath ? g->path() == text : g->name() == text;
        if (!match) continue;
        if (g->activeInHierarchy()) {
            if (!active) active = g;
            // Counting goes on after the first match so that an ambiguous name can be reported.
            ++activeCount;
        } else if (!inactive) {
            inactive = g;
        }
    }
    if (activeCount > 1) {
        error = "two active objects are named '" + std::string(text) + "'";
        return nullptr;
    }
    if (active) return active;
    // Inactive objects are a fallback: one active and two inactive matches give the active one,
    // and with no active match the first inactive one wins.
    if (inactive) return inactive;
    error = "no object named '" + std::string(text) + "'";
    return nullptr;
}

glm::quat eulerToQuat(const glm::vec3& d) { return Quaternion::Euler(d); }
// Several sets of angles describe the same rotation, so the angles read back may differ from those
// written.
glm::vec3 quatToEuler(const glm::quat& q) { return Quaternion::ToEuler(q); }

} // namespace gs::codec

namespace gs {

bool Codec<bool>::load(bool& out, const nlohmann::json& j, const LoadContext&, std::string& err) {
    // Stricter than the console: 1 and "true" are refused here.
    if (!j.is_boolean()) return err = "expected bool, got " + codec::jsonTypeName(j), false;
    out = j.get<bool>();
    return true;
}

bool Codec<int>::load(int& out, const nlohmann::json& j, const LoadContext&, std::string& err) {
    // A number with a fraction part, even 3.0, is a JSON float and is refused as the wrong type;
    // the next check reports integers too large for an int.
    if (!j.is_number_integer()) return err = "expected int, got " + codec::jsonTypeName(j), false;
    long long v = 0;
    if (!codec::jsonInt(j, INT32_MIN, INT32_MAX, v)) return err = "int out of range: " + j.dump(), false;
    out = int(v);
    return true;
}

bool Codec<float>::load(float& out, const nlohmann::json& j, const LoadContext&, std::string& err) {
    if (!j.is_number()) return err = "expected float, got " + codec::jsonTypeName(j), false;
    if (!codec::jsonFloat(j, out)) return err = "float out of range: " + j.dump(), false;
    return true;
}

bool Codec<std::string>::load(std::string& out, const nlohmann::json& j, const LoadContext&, std::string& err) {
    if (!j.is_string()) return err = "expected string, got " + codec::jsonTypeName(j), false;
    out = j.get<std::string>();
    return true;
}

bool Codec<std::vector<bool>>::load(std::vector<bool>& out, const nlohmann::json& j, const LoadContext& ctx, std::string& err) {
    if (!j.is_array()) return err = "expected an array, got " + codec::jsonTypeName(j), false;
    std::vector<bool> tmp;
    for (std::size_t i = 0; i < j.size(); ++i) {
        bool b = false;
        // The right side is built from the old err before the assignment, giving for example "[2]:
        // expected bool, got int 5".
        if (!Codec<bool>::load(b, j[i], ctx, err)) return err = "[" + std::to_string(i) + "]: " + err, false;
        tmp.push_back(b);
    }
    // Reached after all elements have loaded, so a bad element leaves the old list unchanged.
    out = std::move(tmp);
    return true;
}

Value structToValue(const TypeInfo& type, const void* obj) {
    // Structs print as a list of "name: value" pairs.
    ValueList out;
    // The entries are formatted strings meant for display; structFromValue() does not take them
    // back.
    for (auto& f : type.fields) out.push_back(f.name + ": " + formatValue(f.get(obj)));
    return out;
}

void structRemapRefs(const TypeInfo& type, void* obj, const RefRemap& fn) {
    // A field may have no remapRefs function, and calling an empty one would throw.
    for (auto& f : type.fields)
        if (f.remapRefs) f.remapRefs(obj, fn);
}

// Refuses whatever it is given and touches no field; it exists so that the struct codec has a
// set() like the others.
bool structFromValue(const TypeInfo& type, void*, const Value&, std::string& err) {
    err = "a " + type.name + " cannot be assigned whole";
    return false;
}

bool structFromJson(const TypeInfo& type, void* obj, const nlohmann::json& j, const LoadContext& ctx, std::string& err) {
    if (!j.is_object()) return err = "expected an object for " + type.name + ", got " + codec::jsonTypeName(j), false;
    // Walks the keys present in the JSON, not the fields of the type: a field left out keeps its
    // current value, and an unknown key is an error, so a misspelt name is noticed.
    for (auto& [key, value] : j.items()) {
        const FieldInfo* f = type.findField(key);
        if (!f) return err = type.name + " has no field '" + key + "'", false;
        std::string inner;
        // Prefixes add up through nested values, as in "waves: [1]: count: expected int, got float
        // 1.5". Fields loaded before the failure keep their new values.
        if (!f->load(obj, value, ctx, inner)) return err = key + ": " + inner, false;
    }
    return true;
}

} // namespace gs
