#pragma once
// A decoded picture: 8-bit red, green, blue, alpha per pixel, rows from the top of the picture
// down (the order of the file). The renderer flips it when it makes a texture.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace gs {

class PictureCharge;

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels; // width * height * 4 bytes
    // For a picture from outside: its share of PictureBudget, held while the pixels (or what
    // is made of them) live.
    std::shared_ptr<PictureCharge> charge;

    bool empty() const { return width <= 0 || height <= 0; }
    std::size_t byteSize() const { return pixels.size(); }
    // Pixel (x, y) counted from the top-left corner; no bounds check.
    const std::uint8_t* at(int x, int y) const {
        return pixels.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4;
    }
};

} // namespace gs
