#include "platform/services/TestAdOverlay.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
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
    t->raycastTarget = false;
    t->color({1, 1, 1, 1});
    return t;
}

GameObject* button(GameObject* parent, const std::string& name, const std::string& text, glm::vec2 anchor,
                   glm::vec2 size, glm::vec2 offset, std::function<void()> onClick) {
    GameObject* g = child(parent, name);
    placeAt(g, anchor, size, offset);
    g->AddComponent<Image>()->color({0.9f, 0.9f, 0.9f, 0.25f});
    g->AddComponent<Button>()->onClick.AddListener(std::move(onClick));
    label(g, name + "Label", text, 28);
    return g;
}

} // namespace

TestAdOverlay::~TestAdOverlay() {
    if (GameObject* r = root_.get()) World::get().Destroy(r);
}

GameObject* TestAdOverlay::root() {
    if (GameObject* r = root_.get()) return r;
    GameObject* r = GameObject::Create("TestAds");
    r->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    r->AddComponent<GraphicRaycaster>();
    World::get().DontDestroyOnLoad(r);
    root_.reset(r);
    banners_.clear();
    return r;
}

void TestAdOverlay::bannerShown(const TestAdBanner& banner) {
    bannerHidden(banner.id);
    GameObject* g = child(root(), "TestAdBanner" + std::to_string(banner.id));
    placeAt(g, anchorFor(banner.position), glm::vec2(banner.width, banner.height) * kCanvasUnitsPerDp);
    g->AddComponent<Image>()->color({0.85f, 0.65f, 0.1f, 1.0f});
    label(g, "TestAdBannerLabel", banner.label, banner.height >= 200 ? 36 : 24)->color({0.1f, 0.1f, 0.1f, 1});
    const int id = banner.id;
    TestAdStage* stage = &stage_;
    g->AddComponent<Button>()->onClick.AddListener([stage, id] { stage->pressBanner(id); });
    banners_[banner.id] = Ref<GameObject>(g);
}

void TestAdOverlay::bannerHidden(int id) {
    auto it = banners_.find(id);
    if (it == banners_.end()) return;
    if (GameObject* g = it->second.get()) World::get().Destroy(g);
    banners_.erase(it);
}

void TestAdOverlay::fullScreenShown(const TestAdFullScreen& ad) {
    fullScreenHidden();
    GameObject* panel = child(root(), "TestAdFullScreen");
    stretch(panel);
    panel->AddComponent<Image>()->color({0.05f, 0.05f, 0.08f, 0.96f});
    label(panel, "TestAdLabel", ad.label, 44);
    TestAdStage* stage = &stage_;
    button(panel, "TestAdLearnMore", "Learn more", {0.5f, 0.0f}, {360, 90}, {0, 60}, [stage] { stage->pressAd(); });
    GameObject* close = button(panel, "TestAdClose", "X", {1.0f, 1.0f}, {96, 96}, {-24, -24}, [stage] { stage->pressClose(); });
    close->SetActive(ad.kind == TestAdKind::Interstitial && ad.closeAvailable);
    close_.reset(close);
    if (ad.kind == TestAdKind::Rewarded) {
        Text* t = label(panel, "TestAdCountdown", "", 32);
        placeAt(t->gameObject(), {0.0f, 1.0f}, {420, 80}, {24, -24});
        countdown_.reset(t->gameObject());
    }
    full_.reset(panel);
    fullScreenUpdated(ad);
}

void TestAdOverlay::fullScreenUpdated(const TestAdFullScreen& ad) {
    if (GameObject* close = close_.get()) {
        const bool show = ad.kind == TestAdKind::Interstitial && ad.closeAvailable;
        if (close->activeSelf() != show) close->SetActive(show);
    }
    if (GameObject* c = countdown_.get())
        if (Text* t = c->GetComponent<Text>())
            t->text("Reward in " + std::to_string(int(std::ceil(ad.countdown))) + " s");
}

void TestAdOverlay::fullScreenHidden() {
    if (GameObject* g = full_.get()) World::get().Destroy(g);
    full_.reset();
    close_.reset();
    countdown_.reset();
}

} // namespace gs
