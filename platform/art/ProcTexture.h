#pragma once
// Procedural pictures: tileable value noise and the painters every material is made from
// (skin grime with wounds and blood, cloth, asphalt, bricks with windows and their lit-window
// "_Illum" map, planks, corrugated metal, bark, leaves, stone, hazard stripes, UI panels and
// icons). A painter works on a float canvas and turns it into a Texture2D at the end.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace gs {
class Texture2D;
}

namespace gs::art {

class Canvas {
public:
    Canvas(int w, int h, const glm::vec4& fill = {1, 1, 1, 1});
    int width() const { return w_; }
    int height() const { return h_; }
    glm::vec4& at(int x, int y) { return px_[size_t(((y % h_ + h_) % h_) * w_ + ((x % w_ + w_) % w_))]; }
    const glm::vec4& at(int x, int y) const { return px_[size_t(((y % h_ + h_) % h_) * w_ + ((x % w_ + w_) % w_))]; }
    // Calls fn(x, y, u, v, pixel) for every pixel; u, v in [0, 1), v from the bottom.
    void each(const std::function<void(int, int, float, float, glm::vec4&)>& fn);
    void rect(int x0, int y0, int x1, int y1, const glm::vec4& c, float alpha = 1.0f);
    // Soft-edged disc blended over (wraps around the edges).
    void disc(float cx, float cy, float r, const glm::vec4& c, float softness = 1.5f);
    void roundedRect(float x0, float y0, float x1, float y1, float radius, const glm::vec4& c, float softness = 1.2f);
    void line(glm::vec2 a, glm::vec2 b, float width, const glm::vec4& c);
    void polygon(const std::vector<glm::vec2>& pts, const glm::vec4& c);
    std::shared_ptr<Texture2D> texture(const std::string& name, bool mipmaps = true, bool clamp = false) const;

private:
    int w_, h_;
    std::vector<glm::vec4> px_;
};

// Value noise tiling with the given period (in lattice cells), in [0, 1].
float noise(float x, float y, int period, std::uint32_t seed);
float fbm(float x, float y, int period, int octaves, std::uint32_t seed);

glm::vec4 mix(const glm::vec4& a, const glm::vec4& b, float t);
glm::vec4 rgb(float r, float g, float b, float a = 1.0f);
glm::vec4 hex(std::uint32_t rgb);

// Where a self-lit map's light can go (ProcTexture::foldEmission).
struct EmissionFold {
    enum Kind { None, MainAlpha, Separate };
    Kind kind = Separate;
    glm::vec3 color{0.0f}; // MainAlpha: the light of a texel is its main alpha times this
};

struct ProcTexture {
    // A self-lit map costs a second texture read on every pixel of its surface. When the map is
    // black it is not needed at all (None); when its light is one colour at varying strength
    // and nothing reads the main texture's alpha (`alphaFree`: an opaque surface's), the
    // strength goes there (MainAlpha, `main` changed): filtering and mipmaps are linear, so a
    // scale of one colour filters to the same light. Otherwise both stay as they are (Separate).
    static EmissionFold foldEmission(Texture2D& main, const Texture2D& illum, bool alphaFree);
    // A near-white grime map multiplied over vertex colours: mottling, wounds, blood.
    static std::shared_ptr<Texture2D> grime(const std::string& name, std::uint32_t seed, int wounds, float blood);
    static std::shared_ptr<Texture2D> asphalt(const std::string& name);
    static std::shared_ptr<Texture2D> sidewalk(const std::string& name);
    // A building facade tile: wall with `cols` x `rows` windows; the illum map lights some.
    static void facade(const std::string& name, std::uint32_t seed, int style, std::shared_ptr<Texture2D>& main,
                       std::shared_ptr<Texture2D>& illum);
    static std::shared_ptr<Texture2D> planks(const std::string& name, const glm::vec4& wood, std::uint32_t seed);
    static std::shared_ptr<Texture2D> corrugated(const std::string& name, std::uint32_t seed);
    static std::shared_ptr<Texture2D> bark(const std::string& name);
    static std::shared_ptr<Texture2D> leaves(const std::string& name);
    static std::shared_ptr<Texture2D> ground(const std::string& name, const glm::vec4& a, const glm::vec4& b, std::uint32_t seed);
    static std::shared_ptr<Texture2D> stone(const std::string& name);
    static std::shared_ptr<Texture2D> hazard(const std::string& name);
    static std::shared_ptr<Texture2D> metal(const std::string& name, float rust, std::uint32_t seed);
    static std::shared_ptr<Texture2D> roadLines(const std::string& name);
    static std::shared_ptr<Texture2D> glow(const std::string& name);
    static std::shared_ptr<Texture2D> sky(const std::string& name);
};

} // namespace gs::art
