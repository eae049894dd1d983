// The skeleton bosses.

#include "combat/kinds/SkeletonBosses.h"

#include "combat/actions/WeaponActor.h"
#include "combat/monsters/MonsterActor.h"
#include "combat/monsters/MonsterStateKit.h"
#include "framework/MonoSingleton.h"
#include "framework/VoCoroutineSGT.h"

using namespace kindrow;
using E = eAction;

// ----------------------------------------------------------------------------------------- SkeletonKing

void SkeletonKingAction::BindCallback(std::string_view callback, ActionState& state)
{
    // BindShot is tried only when the name matches. If it declines, the base class still gets its
    // chance at the same name.
    if (callback != "GetThrowInfo" || !BindShot(state, engine::Action<engine::Vector3>(this, &SkeletonKingAction::GetThrowInfo))) {
        KindAction::BindCallback(callback, state);
    }
}

void SkeletonKingAction::GetThrowInfo(engine::Vector3 /*vTarget*/)
{
    VoCoroutineSGT* scheduler = MonoSingleton<VoCoroutineSGT>::Instance();
    MonsterActor* monster = Monster();
    // Without a scheduler or a monster the strike sends no blasts at all; nothing is queued for
    // later.
    if (scheduler == nullptr || monster == nullptr) {
        return;
    }
    // Starting at 1 puts the first blast 3 units ahead and not on the king itself: the line lies
    // at 3, 6, 9, 12 and 15. The count is held by shared pointer because it must outlive this
    // call, and each strike makes its own, so two overlapping strikes do not disturb each other's
    // spacing.
    auto counter = std::make_shared<int>(1);
    // The callbacks run after this function has returned, so they hold a Ref that can be tested
    // for a destroyed king and not the bare pointer.
    const engine::Ref<MonsterActor> king(monster);
    // All five waits are queued at once. The loop index sets only the time of a blast; its
    // distance comes from the shared counter when it runs.
    for (int i = 1; i <= BlastCount; ++i) {
        // Bound to the king's object: a king destroyed meanwhile sends nothing more.
        scheduler->WaitTime(
            [this, king, counter] {
                // A king gone meanwhile sends nothing more.
                if (king.get() != nullptr && king->m_cAction.get() == this) {
                    // Reached only after two tests in a fixed order: the king must exist before
                    // its current action can be read, and that action must still be this one. The
                    // second test compares addresses without touching this object, so a king that
                    // has since been given another action gets no blast from the old one.
                    Blast(counter);
                }
            },
            BlastDelay * static_cast<float>(i));
    }
}

void SkeletonKingAction::Blast(const std::shared_ptr<int>& counter)
{
    MonsterActor* monster = Monster();
    if (monster == nullptr) {
        return;
    }
    // Facing and origin are both read again for each blast, so a king that turns or moves during
    // the half second bends or shifts the rest of the line.
    const engine::Vector3 direction = monster->transform().forward();
    monster->vThrowDirection = direction;
    const engine::SceneObject* bone = monster->m_trArrowCrateBone.get();
    const engine::Vector3 base = bone != nullptr ? bone->transform().position() : monster->transform().position();
    // For the third blast the counter is 3, which puts it 9 units in front of the bone, or of the
    // king's own position if there is no bone.
    const engine::Vector3 at = base + direction * (BlastSpacing * static_cast<float>(*counter));
    // The speed is 0 because the line is made by placing the blasts, not by moving them; the
    // direction serves for their orientation.
    if (WeaponActor* blast = monsterstate::Shoot(eWeapon::AirAttack, at, engine::Quaternion::LookRotation(direction), direction, *this, 0.0f)) {
        // It stops hitting after 0.5 s and goes after 1.5 s.
        blast->WaitTimeOff(1.5f, 0.5f);
    }
    // Advanced even when no blast could be had, so a missing one leaves a gap and the later ones
    // keep their places.
    ++*counter;
}

// ---------------------------------------------------------------------------------------------- the rows

namespace {

// The rows refer to each other by id: Bounce names Idle2, and the Idle2 row names Attck. Changing
// an id means changing the rows that name it as well.
const KindRegistration<"BossSkeletonAction"> bossSkeleton({
    Idle(E::Run),
    Wake(E::Idle2, "Idle", E::Attck),
    Bow(E::Attck, std::string("Attack"), 0.9f, 25, 1),
    Bounce("AttackRun", 4.0f, E::Idle2, 3),
    Walk(),
    Die(),
    Damage(E::None),
});

/// Shot marks: the first, then `more` gaps of `gap`.
std::vector<int> Stream(int first, int more, int gap = 1)
{
    std::vector<int> marks{first};
    // The count is cast to an unsigned size, so it must not be negative. Stream(5, 19, 3) gives 20
    // entries, a 5 and nineteen 3s, which puts the marks at 5, 8, 11 and so on up to 62.
    marks.insert(marks.end(), static_cast<size_t>(more), gap);
    return marks;
}

// Shared by two mage bosses that differ in their idle choices; the later one also appends a row.
// Stream(24, 24) gives 25 marks, one on each step from 24 to 48.
std::vector<MonsterStateRow> BossMageRows(std::vector<eAction> idle)
{
    return {
        BossIdle(std::move(idle)),
        Die(),
        Damage(E::None),
        Walk(),
        Bow(E::Attck, std::string("Attack"), 0.4f, 20, 1, Stream(24, 24)),
        Bow(E::Attck2, std::string("Attack2"), 0.5f, 35, 1),
    };
}

const KindRegistration<"BossSkeletonMageAction"> bossMage(BossMageRows({E::Walk, E::Attck2, E::Attck, E::Attck2, E::Attck, E::Attck2, E::Attck}));

// Walk and Run play the same clip but lead to different attacks: Walk names the sword swing with a
// range of 1.5, Run the shield bash with 3. Stream(30, 20) gives 21 marks, from 30 to 50.
const KindRegistration<"BossSkeletonWarriorAction"> bossWarrior({
    BossIdle({E::Walk, E::Attck2, E::Run, E::Attck2, E::Walk, E::Run, E::Attck2, E::Walk, E::Attck2, E::Attck2}),
    Stab(E::Attck, std::string("Attack"), 1.0f, 0.2f, 0.3f, 1.5f, 60.0f, 0, E::None),
    Stab(E::Attck3, std::string("ShieldBash"), 0.8f, 0.0f, 0.4f, 0.55f, 90.0f, 0, E::None, true, -10.0f),
    Bow(E::Attck2, std::string("Attack2"), 0.4f, 20, 1, Stream(30, 20)),
    Die(),
    Damage(E::Walk),
    Chase(E::Walk, "Run", E::Attck, 1.5f),
    Chase(E::Run, "Run", E::Attck3, 3.0f),
});

// Common table of the two grunt bosses, which pass in their own idle choices and spin marks. The
// spin is spread over three ids that must stay together: AttackStart for the opening clip, Attck4
// for the loop that shoots, and AttackEnd for the closing clip, which names Idle.
std::vector<MonsterStateRow> GruntBossRows(std::vector<eAction> idle, std::vector<int> spin)
{
    return {
        Spawn(),
        Idle(E::AttackStart, std::move(idle)),
        Die(),
        Damage(E::Walk),
        Chase(E::Run, "Run", E::Attck, 1.8f),
        Walk(),
        Leap(5.0f, 1.7f),
        Wake(E::AttackStart, "SpinStart", E::Attck4),
        Bow(E::Attck4, std::string("SpinLoop"), 1.0f, 5, 8, std::move(spin), false),
        Wake(E::AttackEnd, "SpinEnd", E::Idle),
    };
}

std::vector<int> GruntBossSpin()
{
    // Round brackets make nineteen entries of 2. With the ten gaps added below there are 29 marks,
    // and the last falls at 38 + 16 = 54.
    std::vector<int> marks(19, 2);
    marks.insert(marks.end(), {1, 1, 1, 2, 2, 2, 1, 2, 2, 2});
    return marks;
}

const KindRegistration<"SkeletonGruntBossAction"> gruntBoss(
    GruntBossRows({E::Attck, E::AttackStart, E::Attck, E::AttackStart, E::Attck, E::AttackStart, E::Walk}, GruntBossSpin()));

std::vector<MonsterStateRow> GruntBoss6Rows()
{
    // The extra Attck2 in this idle list is answered by the row appended below, so the two must be
    // added or removed together. The even spin of 26 gaps of 2 ends at 52.
    std::vector<MonsterStateRow> rows = GruntBossRows(
        {E::Attck, E::AttackStart, E::Attck, E::AttackStart, E::Attck, E::AttackStart, E::Walk, E::Attck2}, std::vector<int>(26, 2));
    rows.push_back(Summons(E::Attck2, "Roar", 0.76f, 1.26f, 1.26f, E::Idle,
                           {"SkeletonGrunt/skeleton_grunt", "SkeletonGrunt/skeleton_grunt2", "SkeletonGrunt/skeleton_grunt3"}, 2));
    return rows;
}

const KindRegistration<"SkeletonGruntBoss6Action"> gruntBoss6(GruntBoss6Rows());

// Spawn names AttackStart, the head of the summoning chain, which goes on through Attck and
// AttackEnd to Idle. In the idle list the chain has one entry of eight, against four for the
// strike and three for walking. The strike's callback name is the one SkeletonKingAction binds.
const KindRegistration<"SkeletonKingAction", SkeletonKingAction> king({
    Spawn(E::AttackStart),
    Idle(E::Attck2, {E::Attck2, E::Attck2, E::Attck2, E::Walk, E::Walk, E::Walk, E::Attck2, E::AttackStart}),
    Die(),
    Damage(E::Walk),
    Chase(E::Run, "Run", E::Attck, 1.8f),
    Walk(E::Attck2),
    Bow(E::Attck2, std::string("Attack1"), 1.1f, 38, 3, std::vector<int>{}, true, "GetThrowInfo"),
    Wake(E::AttackStart, "AttackStart", E::Attck),
    Summons(E::Attck, "AttackLoop", 1.05f, 1.4f, 1.4f, E::AttackEnd,
            {"FootMan/FootmanHP", "Healer/Mage_Healer", "HoresMan/Horseman_Lit", "skeleton_swordsman/skeleton_swordsJumpman",
             "SkeletonGrunt/skeleton_grunt", "SkeletonProArcher/skeleton_archer"},
            2),
    Wake(E::AttackEnd, "AttackEnd", E::Idle),
});

const KindRegistration<"SkeletonMageBookBossAction"> mageBookBoss({
    Spawn(E::Walk),
    Idle(E::Attck, {E::Attck, E::Attck2}),
    Bow(E::Attck2, std::string("Attack2"), 1.0f, 40, 2),
    Bow(E::Attck, std::string("Attack1"), 3.0f, 40, 4),
    Die(),
    Damage(E::Idle),
    Walk(E::Idle),
});

// Both attacks share their speed and first numbers; only Attck2 carries a list of marks, twenty of
// them, 3 apart after the first.
const KindRegistration<"SkeletonProArcherBossAction"> proArcherBoss({
    Spawn(E::Walk),
    Idle(E::Attck, {E::Attck, E::Attck2}),
    Die(),
    Damage(E::None),
    Walk(),
    Bow(E::Attck, std::string("Attack2"), 1.0f, 35, 2),
    Bow(E::Attck2, std::string("Attack3"), 1.0f, 35, 2, Stream(5, 19, 3)),
});

// Common table of the two sword-fighter bosses. AttackStart leads into the Attck loop, a chase
// that names AttackEnd, where the closing swing lies. The Run chase names Attck directly and so
// skips the opening clip.
std::vector<MonsterStateRow> SwordsManBossRows(std::vector<eAction> idle)
{
    return {
        Spawn(),
        Idle(E::AttackStart, std::move(idle)),
        Die(),
        Damage(E::Walk),
        Chase(E::Run, "Run", E::Attck, 1.8f),
        Walk(),
        Wake(E::AttackStart, "AttackStart", E::Attck),
        Chase(E::Attck, "AttackLoop", E::AttackEnd, 3.0f, {}, 1.4f, 0.8f),
        Stab(E::AttackEnd, std::string("AttackEnd"), 0.6f, 0.244f, 0.395f, 4.0f, 160.0f, 0, E::None, false),
        AfterJump(E::AttackAfterJump, 0.25f, 0.85f, E::Idle, true, -1.0f, 5, 8, 1.2f),
        Summons(E::Attck3, "Attack3", 0.6f, 1.0f, 1.0f, E::Idle, {"Skeleton/Skeleton"}, 2),
    };
}

const KindRegistration<"SkeletonSwordsManBossAction"> swordsManBoss(SwordsManBossRows(
    {E::AttackStart, E::AttackAfterJump, E::AttackStart, E::AttackAfterJump, E::AttackStart, E::AttackAfterJump, E::AttackStart,
     E::AttackAfterJump, E::Attck3}));

std::vector<MonsterStateRow> SwordsManBoss6Rows()
{
    std::vector<MonsterStateRow> rows = SwordsManBossRows(
        {E::AttackStart, E::AttackAfterJump, E::Attck4, E::AttackStart, E::AttackAfterJump, E::Attck4, E::AttackStart,
         E::AttackAfterJump, E::Attck4, E::AttackStart, E::AttackAfterJump, E::Attck3});
    // Answers the Attck4 entries of the idle list above. The name is bound by the BindCallback
    // inherited from SkeletonSwordsManAction, whose throw then asks the derived class for the
    // shield's kind and speed.
    rows.push_back(Bow(E::Attck4, std::string("Attack4"), 1.0f, 20, 5, std::vector<int>{}, true, "GetThrowInfo"));
    return rows;
}

// The class argument matters here: without it the kind would not get the boss shield and the
// doubled speed.
const KindRegistration<"SkeletonSwordsManBoss6Action", SkeletonSwordsManBoss6Action> swordsManBoss6(SwordsManBoss6Rows());

// Attck4 is absent from the idle list on purpose of the table's flow: the AfterJump row names it,
// so this swing follows a leap. The Roar row is written out by hand and passes no parameters.
const KindRegistration<"Chapter3SkeletonBossAction"> chapter3Skeleton({
    BossIdle({E::Walk, E::Run, E::AttackAfterJump, E::Walk, E::Run, E::AttackAfterJump, E::Walk, E::AttackAfterJump, E::Attck3, E::Roar,
              E::Attck, E::Attck}),
    Stab(E::Attck, std::string("Attack"), 1.0f, 0.2f, 0.3f, 1.5f, 60.0f, 0, E::None),
    Stab(E::Attck3, std::string("ShieldBash"), 0.8f, 0.0f, 0.4f, 0.5f, 90.0f, 0, E::None, true, -10.0f),
    Die(),
    Damage(E::Walk),
    Chase(E::Walk, "Run", E::Attck, 1.5f),
    Chase(E::Run, "Run", E::Attck3, 3.0f),
    {E::Roar, "RoarAction", std::string("Roar"), {}},
    AfterJump(E::AttackAfterJump, 0.0625f, 0.6875f, E::Attck4, false, 1.0f, 0, 8, 1.2f),
    Stab(E::Attck4, std::string("Attack4"), 1.4f, 0.2f, 0.3f, 1.0f, 120.0f, 0, E::None),
});

// As with the other chapter-3 skeleton, Attck4 is not an idle choice but the swing named by the
// leap. The summoning row sits under Roar and names Idle as what comes next.
const KindRegistration<"Chapter3SkeletonKingBossAction"> chapter3King({
    BossIdle({E::Walk, E::Attck, E::Attck, E::Attck, E::Walk, E::Attck, E::Roar, E::AttackAfterJump, E::AttackAfterJump}),
    Bow(E::Attck, std::string("Attack"), 0.8f, 25, 1),
    Walk(),
    Die(),
    Damage(E::None),
    Summons(E::Roar, "Roar", 0.5f, 1.0f, 2.0f, E::Idle,
            {"SkeletonWarrior/SkeletonWarrior", "SkeletonArcher/SkeletonArcher", "SkeletonMage/SkeletonMage",
             "Zombie_commoner/Zombie_commoner", "Zombie_fatty/zombie_fatty", "Zombie_fatty/zombie_fatty_Disgorge",
             "Zombie_fatty/zombie_fatty_jump", "Zombie_snapper/zombie_snapper", "Zombie_snapper/zombie_snapper_division",
             "OneEyedBat/OneEyedBat2", "SkeletonMageBook/skeleton_mage_book", "SkeletonMageBook/skeleton_mage_book_fire"},
            2),
    AfterJump(E::AttackAfterJump, 0.2f, 0.7f, E::Attck4, false, 1.0f, 0, 8, 1.2f),
    Stab(E::Attck4, std::string("Attack4"), 1.0f, 0.2f, 0.3f, 1.0f, 120.0f, 0, E::None),
});

std::vector<MonsterStateRow> Chapter3MageRows()
{
    std::vector<MonsterStateRow> rows =
        BossMageRows({E::Walk, E::Attck2, E::Attck, E::Attck2, E::Attck, E::Attck2, E::Attck, E::ShootSlow, E::ShootSlow, E::ShootSlow});
    // Added after the shared rows because only this mage has ShootSlow among its choices, three
    // times in ten. The state's id and its clip differ: it plays Roar.
    rows.push_back({E::ShootSlow, "ShootSlowOBJOnMapAction", std::string("Roar"), {}});
    return rows;
}

const KindRegistration<"Chapter3SkeletonMageBossAction"> chapter3Mage(Chapter3MageRows());

}  // namespace
