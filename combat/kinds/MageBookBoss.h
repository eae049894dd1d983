#pragma once
// The chapter-3 mage-book boss: volleys, a two-half teleport to the arena's marker nearest the main
// hero, and a splash called down where the hero stood when the cast began.

#include <string>

#include "combat/actions/LocalAction.h"
#include "combat/kinds/KindAction.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
class Transform;
}

class Chapter3SkeletonMageBookBossAction : public KindAction {
public:
    using KindAction::KindAction;

    /// The point the first half of the teleport chose for the second.
    engine::Vector3 v_TeleportPos;
    /// The boss's "Teleport_Effect" child, or null; looked up before the states are made.
    engine::Ref<engine::SceneObject> m_goTeleportEffect;

    void Monsterinit(engine::ClipPlayer* animation, Actor* pActor) override;
};

/// Both halves of the teleport: Attck picks the marker and warns there, any other id moves the boss.
class Chapter3SkeletonMageBookBossTeleportAction : public LocalAction {
public:
    Chapter3SkeletonMageBookBossTeleportAction(eAction eStateID, std::string strAnimName, KrAction* krAction,
                                               engine::SceneObject* teleporteffect);

    engine::Ref<engine::SceneObject> go_teleporteffect;
    /// The scene's "TeleportPos" (its children are the markers), or null.
    engine::Ref<engine::SceneObject> tf_TeleportParent;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;

    /// How long the teleport effect shows after the first half.
    static constexpr float EffectSeconds = 3.0f;

private:
    Chapter3SkeletonMageBookBossAction* Kind() const;
};

/// The splash: a target ring where the main hero stands at entry, the splash there at the clip's end.
class Chapter3SkeletonMageBookBossAttackAction : public LocalAction {
public:
    Chapter3SkeletonMageBookBossAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction);

    engine::Vector3 pcpos;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
};
