#pragma once
// The wave manager of a map scene (the members the object pools read so far).

#include "combat/actions/PCActor.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "framework/WorldStatic.h"

/// The wave registry of the loaded map scene; registered when its object wakes. Grows with the
/// monster runtime.
class MonsterInfo : public engine::Component {
public:
    /// The main hero; set while combat runs.
    engine::Ref<PCActor> pPCActor;
    /// The current stage of the map, zero-based.
    int m_iNextStage = 0;

    /// The wave manager of the loaded map scene, or null while none is loaded.
    static MonsterInfo* Instance() { return registered().get().get(); }

    /// Registers this manager. A derived Awake must call this first.
    void Awake() override { registered().get() = engine::Ref<MonsterInfo>(this); }

private:
    static WorldStatic<engine::Ref<MonsterInfo>>& registered()
    {
        static WorldStatic<engine::Ref<MonsterInfo>> instance;
        return instance;
    }
};
