/*
 * Resolves the wrap mode in order: state, player, clip, and Once without a clip.
 */
#include "platform/anim/AnimationState.h"

namespace gs {

WrapMode AnimationState::effectiveWrap(WrapMode playerDefault) const {
    if (wrapMode != WrapMode::Default) return wrapMode;
    if (playerDefault != WrapMode::Default) return playerDefault;
    return clip_ ? clip_->wrapMode() : WrapMode::Once;
}

} // namespace gs
