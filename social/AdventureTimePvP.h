#pragma once
// The duel lobby: the duel tab of the adventure menu, with the weekly duel board, the week timer, the
// league, the tickets, the deck and the matching.

#include <optional>
#include <string>
#include <vector>

#include "account/SC_UserInfo_ServerRead.h"
#include "engine/core/DateTime.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "growth/PCPrefab.h"
#include "social/RankBase.h"

/// The duel lobby; built into the adventure menu's duel group.
class AdventureTimePvP : public RankBase {
public:
    /// The player's place on the board loaded last (position + 1), its points (1000 for 0), and the
    /// chosen opponent's place (-1: a built opponent). Kept per world.
    static int& MyRank();
    static int& MyPoint();
    static int& EnemyRank();
    /// The lobby, set when it is created.
    static AdventureTimePvP* Instance();

    /// The end of the duel week on the server clock.
    engine::DateTime ResetTime;
    /// The board's season and reset have arrived.
    bool RunUpdate = false;
    /// An automatic match is scheduled.
    bool OneCheck = false;
    std::string remaintimestring;
    std::string settleseason;

    engine::Ref<engine::ui::Label> label_ticket;
    engine::Ref<engine::ui::Label> label_season;
    engine::Ref<engine::ui::Label> label_remaintime;
    engine::Ref<engine::ui::Label> label_league;
    engine::Ref<engine::ui::Label> label_nextleague;
    engine::Ref<engine::ui::Label> label_mypoint;
    std::vector<engine::Ref<engine::SceneObject>> tfs_MydeckParent;
    /// The portrait template of the deck slots.
    std::string go_pcprefab = PCPrefab::TemplatePath;
    engine::Ref<engine::SceneObject> go_matchlock;
    engine::Ref<engine::SceneObject> go_ContinuousPvP;

    /// Builds the lobby's widgets under `group` and returns the lobby.
    static AdventureTimePvP& Build(engine::SceneObject& group);

    /// The tab is shown: board loaded, tickets and deck drawn, a waiting season reward opened.
    void Set();
    void Set_Deck();
    void OnClick_Rule();
    void OnClick_ChagneDeck();
    void OnClick_Matching();
    void ToggleContinuousPvP();

    /// The chosen index into an around-me list of `size` entries for the player at place `R` in it
    /// (1: nobody above); nothing for an empty list. Always within the list.
    static std::optional<std::size_t> ChooseIndex(std::size_t size, int R);
    /// Rewrites `document` into a built opponent (deck 13, 1..12, 14..24, an "AI_" name, companions'
    /// levels weak or strong around hero 13's level).
    static void BuildOpponent(SC_UserInfo_ServerRead& document, bool easy);

    void Awake() override;
    void Update() override;

    /// The board's version (the duel season) and next reset have arrived.
    void BoardInfo(int version, const std::optional<engine::DateTime>& reset);
    /// The weak-opponent flag: guide quest 24 running, or `lost` duels lost in a row reaching a
    /// uniform 2..4.
    static bool EasyFlag(int questId, int lost);

private:
    void ReadTexts();
    void Set_Ticket();
    void Matched(const std::string& id, int enemyRank, bool easy, SC_UserInfo_ServerRead document);
};
