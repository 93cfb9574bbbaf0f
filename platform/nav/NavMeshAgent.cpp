/*
 * Keeps a walker's settings and destination and passes them to the crowd held by NavWorld.
 * crowdIndex_ ties the two together: while it is negative, setters only store their values and
 * queries fall back to the transform or to zero. SetDestination() snaps the target to the mesh and
 * requestMove() hands it to the crowd, while isStopped() and ResetPath() withdraw it again.
 */
#include "platform/nav/NavMeshAgent.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavWorld.h"

namespace gs {

GS_REGISTER_COMPONENT(NavMeshAgent)

void NavMeshAgent::Reflect(TypeBuilder<NavMeshAgent>& t) {
    using GetF = float (NavMeshAgent::*)() const;
    using SetF = void (NavMeshAgent::*)(float);
    using GetV = glm::vec3 (NavMeshAgent::*)() const;
    using SetV = void (NavMeshAgent::*)(const glm::vec3&);
    using GetB = bool (NavMeshAgent::*)() const;
    using SetB = void (NavMeshAgent::*)(bool);
    using GetA = ObstacleAvoidanceType (NavMeshAgent::*)() const;
    using SetA = void (NavMeshAgent::*)(ObstacleAvoidanceType);
    // The casts are needed because getter and setter share one name. Values set through a property
    // pass the same clamps as in code; plain fields are written directly.
    t.property("speed", GetF(&NavMeshAgent::speed), SetF(&NavMeshAgent::speed))
        .property("acceleration", GetF(&NavMeshAgent::acceleration), SetF(&NavMeshAgent::acceleration))
        .field("angularSpeed", &NavMeshAgent::angularSpeed)
        .field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .field("autoBraking", &NavMeshAgent::autoBraking)
        .property("radius", GetF(&NavMeshAgent::radius), SetF(&NavMeshAgent::radius))
        .property("height", GetF(&NavMeshAgent::height), SetF(&NavMeshAgent::height))
        .field("baseOffset", &NavMeshAgent::baseOffset)
        .property("obstacleAvoidanceType", GetA(&NavMeshAgent::obstacleAvoidanceType), SetA(&NavMeshAgent::obstacleAvoidanceType))
        .field("avoidancePriority", &NavMeshAgent::avoidancePriority)
        .field("updatePosition", &NavMeshAgent::updatePosition)
        .field("updateRotation", &NavMeshAgent::updateRotation)
        .field("areaMask", &NavMeshAgent::areaMask)
        .property("destination", GetV(&NavMeshAgent::destination), SetV(&NavMeshAgent::destination))
        .property("isStopped", GetB(&NavMeshAgent::isStopped), SetB(&NavMeshAgent::isStopped))
        .method("SetDestination", &NavMeshAgent::SetDestination)
        .method("ResetPath", &NavMeshAgent::ResetPath)
        .method("Warp", &NavMeshAgent::Warp);
}

// registered_ is true only between OnEnable() and OnDisable(), so this takes out an agent
// destroyed while still enabled, whose raw pointer NavWorld was given.
NavMeshAgent::~NavMeshAgent() {
    if (registered_) NavWorld::get().removeAgent(this);
}

void NavMeshAgent::OnEnable() {
    registered_ = true;
    NavWorld::get().addAgent(this);
}

void NavMeshAgent::OnDisable() {
    registered_ = false;
    NavWorld::get().removeAgent(this);
    // A switched-off agent forgets its path, as in the big engines.
    hasDestination_ = false;
}

// Sends the whole parameter set, rebuilt by NavWorld, to an agent already in the crowd. Without a
// crowd place the new value simply waits in its field.
void NavMeshAgent::paramsChanged() {
    NavWorld& w = NavWorld::get();
    if (crowdIndex_ < 0 || !w.crowd()) return;
    dtCrowdAgentParams p = w.paramsOf(this);
    w.crowd()->updateAgentParameters(crowdIndex_, &p);
}

void NavMeshAgent::speed(float v) {
    speed_ = std::max(v, 0.0f);
    paramsChanged();
}
void NavMeshAgent::acceleration(float v) {
    acceleration_ = std::max(v, 0.0f);
    paramsChanged();
}
// The floor of 0.01 keeps the radius above zero, so 0 or -1 is stored as 0.01.
void NavMeshAgent::radius(float v) {
    radius_ = std::max(v, 0.01f);
    paramsChanged();
}
void NavMeshAgent::height(float v) {
    height_ = std::max(v, 0.01f);
    paramsChanged();
}
void NavMeshAgent::obstacleAvoidanceType(ObstacleAvoidanceType v) {
    avoidance_ = v;
    paramsChanged();
}

namespace {
std::string vecText(const glm::vec3& v) {
    return "(" + formatFloat(v.x) + ", " + formatFloat(v.y) + ", " + formatFloat(v.z) + ")";
}
} // namespace

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    NavWorld& w = NavWorld::get();
    if (!w.ready()) {
        if (!loggedNoMesh_) {
            loggedNoMesh_ = true;
            Log::warning("nav", "NavMeshAgent on " + gameObject()->path() + ": no navigation mesh; it stays where it is");
        }
        return false;
    }
    dtPolyRef ref = 0;
    glm::vec3 q;
    // The first search box grows with the agent but has a minimum: radius 0.5 and height 2 give
    // (1, 2, 1), radius 0.1 and height 0.5 give (0.5, 1, 0.5).
    glm::vec3 half(std::max(radius_ * 2.0f, 0.5f), std::max(height_, 1.0f), std::max(radius_ * 2.0f, 0.5f));
    if (!w.nearest(target, half, ref, q)) {
        // The wider boxes are tried in turn, and the larger one only when the smaller finds
        // nothing, so q comes from the first that succeeds.
        if (!w.nearest(target, {5, 10, 5}, ref, q) && !w.nearest(target, {50, 100, 50}, ref, q)) {
            if (!loggedDestination_) {
                loggedDestination_ = true;
                Log::warning("nav", "NavMeshAgent on " + gameObject()->path() + ": destination " + vecText(target) +
                                        " is nowhere near the navigation mesh");
            }
            // Returning before any field is set leaves an earlier destination in force.
            return false;
        }
        if (!loggedDestination_) {
            loggedDestination_ = true;
            Log::warning("nav", "NavMeshAgent on " + gameObject()->path() + ": destination " + vecText(target) +
                                    " is off the navigation mesh; going to the nearest reachable point " + vecText(q));
        }
    }
    requested_ = target;
    // The snapped point is what destination() returns and what distances are measured to; the
    // point asked for stays in requested_.
    destination_ = q;
    hasDestination_ = true;
    // A stopped agent only remembers the destination; isStopped(false) requests the move later.
    if (!isStopped_) requestMove();
    return true;
}

void NavMeshAgent::requestMove() {
    NavWorld& w = NavWorld::get();
    if (crowdIndex_ < 0 || !w.crowd()) return;
    dtPolyRef ref = 0;
    glm::vec3 q;
    // The crowd needs a polygon as well as a point, and only the point was stored. A small box is
    // enough because destination_ was already snapped to the mesh.
    if (!w.nearest(destination_, {0.5f, 1.0f, 0.5f}, ref, q)) return;
    if (w.crowd()->requestMoveTarget(crowdIndex_, ref, &q.x)) moving_ = true;
}

void NavMeshAgent::ResetPath() {
    hasDestination_ = false;
    NavWorld& w = NavWorld::get();
    if (crowdIndex_ >= 0 && w.crowd()) w.crowd()->resetMoveTarget(crowdIndex_);
    moving_ = false;
    // The agent goes on at this pace between crowd steps, so it must be zeroed for the agent to
    // halt at once.
    stepVelocity_ = glm::vec3(0.0f);
}

// Unlike ResetPath(), stopping keeps hasDestination_, which lets the agent resume. Setting the
// same value again does nothing.
void NavMeshAgent::isStopped(bool v) {
    if (isStopped_ == v) return;
    isStopped_ = v;
    NavWorld& w = NavWorld::get();
    if (v) {
        if (crowdIndex_ >= 0 && w.crowd()) w.crowd()->resetMoveTarget(crowdIndex_);
        moving_ = false;
        stepVelocity_ = glm::vec3(0.0f);
    } else if (hasDestination_) {
        requestMove();
    }
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    NavWorld& w = NavWorld::get();
    if (!w.ready() || !registered_) return false;
    w.unplace(this);
    // The given position is a point at mesh level: y 2 with a baseOffset of 0.5 puts the transform
    // at 2.5.
    transform()->position(position + glm::vec3(0.0f, baseOffset, 0.0f));
    w.place(this);
    // True only if the agent got a place in the crowd again.
    return crowdIndex_ >= 0;
}

bool NavMeshAgent::isOnOffMeshLink() const {
    NavWorld& w = NavWorld::get();
    if (crowdIndex_ < 0 || !w.crowd()) return false;
    return w.crowd()->getAgent(crowdIndex_)->state == DT_CROWDAGENT_STATE_OFFMESH;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasDestination_) return 0.0f;
    NavWorld& w = NavWorld::get();
    if (crowdIndex_ < 0 || !w.crowd()) return glm::length(destination_ - transform()->position());
    const dtCrowdAgent* ag = w.crowd()->getAgent(crowdIndex_);
    glm::vec3 pos = toGlm(ag->npos);
    // Until the crowd has a valid path with corners, the straight line to the destination stands
    // in.
    if (!moving_ || ag->targetState != DT_CROWDAGENT_TARGET_VALID || ag->ncorners == 0) return glm::length(destination_ - pos);
    float d = 0.0f;
    glm::vec3 prev = pos;
    for (int i = 0; i < ag->ncorners; ++i) {
        glm::vec3 c = toGlm(&ag->cornerVerts[i * 3]);
        d += glm::length(c - prev);
        prev = c;
    }
    // The crowd knows only the next few corners. If the last is not the path's end, the rest is
    // counted as a straight line, so the result can be too short. From (0,0,0) through (3,0,0) and
    // (3,0,4) is 7; a target at (3,0,10) adds 6, giving 13.
    if (!(ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) d += glm::length(toGlm(ag->targetPos) - prev);
    return d;
}

glm::vec3 NavMeshAgent::velocity() const {
    NavWorld& w = NavWorld::get();
    if (crowdIndex_ < 0 || !w.crowd()) return glm::vec3(0.0f);
    return toGlm(w.crowd()->getAgent(crowdIndex_)->vel);
}

glm::vec3 NavMeshAgent::desiredVelocity() const {
    NavWorld& w = NavWorld::get();
    if (crowdIndex_ < 0 || !w.crowd()) return glm::vec3(0.0f);
    // dvel is the velocity the path asks for, before avoidance and the acceleration limit;
    // velocity() reports the one after them.
    return toGlm(w.crowd()->getAgent(crowdIndex_)->dvel);
}

glm::vec3 NavMeshAgent::nextPosition() const {
    NavWorld& w = NavWorld::get();
    if (crowdIndex_ < 0 || !w.crowd()) return transform()->position();
    // The crowd's position lies on the mesh, so baseOffset is added to make it comparable with the
    // transform.
    return toGlm(w.crowd()->getAgent(crowdIndex_)->npos) + glm::vec3(0.0f, baseOffset, 0.0f);
}

} // namespace gs
