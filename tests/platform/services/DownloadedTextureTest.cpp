// A downloaded picture on the GPU: its pixels leave the CPU after the upload and come back,
// decoded again from the downloaded file, for a read or a new GL context; it holds its share of
// the budget for outside pictures for as long as the texture lives.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <epoxy/gl.h>

#include "platform/core/Module.h"
#include "platform/io/Downloads.h"
#include "platform/io/PictureBudget.h"
#include "platform/io/WebRequest.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/services/DownloadedSprite.h"
#include "tests/platform/io/TestPictures.h"
#include "tools/devserver/DevServer.h"

namespace gs {
namespace {

std::string gContextError;

bool ensureContext() {
    if (RenderSystem::hasContext()) return true;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    AppConfig c;
    c.offscreen = true;
    c.width = 320;
    c.height = 200;
    return RenderSystem::createContext(c, &gContextError);
}

std::vector<std::uint8_t> gpuPixels(Texture2D& t) {
    t.bind(0);
    std::vector<std::uint8_t> got(std::size_t(t.width() * t.height() * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, got.data());
    return got;
}

TEST(DownloadedTexture, LetsItsPixelsGoOnceUploadedAndDecodesThemAgainWhenWanted) {
    if (!ensureContext()) GTEST_SKIP() << "no GL context could be made: " << gContextError;
    const auto root = std::filesystem::temp_directory_path() / ("gs-downloaded-texture-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root);
    std::ofstream(root / "tile.png", std::ios::binary) << test::makePng(64, 32);
    DevServer server(root);
    ASSERT_GT(server.start(0), 0);
    ASSERT_EQ(PictureBudget::inUse(), 0u);

    auto request = Downloads::picture(server.base() + "/tile.png", 16, 16);
    for (int i = 0; i < 30000 && !request->isDone(); ++i) {
        Downloads::pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(request->succeeded()) << request->error();
    {
        auto sprite = DownloadedSprite::make(*request);
        ASSERT_TRUE(sprite);
        request.reset(); // the sprite alone holds the picture now
        Texture2D& t = *sprite->texture();
        EXPECT_EQ(t.width(), 16) << "fitted to its 16 x 16 box, its shape kept";
        EXPECT_EQ(t.height(), 8);
        const std::vector<std::uint8_t> shown = gpuPixels(t);
        EXPECT_FALSE(t.pixelsResident()) << "no CPU copy once on the GPU";
        EXPECT_GT(PictureBudget::inUse(), 0u);

        const glm::vec4 corner = t.GetPixel(0, 0); // decoded again from the downloaded file
        EXPECT_EQ(corner, glm::vec4(shown[0], shown[1], shown[2], shown[3]) / 255.0f);
        RenderSystem::destroyContext();
        ASSERT_TRUE(ensureContext()) << gContextError;
        EXPECT_EQ(gpuPixels(t), shown) << "a new context gets the same picture";
        EXPECT_FALSE(t.pixelsResident());
    }
    EXPECT_EQ(PictureBudget::inUse(), 0u) << "the budget's share goes with the texture";
    Downloads::shutdown();
    Downloads::pump();
    server.stop();
    std::filesystem::remove_all(root);
}

} // namespace
} // namespace gs
