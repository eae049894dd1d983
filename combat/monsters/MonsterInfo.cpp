#include "combat/monsters/MonsterInfo.h"

#include "engine/core/SceneBlock.h"
#include "engine/core/SceneObject.h"

namespace {

// The waves are the object's children (wave groups holding monsters); the block itself carries nothing yet.
bool readMonsterInfo(engine::SceneObject& object, const engine::SceneBlockInput& /*input*/)
{
    object.addComponent<MonsterInfo>();
    return true;
}

const engine::SceneBlockRegistration monsterInfoBlock("MonsterInfo", &readMonsterInfo);

}  // namespace
