#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <zlib.h>

#include "TestPictures.h"
#include "platform/core/Log.h"
#include "platform/io/PictureBudget.h"
#include "platform/io/PictureDecoder.h"

namespace gs {
namespace {

void put32(std::string& s, std::uint32_t v) {
    for (int i = 3; i >= 0; --i) s.push_back(char((v >> (i * 8)) & 0xff));
}

std::string chunk(const char* type, const std::string& data) {
    std::string c;
    put32(c, std::uint32_t(data.size()));
    std::string body = std::string(type, 4) + data;
    c += body;
    put32(c, std::uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    return c;
}

// A 1 x 1 PNG whose compressed data inflates to `inflated` bytes: small on the wire, huge in memory.
std::string inflatingPng(std::size_t inflated) {
    std::string raw(inflated, '\0');
    uLongf size = compressBound(uLong(raw.size()));
    std::string z(size, '\0');
    compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(raw.data()), uLong(raw.size()), 9);
    z.resize(size);
    std::string ihdr;
    put32(ihdr, 1);
    put32(ihdr, 1);
    ihdr += std::string("\x08\x06\x00\x00\x00", 5);
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr) + chunk("IDAT", z) + chunk("IEND", "");
}

TEST(PictureDecoder, DecodesPngAndJpegIntoRgba) {
    const std::string png = test::makePng(6, 4);
    auto image = PictureDecoder::decode(png, "test.png");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 6);
    EXPECT_EQ(image->height, 4);
    ASSERT_EQ(image->pixels.size(), 6u * 4u * 4u);
    // Rows run from the top of the file down.
    const std::uint8_t* px = image->at(5, 3);
    EXPECT_EQ(px[0], 50);
    EXPECT_EQ(px[1], 30);
    EXPECT_EQ(px[2], 200);
    EXPECT_EQ(px[3], 250);

    const std::string jpg = test::makeJpeg(16, 8);
    auto photo = PictureDecoder::decode(jpg, "test.jpg");
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->width, 16);
    EXPECT_EQ(photo->height, 8);
    EXPECT_EQ(photo->at(0, 0)[3], 255); // JPEG has no alpha: opaque
}

struct BadCase {
    const char* name;
    std::string bytes;
    const char* reason;
};

TEST(PictureDecoder, RefusesBadPicturesWithALogLine) {
    const std::string png = test::makePng(6, 4);
    const std::string jpg = test::makeJpeg(16, 8);
    std::string wide = png; // IHDR width patched to 5000 (stb does not check the CRC)
    wide[16] = 0, wide[17] = 0, wide[18] = char(0x13), wide[19] = char(0x88);
    std::string scrambled = png;
    for (std::size_t i = 40; i < scrambled.size(); ++i) scrambled[i] = char(i * 37);

    const BadCase cases[] = {
        {"empty", "", "empty"},
        {"gif", "GIF89a\x01\x00\x01\x00", "not a PNG or JPEG"},
        {"text", "<html>not found</html>", "not a PNG or JPEG"},
        {"signature only", png.substr(0, 8), "damaged header"},
        {"cut png", png.substr(0, png.size() / 2), "damaged"},
        {"cut jpeg", jpg.substr(0, jpg.size() / 2), "JPEG ("},
        {"jpeg without end", jpg.substr(0, jpg.size() - 2), "truncated JPEG"},
        {"scrambled png", scrambled, "damaged"},
        {"too wide", wide, "exceed the limit"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = Log::countContaining("picture rejected (" + std::string(c.name) + ")");
        std::string reason;
        EXPECT_FALSE(PictureDecoder::decode(c.bytes, c.name, &reason));
        EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
        EXPECT_EQ(Log::countContaining("picture rejected (" + std::string(c.name) + ")"), before + 1);
    }
}

// Found by fuzzing: JPEGs that make the decoder write past its Huffman tables (symbol counts
// adding up to more than 256), decode with tables that were never defined, or read on past the
// end of a scan's data (where it shifts by 32).
TEST(PictureDecoder, RefusesJpegsThatWouldMisleadTheDecoder) {
    const std::pair<const char*, const char*> cases[] = {
        {"jpeg-huffman-overflow.jpg", "more than 256 symbols"},
        {"jpeg-undefined-table.jpg", "undefined Huffman table"},
        {"jpeg-scan-overrun.jpg", "a scan needs more data than it holds"},
    };
    for (const auto& [file, expected] : cases) {
        SCOPED_TRACE(file);
        std::ifstream in(std::string(GS_TEST_DATA_DIR) + "/io/" + file, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        std::string reason;
        EXPECT_FALSE(PictureDecoder::decode(bytes, file, &reason));
        EXPECT_NE(reason.find(expected), std::string::npos) << reason;
    }
}

TEST(PictureDecoder, LimitsAreConfigurable) {
    const std::string png = test::makePng(6, 4);
    PictureLimits small;
    small.maxSide = 5;
    EXPECT_FALSE(PictureDecoder::decode(png, "side", nullptr, small));
    small = {};
    small.maxPixels = 23;
    EXPECT_FALSE(PictureDecoder::decode(png, "pixels", nullptr, small));
    small = {};
    small.maxBytes = png.size() - 1;
    EXPECT_FALSE(PictureDecoder::decode(png, "bytes", nullptr, small));
    small.maxBytes = png.size();
    EXPECT_TRUE(PictureDecoder::decode(png, "bytes", nullptr, small));
}

TEST(PictureDecoder, InflationBombIsStoppedByTheMemoryBudget) {
    // 1 x 1 pixels may use about 16 MiB while decoding; this one inflates to 64 MiB.
    const std::string bomb = inflatingPng(64u << 20);
    ASSERT_LT(bomb.size(), 1u << 20);
    std::string reason;
    EXPECT_FALSE(PictureDecoder::decode(bomb, "bomb", &reason));
    EXPECT_NE(reason.find("outofmem"), std::string::npos) << reason;
    // The budget ends with the decode: the next picture is fine.
    EXPECT_TRUE(PictureDecoder::decode(test::makePng(6, 4), "after"));
}

// Pictures from outside against one shared budget (4 MiB here): what each one holds, what
// is refused, and that nothing stays charged once the pictures are gone.
struct OutsideCase {
    const char* name;
    std::string (*picture)();
    int fitWidth, fitHeight;
    std::size_t heldBefore; // taken by other pictures already
    int width, height;      // what comes out; 0: refused
};
void PrintTo(const OutsideCase& c, std::ostream* os) { *os << c.name; }

class OutsidePictureBudget : public ::testing::TestWithParam<OutsideCase> {
protected:
    void SetUp() override { PictureBudget::limit(4u << 20); }
    void TearDown() override { PictureBudget::limit(PictureBudget::kDefaultLimit); }
};

TEST_P(OutsidePictureBudget, HoldsWhatItKeepsAndRefusesWhatWouldPassIt) {
    const OutsideCase& c = GetParam();
    ASSERT_EQ(PictureBudget::inUse(), 0u);
    auto others = c.heldBefore ? PictureCharge::take(c.heldBefore) : nullptr;
    PictureLimits limits;
    limits.outside = true;
    limits.fitWidth = c.fitWidth;
    limits.fitHeight = c.fitHeight;
    std::string reason;
    {
        auto image = PictureDecoder::decode(c.picture(), c.name, &reason, limits);
        if (c.width == 0) {
            EXPECT_FALSE(image);
            EXPECT_NE(reason.find("budget for outside pictures is spent"), std::string::npos) << reason;
            EXPECT_EQ(PictureBudget::inUse(), c.heldBefore) << "a refused decode gives back all it took";
        } else {
            ASSERT_TRUE(image) << reason;
            EXPECT_EQ(image->width, c.width);
            EXPECT_EQ(image->height, c.height);
            ASSERT_TRUE(image->charge);
            EXPECT_EQ(image->charge->bytes(), image->byteSize());
            EXPECT_EQ(PictureBudget::inUse(), c.heldBefore + image->byteSize());
        }
    }
    others.reset();
    EXPECT_EQ(PictureBudget::inUse(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    PictureDecoder, OutsidePictureBudget,
    ::testing::Values(OutsideCase{"ShownSmallKeepsOnlyItsBox", [] { return test::makePng(600, 300); }, 100, 100, 0, 100, 50},
                      OutsideCase{"SmallerThanItsBoxIsKeptAsItIs", [] { return test::makePng(60, 30); }, 100, 100, 0, 60, 30},
                      OutsideCase{"NoBoxKeepsItAll", [] { return test::makePng(600, 300); }, 0, 0, 0, 600, 300},
                      // 1100 x 1100 is 4.6 MiB decoded: more than all of the budget.
                      OutsideCase{"LargerThanTheWholeBudget", [] { return test::makePng(1100, 1100); }, 0, 0, 0, 0, 0},
                      OutsideCase{"BudgetTakenByOthers", [] { return test::makePng(600, 600); }, 0, 0, 3u << 20, 0, 0},
                      OutsideCase{"RoomLeftBesideOthers", [] { return test::makePng(100, 100); }, 0, 0, 3u << 20, 100, 100},
                      // Small on the wire, 16 MiB once inflated: the shared budget stops it first.
                      OutsideCase{"InflationBomb", [] { return inflatingPng(16u << 20); }, 0, 0, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gs
