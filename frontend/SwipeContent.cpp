#include "frontend/SwipeContent.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

#include "frontend/LevelIcon.h"
#include "frontend/LevelSelectionHandler.h"
#include "game/state/StaticVariables.h"
#include "platform/core/Transform.h"
#include "platform/ui/RectTransform.h"

GS_REGISTER_COMPONENT(SwipeContent)

void SwipeContent::Reflect(gs::TypeBuilder<SwipeContent>& t) {
    t.field("scrollbar", &SwipeContent::scrollbar)
        .field("pos", &SwipeContent::pos)
        .field("distance", &SwipeContent::distance)
        .field("scroll_pos", &SwipeContent::scroll_pos)
        .field("scrollRect", &SwipeContent::scrollRect)
        .field("settle", &SwipeContent::settle);
}

void SwipeContent::layOut() {
    const int c = int(transform()->children().size());
    pos.assign(std::size_t(std::max(c, 0)), 0.f);
    // A strip of one icon has nothing to spread; the single icon sits at 0.
    distance = c > 1 ? 1.f / float(c - 1) : 1.f;
    for (int i = 0; i < c; ++i) pos[std::size_t(i)] = distance * float(i);
}

void SwipeContent::Start() {
    layOut();
    const int u = std::min(LevelSelectionHandler::clampedUnlockedLevels(), int(pos.size()));
    if (scrollbar)
        for (int i = 0; i < u; ++i) scrollbar->value(pos[std::size_t(i)]);
    if (scrollbar) opening_ = scrollbar->value();
    openingFrames_ = kOpeningFrames;
}

// Puts the strip where a scroll value shows it (the scroll view's own bounds are not known
// until it has laid the strip out once).
void SwipeContent::placeContent(float value) {
    auto* content = GetComponent<gs::RectTransform>();
    gs::RectTransform* view = scrollRect ? scrollRect->viewport.get() : nullptr;
    if (!content || !view) return;
    const float hidden = content->rect().z - view->rect().z;
    if (hidden <= 0.f) return;
    glm::vec2 p = content->anchoredPosition();
    p.x = -value * hidden;
    content->anchoredPosition(p);
}

void SwipeContent::MoveToLevel(int levelNum) {
    const auto& children = transform()->children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        auto* icon = children[i]->gameObject()->GetComponent<LevelIcon>();
        if (!icon || icon->levelNum != levelNum) continue;
        target_ = int(i);
        targetLevel_ = levelNum;
        return;
    }
}

void SwipeContent::Update() {
    layOut();
    if (!scrollbar) return;
    if (target_ >= int(pos.size()) || (scrollRect && scrollRect->isDragging())) target_ = -1;
    // The scroll view takes the bar's value as a move only once it has placed its content (after
    // its first frame): until then the opening value is given again.
    if (openingFrames_ > 0) {
        --openingFrames_;
        if (std::abs(scrollbar->value() - opening_) > 1e-4f) {
            scrollbar->value(opening_);
            placeContent(opening_);
        }
    }
    const auto& children = transform()->children();
    int chosen = -1;
    for (std::size_t i = 0; i < pos.size(); ++i) {
        scroll_pos = scrollbar->value();
        if (!(scroll_pos < pos[i] + distance / 2 && scroll_pos > pos[i] - distance / 2)) continue;
        chosen = int(i);
        gs::Transform* t = children[i];
        glm::vec3 s = t->localScale();
        glm::vec2 xy = glm::mix(glm::vec2(s.x, s.y), glm::vec2(kCentredScale), kFollow);
        t->localScale({xy.x, xy.y, s.z});
        if (auto* icon = t->gameObject()->GetComponent<LevelIcon>(); icon && LevelSelectionHandler::_instance) {
            // On its way to a chosen level the strip passes others: the chosen one stays shown.
            LevelSelectionHandler::_instance->_iLevelID = target_ >= 0 ? targetLevel_ : icon->levelNum;
            LevelSelectionHandler::_instance->Check_LevelProperties();
        }
        for (std::size_t j = 0; j < children.size(); ++j) {
            if (j == i) continue;
            gs::Transform* o = children[j];
            glm::vec3 os = o->localScale();
            glm::vec2 oxy = glm::mix(glm::vec2(os.x, os.y), glm::vec2(kOtherScale), kFollow);
            o->localScale({oxy.x, oxy.y, os.z});
        }
    }
    if (target_ >= 0) {
        // Travel to the level a step or a tap chose, a share of the way each frame.
        const float v = scrollbar->value(), to = pos[std::size_t(target_)];
        if (scrollRect) scrollRect->velocity = glm::vec2(0.f);
        if (std::abs(v - to) > 0.0005f) {
            scrollbar->value(v + (to - v) * kTravel);
        } else {
            scrollbar->value(to);
            target_ = -1;
        }
        return;
    }
    // Settle on the chosen icon once nothing drags or coasts the strip.
    if (chosen >= 0 && scrollRect && !scrollRect->isDragging() && glm::length(scrollRect->velocity) < 30.f) {
        const float v = scrollbar->value(), target = pos[std::size_t(chosen)];
        if (std::abs(v - target) > 0.0005f) scrollbar->value(v + (target - v) * settle);
    }
}
