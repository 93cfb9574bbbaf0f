#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/services/AppIdentity.h"

namespace gs {
namespace {

TEST(AppIdentity, ComesFromTheGameConfiguration) {
    // The shipped file: what the store link and the share text are built from.
    EXPECT_EQ(AppIdentity::identifier(), "net.graveshift.game");
    EXPECT_EQ(AppIdentity::productName(), "Graveshift");

    const auto dir = std::filesystem::temp_directory_path() / ("gs-app-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "good.json") << R"({"identifier": "net.example.other", "productName": "Other"})";
    std::ofstream(dir / "bad-type.json") << R"({"identifier": 5, "productName": "Broken"})";
    std::ofstream(dir / "not-json.json") << "identifier=x";

    EXPECT_TRUE(AppIdentity::load(dir / "good.json"));
    EXPECT_EQ(AppIdentity::identifier(), "net.example.other");
    EXPECT_EQ(AppIdentity::productName(), "Other");
    // A broken file changes nothing, not even the fields it got right.
    EXPECT_FALSE(AppIdentity::load(dir / "bad-type.json"));
    EXPECT_FALSE(AppIdentity::load(dir / "not-json.json"));
    EXPECT_FALSE(AppIdentity::load(dir / "missing.json"));
    EXPECT_EQ(AppIdentity::productName(), "Other");

    EXPECT_TRUE(AppIdentity::load(AppIdentity::defaultFile()));
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace gs
