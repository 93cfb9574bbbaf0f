#pragma once
// A perspective (or orthographic) view. Cameras draw in order of `depth`; one whose clear flags
// are Depth draws over the cameras before it (the weapon camera over the main camera, with its
// own field of view and culling mask). The main camera is the first enabled one tagged
// "MainCamera".
//
// Screen points are pixels from the lower-left corner; z is the distance along the view.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

#include "platform/core/Reflection.h"
#include "platform/render/Ray.h"

namespace gs {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
    GS_COMPONENT(Camera, Behaviour)
public:
    ~Camera() override;

    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    int cullingMask = -1; // one bit per layer
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.192f, 0.302f, 0.475f, 0.0f};
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f}; // viewport: x, y, width, height as parts of the screen
    bool orthographic = false;
    float orthographicSize = 5.0f;

    static Camera* main();
    static std::vector<Camera*> allCameras();

    // Pixel rectangle on the screen: x, y, width, height.
    glm::vec4 pixelRect() const;
    float aspect() const;
    // GL conventions (eye space looks down -Z); only the renderer needs these.
    glm::mat4 projectionMatrix() const;
    glm::mat4 worldToCameraMatrix() const;

    Ray ScreenPointToRay(const glm::vec3& screenPoint) const;
    Ray ViewportPointToRay(const glm::vec3& viewportPoint) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screenPoint) const;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool registered_ = false;
};

} // namespace gs

GS_ENUM_NAMES(gs::CameraClearFlags, {"Skybox", 1}, {"SolidColor", 2}, {"Depth", 3}, {"Nothing", 4})
