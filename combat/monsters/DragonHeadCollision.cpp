/*
 * Reacts to a monster of the MonsterCollider layer entering the head's trigger by showing blood at
 * it and passing part of its MaxHP to the dragon's SetHP.
 */
#include "combat/monsters/DragonHeadCollision.h"

#include <cmath>

#include "combat/monsters/MonsterActor.h"
#include "engine/physics/Collider.h"
#include "framework/GameLayers.h"
#include "framework/VoUtil.h"

void DragonHeadCollision::OnTriggerEnter(engine::Collider& other)
{
    if (other.gameObject().layer() != GameLayers::MonsterCollider) {
        return;
    }
    const MonsterActor* toucher = other.gameObject().getComponent<MonsterActor>();
    if (toucher == nullptr) {
        return;
    }
    if (engine::SceneObject* blood = VoUtil::Get_Clone("Monster/Effect/BloodEffect")) {
        blood->transform().setPosition(toucher->transform().localPosition());
    }
    // MaxHP 55 passes 16, cut from 16.5; no data row passes 0.
    if (MonsterActor* dragon = m_Dragon.get()) {
        dragon->SetHP(toucher->m_MonsterData ? std::trunc(toucher->m_MonsterData->MaxHP * 0.3) : 0.0);
    }
}
