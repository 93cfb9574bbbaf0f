#pragma once
// UI pictures drawn in code: panels and buttons (nine-slice), icons, coin and gold, the title
// logo. Registered with Assets under "ui/NAME" as textures and sprites when first asked for.

#include <string_view>
#include <vector>
#include <string>

namespace gs::art {

class UiArt {
public:
    // Answers Assets' unknown names it knows; false otherwise.
    static bool generate(std::string_view kind, std::string_view name);
    static std::vector<std::string> spriteNames();
};

} // namespace gs::art
