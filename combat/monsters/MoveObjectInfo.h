#pragma once
// A map-scene component holding approach points (its child objects) and the search for the point
// through which a mover gets into sight of a target. It also parents projectiles of other states.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class PCActor;

class MoveObjectInfo : public engine::Component {
public:
    /// The component of the loaded map scene, or null.
    static MoveObjectInfo* Instance();

    std::vector<engine::Ref<engine::SceneObject>> list_MovePoint;
    /// Indices of approach points already reached.
    std::vector<int> list_Path;
    /// The first hero of the scene when it woke.
    engine::Ref<PCActor> pPCActor;

    void Awake() override;
    /// A point to head for from vMePos toward vTargetPos; vMePos when no point helps.
    engine::Vector3 GetPCNearPoint(engine::Vector3 vMePos, engine::Vector3 vTargetPos, bool bPassThrow);

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<MoveObjectInfo>(*this); }
};
