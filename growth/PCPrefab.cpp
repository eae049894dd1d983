/*
 * Shows one hero as a portrait with level, transcend level, level-up cost and a bar of how much of
 * that cost the gold covers. Given a field hero through Set, it also sells levels while the
 * portrait is held: the press starts the repeat helper, which calls LevelUp, and each purchase
 * refreshes the cost and then the gold. Given a duel deck place through Set_PvPDeck, it only
 * displays. The frame's sprite name doubles as the record of whether the next level is affordable,
 * so UpdateGold has to run before a press can count.
 */
#include "growth/PCPrefab.h"

#include <algorithm>

#include "account/SC_PC.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "combat/actions/PCActor.h"
#include "data/PlayerData.h"
#include "data/Table_Player.h"
#include "engine/core/World.h"
#include "engine/ui/EventListener.h"
#include "framework/MainToIngameBase.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"
#include "growth/HeroLevelUp.h"

namespace {

constexpr const char* kMaxText = "MAX";

void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::Widget>().setDimensions(130.0f, 180.0f);
    // The first child takes the presses.
    GrowthParts::AddButton(root, "Portrait", "ch_frame01", {0.0f, 20.0f, 0.0f}, 130.0f, 130.0f, 2);
    GrowthParts::AddSprite(root, "", "Character", {0.0f, 20.0f, 0.0f}, 110.0f, 110.0f, 3);
    GrowthParts::AddSprite(root, "ch_frame02", "LevelUpFrame", {0.0f, 20.0f, 0.0f}, 130.0f, 130.0f, 4);
    engine::SceneObject& shown = GrowthParts::AddObject(root, "Info", {});
    GrowthParts::AddLabel(shown, "Label_What", {-45.0f, 70.0f, 0.0f}, 40.0f, 5);
    GrowthParts::AddLabel(shown, "Label_Lv", {30.0f, -30.0f, 0.0f}, 70.0f, 5);
    GrowthParts::AddLabel(shown, "Label_Cost", {0.0f, -65.0f, 0.0f}, 130.0f, 5);
    GrowthParts::AddBar(shown, "ProgressBar_LvUp", {0.0f, -85.0f, 0.0f}, 120.0f, 12.0f);
    root.addComponent<HoldRepeat>();
    root.addComponent<PCPrefab>();
}

const engine::TemplateRegistration registration(PCPrefab::TemplatePath, &build);

// Without a current driver this is false, so the level-up frame is not held back outside a game.
bool InDuel()
{
    const MainToIngameBase* driver = MainToIngameBase::Current();
    return driver != nullptr && driver->m_eGameMode == eGameMode::PvP;
}

}  // namespace

void PCPrefab::Awake()
{
    const engine::SceneObject& root = gameObject();
    sprite_pc = GrowthParts::Get<engine::ui::Sprite>(root, "Portrait");
    sprite_character = GrowthParts::Get<engine::ui::Sprite>(root, "Character");
    sprite_frame = GrowthParts::Get<engine::ui::Sprite>(root, "LevelUpFrame");
    label_what = GrowthParts::Get<engine::ui::Label>(root, "Info/Label_What");
    label_lv = GrowthParts::Get<engine::ui::Label>(root, "Info/Label_Lv");
    lable_lvUpCost = GrowthParts::Get<engine::ui::Label>(root, "Info/Label_Cost");
    progressbar_lvup = GrowthParts::Get<engine::ui::ProgressBar>(root, "Info/ProgressBar_LvUp");
    if (engine::SceneObject* info = GrowthParts::Find(root, "Info")) {
        arrNot.push_back(engine::Ref<engine::SceneObject>(info));
    }
    m_Hold = engine::Ref<HoldRepeat>(getComponent<HoldRepeat>());
    // Presses are taken from the first child, so the builder has to keep adding the portrait
    // button before the other children.
    const std::vector<engine::Transform*>& children = transform().children();
    if (!children.empty()) {
        engine::ui::EventListener::Get(children.front()->gameObject())
            .onPress.push_back(engine::Action<engine::SceneObject&, bool>(this, &PCPrefab::OnPress_This));
    }
}

// Affordable means that the frame is both visible and carrying the covered sprite. Hiding the
// frame, as in a duel, therefore blocks buying as well.
bool PCPrefab::Covered() const
{
    return sprite_frame && sprite_frame->gameObject().activeSelf() && sprite_frame->spriteName() == FrameCovered;
}

void PCPrefab::ShowFrame()
{
    GrowthParts::Show(sprite_frame ? &sprite_frame->gameObject() : nullptr, pcActor && !InDuel());
}

void PCPrefab::ShowLevels(const SC_PC& pc)
{
    if (label_lv) {
        label_lv->setText(std::to_string(pc.Level));
    }
    if (label_what) {
        label_what->setText(std::to_string(pc.TranscendLevel));
    }
}

// The list holds the Info object, the parent of the labels and the bar, so one switch covers them
// all.
void PCPrefab::ShowArrNot(bool show)
{
    for (const engine::Ref<engine::SceneObject>& object : arrNot) {
        GrowthParts::Show(object.get(), show);
    }
}

void PCPrefab::Set(const std::string& szImg, PCActor* _pcActor)
{
    if (sprite_pc) {
        sprite_pc->setSpriteName(FramePortrait);
    }
    GrowthParts::Show(sprite_frame ? &sprite_frame->gameObject() : nullptr, false);
    ShowArrNot(_pcActor != nullptr);
    // Dropped before the null check, so an emptied place does not keep its previous hero and
    // ignores presses.
    pcActor.reset();
    if (_pcActor == nullptr) {
        return;
    }
    if (sprite_character) {
        sprite_character->setSpriteName(szImg);
    }
    if (progressbar_lvup) {
        progressbar_lvup->setValue(0.0f);
    }
    pcActor = engine::Ref<PCActor>(_pcActor);
    Set_LevelUPCost();
    if (const SC_PC* pc = _pcActor->m_pPCData.get(); pc != nullptr) {
        ShowLevels(*pc);
    }
    // Runs after the hero is stored, because the frame shows only when there is one. The bar stays
    // at zero until UpdateGold is called.
    ShowFrame();
}

// Without a cost, whether from the level cap or from missing hero data, fCost becomes 0 and the
// label reads MAX. UpdateGold relies on that 0.
void PCPrefab::Set_LevelUPCost()
{
    const SC_PC* pc = pcActor ? pcActor->m_pPCData.get() : nullptr;
    const std::optional<double> cost = pc != nullptr ? HeroLevelUp::Cost(*pc) : std::nullopt;
    fCost = cost.value_or(0.0);
    if (lable_lvUpCost) {
        lable_lvUpCost->setText(cost ? VoUtil::GetStringNum(fCost, true) : std::string(kMaxText));
    }
}

// Turns gold into a share of the cost between 0 and 1. With a cost of 200, 50 gold gives 0.25 and
// the uncovered frame, while 300 gold is clamped to 1 and gives the covered one. A missing account
// counts as no gold.
void PCPrefab::UpdateGold()
{
    const SC_UserInfo* account = ServerInfo::Instance()->m_UserInfo.get();
    const double gold = account != nullptr && account->Common ? account->Common->Money_Gold : 0.0;
    // At the levelling table's cap nothing can be bought: the frame stays "not covered".
    const double r = fCost > 0.0 ? std::clamp(gold / fCost, 0.0, 1.0) : 0.0;
    if (progressbar_lvup) {
        progressbar_lvup->setValue(static_cast<float>(r));
    }
    if (sprite_frame) {
        sprite_frame->setSpriteName(r < 1.0 ? FrameNotCovered : FrameCovered);
    }
}

void PCPrefab::Set_PvPDeck(int _id)
{
    // From here on presses are ignored, even if a field hero is stored.
    pvpdeck = true;
    const SC_UserInfo* account = ServerInfo::Instance()->m_UserInfo.get();
    const SC_PC* found = nullptr;
    if (account != nullptr && account->PC) {
        // The walk does not stop at a match, so of two records with the same index the later one
        // would be shown.
        for (const SC_PC& pc : *account->PC) {
            if (pc.CardIndex == _id) {
                found = &pc;
            }
        }
    }
    ShowArrNot(found != nullptr);
    // An empty place (or a hero the account lacks) shows neither the last hero's face nor the level-up frame.
    GrowthParts::Show(sprite_character ? &sprite_character->gameObject() : nullptr, found != nullptr);
    GrowthParts::Show(sprite_frame ? &sprite_frame->gameObject() : nullptr, false);
    if (found == nullptr) {
        return;
    }
    ShowLevels(*found);
    if (sprite_pc) {
        sprite_pc->setSpriteName(FramePortrait);
    }
    const Table_Player* players = Table_Player::Instance();
    const PlayerData* row = players != nullptr ? players->Get_PlayerData(_id) : nullptr;
    if (sprite_character && row != nullptr) {
        sprite_character->setSpriteName(row->Prefap);
    }
}

// While the level is affordable, press and release both go to the repeat helper, with LevelUp as
// its action. Otherwise the flag is cleared, which makes LevelUp return before buying even if the
// helper still calls it.
void PCPrefab::OnPress_This(engine::SceneObject& /*_go*/, bool state)
{
    if (!pcActor || pvpdeck) {
        return;
    }
    if (Covered()) {
        bLevelUpPress = state;
        if (m_Hold) {
            m_Hold->OnPress(state, engine::Action<>(this, &PCPrefab::LevelUp));
        }
    } else {
        bLevelUpPress = false;
    }
    ShowFrame();
}

// The helper's action while the portrait is held. Tick decides whether this call is due; without a
// helper each call counts as due.
void PCPrefab::LevelUp()
{
    if (!pcActor) {
        return;
    }
    const bool due = !m_Hold || m_Hold->Tick();
    // Refreshed before the check below, since Covered is false for a hidden frame.
    ShowFrame();
    if (!due || !Covered() || !bLevelUpPress) {
        return;
    }
    SC_PC* pc = pcActor->m_pPCData.get();
    // The order matters: Step is reached only with hero data and a next-level cost present. Any
    // failure ends the hold, so the repeat does not go on trying.
    if (pc == nullptr || !HeroLevelUp::Cost(*pc) || !HeroLevelUp::Step(*pc, fCost, pcActor.get())) {
        if (m_Hold) {
            m_Hold->Stop();
        }
    } else {
        // The new cost has to be set before UpdateGold measures the balance against it. If the
        // gold no longer reaches, the frame turns uncovered and the next repeat stops at the check
        // above.
        Set_LevelUPCost();
        if (label_lv) {
            label_lv->setText(std::to_string(pc->Level));
        }
    }
    UpdateGold();
}

// Brings cost, levels and gold up to date for the hero already shown, leaving the portrait and any
// running hold as they are. The cost again comes before the gold.
void PCPrefab::ResetPcPrefab()
{
    if (!pcActor) {
        return;
    }
    Set_LevelUPCost();
    if (const SC_PC* pc = pcActor->m_pPCData.get(); pc != nullptr) {
        ShowLevels(*pc);
    }
    UpdateGold();
}
