#pragma once
// A light: one directional light (the moon) and any number of point and spot lights (lamps,
// the torch, muzzle flashes). Each object is lit by at most kMaxLightsPerObject of the point and
// spot lights whose range reaches it, the nearest first.

#include <glm/vec4.hpp>

#include <string>

#include "platform/core/Reflection.h"

namespace gs {

enum class LightType { Spot = 0, Directional = 1, Point = 2 };

class Light : public Behaviour {
    GS_COMPONENT(Light, Behaviour)
public:
    static constexpr int kMaxLights = 16; // per camera
    static constexpr int kMaxLightsPerObject = 8;

    ~Light() override;

    LightType lightType = LightType::Point; // "type" in scene data
    glm::vec4 color{1.0f, 1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
    float range = 10.0f;
    float spotAngle = 30.0f; // full cone angle, degrees
    // A level kit's lamp is already in the kit's vertices (Mesh::bakedLight): it lights the
    // meshes baked from that kit through them, and everything else (zombies, props) per pixel.
    std::string bakedInto;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool registered_ = false;
};

} // namespace gs

GS_ENUM_NAMES(gs::LightType, {"Spot", 0}, {"Directional", 1}, {"Point", 2})
