#pragma once
// Components declare themselves once: type name, fields with defaults (the constructor's values)
// and the methods that may be called by name. The same table serves scene loading, messages,
// delayed calls, button bindings, tween callbacks and the automation console.
//
//   class Zombie : public gs::Behaviour {
//       GS_COMPONENT(Zombie, gs::Behaviour)
//   public:
//       int mi_Health = 100;
//       void Damage(float amount);
//   };
//   // Zombie.cpp
//   GS_REGISTER_COMPONENT(Zombie)
//   void Zombie::Reflect(gs::TypeBuilder<Zombie>& t) {
//       t.field("mi_Health", &Zombie::mi_Health).method("Damage", &Zombie::Damage);
//   }

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/Component.h"

namespace gs {

class Coroutine;
class TypeInfo;

// Maps an object (game object or component) to the one a reference should point at now:
// cloning uses it to turn references into the original tree into references into the copy.
using RefRemap = std::function<Object*(Object*)>;

// How a field's value holds references: alone, in lists, in reflected structs, in event
// bindings (specialised next to the type that holds them). Values without references hold none.
template <class T>
struct RefWalk {
    static constexpr bool holdsRefs = false;
    static void remap(T&, const RefRemap&) {}
};

template <class T>
struct RefWalk<Ref<T>> {
    static constexpr bool holdsRefs = true;
    static void remap(Ref<T>& r, const RefRemap& fn) {
        Object* was = static_cast<Object*>(r.get());
        if (!was) return;
        Object* now = fn(was);
        if (now != was) r.reset(Codec<Ref<T>>::cast(now));
    }
};

template <class T>
struct RefWalk<std::vector<T>> {
    static constexpr bool holdsRefs = RefWalk<T>::holdsRefs;
    static void remap(std::vector<T>& v, const RefRemap& fn) {
        for (auto& e : v) RefWalk<T>::remap(e, fn);
    }
};

void structRemapRefs(const TypeInfo& type, void* obj, const RefRemap& fn);

template <ReflectedStruct T>
struct RefWalk<T> {
    static constexpr bool holdsRefs = true; // the struct's own fields say whether they hold any
    static void remap(T& v, const RefRemap& fn) { structRemapRefs(T::StaticStructType(), &v, fn); }
};

struct FieldInfo {
    std::string name;
    ValueKind kind = ValueKind::None;
    std::string typeName; // for messages: "int", "float", "GameObject", "List<LevelInfo>", ...
    std::function<Value(const void* owner)> get;
    std::function<bool(void* owner, const Value& v, std::string& error)> set;
    std::function<bool(void* owner, const nlohmann::json& j, const LoadContext& ctx, std::string& error)> load;
    // Parses console text into a value of this field's type.
    std::function<bool(std::string_view text, Value& out, std::string& error)> parse;
    // Plain copy from one instance to another (cloning objects); empty for properties.
    std::function<void(const void* from, void* to)> copy;
    // Re-points the references the field holds (after a copy); empty when it holds none.
    std::function<void(void* owner, const RefRemap& fn)> remapRefs;
};

struct MethodInfo {
    std::string name;
    std::vector<ValueKind> params;
    std::vector<std::function<bool(std::string_view, Value&, std::string&)>> parsers;
    bool returnsValue = false;
    std::function<bool(Component* self, const ValueList& args, Value& result, std::string& error)> invoke;
};

class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    std::type_index cppType = typeid(void);
    std::function<std::unique_ptr<Component>()> factory; // empty for abstract types
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    // Looks through this type and its bases.
    const FieldInfo* findField(std::string_view field) const;
    const MethodInfo* findMethod(std::string_view method) const;
    bool isA(const TypeInfo& other) const;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();
    void add(const TypeInfo* type);
    const TypeInfo* find(std::string_view name) const;
    std::vector<const TypeInfo*> all() const;

private:
    std::vector<const TypeInfo*> types_;
};

// Builder used by each type's Reflect().
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& field(std::string name, F T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Codec<F>::kind;
        f.typeName = Codec<F>::typeName();
        f.get = [member](const void* o) { return Codec<F>::get(static_cast<const T*>(o)->*member); };
        f.set = [member](void* o, const Value& v, std::string& err) {
            return Codec<F>::set(static_cast<T*>(o)->*member, v, err);
        };
        f.load = [member](void* o, const nlohmann::json& j, const LoadContext& ctx, std::string& err) {
            return Codec<F>::load(static_cast<T*>(o)->*member, j, ctx, err);
        };
        f.parse = [](std::string_view text, Value& out, std::string& err) { return Codec<F>::parse(text, out, err); };
        f.copy = [member](const void* from, void* to) { static_cast<T*>(to)->*member = static_cast<const T*>(from)->*member; };
        if constexpr (RefWalk<F>::holdsRefs)
            f.remapRefs = [member](void* o, const RefRemap& fn) { RefWalk<F>::remap(static_cast<T*>(o)->*member, fn); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A property backed by a getter and a setter (setter may take the value or a const ref).
    template <class G, class S>
    TypeBuilder& property(std::string name, G getter, S setter) {
        using D = std::decay_t<decltype((std::declval<const T*>()->*getter)())>;
        FieldInfo f;
        f.name = std::move(name);
        f.kind = Codec<D>::kind;
        f.typeName = Codec<D>::typeName();
        f.get = [getter](const void* o) { return Codec<D>::get((static_cast<const T*>(o)->*getter)()); };
        f.set = [getter, setter](void* o, const Value& v, std::string& err) {
            D tmp = (static_cast<T*>(o)->*getter)();
            if (!Codec<D>::set(tmp, v, err)) return false;
            (static_cast<T*>(o)->*setter)(tmp);
            return true;
        };
        f.load = [getter, setter](void* o, const nlohmann::json& j, const LoadContext& ctx, std::string& err) {
            D tmp = (static_cast<T*>(o)->*getter)();
            if (!Codec<D>::load(tmp, j, ctx, err)) return false;
            (static_cast<T*>(o)->*setter)(tmp);
            return true;
        };
        f.parse = [](std::string_view text, Value& out, std::string& err) { return Codec<D>::parse(text, out, err); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class R, class... A>
    TypeBuilder& method(std::string name, R (T::*fn)(A...)) {
        MethodInfo m;
        m.name = std::move(name);
        m.params = {Codec<std::decay_t<A>>::kind...};
        m.parsers = {
            [](std::string_view text, Value& out, std::string& err) { return Codec<std::decay_t<A>>::parse(text, out, err); }...};
        m.returnsValue = !std::is_void_v<R>;
        m.invoke = [fn](Component* self, const ValueList& args, Value& result, std::string& err) {
            return invokeWith<R, A...>(static_cast<T*>(self), fn, args, result, err, std::index_sequence_for<A...>{});
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

private:
    template <class R, class... A, std::size_t... I>
    static bool invokeWith(T* self, R (T::*fn)(A...), const ValueList& args, Value& result, std::string& err,
                           std::index_sequence<I...>) {
        if (args.size() < sizeof...(A)) {
            err = "expects " + std::to_string(sizeof...(A)) + " argument(s), got " + std::to_string(args.size());
            return false;
        }
        std::tuple<std::decay_t<A>...> converted;
        bool ok = true;
        ((ok = ok && Codec<std::decay_t<A>>::set(std::get<I>(converted), args[I], err)), ...);
        if (!ok) return false;
        if constexpr (std::is_same_v<R, Coroutine>) {
            startRoutine(self, (self->*fn)(std::get<I>(std::move(converted))...));
        } else if constexpr (std::is_void_v<R>) {
            (self->*fn)(std::get<I>(std::move(converted))...);
        } else {
            result = Codec<std::decay_t<R>>::get((self->*fn)(std::get<I>(std::move(converted))...));
        }
        return true;
    }

    TypeInfo& info_;
};

// Methods that return a routine start it on the component when called by name.
void startRoutine(Component* self, Coroutine routine);

namespace detail {
template <class T, class Base>
const TypeInfo& makeTypeInfo(const char* name) {
    static TypeInfo* info = [&] {
        auto* t = new TypeInfo; // lives for the whole program, like the type itself
        t->name = name;
        t->base = &Base::StaticType();
        t->cppType = typeid(T);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            t->factory = [] { return std::unique_ptr<Component>(new T()); };
        TypeBuilder<T> builder(*t);
        T::Reflect(builder);
        TypeRegistry::instance().add(t);
        return t;
    }();
    return *info;
}
} // namespace detail

} // namespace gs

// Inside the class body: declares the reflection hooks.
#define GS_COMPONENT(Type, BaseType)                                                                                             \
public:                                                                                                                          \
    using Super = BaseType;                                                                                                      \
    static const ::gs::TypeInfo& StaticType();                                                                                   \
    const ::gs::TypeInfo& type() const override { return StaticType(); }                                                         \
    static void Reflect(::gs::TypeBuilder<Type>& t);                                                                             \
                                                                                                                                 \
private:

// In exactly one source file: defines the type table and registers it at start-up.
#define GS_REGISTER_COMPONENT(Type)                                                                                              \
    const ::gs::TypeInfo& Type::StaticType() { return ::gs::detail::makeTypeInfo<Type, Super>(#Type); }                          \
    namespace {                                                                                                                  \
    [[maybe_unused]] const ::gs::TypeInfo& gsRegistered_##Type = Type::StaticType();                                             \
    }

// Same, for a class inside a namespace: give the unqualified name for the type table.
#define GS_REGISTER_COMPONENT_AS(Type, Name)                                                                                     \
    const ::gs::TypeInfo& Type::StaticType() { return ::gs::detail::makeTypeInfo<Type, Super>(#Name); }                          \
    namespace {                                                                                                                  \
    [[maybe_unused]] const ::gs::TypeInfo& gsRegistered_##Name = Type::StaticType();                                             \
    }

namespace gs {
template <ReflectedStruct T>
std::string Codec<T>::typeName() {
    return T::StaticStructType().name;
}

namespace detail {
template <class T>
const TypeInfo& makeStructInfo(const char* name) {
    static TypeInfo* info = [&] {
        auto* t = new TypeInfo;
        t->name = name;
        t->cppType = typeid(T);
        TypeBuilder<T> builder(*t);
        T::Reflect(builder);
        return t;
    }();
    return *info;
}
} // namespace detail
} // namespace gs

// Inside a plain data struct that appears in component fields.
#define GS_STRUCT(Type)                                                                                                          \
    static const ::gs::TypeInfo& StaticStructType();                                                                             \
    static void Reflect(::gs::TypeBuilder<Type>& t);

#define GS_REGISTER_STRUCT(Type)                                                                                                 \
    const ::gs::TypeInfo& Type::StaticStructType() { return ::gs::detail::makeStructInfo<Type>(#Type); }
