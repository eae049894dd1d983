#pragma once
// The profile screen: the player's own profile, or another player's read from the back-end.

#include <memory>
#include <string>
#include <vector>

#include "account/GrowthCardBases.h"
#include "account/ProfileUIBase.h"
#include "account/SC_PC.h"
#include "account/SC_UserInfo_ServerRead.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

class PlayerData;

/// One instance, made from "UI/Prefab/ProfileUI" at the scene root on first use.
class ProfileUI : public ProfileUIBase {
public:
    static constexpr const char* TemplatePath = "UI/Prefab/ProfileUI";
    /// The hero card template of the party places.
    static constexpr const char* HeroCardPath = "UI/Prefab/ProfileHeroCard";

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
    std::string go_herocard = HeroCardPath;
    /// Attack, HP, critical chance and critical damage of party places 1, 2 and 3.
    std::vector<engine::Ref<engine::ui::Label>> labels_hero1;
    std::vector<engine::Ref<engine::ui::Label>> labels_hero2;
    std::vector<engine::Ref<engine::ui::Label>> labels_hero3;
    engine::Ref<ResultCardIconBase> weapon;
    engine::Ref<ResultCardIconBase> symbol;
    bool MyInfo = false;

    /// The player shown and that player's document (another player's profile).
    std::string PlayerID;
    std::shared_ptr<SC_UserInfo_ServerRead> m_UserInfo;

    static ProfileUI* Instance();

    /// Opens the player's own profile.
    void Set();
    /// Opens another player's profile on that player's account document.
    void Set(const std::string& playerId, const SC_UserInfo_ServerRead& document);
    /// Fills the own profile again.
    void Set_Profile() override;
    void Set_PvPWinCount(int count);
    void OnClick_NinkChange();
    void OnClick_ProfileSet();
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
    void Set_Party(const std::vector<SC_PC>& records, bool own);
    void Set_Hero(const std::vector<SC_PC>& records, const PlayerData& row, std::size_t place, bool own);
    void Set_Equipment(const std::string& weaponName, const std::string& symbolName);
};
