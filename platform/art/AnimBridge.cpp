/*
 * Converts the bone-relative clips of generated models into registered AnimationClips and gives
 * built objects a player for them. At start-up the module installs the library hooks, then
 * registers weapon clips from a bare two-node skeleton. Later, attach() goes through
 * registerModel(), which converts a model's clips once per name with toAnimationClip(), then picks
 * an Animator or a legacy Animation by whether the model has AnimCount values. Both paths share
 * the set of registered names, so whichever runs first supplies the clips.
 */
#include "platform/art/AnimBridge.h"

#include <set>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorController.h"
#include "platform/art/ArtLibrary.h"
#include "platform/art/ClipData.h"
#include "platform/art/ModelAsset.h"
#include "platform/art/PropBuilder.h"
#include "platform/core/GameObject.h"
#include "platform/core/Module.h"

namespace gs::art {

namespace {
// Names are added here and never removed, so a model dropped by ArtLibrary and built again under
// the same name keeps the clips of its first registration.
std::set<std::string>& registered() {
    static std::set<std::string> s;
    return s;
}

// Walks up the parents and puts each name in front: a node "Barrels" whose parent is "Weapon"
// gives "Weapon/Barrels". A negative index ends the walk, so a root needs a negative parent.
std::string pathOf(const ModelAsset& m, int i) {
    std::string p;
    for (; i >= 0; i = m.nodes[size_t(i)].parent) p = m.nodes[size_t(i)].name + (p.empty() ? "" : "/" + p);
    return p;
}

// Weapon clips are registered at start-up so that scene data can name them.
struct ArtModule : Module {
    const char* name() const override { return "art"; }
    int order() const override { return 450; }
    bool start(const AppConfig&) override {
        ArtLibrary::install();
        AnimBridge::registerWeaponClips();
        return true;
    }
};
ArtModule gModule;
[[maybe_unused]] const bool gModuleAdded = (Modules::add(&gModule), true);
} // namespace

std::shared_ptr<AnimationClip> AnimBridge::toAnimationClip(const ClipData& c, const ModelAsset& m) {
    auto out = std::make_shared<AnimationClip>(m.name + "/" + c.name);
    out->length(c.length);
    out->loop(c.loop);
    for (const ClipTrack& t : c.tracks) {
        int i = m.find(t.bone);
        // A clip may name bones this model lacks; those tracks are left out and the others still
        // convert.
        if (i < 0) continue;
        const PartNode& n = m.nodes[size_t(i)];
        std::string path = pathOf(m, i);
        for (size_t k = 0; k < t.times.size(); ++k) {
            // The bind rotation stands on the left, so the key's offset turns within the bone's
            // bind frame. Positions simply add: a bind z of 0.1 with an offset of -0.02 gives
            // 0.08. Rotations, and positions unless empty, need one entry per time.
            out->AddRotationKey(path, t.times[k], n.rotation * t.rotations[k]);
            if (!t.positions.empty()) out->AddPositionKey(path, t.times[k], n.position + t.positions[k]);
        }
    }
    for (const ClipEvent& e : c.events) out->AddEvent(e.time, e.function);
    return out;
}

std::string AnimBridge::registerModel(const ModelAsset& m) {
    if (!registered().count(m.name)) {
        registered().insert(m.name);
        // Clips are named after ClipData's own name but looked up below by their map key, so the
        // two must be equal.
        for (auto& [n, c] : m.clips) AnimationClip::Register(toAnimationClip(*c, m));
        if (!m.animCount.empty()) {
            auto ctl = std::make_shared<AnimatorController>();
            ctl->name = m.name;
            ctl->AddParameter("AnimCount", AnimatorParameterDef::Type::Int);
            std::string first = m.clips.count(m.defaultClip) ? m.defaultClip : m.clips.begin()->first;
            ctl->AddState(first, AnimationClip::Find(m.name + "/" + first));
            ctl->defaultState = first;
            for (auto& [n, c] : m.clips)
                if (n != first) ctl->AddState(n, AnimationClip::Find(m.name + "/" + n));
            for (auto& [value, clip] : m.animCount) {
                AnimatorTransitionDef t;
                t.to = clip;
                AnimatorCondition cond;
                cond.parameter = "AnimCount";
                cond.mode = AnimatorCondition::Mode::Equals;
                cond.threshold = float(value);
                t.conditions.push_back(cond);
                t.duration = 0.2f;
                ctl->AddTransition(t);
            }
            AnimatorController::Register(ctl);
        }
    }
    return m.animCount.empty() ? std::string() : m.name;
}

void AnimBridge::attach(GameObject* root, const ModelAsset& m) {
    std::string ctl = registerModel(m);
    if (m.clips.empty()) return;
    if (!ctl.empty()) {
        auto* a = root->GetComponent<Animator>();
        if (!a) a = root->AddComponent<Animator>();
        if (!a->runtimeAnimatorController()) a->runtimeAnimatorController(AnimatorController::Find(ctl));
        return;
    }
    // A weapon's clip player knows its clips by their own names ("fire", "reload"), the names
    // the weapons ask for; the library keeps them under the model's name. The weapon decides
    // what plays, so nothing starts by itself.
    auto* a = root->GetComponent<Animation>();
    if (!a) a = root->AddComponent<Animation>();
    a->playAutomatically = false;
    for (auto& [n, c] : m.clips) a->AddClip(AnimationClip::Find(m.name + "/" + n), n);
}

void AnimBridge::registerWeaponClips() {
    for (const std::string& name : ArtLibrary::names()) {
        const nlohmann::json* d = ArtLibrary::description(name);
        if (!d || d->value("builder", std::string()) != "weapon" || registered().count(name)) continue;
        ModelAsset m;
        m.name = name;
        PartNode w;
        w.name = "Weapon";
        std::string type = d->value("type", std::string("rifle"));
        w.position = PropBuilder::holdPosition(type);
        w.rotation = PropBuilder::holdRotation(type);
        m.nodes.push_back(w);
        PartNode b;
        b.name = "Barrels";
        b.parent = 0;
        b.position = {0, 0, 0.1f};
        m.nodes.push_back(b);
        PropBuilder::weaponClips(m, d->value("type", std::string("rifle")));
        // Keys are baked against the two nodes above, and the name now counts as registered. When
        // the built weapon reaches attach(), these clips are used and its own nodes are not
        // consulted.
        registerModel(m);
    }
}

} // namespace gs::art
