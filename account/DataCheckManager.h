#pragma once
// The per-second refresh: keeps the live account and the in-game badges in step with the server
// clock while the game runs. Once a second of game time (never while the time scale is 0) it resets
// the daily missions when their day has come, hands out the EventKey2 refills of hours 0, 3 and 9,
// pays due days of the diamond subscription and switches the badges of attendance, the free daily
// package, event keys and advert offers. It also holds the refresh actions of open windows by key.

#include <map>
#include <memory>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class InGameUIMgrBase;
class SC_UserInfo;
class ServerInfo;
class ShopTableData;

/// The refresh; one component on an object of the in-game scene. Main thread only.
class DataCheckManager : public engine::Component {
public:
    /// Refresh actions by key (the mission window's daily tab under "DailyMission").
    std::map<std::string, engine::Action<>> dic_refreshAction;

    /// The refresh of the current world, set when it wakes; null before and once it is gone.
    static DataCheckManager* Instance();

    void Awake() override;
    /// Starts the pass: one now, then one after every second of game time while the object lives.
    void Start() override;

    /// Registers `act` under `key`; a key already registered keeps its earlier action.
    void Add_RefreshAction(const std::string& key, engine::Action<> act);
    /// Removes the action under `key`, if any.
    void Del_RefreshAction(const std::string& key);
    /// Runs the action under `key` when one is registered and not null; otherwise nothing.
    void Run_RefreshAction(const std::string& key);

private:
    engine::Routine CheckLoop();
    /// One pass of the refresh.
    void Check();
    /// The daily missions reset once the server date has reached the reset time's date.
    void CheckDailyMission(SC_UserInfo& account);
    void CheckBadges(SC_UserInfo& account, InGameUIMgrBase& hud);
    /// The EventKey2 refills that fall due at hours 0, 3 and 9 while the game runs.
    void CheckEventKey2(SC_UserInfo& account);
    void CheckSubscription(SC_UserInfo& account);

    engine::Ref<ServerInfo> m_cServerInfo;
    /// The account watched, taken from the service object once it has one.
    std::shared_ptr<SC_UserInfo> m_UserInfo;
    /// The shop row of the free daily package, looked up on the first pass with the HUD present.
    const ShopTableData* m_pFreePackage = nullptr;
    bool m_bFreePackageLooked = false;
};
