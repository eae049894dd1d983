#pragma once
// One weapon or symbol of the weapon and symbol pages' lists, and the equipment rules those pages, the
// composite popup, box opening and the draws share: the enchant cost, the copies of one composite
// try, the grade sprite names, the black tint of unobtained items and the pages' two selections.

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "data/eWeaponGrade.h"
#include "growth/Card_Base.h"

class SC_Equipment;

/// An equipment card; made from "UI/InGamePrefab/WeaponCard", whose widgets it finds by name when it wakes.
class WeaponCard : public Card_Base {
public:
    /// The resource a card is made from.
    static constexpr const char* TemplatePath = "UI/InGamePrefab/WeaponCard";
    /// Stars a card can show.
    static constexpr int MaxStars = 5;

    /// The EquipmentID selected on the weapon page ("" at start-up, kept for the run).
    static std::string& Selected_WeaponCard();
    /// The same for the symbol page.
    static std::string& Selected_SymbolCard();

    /// Weapon stones to enchant a weapon of level `_lv` whose row costs `_stone`: stone ^ ((lv - 1) x
    /// 0.011 + 1.1) in single precision; unless `_pure`, less the Relic_WeaponStone percent. Not rounded.
    static double Get_NeedWeaponStone(std::uint64_t _lv, int _stone, bool _pure);
    /// The same with the Relic_SymbolStone percent (the pure values are equal).
    static double Get_NeedSymbolStone(std::uint64_t _lv, int _stone, bool _pure);
    /// Copies one composite try consumes: always 5.
    static int Get_WeaponCompositeAmount(const std::string& _nextcomposite, eWeaponGrade _grade);
    /// "weapon_card" and the grade's two digits: the card frame.
    static std::string Get_BGName_FromGrade(eWeaponGrade _grade);
    /// "weapon_eff" and the grade's two digits: the glow behind a large icon.
    static std::string Get_BGEffectName_FromGrade(eWeaponGrade _grade);
    /// "weapon_c" and the grade's two digits: the grade title plate.
    static std::string Get_WeaponTitleName_FromGrade(eWeaponGrade _grade);
    /// White for an obtained item, black otherwise.
    static engine::Color Get_BlackAndWhite_FromHas(const SC_Equipment& _item);

    engine::Ref<engine::ui::Sprite> sprite_bg;
    engine::Ref<engine::ui::Sprite> sprite_icon;
    engine::Ref<engine::SceneObject> tf_star;
    engine::Ref<engine::ui::Label> label_lv;
    engine::Ref<engine::ui::Label> label_amount;
    engine::Ref<engine::ui::ProgressBar> pb_amount;
    engine::Ref<engine::SceneObject> go_Select;
    engine::Ref<engine::SceneObject> go_Equip;
    engine::Ref<engine::SceneObject> go_Equiped;
    engine::Ref<engine::SceneObject> go_EnableComposite;
    engine::Ref<engine::ui::Sprite> go_symbolpan;
    engine::Ref<engine::SceneObject> go_black;
    engine::Ref<engine::SceneObject> go_noti;
    /// The shown item (owned by the account); exactly one is set and makes the card a weapon or symbol card.
    SC_Equipment* m_SC_Weapon = nullptr;
    SC_Equipment* m_SC_Symbol = nullptr;
    /// The page's handlers of a tap on the card and on its equip button.
    engine::Action<std::string> Act_SelectCard;
    engine::Action<std::string> Act_Equip;

    WeaponCard() = default;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<WeaponCard>(); }
    void Awake() override;

    void Set_Weapon(SC_Equipment* _serverData, engine::Action<std::string> _selectcard, engine::Action<std::string> _equip);
    void Set_Symbol(SC_Equipment* _serverData, engine::Action<std::string> _selectcard, engine::Action<std::string> _equip);
    /// Selection frame; the equip button only with `_showEquipBtn` for an obtained item not equipped.
    void Set_UI(bool _select, bool _showEquipBtn);
    /// The equipped mark.
    void Set_Equip();
    void OnClick_WeaponCard();
    void OnClick_Equip();

    /// The shown item (weapon or symbol), or null.
    SC_Equipment* Item() const { return m_SC_Weapon != nullptr ? m_SC_Weapon : m_SC_Symbol; }

private:
    /// The equipped id of the card's kind ("" without the Common section).
    std::string EquippedId() const;
    void ShowCommon(const std::string& icon, int stars, float iconWidth, float iconHeight, bool selected);
};
