#include "platform/io/PictureDecoder.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "platform/core/Log.h"
#include "platform/io/PrintableText.h"

// stb_image keeps every allocation inside a per-thread budget: a small but hostile PNG can hold a
// deflate stream that inflates a thousand-fold, and the dimension check alone does not stop it.
namespace {

struct DecodeBudget {
    std::size_t limit = 0; // 0: no decode in progress on this thread
    std::size_t used = 0;
};
thread_local DecodeBudget t_budget;

constexpr std::size_t kHeader = 16; // keeps the caller's block 16-byte aligned

void* budgetMalloc(std::size_t size) {
    if (t_budget.limit != 0 && (size > t_budget.limit || t_budget.used > t_budget.limit - size)) return nullptr;
    auto* block = static_cast<unsigned char*>(std::malloc(size + kHeader));
    if (!block) return nullptr;
    std::memcpy(block, &size, sizeof size);
    t_budget.used += size;
    return block + kHeader;
}

void budgetFree(void* p) {
    if (!p) return;
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    std::size_t size;
    std::memcpy(&size, block, sizeof size);
    t_budget.used = size > t_budget.used ? 0 : t_budget.used - size;
    std::free(block);
}

void* budgetRealloc(void* p, std::size_t size) {
    if (!p) return budgetMalloc(size);
    auto* block = static_cast<unsigned char*>(p) - kHeader;
    std::size_t old;
    std::memcpy(&old, block, sizeof old);
    if (size > old && t_budget.limit != 0 &&
        (size - old > t_budget.limit || t_budget.used > t_budget.limit - (size - old)))
        return nullptr;
    auto* grown = static_cast<unsigned char*>(std::realloc(block, size + kHeader));
    if (!grown) return nullptr;
    std::memcpy(grown, &size, sizeof size);
    t_budget.used = t_budget.used - old + size;
    return grown + kHeader;
}

} // namespace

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
#include <stb/stb_image.h>
#if defined(__clang__)
#pragma clang diagnostic pop
#elif defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace gs {
namespace {

struct BudgetScope {
    explicit BudgetScope(std::size_t limit) { t_budget = {limit, 0}; }
    ~BudgetScope() { t_budget = {}; }
};

bool refuse(std::string_view what, std::string reason, std::string* out) {
    Log::warning("picture", "picture rejected (" + printableForLog(what) + "): " + reason);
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

std::optional<RgbaImage> PictureDecoder::decode(const void* data, std::size_t size, std::string_view what,
                                                std::string* reason, const PictureLimits& limits) {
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
    // The JPEG decoder pads a cut-off file with grey instead of failing; a cut-off download must
    // not pass for a picture, so the end-of-image marker has to be there.
    if (sniff(data, size) == PictureFormat::Jpeg) {
        bool hasEnd = false;
        for (std::size_t i = size - 1; i >= 3 && !hasEnd; --i) hasEnd = bytes[i - 1] == 0xff && bytes[i] == 0xd9;
        if (!hasEnd) {
            refuse(what, "truncated JPEG (no end-of-image marker)", reason);
            return std::nullopt;
        }
    }
    const int len = static_cast<int>(size); // maxBytes keeps this far below INT_MAX
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(bytes, len, &w, &h, &channels)) {
        refuse(what, std::string("damaged header (") + stbi_failure_reason() + ")", reason);
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > limits.maxSide || h > limits.maxSide ||
        std::size_t(w) * std::size_t(h) > limits.maxPixels) {
        refuse(what, "dimensions " + std::to_string(w) + " x " + std::to_string(h) + " exceed the limit", reason);
        return std::nullopt;
    }

    // Room for the output, a 16-bit working copy and the decoder's own tables.
    const std::size_t budget = std::size_t(w) * std::size_t(h) * 4 * 4 + (16u << 20);
    RgbaImage image;
    {
        BudgetScope scope(budget);
        int dw = 0, dh = 0, dc = 0;
        stbi_uc* pixels = stbi_load_from_memory(bytes, len, &dw, &dh, &dc, 4);
        if (!pixels) {
            refuse(what, std::string("damaged data (") + stbi_failure_reason() + ")", reason);
            return std::nullopt;
        }
        if (dw != w || dh != h) {
            stbi_image_free(pixels);
            refuse(what, "header and data disagree on the size", reason);
            return std::nullopt;
        }
        try {
            image.pixels.assign(pixels, pixels + std::size_t(w) * std::size_t(h) * 4);
        } catch (const std::bad_alloc&) {
            stbi_image_free(pixels);
            refuse(what, "out of memory", reason);
            return std::nullopt;
        }
        stbi_image_free(pixels);
    }
    image.width = w;
    image.height = h;
    return image;
}

} // namespace gs
