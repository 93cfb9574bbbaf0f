// Screens that are inactive when their scene loads, as the results pages are: their widgets have
// never been laid out when their entrance issues its first tweens.
#include <nlohmann/json.hpp>

#include "tests/ui/anim/UiAnimFixture.h"

#include "platform/data/SceneBuilder.h"
#include "platform/ui/UiSystem.h"
#include "ui/anim/LC_TweenUI.h"

namespace {

class HiddenScreenSceneTest : public UiAnimTest {
protected:
    void load() {
        auto doc = nlohmann::json::parse(R"({"objects": [
          {"id": 1, "name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"id": 2, "name": "LC_Screen", "active": false, "components": [
              {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
              {"type": "LC_TweenUI", "fields": {"MoveObj": [{"ref": 3}]}}],
             "children": [
              {"id": 3, "name": "Entry", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                                     "anchoredPosition": [0, -200], "sizeDelta": [400, 80]}},
                {"type": "Image"}]}]}]}]})");
        auto res = gs::SceneBuilder::buildScene(doc, "results.json");
        ASSERT_TRUE(res.ok) << res.error;
        for (gs::GameObject* g : res.inOrder) {
            if (g->name() == "LC_Screen") screen = g;
            if (g->name() == "Entry") entry = g;
        }
        ASSERT_TRUE(screen && entry);
    }
    gs::GameObject* screen = nullptr;
    gs::GameObject* entry = nullptr;
};

TEST_F(HiddenScreenSceneTest, ItsEntriesStartOffScreenOnTheFirstOpening) {
    load();
    gs::UiSystem::layout(); // the game lays out every frame; this test has no UI module
    frames(3);
    screen->SetActive(true); // hides itself and schedules its entrance for the next frame
    frame();
    ASSERT_TRUE(screen->activeInHierarchy());
    const double t0 = now();
    // Off screen (y = 1000 above a 720-high screen) through the whole delay of the entrance,
    // layout passes included ...
    while (now() < t0 + 0.14) {
        gs::UiSystem::layout();
        EXPECT_EQ(pos(entry).y, 1000.0f) << "at " << now() - t0 << " s";
        frame();
    }
    // ... then in to where the anchors put it: 200 below the top edge.
    runUntil(t0, 1.0);
    gs::UiSystem::layout();
    EXPECT_NEAR(pos(entry).y, 520.0f, 1e-3f);
    EXPECT_EQ(anchored(entry), glm::vec2(0, -200));
}

} // namespace
