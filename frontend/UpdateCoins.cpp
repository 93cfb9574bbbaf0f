/*
 * Rewrites the text on its own object each frame from the stored coin or gold total, so a change
 * of balance needs no notification.
 */
#include "frontend/UpdateCoins.h"

#include "game/state/StaticVariables.h"

GS_REGISTER_COMPONENT(UpdateCoins)

void UpdateCoins::Reflect(gs::TypeBuilder<UpdateCoins>& t) {
    t.field("Text_Coins", &UpdateCoins::Text_Coins).field("_isCash", &UpdateCoins::_isCash);
}

void UpdateCoins::Start() { Text_Coins = GetComponent<gs::Text>(); }

void UpdateCoins::Update() {
    if (Text_Coins) Text_Coins->text(std::to_string(_isCash ? StaticVariables::_iTotalCoins() : StaticVariables::_iTotalGold()));
}
