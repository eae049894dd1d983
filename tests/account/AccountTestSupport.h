#pragma once
// Helpers of the account tests: a live account on the service object, design tables from inline
// JSON, the pending sections and a fully filled account.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/AccountHooks.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/TextAsset.h"
#include "engine/testing/WorldTest.h"

namespace accounttest {

/// An account whose every field, in every section, differs from its initial value.
std::shared_ptr<SC_UserInfo> FilledAccount();

/// A world with a live account (Common with four draw counters) and hook counters.
class AccountTest : public engine::testing::WorldTest {
protected:
    /// The live account, made on first use with a Common section holding four draw counters.
    SC_UserInfo& Account()
    {
        ServerInfo* server = ServerInfo::Instance();
        if (!server->m_UserInfo) {
            server->m_UserInfo = std::make_shared<SC_UserInfo>();
            server->m_UserInfo->Common = std::make_shared<SC_Common>();
            server->m_UserInfo->Common->list_Drawlots.resize(4);
        }
        return *server->m_UserInfo;
    }
    SC_Common& Common() { return *Account().Common; }

    /// Adds a table component holding `json` to a new object; it loads as it wakes.
    template <class T>
    T& LoadTable(const std::string& name, std::string json)
    {
        return world().createObject(name).addComponent<T>(TextAsset{name, std::move(json)});
    }

    /// The pending sections.
    static std::vector<eServerSave> Pending() { return ServerSaveBase::list_serversave(); }

    /// Counts every screen hook call by the hook's name into `hookCalls`.
    void CountHooks()
    {
        AccountHooks& hooks = AccountHooks::Current();
        hooks.Update_Gold = [this] { hookCalls.push_back("Update_Gold"); };
        hooks.Update_Diamond = [this] { hookCalls.push_back("Update_Diamond"); };
        hooks.Update_Volt = [this] { hookCalls.push_back("Update_Volt"); };
        hooks.Set_GoldText = [this] { hookCalls.push_back("Set_GoldText"); };
        hooks.Set_Dia = [this] { hookCalls.push_back("Set_Dia"); };
        hooks.ShowFirstBossHunt = [this] { hookCalls.push_back("ShowFirstBossHunt"); };
        hooks.Set_InventoryBadge = [this](bool on) { hookCalls.push_back(on ? "Badge on" : "Badge off"); };
    }

    std::vector<std::string> hookCalls;
};

}  // namespace accounttest
