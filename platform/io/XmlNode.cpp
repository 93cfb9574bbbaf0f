/*
 * Answers queries on one element by wrapping the stored raw pugixml pointer in a temporary handle
 * for each call. An absent node returns an empty result before pugixml is touched, so lookups can
 * be chained without checks between them.
 */
#include "platform/io/XmlNode.h"

#include <pugixml.hpp>

#include "platform/core/Log.h"

namespace gs {

std::string XmlNode::name() const {
    if (!node_) return {};
    return pugi::xml_node(node_).name();
}

std::optional<std::string> XmlNode::attribute(std::string_view attributeName) const {
    if (!node_) return std::nullopt;
    // pugixml looks attributes up by C string; a name with an embedded NUL can match nothing.
    if (attributeName.find('\0') != std::string_view::npos) return std::nullopt;
    const std::string key(attributeName);
    pugi::xml_attribute attr = pugi::xml_node(node_).attribute(key.c_str());
    if (!attr) return std::nullopt;
    // Copied out, so the result does not depend on the document staying alive.
    return std::string(attr.value());
}

std::string XmlNode::text() const {
    if (!node_) return {};
    return pugi::xml_node(node_).text().get();
}

XmlNode XmlNode::selectSingleNode(std::string_view path) const {
    if (!node_ || path.find('\0') != std::string_view::npos) return {};
    const std::string query(path);
    try {
        pugi::xpath_node hit = pugi::xml_node(node_).select_node(query.c_str());
        // XPath can also select attributes or text: "Child/@id" gives a hit whose node() is null,
        // which ends as absent. The result shares doc_, which keeps its raw pointer valid.
        if (hit.node() && hit.node().type() == pugi::node_element) return XmlNode(doc_, hit.node().internal_object());
    } catch (const pugi::xpath_exception& e) {
        Log::error("xml", std::string("bad query \"") + query + "\": " + e.what());
    } catch (const std::bad_alloc&) {
        Log::error("xml", "out of memory running query \"" + query + "\"");
    }
    return {};
}

} // namespace gs
