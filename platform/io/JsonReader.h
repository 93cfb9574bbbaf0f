#pragma once
// The one reader of JSON documents (scenes, templates, texts, settings, data files): every fault
// in a document becomes one message that names the file, the line, and the object and field it
// was reading, and nothing a document holds can make it throw, abort or recurse without bound.
//
//   nlohmann::json doc;
//   std::string error;
//   if (!JsonReader::parse(text, "lang/en.json", doc, error)) Log::error("lang", error);
//
// A message reads "lang/en.json: line 3: number out of range: 1e400 (in texts, field \"12\")",
// or in a scene "... (object \"Gate\", in objects[4].components[0].fields, field \"hp\")" once
// the object's name was read: syntax errors, numbers no double can hold, nesting past kMaxDepth, text that is not
// UTF-8, an empty file.

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace gs {

class JsonReader {
public:
    // Deeper than any document of the game; far below what would exhaust a stack.
    static constexpr int kMaxDepth = 256;

    // `file` is how the message names the document (its path or content-relative name).
    static bool parse(std::string_view text, std::string_view file, nlohmann::json& out, std::string& error);
};

} // namespace gs
