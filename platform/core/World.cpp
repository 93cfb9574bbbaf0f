/*
 * Runs the life of game objects and their behaviours: registration, activation, building,
 * destruction, delayed calls, routines and the frame itself. step drives it all in a fixed order,
 * and the other methods mostly change lists that step walks. Because callbacks may create or
 * destroy objects at any point, the walks use indexes, weak references or swapped-out lists, and
 * destroyed entries leave null holes that are closed later. Destroy only queues its target, and
 * endOfFrame carries the destruction out.
 */
#include "platform/core/World.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Reflection.h"

namespace gs {

World& World::get() {
    static World* w = new World; // never destroyed: objects may outlive static destruction order
    return *w;
}

// Until the app installs the wall clock (interactive runs with a free frame time), the "real"
// clock is the world's own unscaled clock, so that a seeded run plays the same whatever the
// machine's load: the aim camera's idle sway and the torch's flicker read it.
World::World() = default;

// Empties the world for a fresh start. Routines go first so that none can resume into deleted
// objects. Hooks and the real time source are not touched and carry over.
void World::reset() {
    for (auto& r : routines_) {
        if (r->handle) r->handle.destroy();
        r->handle = {};
        r->done = true;
    }
    routines_.clear();
    while (!invokes_.empty()) invokes_.pop();
    invokeIndex_.clear();
    destroyQueue_.clear();
    endOfFrame_.clear();
    // Children are owned through their roots' destruction below.
    std::vector<GameObject*> roots = rootObjects();
    // rootObjects returned a copy, so objects_ may change while the roots go; each root takes its
    // descendants along.
    for (GameObject* g : roots) destroyObjectNow(g);
    objects_.clear();
    objectHoles_ = behaviourHoles_ = false;
    behaviours_.clear();
    startList_.clear();
    building_ = 0;
    currentScene_ = 0;
    time_ = unscaledTime_ = realTime_ = sceneStart_ = 0;
    fixedAccumulator_ = 0;
    deltaTime_ = unscaledDelta_ = 0;
    fixedDelta_ = 0.02f;
    timeScale_ = 1.0f;
    frame_ = 0;
}

// The stable sort keeps hooks of equal order in the sequence they were added. Ids are unique
// across all phases, which lets removeHook search without being told the phase.
int World::addHook(FramePhase phase, Hook hook, int order) {
    auto& list = hooks_[int(phase)];
    int id = nextHook_++;
    list.push_back({id, order, std::move(hook)});
    std::stable_sort(list.begin(), list.end(), [](const HookEntry& a, const HookEntry& b) { return a.order < b.order; });
    return id;
}

void World::removeHook(int id) {
    for (auto& list : hooks_)
        list.erase(std::remove_if(list.begin(), list.end(), [id](const HookEntry& e) { return e.id == id; }), list.end());
}

// Since the list is copied with its functions, a hook added during the phase first runs the next
// time the phase does, and one removed during it still runs this time.
void World::runPhase(FramePhase phase, float dt) {
    // Hooks may add hooks; iterate a copy of the ids.
    auto list = hooks_[int(phase)];
    for (auto& h : list) h.fn(dt);
}

void World::closeObjectHoles() const {
    if (!objectHoles_) return;
    objectHoles_ = false;
    auto& objs = const_cast<std::vector<GameObject*>&>(objects_);
    objs.erase(std::remove(objs.begin(), objs.end(), nullptr), objs.end());
    // worldIndex_ must match the slot again, because destroyObjectNow uses it to find an object
    // without searching.
    for (std::size_t k = 0; k < objs.size(); ++k) objs[k]->worldIndex_ = k;
}

// Only between frames: the update loops walk this list by index.
void World::closeBehaviourHoles() {
    if (!behaviourHoles_) return;
    behaviourHoles_ = false;
    behaviours_.erase(std::remove(behaviours_.begin(), behaviours_.end(), nullptr), behaviours_.end());
    for (std::size_t k = 0; k < behaviours_.size(); ++k) behaviours_[k]->updateIndex_ = k;
}

// The list has no holes when returned, but destroying an object while the caller walks it puts a
// null in that object's slot, and creating one may reallocate the list.
const std::vector<GameObject*>& World::objects() const {
    closeObjectHoles();
    return objects_;
}

std::vector<GameObject*> World::rootObjects() const {
    closeObjectHoles();
    std::vector<GameObject*> roots;
    for (GameObject* g : objects_)
        if (!g->transform()->parent()) roots.push_back(g);
    return roots;
}

void World::registerObject(GameObject* obj) {
    obj->scene_ = currentScene_;
    obj->worldIndex_ = objects_.size();
    objects_.push_back(obj);
}

// Only behaviours are tracked here; other components get no frame calls. Start is not called yet
// but waits for runStarts.
void World::registerComponent(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        b->updateIndex_ = behaviours_.size();
        behaviours_.push_back(b);
        b->inStartList_ = true;
        startList_.push_back(b);
    }
}

void World::unregisterComponent(Component* c) {
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
        std::size_t i = b->updateIndex_;
        // The slot is checked as well as the index, so a stale index can't clear another
        // behaviour's entry.
        if (i < behaviours_.size() && behaviours_[i] == b) {
            // Leave a hole and close it later: keeps creation order (update order and "the first
            // live instance" rely on it) without shifting the list for every destroyed object.
            behaviours_[i] = nullptr;
            behaviourHoles_ = true;
        }
        b->updateIndex_ = std::size_t(-1);
        if (b->inStartList_) {
            startList_.erase(std::remove(startList_.begin(), startList_.end(), b), startList_.end());
            b->inStartList_ = false;
        }
        // An empty method name matches all of the owner's delayed calls. Calls and routines must
        // end here, since both hold a raw pointer to the behaviour.
        cancelInvokes(b, {});
        stopRoutines(b);
    }
}

void World::awakenComponent(Component* c) {
    if (c->awoken_) return;
    // Set before the call, so that an activation triggered from inside Awake doesn't run it a
    // second time.
    c->awoken_ = true;
    c->Awake();
}

void World::componentEnabledChanged(Behaviour* b) {
    GameObject* g = b->gameObject();
    // No callback is due while the object is inactive, not yet awoken or still being built;
    // activate or finishBuild sends OnEnable later if the behaviour is enabled then.
    if (!g || !g->activeInHierarchy() || !b->awoken_ || building_) return;
    if (b->enabled())
        b->OnEnable();
    else
        b->OnDisable();
}

// Walks the subtree whose activeInHierarchy changes. Objects whose own flag is off stay
// inactive and stop the walk.
void World::activate(GameObject* root, bool active) {
    std::vector<GameObject*> order;
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g != root && !g->activeSelf()) continue;
        order.push_back(g);
        const auto& kids = g->transform()->children();
        // Pushed in reverse so that siblings pop in their own order: children A, B go on as B, A
        // and come off as A, B, each followed by its subtree.
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) stack.push_back((*it)->gameObject());
    }
    // All flags change before the first callback, so a callback sees the whole subtree in its new
    // state.
    for (GameObject* g : order) g->setActiveInHierarchy(active);
    // During a build only the flags are set; finishBuild sends the callbacks.
    if (building_) return;
    for (GameObject* g : order) {
        // A copy of weak references, because callbacks may add or remove components while this
        // loop runs.
        std::vector<Ref<Component>> comps;
        for (auto& c : g->components()) comps.emplace_back(c.get());
        for (auto& ref : comps) {
            Component* c = ref.get();
            // An earlier callback may have destroyed the component or switched the object back, in
            // which case the remaining calls are dropped.
            if (!c || g->activeInHierarchy() != active) continue;
            auto* b = dynamic_cast<Behaviour*>(c);
            if (active) {
                awakenComponent(c);
                if (!ref || !g->activeInHierarchy()) continue;
                if (b && b->enabled()) b->OnEnable();
                if (ref) c->OnActiveChanged(true);
            } else {
                // OnDisable goes only to a behaviour that was awoken and enabled, to pair with
                // OnEnable. Routines stop in either case.
                if (b && b->enabled() && b->awoken_) {
                    b->OnDisable();
                    stopRoutines(b);
                } else if (b) {
                    stopRoutines(b);
                }
                c->OnActiveChanged(false);
            }
        }
    }
}

void World::beginBuild() { ++building_; }

// Ends one level of a build. Builds nest, and an inner call merely lowers the count, so callbacks
// go only to objects in the outermost call's list. OnBuilt reaches the components of all these
// objects, inactive ones included, before the first Awake; then active objects get Awake, OnEnable
// and OnActiveChanged, component by component.
void World::finishBuild(const std::vector<GameObject*>& builtInOrder) {
    if (building_ > 0) --building_;
    if (building_) return;
    // Weak references, since any callback below may destroy objects later in the list.
    std::vector<Ref<GameObject>> refs(builtInOrder.begin(), builtInOrder.end());
    for (auto& ref : refs) {
        GameObject* g = ref.get();
        if (!g) continue;
        // By index: a component may add another one here.
        for (std::size_t i = 0; i < g->components().size(); ++i) g->components()[i]->OnBuilt();
    }
    for (auto& ref : refs) {
        GameObject* g = ref.get();
        if (!g || !g->activeInHierarchy()) continue;
        std::vector<Ref<Component>> comps;
        for (auto& c : g->components()) comps.emplace_back(c.get());
        for (auto& cr : comps) {
            Component* c = cr.get();
            if (!c || !g->activeInHierarchy()) continue;
            awakenComponent(c);
            // Awake may have switched the object off again.
            if (!cr || !g->activeInHierarchy()) continue;
            if (auto* b = dynamic_cast<Behaviour*>(c); b && b->enabled()) b->OnEnable();
            if (cr) c->OnActiveChanged(true);
        }
    }
}

void World::abandonBuild(const std::vector<GameObject*>& built) {
    if (building_ > 0) --building_;
    // Find the tops of the built trees first: destroying one deletes its children.
    std::vector<Ref<GameObject>> tops;
    // An object is a top if it has no parent or its parent is not in the built list. That covers a
    // tree built under an object that existed before.
    for (GameObject* g : built)
        if (!g->transform()->parent() ||
            std::find(built.begin(), built.end(), g->transform()->parent()->gameObject()) == built.end())
            tops.emplace_back(g);
    for (auto& t : tops)
        if (t) destroyObjectNow(t.get());
}

// Queues the object for endOfFrame. A delay counts in scaled time: at time 10 a delay of 2 falls
// due at 12, which takes four unscaled seconds at a time scale of 0.5.
void World::Destroy(Object* obj, float delay) {
    if (!obj) return;
    if (delay > 0.0f) {
        destroyQueue_.push_back({time_ + delay, Ref<Object>(obj)});
        return;
    }
    // Marking the whole subtree at once stops further Update calls this frame, although the
    // objects stay alive until the queue is worked off.
    obj->destroyPending_ = true;
    if (auto* g = dynamic_cast<GameObject*>(obj)) {
        std::vector<Transform*> stack{g->transform()};
        while (!stack.empty()) {
            Transform* t = stack.back();
            stack.pop_back();
            t->gameObject()->destroyPending_ = true;
            for (Transform* c : t->children()) stack.push_back(c);
        }
    }
    // A negative time means due at the next endOfFrame whatever the clock says.
    destroyQueue_.push_back({-1.0, Ref<Object>(obj)});
}

void World::DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (auto* g = dynamic_cast<GameObject*>(obj))
        destroyObjectNow(g);
    else if (auto* c = dynamic_cast<Component*>(obj))
        destroyComponentNow(c);
}

void World::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // The mark goes on the whole tree from its root, even when a child was passed, because a child
    // lives and dies with its parents.
    Transform* root = obj->transform()->root();
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        t->gameObject()->scene_ = kPersistentScene;
        for (Transform* c : t->children()) stack.push_back(c);
    }
}

// Calls run from OnDisable to OnDestroy while the component is still registered and owned; after
// that it is unregistered and erased from its object. A component that was never awoken gets none
// of these calls.
void World::destroyComponentNow(Component* c) {
    if (!c || !c->gameObject()) return;
    if (dynamic_cast<Transform*>(c)) {
        Log::error("core", "a Transform cannot be removed from its object");
        return;
    }
    GameObject* g = c->gameObject();
    if (auto* b = dynamic_cast<Behaviour*>(c); b && b->awoken_ && b->enabled() && g->activeInHierarchy()) b->OnDisable();
    if (c->awoken_) {
        if (g->activeInHierarchy()) c->OnActiveChanged(false);
        c->OnDestroy();
    }
    unregisterComponent(c);
    auto& comps = g->components_;
    // Looked up after the callbacks, as they may have changed the component list.
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
}

// Destroys an object and its subtree at once. Callbacks run parent before child with the whole
// tree still intact; deletion then goes through the same list backwards, so descendants are freed
// before their ancestors.
void World::destroyObjectNow(GameObject* obj) {
    if (!obj) return;
    Ref<GameObject> keep(obj);
    // Children first are detached and destroyed after the parent's own calls, deepest last.
    std::vector<GameObject*> order;
    std::vector<Transform*> stack{obj->transform()};
    while (!stack.empty()) {
        Transform* t = stack.back();
        stack.pop_back();
        order.push_back(t->gameObject());
        for (Transform* c : t->children()) stack.push_back(c);
    }
    for (GameObject* g : order) {
        g->destroyPending_ = true;
        bool wasActive = g->activeInHierarchy();
        for (auto& c : g->components_) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (b && b->awoken_ && b->enabled() && wasActive) b->OnDisable();
            if (c->awoken_ && wasActive) c->OnActiveChanged(false);
        }
        // A second pass, so that all components of the object have had their disable calls before
        // the first OnDestroy.
        for (auto& c : g->components_)
            if (c->awoken_) c->OnDestroy();
    }
    obj->transform()->detachFromParent();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        GameObject* g = *it;
        for (auto& c : g->components_) unregisterComponent(c.get());
        // Clearing the cells makes weak references to the object and its components read null
        // before the memory is freed.
        for (auto& c : g->components_) *c->cell_ = nullptr;
        *g->cell_ = nullptr;
        std::size_t i = g->worldIndex_;
        if (i < objects_.size() && objects_[i] == g) {
            // A hole rather than an erase keeps the other objects' worldIndex_ valid until
            // closeObjectHoles renumbers them.
            objects_[i] = nullptr;
            objectHoles_ = true;
        }
        delete g;
    }
}

void World::atEndOfFrame(std::function<void()> fn) { endOfFrame_.push_back(std::move(fn)); }

// ---- delayed calls ----

void World::scheduleInvoke(Behaviour* owner, const MethodInfo* method, float delay, float every) {
    auto e = std::make_shared<InvokeEntry>();
    e->due = time_ + std::max(0.0f, delay);
    e->seq = invokeSeq_++;
    e->owner = owner;
    e->alive = Ref<Object>(owner);
    e->method = method;
    e->every = every;
    e->cancelled = false;
    invokes_.push(e);
    invokeIndex_.push_back(e);
}

void World::cancelInvokes(const Behaviour* owner, std::string_view method) {
    for (auto& e : invokeIndex_)
        if (e->owner == owner && (method.empty() || e->method->name == method)) e->cancelled = true;
    invokeIndex_.erase(std::remove_if(invokeIndex_.begin(), invokeIndex_.end(), [](auto& e) { return e->cancelled; }),
                       invokeIndex_.end());
}

// A one-shot call is marked cancelled before its method runs, so asking from inside that method
// gives false, while a repeating call still counts as pending.
bool World::isInvoking(const Behaviour* owner, std::string_view method) const {
    for (auto& e : invokeIndex_)
        if (!e->cancelled && e->owner == owner && (method.empty() || e->method->name == method)) return true;
    return false;
}

std::size_t World::pendingInvokes() const { return invokeIndex_.size(); }

void World::runInvokes() {
    bool removedAny = false;
    // The small tolerance absorbs rounding in the summed frame times, so a call due exactly now
    // isn't put off by a frame.
    while (!invokes_.empty() && invokes_.top()->due <= time_ + 1e-9) {
        auto e = invokes_.top();
        invokes_.pop();
        if (e->cancelled || !e->alive) {
            e->cancelled = true;
            removedAny = true;
            continue;
        }
        // A repeating call is queued again before it runs, so its own method can cancel it.
        // Stepping from the old due time keeps the rhythm: due at 1.0 every 0.5, at time 2.1 it
        // runs for 1.0, 1.5 and 2.0 in this pass and next at 2.5.
        if (e->every > 0.0f) {
            e->due += e->every;
            e->seq = invokeSeq_++;
            invokes_.push(e);
        } else {
            e->cancelled = true;
            removedAny = true;
        }
        Value result;
        std::string err;
        ValueList noArgs;
        if (!e->method->params.empty()) {
            Log::error("core", "Invoke: " + e->method->name + " takes arguments and cannot be invoked by name");
            continue;
        }
        if (!e->method->invoke(e->owner, noArgs, result, err)) Log::error("core", "Invoke " + e->method->name + ": " + err);
    }
    if (removedAny)
        invokeIndex_.erase(std::remove_if(invokeIndex_.begin(), invokeIndex_.end(), [](auto& e) { return e->cancelled; }),
                           invokeIndex_.end());
}

// ---- routines ----

CoroutineHandle World::startRoutine(Behaviour* owner, Coroutine routine) {
    auto h = routine.release();
    if (!h) return nullptr;
    auto state = std::make_shared<RoutineState>();
    state->owner = owner;
    state->handle = h;
    h.promise().state = state;
    if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        Log::error("core", "StartCoroutine on an inactive object does nothing");
        h.destroy();
        // The refused routine comes back already done, so code that waits on the handle isn't left
        // hanging.
        state->handle = {};
        state->done = true;
        return state;
    }
    // Listed before its first stretch, so that stopRoutines finds it if the owner is switched off
    // during that stretch.
    routines_.push_back(state);
    resumeRoutine(state);
    return state;
}

void World::resumeRoutine(const std::shared_ptr<RoutineState>& r) {
    if (r->done || !r->handle) return;
    // A frame can't be destroyed while it executes. With this flag set, stopRoutine only leaves a
    // request, which is honoured below once the routine suspends.
    r->running = true;
    r->handle.promise().wait = {};
    r->handle.resume();
    r->running = false;
    if (r->handle.done() || r->stopRequested) {
        r->handle.destroy();
        r->handle = {};
        r->done = true;
    }
}

void World::stopRoutine(const CoroutineHandle& h) {
    if (!h || h->done) return;
    if (h->running) {
        h->stopRequested = true;
        return;
    }
    if (h->handle) h->handle.destroy();
    // Finished entries stay in routines_ until the end of runRoutines, which keeps that loop's
    // indexes steady.
    h->handle = {};
    h->done = true;
}

void World::stopRoutines(const Behaviour* owner) {
    for (auto& r : routines_)
        if (r->owner == owner) stopRoutine(r);
}

void World::runRoutines() {
    // Routines started during this pass run their first stretch at once and are polled from
    // the next frame on.
    std::size_t count = routines_.size();
    for (std::size_t i = 0; i < count && i < routines_.size(); ++i) {
        // A copy of the pointer, because resuming may start routines and reallocate the list.
        auto r = routines_[i];
        if (r->done || !r->handle) continue;
        const RoutineWait& w = r->handle.promise().wait;
        bool ready = false;
        switch (w.kind) {
            case RoutineWait::Kind::None: ready = true; break;
            case RoutineWait::Kind::ScaledTime: ready = time_ + 1e-9 >= w.until; break;
            // Measured against the unscaled clock, not realTime_, so these waits go on while the
            // time scale is zero.
            case RoutineWait::Kind::RealTime: ready = unscaledTime_ + 1e-9 >= w.until; break;
            case RoutineWait::Kind::Frame: ready = frame_ >= w.frame; break;
            // An unset condition counts as met, so the routine doesn't wait for good.
            case RoutineWait::Kind::Condition: ready = !w.condition || w.condition(); break;
        }
        if (ready) resumeRoutine(r);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](auto& r) { return r->done; }), routines_.end());
}

// ---- frame ----

void World::runStarts() {
    if (startList_.empty()) return;
    std::vector<Behaviour*> pending;
    // Swapped out first, so behaviours created by a Start call collect in a new list and wait for
    // the next pass.
    pending.swap(startList_);
    std::vector<Ref<Behaviour>> refs(pending.begin(), pending.end());
    for (std::size_t i = 0; i < refs.size(); ++i) {
        Behaviour* b = refs[i].get();
        if (!b) continue;
        b->inStartList_ = false;
        if (b->started_) continue;
        if (b->enabled() && b->awoken_ && b->gameObject()->activeInHierarchy()) {
            b->started_ = true;
            b->Start();
        } else {
            // Disabled or inactive behaviours go back on the list and are tried again each pass
            // until they can start.
            b->inStartList_ = true;
            startList_.push_back(b);
        }
    }
}

// Advances the world by one frame: clocks, input, fixed steps, Start, Update, delayed calls,
// routines, animation, LateUpdate, tweens, render and cleanup. Fixed steps come before runStarts,
// so a behaviour started in this frame gets its first FixedUpdate in a later one. Animation and
// Tween hooks receive the scaled delta, which is zero while paused; Input, Render and EndOfFrame
// receive the unscaled one.
void World::step(double dtExact) {
    ++frame_;
    float dt = float(dtExact);
    unscaledDelta_ = dt;
    deltaTime_ = dt * timeScale_;
    unscaledTime_ += dtExact;
    time_ += dtExact * double(timeScale_);
    realTime_ = realTimeSource_ ? realTimeSource_() : unscaledTime_;

    runPhase(FramePhase::Input, dt);

    if (timeScale_ > 0.0f) {
        fixedAccumulator_ += dtExact * double(timeScale_);
        float fixedScaled = fixedDelta_;
        int steps = 0;
        // With a fixed step of 0.02, a frame of 0.05 runs two steps and carries 0.01 over. A
        // one-second frame stops after 8 steps, having simulated 0.16 seconds.
        while (fixedAccumulator_ + 1e-9 >= fixedScaled && steps < 8) {
            fixedAccumulator_ -= fixedScaled;
            ++steps;
            inFixed_ = true;
            // The count is taken beforehand, so behaviours added during the loop wait for the next
            // one. Destroyed ones show up as null, since holes are closed only at the end of step.
            std::size_t n = behaviours_.size();
            for (std::size_t i = 0; i < n && i < behaviours_.size(); ++i) {
                Behaviour* b = behaviours_[i];
                if (b && b->started_ && b->enabled() && b->gameObject()->activeInHierarchy()) b->FixedUpdate();
            }
            runPhase(FramePhase::FixedStep, fixedScaled);
            runPhase(FramePhase::AfterFixedStep, fixedScaled);
            inFixed_ = false;
        }
        if (steps == 8) fixedAccumulator_ = 0; // a long hitch: drop the backlog instead of spiralling
    }

    runStarts();
    {
        std::size_t n = behaviours_.size();
        for (std::size_t i = 0; i < n && i < behaviours_.size(); ++i) {
            Behaviour* b = behaviours_[i];
            if (b && b->started_ && b->enabled() && b->gameObject()->activeInHierarchy() && !b->gameObject()->destroyPending())
                b->Update();
        }
    }
    runInvokes();
    runRoutines();
    runPhase(FramePhase::Animation, deltaTime_);
    {
        std::size_t n = behaviours_.size();
        for (std::size_t i = 0; i < n && i < behaviours_.size(); ++i) {
            Behaviour* b = behaviours_[i];
            if (b && b->started_ && b->enabled() && b->gameObject()->activeInHierarchy()) b->LateUpdate();
        }
    }
    runPhase(FramePhase::Tween, deltaTime_);
    runPhase(FramePhase::Render, dt);
    // Queued destruction comes after Render, so doomed objects are still there for the frame's
    // drawing, and before the EndOfFrame hooks, which no longer see them.
    endOfFrame();
    runPhase(FramePhase::EndOfFrame, dt);
    closeBehaviourHoles();
}

void World::endOfFrame() {
    if (!destroyQueue_.empty()) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& d : destroyQueue_) {
            if (d.at < 0 || d.at <= time_ + 1e-9)
                due.push_back(d);
            else
                later.push_back(d);
        }
        // The remaining queue is stored before anything is destroyed, so a Destroy call made from
        // OnDestroy is kept for the next frame.
        destroyQueue_ = std::move(later);
        for (auto& d : due) {
            Object* o = d.target.get();
            // The target may be gone already, for example when it was queued twice or its parent
            // was destroyed earlier in this loop.
            if (!o) continue;
            if (auto* g = dynamic_cast<GameObject*>(o))
                destroyObjectNow(g);
            else if (auto* c = dynamic_cast<Component*>(o))
                destroyComponentNow(c);
        }
    }
    if (!endOfFrame_.empty()) {
        // Moved out so that work queued by one of these functions runs at the next endOfFrame
        // instead of growing the list being walked.
        auto work = std::move(endOfFrame_);
        endOfFrame_.clear();
        for (auto& fn : work) fn();
    }
}

void World::resetSceneClock() { sceneStart_ = time_; }

// Tells behaviours on active objects about a focus change, disabled behaviours included. Weak
// references are gathered first because a handler may destroy others on the list.
void World::broadcastFocus(bool focus) {
    const auto& all = behaviours();
    std::vector<Ref<Behaviour>> refs;
    for (Behaviour* b : all)
        if (b) refs.emplace_back(b);
    for (auto& r : refs)
        if (r && r->gameObject()->activeInHierarchy()) r->OnApplicationFocus(focus);
}

void World::broadcastPause(bool paused) {
    const auto& all = behaviours();
    std::vector<Ref<Behaviour>> refs;
    // Destroyed behaviours leave nulls here until the holes are closed, so they are skipped before
    // references are made.
    for (Behaviour* b : all)
        if (b) refs.emplace_back(b);
    for (auto& r : refs)
        if (r && r->gameObject()->activeInHierarchy()) r->OnApplicationPause(paused);
}

} // namespace gs
