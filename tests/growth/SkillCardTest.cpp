// The hero skill cards: effect texts, cool-down, icon, cost and cap, the list order and the held
// level-up paid with hero stones.

#include <gtest/gtest.h>

#include "GrowthTestSupport.h"
#include "account/ServerSaveBase.h"
#include "data/SkillData.h"
#include "data/Table_Skill.h"
#include "growth/HeroSkillCard.h"
#include "growth/Menu_Hero.h"

namespace {

using growthtest::GrowthTest;
using combattest::RelicRow;
using combattest::SkillRow;

// Checks hero skill cards in two ways: single cards bound to a hero and a skill row, whose texts
// and sprites are read directly, and cards in the hero page's list, whose level-up button is
// pressed or held. SkillCardTest loads the tables and writes skills and relics into the account;
// SkillListTest builds on it with the page, the button path and the stone balance. Load comes
// first, then GrowthAccount, then Learn and Relic, and the card or page is made last so that it
// draws the finished account.
class SkillCardTest : public GrowthTest {
protected:
    // The passives 146 and 147 are worth 0 at level 1 (Value1 = -Value2), 1 at level 2.
    void Load(const std::string& extra = "", const std::string& relics = "")
    {
        // An active skill's effect uses the third and fourth number: 1.5 and 0.1 give DaggerRain
        // 150 % at level 1 and 170 % at level 3. A passive's effect uses the first two as first +
        // level * second, so Attack at level 1 is 2 + 0.5 = 2.5.
        std::string skills = SkillRow("DaggerRain", 0.0f, 10.0f, 1.5f, 0.1f, false, false) + "," +
                             SkillRow("Aggro", 5.0f, 8.0f, 0.0f, 1.0f, false, false) + "," +
                             SkillRow("AllHeal", 0.0f, 6.0f, 0.2f, 0.05f, false, false) + "," +
                             SkillRow("BlackFlower", 0.0f, 4.0f, 1.0f, 0.0f, false, false) + "," +
                             SkillRow("Attack", 2.0f, 0.5f, 0.0f, 0.0f, true, false) + "," +
                             SkillRow("MoveSpeed", 1.0f, 0.25f, 0.0f, 0.0f, true, false) + "," +
                             SkillRow("VirtueofSkill", -1.0f, 1.0f, 0.0f, 0.0f, true, false) + "," +
                             SkillRow("SkillCoolTimeDown", -1.0f, 1.0f, 0.0f, 0.0f, true, false);
        // The extra rows are appended directly to the last skill row, so a caller passing some has
        // to begin with a comma.
        LoadGrowthTables(20, 10.0, skills + extra, relics);
    }
    // Hero ids start at 1 and the list at 0. Id 0 would turn into a huge index through the
    // unsigned cast.
    SC_PC& Pc(int id) { return (*ServerInfo::Instance()->m_UserInfo->PC)[static_cast<std::size_t>(id - 1)]; }
    // Replaces the whole record if the hero already has the skill, so a test can call it again for
    // a different level, as the cost loop below does.
    void Learn(int id, const std::string& skill, int level)
    {
        SC_Skill record;
        record.Level = level;
        if (SC_Skill* had = Pc(id).Skills.Find(skill)) {
            *had = record;
        } else {
            Pc(id).Skills.TryAdd(skill, record);
        }
    }
    void Relic(const std::string& name, int level)
    {
        SC_Relic relic;
        relic.Level = level;
        ServerInfo::Instance()->m_UserInfo->Relics->TryAdd(name, relic);
    }
    // A card bound to the hero's skill row.
    HeroSkillCard& Card(int hero, eSkill skill)
    {
        HeroSkillCard* card = VoUtil::Get_Clone<HeroSkillCard>(HeroSkillCard::TemplatePath, &pages().transform());
        card->Set(Table_Skill::Instance()->Get_SkillData(skill), &Pc(hero), {});
        return *card;
    }
};

TEST_F(SkillCardTest, TheEffectTextsByKind)
{
    Load("", RelicRow("Relic_VirtueofSkill", 10.0f) + "," + RelicRow("Relic_Co_VirtueofSkill", 50.0f));
    GrowthAccount(0.0);
    struct Case {
        int hero;
        eSkill skill;
        std::vector<std::pair<std::string, int>> learnt;
        std::vector<const char*> relics;
        const char* text;
    };
    // The bonuses are percentages on top of the effect: 10 turns 150 into 165 and 160 into 176,
    // the companion's 50 turns 150 into 225, and the passive's 1 turns 150 into 151.5. Hero 1
    // takes the main hero's relic and hero 2 the companion relic.
    const Case cases[] = {
        {1, eSkill::DaggerRain, {{"DaggerRain", 1}}, {}, "공격력의 150.0% [00ff00]→ 160.0%"},
        {1, eSkill::DaggerRain, {{"DaggerRain", 3}}, {}, "공격력의 170.0% [00ff00]→ 180.0%"},
        {1, eSkill::Aggro, {{"Aggro", 1}}, {}, "어그로 5.00 [00ff00]→ 어그로 6.00"},
        {1, eSkill::AllHeal, {{"AllHeal", 1}}, {}, "회복 20.00% [00ff00]→ 25.00%"},
        // the virtue relic of the main hero, of a companion, and the virtue passive at level 2 (1 %)
        {1, eSkill::DaggerRain, {{"DaggerRain", 1}}, {"Relic_VirtueofSkill"}, "공격력의 165.0% [00ff00]→ 176.0%"},
        {2, eSkill::DaggerRain, {{"DaggerRain", 1}}, {"Relic_Co_VirtueofSkill"}, "공격력의 225.0% [00ff00]→ 240.0%"},
        {2, eSkill::DaggerRain, {{"DaggerRain", 1}, {"VirtueofSkill", 2}}, {}, "공격력의 151.5% [00ff00]→ 161.6%"},
        {1, eSkill::Attack, {{"Attack", 1}}, {}, "2.5% [00ff00]→ 3%"},
        {1, eSkill::SkillCoolTimeDown, {{"SkillCoolTimeDown", 1}}, {}, "0초 감소 [00ff00]→ 1초 감소"},
        {1, eSkill::MoveSpeed, {{"MoveSpeed", 2}}, {}, "1.5 [00ff00]→ 1.75"},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Each case starts from a fresh account; otherwise the companion relic of one case would
        // still raise the effect of hero 2 in the next.
        GrowthAccount(0.0);
        for (const auto& [skill, level] : c.learnt) {
            Learn(c.hero, skill, level);
        }
        for (const char* relic : c.relics) {
            Relic(relic, 1);
        }
        EXPECT_EQ(Card(c.hero, c.skill).GetSkillInfoString(), c.text) << "case " << n;
        ++n;
    }
}

TEST_F(SkillCardTest, CoolDownIconCostAndName)
{
    Load("", RelicRow("Relic_SkillCoolTimeDown", 0.5f));
    GrowthAccount(0.0);
    Learn(1, "DaggerRain", 1);
    Learn(1, "BlackFlower", 1);
    Learn(1, "Attack", 10);
    Relic("Relic_SkillCoolTimeDown", 1);

    HeroSkillCard& active = Card(1, eSkill::DaggerRain);
    // The row's 10 seconds less the relic's 0.5 leave 9.50.
    EXPECT_EQ(active.label_cooltime->text(), "쿨타임 9.50초");
    // The name begins with 0 for an active skill and 1 for a passive one, matching the list order
    // of actives before passives.
    EXPECT_EQ(active.gameObject().name(), "0_102");
    EXPECT_EQ(active.sprite_skillicon->spriteName(), "DaggerRain");
    EXPECT_EQ(active.sprite_frame->spriteName(), "ch_hero_a_skill_frame02");
    EXPECT_EQ(active.label_lv->text(), "Lv. 1");
    // Compares the label with the card's own NeedStone, so this checks the formatting; the amounts
    // themselves are put to use in the three-level test below.
    EXPECT_EQ(active.label_needstone->text(), VoUtil::GetStringNum(active.NeedStone, true));

    EXPECT_EQ(Card(1, eSkill::BlackFlower).sprite_skillicon->spriteName(), "Ekard_Evolution");
    HeroSkillCard& passive = Card(1, eSkill::Attack);
    EXPECT_EQ(passive.label_cooltime->text(), "");
    EXPECT_EQ(passive.gameObject().name(), "1_136");
    EXPECT_EQ(passive.sprite_frame->spriteName(), "ch_hero_p_skill_frame02");
    EXPECT_EQ(passive.label_needstone->text(), "MAX");  // MaxLv 10
}

class SkillListTest : public SkillCardTest {
protected:
    Menu_Hero& Open()
    {
        Menu_Hero& page = Page<Menu_Hero>(Menu_Hero::TemplatePath);
        stepFrames();
        page.transform().setLocalPosition({});
        page.Set();
        stepFrames();
        return page;
    }
    // The name is that of the card object, such as "0_102", and the result is the path of its
    // level-up button. The card has to be in the list already.
    std::string CardPath(Menu_Hero& page, const std::string& name)
    {
        return PathOf(page.gameObject()) + "/SkillList/Grid/" + name + "/Button_LevelUp";
    }
    double Stones() { return ServerInfo::Instance()->m_UserInfo->Common->Money_HeroStone; }
};

TEST_F(SkillListTest, ActivesComeFirstAndStonesForExactlyThreeLevelsGiveThree)
{
    Load();
    GrowthAccount(0.0);
    Learn(1, "Attack", 1);
    Learn(1, "DaggerRain", 1);
    // The costs of levels 1, 2 and 3 with MaxLv 10 and BaseStone 1.
    const SkillData& row = *Table_Skill::Instance()->Get_SkillData(eSkill::DaggerRain);
    double three = 0.0;
    // The level is not passed to Get_NeedStoneAmount, so the hero's record is set to 1, 2 and 3 in
    // turn to add up the three costs. It goes back to 1 afterwards, before the page is opened.
    for (int level = 1; level <= 3; ++level) {
        Learn(1, "DaggerRain", level);
        three += row.Get_NeedStoneAmount(false, 1);
    }
    Learn(1, "DaggerRain", 1);
    ServerInfo::Instance()->m_UserInfo->Common->Money_HeroStone = three + 1e-6;  // no rounding shortfall
    Menu_Hero& page = Open();

    std::vector<std::string> names;
    for (engine::Transform* card : page.Grid_WeaponList->GetChildList()) {
        names.push_back(card->gameObject().name());
    }
    // Attack was learnt first, yet the active skill leads the list.
    EXPECT_EQ(names, (std::vector<std::string>{"0_102", "1_136"}));

    ServerSaveBase::Clear_ServerSave();
    // The hold outlasts the stones: after three level-ups, from 1 to 4, the balance is down to the
    // tiny margin added above and the level stays at 4.
    ASSERT_TRUE(ui.hold(CardPath(page, "0_102"), 1.5));
    EXPECT_EQ(Pc(1).Skills.Find("DaggerRain")->Level, 4);
    EXPECT_NEAR(Stones(), 0.0, 1e-5);
    EXPECT_EQ(ServerSaveBase::list_serversave(), (std::vector<eServerSave>{eServerSave::a2_PC, eServerSave::a1_Common,
                                                                             eServerSave::a6_Mission}));
    EXPECT_EQ(hud->QuestCount(ePurpose::UpgradeSkill), 3);
    EXPECT_EQ(hud->QuestCount(ePurpose::Tutorial16), 3);
}

TEST_F(SkillListTest, AtTheCapAHoldStopsWithTheToast)
{
    Load();
    GrowthAccount(0.0);
    Learn(1, "DaggerRain", 9);
    ServerInfo::Instance()->m_UserInfo->Common->Money_HeroStone = 1e12;
    Menu_Hero& page = Open();
    // The press raises 9 to 10 right away, and a repeat during the next half second meets the cap.
    // With 1e12 stones the cost cannot be what ends it.
    ASSERT_TRUE(ui.press(CardPath(page, "0_102")));  // level 10 at once
    stepSeconds(0.5);
    HeroSkillCard& card = *world().find(PathOf(page.gameObject()) + "/SkillList/Grid/0_102")->getComponent<HeroSkillCard>();
    EXPECT_EQ(Pc(1).Skills.Find("DaggerRain")->Level, 10);
    EXPECT_EQ(Toast(), "더 이상 스킬 레벨을 올릴 수 없습니다.");
    // Checked while the button is still held down, so it is the card that ended the hold and not
    // the release at the end of the test.
    EXPECT_FALSE(card.m_Hold->Running());
    EXPECT_FALSE(card.bLevelUpPress);
    EXPECT_EQ(card.label_needstone->text(), "MAX");
    ui.release();
}

TEST_F(SkillListTest, TooFewStonesLeaveTheButtonOffAndInert)
{
    Load();
    GrowthAccount(0.0);
    Learn(1, "DaggerRain", 1);
    Menu_Hero& page = Open();
    // The tap does reach the button, so the unchanged level shows that the card refused it; the
    // off sprite sits on the button object itself.
    ASSERT_TRUE(ui.tap(CardPath(page, "0_102")));
    EXPECT_EQ(Pc(1).Skills.Find("DaggerRain")->Level, 1);
    EXPECT_EQ(world().find(CardPath(page, "0_102"))->getComponent<engine::ui::Sprite>()->spriteName(),
              "ch_hero_skill_frame_off03");
}

}  // namespace
