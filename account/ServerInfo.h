#pragma once
// The back-end service object: platform sign-in and back-end log-in, the server clock and the version
// gate, the live account, the save queue with its one call wrapper, and the statistics and
// leaderboard calls. It is the only code that talks to services::Backend.
//
// Split over ServerInfo.cpp (instance, clock, pause and resume, the log-in road),
// ServerInfo_Save.cpp (the save pass and the section save), ServerInfo_Stats.cpp (statistics,
// leaderboards, other players), ServerInfo_Read.cpp (the account download's reply) and
// ServerInfo_Review.cpp (the review prompt and custom events), ServerInfo_Mail.cpp (mail, coupons,
// the duel season reward, season-pass data, the display name) and ServerInfo_Upkeep*.cpp (the login-time
// upkeep).

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "account/LeaderboardEntry.h"
#include "account/SC_UserInfo.h"
#include "account/SC_UserInfo_ServerRead.h"
#include "account/eServerSave.h"
#include "data/PlayerData.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "engine/core/Routine.h"

namespace services {
class Backend;
struct BackendReply;
}  // namespace services

/// The single back-end service object; one component on an object that survives scene loads.
/// Everything runs on the main thread; back-end answers arrive in later frames.
class ServerInfo : public engine::Component {
public:
    /// Transport retries of one section save before the quitting popup.
    static constexpr int SaveRetryBudget = 15;
    /// Statistics-post failures allowed in a row over all posts.
    static constexpr int LeaderBoardBudget = 15;
    /// Retries of one read around the player.
    static constexpr int RankAroundBudget = 10;

    /// One section save in flight. Its retry state is its own, so two saves of the same section (a
    /// draw chain and the queue) never share a budget or a stamp.
    struct SaveRequest {
        eServerSave section = eServerSave::None;
        /// {DataType, Data, Revision}; every retry sends this same argument.
        nlohmann::ordered_json Parameter;
        /// Transport failures still allowed before the quitting popup.
        int iCount = SaveRetryBudget;
        /// Common saves: the SendCommonTime this save carries, written to the device on success.
        std::optional<engine::DateTime> commonStamp;
        /// Runs once the back-end has accepted the save.
        engine::Action<> act;
        /// Runs when the back-end refused the section for good (it is not sent again).
        engine::Action<const std::string&> rejected;
    };

    /// Section-save calls sent (first tries and retries), retries scheduled and saves accepted in this
    /// run, for the run's log.
    int m_iSaveCalls = 0;
    int m_iSaveRetries = 0;
    int m_iSavesAccepted = 0;
    /// Section saves sent and not yet accepted, refused or given up, and save passes not yet ended.
    int m_iSavesInFlight = 0;
    int m_iSavePassesRunning = 0;
    /// True when no save is on its way, no save pass runs and no section differs from its last
    /// accepted save (a section marked again without a change does not count).
    bool SavesSettled() const;
    /// True when Common or a pending section differs from what its last accepted save carried.
    bool HasUnsavedChanges() const;
    /// Sends at once, each on its own, every section of HasUnsavedChanges, and empties the pending set:
    /// the last saves before the program ends, which a save pass (one section after another, held while
    /// the time scale is 0) would not finish.
    void SaveChangedNow();

    /// Common and the pending sections whose text differs from their last accepted save.
    std::vector<eServerSave> ChangedSections() const;
    /// Each section's text as its last accepted save carried it (Common without its send stamp), by
    /// save number.
    std::array<std::string, 13> m_arrSavedText;

    /// The back-end log-in result {"PlayerId", "NewlyCreated", "LastLoginTime" (absent on the first)}.
    nlohmann::ordered_json m_LoginInfo;
    /// The live account; null until the account download has produced it.
    std::shared_ptr<SC_UserInfo> m_UserInfo;
    /// The other player's account document that the duel matching or a profile view read last.
    std::shared_ptr<SC_UserInfo_ServerRead> m_EnemyUserInfo;
    /// Set by the end of every save pass; the splash waits for it.
    bool GetUserInfoComplete = false;
    /// The limit date of the running version (the zero date until the version gate sets it; the
    /// latest date for a "dev" version, which has none).
    engine::DateTime AppTime;
    /// Chatting is forbidden to this player.
    bool ChatBan = false;
    /// Statistics-post failures left, shared by all posts; a successful post restores it.
    int iLeaderBoardCount = LeaderBoardBudget;
    /// Failures left for the read around the player in progress.
    int iPvPCount = RankAroundBudget;
    /// A season-pass season request is in flight (Get_NewSeasonPassData sends one at a time).
    bool newseasonpass = false;
    /// The current season-pass season and its end, from the account download or the last season request.
    int SeasonPassSeason = 0;
    engine::DateTime SeasonPassEnd;
    /// The stored success action of a flush; run and emptied by the end of the next pass.
    engine::Action<> actionSuccess;
    /// The section whose save was started last.
    eServerSave eCurrentSave = eServerSave::None;

    /// The service object of the current world, created on first use.
    static ServerInfo* Instance();
    /// The server clock, kept per world; the zero date until the first server-time reply.
    static engine::DateTime& ServerTime();
    /// True once a server-time reply has set the server clock.
    static bool& ServerTimeSet();
    /// The back-end client of the current world (the transport the settings choose).
    static services::Backend& Backend();
    /// The live account of the current world, or null before the download.
    static SC_UserInfo* Account();
    /// A section of the live account, or null while the account or that section is missing.
    static SC_Common* Common();
    static SC_Mission* Missions();
    static SC_UserInfo::MailList* Mail();
    static SC_SeasonPass* SeasonPass();
    static SC_Shop* Shop();

    void Awake() override;
    /// Advances the server clock by the unscaled frame time and the play time by the scaled one.
    void Update() override;
    /// Pause: "Save_Time", Common flushed, time scale 0. Resume: time scale 1, offline-time writer
    /// restarted 1 s later (with the offline reward and the update check).
    void OnApplicationPause(bool paused) override;
    /// Quit: "Rejoin_Time" written and the changed sections sent at once (SaveChangedNow); nothing when
    /// nothing changed since the last accepted saves. The caller waits for the transport before it exits.
    void OnApplicationQuit() override;

    // --- start-up and log-in ---
    /// Sets the sign-in and the back-end client up, starts the log-in (FirstStep) and the Common
    /// save every 600 s of game time.
    void Init();
    /// Platform sign-in; success goes on to C2S_SocialLogin, failure offers a retry without limit.
    void FirstStep();
    /// Back-end log-in with the sign-in's server auth code (the account is made on first use).
    void C2S_SocialLogin();
    /// Back-end log-in with the device's unique identifier; not on the start-up road.
    void C2S_CustomLogin();
    /// Server time, title data and the version gate; runs `act` when the game may go on.
    void Check_Server(engine::Action<> act);
    /// Reads the server time and hands it to `act`; a failure shows the quitting popup.
    void Get_ServerTime(engine::Action<const engine::DateTime&> act);
    /// Runs the server-side function "Get_UserInfo"; the reply goes to the account reader.
    void Get_UserInfo();
    /// The update popup: OK opens the store page, the other buttons quit.
    void Show_UpdateAppPopup();
    /// Marks Common and flushes the pending sections.
    void UpdateCommonData();
    /// Writes "Save_Time" (the server clock in the wire date-time form) while the time scale is above
    /// 0 and the server clock has been set; otherwise nothing.
    void UpdateRejoin();
    /// Calls UpdateRejoin now and every 60 s of game time, in place of a running repetition.
    void StartUpdateReJoin();
    /// Writes "Save_Time" := the server clock once it has been set (at any time scale).
    void WriteRejoinTime();

    // --- the review prompt and custom events (ServerInfo_Review.cpp) ---
    /// The name of the last custom event sent (empty at start).
    static std::string& A_CE_msg();
    /// Sends the analytics custom event `_event` unless it equals A_CE_msg; then A_CE_msg := `_event`.
    static void Send_CustomEvent(const std::string& _event);
    /// Starts the review prompt's routine (at start and after a "no").
    void Start() override;
    /// The first question ("FunGame"): OK leads 0.1 s later to the invitation to review, the other
    /// buttons 0.1 s later to the answer to a "no"; both end by starting the prompt routine again,
    /// except an agreement, which sets "ReviewOK" and starts the store's review flow.
    void Show_RecommendReviewPopup();
    /// The store's review flow: requests it and, without an error, launches it.
    engine::Routine requireRate();

    // --- the save queue ---
    /// Flush: with a live account, starts a save pass on a copy of `checklist` and empties it;
    /// without one, nothing (the list stays).
    void Set_UserInfo_byInGameMenu(std::vector<eServerSave>& checklist);
    /// The same, storing `_actionSuccess` first (replacing a stored one, also without an account).
    void Set_UserInfo_byInGameMenu(std::vector<eServerSave>& checklist, engine::Action<> _actionSuccess);
    /// Starts a save pass over `checklist`: one section at a time, the next 0.2 s of game time after
    /// the previous one's success. The pass ends on the last section's reply (at once for an empty
    /// list): it runs actionSuccess and sets GetUserInfoComplete. A section the back-end refuses for
    /// good is logged and dropped; on the log-in pass it also shows the account failure popup.
    void Check_UserInfo(std::vector<eServerSave> checklist, bool loginPass = false);
    /// Saves one section: eCurrentSave := `_saveType`; for 1 to 12 builds the section's twin now (a
    /// Common save first stamps Common.SendCommonTime with the server clock), wraps it as
    /// {"DataType", "Data", "Revision"} and hands it to ExecuteCloudScript. Any other number sends
    /// nothing and neither action runs. A section the account lacks is logged and `_act` runs.
    void Set_UserInfo(eServerSave _saveType, engine::Action<> _act, engine::Action<const std::string&> _rejected = {});
    /// Calls "Set_UserInfo" with the request's argument. Success: the Common stamp is written to
    /// "SendCommonTime" (unless the back-end kept a newer save), then `act`. Script error: again 2 s
    /// later, without limit. Transport failure: again 2 s later while the request's budget lasts,
    /// then the quitting popup. Rejection: logged, `rejected` runs. Retries run at time scale 0 and
    /// survive a change of game mode.
    void ExecuteCloudScript(const std::shared_ptr<SaveRequest>& request);
    /// The client revision the next save of `section` carries: later than every earlier one of
    /// this section, also across restarts (it follows the server clock in milliseconds).
    std::int64_t NextRevision(eServerSave section);

    // --- the login-time upkeep (ServerInfo_Upkeep*.cpp) ---
    /// Runs the upkeep steps below on the live account in their fixed order (Check_Common with
    /// `_curpvpversion` first, Check_Shop last) and returns the sections they changed, each once, in
    /// the order reported (never a11_ChapterRewardInfo). The account reader's work between the
    /// conversion and the save pass.
    std::vector<eServerSave> RunUpkeep(int _curpvpversion);
    /// The Common section: a new account's starting values, or the backups restored (when current),
    /// missing lists filled, the daily tickets on a new server date, a guide quest, the duel-season
    /// flag; then the day's EventKey2 refills. `_curpvpversion` is the current weekly duel season.
    /// True when the section must be saved. Needs nothing; creates Common.
    bool Check_Common(int _curpvpversion);
    /// True when the device's "SendCommonTime" backup (a valid tag, decimal ticks) is at least the
    /// live Common section's SendCommonTime: this device made the last Common save that arrived.
    /// False without a live Common section.
    bool Get_TicksCompare();
    /// TicketResetTime := the server clock and 5 free tickets of each side mode; bought tickets stay.
    /// Marks nothing.
    void Initiate_Tickets();
    /// Heroes: one per hero row for a new account (hero 13 owned, in the party, auto-join), else rows
    /// added to the table since; hero levels raised from their backups when current.
    bool Check_PC();
    /// Each hero's active skills and its passives (a main-hero kind only those with IncludeMain), at
    /// level 1 where missing. A hero without a table row is skipped and logged.
    bool Check_PCSkill();
    /// Weapons with Stone >= 1 (the equipped one owned for a new account), else rows added since.
    bool Check_Weapon();
    /// Symbols, every row (the equipped one owned for a new account), else rows added since.
    bool Check_Symbol();
    /// Relics, every row, else rows added since.
    bool Check_Relic();
    /// Daily missions and achievements, with the daily reset when its time is less than a minute ahead.
    bool Check_Mission();
    /// The 47 inventory kinds.
    bool Check_Inventory();
    /// The time-attack and gold-raid stage records.
    bool Check_Adventure();
    /// A fresh season pass when the account has none or one of an earlier season than the back-end's.
    bool Check_SeasonPass();
    /// The shop: created for a new account (offers drawn), else the hero store renewed when its time
    /// has come and the due subscription days paid. A payout puts a12_Shop, then a7_Mail, on
    /// `_slist` (each at most once): the step counter and the mails go in the same pass, Shop first.
    bool Check_Shop(std::vector<eServerSave>& _slist);
    /// Daily missions reset: reset time := the next server day, every count 0 and reward untaken.
    void Initiate_DailyMission();
    /// Daily shop reset: hero store time := the next server day, hero buys and diamond-store counts
    /// cleared, new offers drawn.
    void Initiate_ShopData();
    /// Draws the four hero-store offers (grades F, D, C, B).
    void Set_Shop_HeroStoreID();
    /// Offer `_index` (1 to 4) := a hero of `_list`, preferring those one copy short of their
    /// transcendence amount. An index outside 1 to 4 or an empty list is logged and changes nothing.
    void Set_Card(int _index, const std::vector<const PlayerData*>& _list);
    /// Pays the subscription days that have fallen due (two mails a day); `_change` := true when it
    /// pays (never back to false). True when it paid. Marks nothing.
    bool Check_DiamondSubcribe(bool& _change);
    /// Appends the two mails of subscription day `_day`, each with a Seq above every held one, and
    /// shows the HUD's mail badge. Marks nothing.
    void Add_DiamondSubcribeMail(int _day);

    // --- statistics, leaderboards and other players ---
    /// Posts one statistic; `_act` (may be empty) runs after success. Failures retry 1 s later while
    /// the shared budget lasts; the 15th in a row shows the quitting popup.
    void Send_LeaderBoard(const std::string& _leaderboardname, int _value, engine::Action<> _act);
    /// Resets the around-player budget to 10 and reads the entries around the player.
    void Get_MyRankAround(int _count, const std::string& _leaderboard,
                          engine::Action<const std::vector<LeaderboardEntry>&> _act);
    /// At most `_count` entries around the logged-in player; failures retry 1 s later, the 11th in
    /// a row of one Get_MyRankAround shows the quitting popup.
    void GetLeaderboardAroundPlayer(int _count, const std::string& _leaderboard,
                                    engine::Action<const std::vector<LeaderboardEntry>&> _act);
    /// At most `_count` entries from the 0-based `_startpos`: `_actinfo` gets the version and next
    /// reset first, then `_act` the entries. A failure shows a popup that only closes.
    void Get_Rank(int _count, int _startpos, const std::string& _leaderboard,
                  engine::Action<const std::vector<LeaderboardEntry>&> _act,
                  engine::Action<int, const std::optional<engine::DateTime>&> _actinfo);
    /// Reads another player's public account document; a failure (or a player without one) is
    /// logged, `_act` never runs and `_fail` (may be empty) runs instead.
    void Get_OtherPlayerInfo(const std::string& _id, engine::Action<const SC_UserInfo_ServerRead&> _act,
                             engine::Action<> _fail = {});

    // --- mail, coupons, duel season reward, season-pass data, display name ---
    // None of these calls is retried; a failure shows the quitting popup unless said otherwise.
    /// Fetches the mailbox: a reply with a "Mail" list replaces the account's Mail list (rewards kept by
    /// name); a reply without keys keeps it. Then runs `_act`. Marks nothing for saving.
    void Get_Mail(engine::Action<> _act);
    /// Takes mail `_seq` on the back-end ("Take_Mail" {Seq}), which removes it from the stored mailbox
    /// and answers it, once. The mail leaves the account's Mail list either way; `_act` runs with the
    /// answered mail, or with null when the back-end refused (taken already: logged). Nothing is marked:
    /// the back-end's list is already the shorter one. A transport failure shows the quitting popup.
    void Take_Mail(int _seq, engine::Action<const SC_Mail*> _act);
    /// Redeems a code on the back-end, which also asks the outside coupon service for codes it does
    /// not know. `_act` runs on every answer: with the reply map, or with null when the reply was no
    /// map or the call failed (a failure also shows the quitting popup).
    void Use_Coupon(const std::string& _coupon, engine::Action<const nlohmann::ordered_json*> _act);
    /// Asks the back-end to settle the duel season reward; runs `_act` once it reports it settled
    /// ("PvPRewardDisplay" false); true shows a popup that only closes.
    void Get_PvPSeasonReward(engine::Action<> _act);
    /// Reads the current season-pass season into SeasonPassSeason / SeasonPassEnd and the account's
    /// season-pass record, then redraws the HUD's chip. Nothing while a request is in flight.
    void Get_NewSeasonPassData();
    /// Sets the back-end display name to Common's Get_Displayname(false) ("name|frame|face|level");
    /// `_act` (may be empty) runs once it is set. A failure is logged; the name stays as it was.
    void Set_DisplayName(engine::Action<> _act);
    /// The text form of a reply map's value: a text as it is, any other value as its JSON; "" when
    /// absent or when `map` is no map.
    static std::string ReplyText(const nlohmann::ordered_json& map, const char* key);

private:
    /// Opens a popup whose buttons both quit at once (the line is also logged).
    void QuitPopup(bool twoButtons, const std::string& message);
    void VersionGate(const nlohmann::ordered_json& titleData, const engine::Action<>& act);
    void LogIn(const std::string& credential, const std::string& failureText);
    void Read_UserInfo(const nlohmann::ordered_json& result);
    /// The first log-in's display name and statistics, then the save pass over `_slist`.
    void FirstLogin(std::vector<eServerSave> _slist);
    void RejoinAfterResume();
    engine::Routine SavePass(std::vector<eServerSave> checklist, bool loginPass);
    /// Ends at once after "ShowReview" or "Recommend3"; else asks at the first play-time mark whose
    /// flag is unset while "ReviewOK" is unset, tested once per frame from the next one on.
    engine::Routine RecommendReview();
    void StartRecommendReview();
    /// Opens a popup 0.1 s of wall clock after the button that led to it.
    void OpenReviewPopupLater(bool bAgreed);

    /// Revisions of the last save started, by section number.
    std::array<std::int64_t, 13> m_arrRevision{};
    /// Unscaled seconds not yet added to the server clock (it moves in whole milliseconds).
    double m_dClockRemainder = 0.0;
};
