/*
 * Turns one request into one JSON reply in three stages. begin() checks and parses the request and
 * prepares a save, run() authenticates and does the call inside a transaction, and finish() turns
 * the result or the caught exception into the reply. Log-in and coupon calls are answered within
 * begin() and skip the later stages. A Call object carries the state between stages, and a session
 * cache under its own mutex spares later calls the storage lookup. The constructor must first load
 * the credential key, which log-ins depend on.
 */
#include "server/Service.h"

#include <cctype>

#include "server/DisplayName.h"
#include "server/Documents.h"
#include "server/JsonArgs.h"
#include "server/JsonText.h"
#include "server/Secrets.h"
#include "server/ServiceErrors.h"
#include "server/WireTime.h"

namespace server {

namespace {

// Names of the service-state entries written once by the constructor and found again at later
// starts.
constexpr const char* CredentialKeyMeta = "credential_key";
constexpr const char* TitleSeededMeta = "title_seeded";
constexpr size_t MinCredentialBytes = 16;
constexpr size_t MaxCredentialBytes = 512;
// Account sections nest a handful of levels; far deeper bodies are refused unread.
constexpr int MaxNesting = 64;
// Sessions kept in memory at most; beyond, the expired ones go, or all of them.
constexpr size_t MaxKnownSessions = 100'000;
constexpr const char* WideIntegerMessage = "a whole number in the request does not fit 64 bits";

// Statuses outside the list, 500 among them, share the default text.
const char* statusName(int status)
{
    switch (status) {
    case 400:
        return "BadRequest";
    case 401:
        return "Unauthorized";
    case 403:
        return "Forbidden";
    case 404:
        return "NotFound";
    case 409:
        return "Conflict";
    case 413:
        return "PayloadTooLarge";
    case 415:
        return "UnsupportedMediaType";
    default:
        return "InternalServerError";
    }
}

ServiceResponse success(nlohmann::ordered_json data)
{
    nlohmann::ordered_json body = {{"code", 200}, {"status", "OK"}};
    body["data"] = std::move(data);
    // The replace handler swaps invalid UTF-8 for a replacement character; the default one would
    // throw while the reply is being written.
    return {200, body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)};
}

ServiceResponse failure(int status, const std::string& error, const std::string& message)
{
    const nlohmann::ordered_json body = {
        {"code", status}, {"status", statusName(status)}, {"error", error}, {"errorMessage", message}};
    return {status, body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)};
}

// A credential is printable ASCII without spaces.
bool plausibleCredential(const std::string& credential)
{
    if (credential.size() < MinCredentialBytes || credential.size() > MaxCredentialBytes) {
        return false;
    }
    for (const char c : credential) {
        // Bytes above 0x7F fail either way: they are negative where char is signed and above 0x7E
        // where it is not.
        if (c < 0x21 || c > 0x7E) {
            return false;
        }
    }
    return true;
}

// The called function's name, once the call's own arguments are checked.
std::string functionName(const nlohmann::ordered_json& body)
{
    std::string name = JsonArgs::text(body, "FunctionName", 128);
    JsonArgs::flag(body, "RecordEvent", true);
    return name;
}

std::string requiredMeta(StorageTransaction& tx, const char* key)
{
    const auto value = tx.meta(key);
    if (!value) {
        throw std::runtime_error("service state is missing");
    }
    return *value;
}

}  // namespace

Service::Service(Storage& storage, ServiceConfig config, const std::string& titleSeed)
    : storage_(storage),
      config_(std::move(config)),
      seasons_(config_),
      leaderboards_(seasons_),
      functions_(seasons_, config_),
      outsideCoupons_(config_),
      clock_(&WireTime::systemNow)
{
    Json seed = Json::object();
    if (!titleSeed.empty()) {
        // Parsing with exceptions off yields a discarded value for bad text, which the next test
        // turns into one clear start-up error.
        seed = Json::parse(titleSeed, nullptr, false);
        if (seed.is_discarded() || !seed.is_object()) {
            throw std::runtime_error("title-data seed is not a JSON object");
        }
    }
    storage_.transact([&](StorageTransaction& tx) {
        // The key is made once and then kept. Account lookups are HMACs under it, so a different
        // key would find none of the existing accounts.
        if (!tx.meta(CredentialKeyMeta)) {
            tx.setMeta(CredentialKeyMeta, Secrets::randomHex(32));
        }
        // The mark makes seeding a one-time step: title data changed afterwards is not overwritten
        // at the next start, and a changed seed has no effect on a seeded storage.
        if (!tx.meta(TitleSeededMeta)) {
            for (const auto& [key, value] : seed.items()) {
                // Texts are stored bare and other values as JSON: the text abc stays abc, while a
                // number 5 becomes the text 5.
                tx.putTitleData(key, value.is_string() ? value.get<std::string>() : value.dump());
            }
            tx.setMeta(TitleSeededMeta, "1");
        }
        credentialKey_ = requiredMeta(tx, CredentialKeyMeta);
    });
}

// What a call keeps between its checks outside the storage, its transaction and its reply.
struct Service::Call {
    std::string route;
    std::string functionName;
    std::int64_t now = 0;
    // The parsed request; for a section save the Data member has been cut out and travels in
    // prepared.
    Json body;
    bool wideInteger = false;
    // A save parsed ahead of the transaction, or the refusal to raise once the caller is known.
    PreparedSave prepared;
    Caller who;
    Json data;
    /// The data as compact JSON text, for replies written without a document (the boards').
    std::optional<std::string> dataText;
};

ServiceResponse Service::handle(const ServiceRequest& request)
{
    Begun begun = begin(request);
    if (begun.answered) {
        return std::move(*begun.answered);
    }
    std::exception_ptr error;
    try {
        storage_.transact([&](StorageTransaction& tx) { run(tx, *begun.call); });
    } catch (...) {
        // Kept rather than answered here, so that finish() maps a failed transaction the same way
        // as a failure in begin().
        error = std::current_exception();
    }
    return finish(*begun.call, error);
}

void Service::transactThen(const std::shared_ptr<Call>& call, std::function<void(std::exception_ptr)> done)
{
    try {
        // The closure shares ownership of the call, which keeps it alive if the storage runs it
        // after this function has returned.
        storage_.transactThen([this, call](StorageTransaction& tx) { run(tx, *call); }, std::move(done));
    } catch (...) {
        // Out of memory before the storage took the call: answered here, unless `done` went with it.
        if (done) {
            done(std::current_exception());
        }
    }
}

Service::Begun Service::begin(const ServiceRequest& request)
{
    auto call = std::make_shared<Call>();
    call->route = request.route;
    try {
        call->now = request.nowMillis ? *request.nowMillis : clock_();
        const std::int64_t now = call->now;
        if (request.body.size() > static_cast<size_t>(config_.maxBodyBytes)) {
            return {failure(413, "RequestTooLarge", "request body is larger than the limit"), nullptr};
        }
        // Answered ahead of the body checks, since this route takes its input from the query and
        // has its own reply shape.
        if (request.route == OutsideCouponRoute) {
            return {outsideCoupon(request, now), nullptr};
        }
        // A section save is read in one pass with its Data kept as text: parsing it into a document
        // and writing that out again would cost most of the call.
        std::optional<JsonText::Detached> read;
        if (request.route == "/Client/ExecuteFunction" && !request.body.empty()) {
            read = JsonText::detach(request.body, MaxNesting, "FunctionParameter", "Data");
        }
        // Nesting is measured on the raw text before the parser builds a document from it. A body
        // that detach() did not take falls back to this full check.
        if (!read && !JsonArgs::nestingWithin(request.body, MaxNesting)) {
            return {failure(400, "InvalidJson", "request body nests deeper than 64 levels"), nullptr};
        }
        // Noted but not raised yet: log-in, coupon and the other calls report it in different
        // forms.
        call->wideInteger = read ? read->wideInteger : !JsonArgs::integersFit64(request.body);
        Json& body = call->body;
        body = read                  ? Json::parse(read->rest, nullptr, false)
               : request.body.empty() ? Json::object()
                                      : Json::parse(request.body, nullptr, false);
        if (body.is_discarded() || !body.is_object()) {
            return {failure(400, "InvalidJson", "request body must be a JSON object"), nullptr};
        }
        std::string& functionName = call->functionName;
        if (request.route == "/Client/ExecuteFunction") {
            // A missing or non-text name becomes empty, so the comparisons below simply do not
            // match; functionName() checks the argument later.
            const Json* name = JsonArgs::find(body, "FunctionName");
            functionName = name != nullptr && name->is_string() ? name->get<std::string>() : "";
        }
        if (read && read->value && functionName != "Set_UserInfo") {
            // Another function's Data: it reads the whole document.
            body = Json::parse(request.body, nullptr, false);
            read->value.reset();
        }
        if (request.route == LoginRoute) {
            if (call->wideInteger) {
                throw ArgumentError(WideIntegerMessage);
            }
            return {success(login(body, now)), nullptr};
        }
        if (functionName == "Use_Coupon") {
            if (call->wideInteger) {
                throw ScriptError("InvalidArgument", WideIntegerMessage);
            }
            return {success(useCoupon(body, request.sessionToken, now)), nullptr};
        }
        if (functionName == "Set_UserInfo") {
            try {
                const Json* argument = JsonArgs::find(body, "FunctionParameter");
                call->prepared.save = functions_.prepareSave(argument != nullptr ? *argument : Json(),
                                                             read ? std::move(read->value) : std::nullopt);
            } catch (const ScriptError&) {
                // Held back until run() has authenticated the caller, so a request with an invalid
                // session gets 401 and not the save's error. Other exception types go to the outer
                // handler.
                call->prepared.refused = std::current_exception();
            }
        }
        call->who = caller(request.sessionToken, now);
        return {std::nullopt, std::move(call)};
    } catch (...) {
        return {finish(*call, std::current_exception()), nullptr};
    }
}

void Service::run(StorageTransaction& tx, Call& call)
{
    // Comes first so that nothing below reads or writes for an unknown caller.
    const std::string playerId = authenticate(tx, call.who, call.now);
    // Such a number would be kept as a floating-point value while the call reports success.
    if (call.wideInteger && call.route == "/Client/ExecuteFunction") {
        // finish() answers a ScriptError with status 200 and an Error member, and an ArgumentError
        // with status 400, hence the two throws.
        throw ScriptError("InvalidArgument", WideIntegerMessage);
    }
    if (call.wideInteger) {
        throw ArgumentError(WideIntegerMessage);
    }
    const Json& body = call.body;
    if (call.route == "/Client/GetLeaderboard") {
        const std::string name = JsonArgs::text(body, "StatisticName", 64);
        const std::int64_t start = JsonArgs::integer(body, "StartPosition", 0, INT32_MAX);
        const std::int64_t count = JsonArgs::integer(body, "MaxResultsCount", 1, Leaderboards::MaxResults);
        call.dataText = leaderboards_.page(tx, name, start, count, call.now);
        return;
    }
    if (call.route == "/Client/GetLeaderboardAroundPlayer") {
        const std::string name = JsonArgs::text(body, "StatisticName", 64);
        const std::int64_t count = JsonArgs::integer(body, "MaxResultsCount", 1, Leaderboards::MaxResults);
        const std::string around = JsonArgs::optionalText(body, "PlayerId", 64, playerId);
        // An empty PlayerId means the caller, just like an absent one.
        call.dataText = leaderboards_.around(tx, name, around.empty() ? playerId : around, count, call.now);
        return;
    }
    if (call.route == "/Client/ExecuteFunction" && call.functionName == "Set_UserInfo" && call.prepared.save &&
        !call.prepared.refused) {
        // The commonest call: its reply is written as text, without building documents on the
        // storage's thread.
        functionName(body);
        // applySaveText() has to return complete JSON, since its text goes into the reply without
        // being parsed or escaped.
        call.dataText = "{\"FunctionName\":\"Set_UserInfo\",\"FunctionResult\":" +
                        functions_.applySaveText(tx, *call.prepared.save, playerId, call.now) + "}";
        return;
    }
    // The prepared save goes along for Set_UserInfo, so that route() can raise a stored refusal.
    call.data = route(tx, call.route, body, playerId, call.now,
                      call.functionName == "Set_UserInfo" ? &call.prepared : nullptr);
}

ServiceResponse Service::finish(Call& call, std::exception_ptr error)
{
    if (!error && call.dataText) {
        return {200, "{\"code\":200,\"status\":\"OK\",\"data\":" + *call.dataText + "}"};
    }
    if (!error) {
        return success(std::move(call.data));
    }
    // Rethrowing recovers the exception's type from the pointer. The specific types stand before
    // std::exception, which would otherwise catch those derived from it.
    try {
        std::rethrow_exception(error);
    } catch (const ServiceError& failed) {
        return failure(failed.status(), failed.error(), failed.what());
    } catch (const ScriptError& failed) {
        // A script's failure is a successful call at the HTTP level: the status is 200,
        // FunctionResult is null and the reason is in Error.
        return success({{"FunctionName", call.functionName},
                        {"FunctionResult", nullptr},
                        {"Error", {{"Error", failed.error()}, {"Message", failed.what()}}}});
    } catch (const ArgumentError& failed) {
        return failure(400, "InvalidArgument", failed.what());
    } catch (const std::exception& failed) {
        // The detail goes to the log alone, and the client gets the general message below.
        if (log_) {
            log_(std::string("internal error on ") + call.route + ": " + failed.what());
        }
    } catch (...) {
    }
    return failure(500, "InternalError", "the service failed; nothing was changed");
}

Service::Json Service::route(StorageTransaction& tx, const std::string& route, const Json& body,
                             const std::string& playerId, std::int64_t now, const PreparedSave* prepared)
{
    if (route == "/Client/GetTime") {
        return {{"Time", WireTime::format(now)}};
    }
    if (route == "/Client/GetTitleData") {
        Json data = Json::object();
        const Json* keys = JsonArgs::find(body, "Keys");
        if (keys != nullptr && !keys->is_array()) {
            throw ArgumentError("Keys must be a list of texts");
        }
        for (const auto& [key, value] : tx.titleData()) {
            // No Keys member selects everything, while an empty list selects nothing. Entries that
            // are not texts match no key.
            bool wanted = keys == nullptr;
            for (size_t i = 0; !wanted && i < keys->size(); ++i) {
                wanted = (*keys)[i].is_string() && (*keys)[i].get_ref<const std::string&>() == key;
            }
            if (wanted) {
                data[key] = value;
            }
        }
        return {{"Data", data}};
    }
    if (route == "/Client/ExecuteFunction") {
        const std::string name = functionName(body);
        const Json* argument = JsonArgs::find(body, "FunctionParameter");
        // Raised after functionName() has checked the call's own arguments, so a bad argument
        // there is reported before the save's refusal.
        if (prepared != nullptr && prepared->refused) {
            std::rethrow_exception(prepared->refused);
        }
        const Json result = prepared != nullptr && prepared->save
                                ? functions_.applySave(tx, *prepared->save, playerId, now)
                                : functions_.run(tx, name, argument != nullptr ? *argument : Json(), playerId, now);
        return {{"FunctionName", name}, {"FunctionResult", result}};
    }
    if (route == "/Client/UpdateStatistic") {
        const std::string name = JsonArgs::text(body, "StatisticName", 64);
        // The range passed to integer() is what makes the narrowing cast lossless.
        const auto value = static_cast<std::int32_t>(JsonArgs::integer(body, "Value", INT32_MIN, INT32_MAX));
        return leaderboards_.update(tx, playerId, name, value, now);
    }
    if (route == "/Client/GetUserReadOnlyData") {
        return readOnlyData(tx, body, playerId, now);
    }
    if (route == "/Client/UpdateDisplayName") {
        const std::string name = JsonArgs::text(body, "DisplayName", 256);
        // check() hands back a reason for refusal, and an empty text means the name is accepted.
        const std::string reason = DisplayName::check(name);
        if (!reason.empty()) {
            throw ArgumentError(reason);
        }
        tx.setDisplayName(playerId, name);
        return {{"DisplayName", name}};
    }
    if (route == "/Client/RegisterPushToken") {
        const std::string token = JsonArgs::text(body, "DeviceToken", 4096);
        // The confirmation push itself is the push service's; this service only keeps the token.
        JsonArgs::flag(body, "SendConfirmation", false);
        JsonArgs::optionalText(body, "ConfirmationMessage", 1024, "");
        tx.setPushToken(playerId, token, now);
        return {{"Registered", true}};
    }
    // Reached only after authentication, so an unknown route without a valid session gets 401
    // rather than 404.
    throw ServiceError(404, "NotFound", "no such route");
}

Service::Json Service::login(const Json& body, std::int64_t now)
{
    const Json* value = JsonArgs::find(body, "Credential");
    if (value == nullptr || !value->is_string() || !plausibleCredential(value->get<std::string>())) {
        throw ArgumentError("Credential must be 16 to 512 printable characters");
    }
    const std::string& credential = value->get_ref<const std::string&>();
    const bool create = JsonArgs::flag(body, "CreateAccount", true);
    // The keyed hash is the same each time for one credential, so it can serve as the search key.
    // The stored credentialHash is salted per account and can only be compared once the account is
    // found.
    const std::string lookup = Secrets::hmacHex(credentialKey_, credential);
    // Two first log-ins of one credential at once: the later one finds the account on its second turn.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::optional<PlayerRecord> found;
        storage_.transact([&](StorageTransaction& tx) { found = tx.playerByCredential(lookup); });
        // The slow hash runs outside every transaction, so log-ins never hold up other calls.
        PlayerRecord fresh;
        if (found) {
            if (!Secrets::sameText(Secrets::credentialHash(credential, found->credentialSalt), found->credentialHash)) {
                throw ServiceError(403, "AccessDenied", "the credential does not match");
            }
        } else {
            if (!create) {
                throw ServiceError(404, "AccountNotFound", "no account for this credential");
            }
            fresh.credentialLookup = lookup;
            fresh.credentialSalt = Secrets::randomHex(16);
            fresh.credentialHash = Secrets::credentialHash(credential, fresh.credentialSalt);
            fresh.createdMillis = now;
        }
        Json reply;
        storage_.transact([&](StorageTransaction& tx) {
            // Read again because the account may have appeared, gone or changed its hash while the
            // slow hash ran outside a transaction.
            auto player = tx.playerByCredential(lookup);
            const bool unchanged = found ? player && player->id == found->id &&
                                               player->credentialHash == found->credentialHash
                                         : !player;
            if (!unchanged) {
                // Leaves reply null, which sends the loop round once more or, after the second
                // turn, to the conflict error.
                return;
            }
            bool created = false;
            if (!player) {
                // Eight random bytes give a 16-character id, drawn again in the rare case that it
                // is taken.
                do {
                    fresh.id = Secrets::randomHex(8);
                    for (char& c : fresh.id) {
                        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
                    }
                } while (tx.player(fresh.id));
                tx.insertPlayer(fresh);
                player = fresh;
                created = true;
            }
            tx.setLastLogin(player->id, now);
            tx.deleteExpiredSessions(now);
            const std::string token = Secrets::randomHex(32);
            // Only the token's hash is stored; the token itself leaves in the reply. The lifetime
            // is in milliseconds, so 24 hours add 86,400,000.
            tx.insertSession(Secrets::sha256Hex(token), player->id, now + config_.sessionHours * 3'600'000LL);
            reply = {{"PlayerId", player->id}, {"SessionToken", token}, {"NewlyCreated", created}};
            // player was read before setLastLogin(), so this is the previous log-in; a new account
            // has none.
            if (player->lastLoginMillis) {
                reply["LastLoginTime"] = WireTime::format(*player->lastLoginMillis);
            }
        });
        if (!reply.is_null()) {
            return reply;
        }
    }
    throw ServiceError(409, "LoginConflict", "the account changed during the log-in; try again");
}

Service::Caller Service::caller(const std::string& token, std::int64_t now)
{
    if (token.empty()) {
        throw ServiceError(401, "NotLoggedIn", "this call needs the session token of a log-in");
    }
    // Tokens from login() are 64 characters long, so a much longer one is refused without hashing
    // it.
    if (token.size() > 256) {
        throw ServiceError(401, "NotLoggedIn", "the session token is unknown or expired");
    }
    Caller found{Secrets::sha256Hex(token), std::nullopt};
    const std::lock_guard lock(sessionsMutex_);
    const auto known = knownSessions_.find(found.tokenHash);
    // An entry past its expiry is passed over, which leaves playerId empty and sends
    // authenticate() to the storage.
    if (known != knownSessions_.end() && known->second.expiresMillis > now) {
        found.playerId = known->second.playerId;
    }
    return found;
}

std::string Service::authenticate(StorageTransaction& tx, const Caller& caller, std::int64_t now)
{
    if (caller.playerId) {
        return *caller.playerId;
    }
    const std::string& hash = caller.tokenHash;
    // A session found here was committed before its token was handed out, so a rollback of this
    // call cannot undo it.
    auto session = tx.session(hash, now);
    if (!session) {
        throw ServiceError(401, "NotLoggedIn", "the session token is unknown or expired");
    }
    // Taken after the storage lookup, so the mutex covers just the map work.
    const std::lock_guard lock(sessionsMutex_);
    if (knownSessions_.size() >= MaxKnownSessions) {
        // Expired entries go first; if the cache is still full, it is emptied altogether. Sessions
        // stay in the storage, so this costs their next calls one lookup.
        std::erase_if(knownSessions_, [now](const auto& entry) { return entry.second.expiresMillis <= now; });
        if (knownSessions_.size() >= MaxKnownSessions) {
            knownSessions_.clear();
        }
    }
    knownSessions_[hash] = *session;
    return session->playerId;
}

Service::Json Service::readOnlyData(StorageTransaction& tx, const Json& body, const std::string& playerId,
                                   std::int64_t now)
{
    const std::string other = JsonArgs::optionalText(body, "PlayerId", 64, playerId);
    // Reading oneself by id counts as own, just as an empty or absent PlayerId does.
    const bool own = other.empty() || other == playerId;
    const std::string id = own ? playerId : other;
    const auto player = tx.player(id);
    if (!player) {
        throw ServiceError(404, "PlayerNotFound", "no such player");
    }
    // Settled before members() is read, so the document shows the newest closed week's result.
    seasons_.settle(tx, id, now);
    Json data = Json::object();
    if (const auto document = Documents::assemble(tx.members(id), !own)) {
        data["UserInfo"] = {{"Value", *document}};
    }
    // The ban is shown to its own player and left out when someone else reads.
    if (own && player->chatBan) {
        data["ChatBan"] = {{"Value", *player->chatBan}};
    }
    return {{"Data", data}};
}

ServiceResponse Service::outsideCoupon(const ServiceRequest& request, std::int64_t now)
{
    // The HTTP status and error_code are separate: an unknown account is status 200 with code 404.
    const auto answer = [](int status, int code, const std::string& message) {
        const Json body = {{"result", 0}, {"error_code", code}, {"error_msg", message}, {"benefit", ""},
                           {"items", Json::array()}};
        return ServiceResponse{status, body.dump(-1, ' ', false, Json::error_handler_t::replace)};
    };
    const auto param = [&](const char* key) {
        const auto it = request.query.find(key);
        return it == request.query.end() ? std::string() : it->second;
    };
    const std::string key = param("key");
    // Without a configured key the route refuses every request. Otherwise a missing key parameter,
    // which param() returns as empty text, would match it.
    if (config_.couponAccessKey.empty() || !Secrets::sameText(key, config_.couponAccessKey)) {
        return answer(403, 403, "잘못된 접근입니다.");
    }
    const std::string code = param("coupon");
    const std::string id = param("id");
    ServiceResponse response;
    storage_.transact([&](StorageTransaction& tx) {
        if (id.empty() || id.size() > 64 || !tx.player(id)) {
            response = answer(200, 404, "존재하지 않는 계정입니다.");
            return;
        }
        // Codes that are empty or longer than 128 bytes skip the lookup and get the same answer as
        // an unknown coupon, as does a coupon of another kind.
        const auto coupon = code.empty() || code.size() > 128 ? std::nullopt : tx.coupon(code);
        if (!coupon || coupon->kind != "outside") {
            response = answer(200, 1, "존재하지 않는 쿠폰입니다.");
            return;
        }
        // Tested before the use limit, so a player who already redeemed the coupon is told that
        // even when it has run out.
        if (tx.couponUsedBy(code, id)) {
            response = answer(200, 2, "이미 사용한 쿠폰입니다.");
            return;
        }
        if (coupon->uses >= coupon->useLimit) {
            response = answer(200, 3, "쿠폰 사용 횟수가 모두 소진되었습니다.");
            return;
        }
        // The use is recorded in the same transaction that checked the limit and the earlier use,
        // so the three belong to one unit of work.
        tx.recordCouponUse(code, id, now);
        Json items = Json::array();
        const Json rewards = Json::parse(coupon->rewardsJson, nullptr, false);
        if (rewards.is_array()) {
            for (const Json& reward : rewards) {
                items.push_back({{"item_code", reward.value("Reward", "")}, {"item_count", reward.value("RewardAmount", 0.0)}});
            }
        }
        const Json body = {{"result", 1}, {"error_code", 0}, {"error_msg", ""}, {"benefit", coupon->benefit},
                           {"items", items}};
        response = {200, body.dump(-1, ' ', false, Json::error_handler_t::replace)};
    });
    return response;
}

}  // namespace server
