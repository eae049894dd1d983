/*
 * Lays objects out in a circle in local space and moves the ring's own transform to its target
 * each physics step. The layout is therefore computed only when objects are set or added, while
 * following just shifts the centre. Active objects double as remaining charges, which DelObject
 * uses up one at a time.
 */
#include "combat/monsters/CircleMove.h"

namespace {

constexpr float ElementRadius = 2.5f;

}  // namespace

void CircleMove::Place(engine::SceneObject& object, float degrees, float fLen)
{
    const engine::Vector3 direction = engine::Quaternion::AngleAxis(degrees, engine::Vector3::up()) * engine::Vector3::forward();
    object.transform().setLocalPosition(direction * fLen);
    object.transform().setLocalRotation(engine::Quaternion::LookRotation(direction));
}

// With iNum = 4 the objects stand at 0, 90, 180 and 270 degrees. Objects past iNum are still
// placed and scaled but stay hidden.
void CircleMove::SetInfo(int iNum, float fLen, engine::SceneObject* goTarget, float fScale)
{
    fYLen = fLen;
    m_goTarget = goTarget;
    for (size_t i = 0; i < m_arrObject.size(); ++i) {
        engine::SceneObject* object = m_arrObject[i].get();
        if (object == nullptr) {
            continue;
        }
        Place(*object, 360.0f / static_cast<float>(iNum) * static_cast<float>(i), fLen);
        object->transform().setLocalScale(engine::Vector3(fScale, fScale, fScale));
        object->setActive(static_cast<int>(i) < iNum);
    }
}

// The list grows over calls and is laid out again as a whole: one pair stands 180 degrees apart,
// and a second pair tightens the spacing to 90.
void CircleMove::AddElement(size_t first, engine::SceneObject* goTarget)
{
    fYLen = ElementRadius;
    m_goTarget = goTarget;
    for (size_t i = first; i < first + 2 && i < m_arrObject.size(); ++i) {
        if (engine::SceneObject* object = m_arrObject[i].get()) {
            object->setActive(true);
            listObject.push_back(m_arrObject[i]);
        }
    }
    const float n = static_cast<float>(listObject.size());
    int i = 0;
    for (const engine::Ref<engine::SceneObject>& ref : listObject) {
        if (engine::SceneObject* object = ref.get()) {
            Place(*object, 360.0f / n * static_cast<float>(i), ElementRadius);
            // Every listed object is shown again, including those DelObject had switched off.
            object->setActive(true);
        }
        // Counts destroyed objects too, as n does, so their slots stay empty and the others keep
        // their angles.
        ++i;
    }
}

void CircleMove::SetPoisonInfo(engine::SceneObject* goTarget)
{
    AddElement(0, goTarget);
}

void CircleMove::SetIceInfo(engine::SceneObject* goTarget)
{
    AddElement(2, goTarget);
}

void CircleMove::SetFireInfo(engine::SceneObject* goTarget)
{
    AddElement(4, goTarget);
}

void CircleMove::SetY(engine::SceneObject* goTarget, float fY)
{
    m_goTarget = goTarget;
    m_fY = fY;
}

// The object is only hidden and stays in listObject, so a later AddElement can bring it back.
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
