#pragma once
// Small PNG and JPEG files made in memory for the picture tests.

#include <cstdint>
#include <string>

namespace gs::test {

// A w x h RGBA picture whose pixel (x, y) is (x * 10, y * 10, 200, 255 - x).
std::string makePng(int w, int h);
std::string makeJpeg(int w, int h);

} // namespace gs::test
