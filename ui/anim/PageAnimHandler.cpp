/*
 * Collects the page's TweenHandler components once, on Awake, and forwards each entrance or exit
 * request to them in list order. Handlers added later are not picked up.
 */
#include "ui/anim/PageAnimHandler.h"

GS_REGISTER_COMPONENT(PageAnimHandler)

void PageAnimHandler::Reflect(gs::TypeBuilder<PageAnimHandler>& t) {
    t.field("Tween_Objs", &PageAnimHandler::Tween_Objs)
        .method("Call_TweenIn", &PageAnimHandler::Call_TweenIn)
        .method("Call_TweenOut", &PageAnimHandler::Call_TweenOut);
}

void PageAnimHandler::Awake() {
    // Whatever the reflected field held before is dropped, so no handler is listed twice.
    Tween_Objs.clear();
    for (TweenHandler* h : gameObject()->GetComponentsInChildren<TweenHandler>(false)) Tween_Objs.emplace_back(h);
}

void PageAnimHandler::Call_TweenIn() {
    // Copy: an entrance may end up destroying elements of the page.
    auto list = Tween_Objs;
    for (auto& h : list)
        if (h) h->Call_Anim();
}

void PageAnimHandler::Call_TweenOut() {
    auto list = Tween_Objs;
    for (auto& h : list)
        if (h) h->Reverse_Anim();
}
