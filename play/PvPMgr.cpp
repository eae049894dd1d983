#include "play/PvPMgr.h"

#include "engine/core/SceneBlock.h"
#include "framework/Registered.h"

namespace {

bool readPvPMgr(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    auto& manager = object.addComponent<PvPMgr>();
    for (engine::SceneObject* point : input.objects("arrStartPosition")) {
        manager.arrStartPosition.emplace_back(point);
    }
    return true;
}

const engine::SceneBlockRegistration pvpBlock("PvPMgr", &readPvPMgr);

}  // namespace

PvPMgr* PvPMgr::Instance()
{
    return Registered<PvPMgr>::get();
}

void PvPMgr::Awake()
{
    Registered<PvPMgr>::set(this);
}
