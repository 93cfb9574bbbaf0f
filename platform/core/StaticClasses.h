/*
 * Turns static variables, getter/setter pairs and free functions of any type with a Codec into
 * tables of type-erased callables, looked up by class name and then by member name. Registration
 * goes through the templates of StaticClasses, which wrap the typed access in lambdas and append
 * them to the entry that define() returns. A caller then finds the class, parses text into Values
 * with the stored parsers, and passes those to set or invoke, which convert them back to the real
 * types.
 */
#pragma once
// Classes of static members only (the player state) are reachable from the console by class
// name: `get StaticVariables _iTotalCoins`. Each class lists its members once here.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Codec.h"

namespace gs {

struct StaticMember {
    std::string name;
    ValueKind kind = ValueKind::None;
    std::function<Value()> get;
    std::function<bool(const Value&, std::string&)> set;
    std::function<bool(std::string_view, Value&, std::string&)> parse;
};

struct StaticFunction {
    std::string name;
    std::vector<std::function<bool(std::string_view, Value&, std::string&)>> parsers;
    bool returnsValue = false;
    std::function<bool(const ValueList& args, Value& result, std::string& error)> invoke;
};

struct StaticClass {
    std::string name;
    std::vector<StaticMember> members;
    std::vector<StaticFunction> functions;
    const StaticMember* findMember(std::string_view n) const;
    const StaticFunction* findFunction(std::string_view n) const;
};

class StaticClasses {
public:
    static StaticClass& define(const std::string& className);
    static const StaticClass* find(std::string_view className);

    // A static data member.
    template <class F>
    static void field(const std::string& cls, std::string name, F* ptr) {
        StaticMember m;
        m.name = std::move(name);
        m.kind = Codec<F>::kind;
        // Captures the address, not the value, so each read sees the current variable; the
        // variable must outlive the table.
        m.get = [ptr] { return Codec<F>::get(*ptr); };
        m.set = [ptr](const Value& v, std::string& err) { return Codec<F>::set(*ptr, v, err); };
        m.parse = [](std::string_view t, Value& out, std::string& err) { return Codec<F>::parse(t, out, err); };
        // Appends without looking for an existing entry, so registering a name twice leaves two
        // members.
        define(cls).members.push_back(std::move(m));
    }

    // A property read and written through functions (the player state reads the store each time).
    template <class F>
    static void property(const std::string& cls, std::string name, std::function<F()> get, std::function<void(const F&)> set) {
        StaticMember m;
        m.name = std::move(name);
        m.kind = Codec<F>::kind;
        m.get = [get] { return Codec<F>::get(get()); };
        m.set = [set](const Value& v, std::string& err) {
            // Starts from a default F, not the current value as TypeBuilder::property does; a
            // failed conversion returns before the setter runs.
            F tmp{};
            if (!Codec<F>::set(tmp, v, err)) return false;
            set(tmp);
            return true;
        };
        m.parse = [](std::string_view t, Value& out, std::string& err) { return Codec<F>::parse(t, out, err); };
        define(cls).members.push_back(std::move(m));
    }

    template <class R, class... A>
    static void function(const std::string& cls, std::string name, R (*fn)(A...)) {
        StaticFunction f;
        f.name = std::move(name);
        // One parser per parameter, in declaration order; decay lets a const std::string&
        // parameter use the std::string codec.
        f.parsers = {
            [](std::string_view t, Value& out, std::string& err) { return Codec<std::decay_t<A>>::parse(t, out, err); }...};
        f.returnsValue = !std::is_void_v<R>;
        f.invoke = [fn](const ValueList& args, Value& result, std::string& err) {
            return call<R, A...>(fn, args, result, err, std::index_sequence_for<A...>{});
        };
        define(cls).functions.push_back(std::move(f));
    }

private:
    template <class R, class... A, std::size_t... I>
    static bool call(R (*fn)(A...), const ValueList& args, Value& result, std::string& err, std::index_sequence<I...>) {
        // Only too few arguments fail: with two parameters, one argument gives "expects 2
        // argument(s)", while a third would be ignored.
        if (args.size() < sizeof...(A)) return err = "expects " + std::to_string(sizeof...(A)) + " argument(s)", false;
        // Holds the decayed values, so reference parameters have storage that lasts through the
        // call.
        std::tuple<std::decay_t<A>...> converted;
        // Converts left to right and stops at the first failure, so err keeps that argument's
        // message and fn is not called.
        bool ok = true;
        ((ok = ok && Codec<std::decay_t<A>>::set(std::get<I>(converted), args[I], err)), ...);
        if (!ok) return false;
        // A void function leaves result untouched; returnsValue tells the caller which case
        // applies.
        if constexpr (std::is_void_v<R>)
            fn(std::get<I>(std::move(converted))...);
        else
            result = Codec<std::decay_t<R>>::get(fn(std::get<I>(std::move(converted))...));
        return true;
    }
};

} // namespace gs
