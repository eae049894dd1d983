#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "server/CloudFunctions.h"
#include "server/Leaderboards.h"
#include "server/OutsideCouponService.h"
#include "server/Seasons.h"
#include "server/ServiceConfig.h"
#include "server/ServiceMessages.h"
#include "server/Storage.h"

namespace server {

/// The back-end service: every route, the session check and the reply envelope. Thread-safe; each
/// call runs in one storage transaction, so a refused or failed call changes nothing. A log-in reads
/// the account, checks or makes the slow credential hash outside any transaction, then writes the
/// session in a second one.
///
/// Replies: success {"code": 200, "status": "OK", "data": ...}; refusal {"code": 4xx/5xx, "status": ...,
/// "error": name, "errorMessage": text}. A server-side function's own error is a success whose data
/// holds {"FunctionName", "Error": {"Error", "Message"}}. The outside coupon route answers its own form.
class Service {
public:
    using Json = nlohmann::ordered_json;
    /// A line for the operator's log (never holds a secret or a token).
    using LogSink = std::function<void(const std::string&)>;

    static constexpr const char* LoginRoute = "/Client/LoginWithCredential";
    static constexpr const char* OutsideCouponRoute = "/api/UseCoupon.php";

    /// Sets the service up on `storage`: makes the credential key on first start and seeds the title
    /// data from `titleSeed` (a JSON object of key to value) once, when it was never seeded. Throws
    /// when the storage fails or the seed is not such an object.
    Service(Storage& storage, ServiceConfig config, const std::string& titleSeed = {});

    /// Answers one request; never throws.
    ServiceResponse handle(const ServiceRequest& request);

    /// handle() in two steps, for callers that go on with other work while a call's transaction
    /// waits for the storage: begin() checks the request outside any transaction and either answers
    /// it (log-ins, coupons, refusals) or hands back the call; transactThen() runs its transaction and
    /// then calls `done` (perhaps on the storage's thread: keep it short); finish() makes its reply.
    struct Call;
    struct Begun {
        std::optional<ServiceResponse> answered;
        std::shared_ptr<Call> call;
    };
    Begun begin(const ServiceRequest& request);
    void transactThen(const std::shared_ptr<Call>& call, std::function<void(std::exception_ptr)> done);
    /// The reply of a call whose transaction ended with `error` (null: committed); never throws.
    ServiceResponse finish(Call& call, std::exception_ptr error);

    /// Replaces the clock used when a request brings none (UTC milliseconds).
    void setClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }
    /// Where internal failures are reported.
    void setLog(LogSink log) { log_ = std::move(log); }
    const ServiceConfig& config() const { return config_; }
    Storage& storage() { return storage_; }

private:
    /// A section save checked and written out before its transaction, or the refusal it met (thrown
    /// inside the transaction, after the session check, as the call would have thrown it there).
    struct PreparedSave {
        std::optional<CloudFunctions::SectionSave> save;
        std::exception_ptr refused;
    };

    /// A begun call's work inside its transaction.
    void run(StorageTransaction& tx, Call& call);
    Json route(StorageTransaction& tx, const std::string& route, const Json& body, const std::string& playerId,
               std::int64_t now, const PreparedSave* prepared);
    Json login(const Json& body, std::int64_t now);
    /// A request's session token checked for form and hashed outside any transaction, with its
    /// player when the session was seen live before.
    struct Caller {
        std::string tokenHash;
        std::optional<std::string> playerId;
    };
    /// Refuses a token of the wrong form (401); takes no lock of the storage.
    Caller caller(const std::string& token, std::int64_t now);
    /// The caller's player: the known one, else the stored live session's (401 when none).
    std::string authenticate(StorageTransaction& tx, const Caller& caller, std::int64_t now);
    Json readOnlyData(StorageTransaction& tx, const Json& body, const std::string& playerId, std::int64_t now);
    ServiceResponse outsideCoupon(const ServiceRequest& request, std::int64_t now);
    /// "Use_Coupon": the own coupon table, then the outside coupon service without a transaction
    /// held (ServiceCoupon.cpp). Returns {FunctionName, FunctionResult}.
    Json useCoupon(const Json& body, const std::string& token, std::int64_t now);

    Storage& storage_;
    ServiceConfig config_;
    Seasons seasons_;
    Leaderboards leaderboards_;
    CloudFunctions functions_;
    OutsideCouponService outsideCoupons_;
    std::function<std::int64_t()> clock_;
    LogSink log_;
    /// Key of the credential look-up hash, read once at start.
    std::string credentialKey_;
    /// Sessions seen live before, by token hash: a session ends only by expiring, so an entry holds
    /// until its end and spares the look-up inside the storage transaction.
    std::mutex sessionsMutex_;
    std::unordered_map<std::string, SessionRecord> knownSessions_;
};

}  // namespace server
