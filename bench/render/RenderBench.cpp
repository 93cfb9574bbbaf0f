// Frame cost of the renderer on the machine's GL (llvmpipe here), offscreen: a play-like scene
// of 300 renderers (~100 000 triangles), 8 point lights and the moon, fog, 2 000 particles and
// a full HUD (images, texts, minimap).
//
//   bench_render                      all
//   bench_render --benchmark_filter=Frame/1280
//   LP_NUM_THREADS=0 bench_render ...   llvmpipe in one thread: x_floor_cpu then holds under load
//
// Frame: simulate particles, draw, and wait for the GPU (glFinish) - 1/time is the frame rate.
// Each of its frames is followed by a frame of the floor (Floor.h: the same draws and triangles
// with the plainest program), timed apart, so both see the same load: x_floor is our frame
// rate over the floor's (the goal is at least 0.9).
// Submit: the CPU cost of issuing the frame's GL calls only (llvmpipe shades vertices and bins
// triangles inside these calls, so on it this is not a small number).
// Reference: the platform notes' measured work, to judge the machine's load during the run.

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <chrono>
#include <cstdlib>

#include "Floor.h"
#include <ctime>

#include "platform/core/GameObject.h"
#include "platform/core/Module.h"
#include "platform/core/World.h"
#include "platform/render/Camera.h"
#include "platform/render/GpuMemory.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Minimap.h"
#include "platform/render/MinimapMarker.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Primitives.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

using namespace gs;

namespace {

using benchfloor::cpuSeconds;

bool gReady = false;
std::string gError;

template <class G>
G* ui(GameObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    auto* g = GameObject::Create("Widget");
    g->transform()->SetParent(parent->transform(), false);
    auto* r = g->AddComponent<RectTransform>();
    r->anchorMin(anchor);
    r->anchorMax(anchor);
    r->sizeDelta(size);
    r->anchoredPosition(pos);
    return g->AddComponent<G>();
}

void buildScene() {
    World::get().reset();
    UiSystem::install();
    auto& rs = RenderSettings::current();
    rs.fog = true;
    rs.fogMode = FogMode::ExponentialSquared;
    rs.fogDensity = 0.03f;
    rs.fogColor = {0.07f, 0.08f, 0.11f, 1};
    rs.ambientLight = {0.1f, 0.1f, 0.13f, 1};

    auto* camObj = GameObject::Create("Main Camera");
    camObj->tag("MainCamera");
    auto* cam = camObj->AddComponent<Camera>();
    cam->farClipPlane = 200;
    camObj->transform()->position({0, 1.7f, -12});
    camObj->transform()->eulerAngles({8, 0, 0});

    auto* moon = GameObject::Create("Moon")->AddComponent<Light>();
    moon->lightType = LightType::Directional;
    moon->intensity = 0.4f;
    moon->transform()->eulerAngles({40, -30, 0});
    for (int i = 0; i < 8; ++i) {
        auto* l = GameObject::Create("Lamp")->AddComponent<Light>();
        l->lightType = i == 7 ? LightType::Spot : LightType::Point;
        l->range = 10;
        l->intensity = 1.8f;
        l->spotAngle = 40;
        l->transform()->position({(i % 2 ? 4.0f : -4.0f), 3.5f, float(i) * 4.0f - 6.0f});
    }

    auto tex = std::make_shared<Texture2D>(128, 128, "bench-checker");
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            tex->SetPixel(x, y, ((x / 16 + y / 16) % 2) ? glm::vec4(0.8f) : glm::vec4(0.5f, 0.5f, 0.55f, 1));
    std::vector<std::shared_ptr<Material>> mats;
    for (int i = 0; i < 10; ++i) {
        auto m = std::make_shared<Material>("m" + std::to_string(i));
        m->color({0.4f + 0.05f * float(i), 0.5f, 0.45f, 1});
        if (i % 3 == 0) m->mainTexture(tex);
        mats.push_back(m);
    }
    auto ground = Primitives::CreatePrimitive(PrimitiveType::Plane, "Ground");
    ground->transform()->localScale({4, 1, 6});
    ground->transform()->position({0, 0, 15});
    // 300 renderers of ~324 triangles: about 100 000 triangles in view.
    auto sphere = Primitives::Sphere(18, 10);
    for (int i = 0; i < 299; ++i) {
        auto* g = GameObject::Create("Prop");
        g->AddComponent<MeshFilter>()->sharedMesh(sphere);
        g->AddComponent<MeshRenderer>()->sharedMaterial(mats[std::size_t(i) % mats.size()]);
        float x = float(i % 20) - 9.5f, z = float(i / 20) * 2.0f;
        g->transform()->position({x * 1.1f, 0.5f + float(i % 3) * 0.6f, z});
        g->AddComponent<MinimapMarker>()->Show();
    }
    // 2 000 particles in four systems.
    for (int s = 0; s < 4; ++s) {
        auto* g = GameObject::Create("Smoke");
        g->transform()->position({float(s) * 3.0f - 4.5f, 1.0f, 4.0f});
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->emissionRate = 0;
        ps->maxParticles = 500;
        ps->startLifetime = {1e6f, 1e6f};
        ps->startSpeed = {0.0f, 0.2f};
        ps->shapeType = ParticleSystemShapeType::Sphere;
        ps->shapeRadius = 1.5f;
        ps->startSize = {0.3f, 0.6f};
        ps->blendMode = s % 2 ? ParticleBlendMode::Alpha : ParticleBlendMode::Additive;
        ps->startColor = {1, 0.6f, 0.3f, 0.5f};
        ps->Emit(500);
    }
    // A full HUD: bars, buttons, counters, labels, crosshair, joystick, minimap.
    auto* canvas = GameObject::Create("HUD");
    canvas->AddComponent<Canvas>();
    for (int i = 0; i < 12; ++i) {
        auto* b = ui<Image>(canvas, {1, 0}, {-80.0f - float(i % 4) * 120.0f, 80.0f + float(i / 4) * 120.0f}, {100, 100});
        b->color({1, 1, 1, 0.3f});
        auto* t = ui<Text>(b->gameObject(), {0.5f, 0.5f}, {0, 0}, {100, 40});
        t->text(i % 2 ? "GRENADE" : "FIRE");
        t->fontSize = 22;
        t->alignment = TextAnchor::MiddleCenter;
        t->color({1, 1, 1, 1});
    }
    auto* bar = ui<Image>(canvas, {0, 1}, {200, -40}, {320, 26});
    bar->imageType = ImageType::Filled;
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount(0.6f);
    bar->color({0.9f, 0.1f, 0.1f, 1});
    for (int i = 0; i < 6; ++i) {
        auto* t = ui<Text>(canvas, {0, 1}, {200, -80.0f - float(i) * 34.0f}, {320, 30});
        t->text("Kills " + std::to_string(i) + " / 12");
        t->fontSize = 26;
        t->color({1, 1, 1, 1});
    }
    ui<Image>(canvas, {0, 0}, {170, 170}, {220, 220})->color({1, 1, 1, 0.2f});
    ui<Image>(canvas, {0.5f, 0.5f}, {0, 0}, {8, 8});
    auto* mm = GameObject::Create("Minimap")->AddComponent<Minimap>();
    mm->SetTarget(camObj->transform());
}

// The platform notes' reference work (100 draw calls, ~60 000 triangles, one directional light,
// fog), to read the other numbers against this machine's load at the time.
void buildReference() {
    World::get().reset();
    auto& rs = RenderSettings::current();
    rs = RenderSettingsData{};
    rs.fog = true;
    auto* camObj = GameObject::Create("Main Camera");
    camObj->tag("MainCamera");
    camObj->AddComponent<Camera>();
    camObj->transform()->position({0, 1.7f, -12});
    auto* sun = GameObject::Create("Sun")->AddComponent<Light>();
    sun->lightType = LightType::Directional;
    auto sphere = Primitives::Sphere(32, 10); // 576 triangles
    for (int i = 0; i < 100; ++i) {
        auto* g = GameObject::Create("Prop");
        g->AddComponent<MeshFilter>()->sharedMesh(sphere);
        g->AddComponent<MeshRenderer>()->sharedMaterial(Material::defaultMaterial());
        g->transform()->position({float(i % 10) * 1.2f - 5.4f, 0.5f + float(i / 10 % 2), float(i / 10) * 1.5f});
    }
}

void BM_Reference(benchmark::State& state) {
    if (!gReady) {
        state.SkipWithError(("no GL context: " + gError).c_str());
        return;
    }
    Screen::setSize(1280, 720);
    buildReference();
    RenderSystem::renderFrame(false);
    glFinish();
    for (auto _ : state) {
        RenderSystem::renderFrame(false);
        glFinish();
    }
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draw_calls"] = RenderSystem::stats().drawCalls;
    state.counters["triangles"] = RenderSystem::stats().triangles;
}

void frame(benchmark::State& state, int width, int height, bool finish) {
    if (!gReady) {
        state.SkipWithError(("no GL context: " + gError).c_str());
        return;
    }
    Screen::setSize(width, height);
    buildScene();
    RenderSystem::renderFrame(false); // uploads and first-use costs out of the measurement
    glFinish();
    double submit = 0;
    int calls = 0, tris = 0, particles = 0;
    benchfloor::Floor floor;
    const bool withFloor = finish && floor.build(RenderSystem::stats().drawCalls, RenderSystem::stats().triangles, width, height);
    if (withFloor) {
        floor.draw();
        glFinish();
    }
    using Clock = std::chrono::steady_clock;
    double oursS = 0, floorS = 0, oursCpu = 0, floorCpu = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        double c0 = cpuSeconds();
        RenderSystem::simulateParticles(1.0f / 60.0f);
        RenderSystem::renderFrame(false);
        if (finish) glFinish();
        auto t1 = Clock::now();
        oursCpu += cpuSeconds() - c0;
        oursS += std::chrono::duration<double>(t1 - t0).count();
        if (withFloor) {
            state.PauseTiming();
            floor.drawTimed(floorS, floorCpu);
            state.ResumeTiming();
        }
        submit += RenderSystem::stats().submitMs;
        calls = RenderSystem::stats().drawCalls;
        tris = RenderSystem::stats().triangles;
        particles = RenderSystem::stats().particles;
    }
    state.counters["fps"] = oursS > 0 ? double(state.iterations()) / oursS : 0.0;
    if (withFloor) {
        state.counters["floor_fps"] = double(state.iterations()) / floorS;
        state.counters["x_floor"] = floorS / oursS;         // at least 0.9 meets the goal
        state.counters["x_floor_cpu"] = floorCpu / oursCpu; // the same in CPU time
    }
    state.counters["submit_ms"] = submit / double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["draw_calls"] = calls;
    state.counters["triangles"] = tris;
    state.counters["particles"] = particles;
    state.counters["renderers"] = double(RenderSystem::renderers().size());
    state.counters["gpu_MB"] = double(GpuMemory::current().total()) / (1024.0 * 1024.0);
}

void BM_Frame(benchmark::State& state) { frame(state, int(state.range(0)), int(state.range(1)), true); }
void BM_Submit(benchmark::State& state) { frame(state, int(state.range(0)), int(state.range(1)), false); }

BENCHMARK(BM_Reference)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Frame)->Args({1280, 720})->Args({640, 360})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);
BENCHMARK(BM_Submit)->Args({1280, 720})->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    AppConfig c;
    c.offscreen = true;
    c.width = 1280;
    c.height = 720;
    gReady = RenderSystem::createContext(c, &gError);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    RenderSystem::destroyContext();
    return 0;
}
