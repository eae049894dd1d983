#pragma once
// The bone dragons and the two chapter-3 dragon bosses.

#include <memory>
#include <string>

#include "combat/actions/LocalAction.h"
#include "combat/kinds/KindAction.h"
#include "combat/monsters/FlameLength.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
struct AudioClip;
}
class PCActor;

/// Bone dragons: their waking poses carry sounds named by the rows.
class BoneDragonAction : public KindAction {
public:
    using KindAction::KindAction;

protected:
    void BindCallback(std::string_view callback, ActionState& state) override;
};

class BoneDragonBossAction : public BoneDragonAction {
public:
    using BoneDragonAction::BoneDragonAction;

    /// The scene's "MagicIceBreath2", hidden at set-up; nothing shows it again.
    engine::Ref<engine::SceneObject> go_Breath;

    void Monsterinit(engine::ClipPlayer* animation, Actor* pActor) override;
};

class Chapter3DragonBossAction : public KindAction {
public:
    using KindAction::KindAction;

    /// The scene's "zombie_fatty_jump", hidden: the template of the zombies the bite calls.
    engine::Ref<engine::SceneObject> go_mob;

    void Monsterinit(engine::ClipPlayer* animation, Actor* pActor) override;
    /// Clones the zombie into the current wave.
    void CallZombie();

protected:
    void BindCallback(std::string_view callback, ActionState& state) override;
};

class Chapter3DragonBossAction2 : public KindAction {
public:
    using KindAction::KindAction;
};

class Chapter3DragonBossSleepAction : public LocalAction {
public:
    Chapter3DragonBossSleepAction(eAction eStateID, std::string strAnimName, KrAction* krAction);

    float SleepTime = 0.0f;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;
};

class Chapter3DragonBossScreemAction : public LocalAction {
public:
    Chapter3DragonBossScreemAction(eAction eStateID, std::string strAnimName, KrAction* krAction);

    std::shared_ptr<const engine::AudioClip> m_AC;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
};

/// The breath: four flames where the main hero stands 1, 2, 3 and 4 s after entry.
class Chapter3DragonBossAfterScreemAction : public LocalAction {
public:
    Chapter3DragonBossAfterScreemAction(eAction eStateID, std::string strAnimName, KrAction* krAction);

    std::shared_ptr<const engine::AudioClip> m_AC;
    engine::Ref<engine::SceneObject> go_attack;
    engine::Ref<PCActor> pc;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
    void Make_Attack();

    /// How long a flame clone lives when its template does not say.
    static constexpr float FlameSeconds = FlameLength::DefaultSeconds;
    /// How long a flame of the template lives: its FlameLength, else FlameSeconds.
    float FlameLife() const;
};

/// Bite or claw: the model's volumes hurt; afterwards Idle 50 times in 99, else Idle2.
class Chapter3DragonBossAttackAction : public LocalAction {
public:
    Chapter3DragonBossAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction);

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnEndAnim(eAction m_eStateID, int iFrame) override;
};
