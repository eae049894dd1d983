/*
 * Runs the popup in which a hero's spare cards are gambled for a higher transcendence level.
 * Instance makes the popup once, hidden; Set shows it, looks up the selected hero's record, table
 * row and field actor, and fills the widgets. OnClick_Tanscend checks level and cards, rolls,
 * spends, then goes through Set again to redraw before it shows the success or failure panel. The
 * record and row pointers are looked up anew on each Set, and an attempt does nothing while either
 * is null.
 */
#include "growth/HeroTranscend.h"

#include "account/SC_PC.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "data/MyValue.h"
#include "data/PlayerData.h"
#include "data/Table_Localization.h"
#include "data/Table_Player.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRoot.h"
#include "framework/BackKeyManager.h"
#include "framework/Registered.h"
#include "framework/ToastManager.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"
#include "growth/HeroCard.h"

namespace {

// Both result panels name their button Button_Close, so Awake tells them apart by the path through
// Success or Failure. Their depth of 20 puts them above the popup's own widgets.
void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::UiRoot>();
    root.addComponent<engine::ui::Panel>().setDepth(80);
    GrowthParts::AddSprite(root, "Black", "Dim", {}, 2000.0f, 3000.0f, 1).setAlpha(0.6f);
    GrowthParts::AddSprite(root, "", "BG", {0.0f, 100.0f, 0.0f}, 200.0f, 200.0f, 2);
    GrowthParts::AddSprite(root, "", "Face", {0.0f, 100.0f, 0.0f}, 170.0f, 170.0f, 3);
    GrowthParts::AddSprite(root, "", "Frame", {0.0f, 100.0f, 0.0f}, 200.0f, 200.0f, 4);
    GrowthParts::AddSprite(root, "", "GradeTitle", {0.0f, 230.0f, 0.0f}, 160.0f, 50.0f, 4);
    GrowthParts::AddLabel(root, "Label_Lv", {-90.0f, 180.0f, 0.0f}, 60.0f);
    GrowthParts::AddLabel(root, "Label_Name", {0.0f, -20.0f, 0.0f}, 300.0f);
    GrowthParts::AddBar(root, "Bar_Card", {0.0f, -60.0f, 0.0f}, 300.0f, 24.0f);
    GrowthParts::AddLabel(root, "Label_Card", {0.0f, -60.0f, 0.0f}, 300.0f, 5);
    GrowthParts::AddLabel(root, "Label_Probability", {0.0f, -100.0f, 0.0f}, 400.0f);
    GrowthParts::AddLabel(root, "Label_CurAttack", {-120.0f, -150.0f, 0.0f}, 200.0f);
    GrowthParts::AddLabel(root, "Label_NextAttack", {120.0f, -150.0f, 0.0f}, 200.0f);
    GrowthParts::AddLabel(root, "Label_CurHP", {-120.0f, -190.0f, 0.0f}, 200.0f);
    GrowthParts::AddLabel(root, "Label_NextHP", {120.0f, -190.0f, 0.0f}, 200.0f);
    GrowthParts::AddButton(root, "Button_Transcend", "ch_hero_button03", {0.0f, -260.0f, 0.0f}, 200.0f, 80.0f);
    GrowthParts::AddButton(root, "Button_Back", "ch_hero_button02_off", {260.0f, 330.0f, 0.0f}, 60.0f, 60.0f);
    engine::SceneObject& success = GrowthParts::AddObject(root, "Success", {});
    GrowthParts::AddButton(success, "Button_Close", "ch_hero_button02_on", {}, 400.0f, 300.0f, 20);
    engine::SceneObject& failure = GrowthParts::AddObject(root, "Failure", {});
    GrowthParts::AddButton(failure, "Button_Close", "ch_hero_button02_off", {}, 400.0f, 300.0f, 20);
    root.addComponent<HeroTranscend>();
    // The template is inactive so that a new popup stays hidden, and Awake waits, until Set
    // activates it.
    root.setActive(false);
}

const engine::TemplateRegistration registration(HeroTranscend::TemplatePath, &build);

}  // namespace

HeroTranscend* HeroTranscend::Instance()
{
    // A reference into the shared registration, so the assignment below is what keeps the popup
    // for later calls. The result is null when there is no popup yet and no template under
    // TemplatePath.
    engine::Ref<HeroTranscend>& ins = Registered<HeroTranscend>::ref();
    if (!ins && engine::World::current().resources().findTemplate(TemplatePath) != nullptr) {
        ins = engine::Ref<HeroTranscend>(VoUtil::Get_Clone<HeroTranscend>(TemplatePath));
    }
    return ins.get();
}

// A chance of 0 marks the end of the table, so this needs no level cap of its own.
bool HeroTranscend::HasNextLevel(int transcendLevel)
{
    return MyValue::Get_HeroTranscendRandom(transcendLevel) > 0.0f;
}

void HeroTranscend::Awake()
{
    engine::SceneObject& root = gameObject();
    label_probability = GrowthParts::Get<engine::ui::Label>(root, "Label_Probability");
    label_curAttack = GrowthParts::Get<engine::ui::Label>(root, "Label_CurAttack");
    label_curHP = GrowthParts::Get<engine::ui::Label>(root, "Label_CurHP");
    label_nextAttack = GrowthParts::Get<engine::ui::Label>(root, "Label_NextAttack");
    label_nextHP = GrowthParts::Get<engine::ui::Label>(root, "Label_NextHP");
    label_lv = GrowthParts::Get<engine::ui::Label>(root, "Label_Lv");
    label_heroname = GrowthParts::Get<engine::ui::Label>(root, "Label_Name");
    label_cardamount = GrowthParts::Get<engine::ui::Label>(root, "Label_Card");
    pb_CardAmount = GrowthParts::Get<engine::ui::ProgressBar>(root, "Bar_Card");
    sprite_face = GrowthParts::Get<engine::ui::Sprite>(root, "Face");
    sprite_gradetitle = GrowthParts::Get<engine::ui::Sprite>(root, "GradeTitle");
    sprite_bg = GrowthParts::Get<engine::ui::Sprite>(root, "BG");
    sprite_frame = GrowthParts::Get<engine::ui::Sprite>(root, "Frame");
    goS = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Success"));
    goF = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Failure"));
    GrowthParts::OnClick(root, "Button_Transcend", engine::Action<>(this, &HeroTranscend::OnClick_Tanscend));
    GrowthParts::OnClick(root, "Button_Back", engine::Action<>(this, &HeroTranscend::OnClick_Back));
    GrowthParts::OnClick(root, "Success/Button_Close", engine::Action<>(this, &HeroTranscend::CloseS));
    GrowthParts::OnClick(root, "Failure/Button_Close", engine::Action<>(this, &HeroTranscend::ClsoeF));
}

void HeroTranscend::Set(engine::Action<> _refresh)
{
    // Shown first: the widgets are found when the popup first wakes.
    gameObject().setActive(true);
    // Set also serves as the redraw after an attempt, so a panel left from the last one is closed
    // here; a result must be shown after Set, not before.
    GrowthParts::Show(goS.get(), false);
    GrowthParts::Show(goF.get(), false);
    if (BackKeyManager* keys = BackKeyManager::Instance()) {
        keys->Add_BackKeyAction(engine::Action<>(this, &HeroTranscend::OnClick_Back));
    }
    Act_Refresh = std::move(_refresh);
    // Cleared first: a hero missing from the account must not leave the previous hero's record
    // behind, since OnClick_Tanscend spends cards from it.
    m_SC_PC = nullptr;
    ServerInfo* server = ServerInfo::Instance();
    if (server != nullptr && server->m_UserInfo && server->m_UserInfo->PC) {
        for (SC_PC& pc : *server->m_UserInfo->PC) {
            if (pc.CardIndex == HeroCard::Select_PC()) {
                m_SC_PC = &pc;
            }
        }
    }
    const Table_Player* players = Table_Player::Instance();
    td = players != nullptr ? players->Get_PlayerData(HeroCard::Select_PC()) : nullptr;
    // The popup is already visible at this point but keeps its old texts, and its attempt button
    // does nothing.
    if (m_SC_PC == nullptr || td == nullptr) {
        return;
    }
    if (sprite_face) {
        sprite_face->setSpriteName(td->Prefap);
    }
    if (sprite_bg) {
        sprite_bg->setSpriteName(td->Get_JobBG());
    }
    if (sprite_frame) {
        sprite_frame->setSpriteName(td->Get_JobFrame());
    }
    if (sprite_gradetitle) {
        sprite_gradetitle->setSpriteName(td->Get_JobTitle());
    }
    if (label_lv) {
        label_lv->setText(std::to_string(m_SC_PC->TranscendLevel));
    }
    if (label_heroname) {
        label_heroname->setText(td->Name);
    }
    if (label_cardamount) {
        label_cardamount->setText(VoUtil::GetStringNum(m_SC_PC->Amount, true) + "/" + std::to_string(td->TranscendAmount));
    }
    if (pb_CardAmount) {
        pb_CardAmount->setValue(td->TranscendAmount > 0 ? static_cast<float>(m_SC_PC->Amount / td->TranscendAmount) : 0.0f);
    }
    if (label_probability) {
        // The table holds a fraction, so 0.3 is shown as 30; the roll in OnClick_Tanscend uses it
        // unscaled.
        const float chance = MyValue::Get_HeroTranscendRandom(m_SC_PC->TranscendLevel) * 100.0f;
        label_probability->setText(VoUtil::Format(Table_Localization::GetStringOrMissing("TranscendProbability"), chance));
    }
    // The stat previews come from the hero's actor in the current combat; without one the four
    // labels keep what they had. The argument 0 feeds the current labels and 1 the next ones.
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    PcActor = engine::Ref<PCActor>(driver != nullptr ? driver->GetPcActor(td->Player) : nullptr);
    if (PcActor) {
        auto show = [](const engine::Ref<engine::ui::Label>& label, double value) {
            if (label) {
                label->setText(VoUtil::GetStringNum(value, true));
            }
        };
        show(label_curAttack, PcActor->GetUIAttack(0));
        show(label_curHP, PcActor->GetUIHP(0));
        show(label_nextAttack, PcActor->GetUIAttack(1));
        show(label_nextHP, PcActor->GetUIHP(1));
    }
}

void HeroTranscend::OnClick_Tanscend()
{
    // A hero past the chance table's last level cannot try again: nothing is spent.
    if (m_SC_PC == nullptr || td == nullptr || !HasNextLevel(m_SC_PC->TranscendLevel)) {
        return;
    }
    const int n = td->TranscendAmount;
    if (m_SC_PC->Amount < n) {
        if (ToastManager* toast = ToastManager::Instance()) {
            toast->Set_Toast(LackCards);
        }
        return;
    }
    ServerSaveBase::Add_ServerSave(eServerSave::a2_PC);
    // Rolled with the chance of the level held before the raise, and kept in a local because the
    // panel can be shown only after the redraw.
    const bool success = VoUtil::RandomTrue(MyValue::Get_HeroTranscendRandom(m_SC_PC->TranscendLevel));
    if (success) {
        m_SC_PC->Add_TranscendLevel(1);
    }
    // Outside the success branch, so a failed attempt costs the cards too: 12 cards at a price of
    // 10 leave 2 either way.
    m_SC_PC->Sub_Amount(n);
    // Passes a copy of the callback, which Set moves back into Act_Refresh, so it is still there
    // for the call below and for the next attempt.
    Set(Act_Refresh);
    if (Act_Refresh) {
        Act_Refresh();
    }
    GrowthParts::Show(success ? goS.get() : goF.get(), true);
}

// Also the action that Set hands to the back key, so the button and the key close the popup the
// same way.
void HeroTranscend::OnClick_Back()
{
    gameObject().setActive(false);
    if (BackKeyManager* keys = BackKeyManager::Instance()) {
        keys->Del_BackKeyAction(false);
    }
}

// Closes the panel alone; the popup stays open, already redrawn for another attempt.
void HeroTranscend::CloseS()
{
    GrowthParts::Show(goS.get(), false);
}

void HeroTranscend::ClsoeF()
{
    GrowthParts::Show(goF.get(), false);
}
