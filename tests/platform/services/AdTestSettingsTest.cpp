/*
 * Checks how the ad test settings are read from JSON: good values are taken, bad ones leave the
 * default or are clamped, and complaints are collected in a string by key path. The same parser is
 * then run on the shipped file, which must give no complaints.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/Paths.h"
#include "platform/services/AdTestSettings.h"

namespace gs {
namespace {

TEST(AdTestSettings, ReadsWhatIsGivenAndReportsTheRest) {
    std::string problems;
    AdTestSettings s = AdTestSettings::fromJson(R"({
        "seed": 7, "rewardedDuration": 3,
        "admob": { "rewarded": { "failShow": true, "fillRate": 2.5, "rewardAmount": 10 },
                   "interstitial": { "loadDelay": "soon" }, "banners": {} },
        "ironsource": { "interstitial": { "fillRate": 0.25 } }
    })",
                                                &problems);
    EXPECT_EQ(s.seed, 7u);
    EXPECT_EQ(s.rewardedDuration, 3.0);
    // Not in the JSON above, so the default stays.
    EXPECT_EQ(s.interstitialCloseDelay, 2.0);
    EXPECT_TRUE(s.admob.rewarded.failShow);
    EXPECT_EQ(s.admob.rewarded.fillRate, 1.0); // clamped into 0..1
    EXPECT_EQ(s.admob.rewarded.rewardAmount, 10);
    EXPECT_EQ(s.admob.interstitial.loadDelay, 1.0); // wrong type: default kept
    // Problems under "admob" do not stop the reading of the sections after it.
    EXPECT_EQ(s.ironsource.interstitial.fillRate, 0.25);
    EXPECT_NE(problems.find("admob.interstitial.loadDelay: not a number"), std::string::npos) << problems;
    EXPECT_NE(problems.find("admob.banners: unknown key"), std::string::npos) << problems;

    AdTestSettings::fromJson("[1, 2]", &problems);
    EXPECT_NE(problems, "");
}

TEST(AdTestSettings, ShippedFileIsClean) {
    std::string problems;
    std::ifstream in(Paths::contentDir() / "config" / "ads_test.json");
    std::stringstream text;
    text << in.rdbuf();
    // A file that could not be opened gives empty text; stop here rather than judge the parser on
    // it.
    ASSERT_FALSE(text.str().empty());
    AdTestSettings::fromJson(text.str(), &problems);
    EXPECT_EQ(problems, "");
}

} // namespace
} // namespace gs
