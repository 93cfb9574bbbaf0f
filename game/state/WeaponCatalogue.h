#pragma once
// The weapon catalogue (content/weapons.json): ids 1-20, each with its name, the kind of gun
// that fires it, its real stats, its price and its look. The upgrade shop's lists and every
// play scene's weapon list come from it, so the weapon bought is the weapon played.
//
// The play scene's rig carries one gun object per kind; BuildWeaponsList turns that list into
// the catalogue's (entry k - 1 is weapon k, sharing the object of its kind) and gives the
// selected weapon's object that weapon's stats and look.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>
#include <vector>

#include "platform/core/Codec.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"

struct WeaponEntry {
    GS_STRUCT(WeaponEntry)
    int id = 0;
    std::string name;
    // The shooter kind by the play scene's weapon-type names: Assault, DoublePistol, Sniper,
    // ShotGun, Flamer, MachineGun, RPG, Slugger.
    std::string kind;
    float damage = 20.f;   // per projectile
    float fireRate = 0.1f; // seconds between shots
    int magazine = 30;
    int reserve = 120;
    float spread = 0.02f; // hip inaccuracy
    float recoil = 1.f;
    int pellets = 1;
    float range = 100.f;
    int price = 0; // coins, or gold for the gold ids
    // Look: the kind's generated model, tinted, with its finish and proportions.
    std::string model;
    glm::vec4 tint{1.f, 1.f, 1.f, 1.f};
    float finish = 0.3f; // glossiness
    glm::vec3 proportions{1.f, 1.f, 1.f};
};

struct WeaponCatalogueData {
    GS_STRUCT(WeaponCatalogueData)
    std::vector<WeaponEntry> weapons;
};

class WeaponCatalogue {
public:
    static constexpr int kMaxWeapons = 20;
    static constexpr const char* kFile = "weapons.json";

    // The catalogue, read and checked on first use. A file that fails its checks logs the
    // reason once and leaves an empty catalogue (nothing can be bought, weapon lists stay).
    static const std::vector<WeaponEntry>& all();
    static const WeaponEntry* find(int id);
    static int count() { return int(all().size()); }
    // The check of a catalogue: ids 1..n in order, n <= 20, known kinds, sane stats. Empty when
    // the catalogue is sound, else the first fault, naming the weapon and field.
    static std::string validate(const WeaponCatalogueData& data);
    // Forces a reload on the next use (tests that change the content folder).
    static void reset();

    // GameManager::e_WeaponType value of a kind name; 0 when unknown.
    static int kindValue(const std::string& kind);
    // The shooter component type that fires a kind ("genericShooter", "shotgun", ...).
    static const char* shooterType(int kindValue);

    // Stat bars: the weapon's value over the catalogue's range, 0.1 .. 1 (0 for no catalogue).
    // Power (damage x pellets), accuracy (low spread), fire rate (shots per second), magazine
    // ("rifle" bar), stability (low recoil).
    static float powerBar(const WeaponEntry& w);
    static float accuracyBar(const WeaponEntry& w);
    static float fireRateBar(const WeaponEntry& w);
    static float magazineBar(const WeaponEntry& w);
    static float stabilityBar(const WeaponEntry& w);

    // The play scene's side: `weapons` holds the rig's gun objects (one per kind, any order);
    // it becomes the catalogue's list and the selected weapon's object gets its stats and look.
    // A rig without a gun of every kind the catalogue names, or no catalogue, leaves the list
    // as the scene has it.
    static void BuildWeaponsList(std::vector<gs::Ref<gs::GameObject>>& weapons, int selectedId);
    // Stats onto a gun object's shooter (the weapons kit's ShooterStats); false, with an error
    // logged, when the object has no shooter.
    static bool ApplyStats(gs::GameObject* gun, const WeaponEntry& w);
    // Builds the object's generated model if needed, then tints and shapes it.
    static void ApplyLook(gs::GameObject* gun, const WeaponEntry& w);
};
