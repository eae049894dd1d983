#pragma once
// The wave manager of a map scene (the members read so far).

#include "combat/actions/PCActor.h"
#include "engine/core/Ref.h"
#include "framework/MonsterInfoBase.h"

/// The wave registry of the loaded map scene; registered when its object wakes (MonsterInfoBase).
/// Grows with the monster runtime.
class MonsterInfo : public MonsterInfoBase {
public:
    /// The main hero; set while combat runs.
    engine::Ref<PCActor> pPCActor;
    /// The current stage of the map, zero-based.
    int m_iNextStage = 0;

    /// The wave manager of the loaded map scene, or null while none is loaded.
    static MonsterInfo* Instance() { return dynamic_cast<MonsterInfo*>(MonsterInfoBase::Current()); }

    const engine::Transform* GetPcTransform() const override
    {
        const PCActor* hero = pPCActor.get();
        return hero != nullptr ? &hero->transform() : nullptr;
    }
};
