/*
 * Spawns zombies batch by batch and shows the kill count it is given. Set_SurvivalModeProperties
 * fills mlist_Zombies, RemoveZombie takes the dead out, and Check_ZombieCount starts the next
 * batch when the list is empty. A dead zombie therefore has to leave the list, or be destroyed,
 * before the check, or the next batch does not start.
 */
#include "game/play/SurvivalMode.h"

#include "game/play/HudWidgets.h"
#include "game/play/InGameUIHandler.h"
#include "game/zombies/ZombieBehavior.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/data/Templates.h"
#include "platform/services/Localisation.h"

GS_REGISTER_COMPONENT(SurvivalMode)

namespace {
constexpr int kKilledCountWord = 220; // "Killed Count"
}

void SurvivalMode::Reflect(gs::TypeBuilder<SurvivalMode>& t) {
    t.field("_iZombieCount", &SurvivalMode::_iZombieCount)
        .field("mlist_Zombies", &SurvivalMode::mlist_Zombies)
        .field("survialZombiePosObj", &SurvivalMode::survialZombiePosObj)
        .field("ZombiePos", &SurvivalMode::ZombiePos)
        .field("_iKilledCount", &SurvivalMode::_iKilledCount)
        .method("Set_SurvivalModeProperties", &SurvivalMode::Set_SurvivalModeProperties)
        .method("Check_ZombieCount", &SurvivalMode::Check_ZombieCount)
        .method("Show_KilledCount", &SurvivalMode::Show_KilledCount);
}

void SurvivalMode::Awake() { _instance.reset(this); }

void SurvivalMode::Set_SurvivalModeProperties() {
    // Each batch uses up points from this list, so it is refilled from the children of
    // survialZombiePosObj every time.
    ZombiePos.clear();
    if (survialZombiePosObj)
        for (gs::Transform* point : survialZombiePosObj->transform()->children()) ZombiePos.emplace_back(point->gameObject());
    for (int i = 0; i < _iZombieCount; ++i) {
        // Too few points make a smaller batch: 3 points with a count of 5 give 3 zombies.
        if (ZombiePos.empty()) {
            gs::Log::warning("SurvivalMode", "---- Fewer spawn points than zombies per batch");
            break;
        }
        // The upper bound is exclusive, as the index draw below relies on, so the names run from
        // Zombie_1 to Zombie_7.
        std::string name = "Zombie_" + std::to_string(gs::Random::Range(1, 8));
        int k = gs::Random::Range(0, int(ZombiePos.size()));
        glm::vec3 at = ZombiePos[k]->transform()->position();
        // Taking the point out keeps two zombies of a batch from sharing it.
        ZombiePos.erase(ZombiePos.begin() + k);
        gs::GameObject* made = gs::Templates::Instantiate(name, at, glm::quat(1, 0, 0, 0));
        ZombieBehavior* zombie = made ? made->GetComponentInChildren<ZombieBehavior>(true) : nullptr;
        // A failed spawn still uses up its turn and its point, so the batch comes out one short.
        // If all fail, the list stays empty and the next check tries again.
        if (!zombie) {
            gs::Log::warning("SurvivalMode", "---- No zombie from template " + name);
            continue;
        }
        mlist_Zombies.emplace_back(zombie);
        zombie->mb_RespondinStart = true;
    }
}

void SurvivalMode::Start() { Show_KilledCount(_iKilledCount); }

void SurvivalMode::Show_KilledCount(int kills) {
    _iKilledCount = kills;
    if (InGameUIHandler* hud = InGameUIHandler::_instance.get())
        HudWidgets::SetText(hud->Text_KilledCount,
                            gs::Localisation::instance().text(kKilledCountWord) + " : " + std::to_string(kills));
}

void SurvivalMode::Check_ZombieCount() {
    // References to destroyed zombies read as empty but still take up entries, which would hold
    // back the next batch.
    std::erase_if(mlist_Zombies, [](const gs::Ref<ZombieBehavior>& z) { return !z; });
    if (mlist_Zombies.empty()) Set_SurvivalModeProperties();
}

// Starts no batch itself; that waits for Check_ZombieCount.
void SurvivalMode::RemoveZombie(ZombieBehavior* zombie) {
    std::erase_if(mlist_Zombies, [zombie](const gs::Ref<ZombieBehavior>& z) { return !z || z.get() == zombie; });
}
