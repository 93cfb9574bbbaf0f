#pragma once
// A prop that breaks: answers "Damage", and at zero health swaps to its broken template (or
// just disappears) with a push to its pieces.

#include <string>

#include "platform/core/Reflection.h"

class breakable : public gs::Behaviour {
    GS_COMPONENT(breakable, gs::Behaviour)
public:
    float health = 50.f;
    std::string brokenTemplate;
    std::string breakSound;

    void Damage(float amount);
    bool broken() const { return broken_; }

private:
    bool broken_ = false;
};
