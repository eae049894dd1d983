#include "combat/monsters/MonsterActor.h"

#include <nlohmann/json.hpp>

#include "engine/core/SceneBlock.h"
#include "engine/core/SourceJson.h"

namespace {

bool readMonsterActor(engine::SceneObject& object, const engine::SceneBlockInput& input)
{
    MonsterActor* monster = object.getComponent<MonsterActor>();
    if (monster == nullptr) {
        monster = &object.addComponent<MonsterActor>();
    }
    monster->MonsterTableID = input.integer("MonsterTableID", monster->MonsterTableID);
    monster->m_bBoss = input.flag("m_bBoss", monster->m_bBoss);
    monster->Iinvincibility = input.flag("Iinvincibility", monster->Iinvincibility);
    monster->BindTime = input.number("BindTime", monster->BindTime);
    monster->BuffSpeed = input.number("BuffSpeed", monster->BuffSpeed);
    monster->ThorwBuffSpeed = input.number("ThorwBuffSpeed", monster->ThorwBuffSpeed);
    if (input.find("m_trArrowCrateBone") != nullptr) {
        monster->m_trArrowCrateBone = engine::Ref<engine::SceneObject>(input.object("m_trArrowCrateBone"));
    }
    if (const engine::SourceJson* curve = input.find("m_AniCurve")) {
        std::string why;
        auto parsed = engine::AnimationCurve::FromJson(nlohmann::json(curve->toJson()), &why);
        if (!parsed) {
            input.error(*curve, "\"m_AniCurve\": " + why);
            return false;
        }
        monster->m_AniCurve = std::move(*parsed);
    }
    return true;
}

const engine::SceneBlockRegistration monsterActorBlock("MonsterActor", &readMonsterActor);

}  // namespace
