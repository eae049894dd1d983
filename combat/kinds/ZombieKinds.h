#pragma once
// The zombie kinds; the chapter-3 zombie king brings its fifth attack, whose hit volume comes back
// 0.75 s into the attack.

#include <string>

#include "combat/actions/LocalAction.h"
#include "combat/kinds/KindAction.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}

class Chapter3ZombieKingBossAction : public KindAction {
public:
    using KindAction::KindAction;
    /// The states of its rows, then the king's particle hit volume handed to its fifth attack.
    void Monsterinit(engine::ClipPlayer* animation, Actor* pActor) override;
};

class Chapter3ZombieKingAttak5Action : public LocalAction {
public:
    Chapter3ZombieKingAttak5Action(eAction eStateID, std::string strAnimName, KrAction* krAction, engine::SceneObject* goattack);

    engine::Ref<engine::SceneObject> m_Attack;

    /// Hides the hit volume and shows it again 0.75 s later (wall clock), whatever state the king is in.
    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;

    static constexpr float HiddenSeconds = 0.75f;
};
