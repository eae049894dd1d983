#pragma once
// Helpers of the account tests: a live account on the service object, design tables from inline
// JSON, the pending sections and a fully filled account.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "account/Menu_ShopBase.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/TextAsset.h"
#include "engine/testing/WorldTest.h"
#include "framework/InGameUIMgrBase.h"

namespace accounttest {

/// A HUD that writes the name of every call the account makes into a list.
class CountingHud : public InGameUIMgrBase {
public:
    explicit CountingHud(std::vector<std::string>& calls) : calls_(&calls) {}
    void SetBadge(std::size_t index, bool bShow) override
    {
        if (index == InventoryBadge) {
            calls_->push_back(bShow ? "Badge on" : "Badge off");
        }
    }
    void Update_Gold() override { calls_->push_back("Update_Gold"); }
    void Update_Diamond() override { calls_->push_back("Update_Diamond"); }
    void Update_Volt() override { calls_->push_back("Update_Volt"); }
    void ShowFirstBossHunt() override { calls_->push_back("ShowFirstBossHunt"); }

private:
    std::vector<std::string>* calls_;
};

/// A shop page that writes the name of every call the account makes into a list.
class CountingShop : public Menu_ShopBase {
public:
    explicit CountingShop(std::vector<std::string>& calls) : calls_(&calls) {}
    void Set_GoldText() override { calls_->push_back("Set_GoldText"); }
    void Set_Dia() override { calls_->push_back("Set_Dia"); }

private:
    std::vector<std::string>* calls_;
};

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

    /// Puts a HUD and a shop page on the field that count every call by its name into `hookCalls`.
    void CountHooks()
    {
        world().createObject("HUD").addComponent<CountingHud>(hookCalls);
        world().createObject("Shop").addComponent<CountingShop>(hookCalls);
    }

    std::vector<std::string> hookCalls;
};

}  // namespace accounttest
