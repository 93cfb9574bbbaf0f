/*
 * Keeps an enabled camera known to RenderSystem and converts points between world, viewport and
 * screen. The numbers build on each other: pixelRect gives aspect, aspect feeds projectionMatrix,
 * and that with worldToCameraMatrix carries the viewport conversions. The screen versions go
 * through these and the pixel rectangle. No matrix is cached, so changed fields count from the
 * next call.
 */
#include "platform/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"

namespace gs {

GS_REGISTER_COMPONENT(Camera)

void Camera::Reflect(TypeBuilder<Camera>& t) {
    t.field("fieldOfView", &Camera::fieldOfView)
        .field("nearClipPlane", &Camera::nearClipPlane)
        .field("farClipPlane", &Camera::farClipPlane)
        .field("cullingMask", &Camera::cullingMask)
        .field("depth", &Camera::depth)
        .field("clearFlags", &Camera::clearFlags)
        .field("backgroundColor", &Camera::backgroundColor)
        .field("rect", &Camera::rect)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographicSize);
}

Camera::~Camera() {
    // A camera destroyed while still registered would leave RenderSystem with a dangling pointer.
    if (registered_) RenderSystem::remove(this);
}

void Camera::OnEnable() {
    if (!registered_) RenderSystem::add(this);
    registered_ = true;
}

void Camera::OnDisable() {
    if (registered_) RenderSystem::remove(this);
    registered_ = false;
}

Camera* Camera::main() {
    for (Camera* c : RenderSystem::cameras())
        if (c->enabled() && c->gameObject()->activeInHierarchy() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : RenderSystem::cameras())
        if (c->enabled() && c->gameObject()->activeInHierarchy()) out.push_back(c);
    return out;
}

glm::vec4 Camera::pixelRect() const {
    float w = float(Screen::width()), h = float(Screen::height());
    // At least one pixel each way, so aspect never divides by zero.
    return {rect.x * w, rect.y * h, std::max(1.0f, rect.z * w), std::max(1.0f, rect.w * h)};
}

float Camera::aspect() const {
    glm::vec4 r = pixelRect();
    return r.z / r.w;
}

glm::mat4 Camera::projectionMatrix() const {
    // Near stays above zero and far beyond near, or the matrix would divide by zero: both set to 0
    // give 0.0001 and 0.0011.
    float n = std::max(1e-4f, nearClipPlane), f = std::max(n + 1e-3f, farClipPlane);
    if (orthographic) {
        float hh = orthographicSize, hw = hh * aspect();
        return glm::ortho(-hw, hw, -hh, hh, n, f);
    }
    return glm::perspective(glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f)), aspect(), n, f);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    // Our space is left-handed with +Z forward; GL's eye space looks down -Z.
    glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return flip * transform()->worldToLocalMatrix();
}

Ray Camera::ViewportPointToRay(const glm::vec3& vp) const {
    glm::mat4 inv = glm::inverse(projectionMatrix() * worldToCameraMatrix());
    glm::vec2 ndc(vp.x * 2.0f - 1.0f, vp.y * 2.0f - 1.0f);
    // Unprojects the point on the near (-1) and far (1) planes; the ray runs from the first to the
    // second, which suits both projections. vp.z is not used.
    glm::vec4 a = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 b = inv * glm::vec4(ndc, 1.0f, 1.0f);
    glm::vec3 pa = glm::vec3(a) / a.w, pb = glm::vec3(b) / b.w;
    return Ray(pa, pb - pa);
}

Ray Camera::ScreenPointToRay(const glm::vec3& sp) const {
    glm::vec4 r = pixelRect();
    // With a viewport starting at x 960 and 960 wide, screen x 1440 becomes 0.5.
    return ViewportPointToRay({(sp.x - r.x) / r.z, (sp.y - r.y) / r.w, sp.z});
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    glm::vec4 eye = worldToCameraMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = projectionMatrix() * eye;
    // In perspective w is the distance ahead, zero for a point level with the camera.
    if (std::abs(clip.w) < 1e-8f) clip.w = 1e-8f;
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    // Depth is positive ahead and negative behind; in perspective a point behind also comes out
    // mirrored in x and y, so check z first.
    return {ndc.x * 0.5f + 0.5f, ndc.y * 0.5f + 0.5f, -eye.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec3 v = WorldToViewportPoint(world);
    glm::vec4 r = pixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& sp) const {
    Ray ray = ScreenPointToRay(sp);
    // z is a distance along the camera's forward axis, not along the ray.
    float along = glm::dot(ray.direction, transform()->forward());
    if (along < 1e-6f) along = 1e-6f;
    // The ray starts on the near plane, so that part of z is already covered. With near 0.3, z 10
    // and along 0.5, it goes 19.4 units of direction.
    return ray.origin + ray.direction * ((sp.z - nearClipPlane) / along);
}

} // namespace gs
