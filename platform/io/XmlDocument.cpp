#include "platform/io/XmlDocument.h"

#include "platform/io/FileRead.h"

#include <fstream>
#include <pugixml.hpp>
#include <string_view>
#include <system_error>
#include <unordered_set>
#include <vector>

namespace gs {
namespace {

// pugixml takes an element with the same attribute twice; a well-formed document never has one.
bool hasDuplicateAttribute(const pugi::xml_node& root) {
    std::vector<pugi::xml_node> stack{root};
    std::unordered_set<std::string_view> seen;
    while (!stack.empty()) {
        pugi::xml_node node = stack.back();
        stack.pop_back();
        seen.clear();
        for (pugi::xml_attribute a : node.attributes())
            if (!seen.insert(a.name()).second) return true;
        for (pugi::xml_node child : node.children())
            if (child.type() == pugi::node_element) stack.push_back(child);
    }
    return false;
}

// A character reference names a character XML allows in a document.
bool allowedCharacter(unsigned long c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

// Checks the references in a text or attribute value as written (before they are replaced):
// the five entities every XML reader knows and character references pass; anything else is an
// entity that no declaration the reader honours defines, and the document is not one we can read.
bool referencesAreKnown(std::string_view raw, std::string& error) {
    for (std::size_t at = raw.find('&'); at != std::string_view::npos; at = raw.find('&', at + 1)) {
        const std::size_t end = raw.find(';', at);
        const std::string_view name = end == std::string_view::npos ? raw.substr(at + 1, 16) : raw.substr(at + 1, end - at - 1);
        if (end == std::string_view::npos || name.empty()) {
            error = "a '&' that starts no reference";
            return false;
        }
        if (name == "amp" || name == "lt" || name == "gt" || name == "apos" || name == "quot") continue;
        if (name[0] == '#') {
            const bool hex = name.size() > 1 && name[1] == 'x';
            const std::string_view digits = name.substr(hex ? 2 : 1);
            unsigned long code = 0;
            bool ok = !digits.empty() && digits.size() <= 8;
            for (char ch : digits) {
                int d = -1;
                if (ch >= '0' && ch <= '9')
                    d = ch - '0';
                else if (hex && ch >= 'a' && ch <= 'f')
                    d = ch - 'a' + 10;
                else if (hex && ch >= 'A' && ch <= 'F')
                    d = ch - 'A' + 10;
                if (d < 0)
                    ok = false;
                else
                    code = code * (hex ? 16 : 10) + unsigned(d);
            }
            if (ok && allowedCharacter(code)) continue;
            error = "a character reference '&" + std::string(name) + ";' to no character XML allows";
            return false;
        }
        error = "an undeclared entity '&" + std::string(name) + ";'";
        return false;
    }
    return true;
}

// What pugixml reads without complaint but a well-formed, namespace-free document never holds:
// entities other than XML's own, a '<' inside an attribute value, and a default namespace (the
// game's element paths name elements without one, so such a document would answer nothing).
// `doc` was parsed with references left as written.
bool strictlyWellFormed(const pugi::xml_node& root, std::string& error) {
    std::vector<pugi::xml_node> stack{root};
    while (!stack.empty()) {
        pugi::xml_node node = stack.back();
        stack.pop_back();
        if (node.type() == pugi::node_pcdata) {
            if (!referencesAreKnown(node.value(), error)) return false;
            continue;
        }
        if (node.type() != pugi::node_element && node.type() != pugi::node_document) continue;
        for (pugi::xml_attribute a : node.attributes()) {
            const std::string_view name = a.name(), value = a.value();
            if (value.find('<') != std::string_view::npos) {
                error = "a '<' inside the value of attribute '" + std::string(name) + "' of <" + node.name() + ">";
                return false;
            }
            if (name == "xmlns" && !value.empty()) {
                error = "a default namespace on <" + std::string(node.name()) + ">";
                return false;
            }
            if (!referencesAreKnown(value, error)) {
                error += " in attribute '" + std::string(name) + "' of <" + node.name() + ">";
                return false;
            }
        }
        for (pugi::xml_node child : node.children()) stack.push_back(child);
    }
    return true;
}

} // namespace

XmlDocument XmlDocument::parse(std::string_view text) {
    XmlDocument result;
    if (text.size() > kMaxBytes) {
        result.error_ = "document larger than " + std::to_string(kMaxBytes) + " bytes";
        return result;
    }
    // First as written, references untouched, to check what pugixml lets through; then for use.
    // No DOCTYPE entity is ever expanded (so no entity bombs): a document that uses one is
    // refused. The buffer is copied. Parsing as a fragment keeps text outside the document
    // element, so that it can be refused below.
    constexpr unsigned kFlags = pugi::parse_default | pugi::parse_fragment;
    {
        pugi::xml_document raw;
        pugi::xml_parse_result parsed =
            raw.load_buffer(text.data(), text.size(), kFlags & ~pugi::parse_escapes, pugi::encoding_auto);
        if (parsed.status != pugi::status_ok) {
            result.error_ = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
            return result;
        }
        if (!strictlyWellFormed(raw, result.error_)) return result;
    }
    auto doc = std::make_shared<pugi::xml_document>();
    pugi::xml_parse_result parsed = doc->load_buffer(text.data(), text.size(), kFlags, pugi::encoding_auto);
    if (parsed.status != pugi::status_ok) {
        result.error_ = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
        return result;
    }
    // A document has exactly one element at the top and no stray text beside it.
    int elements = 0;
    for (pugi::xml_node child : doc->children()) {
        if (child.type() == pugi::node_element) ++elements;
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            result.error_ = "text outside the document element";
            return result;
        }
    }
    if (elements != 1) {
        result.error_ = elements == 0 ? "no document element" : "more than one document element";
        return result;
    }
    if (hasDuplicateAttribute(doc->document_element())) {
        result.error_ = "an element repeats an attribute";
        return result;
    }
    result.doc_ = std::move(doc);
    return result;
}

XmlDocument XmlDocument::loadFile(const std::filesystem::path& file) {
    XmlDocument result;
    std::string text;
    switch (readWholeFile(file, kMaxBytes, text)) {
        case FileRead::Ok: break;
        case FileRead::Missing: result.error_ = "cannot read " + file.string(); return result;
        case FileRead::TooLarge:
            result.error_ = file.string() + " is larger than " + std::to_string(kMaxBytes) + " bytes";
            return result;
    }
    result = parse(text);
    if (!result.ok()) result.error_ = file.filename().string() + ": " + result.error_;
    return result;
}

XmlNode XmlDocument::root() const {
    if (!doc_) return {};
    return XmlNode(doc_, doc_->document_element().internal_object());
}

XmlNode XmlDocument::selectSingleNode(std::string_view path) const {
    if (!doc_) return {};
    return XmlNode(doc_, const_cast<pugi::xml_document&>(*doc_).internal_object()).selectSingleNode(path);
}

} // namespace gs
