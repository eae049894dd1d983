#pragma once
// The base of every combat body (heroes, monsters, projectiles, traps): its numbers, side and death
// flags, and the presentation every body shares (HP bar, damage numbers, hit flash, shadow).
//
// The framework and the tables (lower layers) name and cast actors, so the class has no out-of-line
// virtual function: its type information then needs nothing of this library. The virtual operations
// stay inline and hand their work to plain members.

#include <string>
#include <vector>

#include "combat/actions/HPSliderBase.h"
#include "data/eMonster.h"
#include "data/eMonsterType.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/fx/Renderer.h"
#include "engine/ui/Label.h"

class KrAction;

/// A combat body.
class Actor : public engine::Component {
public:
    /// Direction of the last knock-back; the damage state slides the body along it.
    engine::Vector3 m_vDamageDirection;
    /// The body's collision with other bodies is on.
    bool m_bIsCollision = false;
    /// The main renderer (hit flash; a hero's symbol mark).
    engine::Ref<engine::Renderer> m_render;
    /// Further renderers that flash.
    std::vector<engine::Ref<engine::Renderer>> m_arrRender;
    /// The hit flash is running.
    bool m_bDamegeEffect = false;
    /// Flash time left, seconds (0 until the first hit).
    float m_fDamegeEffectTime = 0.0f;
    /// Flash length, seconds.
    float m_fDamegeEffectMaxTime = 0.15f;
    /// The HP bar; null until built or taken from the HUD's pool.
    engine::Ref<HPSliderBase> m_HPSlider;
    /// The "hud_hp" anchor the HP bar follows.
    engine::Ref<engine::SceneObject> tf_parent_hp;
    /// Anchors for damage numbers (10 once SetHUD ran).
    std::vector<engine::Ref<engine::SceneObject>> list_parent_dmgtext;
    /// Frozen: the hit flash writes nothing.
    bool m_bIce = false;
    bool m_bStopAnger = false;
    /// The HUD was built for a monster.
    bool m_bMob = false;
    /// Wait counter of the hero's idle state and the party placement.
    int WaitTic = 0;
    /// The last damage label handed out for this body.
    engine::Ref<engine::ui::Label> damagetext;
    /// The body belongs to the duel opponent's side.
    bool m_bEnemy = false;
    /// Dead: the action machine accepts only Die.
    bool m_bDie = false;
    /// The monster's id in its wave's registry.
    int m_iSeqID = 0;

    void Set_HP(double value) { HP = value; }
    double Get_HP() const { return HP; }
    void Set_MaxHP(double value) { MaxHP = value; }
    double Get_MaxHP() const { return MaxHP; }
    void Set_Attack(double value) { Attack = value; }
    double Get_Attack() const { return Attack; }
    void Set_SkillUpMaxHP(double value) { SkillUpMaxHP = value; }
    /// The integer part.
    int Get_SkillUpMaxHP() const { return static_cast<int>(SkillUpMaxHP); }
    void Set_SkillUpMaxAttack(double value) { SkillUpMaxAttack = value; }
    int Get_SkillUpMaxAttack() const { return static_cast<int>(SkillUpMaxAttack); }
    void Set_CriticalProbability(float value) { CriticalProbability = value; }
    float Get_CriticalProbability() const { return CriticalProbability; }
    void Set_CriticalValue(float value) { CriticalValue = value; }
    float Get_CriticalValue() const { return CriticalValue; }
    void Set_MaxExp(double value) { MaxExp = value; }
    int Get_MaxExp() const { return static_cast<int>(MaxExp); }
    void Set_Exp(double value) { Exp = value; }
    int Get_Exp() const { return static_cast<int>(Exp); }
    int Get_LV() const { return LV; }
    void Set_LV(int value) { LV = value; }

    /// Moves the body by this step's displacement `vPos` (turned along it with bRotate; walls tested with
    /// a sphere of radius fSize with bCollsion). The base moves nothing and answers the zero vector.
    virtual engine::Vector3 SetPosition(engine::Vector3 /*vPos*/, bool /*bRotate*/, bool /*bCollsion*/, float /*fSize*/)
    {
        return engine::Vector3{};
    }
    /// One hit. The base only shows it: the HP bar, the damage number and the hit flash; `pAttacker`,
    /// `bCameraMove` and `eDamageType` are for the overrides.
    virtual void SetDamege(double iDamege, bool bCritical, double fRatio, Actor* /*pAttacker*/, const std::string& szInfo,
                           bool bEffect, bool /*bCameraMove*/, eMonsterType /*eDamageType*/)
    {
        ShowDamage(iDamege, bCritical, fRatio, szInfo, bEffect);
    }
    /// The machine of a hero or monster; null for other bodies.
    virtual KrAction* GetAction() { return nullptr; }
    /// A boss monster (a hero it hits is knocked back more often); false for every other body.
    virtual bool IsBoss() const { return false; }
    /// Whether a hero's plain hit may knock the body back: a monster's own rule; true for other bodies.
    virtual bool IsCollision() { return true; }
    /// The factor a projectile this body launches multiplies its speed by (a monster's throw buff); 1 for others.
    virtual float ThrowSpeedFactor() const { return 1.0f; }
    /// A monster of that kind; false for every other body.
    virtual bool IsMonsterKind(eMonster /*kind*/) const { return false; }

    /// Builds the HP anchor at (vParentPos, 0), ten damage anchors within 0.2 of (vPos, 0) and the HP bar
    /// (a monster's own, else a copy of `goSlider`), attached to the HUD.
    void SetHUD(engine::Vector2 vParentPos, engine::Vector2 vPos, const engine::SceneObject* goSlider, bool bMob);
    /// A floating text over the body, only while it is in the main camera's view and has anchors.
    void SetInfo(const std::string& szInfo, engine::Color cColor, float fTime);
    /// One physics step of the hit flash ("_LightLevel" rises from about 1 to 3, then back to 1).
    void DamegeEffect();
    /// Puts the ground shadow ("ETC/Shadow") under the body.
    void SetShadow();
    /// Hides the HP bar when there is one.
    void Set_Boss();
    /// The world position, or the local position when `bLocal`.
    engine::Vector3 GetPosition(bool bLocal) const
    {
        return bLocal ? transform().localPosition() : transform().position();
    }
    /// Turns the body to look along the normalised `vPos`.
    void Rotate(engine::Vector3 vPos);
    void setDamageDirection(engine::Vector3 vDamageDirection) { m_vDamageDirection = vDamageDirection; }
    void SetColorPow(float /*fColorPow*/) {}

protected:
    /// The base display of a hit (SetDamege of the base).
    void ShowDamage(double iDamege, bool bCritical, double fRatio, const std::string& szInfo, bool bEffect);

    double HP = 0.0;
    double MaxHP = 0.0;
    double Attack = 0.0;
    double SkillUpMaxHP = 0.0;
    double SkillUpMaxAttack = 0.0;
    float CriticalProbability = 0.0f;
    float CriticalValue = 0.0f;
    int LV = 0;
    double MaxExp = 0.0;
    double Exp = 0.0;

private:
    /// A random damage anchor, or null when there is none.
    engine::SceneObject* RandomAnchor() const;
    /// Shows a pooled label with `text` in `color` over a random anchor; null without HUD or label.
    engine::ui::Label* ShowLabel(const std::string& text, engine::Color color);
    /// Parents the bar under the HUD and makes it follow the HP anchor.
    void AttachBar(HPSliderBase& bar);
};
