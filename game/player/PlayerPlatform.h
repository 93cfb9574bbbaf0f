#pragma once
// The few platform services the player and the weapons use, behind one narrow door: ray casts
// and overlap spheres, the character controller, camera fields of view, UI texts and images,
// sound sources, legacy clips, animator values, particles and the UI under a touch.
//
// Each service is a hook. The defaults keep play meaningful with nothing behind them (a flat
// floor at height 0 for the controller, clips that play for their registered length, fields of
// view and alphas kept here), so the game logic runs and is tested on its own; the platform
// subsystems install their real versions when they start, and tests install fakes.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gs {
class GameObject;
}

struct RayHit {
    bool hit = false;
    glm::vec3 point{0.f};
    glm::vec3 normal{0.f};
    float distance = 0.f;
    gs::GameObject* object = nullptr; // the collider's object: its tag is the collider's tag
};

class PlayerPlatform {
public:
    // ---- physics ----
    inline static std::function<RayHit(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, int mask)>
        RaycastHook;
    inline static std::function<std::vector<gs::GameObject*>(const glm::vec3& centre, float radius, int mask)>
        OverlapSphereHook;
    // Pushes the rigid body on the object or its parents, if any.
    inline static std::function<void(gs::GameObject* obj, const glm::vec3& force, const glm::vec3& point)>
        AddForceAtPositionHook;
    inline static std::function<void(gs::GameObject* obj, float power, const glm::vec3& centre, float radius,
                                     float upwards)>
        AddExplosionForceHook;
    inline static std::function<bool(gs::GameObject* obj)> HasRigidbodyHook;
    // Sets the velocity of the rigid body on the object; false when it has none.
    inline static std::function<bool(gs::GameObject* obj, const glm::vec3& v)> SetVelocityHook;
    static bool SetVelocity(gs::GameObject* obj, const glm::vec3& v);

    static RayHit Raycast(const glm::vec3& origin, const glm::vec3& dir, float maxDistance, int mask = ~0);
    static std::vector<gs::GameObject*> OverlapSphere(const glm::vec3& centre, float radius, int mask = ~0);
    static bool HasRigidbody(gs::GameObject* obj);
    static void AddForceAtPosition(gs::GameObject* obj, const glm::vec3& force, const glm::vec3& point);
    static void AddExplosionForce(gs::GameObject* obj, float power, const glm::vec3& centre, float radius,
                                  float upwards);

    // ---- character controller (the player object's) ----
    struct ControllerHooks {
        std::function<bool(gs::GameObject*)> isGrounded;
        std::function<glm::vec3(gs::GameObject*)> velocity;
        std::function<void(gs::GameObject*, const glm::vec3& motion)> move;
        std::function<void(gs::GameObject*, float height, const glm::vec3& centre)> shape;
        std::function<void(gs::GameObject*, bool enabled)> colliderEnabled;
    };
    inline static ControllerHooks Controller;
    // Height of the floor the built-in controller stands on.
    inline static float fallbackFloor = 0.f;

    static bool ControllerGrounded(gs::GameObject* player);
    static glm::vec3 ControllerVelocity(gs::GameObject* player);
    static void ControllerMove(gs::GameObject* player, const glm::vec3& motion);
    static void ControllerShape(gs::GameObject* player, float height, const glm::vec3& centre);
    static void ControllerColliderEnabled(gs::GameObject* player, bool enabled);

    // ---- cameras ----
    inline static std::function<float(gs::GameObject*)> GetFieldOfViewHook;
    inline static std::function<void(gs::GameObject*, float)> SetFieldOfViewHook;
    static float FieldOfView(gs::GameObject* cameraObj);
    static void FieldOfView(gs::GameObject* cameraObj, float fov);
    // The object tagged "MainCamera" that is active, or null.
    static gs::GameObject* MainCamera();

    // ---- UI ----
    inline static std::function<void(gs::GameObject*, const std::string&)> SetTextHook;
    inline static std::function<void(gs::GameObject*, float alpha)> SetAlphaHook;
    // UI elements under a screen point, topmost first.
    inline static std::function<std::vector<gs::GameObject*>(float x, float y)> UIRaycastHook;
    static void SetText(gs::GameObject* obj, const std::string& text);
    static std::string GetText(gs::GameObject* obj);
    static void SetAlpha(gs::GameObject* obj, float alpha);
    static float GetAlpha(gs::GameObject* obj);
    static std::vector<gs::GameObject*> UIRaycast(float x, float y);

    // ---- sound sources (by the object carrying the source) ----
    struct AudioHooks {
        std::function<void(gs::GameObject*, const std::string& clip)> setClip;
        std::function<void(gs::GameObject*, bool loop)> play;
        std::function<void(gs::GameObject*)> stop;
        std::function<void(gs::GameObject*)> pause;
        std::function<bool(gs::GameObject*)> isPlaying;
        std::function<void(gs::GameObject*, const std::string& clip, float pitch, float volume)> playOneShot;
    };
    inline static AudioHooks Audio;
    static void SetClip(gs::GameObject* src, const std::string& clip);
    static std::string Clip(gs::GameObject* src);
    static void Play(gs::GameObject* src, bool loop = false);
    static void Stop(gs::GameObject* src);
    static void Pause(gs::GameObject* src);
    static bool IsPlaying(gs::GameObject* src);
    static void PlayOneShot(gs::GameObject* src, const std::string& clip, float pitch = 1.f, float volume = 1.f);

    // ---- legacy clips (by the object carrying the clip player) ----
    struct AnimHooks {
        // Whether the hooks serve this object; the others keep the built-in clip timer.
        std::function<bool(gs::GameObject*)> handles;
        std::function<void(gs::GameObject*, const std::string& clip, bool crossFade)> play;
        std::function<void(gs::GameObject*, const std::string& clip)> stop; // empty clip: all
        std::function<bool(gs::GameObject*, const std::string& clip)> isPlaying; // empty clip: any
        std::function<float(gs::GameObject*, const std::string& clip)> length;
        std::function<void(gs::GameObject*, const std::string& clip, float speed)> setSpeed;
        std::function<float(gs::GameObject*, const std::string& clip)> speed;
    };
    inline static AnimHooks Anim;
    static void AnimPlay(gs::GameObject* obj, const std::string& clip, bool crossFade = false);
    static void AnimStop(gs::GameObject* obj, const std::string& clip = {});
    static bool AnimIsPlaying(gs::GameObject* obj, const std::string& clip = {});
    static float AnimLength(gs::GameObject* obj, const std::string& clip);
    static void AnimSetSpeed(gs::GameObject* obj, const std::string& clip, float speed);
    static float AnimSpeed(gs::GameObject* obj, const std::string& clip);
    // Length the built-in clip player gives a clip of that name (1 s when never registered).
    static void RegisterClipLength(const std::string& clip, float seconds);

    // ---- animator values ----
    inline static std::function<void(gs::GameObject*, const std::string&, bool)> AnimatorSetBoolHook;
    inline static std::function<void(gs::GameObject*, const std::string&, float, float damp, float dt)>
        AnimatorSetFloatHook;
    static void AnimatorSetBool(gs::GameObject* obj, const std::string& name, bool v);
    static void AnimatorSetFloat(gs::GameObject* obj, const std::string& name, float v, float damp, float dt);

    // ---- particles and lights ----
    inline static std::function<void(gs::GameObject* root, float rate)> SetEmissionRateHook;
    static void SetEmissionRate(gs::GameObject* root, float rate);
    static float EmissionRate(gs::GameObject* root);

    // ---- aiming ----
    // The point the console's aim looks at: the centre of the object's colliders when it has
    // any (a zombie's body), else its position.
    inline static std::function<bool(gs::GameObject*, glm::vec3& centre)> AimPointHook;
    static glm::vec3 AimPoint(gs::GameObject* obj);

    // Forgets the built-in state (tests, scene changes) and the installed hooks.
    static void Reset();
    // Installs the hooks served by the platform subsystems this build has (physics, renderer,
    // UI); the game's module calls it at start-up and tests after Reset.
    static void InstallPlatform();
};
