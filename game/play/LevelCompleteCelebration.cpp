/*
 * Polls the level-complete page instead of being told about it: Update notices that the page has
 * become active, or that the stored coins have grown while it is open. Wallet and coins are built
 * once, then burst sets the two amounts, the start times and a fresh clock. Coin positions follow
 * from that clock, and the wallet's figure from how many coins have landed. Closing the page only
 * arms the next opening.
 */
#include "game/play/LevelCompleteCelebration.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

#include "game/play/HudBuild.h"
#include "game/play/InGameUIHandler.h"
#include "game/state/StaticVariables.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/SoundManager.h"

GS_REGISTER_COMPONENT(LevelCompleteCelebration)

void LevelCompleteCelebration::Reflect(gs::TypeBuilder<LevelCompleteCelebration>& t) {
    t.field("mi_Coins", &LevelCompleteCelebration::mi_Coins)
        .field("mf_FlightSeconds", &LevelCompleteCelebration::mf_FlightSeconds)
        .field("mf_Stagger", &LevelCompleteCelebration::mf_Stagger)
        .field("mf_StartDelay", &LevelCompleteCelebration::mf_StartDelay)
        .field("mi_WalletShown", &LevelCompleteCelebration::mi_WalletShown);
}

namespace {

// On the page (its middle is the origin): the total's figure, and the wallet above the title.
const glm::vec2 kFrom{140.0f, -10.0f};
const glm::vec2 kWallet{-40.0f, 292.0f};

gs::RectTransform* rectOf(gs::GameObject* g) { return g ? g->GetComponent<gs::RectTransform>() : nullptr; }

} // namespace

void LevelCompleteCelebration::build() {
    InGameUIHandler* hud = InGameUIHandler::_instance.get();
    if (built_ || !hud || !hud->LevelComplete) return;
    built_ = true;
    gs::GameObject* page = hud->LevelComplete;
    const glm::vec2 mid{0.5f, 0.5f};
    wallet_.reset(
        HudBuild::Picture(page, "Wallet", "ui/panel", mid, kWallet + glm::vec2(40, 0), {260, 64}, {1, 1, 1, 0.9f}, true));
    walletIcon_.reset(HudBuild::Picture(wallet_, "Coin", "ui/coin", mid, {-90, 0}, {46, 46}));
    walletText_.reset(HudBuild::Label(wallet_, "Text_Wallet", "", 32, mid, {30, 0}, {180, 50}, {1.0f, 0.85f, 0.2f, 1}));
    for (int i = 0; i < mi_Coins; ++i) {
        gs::GameObject* c = HudBuild::Picture(page, "FlyingCoin_" + std::to_string(i + 1), "ui/coin", mid, kFrom, {40, 40});
        c->SetActive(false);
        // Coins begin as landed, so they stay hidden until burst clears the flag.
        coins_.push_back({gs::Ref<gs::GameObject>(c), 0.0f, true});
    }
}

void LevelCompleteCelebration::burst(int fromCoins, int toCoins) {
    from_ = fromCoins;
    to_ = toCoins;
    clock_ = 0.0f;
    for (std::size_t i = 0; i < coins_.size(); ++i) {
        // With the defaults the twelfth coin leaves at 1.0 + 0.07 * 11 = 1.77 s and lands at 2.57
        // s.
        coins_[i].start = mf_StartDelay + mf_Stagger * float(i);
        coins_[i].landed = false;
    }
}

void LevelCompleteCelebration::Update() {
    InGameUIHandler* hud = InGameUIHandler::_instance.get();
    if (!hud || !hud->LevelComplete) return;
    const bool open = hud->LevelComplete->activeInHierarchy();
    if (!open) {
        wasOpen_ = false;
        return;
    }
    // Must come before burst, which gives start times only to coins that already exist.
    build();
    const int coinsNow = StaticVariables::_iTotalCoins();
    if (!wasOpen_) {
        // the page has just paid: the wallet starts from the coins before, and fills as they land
        wasOpen_ = true;
        paidSeen_ = coinsNow;
        burst(coinsNow - hud->_iTotalReward, coinsNow);
        if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound(sound->Sound_LC);
    } else if (coinsNow > paidSeen_) {
        // paid again (the doubled reward)
        burst(mi_WalletShown, coinsNow);
        // Remembered so that one payment starts one burst. That burst counts on from the figure on
        // show, so the wallet does not jump back.
        paidSeen_ = coinsNow;
    }
    clock_ += gs::Time::deltaTime();

    int landed = 0;
    for (Coin& c : coins_) {
        float t = (clock_ - c.start) / mf_FlightSeconds;
        if (c.landed || t < 0.0f) {
            if (c.landed) ++landed;
            if (!c.landed && c.obj->activeSelf()) c.obj->SetActive(false);
            continue;
        }
        if (t >= 1.0f) {
            c.landed = true;
            ++landed;
            c.obj->SetActive(false);
            popLeft_ = 0.18f;
            continue;
        }
        if (!c.obj->activeSelf()) c.obj->SetActive(true);
        // ease in along an arc that bows up and out, each coin a little differently
        float k = t * t * (3.0f - 2.0f * t);
        // The coin's index, taken from its place in the vector and centred on zero: 12 coins give
        // -6 to 5, a sideways bow of -84 to 70.
        float spread = float(&c - coins_.data()) - float(coins_.size()) * 0.5f;
        glm::vec2 p = glm::mix(kFrom, kWallet + glm::vec2(-90 + 40, 0), k);
        // The sine is zero at both ends, so the bow does not move the start or the landing point.
        p += glm::vec2(spread * 14.0f, 120.0f) * std::sin(k * 3.14159265f);
        rectOf(c.obj)->anchoredPosition(p);
        c.obj->transform()->localScale(glm::vec3(1.0f + 0.4f * std::sin(k * 3.14159265f)));
    }
    const int n = int(coins_.size());
    // Computed afresh from the landed count, so rounding cannot build up: from 100 to 400 with 5
    // of 12 landed shows 225. With no coins the final amount shows at once.
    mi_WalletShown = n > 0 ? from_ + int(std::lround(double(to_ - from_) * landed / n)) : to_;
    if (auto* text = walletText_ ? walletText_->GetComponent<gs::Text>() : nullptr) text->text(std::to_string(mi_WalletShown));
    if (popLeft_ > 0.0f) {
        popLeft_ -= gs::Time::deltaTime();
        float s = 1.0f + 0.25f * std::max(0.0f, popLeft_) / 0.18f;
        if (walletIcon_) walletIcon_->transform()->localScale(glm::vec3(s));
        // Each landing restarts the pop, so the sound waits for the pop that runs out after the
        // last coin.
        if (popLeft_ <= 0.0f && landed == n)
            if (SoundManager* sound = SoundManager::instance.get()) sound->PlayPopupSound();
    }
}
