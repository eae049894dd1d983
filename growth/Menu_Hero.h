#pragma once
// The hero page, the first page of the in-game menu: the roster as cards, the selected hero's model,
// level, class, cards, stats, reach and skills; gold level-up (tap or hold), party join and leave, and
// the way to transcendence.

#include <map>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "data/ePcWeapon.h"
#include "growth/HeroCard.h"
#include "growth/HoldRepeat.h"
#include "growth/Menu_Common.h"

class PlayerData;
class SC_PC;

/// The hero page; made from "UI/InGamePrefab/Menu_Hero" (its widgets carry the field names).
class Menu_Hero : public Menu_Common {
public:
    /// The resource the page is made from.
    static constexpr const char* TemplatePath = "UI/InGamePrefab/Menu_Hero";
    /// Sprite names of the level-up button's two states, and of a transcendence ready to open.
    static constexpr const char* ButtonOn = "ch_hero_button02_on";
    static constexpr const char* ButtonOff = "ch_hero_button02_off";
    static constexpr const char* ButtonTranscend = "ch_hero_button03";
    /// The last level the levelling table prices is its row count: the next level of a hero at the
    /// cap costs nothing shown ("MAX") and cannot be bought.
    static constexpr const char* MaxText = "MAX";

    /// The page, set when it is created; null once it is gone.
    static Menu_Hero* Instance();
    /// The skill list must be laid out and scrolled to its start at its next fill.
    static bool& SkillScrollReset();

    /// The hero list, its grid and the card template's resource.
    engine::Ref<engine::ui::ScrollView> ScrollView_HeroList;
    engine::Ref<engine::ui::Grid> Grid_HeroList;
    std::string go_HeroCard = HeroCard::TemplatePath;
    /// The party tick on the join button; the auto-join mark (its parent is the mark's frame).
    engine::Ref<engine::SceneObject> go_In_participation_check;
    engine::Ref<engine::SceneObject> go_AutoJoin;
    LabelRef label_LV2;
    LabelRef label_In_participation_btn;
    LabelRef label_cardamount;
    LabelRef label_AttackCount;
    LabelRef label_Gold;
    LabelRef label_LvUpCost;
    engine::Ref<engine::ui::ProgressBar> pb_cardamount;
    /// The transcendence and level-up buttons; their sprite names are their enabled states.
    engine::Ref<engine::ui::Sprite> sprite_btn_transcend;
    engine::Ref<engine::ui::Sprite> sprite_btn_Gold;
    /// The parent of every hero's preview model.
    engine::Ref<engine::SceneObject> tr_3DModel;
    /// Hero id -> card.
    std::map<int, engine::Ref<HeroCard>> dic_HeroCard;
    /// The selected hero's record and row.
    SC_PC* m_SC_PC = nullptr;
    const PlayerData* m_PlayerData = nullptr;
    bool bLevelUpPress = false;
    /// Gold for the selected hero's next level (0 at the levelling table's cap).
    double fCost = 0.0;
    /// The level-up button's hold (its countdown is iLvPressCount).
    engine::Ref<HoldRepeat> m_Hold;

    Menu_Hero() = default;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<Menu_Hero>(); }
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Set() override;
    void Set_UI() override;
    /// Redraws every card without re-selecting, then re-sorts; the driver calls it after each party change.
    void ReSetHeroCard() override;
    /// Redraws the gold balance and the level-up button.
    void UpdateGold() override;
    /// The hero grid's order: both object names as integers, ascending.
    static int HeroListSort(engine::Transform& _x, engine::Transform& _y);
    /// The preview model of hero 13 takes the weapon, on the UI layer.
    void ChangeWeapon(ePcWeapon _ePcWeapon);
    void Set_LevelUPCost();
    void Set_SkillList(SC_PC& sdata);
    /// The cards' unselect callback: unselects the card of the previous Select_PC.
    void SelectHeroCard(int iPC);

    void OnPress_LevelUp(engine::SceneObject& _go, bool state);
    void OnClick_Join();
    void OnClick_Transcend(engine::SceneObject& go);
    /// Offered without an effect.
    void OnClick_AutoJoin() {}
    /// One level-up step; also the repeated call.
    void LevelUp();

private:
    bool AtCap() const;
};
