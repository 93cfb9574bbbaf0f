/*
 * Drives the UI through the frame. Hooks handle pointer input first and advance fades and
 * transitions later, while an overlay lays out the canvases and draws them. Drawing and ray casts
 * walk each canvas tree in the same order, passing group settings and mask clips down from parent
 * to child, so what is drawn last is also hit first. Scroll bars are kept in one shared list, and
 * the console commands act on objects found by name or path.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <optional>

#include "platform/core/Codec.h"
#include "platform/core/Commands.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/Draw2D.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/EventTrigger.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Scrollbar.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

namespace gs {
namespace {

// Shared for the life of the program. The scroll bar pointers are not owned: one must be taken out
// with remove before it is destroyed, or layout would follow a dangling pointer.
struct State {
    bool installed = false;
    bool commands = false;
    std::vector<Scrollbar*> scrollbars;
};
State& st() {
    static State s;
    return s;
}

using Clip = std::optional<glm::vec4>; // x, y, w, h in pixels

// An empty clip means unlimited, so the result is then just b. {0, 0, 100, 100} with {60, 20, 100,
// 50} gives {60, 20, 40, 50}. Rectangles that don't meet give zero width or height rather than an
// empty clip, which would show everything.
Clip intersect(const Clip& a, const glm::vec4& b) {
    if (!a) return b;
    float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    float x1 = std::min(a->x + a->z, b.x + b.z), y1 = std::min(a->y + a->w, b.y + b.w);
    return glm::vec4(x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0));
}

bool inside(const Clip& c, const glm::vec2& p) {
    return !c || (p.x >= c->x && p.y >= c->y && p.x <= c->x + c->z && p.y <= c->y + c->w);
}

// Parents are synced before their children. activeSelf is enough below the root, since the walk
// never enters an inactive branch.
void syncTree(Transform* t) {
    if (auto* r = RectTransform::of(t->gameObject())) r->sync();
    for (Transform* c : t->children())
        if (c->gameObject()->activeSelf()) syncTree(c);
}

// Calls f on the graphics of the active objects, parent first. Disabled graphics are passed too,
// so f has to check if it cares.
template <class F>
void forGraphics(Transform* t, F&& f) {
    if (!t->gameObject()->activeInHierarchy()) return;
    for (auto* g : t->gameObject()->GetComponents<Graphic>()) f(g);
    for (Transform* c : t->children()) forGraphics(c, f);
}

// alpha and clip are passed by value, so a group or mask affects its own branch and not its
// siblings. An object's graphics come before its children, which therefore paint over them.
void drawTree(Transform* t, Draw2D& d, float scale, float alpha, Clip clip) {
    GameObject* g = t->gameObject();
    if (!g->activeInHierarchy()) return;
    // Groups multiply: 0.5 inside 0.5 draws at 0.25, while one that ignores its parents starts
    // again at its own 0.5.
    if (auto* cg = g->GetComponent<CanvasGroup>(); cg && cg->enabled())
        alpha = cg->ignoreParentGroups ? cg->alpha : alpha * cg->alpha;
    if (alpha <= 0.0f) return;
    if (auto* m = g->GetComponent<RectMask2D>(); m && m->enabled())
        if (auto* r = RectTransform::of(g)) clip = intersect(clip, r->screenRect());
    // Set again at every object, because the branch drawn just before may have left a different
    // clip behind.
    if (clip) {
        if (clip->z <= 0.0f || clip->w <= 0.0f) return;
        d.setClip(*clip);
    } else {
        d.clearClip();
    }
    glm::mat4 m = t->localToWorldMatrix();
    for (Graphic* gr : g->GetComponents<Graphic>())
        if (gr->enabled()) gr->populate(d, m, scale, alpha);
    for (Transform* c : t->children()) drawTree(c, d, scale, alpha, clip);
}

// Collects hits in drawing order, back to front, with the same clips as drawTree. depth is a
// reference shared by the whole walk and also counts graphics that can't be hit, so a larger depth
// means drawn later. Alpha isn't tested in this walk.
void raycastTree(Transform* t, const glm::vec2& p, Clip clip, bool blocks, int sortingOrder, int& depth,
                 std::vector<RaycastResult>& hits) {
    GameObject* g = t->gameObject();
    if (!g->activeInHierarchy()) return;
    if (auto* cg = g->GetComponent<CanvasGroup>(); cg && cg->enabled())
        blocks = cg->ignoreParentGroups ? cg->blocksRaycasts : blocks && cg->blocksRaycasts;
    if (auto* m = g->GetComponent<RectMask2D>(); m && m->enabled())
        if (auto* r = RectTransform::of(g)) clip = intersect(clip, r->screenRect());
    for (Graphic* gr : g->GetComponents<Graphic>()) {
        ++depth;
        if (!blocks || !gr->enabled() || !gr->raycastTarget || !inside(clip, p)) continue;
        if (!gr->Raycast(p)) continue;
        RaycastResult r;
        r.gameObject = g;
        r.graphic = gr;
        r.depth = depth;
        r.sortingOrder = sortingOrder;
        r.screenPosition = p;
        hits.push_back(r);
    }
    for (Transform* c : t->children()) raycastTree(c, p, clip, blocks, sortingOrder, depth, hits);
}

GameObject* findTarget(const std::string& nameOrPath, std::string& err) {
    Object* o = codec::findObjectByNameOrPath(nameOrPath, err);
    return dynamic_cast<GameObject*>(o);
}

// Presses a widget from the console under the checks a player would meet: it must be active and
// interactable. With both a Button and an EventTrigger on the object, only the button is pressed.
CommandReply clickCommand(const std::vector<std::string>& args) {
    if (args.size() != 1) return CommandReply::Err("usage: click NAME|PATH");
    std::string err;
    GameObject* g = findTarget(args[0], err);
    if (!g) return CommandReply::Err(err);
    if (!g->activeInHierarchy()) return CommandReply::Err("'" + args[0] + "' is not active");
    auto* button = g->GetComponent<Button>();
    auto* trigger = g->GetComponent<EventTrigger>();
    if (!button && !trigger) return CommandReply::Err("'" + args[0] + "' has no button");
    if (button && !button->IsInteractable()) return CommandReply::Err("'" + args[0] + "' is not interactable");
    if (!button && !CanvasGroup::interactableOf(g)) return CommandReply::Err("'" + args[0] + "' is not interactable");
    EventSystem::SetSelected(g);
    if (button) {
        button->Press();
    } else if (trigger->enabled()) {
        // The trigger gets the full sequence of a tap, so handlers bound to down or up run as well
        // as those bound to click.
        PointerEventData e(EventSystem::current());
        trigger->OnPointerDown(e);
        trigger->OnPointerUp(e);
        trigger->OnPointerClick(e);
    }
    return CommandReply::Ok();
}

CommandReply textCommand(const std::vector<std::string>& args) {
    if (args.size() != 1) return CommandReply::Err("usage: text NAME|PATH");
    std::string err;
    GameObject* g = findTarget(args[0], err);
    if (!g) return CommandReply::Err(err);
    Text* t = g->GetComponent<Text>();
    // Falls back to a text below the object, so a button's name can be used to read its label.
    if (!t) t = g->GetComponentInChildren<Text>(true);
    if (!t) return CommandReply::Err("'" + args[0] + "' has no text");
    return CommandReply::Ok(t->text());
}

} // namespace

// The flag keeps a second call from adding the hooks and the overlay again, which would process
// input and draw twice a frame. The commands have a flag of their own because registerCommands can
// also be called alone.
void UiSystem::install() {
    State& s = st();
    registerCommands();
    RenderSystem::install();
    if (s.installed) return;
    s.installed = true;
    // Fingers reach the UI right after input is read, before any Update.
    World::get().addHook(
        FramePhase::Input, [](float) { EventSystem::Process(); }, 100);
    World::get().addHook(
        FramePhase::Tween, [](float dt) { UiSystem::update(dt, World::get().unscaledDeltaTime()); }, 500);
    RenderSystem::addOverlay(0, [](Draw2D& d) { UiSystem::draw(d); });
}

void UiSystem::registerCommands() {
    State& s = st();
    if (s.commands) return;
    s.commands = true;
    Commands::add("click", clickCommand);
    Commands::add("text", textCommand);
}

// Runs at the start of every draw. Each canvas is laid out before its tree is synced, and handles
// of inactive scroll bars are left alone.
void UiSystem::layout() {
    for (Scrollbar* sb : st().scrollbars)
        if (sb->gameObject()->activeInHierarchy()) sb->updateHandle();
    for (Canvas* c : Canvas::rootCanvases()) {
        c->layout();
        syncTree(c->transform());
    }
}

// Fades receive both time steps, so updateFade can use either. Visibility is settled per object by
// forGraphics.
void UiSystem::update(float scaledDt, float unscaledDt) {
    for (Canvas* c : Canvas::rootCanvases()) {
        forGraphics(c->transform(), [&](Graphic* g) { g->updateFade(scaledDt, unscaledDt); });
    }
    // Transitions follow the finger in real time, also while the game is paused.
    for (Canvas* c : Canvas::rootCanvases()) {
        std::vector<Selectable*> sel = c->gameObject()->GetComponentsInChildren<Selectable>();
        for (Selectable* s : sel) s->updateVisual(unscaledDt);
    }
}

void UiSystem::draw(Draw2D& d) {
    layout();
    for (Canvas* c : Canvas::rootCanvases()) drawTree(c->transform(), d, c->scaleFactor(), 1.0f, std::nullopt);
    // The last branch may have left a mask's clip set, which would cut whatever is drawn next.
    d.clearClip();
}

// Relies on rootCanvases being sorted from back to front, and walks it in reverse.
void UiSystem::raycast(Canvas* only, const glm::vec2& screen, std::vector<RaycastResult>& out) {
    out.clear();
    auto canvases = Canvas::rootCanvases();
    // Front to back: the highest sorting order first, later canvases over earlier ones.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        Canvas* c = *it;
        // A nested canvas is covered by testing its whole root canvas, so hits outside the nested
        // one can be returned too.
        if (only && c != only && c != only->rootCanvas()) continue;
        std::vector<RaycastResult> hits;
        int depth = 0;
        raycastTree(c->transform(), screen, std::nullopt, true, c->sortingOrder, depth, hits);
        // The walk found the backmost first, so depths 1, 3, 4 are added as 4, 3, 1.
        for (auto h = hits.rbegin(); h != hits.rend(); ++h) out.push_back(*h);
    }
    // Numbered only after the canvases are merged, so index 0 is the frontmost hit overall.
    for (std::size_t i = 0; i < out.size(); ++i) out[i].index = int(i);
}

// Adding a scroll bar twice keeps one entry, so a single remove is enough; removing one that isn't
// listed does nothing.
void UiSystem::add(Scrollbar* s) {
    auto& v = st().scrollbars;
    if (std::find(v.begin(), v.end(), s) == v.end()) v.push_back(s);
}

void UiSystem::remove(Scrollbar* s) {
    auto& v = st().scrollbars;
    v.erase(std::remove(v.begin(), v.end(), s), v.end());
}

} // namespace gs
