#pragma once
// Pages built in code for the UI animation tests: widgets with a rect transform, an image and
// optionally a text, on a world that starts empty for every case.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

class UiAnimTest : public ::testing::Test {
protected:
    static constexpr float kDt = 0.01f;

    void SetUp() override {
        gs::World::get().reset();
        gs::Tween::StopAll();
    }
    void TearDown() override {
        gs::Tween::StopAll();
        gs::World::get().reset();
    }

    // An inactive object, so that components added and configured before it is activated hear
    // their first OnEnable with the configuration in place.
    gs::GameObject* page(const std::string& name) {
        gs::GameObject* g = gs::GameObject::Create(name);
        g->SetActive(false);
        return g;
    }
    gs::GameObject* widget(const std::string& name, gs::GameObject* parent, glm::vec2 anchored = {0, 0}, bool withText = false) {
        gs::GameObject* g = gs::GameObject::Create(name);
        if (parent) g->transform()->SetParent(parent->transform(), false);
        auto* rect = g->AddComponent<gs::RectTransform>();
        rect->anchoredPosition(anchored);
        g->AddComponent<gs::Image>();
        if (withText) g->AddComponent<gs::Text>();
        return g;
    }

    static double now() { return gs::World::get().time(); }
    static void frame() { gs::World::get().step(kDt); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Runs frames until `seconds` of game time have passed from `from`.
    static void runUntil(double from, double seconds) {
        while (now() + 1e-6 < from + seconds) frame();
    }

    static glm::vec2 anchored(gs::GameObject* g) { return g->GetComponent<gs::RectTransform>()->anchoredPosition(); }
    static gs::Image* image(gs::GameObject* g) { return g->GetComponent<gs::Image>(); }
    static gs::Text* text(gs::GameObject* g) { return g->GetComponent<gs::Text>(); }
    static glm::vec3 scale(gs::GameObject* g) { return g->transform()->localScale(); }
    static glm::vec3 pos(gs::GameObject* g) { return g->transform()->position(); }
};
