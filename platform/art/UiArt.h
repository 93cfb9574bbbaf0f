#pragma once
// UI pictures drawn in code: panels and buttons (nine-slice), icons, coin and gold, the title
// logo. Registered with Assets under "ui/NAME" as textures and sprites when first asked for
// (panels, buttons and bars carry nine-slice borders).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gs {
class Texture2D;
}

namespace gs::art {

class UiArt {
public:
    // Answers Assets' unknown names it knows; false otherwise.
    static bool generate(std::string_view kind, std::string_view name);
    static std::vector<std::string> spriteNames();
    // The picture of one entry ("panel", "coin", "logo", ...), freshly painted; null if unknown.
    static std::shared_ptr<Texture2D> paint(const std::string& name);
};

} // namespace gs::art
