/*
 * Plays the back-end for the account tests and builds the account values they compare. A call made
 * through the client ends in RecordingTransport::send, which keeps the request and picks an
 * answer; the query methods read the kept requests back later. Both sides share one mutex, because
 * sending happens on the client's worker thread. RecordedBackend ties the transport to a client
 * and registers that client with the world until it is destroyed. Calls still on their way are not
 * in the record, so wait for the transport before counting, as SentSections does. FilledAccount
 * stands apart from this and draws its numbers from one running counter.
 */
#include "AccountTestSupport.h"

namespace accounttest {

namespace {

/// Distinct values: each call gives the next number.
class Counter {
public:
    // Increments first, so the numbers start at 1 and none equals a field left at zero.
    int Next() { return ++value_; }
    // The quarter is exact in binary, so doubles can be compared for equality, and a conversion
    // that cuts to whole numbers shows.
    double NextDouble() { return ++value_ + 0.25; }
    /// A date with a millisecond fraction, a day apart from the previous one.
    engine::DateTime NextDate()
    {
        const int n = Next();
        // The milliseconds run from 1 to 999, so the fraction is never zero and never spills into
        // the next second. Number 37 gives 7 February 2021, 03:04:05.038.
        return engine::DateTime(2021, 1, 1, 3, 4, 5, 0).AddDays(n).AddMilliseconds(n % 999 + 1);
    }

private:
    int value_ = 0;
};

}  // namespace

services::BackendWireReply RecordingTransport::send(const services::BackendWireRequest& request)
{
    const std::lock_guard lock(mutex_);
    // Recorded before an answer is chosen, so calls that get refused or stay unanswered are
    // counted too.
    requests_.push_back(request);
    Answer answer;
    // A queued answer goes to whichever call comes next, whatever its route, log-in included. The
    // standing answers by route come second and the built-in ones last; a route without any of
    // these gets status 200 with an empty object.
    if (!answers_.empty()) {
        answer = std::move(answers_.front());
        answers_.pop_front();
    } else if (const auto found = byRoute_.find(request.route); found != byRoute_.end()) {
        // Copied, not moved, because the same answer has to serve every later call to this route.
        answer = found->second;
    } else if (request.route == "/Client/LoginWithCredential") {
        answer.data = {{"PlayerId", "P1"}, {"NewlyCreated", false}, {"SessionToken", "session"}};
    } else if (request.route == "/Client/ExecuteFunction") {
        answer.data = {{"FunctionResult", {{"Saved", true}}}};
    }
    services::BackendWireReply reply;
    // Status 0 means that no answer came. A body is still filled in below, so answered is what
    // tells the two apart.
    reply.answered = answer.status != 0;
    reply.status = answer.status;
    reply.failure = "no answer";
    // Data is sent only with status 200. For any other status the scripted data is dropped and the
    // body carries the error fields, with the status repeated as its code.
    const Json body = answer.status == 200 ? Json{{"code", 200}, {"status", "OK"}, {"data", answer.data}}
                                           : Json{{"code", answer.status}, {"error", "Refused"}, {"errorMessage", "no"}};
    reply.body = body.dump();
    return reply;
}

std::vector<RecordingTransport::Json> RecordingTransport::Bodies(const std::string& route) const
{
    const std::lock_guard lock(mutex_);
    std::vector<Json> bodies;
    for (const services::BackendWireRequest& request : requests_) {
        if (request.route == route) {
            // Parsed on each query, so callers own what they get. A request body that is not JSON
            // would throw here.
            bodies.push_back(Json::parse(request.body));
        }
    }
    return bodies;
}

std::vector<std::string> RecordingTransport::Routes() const
{
    const std::lock_guard lock(mutex_);
    std::vector<std::string> routes;
    for (const services::BackendWireRequest& request : requests_) {
        routes.push_back(request.route);
    }
    return routes;
}

std::vector<RecordingTransport::Json> RecordingTransport::FunctionArguments(const std::string& name) const
{
    // No lock is taken here: Bodies takes it, and a std::mutex must not be locked twice by one
    // thread.
    std::vector<Json> arguments;
    for (const Json& body : Bodies("/Client/ExecuteFunction")) {
        if (body.value("FunctionName", "") == name) {
            // A call without a parameter still counts and adds a null entry, so the result has one
            // entry per call.
            arguments.push_back(body.value("FunctionParameter", Json()));
        }
    }
    return arguments;
}

std::vector<int> RecordedBackend::SentSections()
{
    // Saves are sent on the worker thread; without this wait the latest ones could be missing from
    // the list.
    backend_->waitForTransport();
    std::vector<int> sections;
    for (const RecordingTransport::Json& argument : transport_->FunctionArguments("Set_UserInfo")) {
        // Every save must carry an integer DataType: the argument is const, and indexing a const
        // object by an absent key is undefined.
        sections.push_back(argument["DataType"].get<int>());
    }
    return sections;
}

RecordedBackend::RecordedBackend(engine::World& world) : world_(world)
{
    auto transport = std::make_unique<RecordingTransport>();
    // Taken before the move below, which leaves the unique_ptr empty. The object itself stays
    // where it is, so the pointer is good for as long as the client keeps its transport.
    transport_ = transport.get();
    backend_ = std::make_unique<services::Backend>(world, std::move(transport));
    services::Services::of(world).setBackend(backend_.get());
}

RecordedBackend::~RecordedBackend()
{
    // The body of a destructor runs before the members go, so the services let go of the client
    // while it still exists.
    services::Services::of(world_).setBackend(nullptr);
}

void PutOnTheRoad(SC_Common& common)
{
    // Needed because the running numbers of FilledAccount leave the road: they give Chapter 15,
    // while Set_Chapter stops at 5. Here each value fits the limits of 15 stages, 5 maps and 20
    // repeats, and each maximum lies above its current value.
    common.Stage = 3;
    common.Chapter = 2;
    common.Repeat = 4;
    common.MaxStage = 5;
    common.MaxChapter = 3;
    common.MaxRepeat = 6;
}

std::shared_ptr<SC_UserInfo> FilledAccount()
{
    // One counter serves all sections, so two swapped fields show up as readily as a lost one.
    // Values follow from statement order: a field added in the middle shifts every number after
    // it, so tests should compare with the account and not with literal numbers.
    Counter n;
    auto account = std::make_shared<SC_UserInfo>();

    auto common = std::make_shared<SC_Common>();
    SC_Common& c = *common;
    c.PlayTime = n.NextDouble();
    c.Exp = n.NextDouble();
    c.Money_Gold = n.NextDouble();
    c.EventKey = n.NextDouble();
    c.EventKey2 = n.NextDouble();
    c.Money_Gem = n.NextDouble();
    c.Money_Volt = n.NextDouble();
    c.Money_WeaponStone = n.NextDouble();
    c.Money_SymbolStone = n.NextDouble();
    c.Money_HeroStone = n.NextDouble();
    c.Money_Resurrection = n.Next();
    c.FillEventKey2 = 3;
    // Names a weapon that is added to Weapons below, as the next line does for Symbols, so the
    // equipped items exist in the account.
    c.Equip_Weapon_Seq = "LSword_Steel";
    c.Equip_Symbol_Seq = "Symbol_C_1";
    c.ProfileName = "모험가7";
    // The offset keeps the id above 500; the counter stands at 12 here, which gives 512.
    c.ProfileHeroID = 500 + n.Next();
    c.ProfileFrameID = n.Next();
    c.Stage = n.Next();
    c.Chapter = n.Next();
    c.Repeat = n.Next();
    c.MaxStage = n.Next();
    c.MaxChapter = n.Next();
    c.MaxRepeat = n.Next();
    c.AttendanceStep = n.Next();
    c.TimeAttack_Ticket = n.Next();
    c.TimeAttack_BuyTicket = n.Next();
    c.PVP_Ticket = n.Next();
    c.PVP_BuyTicket = n.Next();
    c.CurPvPSeason = n.Next();
    c.LastPvPSeason = n.Next();
    c.LastPvPScore = 1000 + n.Next();
    c.PvPJoin1 = n.Next();
    c.PvPJoin2 = n.Next();
    c.PvPJoin3 = n.Next();
    c.UserLevelRewardBoxCount = n.Next();
    c.QuestID = n.Next();
    c.QuestCount = n.Next();
    c.GolVolAttack_Ticket = n.Next();
    c.GolVolAttack_BuyTicket = n.Next();
    c.PvPWinCount = n.Next();
    c.DailyMissionResetTime = n.NextDate();
    c.AttendanceTime = n.NextDate();
    c.TicketResetTime = n.NextDate();
    c.Time_GetItemBox = n.NextDate();
    c.Time_GetDiaBox = n.NextDate();
    c.SendCommonTime = n.NextDate();
    for (int i = 0; i < 4; ++i) {
        // Braces evaluate from left to right, so the numbering is fixed: the first entry takes 43
        // for its date and 44 to 46 for its counts. A constructor call in parentheses would leave
        // the order open.
        c.list_Drawlots.push_back(SC_Drawlots{n.NextDate(), n.Next(), n.Next(), n.Next()});
    }
    c.list_ObtainProfile = {1, 501, n.Next()};
    c.NotificationAgreeDaytime = true;
    c.NotificationAgreeNighttime = true;
    account->Common = common;

    account->Weapons = std::make_shared<SC_UserInfo::EquipmentMap>();
    for (const char* name : {"LSword_Iron", "LSword_Steel"}) {
        // The casts are required, since an int that is not a constant may not narrow to an
        // unsigned type inside braces.
        account->Weapons->TryAdd(name, SC_Equipment{name, static_cast<std::uint64_t>(n.Next()),
                                                    static_cast<std::uint64_t>(n.Next()), n.NextDouble(), true});
    }
    account->Symbols = std::make_shared<SC_UserInfo::EquipmentMap>();
    for (const char* name : {"Symbol_F_1", "Symbol_C_1"}) {
        account->Symbols->TryAdd(name, SC_Equipment{name, static_cast<std::uint64_t>(n.Next()),
                                                    static_cast<std::uint64_t>(n.Next()), n.NextDouble(), true});
    }
    account->Relics = std::make_shared<SC_UserInfo::RelicMap>();
    for (const char* name : {"Relic_HP", "Relic_Attack"}) {
        account->Relics->TryAdd(name, SC_Relic{n.Next(), n.Next(), n.Next(), true});
    }

    account->PC = std::make_shared<SC_UserInfo::PCList>();
    for (int i = 0; i < 3; ++i) {
        SC_PC pc;
        pc.CardIndex = n.Next();
        pc.Level = n.Next();
        pc.TranscendLevel = n.Next();
        pc.Amount = n.NextDouble();
        pc.Equip = true;
        pc.Obtained = true;
        pc.AutoJoin = true;
        // Two skills with different levels per card, so a conversion that mixes up the keys or
        // keeps just one entry is noticed.
        pc.Skills.TryAdd("PowerStrike", SC_Skill{n.Next()});
        pc.Skills.TryAdd("Passive_HP", SC_Skill{n.Next()});
        account->PC->push_back(std::move(pc));
    }

    account->Missions = std::make_shared<SC_Mission>();
    account->Missions->DailyMission = {{n.Next(), n.Next(), true}, {n.Next(), n.Next(), true}};
    account->Missions->Achievement = {{ePurpose::BossKill, n.Next(), n.Next()}, {ePurpose::ShowAD, n.Next(), n.Next()}};

    account->Mail = std::make_shared<SC_UserInfo::MailList>();
    account->Mail->push_back(
        SC_Mail{n.Next(), "Volt", static_cast<std::uint64_t>(n.Next()), "볼트를 드립니다", "Here are volts"});
    // Above the largest signed 64-bit number, about 9.22 x 10^18, yet within the unsigned range,
    // so a detour through a signed type would change the amount.
    account->Mail->push_back(
        SC_Mail{n.Next(), "Diamond", 18'000'000'000'000'000'000ull, "다이아", "Diamonds"});

    account->Inventory = std::make_shared<SC_Inventory>();
    account->Inventory->Dic_Inventory.TryAdd("WeaponBox_A", SC_InventoryData{static_cast<std::uint64_t>(n.Next()), true});
    // The one entry here that is not new, next to one that is, so both states of the flag occur.
    account->Inventory->Dic_Inventory.TryAdd("VoltLarge", SC_InventoryData{static_cast<std::uint64_t>(n.Next()), false});

    account->Adventure = std::make_shared<SC_UserInfo::AdventureMap>();
    // Two entries under this key and one under the next, so the list lengths have to survive as
    // well as the values.
    account->Adventure->TryAdd("TimeAttack", {{true, n.Next(), n.Next()}, {true, n.Next(), n.Next()}});
    account->Adventure->TryAdd("GolVolAttack", {{true, n.Next(), n.Next()}});

    account->SeasonPass = std::make_shared<SC_SeasonPass>();
    SC_SeasonPass& p = *account->SeasonPass;
    p.BuyGold = true;
    p.BuyStar = true;
    p.Season = n.Next();
    p.Step = n.Next();
    p.Point = n.Next();
    p.FreeStep = n.Next();
    p.GoldStep = n.Next();
    p.StarStep = n.Next();
    p.Time_ChargeDiamond = n.NextDate();
    p.Time_ChargeAD = n.NextDate();
    // LiveSections::Account replaces this season and the end time below with the ones it is given,
    // so neither is expected back from a round trip.
    p.ServerSeason = n.Next();
    p.SeasonEndTime = n.NextDate();

    account->ChapterRewardInfo = std::make_shared<SC_UserInfo::ChapterRewardList>();
    account->ChapterRewardInfo->push_back(SC_ChapterRewardInfo{n.Next(), n.Next(), n.Next(), true});
    account->ChapterRewardInfo->push_back(SC_ChapterRewardInfo{n.Next(), n.Next(), n.Next(), true});

    account->Shop = std::make_shared<SC_Shop>();
    SC_Shop& s = *account->Shop;
    s.AccumulationDiamond = n.NextDouble();
    s.AccumulationDiamondStep = n.Next();
    s.DiamondFirstBuy1 = s.DiamondFirstBuy2 = s.DiamondFirstBuy3 = s.DiamondFirstBuy4 = s.DiamondFirstBuy5 = true;
    s.HeroStore_RemainTime = n.NextDate();
    s.HeroID1 = n.Next();
    s.HeroID2 = n.Next();
    s.HeroID3 = n.Next();
    s.HeroID4 = n.Next();
    s.BuyHero1 = s.BuyHero2 = s.BuyHero3 = s.BuyHero4 = true;
    s.BuffTime1 = n.NextDouble();
    s.BuffTime2 = n.NextDouble();
    s.BuffTime3 = n.NextDouble();
    s.BuffTime4 = n.NextDouble();
    s.VoltBuy1 = n.Next();
    s.VoltBuy2 = n.Next();
    s.VoltBuy3 = n.Next();
    s.VoltBuy4 = n.Next();
    s.VoltBuy5 = n.Next();
    s.DiaBuy1 = n.Next();
    s.DiaBuy2 = n.Next();
    s.DiaBuy3 = n.Next();
    s.DiaBuy4 = n.Next();
    s.DiaBuy5 = n.Next();
    s.DiaBuy6 = n.Next();
    s.DiaADTime = n.NextDate();
    s.GoldADTime = n.NextDate();
    s.GetFirstInAppPackage = 2;
    s.PackageLimit2 = n.Next();
    s.PackageLimit3 = n.Next();
    s.PackageLimit4 = n.Next();
    s.PackageLimit5 = n.Next();
    s.PackageLimit6 = n.Next();
    s.Package30Days2Step = n.Next();
    s.PackageMonthTime1 = n.NextDate();
    s.PackageMonthTime2 = n.NextDate();
    s.PackageMonthTime3 = n.NextDate();
    s.PackageMonthTime4 = n.NextDate();
    s.Package30DaysTime1 = n.NextDate();
    s.Package30DaysTime2 = n.NextDate();
    s.PackageWeeklyTime1 = n.NextDate();
    s.PackageWeeklyTime2 = n.NextDate();
    s.PackageWeeklyTime3 = n.NextDate();
    s.PackageWeeklyTime4 = n.NextDate();
    s.PackageWeeklyTime5 = n.NextDate();
    s.PackageWeeklyTime6 = n.NextDate();
    s.PackageDailyTime1 = n.NextDate();
    s.PackageDailyTime2 = n.NextDate();
    s.PackageDailyTime3 = n.NextDate();

    account->PvPRewardDisplay = true;
    account->NewPvPPoint = n.Next();
    account->NewPvPRank = n.Next();
    return account;
}

}  // namespace accounttest
