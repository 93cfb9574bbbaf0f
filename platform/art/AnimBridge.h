#pragma once
// Hands generated clips to the animation subsystem. Clip data (ClipData) names bones and keeps
// positions as offsets from the bind pose; an AnimationClip wants paths below the animated object
// and absolute local positions, so each model gets its own copies, registered as "MODEL/CLIP".
// Humanoid and creature models also get an AnimatorController named after the model: one state
// per clip, entered from any state when "AnimCount" equals the clip's value, "Idle" (or the
// model's default clip) first.

#include <memory>
#include <string>

namespace gs {
class AnimationClip;
class AnimatorController;
class GameObject;
} // namespace gs

namespace gs::art {

struct ClipData;
struct ModelAsset;

class AnimBridge {
public:
    static std::shared_ptr<AnimationClip> toAnimationClip(const ClipData& clip, const ModelAsset& model);
    // Registers every clip of the model (once) and, when it has "AnimCount" values, its
    // controller. Returns the controller's name or "".
    static std::string registerModel(const ModelAsset& model);
    // Gives a built model's object its player: an Animator with the model's controller (kept when
    // the object already has one with a controller), or for weapons a legacy Animation holding
    // every clip with "idle" (or the default clip) as its default.
    static void attach(GameObject* root, const ModelAsset& model);
    // The weapons' clips by name, without building their meshes, so that scene data naming
    // "Weapon_Shotgun/fire" resolves when a scene loads.
    static void registerWeaponClips();
};

} // namespace gs::art
