#include "platform/io/JsonReader.h"

#include <algorithm>
#include <vector>

namespace gs {
namespace {

using json = nlohmann::json;

// Builds the document as the library's own reader does, and keeps the path to the value being
// read (keys of objects, places in arrays) so that a fault can say where it is.
class Reader {
public:
    explicit Reader(json& out) : dom_(out, false) {}

    bool null() { return value(), dom_.null(); }
    bool boolean(bool v) { return value(), dom_.boolean(v); }
    bool number_integer(json::number_integer_t v) { return value(), dom_.number_integer(v); }
    bool number_unsigned(json::number_unsigned_t v) { return value(), dom_.number_unsigned(v); }
    bool number_float(json::number_float_t v, const json::string_t& s) { return value(), dom_.number_float(v, s); }
    bool string(json::string_t& v) {
        value();
        // An object's "name" read before the fault names the object in the message.
        if (!path_.empty() && path_.back().isObject && path_.back().hasKey && path_.back().key == "name") path_.back().name = v;
        return dom_.string(v);
    }
    bool binary(json::binary_t& v) { return value(), dom_.binary(v); }
    bool start_object(std::size_t n) {
        if (!open()) return false;
        path_.push_back(Level{true, {}, 0, false, {}});
        return dom_.start_object(n);
    }
    bool key(json::string_t& k) {
        path_.back().key = k;
        path_.back().hasKey = true;
        return dom_.key(k);
    }
    bool end_object() {
        path_.pop_back();
        return dom_.end_object();
    }
    bool start_array(std::size_t n) {
        if (!open()) return false;
        path_.push_back(Level{false, {}, 0, false, {}});
        path_.back().index = -1;
        return dom_.start_array(n);
    }
    bool end_array() {
        path_.pop_back();
        return dom_.end_array();
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
        failed_ = true;
        position_ = position;
        // In an array, the fault is in the item after the last one read.
        if (!path_.empty() && !path_.back().isObject) ++path_.back().index;
        if (e.id == 406) {
            message_ = "number out of range: " + token;
        } else {
            // "[json.exception.parse_error.101] parse error at line 3, column 7: syntax error
            // while parsing value - invalid literal; last read: 'tru'": the line is told apart,
            // the rest kept from the library's explanation on.
            message_ = e.what();
            if (auto at = message_.find("syntax error"); at != std::string::npos)
                message_ = message_.substr(at);
            else if (auto colon = message_.find(": "); colon != std::string::npos)
                message_ = message_.substr(colon + 2);
        }
        return false;
    }
    std::size_t position() const { return position_; }

    bool tooDeep() const { return tooDeep_; }
    bool failed() const { return failed_ || tooDeep_; }
    const std::string& message() const { return message_; }

    // "in objects[2].fields, field \"name\"": where the fault was found.
    std::string where() const {
        if (path_.empty()) return {};
        std::string object;
        for (std::size_t i = 0; i + 1 < path_.size(); ++i) object += step(path_[i], i == 0);
        const Level& last = path_.back();
        std::string text;
        std::string named;
        for (const Level& l : path_)
            if (!l.name.empty()) named = l.name;
        if (last.isObject && last.hasKey) {
            text = "field \"" + last.key + "\"";
            if (!object.empty()) text = "in " + object + ", " + text;
        } else if (!last.isObject && last.index >= 0) {
            text = "item " + std::to_string(last.index) + (object.empty() ? "" : " of " + object);
        } else if (!object.empty()) {
            text = "in " + object;
        }
        if (!named.empty()) text = "object \"" + named + "\"" + (text.empty() ? "" : ", " + text);
        return text;
    }

private:
    struct Level {
        bool isObject;
        std::string key;
        long long index;
        bool hasKey = false;
        std::string name; // the object's "name", when it has one
    };

    static std::string step(const Level& l, bool first) {
        if (l.isObject) return l.hasKey ? (first ? "" : ".") + l.key : std::string();
        return "[" + std::to_string(l.index) + "]";
    }

    // A value starts: an array counts its items.
    void value() {
        if (!path_.empty() && !path_.back().isObject) ++path_.back().index;
    }
    bool open() {
        value();
        if (int(path_.size()) >= JsonReader::kMaxDepth) {
            tooDeep_ = true;
            message_ = "nested deeper than " + std::to_string(JsonReader::kMaxDepth) + " levels";
            return false;
        }
        return true;
    }

    nlohmann::detail::json_sax_dom_parser<json> dom_;
    std::vector<Level> path_;
    std::string message_;
    std::size_t position_ = 0;
    bool failed_ = false, tooDeep_ = false;
};

// Where the nesting first passes kMaxDepth, found without recursion (1 past that character).
std::size_t deepestOpening(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > JsonReader::kMaxDepth) return i + 1;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return text.size();
}

} // namespace

bool JsonReader::parse(std::string_view text, std::string_view file, json& out, std::string& error) {
    const std::string name(file);
    json doc;
    Reader reader(doc);
    bool ok = false;
    try {
        ok = json::sax_parse(text.begin(), text.end(), &reader, json::input_format_t::json, true, false) && !reader.failed();
    } catch (const std::exception& e) {
        // Nothing in the parser is meant to throw once errors go to the reader; memory may run out.
        error = name + ": " + e.what();
        return false;
    }
    if (!ok) {
        std::size_t at = reader.tooDeep() ? deepestOpening(text) : reader.position();
        // The library counts the character it stopped at; the line is that of the last one read.
        at = std::min(at > 0 ? at - 1 : 0, text.size());
        const auto line = 1 + std::count(text.begin(), text.begin() + std::ptrdiff_t(at), '\n');
        const std::string message = reader.message().empty() ? "not valid JSON" : reader.message();
        const std::string where = reader.where();
        error = name + ": line " + std::to_string(line) + ": " + message + (where.empty() ? "" : " (" + where + ")");
        return false;
    }
    out = std::move(doc);
    return true;
}

} // namespace gs
