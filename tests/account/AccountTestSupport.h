#pragma once
// Helpers of the account tests: a live account on the service object, design tables from inline
// JSON, the pending sections and a fully filled account.

#include <memory>
#include <string>
#include <deque>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "account/Menu_ShopBase.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/TextAsset.h"
#include "data/ePurpose.h"
#include "engine/testing/WorldTest.h"
#include "framework/InGameUIMgrBase.h"
#include "services/Backend.h"
#include "services/BackendTransport.h"
#include "services/Services.h"
#include "tests/services/BackendFrames.h"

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
    void Add_QuestCount(ePurpose purpose, int count) override
    {
        calls_->push_back("Add_QuestCount " + std::string(EnumToName(purpose).value_or("?")) + " " +
                          std::to_string(count));
    }
    void Set_SeasonPass() override { calls_->push_back("Set_SeasonPass"); }
    void ReSetPlayerUI(bool create) override { calls_->push_back(create ? "ReSetPlayerUI true" : "ReSetPlayerUI false"); }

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
/// Puts a Common's stage, map and repeat (and their maxima) on the road, as the back-end requires of a
/// saved Common; the values stay distinct from each other.
void PutOnTheRoad(SC_Common& common);

/// A back-end transport that keeps every request and answers from a queue of scripted answers; with
/// none queued, a log-in gets a player id and a session and every other call an empty success
/// ({"Saved": true} for a function). Called on the client's worker thread.
class RecordingTransport final : public services::BackendTransport {
public:
    using Json = nlohmann::ordered_json;

    /// One answer: the HTTP status and the "data" member of the body (status 0: no answer at all).
    struct Answer {
        int status = 200;
        Json data = Json::object();
    };

    services::BackendWireReply send(const services::BackendWireRequest& request) override;

    /// Queues the answer of a later call.
    void Queue(Answer answer)
    {
        const std::lock_guard lock(mutex_);
        answers_.push_back(std::move(answer));
    }
    /// The answer of every call to `route` from now on while nothing is queued.
    void AnswerRoute(const std::string& route, Answer answer)
    {
        const std::lock_guard lock(mutex_);
        byRoute_[route] = std::move(answer);
    }
    /// The bodies of the calls to `route` so far, in call order.
    std::vector<Json> Bodies(const std::string& route) const;
    /// The FunctionParameter of every call of the server-side function `name`.
    std::vector<Json> FunctionArguments(const std::string& name) const;
    /// The route of every call so far, in call order.
    std::vector<std::string> Routes() const;

private:
    mutable std::mutex mutex_;
    std::vector<services::BackendWireRequest> requests_;
    std::deque<Answer> answers_;
    std::map<std::string, Answer> byRoute_;
};

/// A back-end client over a RecordingTransport, put in place of the world's own for its lifetime.
class RecordedBackend {
public:
    explicit RecordedBackend(engine::World& world);
    ~RecordedBackend();

    services::Backend& client() { return *backend_; }
    RecordingTransport& transport() { return *transport_; }
    /// The section numbers (DataType) of every section save that reached the back-end so far.
    std::vector<int> SentSections();

private:
    engine::World& world_;
    RecordingTransport* transport_ = nullptr;
    std::unique_ptr<services::Backend> backend_;
};

/// A world with a live account (Common on the road's first stage with four draw counters) and hook counters.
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
            // A new account starts on the first stage of the road; the back-end refuses a Common off it.
            SC_Common& common = *server->m_UserInfo->Common;
            common.Stage = common.Chapter = common.Repeat = 1;
            common.MaxStage = common.MaxChapter = common.MaxRepeat = 1;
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

    /// Lets the back-end answer every call made so far, then runs one frame (which delivers them).
    /// Stepping only this way, every answer arrives in the frame after its call, however fast the
    /// back-end's worker is.
    void Answer() { services::testing::AnswerFrames(world()); }
    /// Answer() frame by frame until `done` holds; false when it did not within `maxFrames`.
    template <class F>
    bool AnswerUntil(F&& done, int maxFrames = 5000)
    {
        return services::testing::AnswerUntil(world(), std::forward<F>(done), maxFrames);
    }

    /// Puts a HUD and a shop page on the field that count every call by its name into `hookCalls`.
    void CountHooks()
    {
        world().createObject("HUD").addComponent<CountingHud>(hookCalls);
        world().createObject("Shop").addComponent<CountingShop>(hookCalls);
    }

    std::vector<std::string> hookCalls;
};

}  // namespace accounttest
