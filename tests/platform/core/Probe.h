/*
 * Declares a component that appends its label and the callback's name to one shared log, and whose
 * other members serve as targets for loading, cloning, delayed calls and messages.
 */
#pragma once
// Fixture components that record what the world calls on them.

#include <string>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/core/World.h"

namespace gs::test {

// One list for the whole process, handed out by reference; it grows until a caller clears it.
std::vector<std::string>& events();

class Probe : public Behaviour {
    GS_COMPONENT(Probe, Behaviour)
public:
    // Read at each push, so a changed label affects later events and leaves logged ones alone.
    std::string label = "probe";
    int hits = 0;
    float amount = 0;
    Ref<GameObject> other;
    Ref<Probe> buddy;
    std::vector<int> numbers;

    void Awake() override { events().push_back(label + ".Awake"); }
    void OnEnable() override { events().push_back(label + ".OnEnable"); }
    void Start() override { events().push_back(label + ".Start"); }
    void Update() override { events().push_back(label + ".Update"); }
    void OnDisable() override { events().push_back(label + ".OnDisable"); }
    void OnDestroy() override { events().push_back(label + ".OnDestroy"); }

    void Hit() { ++hits; }
    void Damage(float a) { amount += a; }
    int Twice(int v) { return v * 2; }
    std::string Describe(std::string prefix, int n) { return prefix + ":" + label + ":" + std::to_string(n); }
    Coroutine Ticker();
    int ticks = 0;
};

} // namespace gs::test
