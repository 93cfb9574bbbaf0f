#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/GameObject.h"
#include "platform/core/Module.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"

using namespace gs;

namespace {
std::string gContextError;
bool ensureContext() {
    if (RenderSystem::hasContext()) return true;
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    AppConfig c;
    c.offscreen = true;
    c.width = 320;
    c.height = 180;
    return RenderSystem::createContext(c, &gContextError);
}
} // namespace

TEST(Render, Scratch) {
    if (!ensureContext()) GTEST_SKIP() << "no GL context: " << gContextError;
    World::get().reset();
    auto* camObj = GameObject::Create("Main Camera");
    camObj->tag("MainCamera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.05f, 0.05f, 0.1f, 1};
    camObj->transform()->position({0, 1, -4});
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->lightType = LightType::Directional;
    sun->transform()->eulerAngles({50, 30, 0});
    auto* box = Primitives::CreatePrimitive(PrimitiveType::Cube, "Box");
    box->transform()->position({-1, 1, 0});
    box->transform()->eulerAngles({0, 30, 0});
    auto m = std::make_shared<Material>("red");
    m->color({0.9f, 0.2f, 0.2f, 1});
    box->GetComponent<MeshRenderer>()->sharedMaterial(m);
    auto* glass = Primitives::CreatePrimitive(PrimitiveType::Sphere, "Glass");
    glass->transform()->position({1, 1, 0});
    auto g = std::make_shared<Material>("glass");
    g->color({0.2f, 0.4f, 1.0f, 0.5f});
    glass->GetComponent<MeshRenderer>()->sharedMaterial(g);
    auto* floor = Primitives::CreatePrimitive(PrimitiveType::Plane, "Floor");
    (void)floor;
    std::string err;
    ASSERT_TRUE(RenderSystem::screenshot("/tmp/render_scratch.png", &err)) << err;
    EXPECT_GT(RenderSystem::stats().drawCalls, 2);
}
