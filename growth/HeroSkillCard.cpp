/*
 * Draws one hero skill on a card and levels it up for hero stones, once per press or repeatedly
 * while the button is held. Set binds a skill row and a hero record, and Set_UI then redraws what
 * depends on the level or the stones, leaving NeedStone and EnableLevelUp behind for the button. A
 * press goes from OnPress_This through HoldRepeat to OnClick_LevelUp, which pays with those stored
 * values and ends in Set_UI, so the next repeated step works with a fresh price. Awake has to fill
 * the widget refs before Set can draw.
 */
#include "growth/HeroSkillCard.h"

#include "account/SC_PC.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/PlayerData.h"
#include "data/RelicStat.h"
#include "data/SkillData.h"
#include "data/Table_Localization.h"
#include "data/Table_Player.h"
#include "data/Table_Skill.h"
#include "data/VoUtil_Data.h"
#include "data/ePurpose.h"
#include "engine/core/World.h"
#include "engine/ui/EventListener.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/ToastManager.h"
#include "framework/UIDragScrollView_Ex.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"

namespace {

// Awake finds the children by the names given here, so a name changed in one place has to change
// in the other. The root carries the background sprite itself, and HoldRepeat sits beside the card
// because Awake fetches it from the same object.
void build(engine::SceneObject& root)
{
    engine::ui::Sprite& bg = root.addComponent<engine::ui::Sprite>();
    bg.setSpriteName("ch_hero_skill_frame_off");
    bg.setType(engine::ui::SpriteType::Sliced);
    bg.setDimensions(560.0f, 140.0f);
    bg.setDepth(2);
    bg.setTouchable(true);
    GrowthParts::AddSprite(root, "ch_hero_a_skill_frame02", "Frame", {-220.0f, 0.0f, 0.0f}, 110.0f, 110.0f, 3);
    GrowthParts::AddSprite(root, "", "Icon", {-220.0f, 0.0f, 0.0f}, 96.0f, 96.0f, 4);
    GrowthParts::AddLabel(root, "Label_Name", {-40.0f, 45.0f, 0.0f}, 220.0f);
    GrowthParts::AddLabel(root, "Label_Lv", {110.0f, 45.0f, 0.0f}, 80.0f);
    GrowthParts::AddLabel(root, "Label_Desc", {-20.0f, 10.0f, 0.0f}, 260.0f);
    GrowthParts::AddLabel(root, "Label_Dmg", {-20.0f, -25.0f, 0.0f}, 260.0f);
    GrowthParts::AddLabel(root, "Label_CoolTime", {-20.0f, -55.0f, 0.0f}, 260.0f);
    GrowthParts::AddButton(root, "Button_LevelUp", "ch_hero_skill_frame_off03", {200.0f, 0.0f, 0.0f}, 140.0f, 100.0f, 5);
    GrowthParts::AddLabel(*GrowthParts::Find(root, "Button_LevelUp"), "Label_NeedStone", {}, 120.0f, 6);
    // The drag handler starts before the card, which then gives it its lists.
    root.addComponent<UIDragScrollView_Ex>();
    root.addComponent<HeroSkillCard>();
    root.addComponent<HoldRepeat>();
}

const engine::TemplateRegistration registration(HeroSkillCard::TemplatePath, &build);

const SkillData* Row(eSkill skill)
{
    const Table_Skill* skills = Table_Skill::Instance();
    return skills != nullptr ? skills->Get_SkillData(skill) : nullptr;
}

// A passive skill's value for the hero (its first level when the hero has no record); 0 without a row.
float PassiveValue(eSkill skill, int hero)
{
    const SkillData* row = Row(skill);
    return row != nullptr ? row->Get_Value_perLevel(false, hero, false) : 0.0f;
}

// Fixes the decimals before the number goes into a localized text, whose placeholder then receives
// a finished string: 26.5 with {0:F2} becomes 26.50.
std::string F(const char* specifier, double value)
{
    return VoUtil::Format(specifier, value);
}

}  // namespace

void HeroSkillCard::Awake()
{
    const engine::SceneObject& root = gameObject();
    sprite_bg = engine::Ref<engine::ui::Sprite>(getComponent<engine::ui::Sprite>());
    sprite_frame = GrowthParts::Get<engine::ui::Sprite>(root, "Frame");
    sprite_skillicon = GrowthParts::Get<engine::ui::Sprite>(root, "Icon");
    sprite_lvup_btn = GrowthParts::Get<engine::ui::Sprite>(root, "Button_LevelUp");
    label_skillname = GrowthParts::Get<engine::ui::Label>(root, "Label_Name");
    label_skilldesc = GrowthParts::Get<engine::ui::Label>(root, "Label_Desc");
    label_skilldmg = GrowthParts::Get<engine::ui::Label>(root, "Label_Dmg");
    label_needstone = GrowthParts::Get<engine::ui::Label>(root, "Button_LevelUp/Label_NeedStone");
    label_cooltime = GrowthParts::Get<engine::ui::Label>(root, "Label_CoolTime");
    label_lv = GrowthParts::Get<engine::ui::Label>(root, "Label_Lv");
    m_Hold = engine::Ref<HoldRepeat>(getComponent<HoldRepeat>());
    // Listens for press rather than click, because the hold needs the release as well as the
    // press.
    if (sprite_lvup_btn) {
        engine::ui::EventListener::Get(sprite_lvup_btn->gameObject())
            .onPress.push_back(engine::Action<engine::SceneObject&, bool>(this, &HeroSkillCard::OnPress_This));
    }
}

int HeroSkillCard::Level() const
{
    return m_SkillData != nullptr && m_SC_PC != nullptr ? m_SkillData->Get_Level(false, m_SC_PC->CardIndex) : 1;
}

void HeroSkillCard::Set(const SkillData* _skill, SC_PC* _sdata, engine::Action<> _refresh)
{
    if (_skill == nullptr || _sdata == nullptr) {
        return;
    }
    gameObject().setActive(true);
    m_SkillData = _skill;
    m_SC_PC = _sdata;
    act_Refresh = std::move(_refresh);
    if (label_skillname) {
        label_skillname->setText(Table_Localization::GetStringOrMissing(_skill->SkillName));
    }
    if (label_skilldesc) {
        label_skilldesc->setText(Table_Localization::GetStringOrMissing(_skill->SkillDesc));
    }
    Set_UI();
    gameObject().setName((_skill->Passive ? "1_" : "0_") + std::to_string(static_cast<int>(_skill->SkillID)));
}

void HeroSkillCard::Set_UI()
{
    if (m_SkillData == nullptr || m_SC_PC == nullptr) {
        return;
    }
    const SkillData& skill = *m_SkillData;
    const int hero = m_SC_PC->CardIndex;
    if (label_cooltime) {
        if (skill.Passive) {
            label_cooltime->setText(std::string());
        } else {
            // Relic and passive skill both take off seconds, and they add up: a Value2 of 30 with
            // 2 from the relic and 1.5 from the passive shows 26.50.
            const double t = skill.Value2 - (RelicStat::Get_RelicStat(false, eRelic::Relic_SkillCoolTimeDown) +
                                             PassiveValue(eSkill::SkillCoolTimeDown, hero));
            label_cooltime->setText(
                VoUtil::Format(Table_Localization::GetStringOrMissing("CoolTime"), F("{0:F2}", t)));
        }
    }
    if (label_skilldmg) {
        label_skilldmg->setText(GetSkillInfoString());
    }
    if (sprite_skillicon) {
        sprite_skillicon->setSpriteName(skill.SkillName == "BlackFlower" ? "Ekard_Evolution" : skill.SkillName);
    }
    // Must come before Get_EnableLevelUp, which compares the stones with this stored value and
    // would otherwise judge by the price of the previous level.
    NeedStone = skill.Get_NeedStoneAmount(false, hero);
    if (label_needstone) {
        label_needstone->setText(Level() >= skill.MaxLv ? MaxText : VoUtil::GetStringNum(NeedStone, true));
    }
    EnableLevelUp = Get_EnableLevelUp();
    if (sprite_bg) {
        sprite_bg->setSpriteName(EnableLevelUp ? "ch_hero_skill_frame_on" : "ch_hero_skill_frame_off");
    }
    if (sprite_lvup_btn) {
        sprite_lvup_btn->setSpriteName(EnableLevelUp ? "ch_hero_skill_frame03" : "ch_hero_skill_frame_off03");
    }
    if (sprite_frame) {
        sprite_frame->setSpriteName(skill.Passive ? "ch_hero_p_skill_frame02" : "ch_hero_a_skill_frame02");
    }
    if (label_lv) {
        // Read from the record instead of Level(), so a hero without a record for this skill shows
        // Lv. 0.
        const SC_Skill* record = m_SC_PC->Skills.Find(skill.SkillName);
        label_lv->setText("Lv. " + std::to_string(record != nullptr ? record->Level : 0));
    }
}

// Stones equal to the price are enough. The level cap is not looked at here, so with enough stones
// a press at the cap still reaches OnClick_LevelUp, which answers with the toast.
bool HeroSkillCard::Get_EnableLevelUp() const
{
    if (m_SC_PC == nullptr || !m_SC_PC->Obtained) {
        return false;
    }
    const SC_UserInfo* account = ServerInfo::Instance()->m_UserInfo.get();
    return account != nullptr && account->Common && account->Common->Money_HeroStone >= NeedStone;
}

std::string HeroSkillCard::GetSkillInfoString() const
{
    if (m_SkillData == nullptr || m_SC_PC == nullptr) {
        return std::string();
    }
    const SkillData& skill = *m_SkillData;
    const int hero = m_SC_PC->CardIndex;
    if (skill.Passive) {
        const std::string now = VoUtil::Format("{0}", skill.Get_Value_perLevel(false, hero, false));
        const std::string next = VoUtil::Format("{0}", skill.Get_Value_perLevel(false, hero, true));
        // Decides the unit alone: percent for the listed skills, seconds less for the cool-down, a
        // bare number for the rest.
        switch (skill.SkillID) {
        case eSkill::Attack:
        case eSkill::CriticalChance:
        case eSkill::CriticalDamage:
        case eSkill::HP:
        case eSkill::DamageReflex:
        case eSkill::DamageReduce:
        case eSkill::Avoid:
        case eSkill::VampireBlood:
        case eSkill::VirtueofSkill:
            return now + "% [00ff00]→ " + next + "%";
        case eSkill::SkillCoolTimeDown:
            return now + "초 감소 [00ff00]→ " + next + "초 감소";
        default:
            return now + " [00ff00]→ " + next;
        }
    }
    const float level = static_cast<float>(Level());
    // Value3 is the level 1 effect as a fraction and Value4 the gain per level. With 2, 0.5 and
    // level 3, now is (2 + 0.5 * 2) * 100 = 300 and next is 350.
    float now = (skill.Value3 + skill.Value4 * (level - 1.0f)) * 100.0f;
    float next = (skill.Value3 + skill.Value4 * level) * 100.0f;
    // Aggro starts from Value1 and is not turned into a percentage: 5 with a gain of 0.5 gives 6
    // at level 3 and 6.5 at the next.
    if (skill.SkillID == eSkill::Aggro) {
        now = skill.Value1 + skill.Value4 * (level - 1.0f);
        next = skill.Value1 + skill.Value4 * level;
    }
    const Table_Player* players = Table_Player::Instance();
    const PlayerData* row = players != nullptr ? players->Get_PlayerData(hero) : nullptr;
    const bool main = row != nullptr && row->Main;
    // Main heroes and the others draw on different relics, while the passive bonus counts for
    // both. A relic of 20 and a passive of 10 give f = 0.3, so an attack value of 300 is shown as
    // 390.0.
    const double f =
        RelicStat::Get_RelicStat(false, main ? eRelic::Relic_VirtueofSkill : eRelic::Relic_Co_VirtueofSkill) / 100.0 +
        0.01 * PassiveValue(eSkill::VirtueofSkill, hero);
    const double nowValue = now + now * f;
    const double nextValue = next + next * f;
    // Heal and attack put only the current value into the localized text and append the next one
    // bare with a percent sign; Aggro runs both through its text.
    if (skill.SkillID == eSkill::AllHeal) {
        return VoUtil::Format(Table_Localization::GetStringOrMissing("HealInfo"), F("{0:F2}", nowValue)) + " [00ff00]→ " +
               F("{0:F2}", nextValue) + "%";
    }
    if (skill.SkillID == eSkill::Aggro) {
        const std::string text = Table_Localization::GetStringOrMissing("Aggro_Info");
        return VoUtil::Format(text, F("{0:F2}", nowValue)) + " [00ff00]→ " + VoUtil::Format(text, F("{0:F2}", nextValue));
    }
    return VoUtil::Format(Table_Localization::GetStringOrMissing("SkillAttack"), F("{0:F1}", nowValue)) + " [00ff00]→ " +
           F("{0:F1}", nextValue) + "%";
}

void HeroSkillCard::OnPress_This(engine::SceneObject& /*_go*/, bool state)
{
    if (!EnableLevelUp) {
        return;
    }
    // Set before the hold starts, because HoldRepeat runs the first step inside OnPress and that
    // step gives up when bLevelUpPress is false.
    bLevelUpPress = state;
    if (m_Hold) {
        m_Hold->OnPress(state, engine::Action<>(this, &HeroSkillCard::OnClick_LevelUp));
    }
}

void HeroSkillCard::OnClick_LevelUp()
{
    // Tick stands first so that each call lowers the countdown, even one that then stops at
    // another test. Without a HoldRepeat there is no countdown to wait for.
    if ((m_Hold && !m_Hold->Tick()) || !bLevelUpPress || m_SkillData == nullptr || m_SC_PC == nullptr) {
        return;
    }
    if (Level() >= m_SkillData->MaxLv) {
        if (ToastManager* toast = ToastManager::Instance()) {
            toast->Set_Toast("더 이상 스킬 레벨을 올릴 수 없습니다.");
        }
        // Clearing the flag as well as stopping the timer makes later calls from the same hold
        // return early until a new press.
        bLevelUpPress = false;
        if (m_Hold) {
            m_Hold->Stop();
        }
        return;
    }
    if (!EnableLevelUp) {
        bLevelUpPress = false;
        if (m_Hold) {
            m_Hold->Stop();
        }
        return;
    }
    SC_UserInfo* account = ServerInfo::Instance()->m_UserInfo.get();
    ServerSaveBase::Add_ServerSave(eServerSave::a2_PC);
    account->Sub_Money(eItem::HeroStone, NeedStone);
    if (SC_Skill* record = m_SC_PC->Skills.Find(m_SkillData->SkillName)) {
        record->Add_PCSkillLevel(1);
    }
    ServerSaveBase::Add_ServerSave(eServerSave::a6_Mission);
    VoUtil::Set_MyDailyMissionServerData(ePurpose::UpgradeSkill, 1);
    VoUtil::Set_MyAchievementServerData(ePurpose::UpgradeSkill, 1);
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Add_QuestCount(ePurpose::UpgradeSkill, 1);
        hud->Add_QuestCount(ePurpose::Tutorial16, 1);
    }
    if (act_Refresh) {
        act_Refresh();
    }
    // Recomputes NeedStone and EnableLevelUp after the payment. Without it a held button would
    // keep paying the old price and would not notice that the stones have run out.
    Set_UI();
}
