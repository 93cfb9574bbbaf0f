// The weapon catalogue in the play scene: every id taken into "Theme_1" fires as its kind with
// the catalogue's stats; the settings page's keys reach the play scene.

#include "game/play/GameManager.h"
#include "game/player/CameraControllesAssaults.h"
#include "game/player/weaponselector.h"
#include "game/state/WeaponCatalogue.h"
#include "platform/core/Reflection.h"
#include "platform/data/DataFile.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderSettings.h"
#include "platform/ui/RectTransform.h"
#include "tests/frontend/MenuFixture.h"

namespace {

// Tests the weapon catalogue at two levels, as data on disk and as weapons in a running play
// scene, then the settings as the scene applies them. The data test loads the catalogue file,
// checks its prices and spoils copies of it to see which fault is named. The scene test selects
// one id at a time, loads "Theme_1" and compares the live shooter with its entry through fieldOf.
// The settings test writes values first and loads the scene afterwards, because it checks what a
// starting scene picks up before it changes settings in place.
class WeaponCatalogueTest : public MenuFixture {
protected:
    // Reads a component's field by its reflected name, so one helper serves every shooter type. An
    // int is widened to float, which lets clipSize be compared like the other stats. A missing
    // field, or one of another type, gives -1.
    static float fieldOf(gs::Component* c, const char* name) {
        const gs::FieldInfo* f = c->type().findField(name);
        if (!f) return -1;
        gs::Value v = f->get(c);
        if (const float* p = std::get_if<float>(&v)) return *p;
        if (const int* p = std::get_if<int>(&v)) return float(*p);
        return -1;
    }
};

TEST_F(WeaponCatalogueTest, TheFileIsSoundAndGoldIdsArePricedInGold) {
    WeaponCatalogueData data;
    std::string err;
    ASSERT_TRUE(gs::DataFile::Load(WeaponCatalogue::kFile, data, err)) << err;
    EXPECT_EQ(WeaponCatalogue::validate(data), "");
    ASSERT_EQ(data.weapons.size(), 20u);
    // Gold prices are small numbers (head shots pay 25 gold), coin prices grow with the id.
    int lastCoins = -1;
    // Only entries priced in coins move lastCoins on, so a gold weapon between two coin weapons
    // does not break the rising order. Starting from -1 lets the first coin price be 0.
    for (const WeaponEntry& w : data.weapons) {
        const bool gold = std::find(StaticVariables::_iGoldUnlockUpgrades.begin(), StaticVariables::_iGoldUnlockUpgrades.end(), w.id) !=
                          StaticVariables::_iGoldUnlockUpgrades.end();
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
    // Each spoiler changes one thing in its own copy of the sound data. Indexes count from 0 and
    // messages from 1, so spoiling weapons[3] must be reported as weapon 4.
    for (Case c : {Case{[](WeaponCatalogueData& d) { d.weapons[3].id = 9; }, "weapon 4: id 9 out of order"},
                   Case{[](WeaponCatalogueData& d) { d.weapons[0].kind = "Laser"; }, "weapon 1: kind 'Laser' is not a shooter kind"},
                   Case{[](WeaponCatalogueData& d) { d.weapons[5].magazine = 0; }, "weapon 6: stats must be positive"},
                   Case{[](WeaponCatalogueData& d) { d.weapons.push_back(d.weapons[0]); }, "more than 20 weapons"}}) {
        WeaponCatalogueData bad = data;
        c.spoil(bad);
        // rfind with start 0 is a prefix test: the message must begin with the expected fault and
        // may go on with more detail.
        EXPECT_EQ(WeaponCatalogue::validate(bad).rfind(c.fault, 0), 0u) << WeaponCatalogue::validate(bad);
    }
}

TEST_F(WeaponCatalogueTest, EveryIdPlaysAsItsKindWithItsStats) {
    const auto& cat = WeaponCatalogue::all();
    ASSERT_EQ(cat.size(), 20u);
    StaticVariables::_iCurrentLevel(1);
    for (const WeaponEntry& w : cat) {
        SCOPED_TRACE(w.name);
        // The choice is stored before the load, so the scene starts with this id selected.
        StaticVariables::_iSelectedWeapon(w.id);
        ASSERT_EQ(q("load Theme_1"), "ok");
        q("wait 0.7");
        auto* sel = weaponselector::_instance.get();
        ASSERT_NE(sel, nullptr);
        ASSERT_EQ(sel->Weapons.size(), 20u);
        // Ids start at 1 and the weapon slots at 0, so id 20 sits in slot 19. WeaponsAmmo below is
        // indexed the same way.
        gs::GameObject* gun = sel->Weapons[std::size_t(w.id - 1)].get();
        ASSERT_NE(gun, nullptr);
        EXPECT_TRUE(gun->activeSelf());
        auto* gm = GameManager::_instance.get();
        ASSERT_NE(gm, nullptr);
        EXPECT_EQ(int(gm->m_WeaponType), WeaponCatalogue::kindValue(w.kind));
        EXPECT_EQ(gm->scr_Shooter.get(), gun);
        gs::Component* shooter = gun->GetComponent(std::string_view(WeaponCatalogue::shooterType(WeaponCatalogue::kindValue(w.kind))));
        ASSERT_NE(shooter, nullptr);
        EXPECT_FLOAT_EQ(fieldOf(shooter, "damage"), w.damage);
        EXPECT_FLOAT_EQ(fieldOf(shooter, "clipSize"), float(w.magazine));
        EXPECT_FLOAT_EQ(fieldOf(shooter, "inaccuracy"), w.spread);
        EXPECT_EQ(sel->WeaponsAmmo[std::size_t(w.id - 1)], w.reserve);
        // These three stats are compared for every kind but Flamer; damage, magazine, spread and
        // reserve are compared for all of them.
        if (w.kind != "Flamer") {
            EXPECT_FLOAT_EQ(fieldOf(shooter, "fireRate"), w.fireRate);
            EXPECT_FLOAT_EQ(fieldOf(shooter, "recoil"), w.recoil);
            EXPECT_FLOAT_EQ(fieldOf(shooter, "projectilecount"), float(w.pellets));
        }
    }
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
