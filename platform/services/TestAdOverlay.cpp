/*
 * Builds the test banners and the full-screen test ad as UI objects under one lazily created root
 * canvas. Showing an ad first removes what it replaces; a full-screen ad then pauses and mutes the
 * game, builds its panel and runs the same update that later refreshes its buttons, countdown and
 * progress bar. Taps go to TestAdStage and change nothing here directly. Hiding the full-screen ad
 * destroys the panel, drops the references into it and gives the game its time scale and volume
 * back.
 */
#include "platform/services/TestAdOverlay.h"

#include <cmath>

#include "platform/audio/AudioListener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/services/TestAdStage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace gs {
namespace {

struct Place {
    glm::vec2 anchor;
};

// Anchors count from the parent's bottom left, so y = 1 is the top edge: TopRight gives {1, 1}.
glm::vec2 anchorFor(AdPosition p) {
    switch (p) {
        case AdPosition::Top: return {0.5f, 1.0f};
        case AdPosition::Bottom: return {0.5f, 0.0f};
        case AdPosition::TopLeft: return {0.0f, 1.0f};
        case AdPosition::TopRight: return {1.0f, 1.0f};
        case AdPosition::BottomLeft: return {0.0f, 0.0f};
        case AdPosition::BottomRight: return {1.0f, 0.0f};
        case AdPosition::Center: return {0.5f, 0.5f};
    }
    // Reached only by a value outside the enum, which is placed like Top.
    return {0.5f, 1.0f};
}

GameObject* child(GameObject* parent, const std::string& name) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent->transform(), false);
    RectTransform::ensure(g);
    return g;
}

// Anchored at one point of the parent, pivot at the same point.
RectTransform* placeAt(GameObject* g, glm::vec2 anchor, glm::vec2 size, glm::vec2 offset = {}) {
    RectTransform* r = RectTransform::ensure(g);
    r->anchorMin(anchor);
    r->anchorMax(anchor);
    // With the pivot on the anchor, an offset moves the object from that corner: {-24, -24} at {1,
    // 1} leaves 24 units to the right and top edges.
    r->pivot(anchor);
    r->sizeDelta(size);
    r->anchoredPosition(offset);
    return r;
}

RectTransform* stretch(GameObject* g) {
    RectTransform* r = RectTransform::ensure(g);
    r->anchorMin({0, 0});
    r->anchorMax({1, 1});
    r->pivot({0.5f, 0.5f});
    // With the anchors on opposite corners, sizeDelta is added to the parent's size, so zero means
    // exactly as large as the parent.
    r->sizeDelta({0, 0});
    r->anchoredPosition({0, 0});
    return r;
}

Text* label(GameObject* parent, const std::string& name, const std::string& text, int size) {
    GameObject* g = child(parent, name);
    stretch(g);
    Text* t = g->AddComponent<Text>();
    t->text(text);
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    // The text takes no raycasts, so a tap on a button's label reaches the button beneath it.
    t->raycastTarget = false;
    t->color({1, 1, 1, 1});
    return t;
}

GameObject* button(GameObject* parent, const std::string& name, const std::string& text, glm::vec2 anchor, glm::vec2 size,
                   glm::vec2 offset, std::function<void()> onClick) {
    GameObject* g = child(parent, name);
    placeAt(g, anchor, size, offset);
    g->AddComponent<Image>()->color({0.9f, 0.9f, 0.9f, 0.25f});
    g->AddComponent<Button>()->onClick.AddListener(std::move(onClick));
    label(g, name + "Label", text, 28);
    return g;
}

} // namespace

TestAdOverlay::~TestAdOverlay() {
    // The game is released first, in case an ad is still up. Banners and panel are descendants of
    // the root, so only the root is destroyed here.
    releaseGame();
    if (GameObject* r = root_.get()) World::get().Destroy(r);
}

GameObject* TestAdOverlay::root() {
    if (GameObject* r = root_.get()) return r;
    GameObject* r = GameObject::Create("TestAds");
    Canvas* canvas = r->AddComponent<Canvas>();
    canvas->sortingOrder = kSortingOrder;
    // Ads are sized in dp, which follow the phone's density: the screen's height, whatever its
    // width (a 21:9 phone draws the banner as large as a 16:9 one of the same height).
    canvas->matchWidthOrHeight = 1.0f;
    r->AddComponent<GraphicRaycaster>();
    World::get().DontDestroyOnLoad(r);
    root_.reset(r);
    // A new root starts without banners; entries left from an earlier root would refer to objects
    // that were under it.
    banners_.clear();
    return r;
}

void TestAdOverlay::holdGame() {
    // A second call must not save again: it would record the zeros set below as the values to
    // restore.
    if (holding_) return;
    holding_ = true;
    heldTimeScale_ = World::get().timeScale();
    heldVolume_ = AudioListener::volume();
    World::get().timeScale(0.0f);
    AudioListener::setVolume(0.0f);
    RenderSystem::setCamerasCovered(true);
    Log::info("ads", "game paused and muted behind the test ad");
}

void TestAdOverlay::releaseGame() {
    // Without a hold there is nothing to restore, and a time scale of 0 that the game set itself
    // stays as it is.
    if (!holding_) return;
    holding_ = false;
    RenderSystem::setCamerasCovered(false);
    // What the game set while the ad was up wins over what it had before.
    if (World::get().timeScale() == 0.0f) World::get().timeScale(heldTimeScale_);
    // Volume and time scale are checked separately: if the game set the volume to 0.5 during the
    // ad, that stays, while a time scale still at 0 is restored.
    if (AudioListener::volume() == 0.0f) AudioListener::setVolume(heldVolume_);
    Log::info("ads", "game resumed after the test ad");
}

void TestAdOverlay::bannerShown(const TestAdBanner& banner) {
    // Showing an id that is already up replaces its strip instead of leaving two.
    bannerHidden(banner.id);
    GameObject* g = child(root(), "TestAdBanner" + std::to_string(banner.id));
    // A 320x50 dp banner becomes 640x100 canvas units.
    placeAt(g, anchorFor(banner.position), glm::vec2(banner.width, banner.height) * kCanvasUnitsPerDp);
    g->AddComponent<Image>()->color({0.96f, 0.96f, 0.94f, 1.0f});
    // A thin frame and a badge, as ad networks draw around their test creatives.
    GameObject* inner = child(g, "TestAdBannerCreative");
    RectTransform* ir = stretch(inner);
    // Centred and 8 units smaller each way, which leaves a 4-unit frame of the strip's own colour
    // on every side.
    ir->sizeDelta({-8, -8});
    inner->AddComponent<Image>()->color(banner.network == "ironSource" ? glm::vec4(0.33f, 0.18f, 0.55f, 1.0f)
                                                                       : glm::vec4(0.10f, 0.38f, 0.80f, 1.0f));
    label(inner, "TestAdBannerLabel", banner.label, banner.height >= 200 ? 36 : 24);
    GameObject* badge = child(g, "TestAdBannerBadge");
    placeAt(badge, {0.0f, 1.0f}, {56, 26}, {4, -4});
    badge->AddComponent<Image>()->color({0.98f, 0.78f, 0.10f, 1.0f});
    label(badge, "TestAdBannerBadgeLabel", "Ad", 18)->color({0.1f, 0.1f, 0.1f, 1});
    const int id = banner.id;
    // The listener keeps the stage pointer and a copied id, as `banner` is only a reference for
    // this call. The stage must outlive the button.
    TestAdStage* stage = &stage_;
    g->AddComponent<Button>()->onClick.AddListener([stage, id] { stage->pressBanner(id); });
    banners_[banner.id] = Ref<GameObject>(g);
}

void TestAdOverlay::bannerHidden(int id) {
    auto it = banners_.find(id);
    // An unknown id is ignored, which lets bannerShown call this for a banner shown for the first
    // time.
    if (it == banners_.end()) return;
    if (GameObject* g = it->second.get()) World::get().Destroy(g);
    banners_.erase(it);
}

void TestAdOverlay::fullScreenShown(const TestAdFullScreen& ad) {
    // Must come before holdGame: it restores the game's own values if an ad was still up, and
    // holdGame then saves those.
    fullScreenHidden();
    holdGame();
    GameObject* panel = child(root(), "TestAdFullScreen");
    stretch(panel);
    panel->AddComponent<Image>()->color({0.03f, 0.03f, 0.05f, 1.0f}); // covers the game, as a real ad does

    // The creative: a coloured card in the middle, as a real ad would show its picture.
    const bool iron = ad.network == "ironSource";
    GameObject* card = child(panel, "TestAdCreative");
    placeAt(card, {0.5f, 0.5f}, {900, 420}, {0, 30});
    card->AddComponent<Image>()->color(iron ? glm::vec4(0.33f, 0.18f, 0.55f, 1.0f) : glm::vec4(0.10f, 0.38f, 0.80f, 1.0f));
    Text* title = label(card, "TestAdLabel", ad.label, 44);
    // Replaces the full stretch that label() gave the text, so that two lines fit on the card: the
    // title spans -10 to 110 around the centre, the note below -70 to -10.
    placeAt(title->gameObject(), {0.5f, 0.5f}, {880, 120}, {0, 50});
    Text* sub = label(card, "TestAdNote",
                      ad.kind == TestAdKind::Rewarded ? "Watch to the end to earn your reward"
                                                      : "This is where the ad would interrupt the game",
                      26);
    placeAt(sub->gameObject(), {0.5f, 0.5f}, {880, 60}, {0, -40});
    sub->color({0.85f, 0.88f, 0.95f, 1.0f});
    GameObject* badge = child(card, "TestAdBadge");
    placeAt(badge, {0.0f, 1.0f}, {150, 44}, {16, -16});
    badge->AddComponent<Image>()->color({0.98f, 0.78f, 0.10f, 1.0f});
    label(badge, "TestAdBadgeLabel", "Test ad", 24)->color({0.1f, 0.1f, 0.1f, 1});

    TestAdStage* stage = &stage_;
    GameObject* learn =
        button(panel, "TestAdLearnMore", "Learn more", {0.5f, 0.0f}, {360, 90}, {0, 60}, [stage] { stage->pressAd(); });
    learn->GetComponent<Image>()->color({0.20f, 0.65f, 0.30f, 1.0f});
    GameObject* close = button(panel, "TestAdClose", "X", {1.0f, 1.0f}, {96, 96}, {-24, -24}, [stage] { stage->pressClose(); });
    close->SetActive(ad.closeAvailable);
    close_.reset(close);
    // Only a rewarded ad fills countdown_, skip_ and progress_. For an interstitial they stay
    // empty after the reset above, and fullScreenUpdated passes over them.
    if (ad.kind == TestAdKind::Rewarded) {
        Text* t = label(panel, "TestAdCountdown", "", 32);
        placeAt(t->gameObject(), {0.0f, 1.0f}, {420, 80}, {24, -24});
        t->alignment = TextAnchor::MiddleLeft;
        countdown_.reset(t->gameObject());
        GameObject* skip =
            button(panel, "TestAdSkip", "Skip", {1.0f, 1.0f}, {200, 80}, {-24, -32}, [stage] { stage->pressSkip(); });
        skip_.reset(skip);
        GameObject* bar = child(panel, "TestAdProgress");
        // The "Learn more" button reaches from 60 to 150 units above the bottom edge, so the bar
        // at 170 clears it by 20.
        placeAt(bar, {0.5f, 0.0f}, {900, 14}, {0, 170});
        bar->AddComponent<Image>()->color({1, 1, 1, 0.2f});
        GameObject* fill = child(bar, "TestAdProgressFill");
        // The fill covers the whole bar; fillAmount alone decides how much of it is drawn, from
        // the left.
        stretch(fill);
        Image* fi = fill->AddComponent<Image>();
        fi->color({0.98f, 0.78f, 0.10f, 1.0f});
        fi->imageType = ImageType::Filled;
        fi->fillMethod = FillMethod::Horizontal;
        fi->fillOrigin = Image::Left;
        fi->fillAmount(0.0f);
        progress_.reset(fill);
    }
    full_.reset(panel);
    // Sets the first countdown text and button states from `ad`, so the panel does not wait for
    // the next update.
    fullScreenUpdated(ad);
}

void TestAdOverlay::fullScreenUpdated(const TestAdFullScreen& ad) {
    if (GameObject* close = close_.get())
        if (close->activeSelf() != ad.closeAvailable) close->SetActive(ad.closeAvailable);
    // The skip button should be active exactly while the reward is not earned, so equal flags mean
    // it has to be switched.
    if (GameObject* skip = skip_.get())
        if (skip->activeSelf() == ad.rewardEarned) skip->SetActive(!ad.rewardEarned);
    // Rounded up, so 4.2 seconds left reads "Reward in 5 s" and 0 appears only once no time is
    // left.
    if (GameObject* c = countdown_.get())
        if (Text* t = c->GetComponent<Text>())
            t->text(ad.rewardEarned ? std::string("Reward earned")
                                    : "Reward in " + std::to_string(int(std::ceil(ad.countdown))) + " s");
    // The share already watched: a duration of 5 with 2 seconds left gives 0.6. A duration of 0
    // shows a full bar and avoids the division.
    if (GameObject* p = progress_.get())
        if (Image* i = p->GetComponent<Image>())
            i->fillAmount(ad.duration > 0.0 ? float(1.0 - ad.countdown / ad.duration) : 1.0f);
}

void TestAdOverlay::fullScreenHidden() {
    // Also runs with no ad up, as fullScreenShown calls it first; then the references are already
    // empty and releaseGame returns at once.
    if (GameObject* g = full_.get()) World::get().Destroy(g);
    full_.reset();
    close_.reset();
    countdown_.reset();
    skip_.reset();
    progress_.reset();
    releaseGame();
}

} // namespace gs
