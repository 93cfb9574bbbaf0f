/*
 * Starts an endless scale swing on the component's own object at each enable. Only x and y get a
 * target; the pace comes from a speed, not a duration.
 */
#include "ui/anim/PingPongAnim.h"

#include "platform/tween/Tween.h"

GS_REGISTER_COMPONENT(PingPongAnim)

void PingPongAnim::Reflect(gs::TypeBuilder<PingPongAnim>& t) {
    t.field("AnimSpeed", &PingPongAnim::AnimSpeed)
        .field("ScaleVal", &PingPongAnim::ScaleVal)
        .field("delay", &PingPongAnim::delay);
}

void PingPongAnim::OnEnable() {
    if (!gameObject()->activeInHierarchy()) return;
    gs::Tween::ScaleTo(gameObject(),
                       {.speed = AnimSpeed, .delay = delay, .looptype = gs::LoopType::pingPong, .x = ScaleVal, .y = ScaleVal});
}
