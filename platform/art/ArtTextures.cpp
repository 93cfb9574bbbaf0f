/*
 * Shares painted textures by recipe string without keeping them alive: the cache holds weak
 * pointers, so a texture goes with its last user and the next request paints it anew. The painter
 * stays with its texture to supply the pixels again after they are released.
 */
#include "platform/art/ArtTextures.h"

#include <map>

#include "platform/render/Texture2D.h"

namespace gs::art {

namespace {
std::map<std::string, std::weak_ptr<Texture2D>>& cache() {
    static std::map<std::string, std::weak_ptr<Texture2D>> c;
    return c;
}

void letPixelsGo(Texture2D& t, ArtTextures::Painter repaint) {
    t.releasePixelsAfterUpload([repaint = std::move(repaint)] {
        auto again = repaint();
        return again ? std::move(again->mutablePixels()) : std::vector<std::uint8_t>();
    });
}
} // namespace

std::shared_ptr<Texture2D> ArtTextures::find(const std::string& recipe) {
    auto it = cache().find(recipe);
    return it == cache().end() ? nullptr : it->second.lock();
}

std::shared_ptr<Texture2D> ArtTextures::get(const std::string& recipe, const Painter& paint) {
    if (auto t = find(recipe)) return t;
    auto t = paint();
    if (!t) return t;
    letPixelsGo(*t, paint);
    cache()[recipe] = t;
    return t;
}

std::shared_ptr<Texture2D> ArtTextures::adopt(const std::string& recipe, std::shared_ptr<Texture2D> t, Painter repaint) {
    // A live texture under this recipe wins over the one passed in, so callers must go on with the
    // returned pointer.
    if (auto held = find(recipe)) return held;
    if (!t) return t;
    letPixelsGo(*t, std::move(repaint));
    cache()[recipe] = t;
    return t;
}

int ArtTextures::live() {
    int n = 0;
    for (auto it = cache().begin(); it != cache().end();) {
        if (it->second.expired()) {
            it = cache().erase(it);
        } else {
            ++n;
            ++it;
        }
    }
    return n;
}

// Textures in use survive, but get() no longer finds them and paints second copies.
void ArtTextures::clear() { cache().clear(); }

} // namespace gs::art
