#include "platform/io/PictureDecoder.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/core/Log.h"
#include "platform/io/PictureBudget.h"
#include "platform/io/PrintableText.h"

// stb_image keeps every allocation inside a per-thread budget: a small but hostile PNG can hold a
// deflate stream that inflates a thousand-fold, and the dimension check alone does not stop it.
namespace {

using gs::PictureBudget;

struct DecodeBudget {
    std::size_t limit = 0; // 0: no decode in progress on this thread
    std::size_t used = 0;
    bool outside = false;        // every block is charged to PictureBudget too
    bool outsideRefused = false; // PictureBudget could not spare a block
};
thread_local DecodeBudget t_budget;

// Each block starts with its size and whether PictureBudget carries it; 16 bytes keep the
// caller's block 16-byte aligned.
constexpr std::size_t kHeader = 16;
struct BlockHeader {
    std::size_t size;
    std::size_t charged;
};
static_assert(sizeof(BlockHeader) <= kHeader);

BlockHeader headerOf(const unsigned char* block) {
    BlockHeader h;
    std::memcpy(&h, block, sizeof h);
    return h;
}

bool chargeOutside(std::size_t bytes) {
    if (!t_budget.outside) return true;
    if (PictureBudget::reserve(bytes)) return true;
    t_budget.outsideRefused = true;
    return false;
}

void* budgetMalloc(std::size_t size) {
    if (t_budget.limit != 0 && (size > t_budget.limit || t_budget.used > t_budget.limit - size)) return nullptr;
    if (!chargeOutside(size)) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block) {
        if (t_budget.outside) PictureBudget::release(size);
        return nullptr;
    }
    const BlockHeader h{size, t_budget.outside ? size : 0};
    std::memcpy(block, &h, sizeof h);
    t_budget.used += size;
    return block + kHeader;
}

void budgetFree(void* p) {
    if (!p) return;
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    const BlockHeader h = headerOf(block);
    t_budget.used = h.size > t_budget.used ? 0 : t_budget.used - h.size;
    if (h.charged) PictureBudget::release(h.charged);
    std::free(block);
}

void* budgetRealloc(void* p, std::size_t size) {
    if (!p) return budgetMalloc(size);
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    const BlockHeader old = headerOf(block);
    if (size > old.size && t_budget.limit != 0 &&
        (size - old.size > t_budget.limit || t_budget.used > t_budget.limit - (size - old.size)))
        return nullptr;
    // A block charged before keeps its charge and is charged for what it grows by.
    const bool charged = old.charged != 0;
    if (charged && size > old.size && !PictureBudget::reserve(size - old.size)) {
        t_budget.outsideRefused = true;
        return nullptr;
    }
    auto* grown = static_cast<unsigned char*>(std::realloc(block, size + kHeader));
    if (!grown) {
        if (charged && size > old.size) PictureBudget::release(size - old.size);
        return nullptr;
    }
    if (charged && size < old.size) PictureBudget::release(old.size - size);
    const BlockHeader h{size, charged ? size : 0};
    std::memcpy(grown, &h, sizeof h);
    t_budget.used = t_budget.used - old.size + size;
    return grown + kHeader;
}

} // namespace

// Raised by the checked copy of stb_image (see CMakeLists.txt) when a JPEG scan has consumed more
// bits than its data holds; the decoder would then go on shifting by 32 or more.
thread_local int gs_stbi_scan_overrun = 0;

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_HDR
#define STBI_NO_LINEAR
#define STBI_MAX_DIMENSIONS 16384
#define STBI_MALLOC(sz) budgetMalloc(sz)
#define STBI_REALLOC(p, newsz) budgetRealloc(p, newsz)
#define STBI_FREE(p) budgetFree(p)
#if defined(__clang__)
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wunused-function"
#pragma clang diagnostic ignored "-Wunused-parameter"
#pragma clang diagnostic ignored "-Wsign-compare"
#elif defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmisleading-indentation"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#endif
#include "stb_image_checked.h"
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace gs {
namespace {

struct BudgetScope {
    BudgetScope(std::size_t limit, bool outside) { t_budget = {limit, 0, outside, false}; }
    ~BudgetScope() { t_budget = {}; }
};

std::string spentBudget() {
    return "the " + std::to_string(PictureBudget::limit() >> 20) + " MB budget for outside pictures is spent (" +
           std::to_string(PictureBudget::inUse() >> 20) + " MB in use)";
}

// The size a w x h picture takes in a box of fitW x fitH, its shape kept; never larger.
void fitInBox(int w, int h, int fitW, int fitH, int& outW, int& outH) {
    outW = w;
    outH = h;
    if (fitW <= 0 || fitH <= 0 || (w <= fitW && h <= fitH)) return;
    const double scale = std::min(double(fitW) / w, double(fitH) / h);
    outW = std::clamp(int(w * scale + 0.5), 1, w);
    outH = std::clamp(int(h * scale + 0.5), 1, h);
}

// Averages the source pixels each target pixel covers (rows top to bottom, as both are).
void shrinkInto(const stbi_uc* src, int w, int h, std::uint8_t* dst, int tw, int th) {
    for (int ty = 0; ty < th; ++ty) {
        const int y0 = int(std::int64_t(ty) * h / th), y1 = std::max(y0 + 1, int(std::int64_t(ty + 1) * h / th));
        for (int tx = 0; tx < tw; ++tx) {
            const int x0 = int(std::int64_t(tx) * w / tw), x1 = std::max(x0 + 1, int(std::int64_t(tx + 1) * w / tw));
            std::uint64_t sum[4] = {};
            for (int y = y0; y < y1; ++y) {
                const stbi_uc* row = src + (std::size_t(y) * std::size_t(w) + std::size_t(x0)) * 4;
                for (int x = x0; x < x1; ++x, row += 4)
                    for (int k = 0; k < 4; ++k) sum[k] += row[k];
            }
            const std::uint64_t n = std::uint64_t(y1 - y0) * std::uint64_t(x1 - x0);
            std::uint8_t* out = dst + (std::size_t(ty) * std::size_t(tw) + std::size_t(tx)) * 4;
            for (int k = 0; k < 4; ++k) out[k] = std::uint8_t((sum[k] + n / 2) / n);
        }
    }
}

// Walks the JPEG's marker segments before the decoder sees them, because the decoder trusts
// them too far: it writes past its Huffman tables when a table's symbol counts add up to more
// than 256, and it decodes with uninitialised tables when a scan names a table that no DHT
// segment defined. Such files are refused here, and so are segments that run past the end and
// files that end before their end-of-image marker (the decoder pads those with grey instead of
// failing). Returns what is wrong, or an empty text.
std::string jpegStructureProblem(const unsigned char* b, std::size_t size) {
    bool defined[2][4] = {}; // [0: DC, 1: AC][table number]
    bool progressive = false, haveFrame = false;
    std::size_t at = 2; // after SOI
    for (;;) {
        // Bytes between segments are skipped, as the decoder does.
        while (at < size && b[at] != 0xff) ++at;
        while (at < size && b[at] == 0xff) ++at; // fill bytes
        if (at >= size) return "truncated JPEG (no end-of-image marker)";
        const unsigned char m = b[at++];
        if (m == 0xd9) return {};                                         // EOI
        if ((m >= 0xd0 && m <= 0xd7) || m == 0x01 || m == 0x00) continue; // no segment
        if (m == 0xd8) return "damaged JPEG (unexpected marker)";
        if (at + 2 > size) return "truncated JPEG (segment header)";
        const std::size_t length = (std::size_t(b[at]) << 8) | b[at + 1];
        if (length < 2 || at + length > size) return "damaged JPEG (segment runs past the end)";
        const unsigned char* seg = b + at + 2;
        const std::size_t segLen = length - 2;
        if (m >= 0xc0 && m <= 0xc2) {
            haveFrame = true;
            progressive = m == 0xc2;
        } else if (m == 0xc4) {
            std::size_t p = 0;
            while (p < segLen) {
                if (p + 17 > segLen) return "damaged JPEG (short Huffman table)";
                const int tc = seg[p] >> 4, th = seg[p] & 15;
                if (tc > 1 || th > 3) return "damaged JPEG (Huffman table number)";
                std::size_t symbols = 0;
                for (int i = 1; i <= 16; ++i) symbols += seg[p + std::size_t(i)];
                if (symbols > 256) return "damaged JPEG (Huffman table with more than 256 symbols)";
                p += 17 + symbols;
                if (p > segLen) return "damaged JPEG (Huffman table runs past its segment)";
                defined[tc][th] = true;
            }
        } else if (m == 0xda) {
            if (!haveFrame) return "damaged JPEG (scan before frame header)";
            if (segLen < 1) return "damaged JPEG (short scan header)";
            const std::size_t n = seg[0];
            if (segLen < 1 + 2 * n + 3) return "damaged JPEG (short scan header)";
            const unsigned char ss = seg[1 + 2 * n];
            const unsigned char ah = seg[1 + 2 * n + 2] >> 4;
            for (std::size_t c = 0; c < n; ++c) {
                const int td = seg[2 + 2 * c] >> 4, ta = seg[2 + 2 * c] & 15;
                if (td > 3 || ta > 3) return "damaged JPEG (Huffman table number)";
                const bool needDc = !progressive || (ss == 0 && ah == 0);
                const bool needAc = !progressive || ss != 0;
                if ((needDc && !defined[0][td]) || (needAc && !defined[1][ta]))
                    return "damaged JPEG (scan uses an undefined Huffman table)";
            }
        }
        at += length;
        if (m == 0xda) {
            // Entropy-coded data up to the next marker that is neither a stuffed 0xff00 nor a
            // restart marker.
            while (at + 1 < size && !(b[at] == 0xff && b[at + 1] != 0x00 && !(b[at + 1] >= 0xd0 && b[at + 1] <= 0xd7))) ++at;
            if (at + 1 >= size) return "truncated JPEG (no end-of-image marker)";
        }
    }
}

thread_local bool t_quiet = false;

bool refuse(std::string_view what, std::string reason, std::string* out) {
    if (!t_quiet) Log::warning("picture", "picture rejected (" + printableForLog(what) + "): " + reason);
    if (out) *out = std::move(reason);
    return false;
}

} // namespace

PictureFormat PictureDecoder::sniff(const void* data, std::size_t size) {
    static constexpr unsigned char kPng[8] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
    const auto* b = static_cast<const unsigned char*>(data);
    if (size >= 8 && std::memcmp(b, kPng, 8) == 0) return PictureFormat::Png;
    if (size >= 3 && b[0] == 0xff && b[1] == 0xd8 && b[2] == 0xff) return PictureFormat::Jpeg;
    return PictureFormat::Unknown;
}

std::optional<RgbaImage> PictureDecoder::decode(const void* data, std::size_t size, std::string_view what, std::string* reason,
                                                const PictureLimits& limits, bool logRefusal) {
    struct Quiet {
        bool was;
        explicit Quiet(bool quiet) : was(t_quiet) { t_quiet = quiet; }
        ~Quiet() { t_quiet = was; }
    } quiet(!logRefusal);
    if (!data || size == 0) {
        refuse(what, "empty", reason);
        return std::nullopt;
    }
    if (size > limits.maxBytes) {
        refuse(what, "larger than " + std::to_string(limits.maxBytes) + " bytes", reason);
        return std::nullopt;
    }
    if (sniff(data, size) == PictureFormat::Unknown) {
        refuse(what, "not a PNG or JPEG file", reason);
        return std::nullopt;
    }

    const auto* bytes = static_cast<const stbi_uc*>(data);
    if (sniff(data, size) == PictureFormat::Jpeg) {
        if (std::string problem = jpegStructureProblem(bytes, size); !problem.empty()) {
            refuse(what, problem, reason);
            return std::nullopt;
        }
    }
    const int len = static_cast<int>(size); // maxBytes keeps this far below INT_MAX
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, len, &w, &h, &channels)) {
        refuse(what, std::string("damaged header (") + stbi_failure_reason() + ")", reason);
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > limits.maxSide || h > limits.maxSide || std::size_t(w) * std::size_t(h) > limits.maxPixels) {
        refuse(what, "dimensions " + std::to_string(w) + " x " + std::to_string(h) + " exceed the limit", reason);
        return std::nullopt;
    }

    // Room for the output, a 16-bit working copy and the decoder's own tables.
    const std::size_t budget = std::size_t(w) * std::size_t(h) * 4 * 4 + (16u << 20);
    RgbaImage image;
    int tw = w, th = h;
    fitInBox(w, h, limits.fitWidth, limits.fitHeight, tw, th);
    if (limits.outside) {
        // The result's share is taken first, so that the decode's working memory, which is
        // given back, never leaves a picture that has decoded but cannot be kept.
        image.charge = PictureCharge::take(std::size_t(tw) * std::size_t(th) * 4);
        if (!image.charge) {
            refuse(what, spentBudget(), reason);
            return std::nullopt;
        }
    }
    {
        BudgetScope scope(budget, limits.outside);
        int dw = 0, dh = 0, dc = 0;
        gs_stbi_scan_overrun = 0;
        stbi_uc* pixels = stbi_load_from_memory(bytes, len, &dw, &dh, &dc, 4);
        if (pixels && gs_stbi_scan_overrun) {
            stbi_image_free(pixels);
            refuse(what, "damaged JPEG (a scan needs more data than it holds)", reason);
            return std::nullopt;
        }
        if (!pixels) {
            if (t_budget.outsideRefused)
                refuse(what, spentBudget(), reason);
            else
                refuse(what, std::string("damaged data (") + stbi_failure_reason() + ")", reason);
            return std::nullopt;
        }
        if (dw != w || dh != h) {
            stbi_image_free(pixels);
            refuse(what, "header and data disagree on the size", reason);
            return std::nullopt;
        }
        try {
            if (tw == w && th == h) {
                image.pixels.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
            } else {
                image.pixels.resize(std::size_t(tw) * std::size_t(th) * 4);
                shrinkInto(pixels, w, h, image.pixels.data(), tw, th);
            }
        } catch (const std::bad_alloc&) {
            stbi_image_free(pixels);
            refuse(what, "out of memory", reason);
            return std::nullopt;
        }
        stbi_image_free(pixels);
    }
    image.width = tw;
    image.height = th;
    return image;
}

} // namespace gs
