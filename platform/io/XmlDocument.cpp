#include "platform/io/XmlDocument.h"

#include <fstream>
#include <pugixml.hpp>
#include <system_error>

namespace gs {

XmlDocument XmlDocument::parse(std::string_view text) {
    XmlDocument result;
    if (text.size() > kMaxBytes) {
        result.error_ = "document larger than " + std::to_string(kMaxBytes) + " bytes";
        return result;
    }
    auto doc = std::make_shared<pugi::xml_document>();
    // parse_default: no DOCTYPE entity expansion, so no entity bombs; the buffer is copied.
    pugi::xml_parse_result parsed =
        doc->load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_auto);
    if (!parsed) {
        result.error_ = std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset);
        return result;
    }
    // pugixml accepts fragments; a document must have exactly one element at the top and no
    // stray text beside it.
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
    result.doc_ = std::move(doc);
    return result;
}

XmlDocument XmlDocument::loadFile(const std::filesystem::path& file) {
    XmlDocument result;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        result.error_ = "cannot read " + file.string() + ": " + ec.message();
        return result;
    }
    if (size > kMaxBytes) {
        result.error_ = file.string() + " is larger than " + std::to_string(kMaxBytes) + " bytes";
        return result;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    if (!in || !in.read(text.data(), std::streamsize(text.size()))) {
        result.error_ = "cannot read " + file.string();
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
