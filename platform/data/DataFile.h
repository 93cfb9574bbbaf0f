#pragma once
// Plain content files (content/NAME.json) read straight into a reflected struct, for data that
// is not a scene: a catalogue, a table. Field names, types and errors are those of scene data:
// an unknown field or a wrong type fails with the file and field named.

#include <string>

#include "platform/core/Codec.h"
#include "platform/core/Reflection.h"

namespace gs {

class DataFile {
public:
    // `relativePath` under the content folder ("weapons.json").
    template <ReflectedStruct T>
    static bool Load(const std::string& relativePath, T& out, std::string& err) {
        return load(relativePath, T::StaticStructType(), &out, err);
    }

private:
    static bool load(const std::string& relativePath, const TypeInfo& type, void* out, std::string& err);
};

} // namespace gs
