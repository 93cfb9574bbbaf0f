/*
 * Gives each supported field type a Codec with the same static interface, so that code handling
 * reflected fields can treat them alike. Three routes meet here: get() turns a field into a Value,
 * parse() turns text into a Value that set() can store, and load() writes JSON straight into the
 * field. Lists call the codec of their element type, enumerations look names up in EnumNames, and
 * structs hand over to functions driven by TypeInfo. A conversion that fails returns false and
 * leaves its reason in err.
 */
#pragma once
// How each field type converts to and from Value, JSON scene data and console text.
// Subsystems add their own types (clips, sprites, materials by name) by specialising Codec<T>.
//
// Only the scene, template and data file readers need the JSON library itself: this header
// names its value type by a forward declaration, and every load that looks into a JSON value
// does so in Codec.cpp.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>

#include <climits>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Value.h"

namespace gs {

// Used here by reference only, so the forward declaration is enough.
class TypeInfo;

// What scene loading knows while it reads one field: the file and object for error messages,
// and how to turn a reference id into the object created for it.
struct LoadContext {
    std::string file;
    std::string object;
    // May be empty; Codec<Ref<T>>::load then treats the id as unknown, just as when the function
    // returns null.
    std::function<Object*(long long id)> resolve;
};

// Enumerations print and parse by name once their names are declared with GS_ENUM_NAMES.
template <class E>
struct EnumNames {
    // While this is false, jsonEnum() accepts any number that fits an int, and get() shows values
    // as digits.
    static constexpr bool declared = false;
    static const std::vector<std::pair<const char*, int>>& list() {
        // A static local, so the returned reference stays valid after the call.
        static const std::vector<std::pair<const char*, int>> none;
        return none;
    }
};

namespace codec {
// These three need the whole text to match, apart from spaces and tabs around it. Use out only
// after a true result, since the number parsers may write to it before they fail.
bool parseBool(std::string_view text, bool& out);
bool parseInt(std::string_view text, int& out);
bool parseFloat(std::string_view text, float& out);
// "(1, 2, 3)", "1,2,3" or "1 2 3"
bool parseFloats(std::string_view text, float* out, int count);
// Scene numbers are refused unless they fit: a float must be finite and within a float's range,
// an integer within [lo, hi] (a huge unsigned is not wrapped into a negative).
bool jsonFloat(const nlohmann::json& j, float& out);
// Takes an array of exactly count numbers, or an object with exactly the first count keys of x, y,
// z, w; count is at most 4. A failure can leave out partly written.
bool jsonFloats(const nlohmann::json& j, float* out, int count);
bool jsonInt(const nlohmann::json& j, long long lo, long long hi, long long& out);
// Made for error messages: the kind of the value, plus the value itself for booleans, numbers and
// strings.
std::string jsonTypeName(const nlohmann::json& j);
// The pieces of the templates' loads below that look into a JSON value.
bool jsonEnum(const nlohmann::json& j, const std::vector<std::pair<const char*, int>>& names, bool declared, int& out,
              std::string& err);
// null (isNull) or {"ref": id}; anything else is an error.
bool jsonRef(const nlohmann::json& j, bool& isNull, long long& id, std::string& err);
// Together with jsonElement() this lets the list template below walk a JSON array while knowing
// the JSON type by its forward declaration alone.
bool jsonArraySize(const nlohmann::json& j, std::size_t& size, std::string& err);
// The result refers into j and must not outlive it.
const nlohmann::json& jsonElement(const nlohmann::json& j, std::size_t i);
// The console names objects by name or path.
Object* findObjectByNameOrPath(std::string_view text, std::string& error);
// Takes degrees, as quatToEuler() returns them, so a rotation passes through a Value as a plain
// vec3.
glm::quat eulerToQuat(const glm::vec3& degrees);
glm::vec3 quatToEuler(const glm::quat& q);
} // namespace codec

// Enable is there for specialisations that cover a whole family of types, such as the one for
// enumerations, which switches itself on with enable_if.
template <class T, class Enable = void>
struct Codec; // no codec: the type cannot be a reflected field

template <>
struct Codec<bool> {
    static constexpr ValueKind kind = ValueKind::Bool;
    static std::string typeName() { return "bool"; }
    static Value get(bool v) { return v; }
    static bool set(bool& out, const Value& v, std::string& err) {
        if (v.is<bool>()) return out = v.as<bool>(), true;
        // An int is accepted as well, and anything but 0 counts as true: 2 gives true.
        if (v.is<int>()) return out = v.as<int>() != 0, true;
        err = "expected bool";
        return false;
    }
    static bool load(bool& out, const nlohmann::json& j, const LoadContext&, std::string& err);
    static bool parse(std::string_view t, Value& out, std::string& err) {
        // Left uninitialised on purpose of flow: it is read only after parseBool() has returned
        // true and so has set it.
        bool b;
        if (!codec::parseBool(t, b)) return err = "expected true or false", false;
        out = b;
        return true;
    }
};

template <>
struct Codec<int> {
    static constexpr ValueKind kind = ValueKind::Int;
    static std::string typeName() { return "int"; }
    static Value get(int v) { return v; }
    static bool set(int& out, const Value& v, std::string& err) {
        // Value::toInt decides which kinds of Value convert; on failure the message here is the
        // same whatever was passed.
        if (v.toInt(out)) return true;
        err = "expected int";
        return false;
    }
    static bool load(int& out, const nlohmann::json& j, const LoadContext&, std::string& err);
    static bool parse(std::string_view t, Value& out, std::string& err) {
        int i;
        // Quotes the text as typed, including any spaces that parseInt() trimmed for itself.
        if (!codec::parseInt(t, i)) return err = "expected an integer, got '" + std::string(t) + "'", false;
        out = i;
        return true;
    }
};

template <>
struct Codec<float> {
    static constexpr ValueKind kind = ValueKind::Float;
    static std::string typeName() { return "float"; }
    static Value get(float v) { return v; }
    static bool set(float& out, const Value& v, std::string& err) {
        // Goes through toFloat rather than a test for the float type alone, so the rules for
        // number kinds stay in Value.
        if (v.toFloat(out)) return true;
        err = "expected float";
        return false;
    }
    static bool load(float& out, const nlohmann::json& j, const LoadContext&, std::string& err);
    static bool parse(std::string_view t, Value& out, std::string& err) {
        float f;
        if (!codec::parseFloat(t, f)) return err = "expected a number, got '" + std::string(t) + "'", false;
        out = f;
        return true;
    }
};

template <>
struct Codec<std::string> {
    static constexpr ValueKind kind = ValueKind::String;
    static std::string typeName() { return "string"; }
    static Value get(const std::string& v) { return v; }
    static bool set(std::string& out, const Value& v, std::string& err) {
        if (v.is<std::string>()) return out = v.as<std::string>(), true;
        err = "expected string";
        return false;
    }
    static bool load(std::string& out, const nlohmann::json& j, const LoadContext&, std::string& err);
    // Takes the text exactly as given, without trimming it or removing quotes. It cannot fail,
    // which is why the error parameter has no name.
    static bool parse(std::string_view t, Value& out, std::string&) {
        out = std::string(t);
        return true;
    }
};

// Shared by the three vector codecs below. N must equal the number of components of V and be at
// most 4, the size of the temporary arrays.
template <class V, int N, ValueKind K>
struct VecCodec {
    static constexpr ValueKind kind = K;
    static std::string typeName() { return "vec" + std::to_string(N); }
    static Value get(const V& v) { return v; }
    static bool set(V& out, const Value& v, std::string& err) {
        // The Value must hold exactly V: a vec2 is not widened to fill a vec3 field.
        if (v.is<V>()) return out = v.as<V>(), true;
        err = "expected a " + typeName();
        return false;
    }
    static bool load(V& out, const nlohmann::json& j, const LoadContext&, std::string& err) {
        // Numbers land here first because jsonFloats() can stop halfway; out changes only once all
        // N are good.
        float f[4] = {};
        if (!codec::jsonFloats(j, f, N))
            return err = "expected an array of " + std::to_string(N) + " finite numbers in float range, got " +
                         codec::jsonTypeName(j),
                   false;
        for (int i = 0; i < N; ++i) out[i] = f[i];
        return true;
    }
    static bool parse(std::string_view t, Value& out, std::string& err) {
        float f[4] = {};
        // Too few and too many numbers give the same message: both "1 2" and "1 2 3 4" fail for N
        // = 3.
        if (!codec::parseFloats(t, f, N)) return err = "expected " + std::to_string(N) + " numbers", false;
        V v;
        for (int i = 0; i < N; ++i) v[i] = f[i];
        out = v;
        return true;
    }
};
template <>
struct Codec<glm::vec2> : VecCodec<glm::vec2, 2, ValueKind::Vec2> {};
template <>
struct Codec<glm::vec3> : VecCodec<glm::vec3, 3, ValueKind::Vec3> {};
template <>
struct Codec<glm::vec4> : VecCodec<glm::vec4, 4, ValueKind::Vec4> {};

// Rotations are written and shown as Euler angles in degrees.
template <>
struct Codec<glm::quat> {
    // Reported as Vec3, not as a kind of its own, because get() hands out the three angles.
    static constexpr ValueKind kind = ValueKind::Vec3;
    static std::string typeName() { return "rotation"; }
    static Value get(const glm::quat& q) { return codec::quatToEuler(q); }
    static bool set(glm::quat& out, const Value& v, std::string& err) {
        // Only a vec3 of angles is taken; a Value has to be converted before it reaches a
        // quaternion field.
        if (!v.is<glm::vec3>()) return err = "expected Euler angles (x, y, z)", false;
        out = codec::eulerToQuat(v.as<glm::vec3>());
        return true;
    }
    static bool load(glm::quat& out, const nlohmann::json& j, const LoadContext&, std::string& err) {
        // Can stay uninitialised, since it is read only when jsonFloats() has filled all three
        // numbers.
        float f[3];
        if (!codec::jsonFloats(j, f, 3)) return err = "expected Euler angles [x, y, z] in float range", false;
        out = codec::eulerToQuat({f[0], f[1], f[2]});
        return true;
    }
    // Yields a vec3 of angles, the form that set() expects. Errors therefore use the wording for
    // three numbers.
    static bool parse(std::string_view t, Value& out, std::string& err) { return Codec<glm::vec3>::parse(t, out, err); }
};

// Matches every enumeration type that has no more specific codec. It works without GS_ENUM_NAMES
// too, in which case values are read and shown as numbers.
template <class E>
struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr ValueKind kind = ValueKind::Enum;
    static std::string typeName() { return "enum"; }
    static const char* nameOf(int v) {
        // The first match wins, so if two names share a value, the one declared first is shown.
        // The result is null for a value without a name.
        for (auto& [n, i] : EnumNames<E>::list())
            if (i == v) return n;
        return nullptr;
    }
    static Value get(E e) {
        int v = int(e);
        const char* n = nameOf(v);
        // A value without a name is shown by its digits: 7 becomes "7".
        return EnumValue{v, n ? n : std::to_string(v)};
    }
    static bool fromName(std::string_view name, E& out) {
        for (auto& [n, i] : EnumNames<E>::list())
            if (name == n) return out = E(i), true;
        return false;
    }
    static bool set(E& out, const Value& v, std::string& err) {
        // Only the number is taken from the EnumValue; its text plays no part. Numbers are stored
        // here without looking them up, whereas load() holds them to the declared names.
        if (v.is<EnumValue>()) return out = E(v.as<EnumValue>().value), true;
        if (v.is<int>()) return out = E(v.as<int>()), true;
        // An unknown name falls through to the error below, as does any other kind of Value.
        if (v.is<std::string>() && fromName(v.as<std::string>(), out)) return true;
        err = "expected an enumeration value";
        return false;
    }
    static bool load(E& out, const nlohmann::json& j, const LoadContext&, std::string& err) {
        // jsonEnum() works on int so that it can be an ordinary function in Codec.cpp rather than
        // a template.
        int v = 0;
        if (!codec::jsonEnum(j, EnumNames<E>::list(), EnumNames<E>::declared, v, err)) return false;
        out = E(v);
        return true;
    }
    static bool parse(std::string_view t, Value& out, std::string& err) {
        E e;
        int i;
        // Names are tried before numbers. With {"GamePlay", 1} declared, "GamePlay" and "1"
        // produce the same Value, because get() looks the name up again.
        if (fromName(t, e)) return out = get(e), true;
        if (codec::parseInt(t, i)) return out = get(E(i)), true;
        err = "unknown enumeration value '" + std::string(t) + "'";
        return false;
    }
};

// References to objects and components. In scene data: null or {"ref": id}; a component
// reference takes the first component of that type on the referenced object.
template <class T>
struct Codec<Ref<T>> {
    static constexpr ValueKind kind = ValueKind::Object;
    static std::string typeName() {
        if constexpr (std::is_same_v<T, GameObject>)
            return "GameObject";
        else
            return "Component";
    }
    // Finds the T that an object stands for. The object itself is tried first; failing that, a
    // GameObject supplies its component and a component supplies a sibling from its own
    // GameObject. The result is null if there is none.
    static T* cast(Object* o) {
        if (!o) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>) {
            if (auto* g = dynamic_cast<GameObject*>(o)) return g;
            // A component can stand in for the object that owns it.
            if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
            return nullptr;
        } else {
            if (auto* t = dynamic_cast<T*>(o)) return t;
            if (auto* g = dynamic_cast<GameObject*>(o)) return g->template GetComponent<T>();
            if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject()->template GetComponent<T>();
            return nullptr;
        }
    }
    // A cleared reference becomes an ObjectValue holding null, not an empty Value; set() accepts
    // both as "no object".
    static Value get(const Ref<T>& r) { return ObjectValue{Ref<Object>(static_cast<Object*>(r.get()))}; }
    static bool set(Ref<T>& out, const Value& v, std::string& err) {
        // An empty Value clears the reference.
        if (v.empty()) return out.reset(), true;
        if (!v.is<ObjectValue>()) return err = "expected an object reference", false;
        Object* o = v.as<ObjectValue>().object.get();
        T* t = cast(o);
        // A null object is allowed and clears the field through reset(); it is an error only when
        // there is an object but no matching T.
        if (o && !t) return err = "the referenced object has no component of the field's type", false;
        out.reset(t);
        return true;
    }
    static bool load(Ref<T>& out, const nlohmann::json& j, const LoadContext& ctx, std::string& err) {
        bool isNull = false;
        long long id = 0;
        if (!codec::jsonRef(j, isNull, id, err)) return false;
        if (isNull) return out.reset(), true;
        // Ids mean something only to the reader that supplied resolve, so the lookup is left to
        // it.
        Object* o = ctx.resolve ? ctx.resolve(id) : nullptr;
        // An id that finds nothing is an error, so a reference left empty on purpose has to be
        // written as null.
        if (!o) return err = "no object with id " + std::to_string(id), false;
        T* t = cast(o);
        if (!t) return err = "object " + std::to_string(id) + " has no component of the field's type", false;
        out.reset(t);
        return true;
    }
    static bool parse(std::string_view text, Value& out, std::string& err) {
        // The word is taken before any lookup, so an object called "null" cannot be chosen by that
        // name.
        if (text == "null") return out = ObjectValue{}, true;
        Object* o = codec::findObjectByNameOrPath(text, err);
        // The lookup has already put the reason in err, be it no match or more than one active
        // match.
        if (!o) return false;
        T* t = cast(o);
        if (!t) return err = "'" + std::string(text) + "' has no component of the field's type", false;
        // Stores the component that was found rather than the object named, so set() gets it back
        // at its first cast.
        out = ObjectValue{Ref<Object>(static_cast<Object*>(t))};
        return true;
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static constexpr ValueKind kind = ValueKind::List;
    // Builds on the element's name, so lists nest: a list of lists of int reads "List<List<int>>".
    static std::string typeName() { return "List<" + Codec<T>::typeName() + ">"; }
    static Value get(const std::vector<T>& v) {
        ValueList out;
        out.reserve(v.size());
        for (const auto& e : v) out.push_back(Codec<T>::get(e));
        return out;
    }
    static bool set(std::vector<T>& out, const Value& v, std::string& err) {
        if (!v.is<ValueList>()) return err = "expected a list", false;
        // Elements are default-constructed and then filled, so T needs a default constructor.
        std::vector<T> tmp(v.as<ValueList>().size());
        for (std::size_t i = 0; i < tmp.size(); ++i)
            if (!Codec<T>::set(tmp[i], v.as<ValueList>()[i], err)) return err = "[" + std::to_string(i) + "] " + err, false;
        // Swapped in after every element has converted; an error on the way leaves the field's old
        // list whole.
        out = std::move(tmp);
        return true;
    }
    static bool load(std::vector<T>& out, const nlohmann::json& j, const LoadContext& ctx, std::string& err) {
        std::size_t size = 0;
        if (!codec::jsonArraySize(j, size, err)) return false;
        // Sized up front to match the JSON array, which keeps i valid for jsonElement() in the
        // loop.
        std::vector<T> tmp(size);
        for (std::size_t i = 0; i < tmp.size(); ++i)
            if (!Codec<T>::load(tmp[i], codec::jsonElement(j, i), ctx, err))
                return err = "[" + std::to_string(i) + "]: " + err, false;
        out = std::move(tmp);
        return true;
    }
    static bool parse(std::string_view text, Value& out, std::string& err) {
        // "[a, b, c]" with elements parsed as T
        std::string_view t = text;
        // The brackets are optional, but they are removed only as a pair.
        if (t.size() >= 2 && t.front() == '[' && t.back() == ']') t = t.substr(1, t.size() - 2);
        ValueList list;
        std::size_t start = 0;
        // The test is <= so that empty text and text ending in a comma still pass through once;
        // the empty item is then skipped.
        while (start <= t.size()) {
            std::size_t comma = t.find(',', start);
            // Spaces around an item are stripped here because the element's parse() may keep them,
            // as the one for strings does.
            std::string_view item = t.substr(start, comma == std::string_view::npos ? t.npos : comma - start);
            while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
            while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
            // Empty items are dropped: "1,,2" gives two elements and "[]" gives an empty list.
            if (!item.empty()) {
                Value v;
                if (!Codec<T>::parse(item, v, err)) return false;
                list.push_back(std::move(v));
            }
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        // Assigned at the end, so a bad item leaves out as it was.
        out = std::move(list);
        return true;
    }
};

// std::vector<bool> hands out proxies instead of bool&, so it converts element by element.
template <>
struct Codec<std::vector<bool>> {
    static constexpr ValueKind kind = ValueKind::List;
    static std::string typeName() { return "List<bool>"; }
    static Value get(const std::vector<bool>& v) {
        ValueList out;
        for (bool b : v) out.push_back(b);
        return out;
    }
    static bool set(std::vector<bool>& out, const Value& v, std::string& err) {
        if (!v.is<ValueList>()) return err = "expected a list", false;
        // Grown with push_back from a plain bool, since Codec<bool>::set needs a real bool& to
        // write through.
        std::vector<bool> tmp;
        for (auto& e : v.as<ValueList>()) {
            bool b = false;
            if (!Codec<bool>::set(b, e, err)) return false;
            tmp.push_back(b);
        }
        out = std::move(tmp);
        return true;
    }
    static bool load(std::vector<bool>& out, const nlohmann::json& j, const LoadContext& ctx, std::string& err);
    static bool parse(std::string_view text, Value& out, std::string& err) {
        std::string t(text);
        // With brackets and commas turned into spaces, "[true, false]" and "true false" are read
        // alike. The text is copied first because a string_view cannot be changed.
        for (char& c : t)
            if (c == '[' || c == ']' || c == ',') c = ' ';
        ValueList list;
        std::size_t i = 0;
        while (i < t.size()) {
            std::size_t j = t.find(' ', i);
            if (j == std::string::npos) j = t.size();
            // Neighbouring separators leave an empty stretch where j equals i, and nothing is
            // added for it.
            if (j > i) {
                Value v;
                if (!Codec<bool>::parse(std::string_view(t).substr(i, j - i), v, err)) return false;
                list.push_back(v);
            }
            i = j + 1;
        }
        out = std::move(list);
        return true;
    }
};

// Plain data structs (a level's waves, a weapon's stats) reflect their fields the same way as
// components: declare GS_STRUCT(Type) in the struct and GS_REGISTER_STRUCT(Type) in a source.
template <class T>
struct StructFields;

// Any type with a callable static StaticStructType() qualifies, and that is what selects the
// struct codec below.
template <class T>
concept ReflectedStruct = requires {
    T::StaticStructType();
};

// These take the struct as a void pointer so that one compiled body serves all struct types. obj
// must point to an object of the type that the TypeInfo describes, as nothing here can check it.
Value structToValue(const TypeInfo& type, const void* obj);
bool structFromValue(const TypeInfo& type, void* obj, const Value& v, std::string& err);
bool structFromJson(const TypeInfo& type, void* obj, const nlohmann::json& j, const LoadContext& ctx, std::string& err);

// Does no conversion itself: each call passes the type's TypeInfo and the object's address to the
// functions above.
template <ReflectedStruct T>
struct Codec<T> {
    static constexpr ValueKind kind = ValueKind::Struct;
    static std::string typeName();
    static Value get(const T& v) { return structToValue(T::StaticStructType(), &v); }
    // Ends in an error for any Value, since a struct cannot be assigned whole.
    static bool set(T& out, const Value& v, std::string& err) { return structFromValue(T::StaticStructType(), &out, v, err); }
    static bool load(T& out, const nlohmann::json& j, const LoadContext& ctx, std::string& err) {
        // Fills the struct in place, so after a failure it may hold a mix of old and new fields. A
        // list of structs avoids this, as it loads into a temporary.
        return structFromJson(T::StaticStructType(), &out, j, ctx, err);
    }
    static bool parse(std::string_view, Value&, std::string& err) {
        err = "structures cannot be typed in; set their fields one by one";
        return false;
    }
};

} // namespace gs

// At global scope: GS_ENUM_NAMES(GameManager::e_GameState, {"None", 0}, {"GamePlay", 1}, ...)
#define GS_ENUM_NAMES(E, ...)                                                                                                    \
    template <>                                                                                                                  \
    struct gs::EnumNames<E> {                                                                                                    \
        static constexpr bool declared = true;                                                                                   \
        static const std::vector<std::pair<const char*, int>>& list() {                                                          \
            static const std::vector<std::pair<const char*, int>> names{__VA_ARGS__};                                            \
            return names;                                                                                                        \
        }                                                                                                                        \
    };
