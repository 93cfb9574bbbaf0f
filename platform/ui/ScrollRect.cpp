/*
 * Moves a content rectangle behind a view, by finger, by inertia or by linked scroll bars. The
 * drag handlers place the content directly, while LateUpdate applies bar changes, springs back or
 * glides, measures the drag's speed and finally writes the result back to the bars. Both paths use
 * bounds and outOfBounds to find the ends and setContentPosition to move, which leaves a disabled
 * axis where it is. OnDrag does nothing until OnBeginDrag has recorded its starting points.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"

namespace gs {

GS_REGISTER_COMPONENT(ScrollRect)

void ScrollRect::Reflect(TypeBuilder<ScrollRect>& t) {
    // Getter and setter share one name, so the casts below are needed to pick the overload.
    t.field("content", &ScrollRect::content)
        .field("viewport", &ScrollRect::viewport)
        .field("horizontal", &ScrollRect::horizontal)
        .field("vertical", &ScrollRect::vertical)
        .field("movementType", &ScrollRect::movementType)
        .field("elasticity", &ScrollRect::elasticity)
        .field("inertia", &ScrollRect::inertia)
        .field("decelerationRate", &ScrollRect::decelerationRate)
        .field("horizontalScrollbar", &ScrollRect::horizontalScrollbar)
        .field("verticalScrollbar", &ScrollRect::verticalScrollbar)
        .property("horizontalNormalizedPosition",
                  static_cast<float (ScrollRect::*)() const>(&ScrollRect::horizontalNormalizedPosition),
                  static_cast<void (ScrollRect::*)(float)>(&ScrollRect::horizontalNormalizedPosition))
        .property("verticalNormalizedPosition",
                  static_cast<float (ScrollRect::*)() const>(&ScrollRect::verticalNormalizedPosition),
                  static_cast<void (ScrollRect::*)(float)>(&ScrollRect::verticalNormalizedPosition));
}

RectTransform* ScrollRect::view() const {
    if (viewport) return viewport.get();
    return RectTransform::of(gameObject());
}

// Gives both boxes in the view's local space, so they can be compared directly; the content's
// corners are converted one by one and boxed again, which also covers scaled or rotated content.
// Without content or a view the two boxes are equal, so nothing counts as hidden or out of bounds.
void ScrollRect::bounds(glm::vec2& cmin, glm::vec2& cmax, glm::vec2& vmin, glm::vec2& vmax) const {
    RectTransform* v = view();
    RectTransform* c = content.get();
    glm::vec4 vr = v ? v->rect() : glm::vec4(0.0f);
    vmin = {vr.x, vr.y};
    vmax = {vr.x + vr.z, vr.y + vr.w};
    if (!c || !v) {
        cmin = vmin;
        cmax = vmax;
        return;
    }
    glm::vec3 corners[4];
    c->GetWorldCorners(corners);
    cmin = glm::vec2(1e30f);
    cmax = glm::vec2(-1e30f);
    for (auto& w : corners) {
        glm::vec2 l = v->ScreenToLocal(glm::vec2(w));
        cmin = glm::min(cmin, l);
        cmax = glm::max(cmax, l);
    }
    // Content smaller than the view counts as filling it from its start.
    for (int k = 0; k < 2; ++k)
        if (cmax[k] - cmin[k] < vmax[k] - vmin[k]) cmax[k] = cmin[k] + (vmax[k] - vmin[k]);
}

// The correction to add after moving the content by `delta`, 0 on an axis that is within its ends
// or disabled. With the view at 0..100 and the content at 0..300, a delta of 20 opens a gap at the
// start and gives -20; a delta of -250 puts the far end at 50 and gives 50.
glm::vec2 ScrollRect::outOfBounds(const glm::vec2& delta) const {
    glm::vec2 cmin, cmax, vmin, vmax;
    bounds(cmin, cmax, vmin, vmax);
    glm::vec2 off(0.0f);
    for (int k = 0; k < 2; ++k) {
        if (k == 0 ? !horizontal : !vertical) continue;
        float lo = cmin[k] + delta[k], hi = cmax[k] + delta[k];
        float minOff = vmin[k] - lo, maxOff = vmax[k] - hi;
        if (minOff < -0.001f)
            off[k] = minOff;
        else if (maxOff > 0.001f)
            off[k] = maxOff;
    }
    return off;
}

// The share of the hidden length that lies before the view: content 300 long in a view of 100
// hides 200, and a content start 50 before the view's gives 0.25. Past an end the result leaves
// 0..1. The early return avoids dividing by zero when nothing is hidden.
float ScrollRect::normalized(int k) const {
    glm::vec2 cmin, cmax, vmin, vmax;
    bounds(cmin, cmax, vmin, vmax);
    float hidden = (cmax[k] - cmin[k]) - (vmax[k] - vmin[k]);
    if (hidden <= 1e-4f) return vmin[k] > cmin[k] + 1e-4f ? 1.0f : 0.0f;
    return (vmin[k] - cmin[k]) / hidden;
}

void ScrollRect::setNormalized(int k, float v) {
    RectTransform* c = content.get();
    if (!c) return;
    glm::vec2 cmin, cmax, vmin, vmax;
    bounds(cmin, cmax, vmin, vmax);
    float hidden = (cmax[k] - cmin[k]) - (vmax[k] - vmin[k]);
    if (hidden <= 1e-4f) return;
    // The inverse of normalized: with 200 hidden, 0.25 wants the content's start 50 before the
    // view's. The anchored position then shifts by the difference from where that start is now.
    float wantMin = vmin[k] - v * hidden;
    glm::vec2 p = c->anchoredPosition();
    p[k] += wantMin - cmin[k];
    setContentPosition(p);
}

void ScrollRect::setContentPosition(glm::vec2 p) {
    RectTransform* c = content.get();
    if (!c) return;
    glm::vec2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p != cur) c->anchoredPosition(p);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { velocity = glm::vec2(0.0f); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !content) return;
    RectTransform* v = view();
    if (!v) return;
    // From where the finger went down, so the content stays under it past the drag threshold.
    pointerStart_ = v->ScreenToLocal(e.pressPosition);
    contentStart_ = content->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!dragging_ || !content) return;
    RectTransform* v = view();
    glm::vec2 now = v->ScreenToLocal(e.position);
    // Worked out from the start of the drag rather than from the last event, so the resistance
    // added below does not build up from one event to the next.
    glm::vec2 pos = contentStart_ + (now - pointerStart_);
    glm::vec2 off = outOfBounds(pos - content->anchoredPosition());
    if (movementType == ScrollMovementType::Clamped) {
        pos += off;
    } else if (movementType == ScrollMovementType::Elastic) {
        // Past an end the content follows the finger less and less.
        glm::vec2 cmin, cmax, vmin, vmax;
        bounds(cmin, cmax, vmin, vmax);
        for (int k = 0; k < 2; ++k) {
            if (off[k] == 0.0f) continue;
            float viewSize = std::max(1.0f, vmax[k] - vmin[k]);
            float over = -off[k];
            // The overshoot shown approaches the view's size but never reaches it. In a view of
            // 100, a finger 100 past the end gives (1 - 1 / 1.55) * 100, about 35. Adding off[k]
            // first brings the content back to its end, and `rubber` is then counted from there.
            float rubber = (1.0f - 1.0f / (std::abs(over) * 0.55f / viewSize + 1.0f)) * viewSize * (over < 0 ? -1.0f : 1.0f);
            pos[k] += off[k] + rubber;
        }
    }
    setContentPosition(pos);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnDisable() {
    // A drag cut short by disabling must not resume: later OnDrag calls are ignored until a new
    // OnBeginDrag.
    dragging_ = false;
    velocity = glm::vec2(0.0f);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    // A scroll bar moved from outside (a finger on it, or game code) moves the content.
    Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
    // barValue_ is what syncScrollbars last left in the bar, so a difference means someone else
    // moved it. It starts at -1, which keeps a bar's initial value from moving the content before
    // the first sync. The velocity is cleared so that a glide does not carry the content away from
    // the bar's position.
    for (int k = 0; k < 2; ++k)
        if (bars[k] && !dragging_ && barValue_[k] >= 0.0f && std::abs(bars[k]->value() - barValue_[k]) > 1e-6f) {
            velocity[k] = 0.0f;
            setNormalized(k, bars[k]->value());
        }

    glm::vec2 pos = c->anchoredPosition();
    if (!dragging_ && dt > 0.0f) {
        glm::vec2 off = outOfBounds(glm::vec2(0.0f));
        for (int k = 0; k < 2; ++k) {
            if (movementType == ScrollMovementType::Elastic && off[k] != 0.0f) {
                float speed = velocity[k];
                pos[k] = Mathf::SmoothDamp(pos[k], pos[k] + off[k], speed, std::max(0.01f, elasticity), dt);
                if (std::abs(speed) < 1.0f) speed = 0.0f;
                velocity[k] = speed;
            } else if (inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // 0.135 keeps 13.5% after 1 s and about 37% after 0.5 s. Below 1 unit per second
                // the glide stops.
                velocity[k] *= std::pow(std::clamp(decelerationRate, 0.0f, 1.0f), dt);
                if (std::abs(velocity[k]) < 1.0f) velocity[k] = 0.0f;
                pos[k] += velocity[k] * dt;
            } else {
                velocity[k] = 0.0f;
            }
        }
        if (movementType == ScrollMovementType::Clamped) pos += outOfBounds(pos - c->anchoredPosition());
        setContentPosition(pos);
    }
    if (dragging_ && inertia && dt > 0.0f) {
        glm::vec2 v = (c->anchoredPosition() - prevPosition_) / dt;
        // Blends towards the measured speed so that one uneven frame does not decide the glide
        // after release: a frame of 0.02 s moves it a fifth of the way, one of 0.1 s or more all
        // the way.
        velocity = velocity + (v - velocity) * std::min(1.0f, dt * 10.0f);
    }
    // Stored on frames without a drag too, so the first frame of a drag measures only its own
    // movement.
    prevPosition_ = c->anchoredPosition();
    syncScrollbars();
}

void ScrollRect::syncScrollbars() {
    Scrollbar* bars[2] = {horizontalScrollbar.get(), verticalScrollbar.get()};
    glm::vec2 cmin, cmax, vmin, vmax;
    bounds(cmin, cmax, vmin, vmax);
    for (int k = 0; k < 2; ++k) {
        if (!bars[k]) continue;
        float cs = cmax[k] - cmin[k], vs = vmax[k] - vmin[k];
        bars[k]->size(cs > 1e-4f ? std::clamp(vs / cs, 0.0f, 1.0f) : 1.0f);
        float n = std::clamp(normalized(k), 0.0f, 1.0f);
        // Without the event, since this only mirrors the content. The value is read back below
        // because the bar may round it to a step, and comparing with the unrounded one would look
        // like an outside move.
        bars[k]->SetValueWithoutNotify(n);
        barValue_[k] = bars[k]->value();
    }
}

} // namespace gs
