// The development server's documents must carry every section and attribute the game reads,
// with values of the right form, and every picture they name must download and decode.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <thread>

#include "platform/core/Paths.h"
#include "platform/io/Decimal.h"
#include "platform/io/Downloads.h"
#include "platform/io/PrivateFiles.h"
#include "platform/io/XmlDocument.h"
#include "tools/devserver/DevServer.h"

namespace gs {
namespace {

// Runs a real DevServer on the content folder and fetches from it through Downloads. GoogleTest
// builds a new fixture object for each test, so each has its own server.
class RemoteContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(server_.start(0), 0);
        // The name holds just the process id, so the tests of one run share this path and rely on
        // TearDown to empty it between them.
        dir_ = std::filesystem::temp_directory_path() / ("gs-remote-" + std::to_string(::getpid()));
        Paths::setDataDir(dir_);
    }
    void TearDown() override {
        // Downloads is shut down and pumped once more while the server still runs; the stored
        // files go last.
        Downloads::shutdown();
        Downloads::pump();
        server_.stop();
        std::filesystem::remove_all(dir_);
    }

    // Pumps Downloads on the calling thread until the request is done, giving up after 20000
    // rounds of at least 1 ms, so no sooner than about 20 seconds. A timeout is recorded as a
    // failure but the request is still returned, because ASSERT macros cannot be used in a
    // function that returns a value.
    static std::shared_ptr<WebRequest> finish(std::shared_ptr<WebRequest> r) {
        for (int i = 0; i < 20000 && !r->isDone(); ++i) {
            Downloads::pump();
            if (!r->isDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(r->isDone());
        return r;
    }

    // Downloads a document, stores it as the game does and loads the stored copy.
    XmlDocument fetchAndStore(const std::string& path, const char* storedName) {
        auto r = finish(Downloads::text(server_.base() + path));
        EXPECT_TRUE(r->succeeded()) << path << ": " << r->error();
        EXPECT_TRUE(PrivateFiles::write(storedName, r->text()));
        // Reading back from disk tests the stored copy, not the downloaded text. The stored name
        // must be a valid one, as pathOf gives an empty path for others.
        XmlDocument doc = XmlDocument::loadFile(PrivateFiles::pathOf(storedName));
        EXPECT_TRUE(doc.ok()) << doc.error();
        return doc;
    }

    // A missing attribute fails the test and yields "", so the remaining attributes still get
    // checked. A present but empty one passes. Calls that drop the result are therefore plain
    // presence checks.
    std::string attr(const XmlDocument& doc, const char* query, const std::string& name) {
        auto value = doc.selectSingleNode(query).attribute(name);
        EXPECT_TRUE(value.has_value()) << query << " @" << name;
        return value.value_or("");
    }

    void expectPicture(const std::string& url) {
        SCOPED_TRACE(url);
        // rfind from position 0 can match at the start only, which makes this a prefix test. It
        // also stops the "" that attr gives for a missing attribute before a download is tried.
        ASSERT_EQ(url.rfind(server_.base(), 0), 0u) << "pictures come from the development server";
        auto r = finish(Downloads::picture(url));
        EXPECT_TRUE(r->succeeded()) << r->error();
        EXPECT_TRUE(r->picture() && !r->picture()->empty());
    }

    DevServer server_{Paths::contentDir() / "remote"};
    std::filesystem::path dir_;
};

TEST_F(RemoteContentTest, ConfigurationHasEverySection) {
    XmlDocument doc = fetchAndStore("/config.xml", "Quorvane.xml");
    EXPECT_TRUE(Decimal::parseInt(attr(doc, "ZarVix/ShowAds", "showMenuAd")));
    EXPECT_TRUE(Decimal::parseInt(attr(doc, "ZarVix/ShowAds", "AdsActive")));
    // The list is split at '_', so "1_1_1_1_1_1" gives the six values that are the least accepted.
    auto pages = Decimal::parseFloatList(attr(doc, "ZarVix/AdsInPages", "pagetype"), '_');
    EXPECT_TRUE(pages.complete);
    EXPECT_GE(pages.values.size(), 6u);
    for (auto [query, name] : {std::pair{"ZarVix/RateUs", "RateLevelNum"}, std::pair{"ZarVix/ShareUs", "ShareLevelNum"}}) {
        auto levels = Decimal::parseFloatList(attr(doc, query, name), ' ');
        EXPECT_TRUE(levels.complete) << query;
        EXPECT_GE(levels.values.size(), 2u) << query;
    }
    expectPicture(attr(doc, "ZarVix/LCAd", "lcadurl"));
    attr(doc, "ZarVix/LCAd", "lcadlink");
    EXPECT_TRUE(Decimal::parseInt(attr(doc, "ZarVix/LCAd", "showlcad")));
    for (int i = 1; i <= 4; ++i) {
        // The number is part of both the element and the attribute name, as in MoreGames2 with
        // MoreGamesImageUrl2, while the icons sit together on one element as Icon1 to Icon4.
        const std::string query = "ZarVix/MoreGames" + std::to_string(i);
        expectPicture(attr(doc, query.c_str(), "MoreGamesImageUrl" + std::to_string(i)));
        attr(doc, query.c_str(), "MoreGamesImageLink" + std::to_string(i));
        expectPicture(attr(doc, "ZarVix/SmallMG_Icons", "Icon" + std::to_string(i)));
    }
    auto tiles = Decimal::parseInt(attr(doc, "ZarVix/NativeAds", "TotalNativeAds"));
    // The count is dereferenced below, so the test must end here if it did not parse. A count of 3
    // requires AdImgUrl_1 to AdImgUrl_3 and their links; 0 requires none.
    ASSERT_TRUE(tiles);
    for (int i = 1; i <= *tiles; ++i) {
        expectPicture(attr(doc, "ZarVix/NativeAds", "AdImgUrl_" + std::to_string(i)));
        attr(doc, "ZarVix/NativeAds", "AdLink_" + std::to_string(i));
    }
}

TEST_F(RemoteContentTest, MenuAndExitAdFileHasEverySection) {
    XmlDocument doc = fetchAndStore("/CommonMenuAdXml/action.xml", "adsetup.xml");
    expectPicture(attr(doc, "GameCategory/commongame", "MenuAdImageurl"));
    attr(doc, "GameCategory/commongame", "MenuAdImgLink");
    for (int i = 1; i <= 4; ++i) {
        const std::string query = "GameCategory/ExitAd" + std::to_string(i);
        expectPicture(attr(doc, query.c_str(), "ExitAdImageUrl" + std::to_string(i)));
        attr(doc, query.c_str(), "ExitAdImageLink" + std::to_string(i));
    }
}

TEST_F(RemoteContentTest, AdOrderFileHasItsAttributes) {
    XmlDocument doc = fetchAndStore("/adorder.xml", "adorder.xml");
    // The root is spelt "Zarvix" here, unlike "ZarVix" in config.xml, and names are
    // case-sensitive. The trailing blank does not change what is selected.
    const char* query = "Zarvix/AdNetworkPriority ";
    for (const char* list : {"interstitialPriority", "rewardedPriority"})
        EXPECT_TRUE(Decimal::parseFloatList(attr(doc, query, list), '_').complete) << list;
    for (const char* interval : {"interstitialAdInterval", "rewardedAdInterval"})
        EXPECT_TRUE(Decimal::parseInt(attr(doc, query, interval))) << interval;
}

TEST_F(RemoteContentTest, ServerServesOnlyFilesInsideItsFolder) {
    struct Case {
        const char* path;
        long status;
    };
    // Folders answer 404 like missing files. "/../remote/config.xml" is refused although it would
    // lead back to a served file, and "%2e%2e" is ".." in percent-encoding.
    const Case cases[] = {
        {"/config.xml", 200},
        {"/images/menuad.png", 200},
        {"/nothing.xml", 404},
        {"/", 404},
        {"/images", 404},
        {"/../remote/config.xml", 404},
        {"/images/../../config/app.json", 404},
        {"/%2e%2e/config/app.json", 404},
        {"/.hidden", 404},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        auto r = finish(Downloads::text(server_.base() + c.path));
        EXPECT_EQ(r->status(), c.status) << r->error();
    }
    // The server's address is filled into the documents it serves.
    auto config = finish(Downloads::text(server_.base() + "/config.xml"));
    // No placeholder may remain, and the picture links must start with the address this server
    // runs on, which is what expectPicture relies on.
    EXPECT_EQ(config->text().find("{{server}}"), std::string::npos);
    EXPECT_NE(config->text().find(server_.base() + "/images/"), std::string::npos);
}

} // namespace
} // namespace gs
