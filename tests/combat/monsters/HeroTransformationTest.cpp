// The evolution and black-form skills: the swap of bodies and the return.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "MonsterTestSupport.h"
#include "data/PcWeaponData.h"
#include "data/SkillData.h"
#include "data/Table_PcWeapon.h"
#include "data/Table_Skill.h"

namespace {

using engine::Vector3;

/// A driver with both sides' lists and the main-hero selections.
class SwapDriver : public monstertest::WaveDriver {
public:
    std::vector<PCActor*> enemies;
    int select = 0;
    int heroPc = 0;
    int enemySelect = 0;
    std::vector<PCActorBase*> GetPcList(bool bOpponent) override
    {
        const std::vector<PCActor*>& list = bOpponent ? enemies : party;
        return {list.begin(), list.end()};
    }
    PCActor* GetMainPcActor(bool bEnemy) override
    {
        // An index outside the list gives null instead of reading past its end. An index inside
        // can give null as well, since some tests fill the lists with empty entries.
        const int i = bEnemy ? enemySelect : select;
        const std::vector<PCActor*>& list = bEnemy ? enemies : party;
        return i >= 0 && i < static_cast<int>(list.size()) ? list[static_cast<size_t>(i)] : nullptr;
    }
    int GetSelectPc(bool bEnemy) override { return bEnemy ? enemySelect : select; }
    // The conditional picks the variable itself, not its value, so the assignment goes to the
    // selection of the side asked for.
    void SetSelectPc(bool bEnemy, int entry) override { (bEnemy ? enemySelect : select) = entry; }
    int GetHeroPc() override { return heroPc; }
};

class TransformationTest : public monstertest::MonsterTest {
protected:
    void SetUp() override
    {
        driver = &world().createObject("MainToIngame").addComponent<SwapDriver>();
        // The base fixture has a member of the same name, hidden by the one declared here. Both
        // must point at the same driver, or the inherited helpers would work with a different one
        // than the tests inspect.
        monstertest::MonsterTest::driver = driver;
        // The last two numbers matter to the attack ratio of the evolution: 2.0 is the base and
        // 0.5 is added per skill level.
        LoadTables(combattest::SkillRow("Ekard_Evolution", 5.0f, 10.0f, 2.0f, 0.5f, false, false) + "," +
                   combattest::SkillRow("BlackFlower", 5.0f, 10.0f, 3.0f, 1.0f, false, false));
        LoadMonsterTables();
        Map(3, true);
    }

    /// A hero body set up once and then, unless `active`, taken off the field.
    PCActor& Body(int id, bool main, int entry, bool active = true)
    {
        PCActor& body = Hero(id, main);
        // One frame passes while the body is still active, so its setup has run before it is taken
        // off the field. The entry is the body's index in the driver's list, and a test must place
        // the body there itself.
        stepFrames(1);
        body.m_iPcCount = entry;
        body.gameObject().setActive(active);
        return body;
    }

    void Cast(PCActor& body, eAction skill) { body.m_cAction->ChangeToState(skill, 0.0f); }

    static bool Active(const PCActor& body) { return body.gameObject().activeSelf(); }

    SwapDriver* driver = nullptr;
};

class EvolutionTest : public TransformationTest {
protected:
    void SetUp() override
    {
        TransformationTest::SetUp();
        main = &Body(1, true, 0);
        companion = &Body(2, false, 1);
        evolved = &Body(1, true, 2, false);
        evolved->bEvolution = true;
        // Gives the evolved body a weapon record of its own, so finding the main hero's record on
        // it later proves that the swap handed it over.
        evolved->m_pPcWeaponData = Table_PcWeapon::Instance()->GetPcWeaponData(ePcWeapon::DarkelfDagger);
        driver->party = {main, companion, evolved};
        main->transform().setLocalPosition({3.0f, 0.0f, 4.0f});
        main->Set_HP(77.0);
        main->m_bAutoSkill = true;
    }
    PCActor* main = nullptr;
    PCActor* companion = nullptr;
    PCActor* evolved = nullptr;
};

TEST_F(EvolutionTest, TheMainHeroTurnsIntoTheLastBodyAndComesBackAfterValue1)
{
    Cast(*main, eAction::Ekard_Evolution);
    // The swap falls between 1.3 and 1.5 s after the cast, which is why the two checks stand on
    // either side of it.
    stepSeconds(1.3);
    EXPECT_FALSE(Active(*evolved));
    stepSeconds(0.2);
    ASSERT_TRUE(Active(*evolved));
    EXPECT_FALSE(Active(*main));
    const Vector3 at = evolved->transform().localPosition();
    EXPECT_NEAR(at.x, 3.0f, 1e-4f);
    EXPECT_NEAR(at.y, 0.05f, 1e-4f);
    EXPECT_NEAR(at.z, 4.0f, 1e-4f);
    EXPECT_EQ(evolved->Get_HP(), 77.0);
    EXPECT_EQ(evolved->m_pPcWeaponData, main->m_pPcWeaponData);
    EXPECT_EQ(evolved->m_pPcSymbolData, main->m_pPcSymbolData);
    EXPECT_TRUE(evolved->m_bAutoSkill);
    EXPECT_EQ(driver->select, 2);
    EXPECT_EQ(driver->GetMainPcActor(false), evolved);
    const SkillData* row = Table_Skill::Instance()->Get_SkillData(eSkill::Ekard_Evolution);
    EXPECT_FLOAT_EQ(evolved->m_fAttackRatio, 2.0f + 0.5f * static_cast<float>(row->Get_Level(false, 1)));

    evolved->Set_HP(50.0);
    // Reaches 4.9 s after the first cast, and the next step 5.1 s. The 5 s of the return are thus
    // counted from the cast; counted from the swap, they would end at 6.3 s or later.
    stepSeconds(5.0 - 1.5 - 0.1);
    EXPECT_FALSE(evolved->m_cAction->IsState(eAction::Ekard_Evolution));
    stepSeconds(0.2);
    EXPECT_TRUE(evolved->m_cAction->IsState(eAction::Ekard_Evolution)) << "it casts the skill itself";
    stepSeconds(1.5);
    EXPECT_TRUE(Active(*main));
    EXPECT_FALSE(Active(*evolved));
    // The 50 HP were set on the evolved body, so damage taken in that form is carried back and the
    // 77 from before the swap is not restored.
    EXPECT_EQ(main->Get_HP(), 50.0);
    EXPECT_EQ(driver->select, 0) << "back to the main-flagged hero";
    EXPECT_FLOAT_EQ(main->m_fAttackRatio, 1.0f) << "a body without the evolution flag";
}

TEST_F(EvolutionTest, CastWhileEvolvedItSwapsBackWithoutWaiting)
{
    Cast(*main, eAction::Ekard_Evolution);
    stepSeconds(1.5);
    ASSERT_TRUE(Active(*evolved));
    Cast(*evolved, eAction::Ekard_Evolution);
    stepSeconds(1.5);
    EXPECT_TRUE(Active(*main));
    EXPECT_FALSE(Active(*evolved));
    // Goes on to 6.0 s after the first cast, past the point at 5 s where its own return is due.
    // That return must not bring the evolved body back.
    stepSeconds(3.0);
    EXPECT_FALSE(Active(*evolved)) << "the first cast's return finds its body off the field";
    EXPECT_TRUE(Active(*main));
}

TEST_F(EvolutionTest, ACasterDeadBeforeTheSwapIsNotReplaced)
{
    Cast(*main, eAction::Ekard_Evolution);
    stepSeconds(1.0);
    // The death comes at 1.0 s, after the skill has started but before its swap, so the script has
    // to look at the caster again when the moment arrives.
    main->m_bDie = true;
    stepSeconds(1.0);
    EXPECT_FALSE(Active(*evolved));
    EXPECT_TRUE(Active(*main));
    EXPECT_EQ(driver->select, 0);
}

TEST_F(TransformationTest, TheBlackFormStandsInForEntry23AndDiesWithIt)
{
    PCActor& knight = Body(2, false, 23);
    PCActor& black = Body(2, false, 24, false);
    // The skill finds its bodies by index, so the list needs 26 entries although just two are
    // filled. Code that walks it must cope with the null ones.
    driver->party.assign(26, nullptr);
    driver->party[23] = &knight;
    driver->party[24] = &black;
    knight.Set_HP(60.0);

    Cast(knight, eAction::BlackFlower);
    stepSeconds(0.8);
    EXPECT_FALSE(Active(black));
    stepSeconds(0.1);
    ASSERT_TRUE(Active(black));
    EXPECT_FALSE(Active(knight));
    EXPECT_EQ(black.AlterEgo.get(), &knight);
    EXPECT_EQ(black.Get_HP(), 60.0);
    // The BlackFlower row holds other ratio numbers, 3.0 and 1.0, yet the black form keeps the
    // plain ratio.
    EXPECT_FLOAT_EQ(black.m_fAttackRatio, 1.0f);
    EXPECT_EQ(driver->select, 0) << "the black form moves no selection";

    // Comes to 5.1 s after the cast, when the black form has just begun the skill that takes it
    // back; the swap itself needs almost another second.
    stepSeconds(5.0 - 0.9 + 0.1);
    EXPECT_TRUE(black.m_cAction->IsState(eAction::BlackFlower)) << "it returns by casting the skill";
    stepSeconds(1.0);
    EXPECT_TRUE(Active(knight));
    EXPECT_FALSE(Active(black));

    Cast(knight, eAction::BlackFlower);
    stepSeconds(1.0);
    ASSERT_TRUE(Active(black));
    // The damage far exceeds the 60 HP, so the black form dies at once. The knight is off the
    // field at that moment and is reached through AlterEgo.
    black.SetDamege(1e9, false, 0.0, nullptr, "", true, true, eMonsterType::None);
    EXPECT_TRUE(knight.m_bDie) << "the body it replaced falls with it";
}

TEST_F(TransformationTest, AnEntryOutsideTheListSwapsNothingAndLogsOnce)
{
    // The body claims entry 5 while the list holds one hero. The 7 s also cover the time when a
    // return would be due, so a second message from there would raise the count above 1.
    PCActor& hero = Body(2, false, 5);
    driver->party = {&hero};
    Cast(hero, eAction::BlackFlower);
    stepSeconds(7.0);
    EXPECT_TRUE(Active(hero));
    const auto lines = errorLines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("not in the hero list") != std::string::npos; }),
              1);
}

TEST_F(TransformationTest, TheOpponentsBlackFormComesFromEntry3AndGoesBackToItsAlterEgo)
{
    PCActor& deck = Body(2, false, 1);
    PCActor& black = Body(2, false, 3, false);
    for (PCActor* body : {&deck, &black}) {
        body->m_bEnemy = true;
    }
    driver->enemies = {nullptr, &deck, nullptr, &black, nullptr};
    Cast(deck, eAction::BlackFlower);
    stepSeconds(1.0);
    ASSERT_TRUE(Active(black));
    EXPECT_EQ(black.AlterEgo.get(), &deck);
    // Ends at 7.0 s after the cast, well past the 5 s after which the hero's own side goes back.
    stepSeconds(6.0);
    EXPECT_TRUE(Active(black)) << "nothing returns by itself on the opponent's side";
    Cast(black, eAction::BlackFlower);
    stepSeconds(1.0);
    EXPECT_TRUE(Active(deck));
    EXPECT_FALSE(Active(black));
}

}  // namespace
