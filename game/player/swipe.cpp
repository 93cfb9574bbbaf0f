/*
 * Drives a level carousel from a scroll bar. Each Update rebuilds the slot positions, glides
 * towards a pressed slot if WhichBtnClicked asked for it, then either follows the finger or pulls
 * the bar to the nearest slot, and finally eases the children's sizes. scroll_pos decides which
 * slot is in view, and barValue is the path to the bar itself.
 */
#include "game/player/swipe.h"

#include <string>

#include "game/state/StaticVariables.h"
#include "platform/app/Input.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Scrollbar.h"

GS_REGISTER_COMPONENT(swipe)

void swipe::Reflect(gs::TypeBuilder<swipe>& t) {
    t.field("scrollbar", &swipe::scrollbar)
        .field("scroll_pos", &swipe::scroll_pos)
        .field("pos", &swipe::pos)
        .field("runIt", &swipe::runIt)
        .field("time", &swipe::time)
        .field("takeTheBtn", &swipe::takeTheBtn)
        .field("btnNumber", &swipe::btnNumber)
        .field("value", &swipe::value)
        .method("WhichBtnClicked", &swipe::WhichBtnClicked);
}

float swipe::barValue() const {
    if (auto* bar = scrollbar ? scrollbar->GetComponent<gs::Scrollbar>() : nullptr) return bar->value();
    return value;
}
void swipe::barValue(float v) {
    value = v;
    if (auto* bar = scrollbar ? scrollbar->GetComponent<gs::Scrollbar>() : nullptr) bar->value(v);
}

void swipe::Update() {
    int n = transform()->childCount();
    // With fewer than two children the spacing 1 / (n - 1) would divide by zero or turn negative.
    if (n < 2) return;
    pos.assign(std::size_t(n), 0.f);
    float distance = 1.f / float(n - 1);
    for (int i = 0; i < n; ++i) pos[std::size_t(i)] = distance * float(i);
    float half = distance / 2.f;
    // Five children lie 0.25 apart, so slot 1 covers 0.125 to 0.375. Both ends are excluded, so a
    // position exactly midway belongs to no slot and nothing snaps that frame.
    auto inWindow = [&](int i) { return scroll_pos < pos[std::size_t(i)] + half && scroll_pos > pos[std::size_t(i)] - half; };
    float dt = gs::Time::deltaTime();

    if (runIt) {
        // btnNumber indexes pos, so the pressed button's parent must not have more children than
        // this carousel.
        for (int i = 0; i < n; ++i)
            if (inWindow(i)) barValue(gs::Mathf::Lerp(barValue(), pos[std::size_t(btnNumber)], dt));
        // Removes the "clicked" marker, so that the next press finds its own button and not this
        // one.
        if (takeTheBtn) takeTheBtn->name(".");
        time += dt;
        if (time > 1.f) {
            time = 0.f;
            runIt = false;
        }
    }
    if (gs::Input::GetMouseButton(0) || gs::Input::touchCount() > 0) {
        // Updated only while held. After release it stays fixed, which keeps the same slot as the
        // target while the bar moves.
        scroll_pos = barValue();
    } else {
        for (int i = 0; i < n; ++i)
            if (inWindow(i)) barValue(gs::Mathf::Lerp(barValue(), pos[std::size_t(i)], 0.1f));
    }
    for (int i = 0; i < n; ++i) {
        if (!inWindow(i)) continue;
        gs::Log::info("game", "Current Selected Level " + std::to_string(i));
        // The enlarged child follows the unlocked level count, not the slot in view: with 3
        // unlocked, child 2 grows towards 1 and the others shrink towards 0.8.
        int big = StaticVariables::m_iUnlockedLevels() - 1;
        if (auto* c = transform()->GetChild(big)) {
            glm::vec3 s = c->localScale();
            c->localScale({gs::Mathf::Lerp(s.x, 1.f, 0.1f), gs::Mathf::Lerp(s.y, 1.f, 0.1f), s.z});
        }
        for (int j = 0; j < n; ++j) {
            if (j == big) continue;
            auto* c = transform()->GetChild(j);
            glm::vec3 s = c->localScale();
            c->localScale({gs::Mathf::Lerp(s.x, 0.8f, 0.1f), gs::Mathf::Lerp(s.y, 0.8f, 0.1f), s.z});
        }
    }
}

void swipe::WhichBtnClicked(gs::Ref<gs::GameObject> btn) {
    if (!btn) return;
    btn->name("clicked");
    int index = 0;
    if (auto* p = btn->transform()->parent()) {
        for (int i = 0; i < p->childCount(); ++i)
            if (p->GetChild(i)->gameObject()->name() == "clicked") {
                index = i;
                break;
            }
    }
    btnNumber = index;
    takeTheBtn = btn;
    time = 0.f;
    int n = transform()->childCount();
    // Set straight to the pressed slot, index 2 of 5 giving 0.5; left at the old slot, the
    // snapping in Update would pull the bar back there.
    scroll_pos = n > 1 ? float(index) / float(n - 1) : 0.f;
    runIt = true;
}
