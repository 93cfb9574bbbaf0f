// A routine in a fixture scene fetches the menu-ad document from the development server, stores
// it, reads the picture's address from it, downloads the picture and shows it in a UI image:
// the whole path the remote-configuration components take, on the real frame loop.

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>

#include "platform/core/Paths.h"
#include "platform/core/Reflection.h"
#include "platform/core/World.h"
#include "platform/data/SceneManager.h"
#include "platform/io/Downloads.h"
#include "platform/io/PrivateFiles.h"
#include "platform/io/XmlDocument.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"
#include "platform/services/DownloadedSprite.h"
#include "platform/services/Services.h"
#include "platform/ui/Image.h"
#include "tools/devserver/DevServer.h"

namespace gs {

// The test watches this component through status: its frame loop stops at "shown" or at a text
// containing "failed", and otherwise runs out its 5000 rounds. Each early co_return therefore sets
// status first, so the final comparison prints how far the routine got.
class RemotePictureProbe : public Behaviour {
    GS_COMPONENT(RemotePictureProbe, Behaviour)
public:
    std::string documentUrl;
    Ref<Image> target;
    std::string status = "waiting";

    void Start() override { StartCoroutine(Fetch()); }

    Coroutine Fetch() {
        // documentUrl is read after this wait, not in Start. At 1/60 s a frame the wait spans
        // about six frames, which gives the test time to set the address once the scene is loaded.
        co_await WaitForSeconds{0.1f};
        auto www = Downloads::text(documentUrl);
        co_await www;
        if (!www->error().empty()) {
            status = "document failed: " + www->error();
            co_return;
        }
        // The text is parsed from the stored file rather than from memory, so the write and the
        // path lookup are part of what the test proves.
        PrivateFiles::write("adsetup.xml", www->text());
        XmlDocument doc = XmlDocument::loadFile(PrivateFiles::pathOf("adsetup.xml"));
        auto url = doc.selectSingleNode("GameCategory/commongame").attribute("MenuAdImageurl");
        if (!url) {
            status = "no picture address";
            co_return;
        }
        auto picture = Downloads::picture(*url);
        status = "picture requested";
        co_await picture;
        // A missing sprite and an unset target end in the same status; the error text after the
        // colon is the download's own.
        auto sprite = DownloadedSprite::make(*picture);
        if (!sprite || !target) {
            status = "picture failed: " + picture->error();
            co_return;
        }
        target->sprite(sprite);
        status = "shown";
    }
};
GS_REGISTER_COMPONENT(RemotePictureProbe)
void RemotePictureProbe::Reflect(TypeBuilder<RemotePictureProbe>& t) {
    // The test assigns documentUrl itself but never target, so that reference has to be filled
    // from the scene by its registered name.
    t.field("documentUrl", &RemotePictureProbe::documentUrl).field("target", &RemotePictureProbe::target);
}

namespace {

TEST(RemotePictureScene, ARoutineDownloadsADocumentAndShowsItsPicture) {
    // Kept for two uses: the server serves from this folder while scenes load from the test data
    // folder set below, and the old value is put back at the end.
    const auto content = Paths::contentDir();
    DevServer server(content / "remote");
    ASSERT_GT(server.start(0), 0);
    const auto data = std::filesystem::temp_directory_path() / ("gs-remote-scene-" + std::to_string(::getpid()));
    Paths::setDataDir(data);
    Paths::setContentDir(std::filesystem::path(GS_TEST_DATA_DIR) / "io");

    World& world = World::get();
    world.reset();
    // The hook ties the services to the frame loop: each world.step below pumps them with the same
    // dt.
    const int hook = world.addHook(
        FramePhase::Input, [](float dt) { Services::pump(dt); }, -100);
    std::string error;
    ASSERT_TRUE(SceneManager::LoadSceneNow("RemotePicture", &error)) << error;
    auto* probe = GameObject::Find("Probe")->GetComponent<RemotePictureProbe>();
    probe->documentUrl = server.base() + "/CommonMenuAdXml/action.xml";

    // Frames of 1/60 s; the network works meanwhile on its own threads.
    for (int i = 0; i < 5000 && probe->status != "shown" && probe->status.find("failed") == std::string::npos; ++i) {
        // Game time and real time differ here: 5000 rounds are about 83 s for the routine's waits,
        // but at least 5 s of real time for the network threads.
        world.step(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(probe->status, "shown");
    EXPECT_TRUE(PrivateFiles::exists("adsetup.xml"));
    auto* image = GameObject::Find("MenuAdImage")->GetComponent<Image>();
    ASSERT_TRUE(image->sprite());
    EXPECT_EQ(image->sprite()->pivot(), glm::vec2(0.0f, 0.0f));
    const auto& texture = image->sprite()->texture();
    EXPECT_EQ(texture->width(), 512);
    EXPECT_EQ(texture->height(), 512);
    EXPECT_FALSE(texture->isPlaceholder());
    // The picture's white frame, in the texture's bottom-up rows.
    EXPECT_EQ(texture->GetPixel(2, 2), glm::vec4(1.0f));

    // The world, the hook list and the paths are shared by the whole process, so they are cleaned
    // up for later tests. The data folder goes last, after the downloads are shut down.
    world.removeHook(hook);
    world.reset();
    Downloads::shutdown();
    Downloads::pump();
    Paths::setContentDir(content);
    std::filesystem::remove_all(data);
}

} // namespace
} // namespace gs
