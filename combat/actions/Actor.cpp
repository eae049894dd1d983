/*
 * Turns hits on a combat body into a bar, a number and a flash. SetHUD comes first, since it
 * creates the anchors that the labels and the bar follow; other bodies get their bar there, while
 * a mob takes one from the HUD when it is hit. ShowDamage fills the label and bar and starts the
 * flash timer, which DamegeEffect turns into material brightness step by step. HUD, bar, labels
 * and renderers are checked for null at each use, so a body lacking one just shows less.
 */
#include "combat/actions/Actor.h"

#include <algorithm>

#include "combat/actions/InGameUIMgrCombatBase.h"
#include "engine/core/World.h"
#include "engine/ui/ScreenFollower.h"
#include "framework/GameObjectControl.h"
#include "framework/VoUtil.h"

namespace {

constexpr int DamageAnchorCount = 10;
constexpr float DamageAnchorSpread = 0.2f;
const engine::Color OwnHeroNumber(0.588f, 0.639f, 1.0f, 1.0f);
const engine::Color CriticalNumber(1.0f, 0.0f, 0.0f, 1.0f);
const engine::Color PlainNumber(1.0f, 1.0f, 1.0f, 1.0f);

// DamegeEffect sets every material of the main renderer, but only the one returned by material()
// on the further ones.
void SetLightLevel(engine::Renderer& renderer, float level, bool everyMaterial)
{
    if (!everyMaterial) {
        renderer.material().setFloat("_LightLevel", level);
        return;
    }
    for (engine::Material& material : renderer.materials()) {
        material.setFloat("_LightLevel", level);
    }
}

}  // namespace

// For a mob no bar is created: m_HPSlider keeps what it held, and when that is null the work ends
// with the anchors. Anchors are appended without clearing the list, so one call per body keeps it
// at ten.
void Actor::SetHUD(engine::Vector2 vParentPos, engine::Vector2 vPos, const engine::SceneObject* goSlider, bool bMob)
{
    engine::SceneObject& anchor = world().createObject("hud_hp", &gameObject());
    anchor.transform().setLocalPosition(engine::Vector3(vParentPos.x, vParentPos.y, 0.0f));
    tf_parent_hp = &anchor;
    m_bMob = bMob;
    for (int i = 0; i < DamageAnchorCount; ++i) {
        engine::SceneObject& text = world().createObject("dmgtext", &gameObject());
        // Spreads the numbers so that successive hits don't all appear at one point: a vPos.x of
        // 0.5 gives anchors between 0.3 and 0.7.
        text.transform().setLocalPosition(
            engine::Vector3(VoUtil::RandomRange(vPos.x - DamageAnchorSpread, vPos.x + DamageAnchorSpread),
                            VoUtil::RandomRange(vPos.y - DamageAnchorSpread, vPos.y + DamageAnchorSpread), 0.0f));
        list_parent_dmgtext.emplace_back(&text);
    }
    if (!bMob) {
        m_HPSlider = goSlider != nullptr ? VoUtil::Get_Clone<HPSliderBase>(*goSlider) : nullptr;
    }
    HPSliderBase* bar = m_HPSlider.get();
    if (bar == nullptr) {
        return;
    }
    AttachBar(*bar);
    bar->gameObject().setActive(!bMob);
}

void Actor::AttachBar(HPSliderBase& bar)
{
    if (InGameUIMgrCombatBase* hud = InGameUIMgrCombatBase::Current()) {
        VoUtil::Set_Transform_withParent(bar.transform(), &hud->transform());
    }
    engine::SceneObject* anchor = tf_parent_hp.get();
    bar.Set(anchor != nullptr ? &anchor->transform() : nullptr);
}

engine::SceneObject* Actor::RandomAnchor() const
{
    if (list_parent_dmgtext.empty()) {
        return nullptr;
    }
    // The bound passed on is the last valid index, 9 for ten anchors, not the size.
    const int last = static_cast<int>(list_parent_dmgtext.size()) - 1;
    return list_parent_dmgtext[static_cast<std::size_t>(VoUtil::RandomRange(0, last))].get();
}

engine::ui::Label* Actor::ShowLabel(const std::string& text, engine::Color color)
{
    InGameUIMgrCombatBase* hud = InGameUIMgrCombatBase::Current();
    engine::ui::Label* label = hud != nullptr ? hud->GetDamageUILabel() : nullptr;
    if (label == nullptr) {
        return nullptr;
    }
    label->setText(text);
    // Each text draws its own anchor. A label without a follower still gets its text and colour.
    if (auto* follower = label->gameObject().getComponent<engine::ui::ScreenFollower>()) {
        follower->setTarget(RandomAnchor());
    }
    label->setColor(color);
    return label;
}

void Actor::ShowDamage(double iDamege, bool bCritical, double fRatio, const std::string& szInfo, bool bEffect)
{
    InGameUIMgrCombatBase* hud = InGameUIMgrCombatBase::Current();
    HPSliderBase* bar = m_HPSlider.get();
    const bool barHidden = bar != nullptr && !bar->gameObject().activeSelf();
    // A mob asks the pool for a bar when it has none, or when its bar is hidden and the ratio is
    // not negative. A bar that is already showing is kept.
    if (m_bMob && hud != nullptr && (bar == nullptr || (barHidden && fRatio >= 0.0))) {
        if (HPSliderBase* pooled = hud->GetMonsterHPSlider()) {
            m_HPSlider = pooled;
            pooled->gameObject().setActive(true);
            AttachBar(*pooled);
        }
    }
    if (hud != nullptr && !hud->IsPowerSaving()) {
        const bool ownHero = !m_bMob && !m_bEnemy;
        // The own hero's colour wins over the critical one, so a critical hit on the hero changes
        // only the flag given to Active_GameObject.
        const engine::Color color = ownHero ? OwnHeroNumber : (bCritical ? CriticalNumber : PlainNumber);
        if (engine::ui::Label* label = ShowLabel(szInfo + VoUtil::GetStringNum(iDamege, true), color)) {
            damagetext = label;
            if (auto* control = label->gameObject().getComponent<GameObjectControl>()) {
                control->Active_GameObject(0.5f, bCritical);
            }
        }
    }
    // Read again instead of using bar, because the pool may have replaced it above.
    if (HPSliderBase* shown = m_HPSlider.get()) {
        shown->Set(static_cast<float>(fRatio));
    }
    if (bEffect) {
        m_bDamegeEffect = true;
        // A hit during a running flash starts it over at full length.
        m_fDamegeEffectTime = m_fDamegeEffectMaxTime;
    }
}

void Actor::SetInfo(const std::string& szInfo, engine::Color cColor, float fTime)
{
    if (list_parent_dmgtext.empty() || !VoUtil::Check_ObjectInMainCamera(&transform())) {
        return;
    }
    if (engine::ui::Label* label = ShowLabel(szInfo, cColor)) {
        if (auto* control = label->gameObject().getComponent<GameObjectControl>()) {
            control->Active_GameObject(fTime, false);
        }
    }
}

void Actor::DamegeEffect()
{
    const float T = m_fDamegeEffectMaxTime;
    float level = 1.0f;
    if (m_bDamegeEffect) {
        m_fDamegeEffectTime = std::clamp(m_fDamegeEffectTime - world().clock().fixedDeltaTime(), 0.0f, T);
        // With T = 0.15 and a step of 0.05 the level runs 1.67, 2.33, 3. The next step finds the
        // flag off and writes 1 again.
        level = 3.0f - 2.0f * m_fDamegeEffectTime / T;
        if (m_fDamegeEffectTime <= 0.0f) {
            m_bDamegeEffect = false;
            // Refilled rather than left at 0, because 0 with the flag off means that no hit has
            // come yet.
            m_fDamegeEffectTime = T;
        }
    } else if (m_fDamegeEffectTime == 0.0f) {
        return;  // no hit yet
    }
    // Tested after the timer has moved, so a flash goes on running down while frozen and isn't
    // held back for later.
    if (m_bIce) {
        return;
    }
    if (engine::Renderer* main = m_render.get()) {
        SetLightLevel(*main, level, true);
    }
    for (const engine::Ref<engine::Renderer>& other : m_arrRender) {
        if (engine::Renderer* renderer = other.get()) {
            SetLightLevel(*renderer, level, false);
        }
    }
}

void Actor::SetShadow()
{
    // The shadow is an asset; a build without it shows none.
    if (world().resources().findTemplate("ETC/Shadow") == nullptr) {
        return;
    }
    engine::SceneObject* shadow = VoUtil::Get_Clone("ETC/Shadow");
    if (shadow == nullptr) {
        return;
    }
    shadow->transform().setParent(&transform(), true);
    shadow->transform().setLocalPosition(engine::Vector3(0.0f, 0.005f, 0.0f));
    // The scale is read after parenting, so the 1.2 multiplies whatever local scale the new parent
    // left.
    shadow->transform().setLocalScale(shadow->transform().localScale() * 1.2f);
}

void Actor::Set_Boss()
{
    // Only the object is switched off; m_HPSlider still refers to the bar, and ShowDamage looks at
    // its hidden state on the next hit.
    if (HPSliderBase* bar = m_HPSlider.get()) {
        bar->gameObject().setActive(false);
    }
}

void Actor::Rotate(engine::Vector3 vPos)
{
    transform().setForward(vPos);
}
