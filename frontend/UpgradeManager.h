#pragma once
// The weapon upgrade screen of the menu scene: the catalogue one weapon at a time, unlocking for
// coins or gold, and the play button that takes the weapon on display into the level.
//
// The catalogue lists (names, stats, prices) are filled from content/weapons.json
// (WeaponCatalogue) when the controller is created, so the weapon bought is the one played.

#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

class UpgradeManager : public gs::Behaviour {
    GS_COMPONENT(UpgradeManager, gs::Behaviour)
public:
    inline static gs::Ref<UpgradeManager> _instance;

    int mi_UpgradeID = 1;
    gs::Ref<gs::GameObject> _gMainObj;
    std::vector<gs::Ref<gs::GameObject>> _gUpgradeObjs;
    std::vector<std::string> ms_UpgradeNames;
    std::vector<float> mf_Rifle, mf_Accuracy, mf_FireRate, mf_Damage, mf_Stability;
    std::vector<int> mi_UpgradeCost;
    std::vector<gs::Ref<gs::Image>> im_gunStatus;

    gs::Ref<gs::Text> Text_UpgradeName;
    gs::Ref<gs::Image> im_Rifle, im_Accuracy, im_FireRate, im_Damage, im_Statbility;
    gs::Ref<gs::Image> im_BuyImageStatus;
    std::shared_ptr<gs::Sprite> spr_Gold, spr_Cash, spr_StatusOn, spr_StatusOff;
    gs::Ref<gs::GameObject> mg_BtnPlay, mg_BtnBuy;
    gs::Ref<gs::Text> Text_UpgradeCost;
    gs::Ref<gs::GameObject> mg_BtnFBShare;
    gs::Ref<gs::GameObject> mg_UnlockedGunUI;
    gs::Ref<gs::GameObject> mg_DoublePistolUI, ak47Popup_closeBtn;
    gs::Ref<gs::GameObject> mg_FlammerUI;
    gs::Ref<gs::GameObject> getItemsPopup;
    int myCount = 0;
    // Watch-to-unlock panel of each weapon (entry id - 1, empty for weapons without one): shown
    // while that weapon is on display and locked; its count reaching 0 unlocks the weapon.
    std::vector<gs::Ref<gs::GameObject>> mg_WatchToUnlock;
    // Longest side of a weapon on display, in the display's world units.
    static constexpr float kDisplaySize = 0.8f;
    // What the display window holds at the display camera's distance: the turning model's reach
    // from its pivot, and half its height.
    static constexpr float kDisplayTurnRadius = 0.5f;
    static constexpr float kDisplayHalfHeight = 0.18f;
    // The turn about the vertical a weapon is shown at when it comes on display (at 0 its muzzle
    // points away from the camera; at 90, to the right).
    static constexpr float kDisplayStartTurn = 65.0f;
    // The display's floor on dark colours (see displayLuminance).
    static constexpr float kDisplayToeEnd = 0.45f;
    static constexpr float kDisplayToeLift = 0.18f;
    // Degrees per second the weapon on display turns.
    float turnSpeed = 40.f;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void OnBtnClick(std::string name);
    void Btn_GunSelect(int num);
    void SelectGun(int ID);
    void Dispaly_Gun(float delay);
    void Check_GunAvailability();
    void LoadLevel();
    // First call of a visit: the weapon-2 offer check (level 3); second: the gifts pop-up.
    void OpenGiftsPopup();
    void ShowAk47CloseBtn();

    // The play scene of a mode and Career level; empty when there is none (Career level 0, 21...).
    static std::string SceneFor(int mode, int level);
    int weaponCount() const;
    bool isGoldWeapon(int id) const;
    bool isUnlocked(int id) const;

    // The unlocked-weapons string as the shop uses it: 20 characters of "0"/"1" (a stored
    // string that is short, long or holds other characters reads as the nearest such string,
    // with a log line).
    static std::string unlockedWeapons();
    // Relative luminance of a linear colour, and the luminance a display model's colour of that
    // luminance is raised to (the same above kDisplayToeEnd; rising everywhere).
    static float luminance(const glm::vec3& c);
    static float displayLuminance(float luma);
    static void unlock(int id);

private:
    gs::Coroutine displayRoutine(float delay);
    void showWeapon();
    void buy();
    void unlockAndAnnounce();
    void Show_Flammer();
    void checkWatchedVideos();
};
