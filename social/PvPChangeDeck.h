#pragma once
// The duel deck editor: the three heroes of the duel deck chosen from every owned hero.

#include <memory>
#include <string>
#include <vector>

#include "account/SC_PC.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

class PlayerData;
class PvPChangeDeck;

/// One hero card of the editor; copies come from "UI/InGamePrefab/PvPDeckCard".
class PvPDeckCard : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/InGamePrefab/PvPDeckCard";

    const PlayerData* m_PlayerData = nullptr;
    /// The hero's account entry (a copy; the editor writes the deck slots, never the entry).
    std::shared_ptr<const SC_PC> m_SC_PC;
    engine::Ref<engine::ui::Sprite> sprite_face;
    engine::Ref<engine::ui::Label> label_tranlv;
    engine::Ref<engine::ui::Label> label_lv;
    engine::Ref<engine::SceneObject> go_join;
    engine::Ref<engine::SceneObject> go_select;
    std::vector<engine::Ref<engine::SceneObject>> gos_lock;

    void Set(const PlayerData* row, const SC_PC& record);
    int Get_ID() const;
    bool IsMain() const;
    /// The hero is in one of the three deck slots.
    bool InDeck() const;
    /// Rebuilds the card's sort key (its object's name): "1_" or "0_", then the sorted value.
    void Set_Sort(bool byAttack);
    void OnClick_This();
};

/// One instance, made from "UI/InGamePrefab/PvPChangeDeck" at (-10,000, 0, 0) on first use.
class PvPChangeDeck : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/InGamePrefab/PvPChangeDeck";

    engine::Ref<engine::ui::ScrollView> m_Scroll;
    engine::Ref<engine::ui::Grid> m_Grid;
    std::string go_card = PvPDeckCard::TemplatePath;
    engine::Ref<engine::ui::Label> label_joinOrsubtract;
    std::vector<engine::Ref<engine::ui::Sprite>> sprite_tab;
    engine::Ref<PvPDeckCard> SelectCard;
    bool SelectCardJoined = false;
    /// true: by attack; false: by HP.
    bool sort = true;
    std::vector<engine::Ref<PvPDeckCard>> list_PvPDeckCard;

    static PvPChangeDeck* Instance();

    void Set();
    void OnClick_Tab_Attack();
    void OnClick_Tab_HP();
    void Set_SelectCard(PvPDeckCard* card);
    void OnClick_JoinorSubtract();
    void OnClick_Close();
    /// The order of two cards by their sort keys: deck heroes first, each group by value, highest first.
    static int HeroListSort(const std::string& x, const std::string& y);

    void Awake() override;

private:
    void Sort();
};
