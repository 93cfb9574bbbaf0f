#pragma once
// The console's "aim NAME|PATH" in play: turns the player's look so that the screen centre, and
// with it the weapon's ray, points at the object (the middle of its colliders), so scripted runs
// aim and then fire through the HUD's fire button.

#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "platform/core/Commands.h"

namespace gs {
class GameObject;
}

class AimCommand {
public:
    static gs::CommandReply Run(const std::vector<std::string>& args);
    // Where "aim" looks on an object: the middle of its solid colliders, else its position.
    static glm::vec3 AimPoint(gs::GameObject* obj);
    // Turns the look at a world point; false when there is no camera to turn.
    static bool AimAt(const glm::vec3& point);
    // Registers the command (replacing the renderer's generic one); safe to call again.
    static void Register();
};
