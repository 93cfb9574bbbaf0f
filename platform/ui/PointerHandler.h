#pragma once
// UI components that react to fingers implement this next to their component base. The event
// system sends each event to the first object at or above the touched element that handles it.

namespace gs {

struct PointerEventData;

class PointerHandler {
public:
    enum Event : int {
        Down = 1 << 0,
        Up = 1 << 1,
        Click = 1 << 2,
        InitializePotentialDrag = 1 << 3,
        BeginDrag = 1 << 4,
        Drag = 1 << 5,
        EndDrag = 1 << 6,
        Enter = 1 << 7,
        Exit = 1 << 8,
    };

    virtual ~PointerHandler() = default;
    // Which events this handler takes (a mask of Event).
    virtual int pointerEvents() const = 0;

    virtual void OnPointerDown(PointerEventData&) {}
    virtual void OnPointerUp(PointerEventData&) {}
    virtual void OnPointerClick(PointerEventData&) {}
    virtual void OnInitializePotentialDrag(PointerEventData&) {}
    virtual void OnBeginDrag(PointerEventData&) {}
    virtual void OnDrag(PointerEventData&) {}
    virtual void OnEndDrag(PointerEventData&) {}
    virtual void OnPointerEnter(PointerEventData&) {}
    virtual void OnPointerExit(PointerEventData&) {}
};

} // namespace gs
