#include "platform/data/DataFile.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Paths.h"
#include "platform/io/JsonReader.h"

namespace gs {

bool DataFile::load(const std::string& relativePath, const TypeInfo& type, void* out, std::string& err) {
    const auto path = Paths::contentDir() / relativePath;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        err = relativePath + ": cannot be read";
        return false;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    nlohmann::json j;
    if (!JsonReader::parse(buf.str(), relativePath, j, err)) return false;
    LoadContext ctx;
    ctx.file = relativePath;
    ctx.resolve = [](long long) -> Object* { return nullptr; };
    std::string e;
    if (!structFromJson(type, out, j, ctx, e)) {
        err = relativePath + ": " + e;
        return false;
    }
    return true;
}

} // namespace gs
