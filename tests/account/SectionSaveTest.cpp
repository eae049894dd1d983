// The section save: the argument {DataType, Data} handed to the back-end call.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AccountTestSupport.h"
#include "account/AccountDocumentWriter.h"
#include "account/SectionTwins.h"

namespace {

using accounttest::AccountTest;
using accounttest::FilledAccount;
using Json = nlohmann::ordered_json;
using S = eServerSave;

// Drives section saves through ServerInfo and checks the argument that the recording transport
// received. The fixture installs a filled account, fixes the server clock and attaches the
// back-end; Save then issues one Set_UserInfo call and hands back the Data of the newest recorded
// argument. Tests compare that value with the live records or with the whole-account document. The
// action passed to a save raises actsRun, which separates a save that was sent from one whose
// reply has been handled. Keys lists member names in stored order, so a comparison with it also
// checks the order.
std::vector<std::string> Keys(const Json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) {
        keys.push_back(it.key());
    }
    return keys;
}

class SectionSaveTest : public AccountTest {
protected:
    SectionSaveTest()
    {
        ServerInfo* server = ServerInfo::Instance();
        server->m_UserInfo = FilledAccount();
        // Member initialisers run before this body, so serverNow is ready and backend is already
        // attached to world(), although both are declared further down.
        ServerInfo::ServerTime() = serverNow;
    }

    // Looks the account up anew on each call, so it follows a replaced m_UserInfo; the pointer
    // must not be null.
    SC_UserInfo& Live() { return *ServerInfo::Instance()->m_UserInfo; }
    /// The arguments of every "Set_UserInfo" call that has reached the back-end.
    std::vector<Json> Sent()
    {
        // The record is read after the transport has caught up; read earlier, it could lack a call
        // that was just issued.
        backend.client().waitForTransport();
        return backend.transport().FunctionArguments("Set_UserInfo");
    }
    /// Saves a section and returns the Data sent (fails the test when nothing was sent).
    Json Save(S section)
    {
        // Without the earlier count, a save that sent nothing would go unnoticed and back() would
        // return the previous save's argument.
        const std::size_t before = Sent().size();
        ServerInfo::Instance()->Set_UserInfo(section, [this] { ++actsRun; });
        const std::vector<Json> sent = Sent();
        EXPECT_EQ(sent.size(), before + 1);
        // EXPECT_EQ does not stop the function, so this line must cope with nothing sent: it
        // returns a null Json instead of calling back() on a possibly empty vector.
        return sent.size() > before ? sent.back()["Data"] : Json();
    }

    accounttest::RecordedBackend backend{world()};
    const engine::DateTime serverNow{2022, 7, 8, 9, 10, 11, 120};
    int actsRun = 0;
};

TEST_F(SectionSaveTest, EachSectionSendsItsNumberAndTheDocumentMemberItReplaces)
{
    // Pairs a section with the key under which the whole-account document holds the same data.
    struct Case {
        S section;
        const char* member;
    };
    const Case cases[] = {
        {S::a1_Common, "Common"},   {S::a2_PC, "PC"},
        {S::a3_Weapon, "Weapons"},  {S::a4_Symbol, "Symbols"},
        {S::a5_Relic, "Relics"},    {S::a6_Mission, "Missions"},
        {S::a7_Mail, "Mail"},       {S::a8_Inventory, "Inventory"},
        {S::a9_Adventure, "Adventure"}, {S::a10_SeasonPass, "SeasonPass"},
        {S::a11_ChapterRewardInfo, "ChapterRewardInfo"}, {S::a12_Shop, "Shop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.member);
        const Json data = Save(c.section);
        const Json argument = Sent().back();
        // The comparison is order-sensitive, because ordered_json keeps its members in insertion
        // order.
        EXPECT_EQ(Keys(argument), (std::vector<std::string>{"DataType", "Data", "Revision"}));
        EXPECT_EQ(argument["DataType"], static_cast<int>(c.section));
        EXPECT_TRUE(argument["DataType"].is_number_integer());
        EXPECT_EQ(ServerInfo::Instance()->eCurrentSave, c.section);
        // Written after the save on purpose: saving Common stamps the live record, so a document
        // built beforehand could carry another SendCommonTime.
        const Json document = AccountDocumentWriter::Write(SectionTwins::Document(Live()));
        EXPECT_EQ(data, document[c.member]);
    }
    // The actions run with the replies, from the frame loop.
    EXPECT_EQ(actsRun, 0);
    Answer();
    // One action for each of the twelve cases, all held back until Answer() delivers the replies.
    EXPECT_EQ(actsRun, 12);
}

TEST_F(SectionSaveTest, CommonIsStampedWithTheServerClockAndSendsNoSeasonOrRank)
{
    // A season other than 0 makes the difference visible: 0 goes out while the live record still
    // holds 7 afterwards.
    Live().Common->CurPvPSeason = 7;
    const Json data = Save(S::a1_Common);
    EXPECT_EQ(Live().Common->SendCommonTime, serverNow);
    // The 120 milliseconds of serverNow are written as .12, without the trailing zero.
    EXPECT_EQ(data["SendCommonTime"], "2022-07-08T09:10:11.12Z");
    EXPECT_EQ(data["CurPvPSeason"], 0);
    EXPECT_EQ(data["LastPvPRank"], 0);
    EXPECT_EQ(Live().Common->CurPvPSeason, 7);
    EXPECT_EQ(data["LastPvPSeason"], Live().Common->LastPvPSeason);
}

TEST_F(SectionSaveTest, TheWiresDifferencesLeaveTheLiveRecordsAsTheyAre)
{
    // One positive and two negative times: 250 passes through, while -1000 and the fraction -0.5
    // are both sent as 0.
    Live().Shop->BuffTime1 = 250;
    Live().Shop->BuffTime2 = -1000;
    Live().Shop->BuffTime4 = -0.5;
    const Json shop = Save(S::a12_Shop);
    EXPECT_EQ(shop["BuffTime1"], 250.0);
    EXPECT_EQ(shop["BuffTime2"], 0.0);
    EXPECT_EQ(shop["BuffTime4"], 0.0);
    EXPECT_EQ(Live().Shop->BuffTime2, -1000);

    // The flag goes out as true even though the live entry says false and stays false.
    Live().ChapterRewardInfo->at(1).GetReward = false;
    const Json rewards = Save(S::a11_ChapterRewardInfo);
    EXPECT_EQ(rewards[1]["GetReward"], true);
    EXPECT_FALSE(Live().ChapterRewardInfo->at(1).GetReward);

    // "Volt" is sent unchanged, whereas "Golds" goes out as "None"; the live mail keeps its own
    // text.
    Live().Mail->at(0).Reward = "Volt";
    Live().Mail->at(1).Reward = "Golds";
    const Json mail = Save(S::a7_Mail);
    EXPECT_EQ(mail[0]["Reward"], "Volt");
    EXPECT_EQ(mail[1]["Reward"], "None");
    EXPECT_EQ(Live().Mail->at(1).Reward, "Golds");

    Live().SeasonPass->ServerSeason = 9;
    const Json pass = Save(S::a10_SeasonPass);
    EXPECT_EQ(pass["ServerSeason"], 0);
    // This text is the smallest DateTime, year 1, and not a date from the live pass.
    EXPECT_EQ(pass["SeasonEndTime"], "0001-01-01T00:00:00Z");
    EXPECT_EQ(Live().SeasonPass->ServerSeason, 9);

    const Json inventory = Save(S::a8_Inventory);
    // Comparing dumped text also fixes the member order, WeaponBox_A before VoltLarge, and rules
    // out extra members. Find's result is dereferenced, so the filled account must hold both
    // kinds.
    EXPECT_EQ(inventory.dump(), Json::parse(R"({"Dic_Inventory":{"WeaponBox_A":)" +
                                             std::to_string(Live().Inventory->Dic_Inventory.Find("WeaponBox_A")->count) +
                                             R"(,"VoltLarge":)" +
                                             std::to_string(Live().Inventory->Dic_Inventory.Find("VoltLarge")->count) +
                                             "}}")
                                     .dump());
}

TEST_F(SectionSaveTest, ASaveIsASnapshotOfTheSectionWhenItWasBuilt)
{
    const Json heroes = Save(S::a2_PC);
    const std::size_t count = Live().PC->size();
    // Both the list and the elements inside it change after the save, so a shallow copy would show
    // up as well as a shared list. The push may move the elements, which is why each edit goes
    // through at() again.
    Live().PC->push_back(SC_PC{});
    Live().PC->at(0).Level += 5;
    Live().PC->at(0).Skills.Find("PowerStrike")->Level += 1;
    EXPECT_EQ(heroes.size(), count);
    EXPECT_NE(heroes[0]["Level"], Live().PC->at(0).Level);

    const Json weapons = Save(S::a3_Weapon);
    Live().Weapons->Find("LSword_Iron")->Level = 99;
    EXPECT_NE(weapons["LSword_Iron"]["Level"], 99);
    // Reading the record again after the edit shows that the sent argument has no link to the live
    // weapon.
    EXPECT_EQ(Sent().back()["Data"], weapons);
}

TEST_F(SectionSaveTest, NumbersOutsideTheSectionsSendNothing)
{
    // Covers None, the first number past a12_Shop and a negative one. eCurrentSave still takes
    // each number, but nothing is sent, logged or run.
    for (const S section : {S::None, static_cast<S>(13), static_cast<S>(-1)}) {
        ServerInfo::Instance()->Set_UserInfo(section, [this] { ++actsRun; });
        EXPECT_EQ(ServerInfo::Instance()->eCurrentSave, section);
    }
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(actsRun, 0);
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(SectionSaveTest, AMissingSectionIsLoggedAndItsActionRuns)
{
    Live().Mail.reset();
    ServerInfo::Instance()->Set_UserInfo(S::a7_Mail, [this] { ++actsRun; });
    EXPECT_TRUE(Sent().empty());
    // No Answer() comes before this check: with nothing to send there is no reply to wait for, so
    // the action has to run within the call.
    EXPECT_EQ(actsRun, 1);
    EXPECT_EQ(errorLines().size(), 1u);
}

TEST_F(SectionSaveTest, EachSaveOfASectionCarriesALaterRevisionThanTheLast)
{
    ServerInfo::Instance()->NextRevision(S::a2_PC);  // another section's counter does not matter
    // Revisions count in milliseconds, so the clock's ticks are divided down before comparing.
    const std::int64_t clockMillis = serverNow.Ticks() / engine::TimeSpan::TicksPerMillisecond;
    Save(S::a1_Common);
    Save(S::a1_Common);
    Save(S::a5_Relic);
    const std::vector<Json> sent = Sent();
    EXPECT_EQ(sent[0]["Revision"], clockMillis);
    EXPECT_EQ(sent[1]["Revision"], clockMillis + 1);
    // Relics have their own counter: two Common saves took clockMillis and clockMillis + 1, yet
    // the first Relic save starts at clockMillis again.
    EXPECT_EQ(sent[2]["Revision"], clockMillis);
    // After a restart the counter starts from the server clock, which has moved on.
    ServerInfo::Instance()->m_UserInfo = FilledAccount();
    // One second adds 1000 to the starting value, which puts it past the clockMillis + 1 used
    // before the restart.
    ServerInfo::ServerTime() = serverNow.AddSeconds(1);
    EXPECT_GT(ServerInfo::Instance()->NextRevision(S::a1_Common), clockMillis + 1);
}

}  // namespace
