/*
 * Implements a console command that turns the view to a named object. Run finds the object,
 * AimPoint picks a point on it and AimAt turns the camera there; the reply is that point or an
 * error text.
 */
#include "game/player/AimCommand.h"

#include <glm/geometric.hpp>

#include "game/player/CameraControllesAssaults.h"
#include "platform/core/Codec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/core/Value.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"

glm::vec3 AimCommand::AimPoint(gs::GameObject* obj) {
    // The middle of the object's solid colliders (a zombie's body), else its position.
    bool any = false;
    // The first box replaces these zeros instead of being merged with them. Merging would stretch
    // the result to the world origin: a box from x = 10 to 12 would give a middle of 6 instead of
    // 11.
    glm::vec3 lo{0.f}, hi{0.f};
    for (gs::Collider* c : obj->GetComponentsInChildren<gs::Collider>()) {
        // Triggers and disabled colliders would shift the middle away from the solid body.
        if (!c->enabled() || c->isTrigger()) continue;
        gs::Bounds b = c->bounds();
        lo = any ? glm::min(lo, b.min()) : b.min();
        hi = any ? glm::max(hi, b.max()) : b.max();
        any = true;
    }
    return any ? (lo + hi) * 0.5f : obj->transform()->position();
}

bool AimCommand::AimAt(const glm::vec3& point) {
    // The look script comes first because it rewrites its rotation from its own drag values; a
    // rotation set directly on its transform would be lost at its next update.
    if (auto* cam = CameraControllesAssaults::myScript.get()) {
        glm::vec3 dir = point - cam->transform()->position();
        // A point at the camera itself gives no direction to normalise.
        if (glm::length(dir) < 1e-5f) return false;
        cam->lookAlong(dir);
        return true;
    }
    gs::Camera* main = gs::Camera::main();
    if (!main) return false;
    glm::vec3 dir = point - main->transform()->position();
    if (glm::length(dir) < 1e-5f) return false;
    main->transform()->rotation(gs::Quaternion::LookRotation(glm::normalize(dir)));
    return true;
}

gs::CommandReply AimCommand::Run(const std::vector<std::string>& args) {
    if (args.size() != 1) return gs::CommandReply::Err("usage: aim NAME|PATH");
    std::string err;
    // The cast gives null both when nothing was found and when the match is not a GameObject. In
    // the second case err may be empty, so the reply below supplies its own text.
    auto* obj = dynamic_cast<gs::GameObject*>(gs::codec::findObjectByNameOrPath(args[0], err));
    if (!obj) return gs::CommandReply::Err(err.empty() ? "no object '" + args[0] + "'" : err);
    glm::vec3 point = AimPoint(obj);
    if (!AimAt(point)) return gs::CommandReply::Err("no camera to turn, or it stands at the object");
    return gs::CommandReply::Ok(gs::formatValue(point));
}

void AimCommand::Register() { gs::Commands::add("aim", &AimCommand::Run); }
