// Entrances start off screen at every phone aspect, from 4:3 to 21:9: on a wide screen the
// screen animators' x = +-2000 and y = 1000, and the tween handler's 1500 canvas units, fall
// inside the screen for widgets near its far edge.
#include <nlohmann/json.hpp>

#include <map>
#include <string>

#include "tests/ui/anim/UiAnimFixture.h"

#include "platform/data/SceneBuilder.h"
#include "platform/render/Screen.h"
#include "platform/ui/UiSystem.h"

namespace {

// Lays the same page out at several screen sizes and judges by rectangle, not by position, whether
// its widgets wait outside the screen and then arrive. The pointers in named belong to the current
// World and die with its reset().
class OffScreenEntranceTest : public UiAnimTest {
protected:
    void TearDown() override {
        // The screen size is static and outlives the test, so tests that count on 1280 x 720 need
        // it put back.
        gs::Screen::setSize(1280, 720);
        UiAnimTest::TearDown();
    }
    // A page with a widget at each edge, each coming in from the edge it sits at, and a panel
    // that slides in from the right although it rests at the left.
    void load() {
        // The panel is the hard case. With the canvas matched to height, 2520 x 1080 gives a scale
        // of 1080 / 720 = 1.5 and a canvas 1680 units wide. The panel hangs from the left edge and
        // is 400 wide, so at x = 1500 its near side would be at 1300: just past a 1280-unit
        // canvas, but well inside one of 1680.
        auto doc = nlohmann::json::parse(R"({"objects": [
          {"id": 1, "name": "Canvas", "components": [{"type": "Canvas", "fields": {"matchWidthOrHeight": 1.0}}],
           "children": [
            {"id": 2, "name": "Page", "active": false, "components": [
              {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
              {"type": "Settings_TweenUI", "fields": {"MoveObj": [{"ref": 5}], "MoveObj_FromDown": [{"ref": 6}],
                                                      "MoveObj_FromLeft": [{"ref": 3}], "MoveObj_FromRight": [{"ref": 4}]}}],
             "children": [
              {"id": 3, "name": "Left", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
                                                     "anchoredPosition": [200, 0], "sizeDelta": [300, 80]}},
                {"type": "Image"}]},
              {"id": 4, "name": "Right", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [1, 0.5], "anchorMax": [1, 0.5],
                                                     "anchoredPosition": [-200, 0], "sizeDelta": [300, 80]}},
                {"type": "Image"}]},
              {"id": 5, "name": "Top", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1],
                                                     "anchoredPosition": [0, -60], "sizeDelta": [300, 80]}},
                {"type": "Image"}]},
              {"id": 6, "name": "Bottom", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                                                     "anchoredPosition": [0, 60], "sizeDelta": [300, 80]}},
                {"type": "Image"}]},
              {"id": 7, "name": "Panel", "components": [
                {"type": "RectTransform", "fields": {"anchorMin": [0, 0.5], "anchorMax": [0, 0.5],
                                                     "anchoredPosition": [250, 0], "sizeDelta": [400, 300]}},
                {"type": "Image"},
                {"type": "TweenHandler", "fields": {"m_EffectType": "Slide", "m_SlideFrom": "Right", "mf_Time": 0.3}}]}
            ]}]}]})");
        auto res = gs::SceneBuilder::buildScene(doc, "aspects.json");
        ASSERT_TRUE(res.ok) << res.error;
        for (gs::GameObject* g : res.inOrder) named[g->name()] = g;
    }
    // True when the whole rectangle (x, y, width, height in pixels) lies beyond one edge, with
    // half a pixel for rounding. A widget 300 wide at x = -300 ends at 0 and is off screen; at x =
    // -290 it ends at 10 and is not.
    static bool offScreen(gs::GameObject* g) {
        const glm::vec4 r = g->GetComponent<gs::RectTransform>()->screenRect();
        const float w = float(gs::Screen::width()), h = float(gs::Screen::height());
        return r.x + r.z <= 0.5f || r.x >= w - 0.5f || r.y + r.w <= 0.5f || r.y >= h - 0.5f;
    }
    std::map<std::string, gs::GameObject*> named;
};

TEST_F(OffScreenEntranceTest, EveryEdgesWidgetStartsUnseenAtEveryAspect) {
    struct Aspect {
        int w, h;
    };
    // 2400 x 1080 and 3200 x 1440 have the same shape but different pixel counts, so a start fixed
    // in pixels shows up even where the aspect does not change.
    for (Aspect a : {Aspect{1024, 768}, Aspect{1280, 720}, Aspect{2400, 1080}, Aspect{2520, 1080}, Aspect{3200, 1440}}) {
        SCOPED_TRACE(std::to_string(a.w) + "x" + std::to_string(a.h));
        gs::World::get().reset();
        gs::Tween::StopAll();
        gs::Screen::setSize(a.w, a.h);
        named.clear();
        load();
        gs::UiSystem::layout();
        frame();
        named["Page"]->SetActive(true); // the panel hides; the page's entrance comes next frame
        gs::UiSystem::layout();
        EXPECT_TRUE(offScreen(named["Panel"])) << "Panel";
        // The page plays its own entrance, but the handler waits for this call. The panel has to
        // be checked before it, because the slide has no delay set and is under way by the next
        // check.
        named["Panel"]->SendMessage("Call_Anim", {}, false);
        frame();
        gs::UiSystem::layout();
        // The page's first delay is a quarter of a second, so one frame after the tweens are
        // issued these four must still be at their starting places.
        for (const char* n : {"Left", "Right", "Top", "Bottom"}) EXPECT_TRUE(offScreen(named[n])) << n;
        // ... and all of them come in.
        runUntil(now(), 2.0);
        gs::UiSystem::layout();
        for (const char* n : {"Left", "Right", "Top", "Bottom", "Panel"}) EXPECT_FALSE(offScreen(named[n])) << n;
    }
}

} // namespace
