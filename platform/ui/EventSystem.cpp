/*
 * Turns each frame's touches into pointer events on UI objects. Process lays out the UI, ray casts
 * every touch and keeps one PointerEventData per finger from Began to Ended or Canceled, so later
 * frames know what was pressed and what is being dragged. findHandler picks the receiving object
 * by climbing from the hit, send delivers to the handlers on that object, and release closes a
 * finger's press and drag. Fingers, selection and the list of enabled systems share one static
 * State, so they belong to no single EventSystem.
 */
#include "platform/ui/EventSystem.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <map>

#include "platform/app/Input.h"
#include "platform/core/GameObject.h"
#include "platform/ui/PointerHandler.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

namespace gs {

GS_REGISTER_COMPONENT(EventSystem)

namespace {

struct State {
    std::vector<EventSystem*> live;
    Ref<GameObject> selected;
    std::map<int, PointerEventData> pointers;
};
State& st() {
    static State s;
    return s;
}

// A component that is not a Behaviour has no enabled flag, so only its object's active state
// counts.
bool handlerLive(Component* c) {
    auto* b = dynamic_cast<Behaviour*>(c);
    return (!b || b->enabled()) && c->gameObject()->activeInHierarchy();
}

// The first object at or above `g` with a live handler for the event.
GameObject* findHandler(GameObject* g, int event) {
    for (GameObject* o = g; o; o = o->parentObject()) {
        for (auto& c : o->components()) {
            auto* h = dynamic_cast<PointerHandler*>(c.get());
            if (h && (h->pointerEvents() & event) && handlerLive(c.get())) return o;
        }
    }
    return nullptr;
}

// Works from a list of Refs taken beforehand, because a handler may add or destroy components
// while the calls run. Each handler is tested again just before its own call, so one that disables
// a later handler also silences it.
template <class F>
void send(GameObject* g, int event, F&& call) {
    if (!g) return;
    std::vector<Ref<Component>> comps;
    for (auto& c : g->components()) comps.emplace_back(c.get());
    for (auto& r : comps) {
        Component* c = r.get();
        if (!c) continue;
        auto* h = dynamic_cast<PointerHandler*>(c);
        if (h && (h->pointerEvents() & event) && handlerLive(c)) call(*h);
    }
}

int threshold() {
    EventSystem* es = EventSystem::current();
    return es ? es->pixelDragThreshold : 10;
}

// Ends a finger in a fixed order: Up, then Click, then EndDrag. The click compares the objects
// that handle it, not the raw hits, so pressing a button's label and letting go over its icon
// still clicks the button. With click false the Up and EndDrag calls still go out, so nothing
// stays held.
void release(PointerEventData& p, bool click, GameObject* under) {
    GameObject* press = p.pointerPress.get();
    if (press) send(press, PointerHandler::Up, [&](PointerHandler& h) { h.OnPointerUp(p); });
    if (click && press && p.eligibleForClick) {
        GameObject* clickHere = findHandler(under, PointerHandler::Click);
        if (clickHere && clickHere == press)
            send(clickHere, PointerHandler::Click, [&](PointerHandler& h) { h.OnPointerClick(p); });
    }
    if (p.dragging)
        if (GameObject* drag = p.pointerDrag.get())
            send(drag, PointerHandler::EndDrag, [&](PointerHandler& h) { h.OnEndDrag(p); });
    p.pointerPress.reset();
    p.pointerDrag.reset();
    p.dragging = false;
}

} // namespace

void EventSystem::Reflect(TypeBuilder<EventSystem>& t) {
    t.field("pixelDragThreshold", &EventSystem::pixelDragThreshold).method("SetSelectedGameObject", &EventSystem::selectRef);
}

EventSystem::~EventSystem() {
    auto& v = st().live;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Enabling appends, and current() takes the front, so a system that is disabled and enabled again
// goes behind the others. The search keeps a system from being listed twice.
void EventSystem::OnEnable() {
    auto& v = st().live;
    if (std::find(v.begin(), v.end(), this) == v.end()) v.push_back(this);
}

void EventSystem::OnDisable() {
    auto& v = st().live;
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

EventSystem* EventSystem::current() {
    auto& v = st().live;
    return v.empty() ? nullptr : v.front();
}

GameObject* EventSystem::selected() { return st().selected.get(); }
void EventSystem::SetSelected(GameObject* g) { st().selected.reset(g); }

// Layout runs first so that the hits match where the elements are now.
std::vector<RaycastResult> EventSystem::RaycastAll(const glm::vec2& screen) {
    UiSystem::layout();
    std::vector<RaycastResult> out;
    UiSystem::raycast(nullptr, screen, out);
    return out;
}

void EventSystem::RaycastAll(const PointerEventData& data, std::vector<RaycastResult>& results) const {
    results = RaycastAll(data.position);
}

// Answers from the hits stored for the fingers being tracked and casts no ray. A negative id
// matches any finger.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (auto& [id, p] : st().pointers)
        if ((pointerId < 0 || id == pointerId) && p.pointerCurrentRaycast.isValid()) return true;
    return false;
}

// Forgets the fingers without sending Up or EndDrag, and clears the selection too.
void EventSystem::ResetPointers() {
    st().pointers.clear();
    st().selected.reset();
}

void EventSystem::Process() {
    State& s = st();
    UiSystem::layout();
    const auto& touches = Input::touches();
    // Fingers that vanished without an end (input reset) release what they held.
    for (auto it = s.pointers.begin(); it != s.pointers.end();) {
        bool present = std::any_of(touches.begin(), touches.end(), [&](const Touch& t) { return t.fingerId == it->first; });
        if (!present) {
            release(it->second, false, nullptr);
            it = s.pointers.erase(it);
        } else {
            ++it;
        }
    }
    for (const Touch& t : touches) {
        auto hits = RaycastAll(t.position);
        GameObject* under = hits.empty() ? nullptr : hits.front().gameObject;
        if (t.phase == TouchPhase::Began) {
            // A finger id that begins again while still tracked first lets go of its old press,
            // without a click.
            if (auto old = s.pointers.find(t.fingerId); old != s.pointers.end()) release(old->second, false, nullptr);
            PointerEventData p(current());
            p.pointerId = t.fingerId;
            p.position = p.pressPosition = t.position;
            p.eligibleForClick = true;
            p.pointerCurrentRaycast = p.pointerPressRaycast = hits.empty() ? RaycastResult{} : hits.front();
            p.rawPointerPress.reset(under);
            // An object that takes Down wins over one that takes only Click, even if the latter is
            // nearer the hit.
            GameObject* press = findHandler(under, PointerHandler::Down);
            if (!press) press = findHandler(under, PointerHandler::Click);
            p.pointerPress.reset(press);
            // Pressing a selectable selects it; pressing anything else clears the selection.
            GameObject* sel = nullptr;
            for (GameObject* o = under; o; o = o->parentObject())
                if (auto* sc = o->GetComponent<Selectable>(); sc && sc->IsInteractable()) {
                    sel = o;
                    break;
                }
            // A press that hits no element leaves the selection alone.
            if (under || sel) SetSelected(sel);
            if (press) send(press, PointerHandler::Down, [&](PointerHandler& h) { h.OnPointerDown(p); });
            GameObject* drag = findHandler(under, PointerHandler::Drag);
            p.pointerDrag.reset(drag);
            if (drag)
                send(drag, PointerHandler::InitializePotentialDrag, [&](PointerHandler& h) { h.OnInitializePotentialDrag(p); });
            // Stored only after the Down and InitializePotentialDrag calls, so changes the
            // handlers make to p, such as to useDragThreshold, last for the whole gesture.
            s.pointers[t.fingerId] = p;
            continue;
        }
        auto found = s.pointers.find(t.fingerId);
        if (found == s.pointers.end()) continue; // began before the UI was listening
        PointerEventData& p = found->second;
        p.position = t.position;
        p.delta = t.deltaPosition;
        p.pointerCurrentRaycast = hits.empty() ? RaycastResult{} : hits.front();
        GameObject* drag = p.pointerDrag.get();
        if (drag && !p.dragging && t.phase != TouchPhase::Canceled) {
            // Measured from the press point, not the last frame, so slow drags add up: at 4 pixels
            // a frame in a straight line and a threshold of 10, the drag begins on the third
            // frame, at 12.
            float moved = glm::length(t.position - p.pressPosition);
            if (!p.useDragThreshold || moved >= float(threshold())) {
                if (t.phase == TouchPhase::Moved || moved > 0.0f) {
                    send(drag, PointerHandler::BeginDrag, [&](PointerHandler& h) { h.OnBeginDrag(p); });
                    p.dragging = true;
                    GameObject* press = p.pointerPress.get();
                    if (press && press != drag) {
                        // The drag takes the finger: the pressed button lets go without a click.
                        send(press, PointerHandler::Up, [&](PointerHandler& h) { h.OnPointerUp(p); });
                        p.pointerPress.reset();
                    }
                    // When one object takes both press and drag, it keeps the press and can still
                    // be clicked at release.
                    if (press != drag) p.eligibleForClick = false;
                }
            }
        }
        // The frame that begins a drag also sends its first Drag, and a finger that lifts while
        // dragging gets a last Drag before EndDrag.
        if (p.dragging && t.phase != TouchPhase::Stationary && p.pointerDrag)
            send(p.pointerDrag.get(), PointerHandler::Drag, [&](PointerHandler& h) { h.OnDrag(p); });
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            release(p, t.phase == TouchPhase::Ended, under);
            // Comes last because p refers to this map entry.
            s.pointers.erase(found);
        }
    }
}

} // namespace gs
