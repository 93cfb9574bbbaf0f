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

} // namespace

XmlDocument XmlDocument::parse(std::string_view text) {
    XmlDocument result;
    if (text.size() > kMaxBytes) {
        result.error_ = "document larger than " + std::to_string(kMaxBytes) + " bytes";
        return result;
    }
    auto doc = std::make_shared<pugi::xml_document>();
    // No DOCTYPE entity expansion, so no entity bombs; the buffer is copied. Parsing as a
    // fragment keeps text outside the document element, so that it can be refused below.
    pugi::xml_parse_result parsed = doc->load_buffer(text.data(), text.size(),
                                                     pugi::parse_default | pugi::parse_fragment, pugi::encoding_auto);
    if (!parsed) {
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
