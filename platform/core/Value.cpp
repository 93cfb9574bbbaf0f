/*
 * Reads numbers out of a dynamically typed value and turns values into text. formatValue
 * dispatches on the type the variant holds, passing floats to formatFloat, references to
 * formatObject and list elements back to itself, so nested lists print recursively.
 */
#include "platform/core/Value.h"

#include <charconv>
#include <cmath>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace gs {

// Writes out only when it returns true. Ints above 2^24 can lose their last digits: 16777217
// becomes 16777216.
bool Value::toFloat(float& out) const {
    if (is<float>()) return out = as<float>(), true;
    if (is<int>()) return out = float(as<int>()), true;
    return false;
}

// An enumeration gives its number and a bool gives 1 or 0; out stays untouched when false is
// returned.
bool Value::toInt(int& out) const {
    if (is<int>()) return out = as<int>(), true;
    if (is<EnumValue>()) return out = as<EnumValue>().value, true;
    if (is<bool>()) return out = as<bool>() ? 1 : 0, true;
    return false;
}

std::string formatFloat(float f) {
    if (std::isnan(f)) return "NaN";
    if (std::isinf(f)) return f > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // With no precision given, to_chars writes the shortest text that reads back as the same
    // float, so 0.1f gives 0.1. It adds no terminator; res.ptr marks the end.
    auto res = std::to_chars(buf, buf + sizeof buf, f);
    return std::string(buf, res.ptr);
}

namespace {
std::string formatObject(const ObjectValue& o) {
    Object* obj = o.object.get();
    if (!obj) return "null";
    if (auto* g = dynamic_cast<GameObject*>(obj)) return g->path();
    // A component prints its owner's path, so it reads the same as the game object it sits on.
    if (auto* c = dynamic_cast<Component*>(obj)) return c->gameObject()->path();
    return "null";
}
} // namespace

std::string formatValue(const Value& v) {
    // A type added to ValueVariant needs its own overload here; without one the visit fails to
    // compile or slips into another overload by implicit conversion.
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return formatFloat(f); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const glm::vec2& p) const { return "(" + formatFloat(p.x) + ", " + formatFloat(p.y) + ")"; }
        std::string operator()(const glm::vec3& p) const {
            return "(" + formatFloat(p.x) + ", " + formatFloat(p.y) + ", " + formatFloat(p.z) + ")";
        }
        std::string operator()(const glm::vec4& p) const {
            return "(" + formatFloat(p.x) + ", " + formatFloat(p.y) + ", " + formatFloat(p.z) + ", " + formatFloat(p.w) + ")";
        }
        std::string operator()(const EnumValue& e) const { return e.name; }
        std::string operator()(const ObjectValue& o) const { return formatObject(o); }
        std::string operator()(const ValueList& l) const {
            std::string s = "[";
            for (std::size_t i = 0; i < l.size(); ++i) {
                if (i) s += ", ";
                s += formatValue(l[i]);
            }
            return s + "]";
        }
    };
    return std::visit(Visitor{}, static_cast<const ValueVariant&>(v));
}

const char* valueKindName(ValueKind kind) {
    switch (kind) {
        case ValueKind::None: return "nothing";
        case ValueKind::Bool: return "bool";
        case ValueKind::Int: return "int";
        case ValueKind::Float: return "float";
        case ValueKind::String: return "string";
        case ValueKind::Vec2: return "vec2";
        case ValueKind::Vec3: return "vec3";
        case ValueKind::Vec4: return "vec4";
        case ValueKind::Enum: return "enum";
        case ValueKind::Object: return "object";
        case ValueKind::List: return "list";
        case ValueKind::Struct: return "struct";
    }
    return "?";
}

} // namespace gs
