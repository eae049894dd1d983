/*
 * Turns the HUD stick's events into state requests on one hero. Init has to come first, since it
 * both stores the hero and subscribes the handlers; after that, stick moves ask for Run and a
 * release asks for an idle state.
 */
#include "combat/actions/PC_Controller.h"

#include "combat/actions/InGameUIMgrCombatBase.h"
#include "combat/actions/PCActor.h"
#include "framework/VoEventSGT.h"

void PC_Controller::Init(PCActor* pActor)
{
    m_pActor = pActor;
    if (InGameUIMgrCombatBase* hud = InGameUIMgrCombatBase::Current()) {
        hud->SetJoyStickEvent(VoEventHandler(this, &PC_Controller::OnUIEventTouchDirection, "OnUIEventTouchDirection"),
                              VoEventHandler(this, &PC_Controller::OnUIEventTouchEnd, "OnUIEventTouchEnd"));
    }
}

void PC_Controller::OnUIEventTouchDirection(engine::Object* /*sender*/, const EventArgsPtr& args)
{
    m_vDirection = VoEventSGT::GetArgs<engine::Vector2>(args);
    if (PCActor* actor = m_pActor.get()) {
        actor->GetAction()->ChangeToState(eAction::Run, 0.2f);
    }
}

void PC_Controller::OnUIEventTouchEnd(engine::Object* /*sender*/, const EventArgsPtr& /*args*/)
{
    // A hero in Die is left there; without this test, letting go of the stick would ask a dead
    // body to stand idle.
    PCActor* actor = m_pActor.get();
    if (actor == nullptr || actor->GetAction()->IsState(eAction::Die)) {
        return;
    }
    // Plain Idle is asked for only when the machine refuses Idle2.
    if (!actor->GetAction()->ChangeToState(eAction::Idle2, 0.2f)) {
        actor->GetAction()->ChangeToState(eAction::Idle, 0.2f);
    }
}
