// The player rig and the weapon templates: the structure the game relies on (camera tags, the
// weapon list in shop order, the torch and its light, firers and throwers on every weapon),
// whatever the art later makes them look like.

#include <gtest/gtest.h>

#include "game/player/CameraControllesAssaults.h"
#include "game/player/flamethrower.h"
#include "game/player/flashlight.h"
#include "game/state/WeaponCatalogue.h"
#include "game/weapons/grenade.h"
#include "game/weapons/grenadethrower.h"
#include "game/weapons/kitShooter.h"
#include "game/weapons/raycastfire.h"
#include "game/weapons/rocket.h"
#include "platform/data/Templates.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

class PlayerTemplatesTest : public PlayerFixture {
protected:
    gs::GameObject* make(const std::string& name) {
        gs::GameObject* g = gs::Templates::Instantiate(name, {0, 0, 0}, glm::quat(1, 0, 0, 0));
        EXPECT_NE(g, nullptr) << name;
        return g;
    }
};

TEST_F(PlayerTemplatesTest, PlayerRigHasTheCamerasTheWeaponsAndTheTorch) {
    // The catalogue's flamethrower is the weapon chosen in the shop.
    int flamer = 0;
    for (const WeaponSpec& w : WeaponCatalogue::all())
        if (w.kind == "Flamer" && flamer == 0) flamer = w.id;
    ASSERT_GT(flamer, 0);
    const std::size_t f = std::size_t(flamer - 1);
    StaticVariables::_iSelectedWeapon(flamer);
    gs::GameObject* p = make("Player");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tag(), "Player");
    EXPECT_NE(p->GetComponent<gs::CharacterController>(), nullptr);
    auto* pc = p->GetComponent<playercontroller>();
    auto* sel = p->GetComponent<weaponselector>();
    ASSERT_NE(pc, nullptr);
    ASSERT_NE(sel, nullptr);
    ASSERT_NE(pc->mycamera.get(), nullptr);
    EXPECT_EQ(pc->mycamera->gameObject()->tag(), "MainCamera");
    EXPECT_NE(pc->mycamera->gameObject()->GetComponent<CameraControllesAssaults>(), nullptr);
    EXPECT_NE(pc->recoilCamera.get(), nullptr);
    EXPECT_EQ(PlayerPlatform::MainCamera(), pc->mycamera->gameObject());

    // The list is the weapon catalogue's: entry k - 1 is weapon k, on the rig's gun of its kind.
    const auto& catalogue = WeaponCatalogue::all();
    ASSERT_EQ(sel->Weapons.size(), catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        const char* type = WeaponCatalogue::shooterType(WeaponCatalogue::kindValue(catalogue[i].kind));
        SCOPED_TRACE(type);
        gs::GameObject* w = sel->Weapons[i].get();
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->activeSelf());
        EXPECT_NE(w->GetComponent(std::string_view(type)), nullptr);
        EXPECT_NE(w->GetComponentInChildren<raycastfire>(true), nullptr);
        EXPECT_NE(w->GetComponentInChildren<grenadethrower>(true), nullptr);
    }
    ASSERT_NE(sel->TorchWeapon.get(), nullptr);
    EXPECT_NE(sel->TorchWeapon->GetComponent<flashlight>(), nullptr);
    bool spot = false;
    for (gs::Light* l : sel->TorchWeapon->GetComponentsInChildren<gs::Light>(true)) spot |= l->lightType == gs::LightType::Spot;
    EXPECT_TRUE(spot);

    // The rig plays: the chosen weapon comes out after half a second, announces itself and
    // carries the catalogue's reserve.
    seconds(0.6);
    EXPECT_TRUE(sel->Weapons[f]->activeSelf());
    EXPECT_EQ(gm->m_WeaponType, GameManager::e_WeaponType::Flamer);
    EXPECT_EQ(sel->WeaponsAmmo[f], WeaponCatalogue::all()[f].reserve);
    hud->mb_Torch = true;
    sel->Call_ShowTorchWeapon();
    frames(2);
    EXPECT_TRUE(sel->TorchWeapon->activeSelf());
    EXPECT_FALSE(sel->Weapons[f]->activeSelf());
    sel->Call_HideTorchWeapon();
    seconds(0.6);
    EXPECT_FALSE(sel->TorchWeapon->activeSelf());
    EXPECT_TRUE(sel->Weapons[f]->activeSelf());
}

TEST_F(PlayerTemplatesTest, ProjectilesAndEffectsLoad) {
    EXPECT_NE(make("Grenade")->GetComponent<grenade>(), nullptr);
    EXPECT_NE(make("Rocket")->GetComponent<rocket>(), nullptr);
    EXPECT_NE(make("RocketExplosion"), nullptr);
    EXPECT_NE(make("BulletImpact"), nullptr);
}

} // namespace
