/*
 * Launches a rocket object for each shot and shows or hides the one on the launcher to match the
 * ammunition. shoot() spends the round, alerts the level's enemies, spawns the rocket, then plays
 * the flash, sound, animation and recoil. onFireHeld() sets the launcher's rocket from the round
 * count.
 */
#include "game/weapons/RPG.h"

#include "game/play/GameManager.h"
#include "game/play/LevelInfo.h"
#include "game/player/playercontroller.h"
#include "game/weapons/WeaponKit.h"
#include "game/weapons/raycastfire.h"
#include "game/weapons/rocket.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/data/Templates.h"

GS_REGISTER_COMPONENT(RPG)

void RPG::Reflect(gs::TypeBuilder<RPG>& t) {
    t.field("rocketTemplate", &RPG::rocketTemplate).field("loadedRocket", &RPG::loadedRocket);
}

RPG::RPG() {
    // One rocket per load, so each shot empties the clip.
    clipSize = currentammo = 1;
    ammo = 8;
    fireRate = 1.f;
    reloadTime = 2.6f;
    damage = 101.f;
    automatic = false;
    inaccuracy = 0.01f;
    aimInaccuracy = 0.f;
    recoil = 5.f;
    kickBack = 0.12f;
    aimFOV = 50.f;
    weaponaimFOV = 25.f;
}

void RPG::shoot() {
    // The count is not checked here, so a round must be loaded before the call.
    --currentammo;
    // A launch is as loud as a shot: the wave hears it.
    if (auto* gm = GameManager::_instance.get())
        if (gm->scr_LevelInfo) gm->scr_LevelInfo->Set_AlertEnimies();
    gs::Transform* from = rayfirer ? rayfirer.get() : transform();
    // Starts the rocket 0.8 units ahead of the firing point, along its forward direction.
    glm::vec3 pos = from->position() + from->forward() * 0.8f;
    if (gs::Templates::Exists(rocketTemplate)) {
        gs::Templates::Instantiate(rocketTemplate, pos, from->rotation());
    } else {
        // Without the template, a bare object with the rocket component stands in, so a launch
        // still happens.
        auto* r = gs::GameObject::Create("Rocket");
        r->transform()->position(pos);
        r->transform()->rotation(from->rotation());
        r->AddComponent<rocket>();
    }
    if (loadedRocket && loadedRocket->gameObject()) loadedRocket->gameObject()->SetActive(false);
    showMuzzle();
    weaponkit::playOnce(fireAudioSource.get(), fireSound, 1.f);
    weaponkit::play(anim_.get(), fireAnim);
    kick_ = kickBack;
    if (controller_ && controller_->recoilCamera && controller_->recoilCamera->gameObject())
        controller_->recoilCamera->gameObject()->SendMessage("dorecoil", recoil, false);
}

void RPG::onFireHeld(bool) {
    // Reads the count rather than the held flag, so the rocket reappears once a reload has
    // refilled the clip.
    if (loadedRocket && loadedRocket->gameObject()) loadedRocket->gameObject()->SetActive(currentammo > 0);
}
