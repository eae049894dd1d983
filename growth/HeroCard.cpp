/*
 * Draws one hero's card and shows or hides its preview model as the selection moves. The template
 * builder makes named child sprites, Awake finds them by those names, and Set then binds the
 * hero's data, redraws and sorts. Until Set has run, the redraw and sort steps return early on
 * null data. All cards share one selected id per world; selecting a card calls the page's unselect
 * action, stores the new id and then has the page redraw.
 */
#include "growth/HeroCard.h"

#include <cmath>

#include "account/InGameMenuBase.h"
#include "account/SC_PC.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCAction.h"
#include "combat/actions/PCActor.h"
#include "data/MyValue.h"
#include "data/PlayerData.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"
#include "engine/ui/EventListener.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/VoUtil.h"
#include "framework/WorldStatic.h"
#include "growth/GrowthParts.h"
#include "growth/Menu_Hero.h"

namespace {

WorldStatic<int> selectPc;

void SetUpNotNav()
{
    if (MainToIngameCombatBase* driver = MainToIngameCombatBase::Current()) {
        driver->m_NotNav = true;
    }
}

void build(engine::SceneObject& root)
{
    // Depths rise from 2 to 8 in the order of the calls, so the tint lies over the face, the lock
    // over the frame and the dot on top. The child names must match those in Awake.
    root.addComponent<engine::ui::Widget>().setDimensions(130.0f, 130.0f);
    engine::ui::Sprite& bg = GrowthParts::AddSprite(root, "", "BG", {}, 130.0f, 130.0f, 2);
    bg.setTouchable(true);
    engine::ui::EventListener::Get(bg.gameObject());
    GrowthParts::AddSprite(root, "", "Face", {}, 110.0f, 110.0f, 3);
    GrowthParts::AddSprite(root, "", "FaceBlack", {}, 110.0f, 110.0f, 4).setColor({0.2f, 0.2f, 0.2f, 0.7f});
    GrowthParts::AddSprite(root, "", "Frame", {}, 130.0f, 130.0f, 5);
    GrowthParts::AddSprite(root, "Check_Mark", "Participation", {40.0f, 40.0f, 0.0f}, 40.0f, 40.0f, 6);
    GrowthParts::AddSprite(root, "Black", "Lock", {}, 130.0f, 130.0f, 7).setAlpha(0.5f);
    GrowthParts::AddSprite(root, "Noti_Dot", "Noti", {-50.0f, 50.0f, 0.0f}, 28.0f, 28.0f, 8);
    root.addComponent<HeroCard>();
}

const engine::TemplateRegistration registration(HeroCard::TemplatePath, &build);

}  // namespace

// The reference points into the current world's value. A read in another world replaces that
// value, so fetch it anew instead of keeping it.
int& HeroCard::Select_PC()
{
    return selectPc.get();
}

void HeroCard::Awake()
{
    const engine::SceneObject& root = gameObject();
    sprite_bg = GrowthParts::Get<engine::ui::Sprite>(root, "BG");
    sprite_face = GrowthParts::Get<engine::ui::Sprite>(root, "Face");
    sprite_face_black = GrowthParts::Get<engine::ui::Sprite>(root, "FaceBlack");
    sprite_frame = GrowthParts::Get<engine::ui::Sprite>(root, "Frame");
    go_In_participation = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Participation"));
    go_Lock = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Lock"));
    go_noti = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Noti"));
    if (sprite_bg) {
        engine::ui::EventListener::Get(sprite_bg->gameObject())
            .onClick.push_back(engine::Action<engine::SceneObject&>([this](engine::SceneObject&) { OnClick_Card(); }));
    }
}

void HeroCard::Set(const PlayerData* _pd, engine::Action<int> _select, engine::Action<> _setui,
                   engine::SceneObject* _tr_3DModel, SC_PC* _sc_pc)
{
    pd = _pd;
    m_SC_PC = _sc_pc;
    Act_UnSelect = std::move(_select);
    Act_SetUI = std::move(_setui);
    tr_3DModel = engine::Ref<engine::SceneObject>(_tr_3DModel);
    // Everything above must be stored first: when this hero is the selected one, the redraw goes
    // on into Select_ThisCard, which calls both actions.
    ResetInfo(true);
    Set_Sort();
}

bool HeroCard::FieldActorDead() const
{
    // A hero without an actor on the field, or a missing driver, counts as not dead.
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    const PCActor* field = driver != nullptr && pd != nullptr ? driver->GetPcActor(pd->Player) : nullptr;
    return field != nullptr && field->m_bDie;
}

void HeroCard::PlaceModel()
{
    if (!model || pd == nullptr) {
        return;
    }
    // Zamiel's model stands 200 units higher than the others.
    model->transform().setLocalPosition({0.0f, pd->Prefap == "Zamiel" ? -100.0f : -300.0f, 0.0f});
}

void HeroCard::ResetInfo(bool SelectCheck)
{
    if (pd == nullptr || m_SC_PC == nullptr) {
        return;
    }
    // A dead hero's sprite name gets the suffix, as in "Zamiel_Black"; both face sprites use the
    // same name.
    const std::string face = pd->Prefap + (FieldActorDead() ? "_Black" : "");
    if (sprite_face) {
        sprite_face->setSpriteName(face);
    }
    if (sprite_face_black) {
        sprite_face_black->setSpriteName(face);
        sprite_face_black->gameObject().setActive(!m_SC_PC->Equip);
    }
    if (sprite_frame) {
        sprite_frame->setSpriteName(pd->Get_JobFrame());
    }
    if (sprite_bg) {
        sprite_bg->setSpriteName(pd->Get_JobBG());
    }
    GrowthParts::Show(go_Lock.get(), !m_SC_PC->Obtained);
    GrowthParts::Show(go_noti.get(), MyValue::dic_newPC().count(pd->Player) > 0);

    // The model is made once and kept for later redraws. When no clone is made, the reference
    // stays null and the next redraw tries again.
    if (!model && tr_3DModel) {
        SetUpNotNav();
        engine::SceneObject* made = VoUtil::Get_Clone("PC/Prefaps/" + pd->Prefap, &tr_3DModel->transform());
        if (made != nullptr) {
            model = engine::Ref<engine::SceneObject>(made);
            actor = engine::Ref<PCActor>(made->getComponent<PCActor>());
            GrowthParts::SetLayerRecursively(*made, PreviewLayer);
            // The Scale test comes first, so player 24 gets 120 only when its Scale is not 3.1.
            // The tolerance absorbs rounding in the stored number.
            const float scale = std::fabs(pd->Scale - 3.1f) < 1e-6f ? 330.0f : (pd->Player == 24 ? 120.0f : 300.0f);
            made->transform().setLocalScale({scale, scale, scale});
            made->transform().setLocalRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
            if (actor) {
                actor->OffWeaponEffect();
            }
            // Kept hidden until Select_ThisCard shows it.
            made->setActive(false);
        }
    }
    PlaceModel();
    // Without a model parent the card stops here, so neither its party mark nor its selection is
    // changed.
    if (!tr_3DModel) {
        return;
    }
    GrowthParts::Show(go_In_participation.get(), m_SC_PC->Equip);
    if (SelectCheck) {
        Select_ThisCard(Select_PC() == m_SC_PC->CardIndex);
    }
}

void HeroCard::Set_Sort()
{
    if (pd == nullptr || m_SC_PC == nullptr) {
        return;
    }
    // A main hero in the party, owned, with Job 2, Level 30 and TranscendLevel 3 sums to 113330
    // and is named "-113330". The parts share one sum, so ten transcend levels weigh as much as
    // one step of Job.
    const float key = -((pd->Main ? 100000.0f : 0.0f) + (m_SC_PC->Equip ? 6000.0f : 0.0f) +
                        (m_SC_PC->Obtained ? 5000.0f : 0.0f) + 1000.0f * static_cast<float>(pd->Job) +
                        static_cast<float>(m_SC_PC->Level) + 100.0f * static_cast<float>(m_SC_PC->TranscendLevel));
    gameObject().setName(std::to_string(static_cast<long long>(key)));
}

void HeroCard::Change_In_participation(bool _active)
{
    GrowthParts::Show(go_In_participation.get(), _active);
}

void HeroCard::Select_ThisCard(bool _select)
{
    PlaceModel();
    // Unselecting calls no action and leaves Select_PC alone, so the page can unselect cards from
    // inside Act_UnSelect without a loop.
    if (!_select) {
        if (sprite_bg) {
            sprite_bg->transform().setLocalScale({1.0f, 1.0f, 1.0f});
        }
        GrowthParts::Show(model.get(), false);
        return;
    }
    if (m_SC_PC == nullptr) {
        return;
    }
    SetUpNotNav();
    // Set before Act_SetUI runs, so that the page's redraw already finds it raised.
    Menu_Hero::SkillScrollReset() = true;
    if (model) {
        GrowthParts::SetLayerRecursively(*model, PreviewLayer);
        model->setActive(true);
    }
    if (actor && actor->m_cAction) {
        actor->m_cAction->ChangeToState(eAction::Idle, 0.2f, eAction::None);
        actor->m_cAction->ChangeToState(eAction::UIIdle, 0.2f, eAction::None);
    }
    // The order matters: the unselect action still sees the previous hero in Select_PC, while the
    // redraw that follows sees the new one.
    if (Act_UnSelect) {
        Act_UnSelect(m_SC_PC->CardIndex);
    }
    Select_PC() = m_SC_PC->CardIndex;
    if (Act_SetUI) {
        Act_SetUI();
    }
    if (sprite_bg) {
        sprite_bg->transform().setLocalScale({0.9f, 0.9f, 0.9f});
    }
}

void HeroCard::OnClick_Card()
{
    // The erase count is above zero only while the hero was still marked as new, so later taps
    // skip the badge redraws.
    if (pd != nullptr && MyValue::dic_newPC().erase(pd->Player) > 0) {
        GrowthParts::Show(go_noti.get(), false);
        if (InGameMenuBase* menu = InGameMenuBase::Current()) {
            menu->Set_Noti();
        }
        if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
            hud->Set_SomeNotification();
        }
    }
    // This also runs for a card already selected, so both page actions are called again.
    Select_ThisCard(true);
}
