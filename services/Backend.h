#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/WorldSystem.h"
#include "services/BackendFaults.h"
#include "services/BackendReply.h"
#include "services/BackendTransport.h"

namespace engine {
class World;
}

namespace services {

/// The client of the back-end game service. Every call returns at once; its answer is delivered on
/// the main thread by a later frame (through World::post), never inside the call, in call order:
/// success with the JSON result, a script error of a server-side function, a transport failure
/// with an error report (worth a later try), or a rejection: the service refused the call for good
/// (HTTP 400, 404, 413 or 415, or a function's "InvalidArgument" error). Calls run one at a time on
/// a worker thread of the client (or on a thread waiting for it).
///
/// Settings (engine settings): "BackendTransport" "embedded" (default: the server library in-process,
/// its database "BackendDatabase" under the data folder, default "backend/backend.sqlite3", its
/// settings and title-data seed from assets/server/) or "http" (to "BackendUrl", default
/// "http://127.0.0.1:8470", time-out "BackendTimeoutSeconds", default 10).
class Backend : public engine::WorldSystem {
public:
    using Json = nlohmann::ordered_json;

    /// A client with the transport the settings choose.
    explicit Backend(engine::World& world);
    /// A client over `transport` (tests).
    Backend(engine::World& world, std::unique_ptr<BackendTransport> transport);
    ~Backend() override;

    // --- log-in ---
    /// Logs in with the install credential from the sign-in (the plain secret; it is sent to the
    /// service and kept nowhere), creating the player on first use when `createAccount`. Result:
    /// {"PlayerId", "NewlyCreated", "LastLoginTime" (absent on the first log-in)}.
    void logIn(const std::string& credential, bool createAccount, BackendCallback done);
    /// True from the delivery of a successful log-in until forgetAllCredentials().
    bool isLoggedIn() const { return loggedIn_; }
    /// The logged-in player's id; empty before log-in.
    const std::string& playerId() const { return playerId_; }
    /// The log-in's session token (empty before log-in), for the chat connection's first frame only;
    /// never logged.
    std::string sessionToken();
    /// The embedded service's database file under the data folder ("BackendDatabase").
    static std::filesystem::path embeddedDatabase(engine::World& world);
    /// Forgets the session; later calls go out without one.
    void forgetAllCredentials();
    /// The game's title identifier (a setting the game passes on; the service has one title).
    void setTitleId(std::string titleId) { titleId_ = std::move(titleId); }
    const std::string& titleId() const { return titleId_; }

    // --- calls (each needs the log-in's session) ---
    /// Result {"Time": wire date-time text, UTC}.
    void getServerTime(BackendCallback done);
    /// Result {"Data": {key: JSON text}} of all title data.
    void getTitleData(BackendCallback done);
    /// Runs a server-side function with an argument (null: none); the result is the function's value.
    void executeFunction(const std::string& name, const Json& argument, BackendCallback done, bool recordEvent = true);
    /// As executeFunction, the argument given as its compact JSON text (invalid UTF-8 replaced); empty: none.
    void executeFunctionText(const std::string& name, std::string_view argumentText, BackendCallback done,
                             bool recordEvent = true);
    /// Posts one statistic value (32-bit). Result {"StatisticName", "Value", "Version"}.
    void updateStatistic(const std::string& name, std::int32_t value, BackendCallback done);
    /// At most `maxCount` entries from 0-based `start`. [maxCount 1 to 100] Result {"Leaderboard":
    /// [{"PlayerId", "DisplayName", "Position", "StatValue"}], "Version", "NextReset" (absent: never)}.
    void getLeaderboard(const std::string& name, std::int32_t start, std::int32_t maxCount, BackendCallback done);
    /// At most `maxCount` entries around `playerId` (empty: the logged-in player); result as getLeaderboard.
    void getLeaderboardAroundPlayer(const std::string& name, const std::string& playerId, std::int32_t maxCount,
                                    BackendCallback done);
    /// Read-only data of a player (empty id: the logged-in player; another player's "UserInfo" is its
    /// public view). Result {"Data": {"UserInfo": {"Value": document text}, "ChatBan": {...}}}.
    void getUserReadOnlyData(const std::string& playerId, BackendCallback done);
    /// Sets the display name ("name|frame|face|level"). Result {"DisplayName"}.
    void updateDisplayName(const std::string& displayName, BackendCallback done);
    /// Registers the device's push token, asking for a confirmation push with `message`. Result {"Registered"}.
    void registerPushToken(const std::string& token, bool sendConfirmation, const std::string& message,
                           BackendCallback done);

    // --- tests ---
    /// The fault switch.
    BackendFaults& faults() { return faults_; }
    /// Blocks until every call made so far has been answered by its transport and handed to the
    /// frame loop (the answers still arrive with the next frames). Calls the worker has not taken
    /// yet run on the waiting thread.
    void waitForTransport();
    /// Lock-step (seeded headless runs): each frame first waits for the worker (frameStarts()), and an
    /// answer is taken in the first frame after the one its call was made in, whatever the thread's timing.
    void setLockstep(bool on) { lockstep_ = on; }
    /// Called by the services as a frame reads its input, before the frame takes its posted work.
    void frameStarts();
    /// "embedded", "http" or "custom".
    const std::string& transportName() const { return transportName_; }

private:
    struct Call {
        std::string route;
        std::string body;
        bool function = false;
        bool login = false;
        BackendFaults::Taken fault;
        std::int64_t nowMillis = 0;
        double due = 0.0;
        std::int64_t sentFrame = 0;
        BackendCallback done;
    };

    void send(std::string route, const Json& body, bool function, bool login, BackendCallback done);
    void sendText(std::string route, std::string body, bool function, bool login, BackendCallback done);
    void workerLoop();
    /// Runs the first queued call with the lock released; `lock` holds mutex_ before and after.
    void performNext(std::unique_lock<std::mutex>& lock);
    BackendReply perform(Call& call);
    void postArrival(const std::shared_ptr<Call>& call, const std::shared_ptr<BackendReply>& reply);
    void arrive(const std::shared_ptr<Call>& call, const std::shared_ptr<BackendReply>& reply);
    void deliver(const std::shared_ptr<Call>& call, const std::shared_ptr<BackendReply>& reply);
    static BackendReply interpret(const BackendWireReply& wire, bool function);

    std::unique_ptr<BackendTransport> transport_;
    std::string transportName_;
    BackendFaults faults_;
    /// The share of failing calls the settings ask for, switched on with the first section save.
    double laterFaultShare_ = 0.0;
    std::string titleId_;
    bool loggedIn_ = false;
    bool lockstep_ = false;
    std::string playerId_;
    // Read by posted deliveries (main thread) to skip answers that arrive after the client is gone.
    std::shared_ptr<bool> alive_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::shared_ptr<Call>> queue_;
    int outstanding_ = 0;
    /// A call (or the transport's set-up) is in the transport; true until the worker has prepared it.
    bool performing_ = true;
    bool stopping_ = false;
    std::string sessionToken_;  // guarded by mutex_; never logged
    std::thread worker_;
};

}  // namespace services
