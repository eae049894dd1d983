#pragma once
// The monster idles: the usual one that watches the heroes and wakes up (alone, by a boss's alarm or
// by a running neighbour), a simpler one, and the chooser between two attacks.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "combat/actions/LocalAction.h"
#include "engine/core/Action.h"
#include "engine/core/Ref.h"

namespace engine {
struct AudioClip;
}
class PCActor;
class MonsterActor;

class IdleToWalkOrAttackAction : public LocalAction {
public:
    /// fMin, fMax, bThrowLine and bGuidLine are accepted and not used.
    IdleToWalkOrAttackAction(eAction eStateID, std::string strAnimName, KrAction* krAction, float fMin, float fMax,
                             eAction eNextAction, float fMaxCheckLen, bool bThrowLine, float fAniSpeed, bool bCollsion,
                             std::optional<std::vector<eAction>> arrAction, float fHomming, bool bGuidLine, bool bRotate);

    eAction m_eNextAction = eAction::None;
    float m_fMaxCheckLen = -1.0f;
    bool m_bCollsion = true;
    std::optional<std::vector<eAction>> m_arrAction;
    float m_fHomming = 0.0f;
    bool m_bRotate = false;
    engine::Ref<PCActor> pPCActor;
    int m_iIndex = 0;
    int m_iCheckAroundMobRun = 15;
    std::shared_ptr<const engine::AudioClip> m_AC;
    float m_fSoundTime = 0.0f;
    float m_fPitch = 1.0f;
    eAction EnterStateID = eAction::None;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnExit(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;

    void SetSound(const std::string& szPath, float fTime, float fPitch);
    void PlaySound(eAction eStateID);
    void Sound();
    /// The wake-up decision.
    void GoRunAction();

private:
    MonsterActor* Monster() const;
};

class IdleToRunOrAttckAction : public LocalAction {
public:
    /// _fMin and _fMax are accepted and not used.
    IdleToRunOrAttckAction(eAction eStateID, std::string strAnimName, KrAction* krAction, std::vector<eAction> arrAction,
                           bool bNowAttck, float _fMin, float _fMax);

    std::vector<eAction> m_arrAction;
    bool m_bNowAttck = false;
    /// The wave manager's hero when the state was made.
    engine::Ref<PCActor> pPCActor;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;
    void GoRunAction();
};

class IdleToMonsterAttck : public LocalAction {
public:
    IdleToMonsterAttck(eAction eStateID, std::string strAnimName, KrAction* krAction, int iDelayTic, int iDelayTic2,
                       eAction attack, eAction attack2, int attack1Rate, engine::Action<> act_attack);

    int m_iDelayTic = 0;
    int m_iDelayTic2 = 0;
    int m_iMaxDelayTic = 0;
    int m_iMaxDelayTic2 = 0;
    eAction nextAction = eAction::None;
    eAction m_attack = eAction::None;
    eAction m_attack2 = eAction::None;
    int m_attack1Rate = 0;
    engine::Action<> m_actattack;

    void OnEnter(eAction m_eStateID, int iFrame) override;
    void OnExit(eAction m_eStateID, int iFrame) override;
    void OnFixedUpdate(eAction m_eStateID) override;
};
