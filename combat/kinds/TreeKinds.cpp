// The tree kinds.

#include "combat/kinds/TreeKinds.h"

#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterStateKit.h"
#include "framework/VoUtil.h"

using namespace kindrow;
using E = eAction;

// Takes the one callback name that the trees' bow row gives. BindShot is tried only when the name
// matches; any other name, or a state for which BindShot returns false, goes on to the base class.
void TreeAction::BindCallback(std::string_view callback, ActionState& state)
{
    if (callback != "GetThrowInfo" || !BindShot(state, engine::Action<engine::Vector3>(this, &TreeAction::GetThrowInfo))) {
        KindAction::BindCallback(callback, state);
    }
}

void TreeAction::GetThrowInfo(engine::Vector3 /*vTarget*/)
{
    MonsterActor* tree = Monster();
    // The attack speed is read from the monster data, so without a monster or its data no stone is
    // thrown.
    if (tree == nullptr || !tree->m_MonsterData) {
        return;
    }
    const float speed = static_cast<float>(tree->m_MonsterData->AttackSpeed) * SpeedRatio;
    const engine::Vector3 facing = tree->transform().forward();
    const engine::SceneObject* bone = tree->m_trArrowCrateBone.get();
    // The bone is optional: without it the stone starts from the tree's own position, still moved
    // forward by the facing.
    engine::Vector3 from = (bone != nullptr ? bone->transform().position() : tree->transform().position()) + facing;
    // Set after the forward step and replacing the height rather than adding to it: a bone at
    // height 3 still launches at 1.5.
    from.y = LaunchHeight;
    // The angle is drawn anew on each call, so the stones of one volley spread. The facing is
    // turned, not the direction to the target.
    const engine::Vector3 direction = monsterstate::Turn(facing, static_cast<float>(VoUtil::RandomRange(-SpreadDegrees, SpreadDegrees)));
    tree->vThrowDirection = direction;
    monsterstate::Launch how;
    how.homingAngle = 0.0f;
    monsterstate::Shoot(eWeapon::BlueStone, from, engine::Quaternion::LookRotation(direction), direction, *this, speed, how);
}

// ---------------------------------------------------------------------------------------------- the rows

namespace {

MonsterStateRow TreeIdle(Ids arr)
{
    return {E::Idle, "IdleToWalkOrAttackAction", std::string("Idle"),
            {3.0f, 3.5f, E::Attck, -1.0f, true, 1.0f, true, std::move(arr), 0.2f, true, true}};
}

MonsterStateRow TreeJump(int iCrateCount)
{
    // iCrateCount lands at index 6, where MakeAfterJump reads its second int.
    return {E::AttackAfterJump, "AttackAfterJumpAction", std::string("Jump"),
            {0.4f, 0.76f, E::Idle, true, -5.0f, 5, iCrateCount, 1.2f, MonsterWeapon{"BlueStone"}}};
}

std::vector<int> VolleyTiming()
{
    // The parentheses matter: this makes 19 entries of 6, while braces would make the two entries
    // 19 and 6. With the first one set to 35 the list adds up to 35 + 18 x 6 = 143.
    std::vector<int> timing(19, 6);
    timing[0] = 35;
    return timing;
}

std::vector<MonsterStateRow> TreeRows(Ids arr, int iCrateCount)
{
    return {
        TreeIdle(std::move(arr)),
        Die(),
        Damage(E::Walk),
        Walk(),
        TreeJump(iCrateCount),
        Bow(E::Attck, std::string("Attack2"), 1.5f, 41, 5, VolleyTiming(), true, "GetThrowInfo"),
    };
}

const KindRegistration<"Tree1Action", TreeAction> tree1(TreeRows({E::Attck}, 10));
// Repeats in the list are deliberate weight, not noise: three of its four entries name the leap,
// and TreeRows passes them on unchanged.
const KindRegistration<"Tree2Action", TreeAction> tree2(TreeRows({E::AttackAfterJump, E::Walk, E::AttackAfterJump, E::AttackAfterJump}, 6));

}  // namespace
