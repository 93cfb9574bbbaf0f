// artdump: looks at generated art without the game.
//   artdump --stats          every model with its triangles, draw calls and build time
//   artdump --clips DIR      every humanoid clip as JSON (the format of ClipData.h)
//   artdump --ui DIR         the UI pictures as PNG files
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <nlohmann/json.hpp>

#include "platform/art/ArtLibrary.h"
#include "platform/art/HumanoidClips.h"
#include "platform/art/UiArt.h"
#include "platform/render/Texture2D.h"

using namespace gs::art;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: artdump --stats | --clips DIR | --ui DIR\n");
        return 2;
    }
    std::string what = argv[1];
    if (what == "--stats") {
        double total = 0;
        for (const std::string& n : ArtLibrary::names()) {
            auto t0 = std::chrono::steady_clock::now();
            auto m = ArtLibrary::model(n);
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            total += ms;
            if (!m) {
                std::printf("%-24s FAILED\n", n.c_str());
                continue;
            }
            std::printf("%-24s %-9s %6d triangles %3d draw calls %3zu clips %7.1f ms\n", n.c_str(), m->kind.c_str(),
                        m->triangles(), m->drawCalls(), m->clips.size(), ms);
        }
        std::printf("total %.1f ms\n", total);
        return 0;
    }
    if (argc < 3) return 2;
    std::filesystem::path dir = argv[2];
    std::filesystem::create_directories(dir);
    if (what == "--clips") {
        for (const ClipData& c : HumanoidClips::all()) {
            std::ofstream out(dir / (c.name + ".json"));
            out << c.toJson().dump(1) << "\n";
        }
        return 0;
    }
    if (what == "--ui") {
        for (const std::string& full : UiArt::spriteNames()) {
            std::string n = full.substr(3);
            auto t = UiArt::paint(n);
            // rows are bottom-up in textures; PNG wants them top-down
            const int w = t->width(), h = t->height();
            const auto& px = t->pixels();
            std::vector<unsigned char> flipped(px.size());
            for (int y = 0; y < h; ++y)
                std::copy(px.begin() + (h - 1 - y) * w * 4, px.begin() + (h - y) * w * 4, flipped.begin() + y * w * 4);
            stbi_write_png((dir / (n + ".png")).string().c_str(), w, h, 4, flipped.data(), w * 4);
        }
        return 0;
    }
    return 2;
}
