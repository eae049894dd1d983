/*
 * Leads the player from sign-in to the loading of the account, then keeps the server clock, the
 * offline-time stamp and the regular saves going. Init starts a chain of callbacks: sign-in,
 * back-end login, server time, title data, version gate, and finally the account request. Each
 * step starts from the success of the one before, and a failure ends in a popup. The callbacks
 * hold a checked reference, since the component may be gone when a reply arrives. The clock is
 * shared through static accessors, and other code reaches the live sections the same way.
 */
#include "account/ServerInfo.h"

#include <cctype>
#include <cmath>

#include "account/AdManagerBase.h"
#include "account/ChatManagerBase.h"
#include "account/MainToSplash.h"
#include "account/RejoinReward.h"
#include "account/SC_ServerStatus.h"
#include "account/SC_Version.h"
#include "account/ServerSaveBase.h"
#include "account/WireDateTime.h"
#include "data/MyValue.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiSystem.h"
#include "framework/PopupManager.h"
#include "framework/Registered.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoUtil.h"
#include "framework/WorldStatic.h"
#include "services/Backend.h"
#include "services/GamesSignIn.h"
#include "services/LinkOpener.h"
#include "services/Services.h"

namespace {

using Json = nlohmann::ordered_json;

// The sign-in's own diagnostic lines are for developers' builds only.
#ifdef NDEBUG
constexpr bool SignInDebugLog = false;
#else
constexpr bool SignInDebugLog = true;
#endif

// Used both as the delay before the first run and as the interval, so nothing is saved by this
// timer right at start.
constexpr float CommonSavePeriod = 600.0f;
constexpr float RejoinPeriod = 60.0f;

/// A title-data value: JSON text (or, leniently, the JSON itself); null when absent or unreadable.
Json TitleValue(const Json& data, const char* key)
{
    // A lookup on JSON that is not an object also gives the end position, so odd title data counts
    // as an absent key.
    const auto found = data.find(key);
    if (found == data.end()) {
        return Json();
    }
    if (!found->is_string()) {
        return *found;
    }
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next line turns into null.
    Json parsed = Json::parse(found->get<std::string>(), nullptr, false);
    return parsed.is_discarded() ? Json() : parsed;
}

// A missing key, a value that is not a string and a parent that is not an object all give empty
// text, so callers need no checks of their own.
std::string Text(const Json& object, const char* key)
{
    const auto found = object.is_object() ? object.find(key) : object.end();
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

std::string Upper(std::string text)
{
    for (char& c : text) {
        // The cast to unsigned char is needed because toupper is undefined for negative values,
        // which a plain char may hold.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

/// The first "Version" entry for `version`, or none.
std::optional<SC_Version> FindVersion(const Json& list, const std::string& version)
{
    // Also catches the null that TitleValue gives for a missing list; the version gate then asks
    // for an update.
    if (!list.is_array()) {
        return std::nullopt;
    }
    for (const Json& entry : list) {
        // The match is on exact text, so an entry for "1.2" does not serve version "1.2.0".
        if (Text(entry, "Version") != version) {
            continue;
        }
        SC_Version found;
        found.Version = version;
        found.VersionStatus = Text(entry, "VersionStatus");
        // An unreadable limit date counts as passed: the player is asked to update.
        found.LimitDate = WireDateTime::Parse(Text(entry, "LimitDate")).value_or(engine::DateTime::MinValue);
        return found;
    }
    return std::nullopt;
}

void QuitNow()
{
    if (engine::World* world = engine::World::currentOrNull()) {
        world->quit();
    }
}

}  // namespace

// Creates the component on first use. The value from addComponent is ignored: Awake registers the
// object, and the reference taken above then leads to it.
ServerInfo* ServerInfo::Instance()
{
    engine::Ref<ServerInfo>& ref = Registered<ServerInfo>::ref();
    if (!ref) {
        engine::World& world = engine::World::current();
        engine::SceneObject& object = world.createObject("ServerInfo");
        // Keeps the object across scene changes, so the account and clock work outlive the scene
        // that first asked for them.
        world.dontDestroyOnLoad(object);
        object.addComponent<ServerInfo>();
    }
    return ref.get();
}

// Returns a reference that can be written: Check_Server sets the time from the back-end and Update
// moves it forward.
engine::DateTime& ServerInfo::ServerTime()
{
    static WorldStatic<engine::DateTime> clock;
    return clock.get();
}

// Raised once Check_Server has a real server time; WriteRejoinTime stores nothing before that.
bool& ServerInfo::ServerTimeSet()
{
    static WorldStatic<bool> set;
    return set.get();
}

services::Backend& ServerInfo::Backend()
{
    return services::Services::current().backend();
}

// Null until an account is loaded. The call goes through Instance, so it creates the component if
// there is none yet.
SC_UserInfo* ServerInfo::Account()
{
    return Instance()->m_UserInfo.get();
}

namespace {

// A section of the live account, or null while the account or the section is missing.
template <class T>
T* LiveSection(std::shared_ptr<T> SC_UserInfo::*section)
{
    SC_UserInfo* account = ServerInfo::Account();
    // The pointer does not own the section, so it should be fetched again and not kept while the
    // account may be replaced.
    return account != nullptr ? (account->*section).get() : nullptr;
}

}  // namespace

SC_Common* ServerInfo::Common()
{
    return LiveSection(&SC_UserInfo::Common);
}

SC_Mission* ServerInfo::Missions()
{
    return LiveSection(&SC_UserInfo::Missions);
}

SC_UserInfo::MailList* ServerInfo::Mail()
{
    return LiveSection(&SC_UserInfo::Mail);
}

SC_SeasonPass* ServerInfo::SeasonPass()
{
    return LiveSection(&SC_UserInfo::SeasonPass);
}

SC_Shop* ServerInfo::Shop()
{
    return LiveSection(&SC_UserInfo::Shop);
}

void ServerInfo::Awake()
{
    Registered<ServerInfo>::set(this);
    // The timers find these methods by name, so the text must match the names given to
    // invokeRepeating and cancelInvoke.
    addMethod("UpdateCommonData", &ServerInfo::UpdateCommonData);
    addMethod("UpdateRejoin", &ServerInfo::UpdateRejoin);
}

void ServerInfo::Update()
{
    // Carried in whole milliseconds without losing the remainder, so the clock keeps real time at
    // any frame rate.
    m_dClockRemainder += world().clock().unscaledDeltaTime();
    // A frame of 16.7 ms adds 16 ms and carries 0.7; the next one makes 17.4, adds 17 and carries
    // 0.4. Frames under a millisecond add nothing until enough has gathered.
    const double millis = std::floor(m_dClockRemainder * 1000.0);
    if (millis > 0.0) {
        ServerTime() = ServerTime().AddMilliseconds(millis);
        m_dClockRemainder -= millis / 1000.0;
    }
    // Play time uses the scaled delta and so stands still at time scale 0, while the server clock
    // above uses the unscaled one.
    if (m_UserInfo && m_UserInfo->Common) {
        m_UserInfo->Common->PlayTime += world().clock().deltaTime();
    }
}

void ServerInfo::OnApplicationPause(bool paused)
{
    engine::Clock& clock = world().clock();
    if (paused) {
        // The stamp and the save come first, while the application still runs. The stamp is
        // written directly, not through UpdateRejoin, which depends on the time scale.
        WriteRejoinTime();
        UpdateCommonData();
        clock.setTimeScale(0.0f);
        return;
    }
    // Restored before the login test, so that a resume on the sign-in screen does not leave the
    // game frozen.
    clock.setTimeScale(1.0f);
    if (!Backend().isLoggedIn() || !m_UserInfo) {
        return;
    }
    // Stops the periodic writer during the wait, or it could overwrite the pause stamp before the
    // reward has read it.
    cancelInvoke("UpdateRejoin");
    if (VoCoroutineSGT* scheduler = Single::Coroutine()) {
        scheduler->WaitTime(engine::Action<>(this, &ServerInfo::RejoinAfterResume), 1.0f, false);
    }
}

void ServerInfo::RejoinAfterResume()
{
    // The reward reads the stamp the pause wrote before the writer below replaces it.
    if (RejoinReward* reward = RejoinReward::Instance()) {
        reward->Set();
    }
    // A negative difference means the limit date passed while the game was running or paused.
    // VersionGate stored that date.
    if ((AppTime - ServerTime()).TotalSeconds() < 0.0) {
        Show_UpdateAppPopup();
    }
    StartUpdateReJoin();
}

void ServerInfo::Init()
{
    services::GamesSignIn& signIn = services::Services::of(world()).signIn();
    services::GamesSignInConfig config;
    // C2S_SocialLogin sends this code to the back-end as its credential, so it must be requested
    // before sign-in starts.
    config.requestServerAuthCode = true;
    config.forceRefresh = false;
    config.scopes = {"profile"};
    signIn.initialize(config);
    signIn.setDebugLog(SignInDebugLog);
    signIn.activate();
    // Set before FirstStep, whose success leads straight to the back-end login.
    Backend().setTitleId(world().settings().getString("BackendTitleId", ""));
    FirstStep();
    invokeRepeating("UpdateCommonData", CommonSavePeriod, CommonSavePeriod);
}

void ServerInfo::FirstStep()
{
    // The reply may come after the component is destroyed; this reference then tests false, where
    // a captured this would dangle.
    const engine::Ref<ServerInfo> self(this);
    services::Services::of(world()).signIn().authenticate([self](bool success, const std::string& message) {
        if (!self) {
            return;
        }
        if (success) {
            self->C2S_SocialLogin();
            return;
        }
        const std::string retry = self->world().system<engine::ui::UiSystem>().localize("ReLogin");
        self->world().log().error("GamesSignIn : " + message);
        // The first button runs FirstStep again, so the player can retry as often as needed; the
        // second has no action attached.
        PopupManager::Instance()->Open_Popup(PopupManager::PopupType::a01_TwoButton, message + "\n" + retry,
                                             engine::Action<>(self.get(), &ServerInfo::FirstStep), nullptr);
    });
}

void ServerInfo::C2S_SocialLogin()
{
    LogIn(services::Services::of(world()).signIn().serverAuthCode(), "소셜 로그인 실패\n\n");
}

// Uses the identifier from GetUUID in place of a sign-in code; everything after that is the same
// LogIn path with its own failure heading.
void ServerInfo::C2S_CustomLogin()
{
    LogIn(VoUtil::GetUUID(), "로그인 실패\n\n");
}

void ServerInfo::LogIn(const std::string& credential, const std::string& failureText)
{
    services::Backend& backend = Backend();
    // Clears an earlier session first, so that a repeated login does not run on top of old
    // credentials.
    if (backend.isLoggedIn()) {
        backend.forgetAllCredentials();
    }
    const engine::Ref<ServerInfo> self(this);
    backend.logIn(credential, true, [self, failureText](const services::BackendReply& reply) {
        if (!self) {
            return;
        }
        if (!reply.succeeded()) {
            self->QuitPopup(true, failureText + reply.report);
            return;
        }
        self->m_LoginInfo = reply.result;
        // The account request is only handed on as the continuation; it runs if the version gate
        // lets the player through.
        self->Check_Server(engine::Action<>(self.get(), &ServerInfo::Get_UserInfo));
    });
}

// The time is fetched before the title data because the version gate compares the limit date with
// the server clock.
void ServerInfo::Check_Server(engine::Action<> act)
{
    if (MainToSplash* splash = MainToSplash::Instance()) {
        splash->Set_Progress("정보를 가져오는 중입니다.");
    }
    const engine::Ref<ServerInfo> self(this);
    Get_ServerTime([self, act](const engine::DateTime& now) {
        if (!self) {
            return;
        }
        ServerTime() = now;
        ServerTimeSet() = true;
        // The leftover fraction belongs to the old clock and must not be added to the new time.
        self->m_dClockRemainder = 0.0;
        Backend().getTitleData([self, act](const services::BackendReply& reply) {
            if (!self) {
                return;
            }
            if (!reply.succeeded()) {
                self->QuitPopup(true, "서버 점검 체크 실패\n\n" + reply.report);
                return;
            }
            // Missing data is passed on as an empty object. The gate then finds no version entry
            // and shows the update popup.
            self->VersionGate(reply.result.value("Data", Json::object()), act);
        });
    });
}

void ServerInfo::Get_ServerTime(engine::Action<const engine::DateTime&> act)
{
    const engine::Ref<ServerInfo> self(this);
    Backend().getServerTime([self, act](const services::BackendReply& reply) {
        if (!self) {
            return;
        }
        const std::optional<engine::DateTime> time =
            reply.succeeded() ? WireDateTime::Parse(Text(reply.result, "Time")) : std::nullopt;
        // A failed request and an unreadable time both end here, so the callback only ever
        // receives a valid time. The message tells the two apart.
        if (!time) {
            self->QuitPopup(true, "시간 가져오기 실패\n\n" +
                                      (reply.succeeded() ? std::string("unreadable server time") : reply.report));
            return;
        }
        act(*time);
    });
}

// Decides whether the login goes on. The checks run in order: version entry, developer status,
// "check" status, limit date, server status. The continuation is called only when the server
// status is "0"; otherwise a popup ends the attempt.
void ServerInfo::VersionGate(const Json& titleData, const engine::Action<>& act)
{
    const Json statusJson = TitleValue(titleData, "ServerStatus");
    SC_ServerStatus status;
    // A missing status gives empty text, which is not "0" and therefore counts as maintenance.
    status.ServerStatus = Text(statusJson, "ServerStatus");
    status.Msg = Text(statusJson, "Msg");
    status.Msg_En = Text(statusJson, "Msg_En");
    status.AD = Text(statusJson, "AD");

    const Json tips = TitleValue(titleData, "ChatTip");
    if (tips.is_array()) {
        for (const Json& tip : tips) {
            ChatManagerBase::list_chattip().push_back(Text(tip, "Tip"));
        }
    }
    if (AdManagerBase* ads = AdManagerBase::Current()) {
        // Both names are upper-cased, so "a" in the title data matches "A" in the settings.
        ads->m_bFirstNetwork = Upper(status.AD) == Upper(world().settings().getString("AdFirstNetworkName", "A"));
    }

    // Captures the local status by reference, so it may be called only within this method and must
    // not be stored.
    const auto maintenance = [this, &status] { QuitPopup(true, status.Msg); };
    const std::optional<SC_Version> version =
        FindVersion(TitleValue(titleData, "Version"), world().device().appVersion());
    if (!version) {
        world().log().error("Version : no entry for " + world().device().appVersion());
        Show_UpdateAppPopup();
        return;
    }
    if (version->VersionStatus == "dev") {
        // A developers' build has no limit date; left unset, every resume would ask for an update.
        AppTime = engine::DateTime::MaxValue;
        PopupManager::Instance()->Open_Popup(PopupManager::PopupType::a01_TwoButton,
                                             "지금은 데브서버가 없습니다.\n서버 설정을 다시해주세요.", nullptr, nullptr);
        // The notice above does not block: with status "0" the login continues behind it.
        if (status.ServerStatus == "0") {
            act();
        } else {
            maintenance();
        }
        return;
    }
    // Blocks this version whatever the server status says, and leaves AppTime as it was.
    if (version->VersionStatus == "check") {
        maintenance();
        return;
    }
    // Stored before the test because RejoinAfterResume repeats the comparison on later resumes.
    AppTime = version->LimitDate;
    // Only a date strictly in the past blocks; a difference of exactly 0 still passes.
    if ((AppTime - ServerTime()).TotalSeconds() < 0.0) {
        Show_UpdateAppPopup();
        return;
    }
    if (status.ServerStatus == "0") {
        act();
    } else {
        maintenance();
    }
}

void ServerInfo::Show_UpdateAppPopup()
{
    const std::string text = world().system<engine::ui::UiSystem>().localize("NeedUpdateApp");
    world().log().error("Version : " + text);
    // Captures nothing and looks the world up when the button is pressed, so it does not depend on
    // this component still existing.
    const auto openStore = [] {
        engine::World& world = engine::World::current();
        const std::string link = world.settings().getString("StoreLink", "store://details?id=");
        // The store link is the configured prefix followed by the application's identifier.
        services::Services::of(world).links().openUrl(link + world.device().identifier());
    };
    PopupManager::Instance()->Open_Popup(PopupManager::PopupType::a01_TwoButton, text, openStore, &QuitNow);
}

void ServerInfo::UpdateCommonData()
{
    // Marked on every run because play time grows without marking the section itself, so there may
    // be no other mark.
    ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
    ServerSaveBase::Send_ServerSave();
}

void ServerInfo::UpdateRejoin()
{
    // At time scale 0 the stamp is left alone, which keeps the one written on pause.
    if (world().clock().timeScale() > 0.0f) {
        WriteRejoinTime();
    }
}

void ServerInfo::WriteRejoinTime()
{
    // Before the first server-time reply the clock counts from the zero date; a stamp from it would
    // pay a full offline reward.
    if (ServerTimeSet()) {
        VoUtil::Set_Encrypt(MyValue::Rejoin_Time, WireDateTime::Format(ServerTime()));
    }
}

void ServerInfo::StartUpdateReJoin()
{
    // In place of a running repetition: there is never more than one offline-time writer.
    cancelInvoke("UpdateRejoin");
    // Writes at once, since the repetition below first fires after a full period and would leave
    // an old stamp until then.
    UpdateRejoin();
    invokeRepeating("UpdateRejoin", RejoinPeriod, RejoinPeriod);
}

// Both actions quit, so whichever button is shown or pressed, the player cannot continue past the
// failure. The message is logged first, so it is kept even if the game closes.
void ServerInfo::QuitPopup(bool twoButtons, const std::string& message)
{
    world().log().error(message);
    PopupManager::Instance()->Open_Popup(
        twoButtons ? PopupManager::PopupType::a01_TwoButton : PopupManager::PopupType::a02_OneButton, message,
        &QuitNow, &QuitNow);
}
