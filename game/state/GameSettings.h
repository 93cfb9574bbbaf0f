#pragma once
// The player's settings from the settings page: look sensitivity, inverted look, graphics
// quality and the left-handed HUD. Each lives under its own key of the settings store and takes
// effect at once: the aim camera reads the look values every frame, and every scene that loads
// gets the quality and, when it has a play HUD, the mirrored controls.
//
// Stored values are outside input: out-of-range or wrongly typed values read as the nearest
// sound value, with one log line.

#include <string>

class GameSettings {
public:
    enum class Quality : int { Low = 0, Medium = 1, High = 2 };

    static constexpr const char* kSensitivity = "LookSensitivity"; // float
    static constexpr const char* kInvertLook = "InvertLook";       // int 0 / 1
    static constexpr const char* kQuality = "GraphicsQuality";     // int 0 / 1 / 2
    static constexpr const char* kLeftHanded = "LeftHandedHud";    // int 0 / 1

    static constexpr float kMinSensitivity = 0.25f;
    static constexpr float kMaxSensitivity = 2.5f;
    static constexpr float kSensitivityStep = 0.25f;

    static float sensitivity();
    static void sensitivity(float v);
    static bool invertLook();
    static void invertLook(bool v);
    static Quality quality();
    static void quality(Quality q);
    static bool leftHanded();
    static void leftHanded(bool v);

    // Multipliers of the touch-look drag: sensitivity, with the vertical sign flipped when the
    // look is inverted. Cached, so the aim camera may read them every frame.
    static float lookScaleX();
    static float lookScaleY();

    // What a quality level sets: the share of particles emitted and the camera's far plane cap.
    static float particleShare(Quality q);
    static float farPlaneCap(Quality q);
    static float renderScale(Quality q);

    // Applies the quality and the HUD side to the scene just loaded (runs after every load).
    static void applyToScene();
    // The quality alone, to the scene as it is (a change on the settings page).
    static void applyQuality();
    // Mirrors the play HUD's controls (children of "HUD/Controls") left to right.
    static void mirrorHud();
    // Re-reads the store (the cache follows the setters; tests that write the store directly).
    static void reload();
    static std::string qualityName(Quality q);
};
