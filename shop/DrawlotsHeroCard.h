#pragma once
// The card of one hero, weapon, symbol or relic: face down with its back, then turned to show the front
// with the portrait or icon, the tier or grade frame, the stars and, for the better grades, a glow. Used
// by the draw result screen, the obtained-items popup (open at once) and the profile.

#include <array>
#include <memory>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Sprite.h"
#include "growth/DrawlotsHeroCardBase.h"

class PlayerData;
class PcSymbolData;
class PcWeaponData;
class RelicData;

/// The glows, by index of gos_FrameEffect.
enum class FrameEffectColor { Purple = 0, Gold = 1, Rainbow = 2, Red = 3 };

/// A result card; made from "UI/Prefab/DrawlotsHeroCard", whose widgets it finds by name when it wakes.
class DrawlotsHeroCard : public DrawlotsHeroCardBase {
public:
    /// The turn clip (in the clip file "DrawlotsHeroCard"); it shows the front, then calls Turn_Complete.
    static constexpr const char* TurnClip = "DrawlotsHeroCardTurn";
    static constexpr const char* ClipFile = "DrawlotsHeroCard";
    /// The backs of hero cards and of weapon and symbol cards; a relic card keeps the back it has.
    static constexpr const char* HeroBack = "HeroDrawlots_CardBack";
    static constexpr const char* EquipmentBack = "Drawlots_WeaponFrame_Back";

    engine::Ref<engine::ui::Sprite> sprite_back_bg;
    engine::Ref<engine::ui::Sprite> sprite_bg;
    engine::Ref<engine::ui::Sprite> sprite_frame;
    engine::Ref<engine::ui::Sprite> sprite_hero;
    engine::Ref<engine::ui::Sprite> sprite_symbolbackpan;
    engine::Ref<engine::ClipPlayer> m_Animation;
    /// Purple, Gold, Rainbow and Red glows.
    std::array<engine::Ref<engine::SceneObject>, 4> gos_FrameEffect;
    /// 0 the back face, 1 the front face.
    std::array<engine::Ref<engine::SceneObject>, 2> gos_backandfront;
    /// The parent of the star images, one child per possible star.
    engine::Ref<engine::SceneObject> tf_Star;

    /// The shown row; exactly one is set and it decides the card's kind.
    const PlayerData* m_PlayerData = nullptr;
    const PcWeaponData* m_PcWeaponData = nullptr;
    const PcSymbolData* m_PcSymbolData = nullptr;
    const RelicData* m_RelicData = nullptr;

    DrawlotsHeroCard();
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<DrawlotsHeroCard>(); }
    void Awake() override;

    /// The card has been turned (false while face down).
    bool Turn() const { return turn_; }
    void setTurn(bool turn) { turn_ = turn; }

    /// Fill the card face down.
    void Set(const PlayerData& _hero);
    void Set(const PcWeaponData& _weapon, float fscale);
    void Set(const PcSymbolData& _symbol, float fscale);
    void Set(const RelicData& _relic);
    /// Starts the turn clip from its start.
    void Anim_Turn();
    /// The turn has ended: Turn set, the grade's glow lit.
    void Turn_Complete();
    /// Fill the card and show it open at once (weapons and symbols at scale 0.9); the card has no clip
    /// player afterwards.
    void Set_ImmediateOpen(const PlayerData& _hero) override;
    void Set_ImmediateOpen(const PcWeaponData& _weapon) override;
    void Set_ImmediateOpen(const PcSymbolData& _symbol) override;
    void Set_ImmediateOpen(const RelicData& _relic) override;
    /// Shows the first `_star` stars.
    void Set_Star(int _star);
    /// Back face only, not turned, no glow.
    void Set_Common();
    /// Off and on again, no clip player, no panel of its own on the front, front only, turned.
    void Set_Common_ImmediateOpen();
    /// The turn clip's event: the front shows.
    void Show_Front();

    /// Sprite of the grade frame of weapons and symbols: "Drawlots_WeaponFrame_" + the grade as two digits.
    static std::string GradeFrame(int grade);

private:
    void SetEquipmentFront(const std::string& icon, int grade, int star, float fscale);
    bool turn_ = false;
};
