#include "combat/monsters/CircleMove.h"

void CircleMove::SetY(engine::SceneObject* goTarget, float fY)
{
    m_goTarget = goTarget;
    m_fY = fY;
}

bool CircleMove::DelObject()
{
    for (const engine::Ref<engine::SceneObject>& ref : m_arrObject) {
        engine::SceneObject* object = ref.get();
        if (object != nullptr && object->activeSelf()) {
            object->setActive(false);
            return true;
        }
    }
    return false;
}

void CircleMove::FixedUpdate()
{
    if (const engine::SceneObject* target = m_goTarget.get()) {
        transform().setPosition(target->transform().position() + engine::Vector3(0.0f, m_fY, 0.0f));
    }
}
