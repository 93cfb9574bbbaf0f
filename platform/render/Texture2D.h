#pragma once
// An RGBA picture the renderer can sample: loaded from content, made from downloaded bytes,
// or drawn by code (the art generators). Pixels are kept on the CPU, rows from the BOTTOM up
// (GetPixel(0, 0) is the lower-left corner, as texture coordinates count); changes reach the
// GPU at the next draw after Apply().
//
// A texture that knows how to remake its pixels (a file to decode again, a painter to rerun)
// lets them go once they are on the GPU: see releasePixelsAfterUpload.
//
// A picture that cannot be loaded is replaced by a magenta and black checkerboard, after a log
// line naming it, so a missing file shows on screen instead of passing unnoticed.

#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Codec.h"

namespace gs {

struct RgbaImage;
class PictureCharge;

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture2D {
public:
    Texture2D(int width, int height, std::string name = {});
    ~Texture2D();
    Texture2D(const Texture2D&) = delete;
    Texture2D& operator=(const Texture2D&) = delete;

    // From a decoded picture (rows top to bottom, as files store them).
    static std::shared_ptr<Texture2D> FromImage(const RgbaImage& image, std::string name);
    // The same without a copy of the pixels; the texture holds the picture's share of
    // PictureBudget, if it has one, for as long as it lives.
    static std::shared_ptr<Texture2D> FromImage(RgbaImage&& image, std::string name);
    // The checkerboard that stands in for a picture that failed to load.
    static std::shared_ptr<Texture2D> Placeholder(std::string name);
    // Shared 1x1 textures.
    static const std::shared_ptr<Texture2D>& white();
    static const std::shared_ptr<Texture2D>& black();

    // Replaces the content with a PNG or JPEG from memory. A damaged or unsupported picture is
    // refused with a log line naming `what`, and the texture keeps what it had.
    bool LoadImage(std::string_view bytes, std::string_view what);

    const std::string& name() const { return name_; }
    void name(std::string n) { name_ = std::move(n); }
    int width() const { return width_; }
    int height() const { return height_; }
    bool isPlaceholder() const { return placeholder_; }

    glm::vec4 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const glm::vec4& c);
    void Resize(int width, int height); // clears to transparent black
    void Fill(const glm::vec4& c);
    // width * height * 4 bytes, rows from the bottom up.
    const std::vector<std::uint8_t>& pixels() const;
    std::vector<std::uint8_t>& mutablePixels();
    void Apply() { ++version_; }

    // The picture again, width * height * 4 bytes from the bottom row up, as it was made.
    using Refill = std::function<std::vector<std::uint8_t>()>;
    // The pixels are most of what a texture costs and the renderer never reads them back:
    // with a way to remake them, they are freed after each upload and remade only when wanted
    // again (a read, a new GL context). Changing a pixel makes the texture an ordinary one
    // again, whose pixels stay, since the refill would no longer give back what it shows.
    void releasePixelsAfterUpload(Refill refill);
    // Frees them now, before any upload (a picture that may never be drawn); needs a refill.
    void releasePixelsNow();
    bool releasesPixels() const { return bool(refill_); }
    // Whether the pixels are in memory now (false between an upload and the next read).
    bool pixelsResident() const { return !pixels_.empty(); }

    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    bool mipmaps = true;

    // For the renderer: binds to a texture unit, uploading first when changed (needs a context).
    void bind(int unit);

private:
    void ensurePixels() const;
    // A change: the pixels must be there, and no longer match what the refill would make.
    void changing();

    std::string name_;
    int width_ = 0, height_ = 0;
    mutable std::vector<std::uint8_t> pixels_; // empty while released
    Refill refill_;
    std::shared_ptr<PictureCharge> charge_; // an outside picture's share of PictureBudget
    bool placeholder_ = false;
    unsigned version_ = 1;
    unsigned glId_ = 0, glVersion_ = 0, glContext_ = 0;
    std::int64_t glBytes_ = 0; // what the GPU copy takes, mipmaps included
    FilterMode glFilter_ = FilterMode::Bilinear;
    TextureWrapMode glWrap_ = TextureWrapMode::Repeat;
};

// Textures by name in scene data (Assets::texture); null or "" for none.
template <>
struct Codec<std::shared_ptr<Texture2D>> {
    static constexpr ValueKind kind = ValueKind::String;
    static std::string typeName() { return "Texture2D"; }
    static Value get(const std::shared_ptr<Texture2D>& t);
    static bool set(std::shared_ptr<Texture2D>& out, const Value& v, std::string& err);
    static bool load(std::shared_ptr<Texture2D>& out, const nlohmann::json& j, const LoadContext& ctx, std::string& err);
    static bool parse(std::string_view text, Value& out, std::string& err);
};

} // namespace gs
