#pragma once
// Where the player looks from: the main camera's object (tagged "MainCamera"), for systems that
// spend less on what nobody can see (far animation, crowd steering). Decided from positions and
// the camera alone, so seeded runs repeat on any machine.

#include <glm/glm.hpp>

namespace gs {

struct MainView {
    glm::vec3 eye{0.0f};
    glm::vec3 forward{0.0f, 0.0f, 1.0f};

    // The main camera's place and look now; false when there is none (then everything counts as
    // seen). The camera is found by its tag once and kept while it lives.
    static bool current(MainView& out);

    // Whether a body there may be seen or reached: within `nearMetres` of the eye, or inside the
    // view. The view is at most about 100 degrees wide on a phone held sideways; 70 degrees off
    // the view axis leaves a margin for the body's size and for turning the view.
    bool sees(const glm::vec3& body, float nearMetres) const;
};

} // namespace gs
