/*
 * Checks how XmlDocument parses text or a file and how XmlNode answers queries on the result. A
 * document that fails to parse reports ok() as false, gives a reason in error() and has no root.
 * Queries that match nothing give an absent node, which can be asked further questions without a
 * check first. Most tests share one small configuration text; the tables of refused documents pin
 * down which input is turned away.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/io/XmlDocument.h"

namespace gs {
namespace {

// ShowAds appears twice so that the tests can tell which match is returned, and its Empty
// attribute separates an empty value from a missing one.
const char* kConfig = R"(<?xml version="1.0" encoding="utf-8"?>
<ZarVix>
  <ShowAds showMenuAd="1" AdsActive="0" Empty="" />
  <AdsInPages pagetype="1_1_1_1_1_1" />
  <RateUs RateLevelNum="3 8">rate text</RateUs>
  <Group><Inner name="deep"/></Group>
  <ShowAds showMenuAd="second" />
</ZarVix>)";

TEST(XmlDocument, SelectsOneElementAndReadsAttributes) {
    XmlDocument doc = XmlDocument::parse(kConfig);
    ASSERT_TRUE(doc.ok()) << doc.error();
    EXPECT_EQ(doc.root().name(), "ZarVix");

    XmlNode ads = doc.selectSingleNode("ZarVix/ShowAds");
    ASSERT_TRUE(ads);
    EXPECT_EQ(ads.attribute("showMenuAd"), "1"); // the first match wins
    EXPECT_EQ(ads.attribute("AdsActive"), "0");
    EXPECT_EQ(ads.attribute("Empty"), "");             // present but empty ...
    EXPECT_EQ(ads.attribute("Missing"), std::nullopt); // ... is not absent
    EXPECT_TRUE(ads.hasAttribute("Empty"));
    EXPECT_FALSE(ads.hasAttribute("missing")); // names are case-sensitive

    EXPECT_EQ(doc.selectSingleNode("ZarVix/RateUs").text(), "rate text");
    EXPECT_EQ(doc.selectSingleNode("ZarVix/Group/Inner").attribute("name"), "deep");
    // A query on a node starts from its children, so "Inner" is enough here, while a query on the
    // document begins with the root's name.
    EXPECT_EQ(doc.selectSingleNode("ZarVix/Group").selectSingleNode("Inner").attribute("name"), "deep");
    // A blank after the path does not change the selection.
    EXPECT_EQ(doc.selectSingleNode("ZarVix/AdsInPages ").attribute("pagetype"), "1_1_1_1_1_1");
}

TEST(XmlDocument, AbsentNodesAnswerAbsentToEverything) {
    XmlDocument doc = XmlDocument::parse(kConfig);
    // These miss for different reasons: no such element, wrong root, root left out, wrong case, a
    // path that names an attribute instead of an element, and an empty path.
    for (const char* path : {"ZarVix/NoSuch", "Other/ShowAds", "ShowAds", "zarvix/ShowAds", "ZarVix/ShowAds/@showMenuAd", ""}) {
        SCOPED_TRACE(path);
        XmlNode n = doc.selectSingleNode(path);
        EXPECT_FALSE(n);
        EXPECT_EQ(n.attribute("showMenuAd"), std::nullopt);
        EXPECT_EQ(n.name(), "");
        EXPECT_FALSE(n.selectSingleNode("x"));
    }
}

TEST(XmlDocument, BadQueryIsLoggedNotThrown) {
    XmlDocument doc = XmlDocument::parse(kConfig);
    // The log may already hold such lines from earlier tests in this process, so the check is for
    // one more than before.
    const std::size_t before = Log::countContaining("bad query");
    EXPECT_FALSE(doc.selectSingleNode("ZarVix/[[["));
    EXPECT_EQ(Log::countContaining("bad query"), before + 1);
}

TEST(XmlDocument, MalformedDocumentsDoNotLoad) {
    // Beyond empty or unclosed text, this covers two roots, text after the root and a repeated
    // attribute. The last entry reaches parse as three bytes, since a C string ends at its zero
    // byte.
    const char* cases[] = {
        "",
        "   ",
        "just text",
        "<ZarVix>",
        "<ZarVix><ShowAds></ZarVix>",
        "<ZarVix a=\"1></ZarVix>",
        "<A/><B/>",
        "<A/>tail",
        "<A attr=\"1\" attr=\"2\"/>",
        "\xff\xfe<\x00",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        XmlDocument doc = XmlDocument::parse(text);
        EXPECT_FALSE(doc.ok());
        EXPECT_NE(doc.error(), "");
        EXPECT_FALSE(doc.selectSingleNode("ZarVix/ShowAds"));
        EXPECT_FALSE(doc.root());
    }
    // Well-formed, but the two tags add 7 bytes to kMaxBytes of text, so size alone is the reason
    // to refuse it.
    std::string huge = "<A>" + std::string(XmlDocument::kMaxBytes, 'x') + "</A>";
    EXPECT_FALSE(XmlDocument::parse(huge).ok());
}

TEST(XmlDocument, WhatIsNotWellFormedIsRefusedAndSaysWhy) {
    // The error text is matched in part, so a document refused for a different reason than the one
    // listed fails the test. An empty xmlns is accepted because it sets no namespace. &#0; and
    // &#xD800; are well written but name characters XML does not allow.
    const struct Case {
        const char* text;
        bool ok;
        const char* says; // part of the error, for refused documents
    } cases[] = {
        {"<ZarVix><ShowAds v=\"&amp;&lt;&gt;&apos;&quot;&#65;&#x42;\"/></ZarVix>", true, ""},
        {"<ZarVix>a &amp; b<![CDATA[& < &nbsp;]]></ZarVix>", true, ""},
        {"<ZarVix xmlns=\"\"><ShowAds/></ZarVix>", true, ""},
        {"<ZarVix><ShowAds v=\"&nbsp;\"/></ZarVix>", false, "undeclared entity '&nbsp;'"},
        {"<ZarVix>&copy;</ZarVix>", false, "undeclared entity '&copy;'"},
        {"<ZarVix><ShowAds link=\"a?b=1&c=2\"/></ZarVix>", false, "starts no reference"},
        {"<ZarVix>fish & chips</ZarVix>", false, "starts no reference"},
        {"<ZarVix>&#0;</ZarVix>", false, "character reference"},
        {"<ZarVix v=\"&#xD800;\"/>", false, "character reference"},
        {"<ZarVix v=\"&#12x;\"/>", false, "character reference"},
        {"<ZarVix><ShowAds v=\"1<2\"/></ZarVix>", false, "'<' inside the value of attribute 'v' of <ShowAds>"},
        {"<ZarVix xmlns=\"urn:x\"><ShowAds/></ZarVix>", false, "default namespace on <ZarVix>"},
        {"<ZarVix><ShowAds xmlns=\"urn:x\"/></ZarVix>", false, "default namespace on <ShowAds>"},
        // Entities a DOCTYPE declares are never expanded (no entity bombs); such a document is refused.
        {"<!DOCTYPE A [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">]><A v=\"&b;\"/>", false,
         "undeclared entity '&b;'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        XmlDocument doc = XmlDocument::parse(c.text);
        EXPECT_EQ(doc.ok(), c.ok) << doc.error();
        if (!c.ok) {
            EXPECT_NE(doc.error().find(c.says), std::string::npos) << doc.error();
            EXPECT_FALSE(doc.root());
        }
    }
    // Uses the first table entry, so that entry must stay first. Its five named references give &,
    // <, >, ' and ", then &#65; gives A and &#x42;, which is 66, gives B.
    XmlDocument doc = XmlDocument::parse(cases[0].text);
    EXPECT_EQ(doc.selectSingleNode("ZarVix/ShowAds").attribute("v"), "&<>'\"AB") << "references are replaced";
}

TEST(XmlDocument, NodesKeepTheirDocumentAlive) {
    XmlNode ads;
    {
        XmlDocument doc = XmlDocument::parse(kConfig);
        // The node outlives doc, which is destroyed at the end of this block, so it must itself
        // keep the parsed data alive for the read below.
        ads = doc.selectSingleNode("ZarVix/ShowAds");
    }
    EXPECT_EQ(ads.attribute("AdsActive"), "0");
}

TEST(XmlDocument, LoadsFiles) {
    const auto dir = std::filesystem::temp_directory_path() / ("gs-xml-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before loadFile opens it.
        std::ofstream(dir / "good.xml") << kConfig;
        std::ofstream(dir / "bad.xml") << "<ZarVix><ShowAds>";
    }
    XmlDocument good = XmlDocument::loadFile(dir / "good.xml");
    EXPECT_TRUE(good.ok()) << good.error();
    EXPECT_EQ(good.selectSingleNode("ZarVix/ShowAds").attribute("showMenuAd"), "1");

    XmlDocument bad = XmlDocument::loadFile(dir / "bad.xml");
    EXPECT_FALSE(bad.ok());
    // An error from loadFile names the file, which parse could not do from the text alone.
    EXPECT_NE(bad.error().find("bad.xml"), std::string::npos) << bad.error();

    XmlDocument none = XmlDocument::loadFile(dir / "none.xml");
    EXPECT_FALSE(none.ok());
    EXPECT_NE(none.error(), "");
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace gs
