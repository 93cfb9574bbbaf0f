/*
 * Keeps an RGBA picture in CPU memory and copies it to an OpenGL texture when it is first bound,
 * and again whenever its version number has moved on. The factories and LoadImage flip file rows
 * into bottom-up order. Pixel edits go through changing(), which brings released pixels back and
 * drops the refill, and they reach the GPU only after Apply() raises version_, which bind()
 * compares with glVersion_. Once bound, pixels that a refill can remake are freed, and
 * ensurePixels() fetches them for the next read or upload. The codec at the end stores a texture
 * as its name and finds it again through Assets.
 */
#include "platform/render/Texture2D.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/io/PictureDecoder.h"
#include "platform/render/Assets.h"
#include "platform/render/GlContext.h"
#include "platform/render/GpuMemory.h"

namespace gs {

// Sizes below 1 become 1, so the clamps in GetPixel have a valid range. Members initialise in
// declaration order, which lets pixels_ be sized from the corrected width_ and height_.
Texture2D::Texture2D(int width, int height, std::string name)
    : name_(std::move(name)), width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(std::size_t(width_) * std::size_t(height_) * 4, 0) {}

Texture2D::~Texture2D() {
    // A GL id means something only in the context that made it; in a later one the same number
    // could belong to another texture. So the delete and the memory refund happen only while that
    // generation is current.
    if (glId_ && gl::current() && glContext_ == gl::generation()) {
        glDeleteTextures(1, &glId_);
        GpuMemory::textures(-glBytes_, glContext_);
    }
}

std::shared_ptr<Texture2D> Texture2D::FromImage(const RgbaImage& image, std::string name) {
    if (image.empty()) return Placeholder(std::move(name));
    auto t = std::make_shared<Texture2D>(image.width, image.height, std::move(name));
    const std::size_t row = std::size_t(image.width) * 4;
    // Row 0 takes the picture's last row: with height 3, y = 0 reads source row 2.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.pixels.data() + std::size_t(image.height - 1 - y) * row, row, t->pixels_.data() + std::size_t(y) * row);
    return t;
}

std::shared_ptr<Texture2D> Texture2D::FromImage(RgbaImage&& image, std::string name) {
    // The buffer is adopted as it stands, so its length must match the dimensions exactly; later
    // reads and uploads trust them.
    if (image.empty() || image.pixels.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
        return Placeholder(std::move(name));
    // Starts at 1x1 to avoid allocating a full buffer that the move below would throw away.
    auto t = std::make_shared<Texture2D>(1, 1, std::move(name));
    const std::size_t row = std::size_t(image.width) * 4;
    // Flips in place by swapping outer rows inward. With height 5, rows 0 and 4 then 1 and 3 trade
    // places, and row 2 stays.
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.pixels.begin() + std::ptrdiff_t(std::size_t(top) * row),
                         image.pixels.begin() + std::ptrdiff_t(std::size_t(top + 1) * row),
                         image.pixels.begin() + std::ptrdiff_t(std::size_t(bottom) * row));
    t->width_ = image.width;
    t->height_ = image.height;
    t->pixels_ = std::move(image.pixels);
    t->charge_ = std::move(image.charge);
    // Leaves the caller's picture empty, so its width and height no longer describe pixels it has
    // given away.
    image = RgbaImage{};
    return t;
}

std::shared_ptr<Texture2D> Texture2D::Placeholder(std::string name) {
    auto t = std::make_shared<Texture2D>(16, 16, std::move(name));
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Squares of 4x4 pixels: (0, 0) sums to 0 and is magenta, (4, 0) sums to 1 and is
            // black, (4, 4) sums to 2 and is magenta again.
            bool on = ((x / 4) + (y / 4)) % 2 == 0;
            t->SetPixel(x, y, on ? glm::vec4(1, 0, 1, 1) : glm::vec4(0, 0, 0, 1));
        }
    t->filterMode = FilterMode::Point;
    t->placeholder_ = true;
    return t;
}

namespace {
std::shared_ptr<Texture2D> solid(const glm::vec4& c, const char* name) {
    auto t = std::make_shared<Texture2D>(1, 1, name);
    t->SetPixel(0, 0, c);
    t->mipmaps = false;
    return t;
}
} // namespace

const std::shared_ptr<Texture2D>& Texture2D::white() {
    // Built on the first call and shared by every caller, so changing its pixels or filter would
    // show wherever it is used.
    static const std::shared_ptr<Texture2D> t = solid({1, 1, 1, 1}, "white");
    return t;
}
const std::shared_ptr<Texture2D>& Texture2D::black() {
    static const std::shared_ptr<Texture2D> t = solid({0, 0, 0, 1}, "black");
    return t;
}

bool Texture2D::LoadImage(std::string_view bytes, std::string_view what) {
    std::string reason;
    // Decoding finishes before any member is touched, which is what keeps the old content intact
    // on failure.
    auto img = PictureDecoder::decode(bytes, what, &reason);
    if (!img) {
        Log::error("render", "picture " + std::string(what) + " refused: " + reason);
        return false;
    }
    // The old refill would bring back the previous picture, so it goes before the new one is
    // stored.
    refill_ = nullptr;
    width_ = img->width;
    height_ = img->height;
    pixels_.assign(std::size_t(width_) * std::size_t(height_) * 4, 0);
    const std::size_t row = std::size_t(width_) * 4;
    for (int y = 0; y < height_; ++y)
        std::copy_n(img->pixels.data() + std::size_t(height_ - 1 - y) * row, row, pixels_.data() + std::size_t(y) * row);
    placeholder_ = false;
    Apply();
    return true;
}

void Texture2D::releasePixelsAfterUpload(Refill refill) { refill_ = std::move(refill); }

void Texture2D::releasePixelsNow() {
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // The empty vector is also how ensurePixels() knows to refill.
    if (refill_) std::vector<std::uint8_t>().swap(pixels_);
}

void Texture2D::ensurePixels() const {
    if (!pixels_.empty() || !refill_) return;
    pixels_ = refill_();
    const std::size_t want = std::size_t(width_) * std::size_t(height_) * 4;
    if (pixels_.size() != want) {
        // The source changed under us (a file rewritten): show that something is off, at the
        // size the texture has, rather than read past the end.
        Log::error("render", "texture " + name_ + " could not be remade at " + std::to_string(width_) + "x" +
                                 std::to_string(height_) + "; drawing it black");
        pixels_.assign(want, 0);
        // Alpha is every fourth byte, from index 3; setting it makes the black opaque.
        for (std::size_t i = 3; i < want; i += 4) pixels_[i] = 255;
    }
}

void Texture2D::changing() {
    // Must come before the refill is dropped, since released pixels can only be remade through it.
    ensurePixels();
    refill_ = nullptr;
}

const std::vector<std::uint8_t>& Texture2D::pixels() const {
    ensurePixels();
    return pixels_;
}

std::vector<std::uint8_t>& Texture2D::mutablePixels() {
    // Writes through the returned reference need an Apply() afterwards to reach the GPU.
    changing();
    return pixels_;
}

glm::vec4 Texture2D::GetPixel(int x, int y) const {
    ensurePixels();
    // Reads outside the picture return the nearest edge pixel, whereas SetPixel ignores writes
    // there.
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    const std::uint8_t* p = &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Texture2D::SetPixel(int x, int y, const glm::vec4& c) {
    changing();
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = &pixels_[(std::size_t(y) * std::size_t(width_) + std::size_t(x)) * 4];
    // Adding 0.5 rounds to nearest instead of truncating: 0.5 becomes 127.5, then 128.
    for (int k = 0; k < 4; ++k) p[k] = std::uint8_t(std::clamp(c[k], 0.0f, 1.0f) * 255.0f + 0.5f);
}

void Texture2D::Resize(int width, int height) {
    // Released pixels are not remade here, as the old content is discarded anyway.
    refill_ = nullptr;
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    pixels_.assign(std::size_t(width_) * std::size_t(height_) * 4, 0);
    Apply();
}

void Texture2D::Fill(const glm::vec4& c) {
    changing();
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) SetPixel(x, y, c);
    Apply();
}

namespace {
// The mip levels below `base` (w x h RGBA), each the 2 x 2 box average of the level above,
// uploaded as levels 1, 2, ... down to 1 x 1; answers the bytes they take. Made here rather
// than by glGenerateMipmap: a software driver makes them by drawing, with a blit program it
// compiles and keeps for the rest of the run (several MB), and a phone spends the same few
// milliseconds either way. An odd edge folds its last row or column into the one before it, as
// a level's size is half the one above, rounded down.
std::int64_t uploadMipChain(const std::uint8_t* base, int w, int h) {
    std::int64_t bytes = 0;
    const std::uint8_t* above = base;
    std::vector<std::uint8_t> level, kept;
    // Runs until both sides are 1: a 5x3 base gives 2x1 and 1x1, 8 + 4 = 12 bytes.
    for (int n = 1; w > 1 || h > 1; ++n) {
        const int lw = std::max(1, w / 2), lh = std::max(1, h / 2);
        level.assign(std::size_t(lw) * std::size_t(lh) * 4, 0);
        for (int y = 0; y < lh; ++y) {
            // Source rows and columns of this texel: two, or three on the last of an odd edge.
            const int y0 = std::min(2 * y, h - 1), y1 = (y == lh - 1) ? h - 1 : std::min(2 * y + 1, h - 1);
            for (int x = 0; x < lw; ++x) {
                // With w = 5 and lw = 2, texel 0 averages columns 0 to 1 and texel 1 averages
                // columns 2 to 4.
                const int x0 = std::min(2 * x, w - 1), x1 = (x == lw - 1) ? w - 1 : std::min(2 * x + 1, w - 1);
                for (int c = 0; c < 4; ++c) {
                    unsigned sum = 0, count = 0;
                    for (int sy = y0; sy <= y1; ++sy)
                        for (int sx = x0; sx <= x1; ++sx, ++count)
                            sum += above[(std::size_t(sy) * std::size_t(w) + std::size_t(sx)) * 4 + std::size_t(c)];
                    // Adding half the count rounds to nearest: a sum of 10 over 4 samples gives 12
                    // / 4 = 3.
                    level[(std::size_t(y) * std::size_t(lw) + std::size_t(x)) * 4 + std::size_t(c)] =
                        std::uint8_t((sum + count / 2) / count);
                }
            }
        }
        glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, lw, lh, 0, GL_RGBA, GL_UNSIGNED_BYTE, level.data());
        bytes += std::int64_t(level.size());
        // The finished level moves to kept, where above can read it while the next pass overwrites
        // the other buffer.
        kept.swap(level);
        above = kept.data();
        w = lw;
        h = lh;
    }
    return bytes;
}
} // namespace

void Texture2D::bind(int unit) {
    if (!gl::current()) return;
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    // The id is from an earlier context, so it is forgotten, not deleted. Zeroing glBytes_ makes
    // the next upload count in full.
    if (glId_ && glContext_ != gl::generation()) {
        glId_ = 0;
        glBytes_ = 0;
    }
    // Decided before an id is generated below, so a new texture always uploads.
    bool upload = !glId_ || glVersion_ != version_;
    if (!glId_) {
        glGenTextures(1, &glId_);
        glContext_ = gl::generation();
    }
    glBindTexture(GL_TEXTURE_2D, glId_);
    if (upload) {
        ensurePixels();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
        std::int64_t bytes = std::int64_t(width_) * height_ * 4;
        // The levels are made only during an upload, so a change to mipmaps takes effect after the
        // next Apply().
        if (mipmaps) bytes += uploadMipChain(pixels_.data(), width_, height_);
        glVersion_ = version_;
        // Reports only the difference, so uploading again at the same size adds nothing.
        GpuMemory::textures(bytes - glBytes_, glContext_);
        glBytes_ = bytes;
    }
    // GL keeps these settings in the texture object, so they are sent only after an upload or a
    // change.
    if (upload || glFilter_ != filterMode || glWrap_ != wrapMode) {
        GLint mag = filterMode == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
        GLint min = mag;
        if (mipmaps && filterMode != FilterMode::Point)
            min = filterMode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
        GLint wrap = wrapMode == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        glFilter_ = filterMode;
        glWrap_ = wrapMode;
    }
    // Runs on every bind, so pixels brought back by a read since the last upload are freed again
    // too.
    releasePixelsNow();
}

// ---- codec ----

Value Codec<std::shared_ptr<Texture2D>>::get(const std::shared_ptr<Texture2D>& t) {
    return t ? Value(t->name()) : Value(std::string("null"));
}
// An empty value, an empty name or "null" clears the reference; a value of another type reports an
// error and leaves out as it was.
bool Codec<std::shared_ptr<Texture2D>>::set(std::shared_ptr<Texture2D>& out, const Value& v, std::string& err) {
    if (v.empty()) return out.reset(), true;
    if (!v.is<std::string>()) return err = "expected a texture name", false;
    const std::string& n = v.as<std::string>();
    if (n.empty() || n == "null") return out.reset(), true;
    out = Assets::texture(n);
    return true;
}
bool Codec<std::shared_ptr<Texture2D>>::load(std::shared_ptr<Texture2D>& out, const nlohmann::json& j, const LoadContext&,
                                             std::string& err) {
    if (j.is_null()) return out.reset(), true;
    if (!j.is_string()) return err = "expected a texture name, got " + codec::jsonTypeName(j), false;
    return set(out, Value(j.get<std::string>()), err);
}
// Accepts any text, since the name is only looked up when set() receives it.
bool Codec<std::shared_ptr<Texture2D>>::parse(std::string_view text, Value& out, std::string&) {
    out = std::string(text);
    return true;
}

} // namespace gs
