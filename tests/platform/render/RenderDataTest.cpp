// What the renderer's pieces do without a GL context: particles, minimap, cameras' screen maths,
// meshes, materials, textures and sprites from content.

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/World.h"
#include "platform/render/Assets.h"
#include "platform/render/Camera.h"
#include "platform/render/Draw2D.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Minimap.h"
#include "platform/render/MinimapMarker.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture2D.h"

using namespace gs;

namespace {

// Gives each case an empty world and a fixed 1280 x 720 screen. The expected minimap rectangle and
// the screen centre at (640, 360) are worked out from that size.
class RenderDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        World::get().reset();
        Screen::setSize(1280, 720);
        RenderSystem::install();
    }
    // Advances the world without drawing. At the default step, 10 frames are 0.2 s and 50 frames
    // are 1 s.
    void frames(int n, float dt = 0.02f) {
        for (int i = 0; i < n; ++i) World::get().step(dt);
    }
};

TEST_F(RenderDataTest, ParticlesEmitAtTheirRateAndLiveTheirLifetime) {
    auto* ps = GameObject::Create("Flames")->AddComponent<ParticleSystem>();
    ps->emissionRate = 50;
    // Equal ends of the range give each particle the same lifetime, so the counts can be
    // predicted.
    ps->startLifetime = {0.5f, 0.5f};
    frames(10); // 0.2 s: 10 emitted, none expired
    EXPECT_EQ(ps->particleCount(), 10);
    frames(40); // 1 s in: a steady 0.5 s worth
    // 50 particles a second times 0.5 s of life is 25 alive. One more or less depends on whether a
    // particle is born or expires just on a step's edge.
    EXPECT_NEAR(ps->particleCount(), 25, 1);

    ps->emissionRate = 0; // the flamethrower's idle step
    // 30 frames are 0.6 s, longer than the 0.5 s lifetime, so the last particle has gone as well.
    frames(30);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->emissionRate = 50;
    // The rate is back at 50, so 0.2 s would bring 10 particles if the switch did not hold them
    // back.
    ps->emissionEnabled = false;
    frames(10);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->emissionEnabled = true;
    ps->Stop();
    frames(10);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());

    ps->maxParticles = 30;
    // A direct Emit works on a stopped system, but maxParticles still caps it: 30 of the 100 asked
    // for appear.
    ps->Emit(100);
    EXPECT_EQ(ps->particleCount(), 30);
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);

    // Scaled time: paused games freeze their flames.
    ps->Play();
    // The system plays at 50 a second and the world is stepped, but the scaled time is zero, so no
    // particle comes due.
    World::get().timeScale(0.0f);
    frames(10);
    EXPECT_EQ(ps->particleCount(), 0);
    // The world is shared through World::get(), so its normal speed is put back.
    World::get().timeScale(1.0f);
}

TEST_F(RenderDataTest, ParticleSpacesAndBursts) {
    auto* g = GameObject::Create("Muzzle");
    g->transform()->position({5, 0, 0});
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->emissionRate = 0;
    ps->loop = false;
    // Five steps of 0.02 s. The 1 + 10 frames below make 0.22 s, well past the end.
    ps->duration = 0.1f;
    // A point shape adds no random offset, so the start position can be compared exactly.
    ps->shapeType = ParticleSystemShapeType::Point;
    ps->startSpeed = {1, 1};
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    ps->Emit(1);
    EXPECT_EQ(ps->particles()[0].position, glm::vec3(5, 0, 0)) << "world particles start at the emitter";
    g->transform()->position({0, 0, 0});
    frames(1);
    EXPECT_NEAR(ps->particles()[0].position.x, 5.0f, 1e-4f) << "and stay behind when it moves";
    // One step at speed 1 moves it 1 x 0.02 = 0.02 along +Z, the forward of an unrotated emitter.
    EXPECT_NEAR(ps->particles()[0].position.z, 0.02f, 1e-4f) << "moving along the emitter's forward";
    frames(10);
    EXPECT_FALSE(ps->isPlaying()) << "a system that does not loop ends after its duration";
}

TEST_F(RenderDataTest, MinimapPlacesMarkersAroundThePlayerAndHidesThem) {
    auto* player = GameObject::Create("Main Camera");
    auto* map = GameObject::Create("Minimap")->AddComponent<Minimap>();
    map->SetTarget(player->transform());
    map->worldRange = 40;
    map->size = 200;
    map->corner = MinimapCorner::TopRight;
    glm::vec4 r = map->screenRect();
    // The rectangle is x, y, width and height with the origin at the lower left. A margin of 16
    // from the top and right edges puts its corner at (1064, 504).
    EXPECT_EQ(r, glm::vec4(1280 - 16 - 200, 720 - 16 - 200, 200, 200));
    // c is the middle of the map, where the followed player stands.
    glm::vec2 c(r.x + 100, r.y + 100), p;
    ASSERT_TRUE(map->project({0, 0, 20}, p));
    EXPECT_NEAR(p.x, c.x, 1e-3f);
    // Half the map, 100 pixels, stands for the range of 40, so 20 ahead lands 20 / 40 x 100 = 50
    // pixels above the middle.
    EXPECT_NEAR(p.y, c.y + 50, 1e-3f) << "ahead is up";
    EXPECT_FALSE(map->project({0, 0, 41}, p)) << "out of range";
    // A yaw of 90 degrees turns forward from +Z to +X, so a point at x = 20 is now the one
    // straight ahead and must land where z = 20 did before.
    player->transform()->eulerAngles({0, 90, 0}); // facing +X
    ASSERT_TRUE(map->project({20, 0, 0}, p));
    EXPECT_NEAR(p.x, c.x, 1e-3f);
    EXPECT_NEAR(p.y, c.y + 50, 1e-3f) << "the map turns with the player";
    EXPECT_EQ(Minimap::instance(), map);

    auto* zombie = GameObject::Create("Zombie");
    // 10 away is inside the range of 40, so the marker is drawn until it is hidden.
    zombie->transform()->position({10, 0, 0});
    auto* marker = zombie->AddComponent<MinimapMarker>();
    Draw2D d;
    d.begin(1280, 720);
    map->draw(d);
    std::size_t with = d.vertices().size();
    marker->Hide(); // on the zombie's death
    // begin starts the vertex list afresh, which makes the two counts comparable.
    d.begin(1280, 720);
    map->draw(d);
    // A marker is one quad, so hiding it takes exactly four vertices away and leaves the rest of
    // the map as it was.
    EXPECT_EQ(d.vertices().size(), with - 4);
}

TEST_F(RenderDataTest, CameraMapsScreenPointsToRaysAndBack) {
    auto* g = GameObject::Create("Cam");
    auto* cam = g->AddComponent<Camera>();
    g->transform()->position({1, 2, 3});
    g->transform()->eulerAngles({10, 30, 0});
    // (640, 360) is the middle of the 1280 x 720 screen, so its ray must run along the camera's
    // forward whatever the rotation.
    Ray centre = cam->ScreenPointToRay({640, 360, 0});
    EXPECT_NEAR(glm::dot(centre.direction, g->transform()->forward()), 1.0f, 1e-5f);
    // In the camera's own space this point is a little right, a little down and 9 ahead. Hence x
    // lies above 640 and y, counted from the bottom, below 360.
    glm::vec3 world = g->transform()->TransformPoint({0.7f, -0.3f, 9.0f});
    glm::vec3 s = cam->WorldToScreenPoint(world);
    // The z of a screen point is the depth along the camera's forward, not the straight distance,
    // which would be about 9.03 here.
    EXPECT_NEAR(s.z, 9.0f, 1e-3f);
    EXPECT_GT(s.x, 640);
    EXPECT_LT(s.y, 360);
    // The depth in s.z is what makes the way back possible; x and y alone name a whole ray.
    glm::vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::length(back - world), 0.0f, 1e-3f);
    Ray through = cam->ScreenPointToRay(s);
    // Measured from the ray's own origin, so the check holds wherever along the line the camera
    // starts its rays.
    glm::vec3 toPoint = glm::normalize(world - through.origin);
    EXPECT_NEAR(glm::dot(toPoint, through.direction), 1.0f, 1e-5f);
}

TEST_F(RenderDataTest, MeshNormalsFaceOutOfClockwiseFronts) {
    Mesh m;
    // Seen from -Z (a camera looking along +Z), these corners run clockwise.
    m.vertices({{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
    m.triangles({0, 1, 2});
    m.RecalculateNormals();
    // The edges from the first corner are (2, 0, 0) and (2, -2, 0). Their cross product is (0, 0,
    // -4), so the normal points to -Z, towards the viewer who sees the corners run clockwise.
    EXPECT_EQ(m.normals()[0], glm::vec3(0, 0, -1));
    EXPECT_EQ(m.bounds().size(), glm::vec3(2, 2, 0));

    // Appending under a mirror keeps fronts outside.
    Mesh both;
    both.Append(m, glm::mat4(1.0f));
    // Negating x turns a clockwise triangle anticlockwise, so Append has to reverse the corner
    // order under a mirroring matrix, or the recalculated normal would point to +Z.
    both.Append(m, glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)));
    both.RecalculateNormals();
    // Each copy brings three vertices, so index 3 is the first vertex of the mirrored one.
    EXPECT_EQ(both.normals()[3], glm::vec3(0, 0, -1));
    EXPECT_EQ(both.triangleCount(), 2);
    // The loop keeps plain pointers, so it relies on Primitives holding on to its meshes.
    for (auto* prim :
         {Primitives::Cube().get(), Primitives::Sphere().get(), Primitives::Capsule().get(), Primitives::Cylinder().get()}) {
        // Every triangle's front matches its vertex normals: nothing is inside out.
        const auto& v = prim->vertices();
        const auto& n = prim->normals();
        auto t = prim->triangles();
        int bad = 0;
        for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
            // With this winding the cross product of the two edges points out of the triangle's
            // front.
            glm::vec3 f = glm::cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
            // The three normals are added so that curved shapes are judged by their average
            // direction. A triangle with no area gives zero and is not counted as bad.
            if (glm::dot(f, n[t[i]] + n[t[i + 1]] + n[t[i + 2]]) < 0) ++bad;
        }
        EXPECT_EQ(bad, 0) << prim->name();
    }
    EXPECT_EQ(Primitives::Cube()->bounds().size(), glm::vec3(1, 1, 1));
    EXPECT_EQ(Primitives::Capsule()->bounds().size(), glm::vec3(1, 2, 1));
}

TEST_F(RenderDataTest, MaterialsFromDataAndTheirErrors) {
    std::string err;
    // err is filled only when something is wrong with the data; the result is then null. The cases
    // further down check that side.
    auto m = Material::FromJson(nlohmann::json::parse(R"({"color": [1, 0.5, 0, 0.25], "lit": false, "mode": "Additive",
                                                          "tiling": [2, 3], "emission": [0.5, 0.5, 0.5]})"),
                                "Flash", err);
    ASSERT_TRUE(m) << err;
    EXPECT_EQ(m->GetColor("_Color"), glm::vec4(1, 0.5f, 0, 0.25f));
    // The emission was given with three numbers, so its alpha is filled in as 1.
    EXPECT_EQ(m->GetColor("_EmissionColor"), glm::vec4(0.5f, 0.5f, 0.5f, 1));
    EXPECT_TRUE(m->isAdditive());
    EXPECT_TRUE(m->isTransparent());
    EXPECT_EQ(m->mainTextureScale, glm::vec2(2, 3));
    // Each pair holds faulty data and a part of the message that must name the fault. A misspelt
    // key is refused rather than ignored, so a typing error in a material file does not go
    // unnoticed.
    struct Bad {
        const char* json;
        const char* reason;
    } bad[] = {{R"({"colour": [1, 1, 1]})", "unknown material property 'colour'"},
               {R"({"mode": "Glass"})", "mode"},
               {R"({"color": "red"})", "color"},
               {R"([1, 2])", "JSON object"}};
    for (auto& b : bad) {
        // Cleared so that the message of the case before cannot satisfy this one.
        err.clear();
        EXPECT_FALSE(Material::FromJson(nlohmann::json::parse(b.json), "x", err)) << b.json;
        EXPECT_NE(err.find(b.reason), std::string::npos) << err;
    }
    // Opaque turns transparent as its alpha drops below 1 (a fading body).
    Material body;
    EXPECT_FALSE(body.isTransparent());
    body.SetColor("_Color", {1, 1, 1, 0.98f});
    EXPECT_TRUE(body.isTransparent());
}

// Makes a PNG of one colour in memory, so the tests need no picture files of their own.
std::string pngBytes(int w, int h, glm::u8vec4 colour) {
    std::vector<std::uint8_t> px(std::size_t(w * h * 4));
    for (std::size_t i = 0; i < px.size(); i += 4)
        for (int k = 0; k < 4; ++k) px[i + std::size_t(k)] = colour[k];
    int len = 0;
    // The second argument is the length of a row in bytes, four for each pixel. The library
    // allocates the result, and len receives its size.
    unsigned char* png = stbi_write_png_to_mem(px.data(), w * 4, w, h, 4, &len);
    // The bytes are copied into the string before the library's buffer is freed with its own
    // matching macro.
    std::string out(reinterpret_cast<char*>(png), std::size_t(len));
    STBIW_FREE(png);
    return out;
}

TEST_F(RenderDataTest, DownloadedPicturesBecomeTexturesAndBadOnesAreRefused) {
    Texture2D t(2, 2, "ad");
    // The texture starts at 2 x 2; loading replaces its size as well as its pixels.
    ASSERT_TRUE(t.LoadImage(pngBytes(8, 4, {0, 255, 0, 255}), "https://example.invalid/ad.png"));
    EXPECT_EQ(t.width(), 8);
    // The last pixel of 8 x 4. Bytes of 0 to 255 are read as 0 to 1.
    EXPECT_EQ(t.GetPixel(7, 3), glm::vec4(0, 1, 0, 1));
    auto before = Log::countContaining("https://example.invalid/broken.png");
    // The data opens with the real PNG signature, so a look at the first bytes alone would accept
    // it; the decoding has to fail.
    EXPECT_FALSE(t.LoadImage("\x89PNG\r\n\x1a\n not really", "https://example.invalid/broken.png"));
    // At least one new log line must name the address, so that a refused picture can be traced.
    EXPECT_GE(Log::countContaining("https://example.invalid/broken.png"), before + 1);
    EXPECT_EQ(t.width(), 8) << "the texture keeps its picture";
    // A picture sprite with its pivot at the lower-left corner, as the ad pop-ups use.
    auto sp = Sprite::Create(std::shared_ptr<Texture2D>(&t, [](Texture2D*) {}), glm::vec2(0, 0));
    // The shared pointer above has a deleter that does nothing, because t lives on the stack. The
    // sprite is declared after t and so is destroyed before it.
    EXPECT_EQ(sp->rect(), glm::vec4(0, 0, 8, 4));
    EXPECT_EQ(sp->pivot(), glm::vec2(0, 0));
}

TEST_F(RenderDataTest, SpritesComeFromAtlasesInContent) {
    auto dir = std::filesystem::path(GS_BINARY_DIR) / "render-content";
    std::filesystem::create_directories(dir / "textures");
    std::filesystem::create_directories(dir / "sprites");
    // The stream is a temporary, so the file is closed and complete at the end of the statement,
    // before anything reads it.
    std::ofstream(dir / "textures" / "hud_atlas.png", std::ios::binary) << pngBytes(64, 32, {255, 255, 255, 255});
    std::ofstream(dir / "sprites" / "hud.json")
        << R"({"texture": "hud_atlas", "sprites": {"btn_red": {"rect": [0, 0, 32, 32], "border": [8, 8, 8, 8]},
              "tick": [32, 16, 16, 16]}})";
    std::ofstream(dir / "textures" / "corrupt.png", std::ios::binary) << "not a picture";
    Paths::setContentDir(dir);
    // Emptied after the folder changes, so that no art cached from another folder answers for
    // these names.
    Assets::clear();
    auto red = Assets::sprite("hud/btn_red");
    EXPECT_EQ(red->rect(), glm::vec4(0, 0, 32, 32));
    // btn_red is written as an object with a rectangle and a border, tick as a bare rectangle;
    // both forms must load.
    EXPECT_EQ(red->border(), glm::vec4(8, 8, 8, 8));
    EXPECT_EQ(red->texture()->width(), 64);
    auto tick = Assets::sprite("hud/tick");
    // The rectangle at (32, 16) of size 16 x 16 in a 64 x 32 picture gives u from 32/64 to 48/64
    // and v from 16/32 to 32/32.
    EXPECT_EQ(tick->uv(), glm::vec4(0.5f, 0.5f, 0.75f, 1.0f));
    EXPECT_EQ(tick->texture(), red->texture()) << "one texture for the atlas";
    // No atlas entry is named here, so the name is taken as a texture and the sprite covers all of
    // it.
    auto whole = Assets::sprite("hud_atlas");
    EXPECT_EQ(whole->size(), glm::vec2(64, 32));
    auto before = Log::countContaining("corrupt");
    // An unreadable file gives a placeholder and not null, so callers can use the result as it
    // comes.
    EXPECT_TRUE(Assets::texture("corrupt")->isPlaceholder());
    EXPECT_GE(Log::countContaining("corrupt"), before + 1);
    EXPECT_TRUE(Assets::sprite("hud/nothing")->isPlaceholder());
    EXPECT_TRUE(Assets::material("no_material")->isPlaceholder());
    EXPECT_EQ(Assets::mesh("Cube"), Primitives::Cube());
    // Meshes differ from textures, sprites and materials: an unknown name gives null, and a caller
    // has to check for it.
    EXPECT_EQ(Assets::mesh("nothing"), nullptr);
    // The folder and the cache outlive this test, so the usual content is put back and the test's
    // own art dropped.
    Paths::setContentDir(GS_CONTENT_DIR);
    Assets::clear();
}

// After a scene goes, what only the store still holds and can make again goes too; what is
// in use, what code registered and the log line of a missing picture stay. A sprite of an
// atlas comes back as its atlas says, not as a whole picture of that name.
TEST_F(RenderDataTest, UnusedArtGoesWithItsSceneAndComesBackAsItWas) {
    auto dir = std::filesystem::path(GS_BINARY_DIR) / "unload-content";
    std::filesystem::create_directories(dir / "textures");
    std::filesystem::create_directories(dir / "sprites");
    std::filesystem::create_directories(dir / "materials");
    std::ofstream(dir / "textures" / "hud_atlas.png", std::ios::binary) << pngBytes(64, 32, {255, 255, 255, 255});
    std::ofstream(dir / "textures" / "level_pic.png", std::ios::binary) << pngBytes(8, 8, {0, 0, 255, 255});
    std::ofstream(dir / "sprites" / "hud.json")
        << R"({"texture": "hud_atlas", "sprites": {"btn": [0, 0, 32, 32], "tick": [32, 16, 16, 16]}})";
    std::ofstream(dir / "materials" / "brick.json") << R"({"color": [1, 0, 0, 1]})";
    Paths::setContentDir(dir);
    Assets::clear();

    auto tick = Assets::sprite("hud/tick");
    // Held as a plain pointer on purpose: it must not keep the atlas alive by itself. Only tick
    // does that.
    Texture2D* atlas = tick->texture().get();
    // Weak pointers let the test see whether an asset has really been freed, without keeping it in
    // use.
    std::weak_ptr<Sprite> btn = Assets::sprite("hud/btn");
    std::weak_ptr<Texture2D> pic = Assets::texture("level_pic");
    std::weak_ptr<Material> brick = Assets::material("brick");
    auto made = std::make_shared<Texture2D>(4, 4, "made");
    Assets::registerTexture("made", made);
    made.reset(); // only the store holds what code made, and it stays
    const auto missing = Log::countContaining("gone_picture");
    // The result is dropped at once. Its placeholder must survive the unloading below, or the next
    // request would log the name again.
    Assets::texture("gone_picture");

    // Counted out: tick is held here, the atlas is held by tick, the registered texture could not
    // be made again, and the missing picture's placeholder stays.
    EXPECT_EQ(Assets::unloadUnused(), 3) << "the button, the picture and the material";
    EXPECT_TRUE(btn.expired() && pic.expired() && brick.expired());
    // The same object must come back; a second copy of a sprite still in use would split its
    // users.
    EXPECT_EQ(Assets::sprite("hud/tick").get(), tick.get());
    EXPECT_EQ(Assets::texture("hud_atlas").get(), atlas) << "the sprite in use holds its texture";
    EXPECT_EQ(Assets::texture("made")->width(), 4);
    // The file is read again, and the colour shows that this is the real material and not a
    // placeholder.
    EXPECT_EQ(Assets::material("brick")->color(), glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(Assets::texture("level_pic")->GetPixel(3, 3), glm::vec4(0, 0, 1, 1));
    auto again = Assets::sprite("hud/btn");
    EXPECT_EQ(again->rect(), glm::vec4(0, 0, 32, 32)) << "read from the atlas again";
    EXPECT_FALSE(again->isPlaceholder());
    Assets::texture("gone_picture");
    EXPECT_EQ(Log::countContaining("gone_picture"), missing + 1) << "a missing picture is told once";

    Paths::setContentDir(GS_CONTENT_DIR);
    Assets::clear();
}

} // namespace
