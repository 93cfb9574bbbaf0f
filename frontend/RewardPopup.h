#pragma once
// The social rewards pop-up: one-time coin rewards for following the game on four social
// pages. A row's button opens its page, pays once and is hidden for good.

#include <array>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Text.h"

class RewardPopup : public gs::Behaviour {
    GS_COMPONENT(RewardPopup, gs::Behaviour)
public:
    // Key names ("true" once done).
    inline static const std::string isFbLiked = "isFBLiked";
    inline static const std::string isSubscribed = "isSubscribed";
    inline static const std::string isInstagramFollowed = "isInstagram";
    inline static const std::string isTwitterFollowed = "isTwitterFollowed";

    gs::Ref<gs::Text> FbLikeText;
    gs::Ref<gs::Text> SubscribeText;
    gs::Ref<gs::Text> instagramText;
    gs::Ref<gs::Text> twitterText;
    gs::Ref<gs::GameObject> fbLikeBtn;
    gs::Ref<gs::GameObject> subscribeBtn;
    gs::Ref<gs::GameObject> instagramBtn;
    gs::Ref<gs::GameObject> twitterBtn;
    std::string FBPageLink;
    std::string YoutubeChannelLink;
    std::string InstaPageLink;
    std::string twitterPageLink;
    std::vector<int> SocialAmounts{500, 500, 500, 500};
    std::vector<gs::Ref<gs::GameObject>> AllBottomBtns;

    void OnEnable() override;
    void Start() override;
    // "FbLike", "Subscribe", "Instagram", "Twitter" and "CloseBtn"; other names do nothing.
    void OnButtonClicked(std::string name);
    void TweenRandomButtons();
};
