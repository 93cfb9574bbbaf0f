#pragma once
// The renderer: keeps the live cameras, renderers, lights and particle systems, and draws a
// frame in the Render phase: every enabled camera by depth (opaque objects, outlines, then
// transparent objects and particles back to front), then the 2D overlays (minimap, UI).
//
// Frames are drawn into an off-screen target of the screen's size, shown in the window when
// there is one, and read back for screenshots. Without a GL context (headless runs) nothing is
// drawn, but particle systems still simulate so that game logic sees the same state.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace gs {

class Camera;
class Renderer;
class Light;
class ParticleSystem;
class Outline;
class MinimapMarker;
class Draw2D;
struct AppConfig;

struct RenderStats {
    int drawCalls = 0; // shading draws (the depth pre-pass is counted apart)
    int triangles = 0;
    int prepassDrawCalls = 0;
    int visibleRenderers = 0; // drawn by some camera
    int fogHidden = 0;        // in a camera's view but wholly in its fog, and so not drawn
    int particles = 0;
    int cameras = 0;
    double submitMs = 0.0; // CPU time spent issuing the frame's GL calls
};

class RenderSystem {
public:
    // Adds the frame hooks (particle simulation, drawing) once.
    static void install();

    // Creates the window (or the offscreen surface) and the GL resources; compiles every
    // shader. Returns false with a reason when no context can be made or a shader fails.
    static bool createContext(const AppConfig& config, std::string* error = nullptr);
    static void destroyContext();
    static bool hasContext();

    // Draws the current state of the scene into the frame target (and shows it in the window
    // when `present`). Does nothing without a context.
    static void renderFrame(bool present = true);

    // The last drawn frame, rows from the top; false without a context.
    static bool readPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);
    // Draws the current state and writes it as a PNG.
    static bool screenshot(const std::filesystem::path& file, std::string* error = nullptr);

    static const RenderStats& stats();

    // While something opaque covers the whole screen (a full-screen ad), the cameras are not
    // drawn, only the 2D layers: a phone does not draw the game behind an ad either.
    static void setCamerasCovered(bool covered);
    static bool camerasCovered();

    // 2D layers drawn over the cameras, lowest order first (UI canvases, minimap).
    static int addOverlay(int order, std::function<void(Draw2D&)> draw);
    static void removeOverlay(int id);

    // Particle systems advance here (the Tween phase runs it with scaled time).
    static void simulateParticles(float dt);

    // Registration by the components themselves.
    static void add(Camera* c);
    static void remove(Camera* c);
    static void add(Renderer* r);
    static void remove(Renderer* r);
    static void add(Light* l);
    static void remove(Light* l);
    static void add(ParticleSystem* p);
    static void remove(ParticleSystem* p);
    static void add(Outline* o);
    static void remove(Outline* o);
    static void add(MinimapMarker* m);
    static void remove(MinimapMarker* m);

    static const std::vector<Camera*>& cameras();
    static const std::vector<Renderer*>& renderers();
    static const std::vector<Light*>& lights();
    static const std::vector<ParticleSystem*>& particleSystems();
    static const std::vector<MinimapMarker*>& markers();

    // Registers "screenshot" and "aim" with the console.
    static void registerCommands();
};

} // namespace gs
