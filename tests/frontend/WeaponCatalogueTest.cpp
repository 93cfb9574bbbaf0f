// The weapon catalogue in the play scene: every id taken into "Theme_1" fires as its kind with
// the catalogue's stats; the settings page's keys reach the play scene.

#include "game/state/WeaponCatalogue.h"
#include "game/play/GameManager.h"
#include "game/player/CameraControllesAssaults.h"
#include "game/player/weaponselector.h"
#include "game/weapons/ShooterStats.h"
#include "platform/core/Reflection.h"
#include "platform/data/DataFile.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/RectTransform.h"
#include "tests/frontend/MenuFixture.h"

namespace {

class WeaponCatalogueTest : public MenuFixture {};

TEST_F(WeaponCatalogueTest, TheFileIsSoundAndGoldIdsArePricedInGold) {
    WeaponCatalogueData data;
    std::string err;
    ASSERT_TRUE(gs::DataFile::Load(WeaponCatalogue::kFile, data, err)) << err;
    EXPECT_EQ(WeaponCatalogue::validate(data), "");
    ASSERT_EQ(data.weapons.size(), 20u);
    // Gold prices are small numbers (head shots pay 25 gold), coin prices grow with the id.
    int lastCoins = -1;
    for (const WeaponEntry& w : data.weapons) {
        const bool gold = std::find(StaticVariables::_iGoldUnlockUpgrades.begin(), StaticVariables::_iGoldUnlockUpgrades.end(),
                                    w.id) != StaticVariables::_iGoldUnlockUpgrades.end();
        if (gold) {
            EXPECT_LE(w.price, 1000) << w.id;
        } else {
            EXPECT_GT(w.price, lastCoins) << w.id;
            lastCoins = w.price;
        }
    }
    // Faults name the weapon and the field.
    struct Case {
        void (*spoil)(WeaponCatalogueData&);
        const char* fault;
    };
    for (Case c :
         {Case{[](WeaponCatalogueData& d) { d.weapons[3].id = 9; }, "weapon 4: id 9 out of order"},
          Case{[](WeaponCatalogueData& d) { d.weapons[0].kind = "Laser"; }, "weapon 1: kind 'Laser' is not a shooter kind"},
          Case{[](WeaponCatalogueData& d) { d.weapons[5].magazine = 0; }, "weapon 6: stats must be positive"},
          Case{[](WeaponCatalogueData& d) { d.weapons.push_back(d.weapons[0]); }, "more than 20 weapons"}}) {
        WeaponCatalogueData bad = data;
        c.spoil(bad);
        EXPECT_EQ(WeaponCatalogue::validate(bad).rfind(c.fault, 0), 0u) << WeaponCatalogue::validate(bad);
    }
}

TEST_F(WeaponCatalogueTest, EveryIdPlaysAsItsKindWithItsStats) {
    const auto& cat = WeaponCatalogue::all();
    ASSERT_EQ(cat.size(), 20u);
    StaticVariables::_iCurrentLevel(1);
    for (const WeaponEntry& w : cat) {
        SCOPED_TRACE(w.name);
        StaticVariables::_iSelectedWeapon(w.id);
        ASSERT_EQ(q("load Theme_1"), "ok");
        q("wait 0.7");
        auto* sel = weaponselector::_instance.get();
        ASSERT_NE(sel, nullptr);
        ASSERT_EQ(sel->Weapons.size(), 20u);
        gs::GameObject* gun = sel->Weapons[std::size_t(w.id - 1)].get();
        ASSERT_NE(gun, nullptr);
        EXPECT_TRUE(gun->activeSelf());
        auto* gm = GameManager::_instance.get();
        ASSERT_NE(gm, nullptr);
        EXPECT_EQ(int(gm->m_WeaponType), WeaponCatalogue::kindValue(w.kind));
        EXPECT_EQ(gm->scr_Shooter.get(), gun);
        ASSERT_NE(gun->GetComponent(std::string_view(WeaponCatalogue::shooterType(WeaponCatalogue::kindValue(w.kind)))), nullptr);
        // Every stat of the entry, read back through the weapons kit's typed view: a shooter
        // that did not take one shows here.
        const std::optional<ShooterStats> s = ShooterStats::of(gun);
        ASSERT_TRUE(s.has_value()) << "no shooter on the gun";
        EXPECT_FLOAT_EQ(s->damage, w.damage);
        EXPECT_FLOAT_EQ(s->range, w.range);
        EXPECT_EQ(s->magazine, w.magazine);
        EXPECT_FLOAT_EQ(s->spread, w.spread);
        EXPECT_EQ(s->pellets, w.pellets);
        EXPECT_EQ(sel->WeaponsAmmo[std::size_t(w.id - 1)], w.reserve);
        if (w.kind != "Flamer") { // the flamethrower has no fire rate or recoil of its own
            EXPECT_FLOAT_EQ(s->fireRate, w.fireRate);
            EXPECT_FLOAT_EQ(s->recoil, w.recoil);
        }
    }
}

TEST_F(WeaponCatalogueTest, StatsOnAnObjectWithoutAShooterAreAnErrorNotASkip) {
    const WeaponEntry& w = WeaponCatalogue::all().at(0);
    gs::GameObject* bare = gs::GameObject::Create("NotAGun");
    EXPECT_FALSE(WeaponCatalogue::ApplyStats(bare, w));
    EXPECT_FALSE(ShooterStats::of(bare).has_value());
    EXPECT_EQ(logged("'NotAGun' has no shooter to take the stats of '" + w.name + "'"), 1);
    EXPECT_FALSE(WeaponCatalogue::ApplyStats(nullptr, w));
}

TEST_F(WeaponCatalogueTest, SettingsReachThePlayScene) {
    GameSettings::sensitivity(2.f);
    GameSettings::invertLook(true);
    GameSettings::leftHanded(true);
    GameSettings::quality(GameSettings::Quality::Low);
    GameSettings::reload(); // as a new run reads them
    EXPECT_FLOAT_EQ(GameSettings::lookScaleX(), 2.f);
    // The vertical scale carries the inversion as its sign: sensitivity 2 with inverted look gives
    // -2, while the horizontal scale stays at 2.
    EXPECT_FLOAT_EQ(GameSettings::lookScaleY(), -2.f);
    ASSERT_EQ(q("load Theme_1"), "ok");
    auto* shoot = gs::GameObject::Find("HUD/Controls/Btn_Shoot")->GetComponent<gs::RectTransform>();
    auto* stick = gs::GameObject::Find("HUD/Controls/Joystick")->GetComponent<gs::RectTransform>();
    // An anchor x of 0 is the parent's left edge and 1 its right edge, so the left-handed layout
    // swaps the sides of button and stick.
    EXPECT_FLOAT_EQ(shoot->anchorMin().x, 0.f) << "the fire button moves to the left";
    EXPECT_GT(shoot->anchoredPosition().x, 0.f);
    EXPECT_FLOAT_EQ(stick->anchorMin().x, 1.f) << "the stick moves to the right";
    EXPECT_FLOAT_EQ(gs::ParticleSystem::emissionShare, GameSettings::particleShare(GameSettings::Quality::Low));
    EXPECT_FLOAT_EQ(gs::RenderQuality::current().renderScale, 0.5f) << "low quality shades half the pixels";
    // A quality change leaves the controls where they are; turning the left-handed HUD off in
    // the same scene puts them back.
    GameSettings::quality(GameSettings::Quality::Medium);
    EXPECT_FLOAT_EQ(shoot->anchorMin().x, 0.f);
    EXPECT_FLOAT_EQ(gs::RenderQuality::current().renderScale, 0.75f);
    gs::RenderQuality::current().renderScale = 1.0f; // later tests of this binary draw at full size
    GameSettings::leftHanded(false);
    EXPECT_FLOAT_EQ(shoot->anchorMin().x, 1.f);
    // Stored values outside their range read as the nearest sound one.
    gs::Prefs::SetFloat(GameSettings::kSensitivity, 40.f);
    // An unknown quality name reads as High, and an invert flag of 7 reads as off.
    gs::Prefs::SetString(GameSettings::kQuality, "ultra");
    gs::Prefs::SetInt(GameSettings::kInvertLook, 7);
    GameSettings::reload();
    EXPECT_FLOAT_EQ(GameSettings::sensitivity(), GameSettings::kMaxSensitivity);
    EXPECT_EQ(GameSettings::quality(), GameSettings::Quality::High);
    EXPECT_FALSE(GameSettings::invertLook());
}

} // namespace
