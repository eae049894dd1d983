// ServerInfo: the login-time upkeep of the Common section.

#include "account/LocalBackup.h"
#include "account/ServerInfo.h"
#include "data/MyValue.h"
#include "data/VoUtil_Data.h"
#include "framework/VoUtil.h"

namespace {

// The same value stands in ServerInfo_UpkeepCollections.cpp, where Check_PC marks this hero as
// owned. Change both together, or PvPJoin1 will name a different hero from the one given.
constexpr int StartingHero = 13;
constexpr int DailyTickets = 5;
constexpr int EventKey2Refill = 2;
constexpr int FirstGuideQuest = 101;

/// The four draw counters of a new account (weapon, symbol, hero, relic).
std::vector<SC_Drawlots> NewDrawlots()
{
    return std::vector<SC_Drawlots>(4, SC_Drawlots{engine::DateTime::MinValue, 0, 0, 1});
}

std::shared_ptr<SC_Common> NewCommon(int _curpvpversion)
{
    // Read once so that the four time stamps set from it below are identical.
    const engine::DateTime now = ServerInfo::ServerTime();
    auto common = std::make_shared<SC_Common>();
    SC_Common& c = *common;
    c.Stage = c.Chapter = c.Repeat = 1;
    c.MaxStage = c.MaxChapter = c.MaxRepeat = 1;
    // These two names are looked up as keys in the new equipment maps by Check_Weapon and
    // Check_Symbol, so each must match the enum name of a collectable row.
    c.Equip_Weapon_Seq = "LSword_Iron";
    c.Equip_Symbol_Seq = "Symbol_F_1";
    c.ProfileName = "Player" + std::to_string(VoUtil::RandomRange(1000, 99999));
    c.DailyMissionResetTime = VoUtil::Get_NextDay();
    c.AttendanceStep = 1;
    c.NotificationAgreeDaytime = true;
    c.NotificationAgreeNighttime = true;
    c.TimeAttack_Ticket = c.PVP_Ticket = c.GolVolAttack_Ticket = DailyTickets;
    c.TicketResetTime = c.Time_GetItemBox = c.Time_GetDiaBox = c.SendCommonTime = now;
    c.ProfileHeroID = 501;
    c.ProfileFrameID = 1;
    c.CurPvPSeason = _curpvpversion;
    c.LastPvPScore = MyValue::League1;
    // Zero keeps a new account out of the season reward in Check_Common, which asks for at least
    // 1.
    c.LastPvPSeason = 0;
    c.PvPJoin1 = StartingHero;
    c.QuestID = 1;
    c.list_Drawlots = NewDrawlots();
    c.list_ObtainProfile = {1, 501};
    return common;
}

/// Restores a currency from its backup: any positive value that differs from the server's.
bool RestoreMoney(const char* key, double& balance)
{
    const double stored = LocalBackup::ReadDouble(key);
    // Unlike experience, a lower backup also wins, since money can be spent: 800 stored against a
    // balance of 1000 gives 800. Writing 0 afterwards stops the same backup from being applied
    // again.
    if (stored > 0.0 && stored != balance) {
        LocalBackup::Write(key, "0");
        balance = stored;
        return true;
    }
    return false;
}

/// Hands out the EventKey2 refills due by `hour` of today; true when one was given.
bool FillEventKey2(SC_Common& c, int hour)
{
    // c.FillEventKey2 counts the refills given today, from 0 to 3. A first call after both due
    // hours gives all three at once: a leftover balance of 5 becomes 2, then 4, then 6, and the
    // counter ends at 3.
    bool changed = false;
    if (c.FillEventKey2 == 0) {
        // The day's first refill replaces whatever balance is left.
        c.FillEventKey2 = 1;
        c.EventKey2 = EventKey2Refill;
        changed = true;
    }
    const int dueHours[] = {MyValue::FillEventKey2Time2, MyValue::FillEventKey2Time3};
    for (int step = 1; step <= 2; ++step) {
        // Raising the counter to step + 1 lets the next turn of the loop give the following refill
        // in the same call. It also keeps a refill from being given twice.
        if (c.FillEventKey2 == step && hour >= dueHours[step - 1]) {
            c.FillEventKey2 = static_cast<std::uint8_t>(step + 1);
            c.EventKey2 += EventKey2Refill;
            changed = true;
        }
    }
    return changed;
}

}  // namespace

// Creates the Common section, or restores and repairs a stored one, then hands out the refills due
// in either case. The other checks that read Common depend on it being there.
bool ServerInfo::Check_Common(int _curpvpversion)
{
    if (!m_UserInfo) {
        return false;
    }
    bool changed = false;
    if (!m_UserInfo->Common) {
        m_UserInfo->Common = NewCommon(_curpvpversion);
        changed = true;
    } else {
        SC_Common& c = *m_UserInfo->Common;
        if (Get_TicksCompare()) {
            MyValue::OneCheckReJoin() = true;
            changed = RestoreMoney(MyValue::GoldEncryptKey, c.Money_Gold) || changed;
            changed = RestoreMoney(MyValue::VoltEncryptKey, c.Money_Volt) || changed;
            const double exp = LocalBackup::ReadDouble(MyValue::ExpEncryptKey);
            // Experience only goes up, so a backup that is equal or lower is ignored and left in
            // place.
            if (exp > c.Exp) {
                LocalBackup::Write(MyValue::ExpEncryptKey, "0");
                c.Exp = exp;
                changed = true;
            }
        } else {
            // The account is more recent than the local stamp, or there is no stamp, so the
            // backups are not read.
            MyValue::OneChekTime() = c.SendCommonTime;
        }

        // One counter per draw kind; a short list gets the missing ones (the draws index it).
        const std::vector<SC_Drawlots> counters = NewDrawlots();
        // Stored counters keep their values: a list of two receives only the third and fourth
        // entries of the new set.
        if (c.list_Drawlots.size() < counters.size()) {
            c.list_Drawlots.insert(c.list_Drawlots.end(), counters.begin() + static_cast<std::ptrdiff_t>(c.list_Drawlots.size()),
                                   counters.end());
        }
        if (c.list_ObtainProfile.empty()) {
            c.list_ObtainProfile = {1, 501};
            c.ProfileHeroID = 501;
            c.ProfileFrameID = 1;
            changed = true;
        }
        if (c.PvPJoin1 <= 0) {
            c.PvPJoin1 = StartingHero;
        }
        // Whole dates: the same day of the year a year later is a new day.
        if (c.TicketResetTime.Date() != ServerTime().Date()) {
            Initiate_Tickets();
            // Zero makes the FillEventKey2 call at the end of this method start the new day's
            // refills in the same pass.
            c.FillEventKey2 = 0;
            changed = true;
        }
        if (c.QuestID == 0) {
            c.QuestID = FirstGuideQuest;
            c.QuestCount = 0;
            changed = true;
        }
        // Applies only to the season directly before the current one: with current season 8, a
        // last season of 7 qualifies and 6 does not.
        if (c.LastPvPSeason >= 1 && c.CurPvPSeason - 1 == c.LastPvPSeason && !m_UserInfo->PvPRewardDisplay) {
            m_UserInfo->PvPRewardDisplay = true;
            m_UserInfo->NewPvPPoint = MyValue::League1;
            m_UserInfo->NewPvPRank = 1001;
        }
    }
    changed = FillEventKey2(*m_UserInfo->Common, ServerTime().Hour()) || changed;
    return changed;
}

bool ServerInfo::Get_TicksCompare()
{
    if (!m_UserInfo || !m_UserInfo->Common) {
        return false;
    }
    const std::optional<std::int64_t> stamp = LocalBackup::ReadInt64(MyValue::SendCommonTime);
    // An equal stamp counts as recent enough; a missing one does not.
    return stamp && *stamp >= m_UserInfo->Common->SendCommonTime.Ticks();
}

void ServerInfo::Initiate_Tickets()
{
    if (!m_UserInfo || !m_UserInfo->Common) {
        return;
    }
    SC_Common& c = *m_UserInfo->Common;
    // Moving the date to today keeps Check_Common from resetting again before tomorrow. Tickets
    // are set, not added, so 3 left over become 5, not 8.
    c.TicketResetTime = ServerTime();
    c.PVP_Ticket = c.TimeAttack_Ticket = c.GolVolAttack_Ticket = DailyTickets;
}
