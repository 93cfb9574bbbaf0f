/*
 * Keeps one registry of static classes by name and searches a class's members and functions in
 * registration order, so the first of two equal names wins and an absent one gives null.
 */
#include "platform/core/StaticClasses.h"

namespace gs {
namespace {
std::map<std::string, StaticClass, std::less<>>& classes() {
    // Built on first use, so it is ready even for registrations made during static initialization.
    static std::map<std::string, StaticClass, std::less<>> c;
    return c;
}
} // namespace

const StaticMember* StaticClass::findMember(std::string_view n) const {
    for (auto& m : members)
        if (m.name == n) return &m;
    return nullptr;
}

const StaticFunction* StaticClass::findFunction(std::string_view n) const {
    for (auto& f : functions)
        if (f.name == n) return &f;
    return nullptr;
}

// Returns the existing entry when the name is known, so repeated calls add to one class.
StaticClass& StaticClasses::define(const std::string& className) {
    auto& c = classes()[className];
    c.name = className;
    return c;
}

const StaticClass* StaticClasses::find(std::string_view className) {
    auto it = classes().find(className);
    return it == classes().end() ? nullptr : &it->second;
}

} // namespace gs
