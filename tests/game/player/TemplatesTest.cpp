// The player rig and the weapon templates: the structure the game relies on (camera tags, the
// weapon list in shop order, the torch and its light, firers and throwers on every weapon),
// whatever the art later makes them look like.

#include <gtest/gtest.h>

#include <set>

#include "game/player/CameraControllesAssaults.h"
#include "game/player/flamethrower.h"
#include "game/player/flashlight.h"
#include "game/state/WeaponCatalogue.h"
#include "game/weapons/akimboShooter.h"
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
    for (const WeaponEntry& w : WeaponCatalogue::all())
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
    ASSERT_NE(gs::Camera::main(), nullptr);
    EXPECT_EQ(gs::Camera::main()->gameObject(), pc->mycamera->gameObject());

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

// Every clip a weapon asks for is one its generated model has, so guns move on ready, fire,
// reload and hide, and every sound object has a source to be heard from.
TEST_F(PlayerTemplatesTest, EveryClipAndSoundObjectTheWeaponsNameExists) {
    gs::GameObject* p = make("Player");
    ASSERT_NE(p, nullptr);
    auto* sel = p->GetComponent<weaponselector>();
    ASSERT_NE(sel, nullptr);
    std::vector<gs::GameObject*> weapons;
    for (auto& w : sel->Weapons) weapons.push_back(w.get());
    weapons.push_back(sel->TorchWeapon.get());
    for (gs::GameObject* w : weapons) {
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(w->name());
        w->SetActive(true); // the model is built when the weapon first comes out
        std::vector<std::string> clipNames;
        std::vector<gs::GameObject*> sources;
        if (auto* k = w->GetComponent<kitShooter>()) {
            clipNames = {k->readyAnim, k->hideAnim, k->fireAnim, k->reloadAnim};
            sources = {k->myAudioSource.get(), k->fireAudioSource.get()};
        } else if (auto* f = w->GetComponent<flamethrower>()) {
            clipNames = {f->readyAnim, f->hideAnim, f->fireAnim, f->reloadAnim};
            sources = {f->myAudioSource.get(), f->fireAudioSource.get()};
        } else if (auto* t = w->GetComponent<flashlight>()) {
            clipNames = {t->readyAnim, t->hideAnim, t->idleAnim};
            clipNames.insert(clipNames.end(), t->fireAnims.begin(), t->fireAnims.end());
            sources = {t->myAudioSource.get(), t->fireAudioSource.get()};
        }
        ASSERT_FALSE(clipNames.empty());
        auto* clips = w->GetComponent<gs::Animation>();
        ASSERT_NE(clips, nullptr) << "the weapon's model has no clip player";
        for (const std::string& c : clipNames) {
            ASSERT_FALSE(c.empty());
            EXPECT_GT(clips->state(c)->length(), 0.f) << c;
        }
        for (gs::GameObject* s : sources) {
            ASSERT_NE(s, nullptr);
            EXPECT_NE(s->GetComponent<gs::AudioSource>(), nullptr) << s->name();
        }
        auto* thrower = w->GetComponentInChildren<grenadethrower>(true);
        ASSERT_NE(thrower, nullptr);
        thrower->gameObject()->SetActive(true);
        auto* throwClips = thrower->GetComponent<gs::Animation>();
        ASSERT_NE(throwClips, nullptr);
        EXPECT_GT(throwClips->state(thrower->throwAnim)->length(), 0.f);
        EXPECT_NE(thrower->GetComponent<gs::AudioSource>(), nullptr);
        thrower->gameObject()->SetActive(false);
        w->SetActive(false);
    }
    // The gun's reload lasts as long as its clip.
    auto* rifle = sel->Weapons[0]->GetComponent<kitShooter>();
    ASSERT_NE(rifle, nullptr);
    sel->Weapons[0]->SetActive(true);
    frames(40);
    rifle->currentammo = 1;
    rifle->reload();
    const float clip = sel->Weapons[0]->GetComponent<gs::Animation>()->state(rifle->reloadAnim)->length();
    seconds(clip - 0.1f);
    EXPECT_TRUE(rifle->isreloading);
    seconds(0.15);
    EXPECT_FALSE(rifle->isreloading);
}

// Every gun's flame comes out of its model's barrel end, and stays there while the gun kicks.
TEST_F(PlayerTemplatesTest, EveryMuzzleFlashSitsAtItsModelsMuzzle) {
    gs::GameObject* p = make("Player");
    ASSERT_NE(p, nullptr);
    auto* sel = p->GetComponent<weaponselector>();
    ASSERT_NE(sel, nullptr);
    std::set<gs::GameObject*> guns;
    for (auto& w : sel->Weapons) guns.insert(w.get());
    int seated = 0;
    for (gs::GameObject* w : guns) {
        auto* k = w ? w->GetComponent<kitShooter>() : nullptr;
        if (!k || !k->muzzleflash) continue; // the flamethrower has a flame of its own
        SCOPED_TRACE(w->name());
        std::vector<std::pair<gs::Transform*, const char*>> flashes{{k->muzzleflash.get(), "Muzzle"}};
        if (auto* a = w->GetComponent<akimboShooter>()) flashes.push_back({a->muzzleflash2.get(), "MuzzleLeft"});
        w->SetActive(true);
        frames(2);
        for (auto [flash, point] : flashes) {
            ASSERT_NE(flash, nullptr);
            gs::Transform* muzzle = w->transform()->Find(std::string("Weapon/") + point);
            ASSERT_NE(muzzle, nullptr) << "the model has no " << point;
            EXPECT_LT(glm::length(flash->position() - muzzle->position()), 1e-4f) << point;
            EXPECT_EQ(flash->parent(), muzzle) << point << ": the flash must follow the gun's kick";
            ++seated;
        }
        w->SetActive(false);
    }
    EXPECT_EQ(seated, 8); // seven guns, the pistols with two
}

TEST_F(PlayerTemplatesTest, ProjectilesAndEffectsLoad) {
    EXPECT_NE(make("Grenade")->GetComponent<grenade>(), nullptr);
    EXPECT_NE(make("Rocket")->GetComponent<rocket>(), nullptr);
    EXPECT_NE(make("RocketExplosion"), nullptr);
    EXPECT_NE(make("BulletImpact"), nullptr);
}

} // namespace
