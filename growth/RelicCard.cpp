/*
 * Builds the relic card template and runs the cards made from it, joining a relic's table row to
 * the account's record of it. Set binds the row and the record, then Set_ChangeableUI draws what a
 * level-up can alter, starting with Check_Enable. A press on the level-up button goes through
 * HoldRepeat to LevelUp, which pays in volts, raises the record and redraws. The two Enable flags
 * carry the result of the latest test to the button handlers, so a change of level, copies or
 * volts calls for a redraw. Transcendence itself is left to the popup.
 */
#include "growth/RelicCard.h"

#include "account/SC_Relic.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/RelicData.h"
#include "data/Table_Localization.h"
#include "data/VoUtil_Data.h"
#include "engine/core/World.h"
#include "engine/ui/EventListener.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/ToastManager.h"
#include "framework/UIDragScrollView_Ex.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"
#include "growth/Menu_Relic.h"
#include "growth/RelicTrancendence.h"

namespace {

// Awake finds the widgets by the names given here, so a rename has to be made in both places.
// Label_Volt hangs under Button_LevelUp and is looked up by that path.
void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::Widget>().setDimensions(560.0f, 170.0f);
    GrowthParts::AddSprite(root, "relic_frame", "BG", {}, 560.0f, 170.0f, 2).setTouchable(true);
    GrowthParts::AddSprite(root, "relic_icon01", "Frame", {-210.0f, 10.0f, 0.0f}, 110.0f, 110.0f, 3);
    GrowthParts::AddSprite(root, "", "Icon", {-210.0f, 10.0f, 0.0f}, 90.0f, 90.0f, 4);
    GrowthParts::AddLabel(root, "Label_TranscendenceLv", {-250.0f, 55.0f, 0.0f}, 40.0f, 5);
    GrowthParts::AddLabel(root, "Label_Name", {0.0f, 60.0f, 0.0f}, 300.0f, 5);
    GrowthParts::AddLabel(root, "Label_Desc", {0.0f, 25.0f, 0.0f}, 300.0f, 5);
    GrowthParts::AddLabel(root, "Label_ValueBefore", {-60.0f, -10.0f, 0.0f}, 120.0f, 5);
    GrowthParts::AddLabel(root, "Label_ValueAfter", {70.0f, -10.0f, 0.0f}, 120.0f, 5);
    GrowthParts::AddBar(root, "Bar_CardAmount", {-210.0f, -60.0f, 0.0f}, 110.0f, 20.0f);
    GrowthParts::AddLabel(root, "Label_CardAmount", {-210.0f, -60.0f, 0.0f}, 110.0f, 6);
    GrowthParts::AddButton(root, "Button_LevelUp", "weapon_button01", {200.0f, 20.0f, 0.0f}, 140.0f, 60.0f, 5);
    GrowthParts::AddLabel(*GrowthParts::Find(root, "Button_LevelUp"), "Label_Volt", {}, 130.0f, 6);
    GrowthParts::AddButton(root, "Button_Transcendence", "ch_hero_button03", {200.0f, -50.0f, 0.0f}, 140.0f, 50.0f, 5);
    GrowthParts::AddObject(root, "Have", {});
    engine::SceneObject& notHave = GrowthParts::AddObject(root, "NotHave", {});
    GrowthParts::AddSprite(notHave, "Black", "Shade", {-210.0f, 10.0f, 0.0f}, 110.0f, 110.0f, 7).setAlpha(0.5f);
    // The drag handler starts before the card, which then gives it its lists.
    root.addComponent<UIDragScrollView_Ex>();
    // Sits on the same object as the card because Awake fetches it with getComponent; with m_Hold
    // empty a press would not reach LevelUp.
    root.addComponent<HoldRepeat>();
    root.addComponent<RelicCard>();
}

const engine::TemplateRegistration registration(RelicCard::TemplatePath, &build);

void Toast(const char* text)
{
    if (ToastManager* toast = ToastManager::Instance()) {
        toast->Set_Toast(text);
    }
}

void Paint(const engine::Ref<engine::ui::Label>& label, engine::Color colour)
{
    if (label) {
        label->setColor(colour);
    }
}

void Write(const engine::Ref<engine::ui::Label>& label, const std::string& text)
{
    if (label) {
        label->setText(text);
    }
}

}  // namespace

// The default branch also takes eWeaponGrade::None, so the result is at least 10 whatever the
// grade. Set_ChangeableUI divides by it and relies on it not being zero.
int RelicCard::Get_LevelUpAmount(eWeaponGrade _grade)
{
    switch (_grade) {
    case eWeaponGrade::C: return 30;
    case eWeaponGrade::B: return 25;
    case eWeaponGrade::A: return 10;
    default: return 50;
    }
}

const char* RelicCard::Get_Unit(eRelic _relic)
{
    switch (_relic) {
    case eRelic::Relic_SkillCoolTimeDown:
    case eRelic::Relic_Co_SkillCoolTimeDown:
    case eRelic::Relic_TimeattackPlayTime:
    case eRelic::Relic_GolVolPlayTime:
        return "초";
    default:
        return "%";
    }
}

void RelicCard::Awake()
{
    const engine::SceneObject& root = gameObject();
    sprite_bg = GrowthParts::Get<engine::ui::Sprite>(root, "BG");
    sprite_frame = GrowthParts::Get<engine::ui::Sprite>(root, "Frame");
    sprite_icon = GrowthParts::Get<engine::ui::Sprite>(root, "Icon");
    label_name = GrowthParts::Get<engine::ui::Label>(root, "Label_Name");
    label_desc = GrowthParts::Get<engine::ui::Label>(root, "Label_Desc");
    label_volt = GrowthParts::Get<engine::ui::Label>(root, "Button_LevelUp/Label_Volt");
    label_cardamount = GrowthParts::Get<engine::ui::Label>(root, "Label_CardAmount");
    label_valuebefore = GrowthParts::Get<engine::ui::Label>(root, "Label_ValueBefore");
    label_valueafter = GrowthParts::Get<engine::ui::Label>(root, "Label_ValueAfter");
    label_transcedencelv = GrowthParts::Get<engine::ui::Label>(root, "Label_TranscendenceLv");
    pb_cardamount = GrowthParts::Get<engine::ui::ProgressBar>(root, "Bar_CardAmount");
    go_LevelUpBtn = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Button_LevelUp"));
    go_TrancendenceLevelUpBtn = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Button_Transcendence"));
    goHave = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Have"));
    goNotHave = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "NotHave"));
    m_Hold = engine::Ref<HoldRepeat>(getComponent<HoldRepeat>());
    if (go_LevelUpBtn) {
        engine::ui::EventListener::Get(*go_LevelUpBtn)
            .onPress.push_back(engine::Action<engine::SceneObject&, bool>(this, &RelicCard::OnPress_LevelUp));
    }
    GrowthParts::OnClick(root, "Button_Transcendence", engine::Action<>(this, &RelicCard::OnClick_TrancendenceLevelUp));
}

// Once level-up turns on, this test stops and the flag stays until the next Set_ChangeableUI. It
// can be out of date after volts are spent elsewhere, so LevelUp tests money, ownership and level
// again before it pays.
void RelicCard::Update()
{
    if (!EnableLevelUp && m_RelicData != nullptr) {
        Check_Enable();
    }
}

bool RelicCard::Obtained() const
{
    return m_SC_Relic != nullptr && m_SC_Relic->Obtained;
}

int RelicCard::Level() const
{
    return m_SC_Relic != nullptr ? m_SC_Relic->Level : 0;
}

double RelicCard::Volts() const
{
    return m_Userinfo != nullptr && m_Userinfo->Common ? m_Userinfo->Common->Money_Volt : 0.0;
}

int RelicCard::Get_LevelUpAmount() const
{
    return m_RelicData != nullptr ? Get_LevelUpAmount(m_RelicData->Grade) : Get_LevelUpAmount(eWeaponGrade::None);
}

// Keeps the address of _rd, so the row must outlive the binding. The account pointers are borrowed
// too: if the account object or its relic list is replaced, Set has to run again. The record must
// be found before the naming and drawing below, as both ask Obtained().
void RelicCard::Set(const RelicData& _rd)
{
    gameObject().setActive(true);
    m_RelicData = &_rd;
    ServerInfo* server = ServerInfo::Instance();
    m_Userinfo = server != nullptr ? server->m_UserInfo.get() : nullptr;
    m_SC_Relic = m_Userinfo != nullptr && m_Userinfo->Relics ? m_Userinfo->Relics->Find(_rd.RelicName) : nullptr;
    // The page's grid sorts its cards by name: owned relics first.
    gameObject().setName(Obtained() ? "0" : "1");
    if (sprite_icon) {
        sprite_icon->setSpriteName(_rd.RelicName);
    }
    if (sprite_frame) {
        sprite_frame->setSpriteName(_rd.Get_BGSpriteName());
    }
    Write(label_desc, Table_Localization::GetStringOrMissing(_rd.RelicDesc));
    Set_ChangeableUI();
}

// Update calls this each frame while level-up is off, which includes a relic at MaxLv, so the work
// here should stay small.
void RelicCard::Check_Enable()
{
    if (m_RelicData == nullptr) {
        return;
    }
    const bool obtained = Obtained();
    // The cost (a power and a look-up of the player's discount) is read only where it decides; the card
    // of a relic not owned asks each frame.
    EnableLevelUp = obtained && m_Userinfo != nullptr && Level() < m_RelicData->MaxLv &&
                    m_Userinfo->Enough_Money(eItem::Volt, m_RelicData->Get_Volt(Level()));
    if (sprite_bg) {
        sprite_bg->setSpriteName(obtained ? "relic_frame" : "relic_frame01");
    }
    const engine::Color colour = obtained ? HaveColor : NotHaveColor;
    Paint(label_name, colour);
    Paint(label_desc, colour);
    Paint(label_valuebefore, colour);
    Paint(label_valueafter, colour);
    GrowthParts::Show(goHave.get(), obtained);
    GrowthParts::Show(goNotHave.get(), !obtained);
}

void RelicCard::Set_ChangeableUI()
{
    if (m_RelicData == nullptr) {
        return;
    }
    const RelicData& rd = *m_RelicData;
    Check_Enable();
    const int level = Level();
    const bool belowMax = level < rd.MaxLv;
    if (label_volt) {
        const double cost = rd.Get_Volt(level);
        label_volt->setText(belowMax ? VoUtil::GetStringNum(cost, true) : "MAX");
        // Red marks a cost the balance does not reach: with 100 volts a cost of 120 is red and a
        // cost of 100 is white. At the level cap the colour is white whatever the balance.
        label_volt->setColor(!belowMax || cost <= Volts() ? engine::Color::white() : ShortColor);
    }
    const int need = Get_LevelUpAmount();
    const int amount = m_SC_Relic != nullptr ? m_SC_Relic->Amount : 0;
    const int transcendence = m_SC_Relic != nullptr ? m_SC_Relic->TranscendenceLevel : 0;
    // A grade B relic needs 25 copies, so with 30 held the button shows, unless the transcendence
    // cap is reached.
    EnableTanscendenceLevelUp = amount >= need && transcendence < rd.TranscendenceMaxLv;
    GrowthParts::Show(go_TrancendenceLevelUpBtn.get(), EnableTanscendenceLevelUp);
    Write(label_transcedencelv, std::to_string(transcendence));
    Write(label_cardamount, std::to_string(amount) + "/" + std::to_string(need));
    if (pb_cardamount) {
        // Both counts are int, and the casts keep the fraction: 15 of 30 gives 0.5, not 0. With
        // more copies than needed the value passes 1, as 45 of 30 gives 1.5.
        pb_cardamount->setValue(static_cast<float>(amount) / static_cast<float>(need));
    }
    const std::string unit = Get_Unit(rd.RelicID);
    Write(label_valuebefore, VoUtil::GetStringNum(rd.Get_CurValue(false), false) + unit);
    // The flags true, false ask for the value one level on; the transcendence popup passes false,
    // true for one transcendence on.
    Write(label_valueafter, belowMax ? VoUtil::GetStringNum(rd.Get_NextValue(true, false), false) + unit : "MAX");
    Write(label_name, "Lv. " + std::to_string(level) + " " + Table_Localization::GetStringOrMissing(rd.RelicName));
}

// While level-up is on, press and release both go to the hold, with LevelUp as its step. While it
// is off, the hold is released whatever the state, so a press that began while level-up was
// possible does not go on repeating.
void RelicCard::OnPress_LevelUp(engine::SceneObject& /*_go*/, bool state)
{
    if (EnableLevelUp) {
        bLevelUpPress = state;
        if (m_Hold) {
            m_Hold->OnPress(state, engine::Action<>(this, &RelicCard::LevelUp));
        }
        return;
    }
    if (m_RelicData != nullptr && (m_Userinfo == nullptr || !m_Userinfo->Enough_Money(eItem::Volt, m_RelicData->Get_Volt(Level())))) {
        Toast(LackVolt);
    }
    bLevelUpPress = false;
    if (m_Hold) {
        m_Hold->Release();
    }
    if (!Obtained()) {
        Toast(NotOwned);
    }
}

// A hold calls this repeatedly, and the step before may have used up the volts or reached the cap,
// so the conditions are tested on each step and a failed test ends the hold.
void RelicCard::LevelUp()
{
    if (m_RelicData == nullptr) {
        return;
    }
    const RelicData& rd = *m_RelicData;
    // With a hold, Tick decides whether this call takes a step; without one, each call does.
    if (!m_Hold || m_Hold->Tick()) {
        // Read before Add_Level, because the price depends on the level: the amount tested is the
        // amount taken.
        const double cost = rd.Get_Volt(Level());
        const bool enough = m_Userinfo != nullptr && m_Userinfo->Enough_Money(eItem::Volt, cost);
        if (Obtained() && enough && Level() < rd.MaxLv) {
            // Two groups are marked for saving because the step changes both the volts and the
            // relic record.
            ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
            ServerSaveBase::Add_ServerSave(eServerSave::a5_Relic);
            if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
                hud->Add_QuestCount(ePurpose::UpgradeRelic, 1);
            }
            VoUtil::Set_MyAchievementServerData(ePurpose::UpgradeRelic, 1);
            m_Userinfo->Sub_Money(eItem::Volt, cost);
            m_SC_Relic->Add_Level(1);
            Set_ChangeableUI();
        } else {
            if (!enough && Level() < rd.MaxLv) {
                Toast(LackVolt);
            }
            bLevelUpPress = false;
            if (m_Hold) {
                m_Hold->Release();
            }
        }
    }
    // Every card shows the shared volt balance; the portraits' level-up costs follow this relic.
    if (Menu_Relic* page = Menu_Relic::Instance()) {
        page->Set_UI();
    }
    if (rd.RelicID == eRelic::Relic_HeroLevelUpGold) {
        if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
            hud->ReSetPcPrefab();
        }
    }
}

// The popup keeps pointers to the row and the record, and gets the need from here so that card and
// popup count the same copies per attempt.
void RelicCard::OnClick_TrancendenceLevelUp()
{
    if (!EnableTanscendenceLevelUp || m_RelicData == nullptr || m_SC_Relic == nullptr) {
        return;
    }
    if (RelicTrancendence* popup = RelicTrancendence::Instance()) {
        popup->Set(*m_RelicData, *m_SC_Relic, Get_LevelUpAmount());
    }
}
