/*
 * Does its real work on entry, where it clones the fields and places them; the end of the clip
 * only leads back to Idle.
 */
#include "combat/monsters/ShootSlowOBJOnMapAction.h"

#include "combat/actions/KrAction.h"
#include "framework/VoUtil.h"

namespace {

constexpr int Fields = 4;

}  // namespace

void ShootSlowOBJOnMapAction::OnEnter(eAction m_eStateID, int iFrame)
{
    LocalAction::OnEnter(m_eStateID, iFrame);
    for (int i = 0; i < Fields; ++i) {
        // Each field draws its own x and z, with no check against earlier ones, so fields may
        // overlap.
        const float x = VoUtil::RandomRange(-4.0f, 4.0f);
        const float z = VoUtil::RandomRange(-6.0f, 6.0f);
        if (engine::SceneObject* field = VoUtil::Get_Clone("Effect/SlowOBJ")) {
            field->transform().setPosition(engine::Vector3(x, 0.2f, z));
        }
    }
}

void ShootSlowOBJOnMapAction::OnEndAnim(eAction /*m_eStateID*/, int /*iFrame*/)
{
    m_KrAction->ChangeToState(eAction::Idle, 0.2f);
}
