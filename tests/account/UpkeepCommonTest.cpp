// The login-time upkeep of the Common section: backups, tickets, guide quest, duel season, EventKey2.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "UpkeepTestSupport.h"
#include "account/LocalBackup.h"
#include "data/MyValue.h"
#include "framework/VoUtil.h"

namespace {

using upkeeptest::Now;
using upkeeptest::UpkeepTest;

// Checks how the login upkeep repairs and refreshes the Common section, along with the hero levels
// backed up on the device. Existing installs an up-to-date account, after which a test puts one
// thing out of date, writes device backups if it needs them, and calls Check_Common or Check_PC.
// The return value says whether the section needs saving, so tests check it together with the
// fields. Device preferences and the MyValue flags outlast a single case, so the tables of cases
// reset them where they matter.
class UpkeepCommonTest : public UpkeepTest {
protected:
    /// An account with nothing due at Now, its Common last saved at `Stamp`.
    SC_Common& Existing()
    {
        // Each call replaces the live account, so a reference returned by an earlier call must not
        // be used afterwards.
        Server().m_UserInfo = UpToDateAccount();
        SC_Common& c = *Server().m_UserInfo->Common;
        c.SendCommonTime = Stamp;
        return c;
    }
    static constexpr std::int64_t NoStamp = -1;
    void DeviceStamp(std::int64_t offsetTicks)
    {
        if (offsetTicks != NoStamp) {
            LocalBackup::Write(MyValue::SendCommonTime, std::to_string(Stamp.Ticks() + offsetTicks));
        }
    }

    // Two hours before Now, which keeps it distinct from any time the upkeep takes from the clock.
    const engine::DateTime Stamp = Now.AddHours(-2);
};

TEST_F(UpkeepCommonTest, BackupsRestoreOnlyWhenTheDeviceSavedCommonLast)
{
    struct Case {
        const char* name;
        std::int64_t stamp;  // device stamp minus the server's, in ticks, or NoStamp
        const char* gold;    // stored under "Money_Gold", or none
        double serverGold;
        double gold2;        // gold afterwards
        const char* goldKey; // the key afterwards
        const char* exp;
        double serverExp;
        double exp2;
        const char* expKey;
        bool changed;
    };
    // Gold follows the device copy both ways: 5000 over 3000 gives 5000, and 2000 over 3000 gives
    // 2000. A copy of "0" counts as none. Experience moves up only: 1500 replaces 1200, but 900
    // does not. A copy that was used is reset to "0", while one that changed nothing keeps its
    // text.
    const Case cases[] = {
        {"gold above", 0, "5000", 3000, 5000, "0", nullptr, 10, 10, "", true},
        {"gold below (a spend that never arrived)", 0, "2000", 3000, 2000, "0", nullptr, 10, 10, "", true},
        {"gold equal", 0, "3000", 3000, 3000, "3000", nullptr, 10, 10, "", false},
        {"gold zero", 0, "0", 3000, 3000, "0", nullptr, 10, 10, "", false},
        {"experience above", 0, nullptr, 3000, 3000, "", "1500", 1200, 1500, "0", true},
        {"experience below", 0, nullptr, 3000, 3000, "", "900", 1200, 1200, "900", false},
        {"device stamp newer", 5, "5000", 3000, 5000, "0", "1500", 1200, 1500, "0", true},
        {"device stamp one tick older", -1, "5000", 3000, 3000, "5000", "1500", 1200, 1200, "1500", false},
        {"no device stamp", NoStamp, "5000", 3000, 3000, "5000", "1500", 1200, 1200, "1500", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored keys and both MyValue flags would otherwise carry over from the previous case
        // and hide or fake a result.
        world().prefs().deleteAll();
        MyValue::OneCheckReJoin() = false;
        MyValue::OneChekTime() = engine::DateTime::MinValue;
        SC_Common& common = Existing();
        common.Money_Gold = c.serverGold;
        common.Exp = c.serverExp;
        DeviceStamp(c.stamp);
        if (c.gold != nullptr) {
            LocalBackup::Write(MyValue::GoldEncryptKey, c.gold);
        }
        if (c.exp != nullptr) {
            LocalBackup::Write(MyValue::ExpEncryptKey, c.exp);
        }
        EXPECT_EQ(Server().Check_Common(upkeeptest::DuelSeason), c.changed);
        EXPECT_EQ(common.Money_Gold, c.gold2);
        // A key that was never written reads as an empty string, which is what the cases without a
        // gold copy expect.
        EXPECT_EQ(LocalBackup::Read(MyValue::GoldEncryptKey), c.goldKey);
        EXPECT_EQ(common.Exp, c.exp2);
        EXPECT_EQ(LocalBackup::Read(MyValue::ExpEncryptKey), c.expKey);
        const bool current = c.stamp != NoStamp && c.stamp >= 0;
        EXPECT_EQ(MyValue::OneCheckReJoin(), current);
        // When the backups are not accepted, this takes the server's save time; otherwise it keeps
        // the value set at the start of the case.
        EXPECT_EQ(MyValue::OneChekTime(), current ? engine::DateTime::MinValue : Stamp);
    }
    EXPECT_TRUE(errorLines().empty()) << errorLines().front();
}

TEST_F(UpkeepCommonTest, HeroLevelsAreRestoredUpwardOnly)
{
    struct Case {
        std::int64_t stamp;
        int stored;
        int level;
        const char* key;
        bool changed;
    };
    // Against a level of 40, a stored 42 is restored and its key reset to "0"; a stored 38 leaves
    // both the level and the key alone.
    const Case cases[] = {{0, 42, 42, "0", true}, {0, 38, 40, "38", false}, {-1, 42, 40, "42", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        world().prefs().deleteAll();
        Existing();
        SC_PC& hero = Server().m_UserInfo->PC->at(12);
        // Backups are keyed by CardIndex and not by position, so the test first makes sure that
        // position 12 holds hero 13.
        ASSERT_EQ(hero.CardIndex, 13);
        hero.Level = 40;
        DeviceStamp(c.stamp);
        LocalBackup::Write_PCLevel(13, c.stored);
        EXPECT_EQ(Server().Check_PC(), c.changed);
        EXPECT_EQ(hero.Level, c.level);
        EXPECT_EQ(LocalBackup::Read("PC_13_Level"), c.key);
    }
}

TEST_F(UpkeepCommonTest, ABackupEditedByHandRestoresNothingAndIsLoggedOnce)
{
    SC_Common& common = Existing();
    common.Money_Gold = 3000;
    Server().m_UserInfo->PC->at(12).Level = 40;
    DeviceStamp(0);
    // Goes through the normal writer to obtain properly tagged texts, which are then read back raw
    // and rearranged.
    LocalBackup::Write(MyValue::GoldEncryptKey, "10");
    LocalBackup::Write_PCLevel(1, 99);
    const std::string gold = VoUtil::Get_Decrypt(MyValue::GoldEncryptKey);
    const std::string level = VoUtil::Get_Decrypt("PC_1_Level");
    // A raised number under its old tag, a tag moved to another key, a value without a tag.
    VoUtil::Set_Encrypt(MyValue::GoldEncryptKey, "99999" + gold.substr(gold.find('|')));
    // The text is intact but was written for hero 1, so its tag does not fit this key.
    VoUtil::Set_Encrypt("PC_13_Level", level);
    // Resets hero 1's own valid backup; left at 99 it would be restored and Check_PC would report
    // a change.
    LocalBackup::Write_PCLevel(1, 0);
    VoUtil::Set_Encrypt(MyValue::VoltEncryptKey, "5000");

    EXPECT_FALSE(Server().Check_Common(upkeeptest::DuelSeason));
    // The repeated call reads the same bad keys again and must not log them a second time.
    EXPECT_FALSE(Server().Check_Common(upkeeptest::DuelSeason));
    EXPECT_FALSE(Server().Check_PC());
    EXPECT_EQ(common.Money_Gold, 3000);
    EXPECT_EQ(common.Money_Volt, 0);
    EXPECT_EQ(Server().m_UserInfo->PC->at(12).Level, 40);
    // The three keys are gold, volt and hero 13's level.
    EXPECT_EQ(errorLines().size(), 3u);  // once per key, though read twice
    // The stamp itself is tagged too: an edited stamp makes the backups count as not current.
    VoUtil::Set_Encrypt(MyValue::SendCommonTime, std::to_string(Stamp.Ticks() + 1));
    // A stamp one tick newer than the server's would count as current if its tag were accepted, so
    // false here comes from the missing tag.
    EXPECT_FALSE(Server().Get_TicksCompare());
}

TEST_F(UpkeepCommonTest, EventKey2RefillsByTheHourAndCatchesUp)
{
    struct Case {
        const char* name;
        bool newAccount;
        int fill;  // FillEventKey2 before (existing account)
        int hour;
        int keys2;
        int fill2;
        bool changed;
    };
    // Each refill adds 2, and by hour 4 two are due, by hour 9 three. With one given and 7 keys,
    // hour 10 catches up on two: 7 + 2 + 2 = 11, fill 3. Hour 8 with two given is one hour short
    // of the third, so nothing changes.
    const Case cases[] = {
        {"new at hour 2", true, 0, 2, 2, 1, true},
        {"new at hour 5", true, 0, 5, 4, 2, true},
        {"new at hour 10", true, 0, 10, 6, 3, true},
        {"one given, hour 2", false, 1, 2, 7, 1, false},
        {"one given, hour 4", false, 1, 4, 9, 2, true},
        {"one given, hour 10", false, 1, 10, 11, 3, true},
        {"two given, hour 8", false, 2, 8, 7, 2, false},
        {"two given, hour 9", false, 2, 9, 9, 3, true},
        {"all given", false, 3, 23, 7, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerInfo::ServerTime() = Now.Date().AddHours(c.hour);
        if (c.newAccount) {
            Server().m_UserInfo = std::make_shared<SC_UserInfo>();
        } else {
            SC_Common& common = Existing();
            // Puts the last reset on the current date; otherwise the new-day reset would run and
            // start the refills over, losing the balance of 7.
            common.TicketResetTime = ServerInfo::ServerTime();
            common.FillEventKey2 = static_cast<std::uint8_t>(c.fill);
            common.EventKey2 = 7;
        }
        EXPECT_EQ(Server().Check_Common(upkeeptest::DuelSeason), c.changed);
        EXPECT_EQ(Server().m_UserInfo->Common->EventKey2, c.keys2);
        EXPECT_EQ(Server().m_UserInfo->Common->FillEventKey2, c.fill2);
    }
}

TEST_F(UpkeepCommonTest, TicketsRefillOnANewDateAndKeepTheBoughtOnes)
{
    struct Case {
        const char* name;
        engine::DateTime lastReset;
        bool refill;
    };
    // The third case falls on the same day number one year earlier, so comparing the day of the
    // year alone would miss the refill.
    const Case cases[] = {
        {"earlier today", Now.Date().AddHours(1), false},
        {"yesterday", Now.AddDays(-1), true},
        {"the same day of the year, a year earlier", Now.AddYears(-1).AddHours(-1), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SC_Common& common = Existing();
        common.TicketResetTime = c.lastReset;
        common.PVP_Ticket = 3;
        common.PVP_BuyTicket = 2;
        common.TimeAttack_Ticket = 0;
        // A balance far from any refill result shows whether it was replaced. On a new day the
        // first refill sets 2 and two more follow, giving 2 + 2 + 2 = 6.
        common.EventKey2 = 50;
        EXPECT_EQ(Server().Check_Common(upkeeptest::DuelSeason), c.refill);
        EXPECT_EQ(common.PVP_Ticket, c.refill ? 5 : 3);
        EXPECT_EQ(common.TimeAttack_Ticket, c.refill ? 5 : 0);
        // Bought tickets are counted apart from the daily ones, so the refill leaves them at 2.
        EXPECT_EQ(common.PVP_BuyTicket, 2);
        EXPECT_EQ(common.TicketResetTime, c.refill ? Now : c.lastReset);
        // A new day starts the EventKey2 refills over: the first replaces the balance.
        EXPECT_EQ(common.EventKey2, c.refill ? 6 : 50);
    }
}

TEST_F(UpkeepCommonTest, GuideQuestDuelSeasonFlagAndMissingLists)
{
    struct Case {
        int last;
        int current;
        bool flagged;
    };
    // The flag needs the last season to be the one directly before the current: 4 then 5 sets it,
    // 3 then 5 and 5 then 5 do not. A last season of 0 does not count either, although 0 and 1 are
    // adjacent.
    for (const Case& c : {Case{4, 5, true}, Case{3, 5, false}, Case{0, 1, false}, Case{5, 5, false}}) {
        SCOPED_TRACE(c.last);
        SC_Common& common = Existing();
        common.LastPvPSeason = c.last;
        common.CurPvPSeason = c.current;
        EXPECT_FALSE(Server().Check_Common(c.current));  // the flag is no section change
        EXPECT_EQ(Server().m_UserInfo->PvPRewardDisplay, c.flagged);
        EXPECT_EQ(Server().m_UserInfo->NewPvPPoint, c.flagged ? 1000 : 0);
        EXPECT_EQ(Server().m_UserInfo->NewPvPRank, c.flagged ? 1001 : 0);
    }

    // Damages several fields of one account at once, so that a single check has to repair them
    // all.
    SC_Common& common = Existing();
    common.QuestID = 0;
    common.QuestCount = 4;
    common.list_Drawlots.resize(2);
    common.list_ObtainProfile.clear();
    // Hero 507 is not in the emptied profile list, so the profile falls back to 501, which the
    // refilled list contains.
    common.ProfileHeroID = 507;
    common.PvPJoin1 = 0;
    EXPECT_TRUE(Server().Check_Common(upkeeptest::DuelSeason));
    EXPECT_EQ(common.QuestID, 101);
    EXPECT_EQ(common.QuestCount, 0);
    // The two existing draw entries are topped up to four, and the added ones start with index 1.
    EXPECT_EQ(common.list_Drawlots.size(), 4u);
    EXPECT_EQ(common.list_Drawlots[3].DrawlotsBounsIndex, 1);
    EXPECT_EQ(common.list_ObtainProfile, (std::vector<int>{1, 501}));
    EXPECT_EQ(common.ProfileHeroID, 501);
    EXPECT_EQ(common.PvPJoin1, 13);
    common.QuestID = 7;
    // Returns false both because the valid quest 7 is kept and because the earlier repairs leave
    // nothing to do a second time.
    EXPECT_FALSE(Server().Check_Common(upkeeptest::DuelSeason));
    EXPECT_EQ(common.QuestID, 7);
}

TEST_F(UpkeepCommonTest, ANewAccountStartsWithItsCommonValues)
{
    Server().m_UserInfo = std::make_shared<SC_UserInfo>();
    EXPECT_TRUE(Server().Check_Common(9));
    const SC_Common& c = *Server().m_UserInfo->Common;
    // Six counters starting at 1 each add up to 6.
    EXPECT_EQ(c.Stage + c.Chapter + c.Repeat + c.MaxStage + c.MaxChapter + c.MaxRepeat, 6);
    EXPECT_EQ(c.Equip_Weapon_Seq, "LSword_Iron");
    EXPECT_EQ(c.Equip_Symbol_Seq, "Symbol_F_1");
    // Must hold before substr(6) below, which skips the six letters of "Player" and leaves the
    // number for stoi.
    ASSERT_EQ(c.ProfileName.rfind("Player", 0), 0u);
    const int number = std::stoi(c.ProfileName.substr(6));
    EXPECT_TRUE(number >= 1000 && number <= 99999) << number;
    // The daily missions reset at the next midnight, while the ticket time is Now itself, so no
    // refill is due on the same day.
    EXPECT_EQ(c.DailyMissionResetTime, Now.Date().AddDays(1));
    EXPECT_EQ(c.TicketResetTime, Now);
    EXPECT_EQ(c.SendCommonTime, Now);
    // The season comes from the argument passed to Check_Common.
    EXPECT_EQ(c.CurPvPSeason, 9);
    EXPECT_EQ(c.LastPvPScore, 1000);
    EXPECT_EQ(c.PvPJoin1, 13);
    // A new account begins at quest 1, unlike an existing one with quest 0, which is set to 101.
    EXPECT_EQ(c.QuestID, 1);
    EXPECT_EQ(c.GolVolAttack_Ticket, 5);
    EXPECT_TRUE(c.NotificationAgreeDaytime && c.NotificationAgreeNighttime);
    EXPECT_EQ(c.list_Drawlots.size(), 4u);
    EXPECT_EQ(c.list_ObtainProfile, (std::vector<int>{1, 501}));
}

}  // namespace
