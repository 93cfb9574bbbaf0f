/*
 * Reads a content file in three steps, text, JSON, then the struct, and stops at the first step
 * that fails, returning false.
 */
#include "platform/data/DataFile.h"

#include <nlohmann/json.hpp>

#include "platform/core/ContentFile.h"
#include "platform/core/Paths.h"
#include "platform/io/JsonReader.h"

namespace gs {

bool DataFile::load(const std::string& relativePath, const TypeInfo& type, void* out, std::string& err) {
    const auto path = Paths::contentDir() / relativePath;
    std::string text;
    if (ContentFile::read(path, text) != ContentFile::Result::Ok) {
        err = relativePath + ": cannot be read";
        return false;
    }
    nlohmann::json j;
    if (!JsonReader::parse(text, relativePath, j, err)) return false;
    LoadContext ctx;
    ctx.file = relativePath;
    // A plain data file has no scene objects to refer to, so whatever id a reference holds
    // resolves to null.
    ctx.resolve = [](long long) -> Object* { return nullptr; };
    std::string e;
    if (!structFromJson(type, out, j, ctx, e)) {
        err = relativePath + ": " + e;
        return false;
    }
    return true;
}

} // namespace gs
