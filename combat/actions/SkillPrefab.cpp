/*
 * Builds the skill button in code and runs it. A registered builder creates the icon, overlay and
 * label and links them to the component. Set gives the button its place, Set_CoolTime feeds the
 * display, and a tap passes the place on to the main hero. The label text doubles as the cool-down
 * state that a tap checks.
 */
#include "combat/actions/SkillPrefab.h"

#include <string>

#include "combat/actions/MainToIngameCombatBase.h"
#include "combat/actions/PCActor.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "framework/InGameUIMgrBase.h"
#include "data/ePurpose.h"

namespace {

constexpr float ButtonSize = 110.0f;

engine::ui::Sprite& MakeWidgetObject(engine::SceneObject& root, const char* name, int depth)
{
    engine::SceneObject& object = root.world().createObject(name, &root);
    auto& sprite = object.addComponent<engine::ui::Sprite>();
    sprite.setDimensions(ButtonSize, ButtonSize);
    sprite.setDepth(depth);
    return sprite;
}

void Build(engine::SceneObject& root)
{
    auto& button = root.addComponent<SkillPrefab>();
    engine::ui::Sprite& icon = MakeWidgetObject(root, "Sprite_Icon", 60);
    // The click is bound to the component on the root although the icon's object receives it.
    // Depths 60, 61 and 62 stack icon, overlay and label in that order.
    icon.gameObject().addComponent<engine::ui::Button>().setOnClick(engine::Action<>(&button, &SkillPrefab::OnClick_Skill));
    button.sprite_icon = &icon;
    engine::ui::Sprite& overlay = MakeWidgetObject(root, "Sprite_CoolTime", 61);
    overlay.setType(engine::ui::SpriteType::Filled);
    overlay.setFillDirection(engine::ui::FillDirection::Radial360);
    overlay.setColor({0.0f, 0.0f, 0.0f, 0.6f});
    button.sprite_cooltime = &overlay;
    engine::SceneObject& text = root.world().createObject("Label_CoolTime", &root);
    auto& label = text.addComponent<engine::ui::Label>();
    label.setDimensions(ButtonSize, 40.0f);
    label.setFontSize(30);
    label.setDepth(62);
    button.label_cooltime = &label;
}

// Ties the builder to the template path at program start.
const engine::TemplateRegistration registration(SkillPrefab::TemplatePath, &Build);

PCActor* MainHero()
{
    // Asked anew at each use, so the button keeps no hero pointer of its own that could go stale
    // when the main body changes.
    MainToIngameCombatBase* driver = MainToIngameCombatBase::Current();
    return driver != nullptr ? driver->GetMainPcActor(false) : nullptr;
}

}  // namespace

void SkillPrefab::Set(int _index)
{
    m_Index = _index;
    Set_CoolTime(0.0f, 1.0f);
}

void SkillPrefab::Set_CoolTime(float _time, float _fRatio)
{
    if (engine::ui::Label* label = label_cooltime.get()) {
        // 3.9 seconds show "3" and 0.4 shows "0". That "0" is not empty, so taps stay blocked
        // until the time reaches 0.
        label->setText(_time > 0.0f ? std::to_string(static_cast<long long>(_time)) : std::string());
    }
    if (engine::ui::Sprite* overlay = sprite_cooltime.get()) {
        overlay->setFillAmount(_fRatio);
    }
}

void SkillPrefab::SetSkilIcon()
{
    engine::ui::Sprite* icon = sprite_icon.get();
    if (icon == nullptr) {
        return;
    }
    const PCActor* hero = MainHero();
    // Without a hero the name is cleared, so no earlier hero's icon remains.
    icon->setSpriteName(hero != nullptr ? hero->GetSkillIcon(m_Index) : std::string());
}

void SkillPrefab::OnClick_Skill()
{
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        // Counted ahead of the cool-down test, so a tap on a skill that is still cooling counts as
        // well.
        hud->Add_QuestCount(ePurpose::Tutorial17, 1);
    }
    const engine::ui::Label* label = label_cooltime.get();
    // Only a label with text blocks the cast; a button without a label passes the request on.
    if (label != nullptr && !label->text().empty()) {
        return;
    }
    if (PCActor* hero = MainHero()) {
        hero->CastingSkill(m_Index);
    }
}
