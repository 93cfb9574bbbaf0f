#pragma once
// A connection across a gap the mesh does not cover (a jump down from a ledge, across a
// hole): agents whose path uses it leave the mesh at the start and land at the end. The ends
// are two transforms; they may be set or moved at run time.

#include "platform/core/Component.h"
#include "platform/core/Reflection.h"

namespace gs {

class OffMeshLink : public Component {
    GS_COMPONENT(OffMeshLink, gs::Component)
public:
    ~OffMeshLink() override;

    Ref<Transform> startTransform;
    Ref<Transform> endTransform;
    bool biDirectional = true;
    bool activated = true;
    // Follow the ends when they move (new ends are always picked up).
    bool autoUpdatePositions = false;

    void OnActiveChanged(bool active) override;
    void OnDestroy() override;

private:
    bool registered_ = false;
};

} // namespace gs
