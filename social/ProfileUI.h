#pragma once
// The profile screen: the player's own profile, or another player's read from the back-end.

#include <memory>
#include <string>
#include <vector>

#include "account/SC_PC.h"
#include "account/SC_UserInfo_ServerRead.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "growth/HeroCard.h"
#include "play/ProfileButtonsBase.h"
#include "shop/DrawlotsHeroCard.h"

class PlayerData;

/// One instance, made from "UI/Prefab/ProfileUI" at the scene root on first use.
class ProfileUI : public ProfileButtonsBase {
public:
    static constexpr const char* TemplatePath = "UI/Prefab/ProfileUI";
    /// The panel depth of the screen; the result cards' fronts draw just above it.
    static constexpr int PanelDepth = 50;
    /// The result cards' scale.
    static constexpr float ResultCardScale = 0.55f;

    engine::Ref<engine::ui::Label> label_title;
    engine::Ref<engine::ui::Label> label_nick;
    engine::Ref<engine::ui::Label> label_id;
    engine::Ref<engine::ui::Label> lable_pvpwincount;
    engine::Ref<engine::ui::Sprite> sprite_face;
    engine::Ref<engine::ui::Sprite> sprite_levelicon;
    /// [0] progress, [1] monster kills, [2] play time.
    std::vector<engine::Ref<engine::ui::Label>> labels_baseinfo;
    /// Shown only on the own profile.
    std::vector<engine::Ref<engine::SceneObject>> gos_mybtn;
    std::vector<engine::Ref<engine::SceneObject>> tfs_herocardpos;
    std::string go_herocard = HeroCard::TemplatePath;
    /// Attack, HP, critical chance and critical damage of party places 1, 2 and 3.
    std::vector<engine::Ref<engine::ui::Label>> labels_hero1;
    std::vector<engine::Ref<engine::ui::Label>> labels_hero2;
    std::vector<engine::Ref<engine::ui::Label>> labels_hero3;
    /// The equipped weapon's and symbol's result cards, made in their places ("Weapon", "Symbol") on the
    /// first filling; hidden while the shown name has no row.
    engine::Ref<DrawlotsHeroCard> weapon;
    engine::Ref<DrawlotsHeroCard> symbol;
    bool MyInfo = false;

    /// The player shown and that player's document (another player's profile).
    std::string PlayerID;
    std::shared_ptr<SC_UserInfo_ServerRead> m_UserInfo;
    /// Another player's live hero records; the party cards point into them until the next filling.
    std::vector<SC_PC> m_EnemyPC;

    static ProfileUI* Instance();

    /// Opens the player's own profile.
    void Set();
    /// Opens another player's profile on that player's account document.
    void Set(const std::string& playerId, const SC_UserInfo_ServerRead& document);
    /// Fills the own profile again.
    void Set_Profile() override;
    void Set_PvPWinCount(int count);
    void OnClick_NinkChange() override;
    void OnClick_ProfileSet() override;
    void OnClick_CopyID();
    void OnClick_Close();

    /// Asks for another player's account document and opens the profile on it. `busy`, a flag of
    /// `owner`, is set while the request runs (a second call does nothing) and cleared when it ends,
    /// failed or not, so that the caller's button works again.
    static void Open_OtherPlayer(const std::string& playerId, engine::Component& owner, bool& busy);

    /// The party in profile order: the equipped records' rows, the main hero first, then by Job
    /// from high to low; records without a row are skipped.
    static std::vector<const PlayerData*> PartyOrder(const std::vector<SC_PC>& records);

    void Awake() override;
    void Update() override;

private:
    void Open();
    void Set_Profile(const std::string& playerId, const SC_UserInfo_ServerRead& document);
    void Set_Party(std::vector<SC_PC>& records, bool own);
    void Set_Hero(std::vector<SC_PC>& records, const PlayerData& row, std::size_t place, bool own);
    void Set_Equipment(const std::string& weaponName, const std::string& symbolName);
    /// The result card in the place `name`, made there on first use.
    DrawlotsHeroCard* ResultCard(engine::Ref<DrawlotsHeroCard>& card, const char* name);
};
