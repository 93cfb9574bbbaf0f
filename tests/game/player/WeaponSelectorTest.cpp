/*
 * Runs weaponselector on a small rig and checks which gun is active after start-up, after the
 * torch and after a ladder, and what the ammunition text shows. A case stores the selected weapon
 * before it calls makeRig, because the selector picks that choice up while the rig starts. From
 * there the case advances frames and compares the guns' active flags, the game manager's fields
 * and the shown text. The half-second delay before a gun appears decides how long the waits are.
 */
#include <gtest/gtest.h>

#include "game/weapons/akimboShooter.h"
#include "game/weapons/genericShooter.h"
#include "game/weapons/sniper.h"
#include "tests/game/player/PlayerFixture.h"

namespace {

class WeaponSelectorTest : public PlayerFixture {
protected:
    // A player carrying three guns (assault rifle, pistols, sniper rifle).
    weaponselector* makeRig() {
        // Built like a scene: fields first, then the lifecycle, parents before children.
        gs::World::get().beginBuild();
        player = child("Player");
        std::vector<gs::Ref<gs::GameObject>> guns;
        // The push order fixes the indices used in the cases: 0 rifle, 1 pistols, 2 sniper rifle.
        guns.push_back(makeGun<genericShooter>("Rifle"));
        guns.push_back(makeGun<akimboShooter>("Pistols"));
        guns.push_back(makeGun<sniper>("Sniper"));
        ammoText = child("AmmoText");
        ammoText->AddComponent<gs::Text>();
        auto* sel = player->AddComponent<weaponselector>();
        // Weapons and ammotext must be filled before finishBuild, since the selector's start-up
        // works on them.
        sel->Weapons = guns;
        sel->ammotext = ammoText;
        gs::World::get().finishBuild({player, guns[0].get(), guns[1].get(), guns[2].get(), ammoText});
        return sel;
    }
    // Parents the gun to the player and points it at the player's transform, so makeRig has to
    // create the player first.
    template <class T>
    gs::GameObject* makeGun(const std::string& name) {
        auto* g = child(name, player);
        g->AddComponent<T>()->player = player->transform();
        return g;
    }
    int activeGuns(weaponselector* sel) {
        int n = 0;
        for (auto& w : sel->Weapons) n += w->activeSelf() ? 1 : 0;
        return n;
    }
    gs::GameObject* player = nullptr;
    gs::GameObject* ammoText = nullptr;
};

TEST_F(WeaponSelectorTest, ShowsTheStoredSelectionAfterHalfASecond) {
    // The stored number counts from one and currentWeapon from zero, so 3 becomes index 2.
    StaticVariables::_iSelectedWeapon(3);
    weaponselector* sel = makeRig();
    EXPECT_EQ(sel->currentWeapon, 2);
    EXPECT_EQ(activeGuns(sel), 0);
    // The two waits bracket the delay: no gun at 0.45 s, one gun at 0.55 s.
    seconds(0.45);
    EXPECT_EQ(activeGuns(sel), 0);
    seconds(0.1);
    EXPECT_EQ(activeGuns(sel), 1);
    EXPECT_TRUE(sel->Weapons[2]->activeSelf());
    EXPECT_EQ(gm->m_WeaponType, GameManager::e_WeaponType::Sniper);
    EXPECT_EQ(gm->scr_Shooter.get(), sel->Weapons[2].get());
    // The sniper rifle's reserve reached the selector on its first initialisation.
    EXPECT_EQ(sel->WeaponsAmmo[2], sel->Weapons[2]->GetComponent<sniper>()->ammo);
}

TEST_F(WeaponSelectorTest, AmmunitionText) {
    EXPECT_EQ(weaponselector::ammoText(40, 200), "40 / 200");
    EXPECT_EQ(weaponselector::ammoText(0, 0), "0 / 0");
    // A negative reserve gives an empty text, while a reserve of zero is still printed.
    EXPECT_EQ(weaponselector::ammoText(40, -1), "");

    StaticVariables::_iSelectedWeapon(1);
    weaponselector* sel = makeRig();
    // With -1 as the rifle's reserve the text must stay blank even when the magazine count changes
    // to 17.
    sel->WeaponsAmmo = {-1, 0, 0};
    frames(1);
    sel->currentammo = 17;
    frames(1);
    EXPECT_EQ(shown(ammoText), "");
    seconds(0.6); // the rifle is out and writes its magazine
    sel->UpdateCurrentWeaponAmmo(200);
    // The count is set on the gun, not on the selector, so the text also proves that the gun
    // passes it on within a frame.
    sel->Weapons[0]->GetComponent<genericShooter>()->currentammo = 40;
    frames(1);
    EXPECT_EQ(shown(ammoText), "40 / 200");
    // A change of the reserve alone rewrites the text in the same frame.
    sel->UpdateCurrentWeaponAmmo(170);
    frames(1);
    EXPECT_EQ(shown(ammoText), "40 / 170");
}

TEST_F(WeaponSelectorTest, TorchOnAndOffWithinHalfASecondEndsWithOneGun) {
    StaticVariables::_iSelectedWeapon(2);
    weaponselector* sel = makeRig();
    seconds(0.6);
    ASSERT_EQ(activeGuns(sel), 1);
    sel->Call_ShowTorchWeapon();
    EXPECT_EQ(activeGuns(sel), 0);
    // Six frames are far shorter than the delay, so the next calls arrive while the earlier hide
    // is still pending.
    frames(6);
    sel->Call_HideTorchWeapon();
    frames(6);
    sel->Call_ShowTorchWeapon();
    sel->Call_HideTorchWeapon();
    // Long enough for a leftover delayed call to act; the count of one shows that none brought out
    // a second gun.
    seconds(0.6);
    EXPECT_EQ(activeGuns(sel), 1);
    EXPECT_TRUE(sel->Weapons[1]->activeSelf());
}

TEST_F(WeaponSelectorTest, LadderHidesTheGunAndLeavingItBringsItBack) {
    StaticVariables::_iSelectedWeapon(1);
    weaponselector* sel = makeRig();
    seconds(0.6);
    sel->hideweapons = true;
    seconds(0.3);
    EXPECT_EQ(activeGuns(sel), 0);
    // oldhideweapons follows hideweapons once the change has been handled, in both directions.
    EXPECT_TRUE(sel->oldhideweapons);
    sel->hideweapons = false;
    seconds(0.3);
    EXPECT_EQ(activeGuns(sel), 1);
    EXPECT_FALSE(sel->oldhideweapons);
}

} // namespace
