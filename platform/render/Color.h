#pragma once
// Colours are glm::vec4 (r, g, b, a in 0..1). The named ones game code expects.

#include <glm/vec4.hpp>

namespace gs {

struct Color {
    static constexpr glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 black{0.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 red{1.0f, 0.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 green{0.0f, 1.0f, 0.0f, 1.0f};
    static constexpr glm::vec4 blue{0.0f, 0.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 yellow{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    static constexpr glm::vec4 grey{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr glm::vec4 gray{0.5f, 0.5f, 0.5f, 1.0f};
    static constexpr glm::vec4 clear{0.0f, 0.0f, 0.0f, 0.0f};
    static constexpr glm::vec4 magenta{1.0f, 0.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 cyan{0.0f, 1.0f, 1.0f, 1.0f};
};

} // namespace gs
