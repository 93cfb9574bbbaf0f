#pragma once
// The generated textures by recipe: one texture for one recipe, however many models and kits
// ask for it (two kits painting the same sidewalk draw one texture), and each one lets its
// pixels go once they are on the GPU, since its painter can make them again.
//
// A recipe is a key that names the painter and every parameter that changes its picture
// ("metal 0.45 6"); the display name a caller passes to the painter does not count. Painters
// must be deterministic: the refill after a new GL context reruns them.
//
// The cache does not keep a texture alive: when no material uses it any more it goes, and the
// next request paints it again.

#include <glm/vec4.hpp>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

namespace gs {
class Texture2D;
}

namespace gs::art {

class ArtTextures {
public:
    using Painter = std::function<std::shared_ptr<Texture2D>()>;

    // The texture of a recipe, painted now when no one holds it.
    static std::shared_ptr<Texture2D> get(const std::string& recipe, const Painter& paint);
    // A texture painted together with others (a facade and its lit-window map), put under its
    // recipe; `repaint` gives it back on its own. Returns the texture held for the recipe,
    // which is an earlier one when that is still alive.
    static std::shared_ptr<Texture2D> adopt(const std::string& recipe, std::shared_ptr<Texture2D> t, Painter repaint);
    // The live texture of a recipe, or null.
    static std::shared_ptr<Texture2D> find(const std::string& recipe);
    // Recipes with a live texture (tests, benchmarks).
    static int live();
    static void clear();

    // A recipe key from the painter's name and its parameters: recipe("metal", 0.45f, 6).
    template <class... A>
    static std::string recipe(const char* painter, const A&... args) {
        std::ostringstream o;
        o.precision(9);
        o << painter;
        ((o << ' ', put(o, args)), ...);
        return o.str();
    }

private:
    template <class T>
    static void put(std::ostringstream& o, const T& v) {
        o << v;
    }
    static void put(std::ostringstream& o, const glm::vec4& v) { o << v.r << ',' << v.g << ',' << v.b << ',' << v.a; }
};

} // namespace gs::art
