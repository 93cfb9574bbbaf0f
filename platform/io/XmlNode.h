#pragma once
// One element of an XmlDocument. It keeps its document alive, so it may outlive the XmlDocument
// value it came from. A node that selected nothing is "absent": every query on it answers absent.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pugi {
class xml_document;
struct xml_node_struct;
} // namespace pugi

namespace gs {

class XmlNode {
public:
    XmlNode() = default;

    bool exists() const { return node_ != nullptr; }
    explicit operator bool() const { return exists(); }

    std::string name() const;
    // The attribute's value; std::nullopt when the element has no attribute of that name (an
    // attribute written as name="" gives an empty string, not nullopt).
    std::optional<std::string> attribute(std::string_view attributeName) const;
    bool hasAttribute(std::string_view attributeName) const { return attribute(attributeName).has_value(); }
    // The element's text content (its first text child), empty when it has none.
    std::string text() const;

    // The first element matched by a path relative to this element ("Child/Grandchild").
    XmlNode selectSingleNode(std::string_view path) const;

private:
    friend class XmlDocument;
    XmlNode(std::shared_ptr<const pugi::xml_document> doc, pugi::xml_node_struct* node) : doc_(std::move(doc)), node_(node) {}

    std::shared_ptr<const pugi::xml_document> doc_;
    pugi::xml_node_struct* node_ = nullptr;
};

} // namespace gs
