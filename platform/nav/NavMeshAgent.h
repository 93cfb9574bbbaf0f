#pragma once
// A walker on the navigation mesh. It plans a path to its destination and is moved along it by
// the crowd, steering around other agents and obstacles, and crosses off-mesh links (jumps) on
// its way. The object's transform follows the agent; moving the transform by code teleports it.
//
// An agent that stands off the mesh is put on the nearest point of it, and a destination off the
// mesh becomes the nearest reachable point; both are logged once per agent. Without a mesh
// (a scene with nothing walkable) agents stay where they are.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace gs {

enum class ObstacleAvoidanceType : int {
    NoObstacleAvoidance = 0,
    LowQualityObstacleAvoidance = 1,
    MedQualityObstacleAvoidance = 2,
    GoodQualityObstacleAvoidance = 3,
    HighQualityObstacleAvoidance = 4
};

class NavMeshAgent : public Behaviour {
    GS_COMPONENT(NavMeshAgent, gs::Behaviour)
public:
    ~NavMeshAgent() override;

    // Plans a path; false when there is no mesh or nothing reachable near `target`.
    bool SetDestination(const glm::vec3& target);
    glm::vec3 destination() const { return destination_; }
    void destination(const glm::vec3& target) { SetDestination(target); }
    void ResetPath();
    // Moves the agent at once (onto the mesh); the destination is kept.
    bool Warp(const glm::vec3& position);

    bool hasPath() const { return hasDestination_; }
    bool pathPending() const { return false; }
    bool isOnNavMesh() const { return crowdIndex_ >= 0; }
    bool isOnOffMeshLink() const;
    bool isStopped() const { return isStopped_; }
    void isStopped(bool v);
    // Along the path to the destination; 0 without a path.
    float remainingDistance() const;
    glm::vec3 velocity() const;
    glm::vec3 desiredVelocity() const;
    glm::vec3 nextPosition() const;

    float speed() const { return speed_; }
    void speed(float v);
    float acceleration() const { return acceleration_; }
    void acceleration(float v);
    float angularSpeed = 120.0f; // degrees per second
    float stoppingDistance = 0.0f;
    bool autoBraking = true;
    float radius() const { return radius_; }
    void radius(float v);
    float height() const { return height_; }
    void height(float v);
    float baseOffset = 0.0f; // the transform sits this far above the mesh
    ObstacleAvoidanceType obstacleAvoidanceType() const { return avoidance_; }
    void obstacleAvoidanceType(ObstacleAvoidanceType v);
    int avoidancePriority = 50;
    bool updatePosition = true;
    bool updateRotation = true;
    int areaMask = -1;

    void OnEnable() override;
    void OnDisable() override;

    // For the navigation world.
    int crowdIndex() const { return crowdIndex_; }

private:
    friend class NavWorld;
    void paramsChanged();
    void requestMove();

    float speed_ = 3.5f;
    float acceleration_ = 8.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    ObstacleAvoidanceType avoidance_ = ObstacleAvoidanceType::HighQualityObstacleAvoidance;

    glm::vec3 destination_{0.0f};
    glm::vec3 requested_{0.0f};
    bool hasDestination_ = false;
    bool moving_ = false; // the crowd is steering towards the destination
    bool isStopped_ = false;
    bool registered_ = false;
    int crowdIndex_ = -1;
    glm::vec3 written_{0.0f}; // transform position last written by the agent
    unsigned version_ = 0;
    bool loggedOffMesh_ = false;
    bool farAvoidance_ = false; // steering with the cheapest avoidance while far from the goal or unseen
    bool loggedDestination_ = false;
    bool loggedUnreachable_ = false;
    bool loggedNoMesh_ = false;
    float brakeSpeed_ = 1e30f; // speed cap while braking towards the stopping distance
    // Where the crowd's last step left the agent, and how fast that step moved it: between two
    // steps the agent goes on at that pace (NavWorld::kCrowdStep).
    glm::vec3 stepFrom_{0.0f};
    glm::vec3 stepVelocity_{0.0f};
    // Where the last step's velocity faces (LookRotation of it), while it is fast enough to turn to.
    glm::quat facing_{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasFacing_ = false;
    bool facingStale_ = true; // it steered since facing_ was worked out
    int farTurn_ = 0;         // while far, it steers on the crowd steps that bring this round to 0
};

} // namespace gs

GS_ENUM_NAMES(gs::ObstacleAvoidanceType, {"NoObstacleAvoidance", 0}, {"LowQualityObstacleAvoidance", 1},
              {"MedQualityObstacleAvoidance", 2}, {"GoodQualityObstacleAvoidance", 3}, {"HighQualityObstacleAvoidance", 4})
