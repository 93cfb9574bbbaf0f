#pragma once
// A level complete feels like one: when the level-complete page opens (and again when its reward
// is doubled), coins burst from the total and fly in an arc into a wallet on the page, whose
// figure counts up with each coin that lands; the wallet pops when the last one arrives, and the
// level-complete fanfare plays. The page's own figures count up as they always did. It sits on
// the HUD and builds its wallet and coins on the page.

#include <vector>

#include "platform/core/Reflection.h"

class LevelCompleteCelebration : public gs::Behaviour {
    GS_COMPONENT(LevelCompleteCelebration, gs::Behaviour)
public:
    int mi_Coins = 12; // coins in one burst
    float mf_FlightSeconds = 0.8f;
    float mf_Stagger = 0.07f;   // between two coins' starts
    float mf_StartDelay = 1.0f; // the total has counted up by then

    void Update() override;

    // The wallet's figure now (what has landed so far), for the page's readers.
    int mi_WalletShown = 0;

private:
    void build();
    void burst(int fromCoins, int toCoins);

    struct Coin {
        gs::Ref<gs::GameObject> obj;
        float start = 0.0f; // seconds after the burst began
        bool landed = false;
    };
    std::vector<Coin> coins_;
    gs::Ref<gs::GameObject> wallet_, walletText_, walletIcon_;
    bool wasOpen_ = false;
    bool built_ = false;
    float clock_ = 0.0f;
    int from_ = 0, to_ = 0, paidSeen_ = 0;
    float popLeft_ = 0.0f;
};
