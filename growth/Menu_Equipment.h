#pragma once
// What the weapon and symbol pages share: the card list of one kind of equipment, the selected item
// large with its stat rows, equipping, the enchant by press and hold, the shine and the composite
// button. The two pages differ only in the kind (EquipmentKind) and a few steps they override.

#include <map>
#include <string>

#include "account/eServerSave.h"
#include "data/ePurpose.h"
#include "data/OrderedDictionary.h"
#include "data/eItem.h"
#include "data/eWeaponGrade.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/SpriteRenderer2D.h"
#include "growth/HoldRepeat.h"
#include "growth/Menu_Common.h"

class SC_Equipment;
class WeaponCard;

/// The page of weapons or of symbols.
class Menu_Equipment : public Menu_Common {
public:
    /// Toasts of the pages.
    static constexpr const char* MaxLevelText = "강화 레벨이 만렙입니다.";
    static constexpr const char* NoMoreCapText = "더 이상 만렙을 올릴 수 없습니다.";
    /// The highest level cap composites reach.
    static constexpr std::uint64_t TopMaxLevel = 150;
    static constexpr const char* ButtonOn = "weapon_button01";
    static constexpr const char* ButtonBlack = "weapon_button01_black";
    /// Rows of the stat and party-bonus lists.
    static constexpr int StatRows = 6;

    /// The table row of one item as the page reads it.
    struct Row {
        eWeaponGrade Grade = eWeaponGrade::None;
        std::string ItemIcon;
        std::string Name;
        std::string NextComposite;
        std::string Pre;
        int Stone = 0;
        int CompositeProbability = 0;
    };

    engine::Ref<engine::ui::Label> label_WeaponGrade;
    engine::Ref<engine::ui::Label> label_needstonethisweapon;
    engine::Ref<engine::ui::Sprite> sprite_WeaponIcon;
    engine::Ref<engine::ui::Sprite> sprite_WeaponBG;
    engine::Ref<engine::SceneObject> go_EnchantEffect;
    /// The large item image; its material's "_ShineLocation" moves the shine.
    engine::Ref<engine::ui::SpriteRenderer2D> Test;
    /// EquipmentID to its card, in the account's order.
    std::map<std::string, WeaponCard*> dic_EquipmentCard;
    /// The enchant button (its sprite shows whether the item can be enchanted).
    engine::Ref<engine::ui::Sprite> goClick;
    /// The enchant button is held; the shine routine runs.
    bool bLevelUpPress = false;
    bool bEffect = false;
    /// The enchant hold (its countdown is iLvPressCount).
    engine::Ref<HoldRepeat> m_Hold;

    void Awake() override;

    void Set() override;
    void Set_UI() override;
    /// Redraws the card of one item (after a composite).
    void Refresh_WeaponCard(SC_Equipment* _serverData);
    void SelectCard(std::string _id);
    virtual void EquipCard(std::string _id) = 0;
    void OnPress_LevelUp(engine::SceneObject& _go, bool state);
    /// One enchant step; also the repeated call.
    void OnClick_EnchantCard();
    void OnClick_Composite(engine::SceneObject& _go);

    /// The selected item, or null.
    SC_Equipment* Selected() const;
    /// The weapon (or with `symbol` the symbol) row of an item id; false without one.
    static bool GetRow(bool symbol, const std::string& _id, Row& _row);
    bool GetRow(const std::string& _id, Row& _row) const { return GetRow(m_bSymbol, _id, _row); }
    /// True for the symbol page.
    bool IsSymbol() const { return m_bSymbol; }

    /// The page's widgets below `root` (the symbol page also gets the backing "Backing").
    static void BuildPage(engine::SceneObject& root, bool symbol);

protected:
    explicit Menu_Equipment(bool symbol) : m_bSymbol(symbol) {}
    /// The kind's account map (null without the section).
    OrderedDictionary<std::string, SC_Equipment>* Items() const;
    std::string& SelectedId() const;
    /// The equipped id of the kind ("" without the Common section).
    std::string EquippedId() const;
    double Stones() const;
    double Cost(std::uint64_t level, int stone) const;
    eServerSave Section() const { return m_bSymbol ? eServerSave::a4_Symbol : eServerSave::a3_Weapon; }
    /// Shows one card of the kind.
    void SetCard(WeaponCard& card, SC_Equipment* item);
    /// The equip-effect and party-bonus rows of the selected item.
    virtual void Set_StatRows(const SC_Equipment& item) = 0;
    /// Equips `_id` (section, id, cards, page); the pages add their quest and models around it.
    void EquipCommon(const std::string& _id);
    /// The shine across frames: "_ShineLocation" of the large image (and the symbol backing) from 0 to 1.
    engine::Routine EffectStart();
    /// The extra shined image of the symbol page (null on the weapon page).
    virtual engine::ui::SpriteRenderer2D* ShineBacking() { return nullptr; }
    /// Fills the next equip-effect row (current and next-level text).
    void AddStatRow(const std::string& title, const std::string& now, const std::string& next);
    /// Fills the next party-bonus row.
    void AddBonusRow(const std::string& title, const std::string& value);
    /// The two party-bonus tail titles after the last filled row: the item's name, then `what`'s line.
    void SetBonusTail(const std::string& name, const char* what);
    /// A localized text.
    static std::string Text(std::string_view key);

    /// Opens the composite popup for the selected item.
    void OpenComposite();

    bool m_bSymbol = false;
    /// Rows filled so far in this redraw.
    std::size_t m_StatRow = 0;
    std::size_t m_BonusRow = 0;
};
