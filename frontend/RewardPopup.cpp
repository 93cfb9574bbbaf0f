/*
 * Runs a pop-up of four one-time coin rewards, each tied to a link. One table, kRows, joins a
 * row's button name to its caption, button object, link and stored key. Start and OnButtonClicked
 * both walk it by index, so its order must match that of SocialAmounts. Start fills the captions
 * and hides rows already done; a press opens the link, stores "true" under the row's key, adds the
 * coins and hides the button.
 */
#include "frontend/RewardPopup.h"

#include "game/state/StaticVariables.h"
#include "platform/core/Random.h"
#include "platform/services/Links.h"
#include "platform/store/Prefs.h"
#include "platform/tween/Tween.h"
#include "shell/SoundManager.h"

GS_REGISTER_COMPONENT(RewardPopup)

void RewardPopup::Reflect(gs::TypeBuilder<RewardPopup>& t) {
    using R = RewardPopup;
    t.field("FbLikeText", &R::FbLikeText)
        .field("SubscribeText", &R::SubscribeText)
        .field("instagramText", &R::instagramText)
        .field("twitterText", &R::twitterText)
        .field("fbLikeBtn", &R::fbLikeBtn)
        .field("subscribeBtn", &R::subscribeBtn)
        .field("instagramBtn", &R::instagramBtn)
        .field("twitterBtn", &R::twitterBtn)
        .field("FBPageLink", &R::FBPageLink)
        .field("YoutubeChannelLink", &R::YoutubeChannelLink)
        .field("InstaPageLink", &R::InstaPageLink)
        .field("twitterPageLink", &R::twitterPageLink)
        .field("SocialAmounts", &R::SocialAmounts)
        .field("AllBottomBtns", &R::AllBottomBtns)
        .method("OnButtonClicked", &R::OnButtonClicked)
        .method("TweenRandomButtons", &R::TweenRandomButtons);
}

namespace {
// The fields are held as pointers to members, so one constant table serves whichever pop-up
// applies it with this->*. The key is a pointer to the class's static string, not a copy.
struct Row {
    const char* button;
    gs::Ref<gs::Text> RewardPopup::*caption;
    gs::Ref<gs::GameObject> RewardPopup::*btn;
    std::string RewardPopup::*link;
    const std::string* key;
};
const Row kRows[] = {
    {"FbLike", &RewardPopup::FbLikeText, &RewardPopup::fbLikeBtn, &RewardPopup::FBPageLink, &RewardPopup::isFbLiked},
    {"Subscribe", &RewardPopup::SubscribeText, &RewardPopup::subscribeBtn, &RewardPopup::YoutubeChannelLink,
     &RewardPopup::isSubscribed},
    {"Instagram", &RewardPopup::instagramText, &RewardPopup::instagramBtn, &RewardPopup::InstaPageLink,
     &RewardPopup::isInstagramFollowed},
    {"Twitter", &RewardPopup::twitterText, &RewardPopup::twitterBtn, &RewardPopup::twitterPageLink,
     &RewardPopup::isTwitterFollowed},
};
} // namespace

void RewardPopup::OnEnable() {
    if (SoundManager::instance) SoundManager::instance->PlaySound(SoundManager::instance->Sound_Popup);
}

void RewardPopup::Start() {
    for (std::size_t i = 0; i < 4; ++i) {
        const Row& r = kRows[i];
        // SocialAmounts is a reflected field and may hold fewer than four entries, so the index is
        // checked first; a row without an amount keeps the caption it had.
        if (auto& c = this->*r.caption; c && i < SocialAmounts.size()) c->text(std::to_string(SocialAmounts[i]));
    }
    Invoke("TweenRandomButtons", 1.f);
    for (const Row& r : kRows)
        if (auto& b = this->*r.btn; b && gs::Prefs::GetString(*r.key) == "true") b->SetActive(false);
}

void RewardPopup::OnButtonClicked(std::string name) {
    if (name == "CloseBtn") {
        gameObject()->SetActive(false);
        return;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const Row& r = kRows[i];
        if (name != r.button) continue;
        // Paid once per installation, even if a press reaches a button already done.
        if (gs::Prefs::GetString(*r.key) == "true") return;
        gs::Links::open(this->*r.link);
        // This stored mark, not the hidden button, is what stops a second payment; Start also
        // reads it to hide the row next time.
        gs::Prefs::SetString(*r.key, "true");
        if (i < SocialAmounts.size())
            StaticVariables::_iTotalCoins(StaticVariables::SaturatingAdd(StaticVariables::_iTotalCoins(), SocialAmounts[i]));
        if (auto& b = this->*r.btn) b->SetActive(false);
        return;
    }
}

void RewardPopup::TweenRandomButtons() {
    // With an empty list the pick below would index an element that does not exist.
    if (AllBottomBtns.empty()) return;
    auto& b = AllBottomBtns[std::size_t(gs::Random::Range(0, int(AllBottomBtns.size())))];
    // Only x and y are scaled, to 1.08; z keeps the button's own value.
    if (b)
        gs::Tween::ScaleTo(b.get(), {1.08f, 1.08f, b->transform()->localScale().z},
                           {.time = 0.25f, .looptype = gs::LoopType::loop});
}
