#pragma once
// The weapon in the player's hands: one of the scene's weapon objects, chosen in the shop and
// fixed for the level, with its reserve ammunition, the grenade count and their HUD texts.

#include <string>
#include <vector>

#include "game/player/PlayerTypes.h"
#include "platform/core/Reflection.h"

class weaponselector : public gs::Behaviour {
    GS_COMPONENT(weaponselector, gs::Behaviour)
public:
    inline static gs::Ref<weaponselector> _instance;

    int currentWeapon = 0;
    std::vector<gs::Ref<gs::GameObject>> Weapons;
    std::vector<bool> HaveWeapons;
    std::vector<int> WeaponsAmmo;
    int grenade = 0;
    float lastGrenade = 0.f;
    int previousWeapon = 0;
    std::string switchsound;
    gs::Ref<gs::GameObject> myaudioSource;
    bool canswitch = true;
    bool hideweapons = false;
    bool oldhideweapons = false;
    gs::Ref<gs::GameObject> ammotext;
    gs::Ref<gs::GameObject> grenadetext;
    int currentammo = 10;
    gs::Ref<gs::GameObject> AIM;
    int oldAmmo = -1, oldTotalAmmo = -1;
    // The gun in hand has told its rounds: until then, and while the torch is out, the HUD
    // shows no ammunition rather than a default.
    bool ammoKnown_ = false;
    bool ammoShown_ = true;
    // The torch object, shown while the flash button has put the gun away.
    gs::Ref<gs::GameObject> TorchWeapon;
    // The select routine still on its way to showing the gun, if any.
    gs::CoroutineHandle selecting_;
    bool torchOut() const;

    void InitCurrentWeaponAmmo(int amountAmmo);
    void UpdateCurrentWeaponAmmo(int amountAmmo);
    void PickAmmo(int weaponNumber, int amountAmmo);
    void showAIM(bool show);
    void playSwithSound();
    void Call_ShowTorchWeapon();
    void Call_HideTorchWeapon();

    gs::Coroutine selectWeapon(int index);
    gs::Coroutine hideWeapon(int index);
    gs::Coroutine unhideWeapon(int index);

    // What the ammunition text shows for a magazine and a reserve (-1 reserve: nothing).
    static std::string ammoText(int magazine, int reserve);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
};
