#include "services/Backend.h"

#include "engine/core/Files.h"
#include "engine/core/World.h"
#include "server/JsonArgs.h"
#include "server/ServiceConfig.h"
#include "services/BackendEmbeddedTransport.h"
#include "services/BackendHttpTransport.h"
#include "services/StoreStandIn.h"

namespace services {

namespace {

// The script error a server-side function answers for an argument of the wrong shape.
constexpr const char* InvalidArgumentError = "InvalidArgument";

// Statuses of a request the service will refuse however often it comes: malformed, unknown route or
// function, too large, wrong media type. Session and server errors may pass on a later try.
bool refusedForGood(int status)
{
    return status == 400 || status == 404 || status == 413 || status == 415;
}

std::string dumped(const Backend::Json& json)
{
    return json.dump(-1, ' ', false, Backend::Json::error_handler_t::replace);
}

std::unique_ptr<BackendTransport> transportFromSettings(engine::World& world, std::string& name)
{
    const engine::Settings& settings = world.settings();
    if (settings.getString("BackendTransport", "embedded") == "http") {
        name = "http";
        return std::make_unique<BackendHttpTransport>(settings.getString("BackendUrl", "http://127.0.0.1:8470"),
                                                      settings.getInt("BackendTimeoutSeconds", 10));
    }
    name = "embedded";
    server::ServiceConfig config;
    if (const auto text = world.resources().loadText("server/settings.json")) {
        std::string error;
        if (!config.readJson(*text, error)) {
            world.log().warning("back-end settings ignored: " + error);
        }
    }
    if (config.purchaseReceiptKey.empty()) {
        // The local store and the embedded back-end live on this machine and share its key.
        config.purchaseReceiptKey = StoreStandIn::receiptKey(world);
    }
    const std::string seed = world.resources().loadText("server/title_data.json").value_or("");
    return std::make_unique<BackendEmbeddedTransport>(Backend::embeddedDatabase(world), config, seed);
}

}  // namespace

Backend::Backend(engine::World& world) : engine::WorldSystem(world), alive_(std::make_shared<bool>(true))
{
    transport_ = transportFromSettings(world, transportName_);
    // A test setting: once the client saves (past the start-up, whose failures quit by design), a share
    // of the calls fails in transport, as on a bad network.
    if (const double share = world.settings().getDouble("BackendFaultShare", 0.0); share > 0.0) {
        laterFaultShare_ = share;
        world.log().warning("back-end: " + std::to_string(static_cast<int>(share * 100.0)) +
                            " % of the calls fail on purpose from the first save on (setting BackendFaultShare)");
    }
    worker_ = std::thread([this] { workerLoop(); });
}

Backend::Backend(engine::World& world, std::unique_ptr<BackendTransport> transport)
    : engine::WorldSystem(world), transport_(std::move(transport)), transportName_("custom"),
      alive_(std::make_shared<bool>(true))
{
    worker_ = std::thread([this] { workerLoop(); });
}

Backend::~Backend()
{
    *alive_ = false;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) {
        worker_.join();
    }
}

void Backend::logIn(const std::string& credential, bool createAccount, BackendCallback done)
{
    send("/Client/LoginWithCredential", {{"Credential", credential}, {"CreateAccount", createAccount}}, false, true,
         std::move(done));
}

std::filesystem::path Backend::embeddedDatabase(engine::World& world)
{
    std::filesystem::path database = world.dataFolder() / "backend" / "backend.sqlite3";
    const std::string chosen = world.settings().getString("BackendDatabase", "");
    if (!chosen.empty()) {
        if (engine::Files::isInside(world.dataFolder(), world.dataFolder() / chosen)) {
            database = world.dataFolder() / chosen;
        } else {
            world.log().warning("BackendDatabase must stay inside the data folder; the default is used");
        }
    }
    return database;
}

std::string Backend::sessionToken()
{
    const std::lock_guard lock(mutex_);
    return sessionToken_;
}

void Backend::forgetAllCredentials()
{
    {
        const std::lock_guard lock(mutex_);
        sessionToken_.clear();
    }
    loggedIn_ = false;
    playerId_.clear();
}

void Backend::getServerTime(BackendCallback done)
{
    send("/Client/GetTime", Json::object(), false, false, std::move(done));
}

void Backend::getTitleData(BackendCallback done)
{
    send("/Client/GetTitleData", Json::object(), false, false, std::move(done));
}

void Backend::executeFunction(const std::string& name, const Json& argument, BackendCallback done, bool recordEvent)
{
    executeFunctionText(name, argument.is_null() ? std::string() : dumped(argument), std::move(done), recordEvent);
}

void Backend::executeFunctionText(const std::string& name, std::string_view argumentText, BackendCallback done,
                                  bool recordEvent)
{
    // The argument (a whole section on a save) is written into the body text rather than copied
    // into a body document first.
    std::string body = dumped(Json{{"FunctionName", name}, {"RecordEvent", recordEvent}});
    if (!argumentText.empty()) {
        constexpr std::string_view Member = ",\"FunctionParameter\":";
        body.pop_back();
        // Sized once: the argument is most of the body, and a body grown twice copies it twice.
        body.reserve(body.size() + Member.size() + argumentText.size() + 1);
        body += Member;
        body += argumentText;
        body += '}';
    }
    if (laterFaultShare_ > 0.0 && name == "Set_UserInfo") {
        faults_.failShareOfCalls(laterFaultShare_,
                                 static_cast<std::uint32_t>(world().settings().getInt("BackendFaultSeed", 1)));
        laterFaultShare_ = 0.0;
    }
    sendText("/Client/ExecuteFunction", std::move(body), true, false, std::move(done));
}

void Backend::updateStatistic(const std::string& name, std::int32_t value, BackendCallback done)
{
    send("/Client/UpdateStatistic", {{"StatisticName", name}, {"Value", value}}, false, false, std::move(done));
}

void Backend::getLeaderboard(const std::string& name, std::int32_t start, std::int32_t maxCount,
                             BackendCallback done)
{
    send("/Client/GetLeaderboard", {{"StatisticName", name}, {"StartPosition", start}, {"MaxResultsCount", maxCount}},
         false, false, std::move(done));
}

void Backend::getLeaderboardAroundPlayer(const std::string& name, const std::string& playerId, std::int32_t maxCount,
                                         BackendCallback done)
{
    Json body = {{"StatisticName", name}, {"MaxResultsCount", maxCount}};
    if (!playerId.empty()) {
        body["PlayerId"] = playerId;
    }
    send("/Client/GetLeaderboardAroundPlayer", body, false, false, std::move(done));
}

void Backend::getUserReadOnlyData(const std::string& playerId, BackendCallback done)
{
    Json body = Json::object();
    if (!playerId.empty()) {
        body["PlayerId"] = playerId;
    }
    send("/Client/GetUserReadOnlyData", body, false, false, std::move(done));
}

void Backend::updateDisplayName(const std::string& displayName, BackendCallback done)
{
    send("/Client/UpdateDisplayName", {{"DisplayName", displayName}}, false, false, std::move(done));
}

void Backend::registerPushToken(const std::string& token, bool sendConfirmation, const std::string& message,
                                BackendCallback done)
{
    send("/Client/RegisterPushToken",
         {{"DeviceToken", token}, {"SendConfirmation", sendConfirmation}, {"ConfirmationMessage", message}}, false,
         false, std::move(done));
}

void Backend::send(std::string route, const Json& body, bool function, bool login, BackendCallback done)
{
    sendText(std::move(route), dumped(body), function, login, std::move(done));
}

void Backend::sendText(std::string route, std::string body, bool function, bool login, BackendCallback done)
{
    auto call = std::make_shared<Call>();
    call->route = std::move(route);
    call->body = std::move(body);
    call->function = function;
    call->login = login;
    call->fault = faults_.take(function);
    call->nowMillis = world().clock().wallUtcMilliseconds();
    call->due = world().clock().monotonicSeconds() + faults_.delaySeconds();
    call->sentFrame = world().clock().frameCount();
    call->done = std::move(done);
    {
        const std::lock_guard lock(mutex_);
        ++outstanding_;
        queue_.push_back(std::move(call));
    }
    wake_.notify_one();
}

// A call the worker has not taken yet is run here: handing it over to a sleeping thread and waking
// up again when it is done would cost more than the call.
void Backend::waitForTransport()
{
    std::unique_lock lock(mutex_);
    while (outstanding_ > 0 && !stopping_) {
        if (!performing_ && !queue_.empty()) {
            performNext(lock);
        } else {
            idle_.wait(lock);
        }
    }
}

void Backend::frameStarts()
{
    if (lockstep_) {
        waitForTransport();
    }
}

void Backend::workerLoop()
{
    transport_->prepare();
    std::unique_lock lock(mutex_);
    performing_ = false;
    idle_.notify_all();
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || (!performing_ && !queue_.empty()); });
        if (stopping_) {
            outstanding_ = 0;
            idle_.notify_all();
            return;
        }
        performNext(lock);
    }
}

// The transport takes one call at a time, whichever thread runs it; answers are posted in call order.
void Backend::performNext(std::unique_lock<std::mutex>& lock)
{
    std::shared_ptr<Call> call = std::move(queue_.front());
    queue_.pop_front();
    performing_ = true;
    lock.unlock();
    auto reply = std::make_shared<BackendReply>(perform(*call));
    postArrival(call, reply);
    lock.lock();
    performing_ = false;
    --outstanding_;
    idle_.notify_all();
    if (!queue_.empty()) {
        wake_.notify_one();
    }
}

BackendReply Backend::perform(Call& call)
{
    if (call.fault.transportFailure) {
        BackendReply reply;
        reply.report = call.fault.report;
        return reply;
    }
    if (call.fault.scriptError) {
        BackendReply reply;
        reply.outcome = BackendOutcome::ScriptError;
        reply.error = call.fault.error;
        reply.message = call.fault.message;
        return reply;
    }
    BackendWireRequest request;
    request.route = call.route;
    request.body = std::move(call.body);
    request.nowMillis = call.nowMillis;
    {
        const std::lock_guard lock(mutex_);
        request.sessionToken = sessionToken_;
    }
    BackendReply reply;
    try {
        reply = interpret(transport_->send(request), call.function);
    } catch (const std::exception& error) {
        reply = BackendReply{};
        reply.report = std::string("the back-end transport failed: ") + error.what();
    }
    if (call.login && reply.succeeded()) {
        // The token stays inside the client; the game sees the rest of the log-in result.
        const auto token = reply.result.find("SessionToken");
        if (token != reply.result.end() && token->is_string()) {
            const std::lock_guard lock(mutex_);
            sessionToken_ = token->get<std::string>();
        }
        reply.result.erase("SessionToken");
    }
    return reply;
}

// An answer the worker was quick enough to post within its call's own frame (a call made while the
// frame read its input) waits for the next frame, as a slower answer would.
void Backend::arrive(const std::shared_ptr<Call>& call, const std::shared_ptr<BackendReply>& reply)
{
    if (lockstep_ && world().clock().frameCount() <= call->sentFrame) {
        postArrival(call, reply);
        return;
    }
    deliver(call, reply);
}

// The answer runs on the game thread; a client destroyed before then is not called.
void Backend::postArrival(const std::shared_ptr<Call>& call, const std::shared_ptr<BackendReply>& reply)
{
    const std::shared_ptr<bool> alive = alive_;
    world().post([this, alive, call, reply] {
        if (*alive) {
            arrive(call, reply);
        }
    });
}

void Backend::deliver(const std::shared_ptr<Call>& call, const std::shared_ptr<BackendReply>& reply)
{
    const double now = world().clock().monotonicSeconds();
    if (now < call->due) {
        const std::shared_ptr<bool> alive = alive_;
        world().runAfter(nullptr, call->due - now, [this, alive, call, reply] {
            if (*alive) {
                call->due = 0.0;
                deliver(call, reply);
            }
        });
        return;
    }
    if (call->login && reply->succeeded()) {
        loggedIn_ = true;
        playerId_ = reply->result.value("PlayerId", "");
    }
    if (call->done) {
        call->done(*reply);
    }
}

BackendReply Backend::interpret(const BackendWireReply& wire, bool function)
{
    BackendReply reply;
    if (!wire.answered) {
        reply.report = wire.failure;
        return reply;
    }
    // A reply nesting absurdly deep would recurse that deep when read; no real answer does.
    Json body = server::JsonArgs::nestingWithin(wire.body, 64) ? Json::parse(wire.body, nullptr, false) : Json();
    if (body.is_discarded() || !body.is_object()) {
        reply.report = "the back-end answered HTTP " + std::to_string(wire.status) + " without a readable body";
        return reply;
    }
    if (wire.status != 200 || body.value("code", 0) != 200 || !body.contains("data")) {
        reply.outcome = refusedForGood(wire.status) ? BackendOutcome::Rejected : BackendOutcome::TransportFailure;
        reply.report = body.value("error", std::string("HttpError")) + " (HTTP " + std::to_string(wire.status) +
                       "): " + body.value("errorMessage", std::string("the back-end refused the call"));
        return reply;
    }
    Json& data = body["data"];
    if (function) {
        if (data.contains("Error") && data["Error"].is_object()) {
            reply.error = data["Error"].value("Error", "");
            reply.message = data["Error"].value("Message", "");
            // The service names an argument it cannot take this way; sending it again cannot help.
            const bool rejected = reply.error == InvalidArgumentError;
            reply.outcome = rejected ? BackendOutcome::Rejected : BackendOutcome::ScriptError;
            if (rejected) {
                reply.report = reply.error + ": " + reply.message;
            }
            return reply;
        }
        reply.outcome = BackendOutcome::Success;
        // The body is read no further: its parts are moved into the reply rather than copied.
        if (!data.is_object()) {
            reply.result = data.value("FunctionResult", Json());  // refuses a data that is no object
        } else if (const auto result = data.find("FunctionResult"); result != data.end()) {
            reply.result = std::move(*result);
        }
        return reply;
    }
    reply.outcome = BackendOutcome::Success;
    reply.result = std::move(data);
    return reply;
}

}  // namespace services
