// Downloaded configuration documents: parse, query the sections the game reads, read their
// attributes and numbers. Nothing may crash, hang or leak whatever the bytes are.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/io/Decimal.h"
#include "platform/io/XmlDocument.h"

namespace {

struct Section {
    const char* query;
    const char* attribute;
};

constexpr Section kSections[] = {
    {"ZarVix/ShowAds", "showMenuAd"},
    {"ZarVix/ShowAds", "AdsActive"},
    {"ZarVix/AdsInPages", "pagetype"},
    {"ZarVix/RateUs", "RateLevelNum"},
    {"ZarVix/ShareUs", "ShareLevelNum"},
    {"ZarVix/LCAd", "showlcad"},
    {"ZarVix/NativeAds", "TotalNativeAds"},
    {"ZarVix/NativeAds", "AdImgUrl_1"},
    {"GameCategory/commongame", "MenuAdImageurl"},
    {"GameCategory/ExitAd4", "ExitAdImageLink4"},
    {"Zarvix/AdNetworkPriority ", "interstitialPriority"},
    {"Zarvix/AdNetworkPriority ", "rewardedAdInterval"},
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    gs::Log::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The helpers on raw outside text.
    (void)gs::Decimal::parseInt(text);
    (void)gs::Decimal::parseFloat(text);
    (void)gs::Decimal::parseFloatList(text, '_');

    gs::XmlDocument doc = gs::XmlDocument::parse(text);
    for (const Section& s : kSections) {
        gs::XmlNode node = doc.selectSingleNode(s.query);
        auto value = node.attribute(s.attribute);
        if (!value) continue;
        (void)gs::Decimal::parseInt(*value);
        (void)gs::Decimal::parseFloatList(*value, '_');
        (void)gs::Decimal::parseFloatList(*value, ' ');
        (void)node.name();
        (void)node.text();
    }
    (void)doc.root().name();
    gs::Log::clearHistory(); // the log keeps every line; a long run must not grow without bound
    return 0;
}
