// The start-up road: sign-in, back-end log-in, server time and title data, the version gate, the
// account download and the splash's touch-to-start; the server clock, pause and resume.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AccountTestSupport.h"
#include "account/ChatManagerBase.h"
#include "account/MainToSplash.h"
#include "account/WireDateTime.h"
#include "data/MyValue.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"
#include "framework/PopupManager.h"
#include "framework/VoUtil.h"
#include "services/GamesSignInStandIn.h"
#include "tests/services/BackendFrames.h"

namespace {

using accounttest::AccountTest;
using accounttest::RecordedBackend;
using accounttest::RecordingTransport;
using Json = nlohmann::ordered_json;

// The routes for which the tests script answers or look up sent bodies. They must match the paths
// the client calls, or a scripted answer is never used.
constexpr const char* TimeRoute = "/Client/GetTime";
constexpr const char* TitleRoute = "/Client/GetTitleData";
constexpr const char* LoginRoute = "/Client/LoginWithCredential";
constexpr const char* FunctionRoute = "/Client/ExecuteFunction";
const engine::DateTime ServerNow{2024, 5, 6, 7, 8, 9, 0};

/// Title data with one version entry list and a server status.
Json TitleData(const Json& versions, const std::string& status = "0")
{
    // The values of title data are JSON documents stored as text, so each one is dumped on its own
    // before it goes into the outer reply.
    const Json serverStatus = {{"ServerStatus", status}, {"Msg", "점검 중"}, {"Msg_En", "maintenance"}, {"AD", ""}};
    const Json tips = Json::array({{{"Tip", "tip one"}}, {{"Tip", "tip two"}}});
    return {{"Data", {{"ServerStatus", serverStatus.dump()}, {"ChatTip", tips.dump()}, {"Version", versions.dump()}}}};
}

// The limit goes through WireDateTime like the server time in the reply, so the gate compares two
// values that were written the same way.
Json Version(const std::string& version, const std::string& status, const engine::DateTime& limit)
{
    return {{"Version", version}, {"VersionStatus", status}, {"LimitDate", WireDateTime::Format(limit)}};
}

class LoginRoadTest : public AccountTest {
protected:
    // Scripts a road that is open from end to end: a live entry for this app version with 30 days
    // left, no maintenance, and a stored account. A test then replaces only the answer it wants to
    // differ.
    LoginRoadTest()
    {
        transport().AnswerRoute(TimeRoute, {200, {{"Time", WireDateTime::Format(ServerNow)}}});
        transport().AnswerRoute(TitleRoute, {200, TitleData(Json::array({Version(App(), "live", ServerNow.AddDays(30))}))});
        transport().AnswerRoute(FunctionRoute, {200, {{"FunctionResult", StoredAccountReply()}}});
    }

    /// The download of a player with a stored (empty) document; a section save takes it as success too.
    static Json StoredAccountReply()
    {
        return {{"GetUserReadOnlyData", {{"UserInfo", {{"Value", "{}"}}}}},
                {"CurPvPVersion", 1},
                {"CurSeaonPass", 1},
                {"SeasonPassEnd", WireDateTime::Format(ServerNow.AddDays(10))},
                {"Saved", true}};
    }

    RecordingTransport& transport() { return backend->transport(); }
    std::string App() { return world().device().appVersion(); }
    /// Lets every call made so far be answered and delivered, `frames` times.
    void Run(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            Answer();
        }
    }
    // Counts the requests for the account. A download is the visible sign that the gate let the
    // player through.
    std::size_t Downloads() { return transport().FunctionArguments("Get_UserInfo").size(); }
    /// The popup's text while it is shown, else "".
    std::string Popup()
    {
        PopupManager* popup = PopupManager::Instance();
        return popup->gameObject().activeSelf() ? popup->label_msg->text() : std::string();
    }

    // Optional: a test that restarts the world lets this go first, as it belongs to the first world.
    std::optional<RecordedBackend> backend{std::in_place, world()};
};

TEST_F(LoginRoadTest, TheVersionGate)
{
    const engine::DateTime at = ServerNow;
    // AppTime shows how far the gate came: it keeps MinValue for a missing entry and for "check",
    // becomes MaxValue for "dev", and otherwise takes the entry's limit, even when that limit or
    // maintenance then refuses the player.
    struct Case {
        const char* name;
        Json versions;
        std::string status;
        bool downloads;
        std::string popup;
        engine::DateTime appTime;
    };
    // This text does not stop a dev build: in the open case the popup shows and the download still
    // goes out.
    const std::string dev = "지금은 데브서버가 없습니다.\n서버 설정을 다시해주세요.";
    // The limit itself still counts as valid: a limit equal to the server time downloads, one
    // second less asks for an update. Where two entries carry the same version, the later live one
    // must not rescue the player from the first.
    const Case cases[] = {
        {"no entry for this version", Json::array({Version("0.0.1", "live", at.AddDays(1))}), "0", false,
         "NeedUpdateApp", engine::DateTime::MinValue},
        {"dev, open", Json::array({Version(App(), "dev", at.AddDays(-9))}), "0", true, dev, engine::DateTime::MaxValue},
        {"dev, maintenance", Json::array({Version(App(), "dev", at)}), "1", false, "점검 중", engine::DateTime::MaxValue},
        {"check", Json::array({Version(App(), "check", at.AddDays(1))}), "0", false, "점검 중", engine::DateTime::MinValue},
        {"limit equal to the server time", Json::array({Version(App(), "live", at)}), "0", true, "", at},
        {"limit one second before", Json::array({Version(App(), "live", at.AddSeconds(-1))}), "0", false,
         "NeedUpdateApp", at.AddSeconds(-1)},
        {"open, maintenance", Json::array({Version(App(), "live", at.AddDays(1))}), "1", false, "점검 중", at.AddDays(1)},
        {"the first of two entries decides", Json::array({Version(App(), "check", at), Version(App(), "live", at)}), "0",
         false, "점검 중", engine::DateTime::MinValue},
    };
    // Frames of a microsecond: the server clock stays on the reply's time while the gate runs.
    world().clock().setFrameLength(1e-6);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerInfo* server = ServerInfo::Instance();
        // All cases share one world, so AppTime and the popup are put back first. Otherwise a case
        // that sets neither would be judged by what the previous one left.
        server->AppTime = engine::DateTime::MinValue;
        PopupManager::Instance()->Close_Popup();
        transport().AnswerRoute(TitleRoute, {200, TitleData(c.versions, c.status)});
        // The transport keeps every request it has seen, so a case is measured by the difference
        // and not by the total.
        const std::size_t before = Downloads();
        // The account download is passed in as the step that follows the gate, so it runs only if
        // the gate opens.
        server->Check_Server(engine::Action<>(server, &ServerInfo::Get_UserInfo));
        Run(3);
        EXPECT_EQ(ServerInfo::ServerTime(), at);
        EXPECT_EQ(Downloads() - before, c.downloads ? 1u : 0u);
        EXPECT_EQ(Popup(), c.popup);
        EXPECT_EQ(server->AppTime, c.appTime);
    }
}

TEST_F(LoginRoadTest, EveryFailureOnTheRoadShowsItsTextAndBothButtonsQuit)
{
    struct Case {
        const char* route;
        const char* text;
        bool ok;  // tap OK, else cancel
    };
    // Each of the four failures stops the road at a later step than the one before, and the
    // buttons alternate so that OK and cancel are both tried twice.
    const Case cases[] = {
        {LoginRoute, "소셜 로그인 실패\n\n", true},
        {TimeRoute, "시간 가져오기 실패\n\n", false},
        {TitleRoute, "서버 점검 체크 실패\n\n", true},
        {"/Client/ExecuteFunction", "유저 정보 획득 실패\n\n", false},
    };
    // The fixture's back-end is tied to the world that the first restart destroys, so it has to go
    // before that.
    backend.reset();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        restartWorld();
        // Every case gets its own world and recorder, since the quit request and the popup of one
        // failure would spoil the next case.
        RecordedBackend local(world());
        local.transport().AnswerRoute(TimeRoute, {200, {{"Time", WireDateTime::Format(ServerNow)}}});
        local.transport().AnswerRoute(TitleRoute,
                                      {200, TitleData(Json::array({Version(App(), "live", ServerNow.AddDays(1))}))});
        // Set after the good answers so that it takes the place of the one for the same route,
        // which leaves the steps before it working.
        local.transport().AnswerRoute(c.route, {503, Json()});
        ServerInfo::Instance()->Init();
        // The loop ends as soon as a text shows. The limit of 60 rounds lets a failure without a
        // popup end in the checks below.
        for (int i = 0; i < 60 && Popup().empty(); ++i) {
            services::testing::AnswerFrames(world());
        }
        // Searching backwards from position 0 can match only at the start, so this tests a prefix.
        // The back-end's own error follows it, which the next check looks for.
        EXPECT_EQ(Popup().rfind(c.text, 0), 0u) << Popup();
        EXPECT_NE(Popup().find("HTTP 503"), std::string::npos) << Popup();
        PopupManager* popup = PopupManager::Instance();
        (c.ok ? popup->btn_ok : popup->btn_no)->click();
        EXPECT_TRUE(world().quitRequested());
        EXPECT_FALSE(ServerInfo::Instance()->GetUserInfoComplete);
    }
}

TEST_F(LoginRoadTest, AFailedSignInOffersARetryWithoutLimit)
{
    // This test makes the sign-in itself fail, a step before the back-end log-in, so no log-in
    // request may be sent while the failure lasts.
    services::GamesSignInStandIn& signIn = services::Services::of(world()).signInStandIn();
    signIn.setFailure("no games account");
    ServerInfo::Instance()->Init();
    // Init makes the first attempt and the first two taps on OK make two more, all failing. The
    // failure is lifted just before the third tap, so the fourth attempt succeeds.
    for (int attempt = 0; attempt < 3; ++attempt) {
        stepSeconds(0.3);
        EXPECT_EQ(Popup(), "no games account\nReLogin");
        EXPECT_TRUE(transport().Bodies(LoginRoute).empty());
        if (attempt == 2) {
            signIn.setFailure(std::nullopt);
        }
        PopupManager::Instance()->btn_ok->click();
    }
    stepSeconds(0.3);
    // The log-in pass saves the sections the upkeep created, 0.2 s apart.
    AnswerUntil([] { return ServerInfo::Instance()->GetUserInfoComplete; }, 400);
    EXPECT_FALSE(world().quitRequested());
    // Exactly one log-in and one download, so the failed attempts left nothing behind that would
    // run the road again.
    EXPECT_EQ(transport().Bodies(LoginRoute).size(), 1u);
    EXPECT_EQ(Downloads(), 1u);
    EXPECT_TRUE(ServerInfo::Instance()->GetUserInfoComplete);
    // The tips went to the chat; the credential went to the back-end and to no log line.
    EXPECT_EQ(ChatManagerBase::list_chattip(), (std::vector<std::string>{"tip one", "tip two"}));
    const std::string code = services::Services::of(world()).signIn().serverAuthCode();
    EXPECT_EQ(transport().Bodies(LoginRoute)[0]["Credential"], code);
    // Every log line is searched for the code, because it is a secret that must not be written out
    // at any level.
    for (const auto& line : world().log().lines()) {
        EXPECT_EQ(line.text.find(code), std::string::npos) << line.text;
    }
}

TEST_F(LoginRoadTest, TheServerClockRunsOnUnscaledTimeAndPlayTimeOnScaledTime)
{
    ServerInfo::ServerTime() = ServerNow;
    Account().Common->PlayTime = 10.0;
    // Full speed, half speed and a stopped game. The server clock must gain 10 s in each, while
    // play time gains 10, 5 and 0 s.
    for (const float scale : {1.0f, 0.5f, 0.0f}) {
        SCOPED_TRACE(scale);
        setTimeScale(scale);
        const engine::DateTime before = ServerInfo::ServerTime();
        const double played = Common().PlayTime;
        stepFrames(600);
        // Ticks are compared exactly: 600 separate frames must add up to 10 seconds without any
        // rounding left over. Play time is a sum of floating-point steps, so it gets a tolerance
        // instead.
        EXPECT_EQ((ServerInfo::ServerTime() - before).Ticks(), engine::TimeSpan::FromSeconds(10).Ticks());
        EXPECT_NEAR(Common().PlayTime - played, 10.0 * scale, 1e-3);
    }
}

TEST_F(LoginRoadTest, PauseStampsSaveTimeOnlyOnceTheServerClockIsSet)
{
    // Asking for the instance creates the object, which has to exist before the pause in order to
    // hear of it.
    ServerInfo::Instance();
    // The server clock has not been set yet, so this pause may stop the time scale but must not
    // write a time that would later be read as the moment of leaving.
    world().setPaused(true);
    EXPECT_EQ(VoUtil::Get_Decrypt(MyValue::Rejoin_Time), "");
    EXPECT_EQ(world().clock().timeScale(), 0.0f);
    world().setPaused(false);
    // A resume before the log-in only restores the time scale.
    EXPECT_EQ(world().clock().timeScale(), 1.0f);

    // A null action ends the road after the gate: the server clock gets set, but no account is
    // downloaded.
    ServerInfo::Instance()->Check_Server(nullptr);
    Run(3);
    ASSERT_TRUE(ServerInfo::ServerTimeSet());
    world().setPaused(true);
    const auto written = WireDateTime::Parse(VoUtil::Get_Decrypt(MyValue::Rejoin_Time));
    ASSERT_TRUE(written.has_value());
    // Exact equality is possible because no frame runs between the pause and this check, so the
    // clock has not moved.
    EXPECT_EQ(*written, ServerInfo::ServerTime());
}

TEST_F(LoginRoadTest, PauseAndResumeCyclesLeaveOneOfflineTimeWriter)
{
    backend->client().logIn("credential-of-sixteen", true, nullptr);
    ServerInfo::Instance()->Check_Server(nullptr);
    Run(3);
    Account();
    // Pauses, resumes and then waits a little over a second, long enough for the writer that the
    // resume starts to be under way.
    const auto cycle = [this] {
        world().setPaused(true);
        world().setPaused(false);
        stepSeconds(1.1);
    };
    cycle();                                   // a writer from about 1 s on
    stepSeconds(19.0);
    ServerInfo::Instance()->StartUpdateReJoin();  // the in-game driver's own start, in place of it
    cycle();                                   // and a writer from about 21 s on, in place of both
    // The pauses stamped this value themselves. Emptying it at about 21 s means that any later
    // text can come only from a writer.
    VoUtil::Set_Encrypt(MyValue::Rejoin_Time, "");
    // This ends at about 66 s. The writer from the first cycle would have written at 1 + 60 = 61
    // s, so an empty value shows that it was stopped.
    stepSeconds(45.0);                         // past 61 s: no earlier writer is left
    EXPECT_EQ(VoUtil::Get_Decrypt(MyValue::Rejoin_Time), "");
    // This ends at about 82 s, past 21 + 60 = 81 s, when the writer of the last cycle is due. It
    // shows that replacing the older writers did not stop the new one as well.
    stepSeconds(16.0);                         // past 81 s: the one writer writes
    EXPECT_NE(VoUtil::Get_Decrypt(MyValue::Rejoin_Time), "");
}

TEST_F(LoginRoadTest, TheCommonSaveFiresOncePerPeriod)
{
    Account();
    // Taken before Init, because the time spent on the log-in is part of the first period.
    const double start = world().clock().time();
    ServerInfo::Instance()->Init();
    stepSeconds(0.3);
    ASSERT_TRUE(AnswerUntil([] { return ServerInfo::Instance()->GetUserInfoComplete; }, 400));
    // Long frames keep the test quick: 600 s take 2400 steps of a quarter of a second.
    world().clock().setFrameLength(0.25);
    // Section saves share one function, so they are told apart by DataType, where 1 is the common
    // section.
    const auto commonSaves = [this] {
        std::size_t count = 0;
        for (const Json& argument : transport().FunctionArguments("Set_UserInfo")) {
            count += argument["DataType"] == 1 ? 1 : 0;
        }
        return count;
    };
    // The log-in pass saved what the upkeep changed; the period counts from the start.
    const std::size_t atLogin = commonSaves();
    // Subtracts the time the log-in already used, so the clock stops at 599 s after the start, one
    // second short of the period.
    stepSeconds(599.0 - (world().clock().time() - start));
    // One answered round lets a save that was just requested reach the transport before it is
    // counted.
    Run(1);
    EXPECT_EQ(commonSaves() - atLogin, 0u);
    // The clock is now at about 601 s, so the first periodic save has just fallen due.
    stepSeconds(2.0);
    Run(1);
    EXPECT_EQ(commonSaves() - atLogin, 1u);
    // One whole period later, at about 1201 s, exactly one more save is expected, which shows that
    // the timer repeats and does not fire twice.
    stepSeconds(600.0);
    Run(1);
    EXPECT_EQ(commonSaves() - atLogin, 2u);
}

class SplashTest : public AccountTest {
protected:
    // No recorder is set up here, so the splash runs on the default back-end. The game scene is
    // replaced by a counter, which makes leaving the splash visible without loading the game.
    SplashTest()
    {
        MainToSplash::RegisterScene(world());
        world().registerScene("InGame", [this](engine::Scene&) { ++inGameLoads; });
    }

    /// Runs the splash until the touch-to-start layer shows; the frames it took, or -1.
    int RunToTouch(int maxFrames = 2000)
    {
        world().loadScene(MainToSplash::SceneName);
        for (int frame = 0; frame < maxFrames; ++frame) {
            // The splash may not exist yet in the first rounds, hence the null check. The state is
            // read before each step, so the frame number returned is the count of frames already
            // run.
            if (MainToSplash::Instance() != nullptr && MainToSplash::Instance()->TouchToStartShown()) {
                return frame;
            }
            services::testing::AnswerFrames(world());
        }
        return -1;
    }
    std::vector<std::string> SplashLines()
    {
        std::vector<std::string> lines;
        for (const auto& line : logLines(engine::LogKind::Log)) {
            // Keeps only lines that begin with the splash's own prefix, so other messages in the
            // log cannot disturb the comparison.
            if (line.rfind("Splash: ", 0) == 0) {
                lines.push_back(line);
            }
        }
        return lines;
    }

    int inGameLoads = 0;
};

TEST_F(SplashTest, AFreshMachineReachesTouchToStartAgainstTheEmbeddedBackEnd)
{
    const int frames = RunToTouch();
    ASSERT_GE(frames, 0) << (errorLines().empty() ? "" : errorLines().back());
    EXPECT_GE(world().clock().time(), 3.0);  // 2 s of logo, then 1 s of fading
    // The whole list is compared, so a message that is repeated, missing or out of order fails as
    // well.
    EXPECT_EQ(SplashLines(), (std::vector<std::string>{"Splash: 로그인 중입니다.", "Splash: 정보를 가져오는 중입니다.",
                                                       "Splash: touch to start"}));
    EXPECT_TRUE(errorLines().empty()) << errorLines().front();
    EXPECT_EQ(services::Services::of(world()).backend().transportName(), "embedded");
    EXPECT_NE(world().find("Tables"), nullptr);
    EXPECT_NE(world().find("BackKeyManager"), nullptr);
    EXPECT_EQ(VoUtil::Width(), world().device().screenWidth());
    EXPECT_TRUE(world().device().keepAwake());

    // The touch layer's text comes from the text table and draws at full strength.
    stepFrames(1);
    engine::SceneObject* touchLabel = world().find("Label_Touch");
    // A missing label must stop the test here, since the next line uses the pointer.
    ASSERT_NE(touchLabel, nullptr);
    EXPECT_EQ(touchLabel->getComponent<engine::ui::Label>()->text(), "Touch the screen to start.");
    // Finding the label in the scene does not prove that it is visible. The flag is set only if
    // the label is really among the drawn items, because the loop would pass silently without it.
    bool drawn = false;
    for (const engine::ui::DrawItem& item : world().system<engine::ui::UiSystem>().drawList()) {
        if (&item.widget->gameObject() == touchLabel) {
            drawn = true;
            // Full opacity means that nothing of the earlier fade still dims the text.
            EXPECT_FLOAT_EQ(item.color.a, 1.0f);
        }
    }
    EXPECT_TRUE(drawn);

    MainToSplash::Instance()->OnClick_Screen();
    // The second tap comes before any frame has run. It must be ignored, or the game scene would
    // be loaded twice and the count would be 2.
    MainToSplash::Instance()->OnClick_Screen();
    stepFrames(3);
    EXPECT_EQ(inGameLoads, 1);
}

}  // namespace
