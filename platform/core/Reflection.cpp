/*
 * Looks up fields, methods and types by name with linear searches. Member lookups climb the base
 * chain from the type itself, so a derived entry hides a base entry of the same name.
 */
#include "platform/core/Reflection.h"

#include <algorithm>

namespace gs {

const FieldInfo* TypeInfo::findField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::findMethod(std::string_view method) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (auto& m : t->methods)
            if (m.name == method) return &m;
    return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

TypeRegistry& TypeRegistry::instance() {
    // Built on first use, so types can register during start-up whatever the order of source
    // files.
    static TypeRegistry r;
    return r;
}

void TypeRegistry::add(const TypeInfo* type) {
    // Compares pointers, not names; find() returns the earliest added on a shared name.
    if (std::find(types_.begin(), types_.end(), type) == types_.end()) types_.push_back(type);
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    for (auto* t : types_)
        if (t->name == name) return t;
    return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::all() const { return types_; }

} // namespace gs
