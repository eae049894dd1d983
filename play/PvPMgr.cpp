#include "play/PvPMgr.h"

#include "engine/core/SceneBlock.h"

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
