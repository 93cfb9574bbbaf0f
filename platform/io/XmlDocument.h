#pragma once
// XML documents from outside (downloaded configuration files). Loading never throws: a missing,
// oversized or malformed document gives a document whose ok() is false, with the reason in
// error(), and whose queries all answer "absent".
//
//   auto doc = gs::XmlDocument::loadFile(gs::PrivateFiles::pathOf("settings.xml"));
//   auto showAds = doc.selectSingleNode("Root/ShowAds").attribute("AdsActive");

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/io/XmlNode.h"

namespace gs {

class XmlDocument {
public:
    static constexpr std::size_t kMaxBytes = 4u << 20;

    XmlDocument() = default;

    static XmlDocument parse(std::string_view text);
    static XmlDocument loadFile(const std::filesystem::path& file);

    bool ok() const { return doc_ != nullptr; }
    const std::string& error() const { return error_; }

    // The document element (absent when the document did not load).
    XmlNode root() const;
    // The first element matched by a path from the document itself, as "Root/Child". Paths are
    // XPath location paths written by the game's code (never taken from documents); blanks
    // around the path do not matter. A path that selects no element answers absent.
    XmlNode selectSingleNode(std::string_view path) const;

private:
    std::shared_ptr<const pugi::xml_document> doc_;
    std::string error_;
};

} // namespace gs
