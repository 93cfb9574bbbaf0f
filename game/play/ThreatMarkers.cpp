/*
 * Keeps a fixed pool of arrow objects under the HUD and repositions them every frame of play.
 * Start builds the pool once, and Update then gathers the living, active threats, sorts them by
 * distance and gives a pooled arrow to each one that is not plainly visible, until the pool runs
 * out. The same sorted list serves to guess who struck when the player's health has dropped since
 * the last frame. Positions are worked out in screen pixels from the middle and divided by the
 * canvas scale only when an object is placed. Outside play, or without a camera or player,
 * everything is hidden.
 */
#include "game/play/ThreatMarkers.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

#include "game/play/GameManager.h"
#include "game/play/HudBuild.h"
#include "game/play/LevelInfo.h"
#include "game/play/SurvivalMode.h"
#include "game/player/playercontroller.h"
#include "game/state/StaticVariables.h"
#include "game/zombies/ZombieBehavior.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

GS_REGISTER_COMPONENT(ThreatMarkers)

void ThreatMarkers::Reflect(gs::TypeBuilder<ThreatMarkers>& t) {
    t.field("mf_Margin", &ThreatMarkers::mf_Margin)
        .field("mf_HitSeconds", &ThreatMarkers::mf_HitSeconds)
        .field("mi_MaxMarkers", &ThreatMarkers::mi_MaxMarkers);
}

namespace {

const glm::vec4 kThreatRed{1.0f, 0.18f, 0.12f, 0.9f};
constexpr float kDegrees = 57.29578f;

// Where a zombie is looked at: the middle of its body.
glm::vec3 bodyPoint(ZombieBehavior* z) { return z->transform()->position() + glm::vec3(0.0f, 1.1f, 0.0f); }

// canvasPos is an offset from the HUD's middle, because the markers are anchored there. The arrow
// picture points up when unturned, so the angle is measured clockwise from up and negated for the
// counter-clockwise z turn: dir (1, 0) gives -90 degrees, which points right.
void place(gs::GameObject* g, glm::vec2 canvasPos, glm::vec2 dir) {
    g->GetComponent<gs::RectTransform>()->anchoredPosition(canvasPos);
    g->transform()->localEulerAngles({0.0f, 0.0f, -std::atan2(dir.x, dir.y) * kDegrees});
}

} // namespace

void ThreatMarkers::Start() { build(); }

// The pool size and the list of controls are both taken here once. A later change to
// mi_MaxMarkers, or a control added under "Controls" afterwards, has no effect.
void ThreatMarkers::build() {
    if (built_) return;
    built_ = true;
    gs::GameObject* hud = gameObject();
    const glm::vec2 mid{0.5f, 0.5f};
    for (int i = 0; i < mi_MaxMarkers; ++i) {
        gs::GameObject* m = HudBuild::Rect(hud, "ThreatMarker_" + std::to_string(i + 1), mid, {0, 0}, {64, 64});
        HudBuild::Picture(m, "Glow", "ui/ring", mid, {0, 0}, {64, 64}, {1.0f, 0.2f, 0.1f, 0.55f});
        HudBuild::Picture(m, "Arrow", "ui/arrow", mid, {0, 4}, {40, 40}, kThreatRed);
        m->SetActive(false);
        markers_.emplace_back(m);
    }
    hit_.reset(HudBuild::Picture(hud, "HitDirection", "ui/arrow", mid, {0, 0}, {120, 120}, {1.0f, 0.1f, 0.05f, 0.0f}));
    hit_->SetActive(false);
    // The HUD's controls: every button of its control cluster, and the stick.
    if (gs::Transform* controls = hud->transform()->Find("Controls"))
        for (int i = 0; i < controls->childCount(); ++i) controls_.emplace_back(controls->GetChild(i)->gameObject());
}

void ThreatMarkers::hideAll() {
    for (auto& m : markers_)
        if (m->activeSelf()) m->SetActive(false);
    if (hit_ && hit_->activeSelf()) hit_->SetActive(false);
}

int ThreatMarkers::ShownMarkers() const {
    int n = 0;
    for (auto& m : markers_) n += m->activeSelf() ? 1 : 0;
    return n;
}

bool ThreatMarkers::HitShown() const { return hit_ && hit_->activeSelf(); }

// The returned pointers are borrowed from the mode's own zombie list. Update fetches them afresh
// each frame and keeps none.
std::vector<ZombieBehavior*> ThreatMarkers::threats() const {
    std::vector<ZombieBehavior*> out;
    const std::vector<gs::Ref<ZombieBehavior>>* list = nullptr;
    if (StaticVariables::m_GameMode == StaticVariables::e_GameMode::Survival) {
        if (SurvivalMode::_instance) list = &SurvivalMode::_instance->mlist_Zombies;
    } else if (LevelInfo* level = LevelInfo::Active()) {
        if (LevelData* wave = level->CurrentWave()) list = &wave->mlist_Zombies;
    }
    if (!list) return out;
    using S = ZombieBehavior::e_AnimState;
    for (auto& z : *list) {
        // Dead and inactive zombies may still be in the list, so they are dropped here along with
        // empty entries.
        if (!z || z->mf_Currenthealth <= 0.0f || !z->gameObject()->activeInHierarchy()) continue;
        // a zombie on its way or striking; one that idles far off is no threat yet
        S s = z->m_Animstate;
        if (z->_isAlerted || s == S::Walk || s == S::Run || s == S::Attack || s == S::Jump) out.push_back(z.get());
    }
    return out;
}

bool ThreatMarkers::underControl(float x, float y) const {
    for (auto& c : controls_) {
        // A hidden control covers nothing, so a marker may stand where it would be.
        if (!c || !c->activeInHierarchy()) continue;
        if (auto* rt = c->GetComponent<gs::RectTransform>(); rt && rt->ContainsScreenPoint({x, y})) return true;
    }
    return false;
}

float ThreatMarkers::clearOfControls(glm::vec2 centre, glm::vec2 dir, float reach, float radius) const {
    // the whole marker clear of the controls, not only its middle
    auto blocked = [&](float at) {
        // Five points stand for the marker: its middle and the ends of its horizontal and vertical
        // radius.
        glm::vec2 p = centre + dir * at;
        return underControl(p.x, p.y) || underControl(p.x - radius, p.y) || underControl(p.x + radius, p.y) ||
               underControl(p.x, p.y - radius) || underControl(p.x, p.y + radius);
    };
    while (reach > 60.0f && blocked(reach)) reach -= 8.0f;
    return reach;
}

void ThreatMarkers::Update() {
    GameManager* gm = GameManager::_instance.get();
    gs::Camera* cam = gs::Camera::main();
    if (!gm || !cam || !gm->mg_PlayerIns || !GameManager::InState(GameManager::e_GameState::GamePlay)) {
        hideAll();
        return;
    }
    const float w = float(gs::Screen::width()), h = float(gs::Screen::height());
    const glm::vec2 centre{w * 0.5f, h * 0.5f};
    auto* canvas = GetComponentInParent<gs::Canvas>();
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    const glm::vec3 me = gm->mg_PlayerIns->transform()->position();

    // The direction on screen from the middle towards a world point (behind the camera: mirrored),
    // and whether the point is plainly visible.
    auto onScreen = [&](const glm::vec3& p, glm::vec2& dir, float& reach) {
        glm::vec3 sp = cam->WorldToScreenPoint(p);
        glm::vec2 d = glm::vec2(sp) - centre;
        if (sp.z <= 0.0f) d = -d;
        // Almost at the middle there is no usable direction, and normalizing a zero vector would
        // give NaN, so the arrow points down.
        if (glm::length(d) < 1.0f) d = {0.0f, -1.0f};
        // Behind the camera the projected distance means nothing; the huge reach leaves only the
        // screen edge to limit the marker.
        reach = sp.z > 0.0f ? glm::length(d) : 1e9f;
        dir = glm::normalize(d);
        return sp.z > 0.0f && sp.x >= 0.0f && sp.y >= 0.0f && sp.x <= w && sp.y <= h && !underControl(sp.x, sp.y);
    };

    std::vector<ZombieBehavior*> zs = threats();
    // Nearest first, so that when the pool runs out it is the farthest threats that go unmarked.
    std::sort(zs.begin(), zs.end(), [&](ZombieBehavior* a, ZombieBehavior* b) {
        return glm::length(a->transform()->position() - me) < glm::length(b->transform()->position() - me);
    });
    std::size_t used = 0;
    const float pulse = 0.85f + 0.15f * std::sin(gs::Time::time() * 8.0f);
    for (ZombieBehavior* z : zs) {
        if (used >= markers_.size()) break;
        glm::vec2 dir;
        float reach = 0.0f;
        // A visible zombie is skipped before a slot is taken, so it costs no marker.
        if (onScreen(bodyPoint(z), dir, reach)) continue;
        // As far out along the direction as the screen's inset edge (or the zombie itself, when it
        // stands on screen under a control) allows, then back towards the middle off the controls.
        float halfW = centre.x - mf_Margin, halfH = centre.y - mf_Margin;
        // Distance along dir to the inset rectangle, whichever side comes first. On a 1920x1080
        // screen with margin 48 the half sizes are 912 and 492; dir (0.8, 0.6) gives 1140 and 820,
        // so s is 820. The 1e-4 tests avoid dividing by zero on a straight axis.
        float s = std::min(std::abs(dir.x) > 1e-4f ? halfW / std::abs(dir.x) : 1e9f,
                           std::abs(dir.y) > 1e-4f ? halfH / std::abs(dir.y) : 1e9f);
        s = std::min(s, reach);
        s = clearOfControls(centre, dir, s, 40.0f);
        gs::GameObject* m = markers_[used++];
        if (!m->activeSelf()) m->SetActive(true);
        place(m, dir * s / scale, dir);
        // nearer threats show bigger
        float dist = glm::length(z->transform()->position() - me);
        // Size 76 up to distance 4, 48 from distance 30 on, and 62 halfway at 17; the pulse then
        // shrinks it to between 0.7 and 1 of that.
        float size = glm::mix(76.0f, 48.0f, glm::clamp((dist - 4.0f) / 26.0f, 0.0f, 1.0f)) * pulse;
        // The marker was built 64 wide, so size / 64 is its scale.
        m->transform()->localScale(glm::vec3(size / 64.0f));
    }
    for (std::size_t i = used; i < markers_.size(); ++i)
        if (markers_[i]->activeSelf()) markers_[i]->SetActive(false);

    // A blow from out of sight: the arrow towards the striking zombie (the nearest attacker).
    float health = playercontroller::_instance ? playercontroller::_instance->mf_PlayerCurrentHealth : -1.0f;
    // A negative value means health is unknown, so the first reading only sets the baseline.
    // Healing does not count as a blow.
    if (lastHealth_ >= 0.0f && health >= 0.0f && health < lastHealth_) {
        ZombieBehavior* striker = nullptr;
        float best = 1e9f;
        for (ZombieBehavior* z : zs) {
            float d = glm::length(z->transform()->position() - me);
            // The health drop does not say who caused it, so the nearest zombie in its Attack
            // state is taken.
            if (z->m_Animstate == ZombieBehavior::e_AnimState::Attack && d < best) {
                best = d;
                striker = z;
            }
        }
        glm::vec2 dir;
        float reach = 0.0f;
        if (striker && !onScreen(bodyPoint(striker), dir, reach)) {
            hitLeft_ = mf_HitSeconds;
            if (!hit_->activeSelf()) hit_->SetActive(true);
            // The arrow is placed once per blow and not turned again while it fades; a new blow
            // restarts it. At 1080 pixels high it stands at most 540 * 0.62, about 335 pixels,
            // from the middle.
            place(hit_, dir * clearOfControls(centre, dir, std::min(centre.x, centre.y) * 0.62f, 62.0f) / scale, dir);
        }
    }
    lastHealth_ = health;
    if (hitLeft_ > 0.0f) {
        hitLeft_ -= gs::Time::deltaTime();
        // Alpha falls in step with the time left: 0.6 of 1.2 seconds gives 0.425.
        if (auto* img = hit_->GetComponent<gs::Image>())
            img->color({1.0f, 0.1f, 0.05f, 0.85f * glm::clamp(hitLeft_ / mf_HitSeconds, 0.0f, 1.0f)});
        if (hitLeft_ <= 0.0f) hit_->SetActive(false);
    }
}
