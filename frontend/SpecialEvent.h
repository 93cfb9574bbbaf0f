#pragma once
// The timed chest: a button with a countdown that becomes pressable once its wait has run out.
// Pressing it restarts the wait. The last opening is kept under the key named by myTimerPref
// as local wall-clock ticks.
//
// The tick difference is taken unsigned, as stored data and callers expect: a clock set back
// before the last opening makes the chest ready at once.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Reflection.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class SpecialEvent : public gs::Behaviour {
    GS_COMPONENT(SpecialEvent, gs::Behaviour)
public:
    enum class EventType : int { none = 0, speciaEvent = 1 };

    float msToWait = 5000.f;
    std::string myTimerPref = "ChestTimer";
    std::shared_ptr<gs::Sprite> interactableBtn;
    EventType myEventType = EventType::speciaEvent;
    gs::Ref<gs::Button> chestButton;
    gs::Ref<gs::Text> chestTimer;
    std::uint64_t lastChestOpen = 0; // not reflected: the console reads the stored key

    void Start() override;
    void Update() override;
    void ChestClick();

    // Seconds left (negative once ready).
    float remainingSeconds() const;
    bool IsChestReady();
    // "0h01m05s".
    static std::string countdownText(float seconds);
};

GS_ENUM_NAMES(SpecialEvent::EventType, {"none", 0}, {"speciaEvent", 1})
