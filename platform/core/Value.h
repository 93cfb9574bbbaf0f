#pragma once
// A dynamically typed value: what reflection, messages, delayed calls, buttons, tween callbacks
// and the automation console pass around.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <variant>
#include <vector>

#include "platform/core/Object.h"

namespace gs {

struct EnumValue {
    int value = 0;
    std::string name;
};

struct ObjectValue {
    Ref<Object> object; // a game object or a component; null prints as "null"
};

struct Value;
using ValueList = std::vector<Value>;

using ValueVariant = std::variant<std::monostate, bool, int, float, std::string, glm::vec2, glm::vec3, glm::vec4, EnumValue,
                                  ObjectValue, ValueList>;

struct Value : ValueVariant {
    using ValueVariant::ValueVariant;
    using ValueVariant::operator=;
    Value() = default;
    Value(const char* s) : ValueVariant(std::string(s)) {}
    Value(double d) : ValueVariant(float(d)) {}

    bool empty() const { return std::holds_alternative<std::monostate>(*this); }
    template <class T>
    bool is() const {
        return std::holds_alternative<T>(*this);
    }
    template <class T>
    const T& as() const {
        return std::get<T>(*this);
    }

    // Numbers convert between int and float; everything else must match.
    bool toFloat(float& out) const;
    bool toInt(int& out) const;
};

// The console's printing rules: true/false, integers, shortest floats, strings as they are,
// enumerations by name, vectors as (x, y, z), objects as their path or null, lists as [a, b].
std::string formatValue(const Value& v);
std::string formatFloat(float f);

// Kinds that text is parsed into (console arguments and set commands).
enum class ValueKind { None, Bool, Int, Float, String, Vec2, Vec3, Vec4, Enum, Object, List, Struct };

const char* valueKindName(ValueKind kind);

} // namespace gs
