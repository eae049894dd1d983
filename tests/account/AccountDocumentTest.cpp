// The account document: member names, the writer, the reader and a full round trip.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AccountTestSupport.h"
#include "account/AccountDocumentReader.h"
#include "account/AccountDocumentWriter.h"
#include "account/SectionTwins.h"

namespace {

using accounttest::AccountTest;
using accounttest::FilledAccount;
using Json = nlohmann::ordered_json;
using Names = std::vector<std::string>;

// The ordered JSON type iterates in insertion order, so comparing the result with a list checks
// the order of members as well as their names. A sorting JSON type would hide a swapped pair.
Names Keys(const Json& object)
{
    Names keys;
    for (auto it = object.begin(); it != object.end(); ++it) {
        keys.push_back(it.key());
    }
    return keys;
}

// The member lists of the stored document, in declared order, as other clients and the stored
// documents spell them.
const Names kDocument = {"Common", "Weapons", "Symbols", "Relics", "PC", "Missions", "Mail", "Inventory",
                         "Adventure", "SeasonPass", "ChapterRewardInfo", "Shop", "PvPRewardDisplay", "NewPvPPoint",
                         "NewPvPRank"};
// Position matters as much as spelling here. A member added to the section needs its entry at the
// same place, and the expected count in the first test has to follow.
const Names kCommon = {
    "PlayTime", "Exp", "Money_Gold", "EventKey", "EventKey2", "Money_Gem", "Money_Volt", "Money_WeaponStone",
    "Money_SymbolStone", "Money_HeroStone", "Money_Resurrection", "FillEventKey2", "Equip_Weapon_Seq",
    "Equip_Symbol_Seq", "ProfileName", "Stage", "Chapter", "Repeat", "MaxStage", "MaxChapter", "MaxRepeat",
    "ProfileHeroID", "ProfileFrameID", "AttendanceStep", "TimeAttack_Ticket", "TimeAttack_BuyTicket", "PVP_Ticket",
    "PVP_BuyTicket", "CurPvPSeason", "LastPvPSeason", "LastPvPScore", "LastPvPRank", "PvPJoin1", "PvPJoin2",
    "PvPJoin3", "UserLevelRewardBoxCount", "QuestID", "QuestCount", "GolVolAttack_Ticket", "GolVolAttack_BuyTicket",
    "PvPWinCount", "DailyMissionResetTime", "AttendanceTime", "TicketResetTime", "Time_GetItemBox", "Time_GetDiaBox",
    "SendCommonTime", "list_Drawlots", "list_ObtainProfile", "NotificationAgreeDaytime", "NotificationAgreeNighttime"};
// Also compared in order, with its size checked separately, so a member missing from one of the
// long numbered runs is noticed.
const Names kShop = {
    "AccumulationDiamond", "AccumulationDiamondStep", "DiamondFirstBuy1", "DiamondFirstBuy2", "DiamondFirstBuy3",
    "DiamondFirstBuy4", "DiamondFirstBuy5", "HeroStore_RemainTime", "HeroID1", "HeroID2", "HeroID3", "HeroID4",
    "BuyHero1", "BuyHero2", "BuyHero3", "BuyHero4", "BuffTime1", "BuffTime2", "BuffTime3", "BuffTime4", "VoltBuy1",
    "VoltBuy2", "VoltBuy3", "VoltBuy4", "VoltBuy5", "DiaBuy1", "DiaBuy2", "DiaBuy3", "DiaBuy4", "DiaBuy5", "DiaBuy6",
    "DiaADTime", "GoldADTime", "GetFirstInAppPackage", "PackageLimit2", "PackageLimit3", "PackageLimit4",
    "PackageLimit5", "PackageLimit6", "Package30Days2Step", "PackageMonthTime1", "PackageMonthTime2",
    "PackageMonthTime3", "PackageMonthTime4", "Package30DaysTime1", "Package30DaysTime2", "PackageWeeklyTime1",
    "PackageWeeklyTime2", "PackageWeeklyTime3", "PackageWeeklyTime4", "PackageWeeklyTime5", "PackageWeeklyTime6",
    "PackageDailyTime1", "PackageDailyTime2", "PackageDailyTime3"};
// The spellings are the stored keys. Tidying one here without the writer makes the comparison
// fail.
const Names kDrawlots = {"ADTime", "DrawlotsTicket", "DrawlotsCount", "DrawlotsBounsIndex"};
const Names kPC = {"CardIndex", "Level", "TranscendLevel", "Amount", "Equip", "Obtained", "AutoJoin", "Skills"};
const Names kSkill = {"Level"};
// Weapons and symbols share this record layout, so the list serves two entries of RecordKinds.
const Names kEquipment = {"EquipmentID", "Level", "MaxLevel", "Amount", "Obtained"};
// The level key differs from the hero's: TranscendenceLevel here, TranscendLevel in kPC. They are
// not interchangeable.
const Names kRelic = {"Amount", "Level", "TranscendenceLevel", "Obtained"};
const Names kMission = {"DailyMission", "Achievement"};
const Names kDailyMission = {"ID", "Count", "GetReward"};
const Names kAchievement = {"Purpose", "Count", "Step"};
const Names kMail = {"Seq", "Reward", "RewardAmount", "Msg", "Msg_En"};
const Names kInventory = {"Dic_Inventory"};
const Names kAdventure = {"IsClear", "ID", "BestMonsterKillQuantity"};
const Names kSeasonPass = {"BuyGold", "BuyStar", "Season", "Step", "Point", "FreeStep", "GoldStep", "StarStep",
                           "Time_ChargeDiamond", "Time_ChargeAD", "ServerSeason", "SeasonEndTime"};
const Names kChapterReward = {"Repeat", "Chapter", "Stage", "GetReward"};

/// Every object of a record kind in a written document, with the member list it must have.
struct RecordKind {
    const char* name;
    // Points at one of the constant lists above and owns nothing.
    const Names* members;
    // Copies taken from the written document. An empty list means the filled account has no
    // example of this kind, which the first test treats as a failure.
    std::vector<Json> records;
    /// The record written from a twin holding its initial values.
    Json initial;
};

// Collects, for each kind of record, the examples in doc and one record written from an untouched
// twin. doc has to be the filled document, because the nested sections are walked without checking
// that they exist.
std::vector<RecordKind> RecordKinds(const Json& doc)
{
    std::vector<RecordKind> kinds;
    // Iterating a JSON object yields its values, so one helper flattens both arrays such as Mail
    // and maps such as Weapons.
    const auto values = [](const Json& container) {
        std::vector<Json> out;
        for (const Json& v : container) {
            out.push_back(v);
        }
        return out;
    };
    // Skills lie two levels down, as a map inside each hero, so they are gathered across all
    // heroes.
    std::vector<Json> skills;
    for (const Json& pc : doc["PC"]) {
        for (const Json& s : pc["Skills"]) {
            skills.push_back(s);
        }
    }
    // Each adventure key holds a list of records, hence the two loops.
    std::vector<Json> adventure;
    for (const Json& list : doc["Adventure"]) {
        for (const Json& record : list) {
            adventure.push_back(record);
        }
    }
    // An untouched twin has empty lists and maps, so writing it would show no nested record. One
    // default element is added to each container to obtain the initial form of its record.
    SC_Common_ServerRead oneCounter;
    oneCounter.list_Drawlots.resize(1);
    SC_PC_ServerRead oneSkill;
    // The key is arbitrary; it only has to match the lookup of the written skill below. The same
    // goes for the keys E, R and A.
    oneSkill.Skills.TryAdd("S", {});
    SC_Mission_ServerRead oneMission;
    oneMission.DailyMission.resize(1);
    oneMission.Achievement.resize(1);
    // A generic lambda lets one short name reach whichever Write overload fits the twin.
    const auto write = [](const auto& twin) { return AccountDocumentWriter::Write(twin); };

    // A section that occurs once becomes a list of one record, so the tests can loop over every
    // kind in the same way.
    kinds.push_back({"document", &kDocument, {doc}, write(SC_UserInfo_ServerRead{})});
    kinds.push_back({"Common", &kCommon, {doc["Common"]}, write(SC_Common_ServerRead{})});
    kinds.push_back({"Drawlots", &kDrawlots, values(doc["Common"]["list_Drawlots"]), write(oneCounter)["list_Drawlots"][0]});
    kinds.push_back({"PC", &kPC, values(doc["PC"]), write(SC_UserInfo_ServerRead::PCList(1))[0]});
    kinds.push_back({"Skill", &kSkill, skills, write(SC_UserInfo_ServerRead::PCList{oneSkill})[0]["Skills"]["S"]});
    // One default equipment gives the initial record for both weapons and symbols.
    SC_UserInfo_ServerRead::EquipmentMap oneEquipment;
    oneEquipment.TryAdd("E", {});
    kinds.push_back({"Weapon", &kEquipment, values(doc["Weapons"]), write(oneEquipment)["E"]});
    kinds.push_back({"Symbol", &kEquipment, values(doc["Symbols"]), write(oneEquipment)["E"]});
    SC_UserInfo_ServerRead::RelicMap oneRelic;
    oneRelic.TryAdd("R", {});
    kinds.push_back({"Relic", &kRelic, values(doc["Relics"]), write(oneRelic)["R"]});
    kinds.push_back({"Missions", &kMission, {doc["Missions"]}, write(SC_Mission_ServerRead{})});
    kinds.push_back({"DailyMission", &kDailyMission, values(doc["Missions"]["DailyMission"]),
                     write(oneMission)["DailyMission"][0]});
    kinds.push_back({"Achievement", &kAchievement, values(doc["Missions"]["Achievement"]),
                     write(oneMission)["Achievement"][0]});
    kinds.push_back({"Mail", &kMail, values(doc["Mail"]), write(SC_UserInfo_ServerRead::MailList(1))[0]});
    kinds.push_back({"Inventory", &kInventory, {doc["Inventory"]}, write(SC_Inventory_ServerRead{})});
    SC_UserInfo_ServerRead::AdventureMap oneAdventure;
    oneAdventure.TryAdd("A", {SC_AdventureData_ServerRead{}});
    kinds.push_back({"Adventure", &kAdventure, adventure, write(oneAdventure)["A"][0]});
    kinds.push_back({"SeasonPass", &kSeasonPass, {doc["SeasonPass"]}, write(SC_SeasonPass_ServerRead{})});
    kinds.push_back({"ChapterReward", &kChapterReward, values(doc["ChapterRewardInfo"]),
                     write(SC_UserInfo_ServerRead::ChapterRewardList(1))[0]});
    kinds.push_back({"Shop", &kShop, {doc["Shop"]}, write(SC_Shop_ServerRead{})});
    return kinds;
}

class AccountDocumentTest : public AccountTest {
protected:
    /// The filled account as a document, with the twin-only members given values too, so that a
    /// round trip shows each member read back.
    static SC_UserInfo_ServerRead FilledDocument()
    {
        // The live account is converted first and the remaining members are set on the result.
        // Each value must differ from the twin's initial one, or the round-trip test's inequality
        // check fails.
        SC_UserInfo_ServerRead document = SectionTwins::Document(*FilledAccount());
        document.Common->CurPvPSeason = 7;
        document.Common->LastPvPRank = 9;
        document.SeasonPass->ServerSeason = 4;
        document.SeasonPass->SeasonEndTime = engine::DateTime(2023, 1, 2, 3, 4, 5, 60);
        return document;
    }
};

TEST_F(AccountDocumentTest, EveryRecordCarriesExactlyItsMembersInOrder)
{
    // Guards the expected lists themselves: removing a member from both the writer and the list
    // would otherwise go unnoticed.
    EXPECT_EQ(kCommon.size(), 51u);
    EXPECT_EQ(kShop.size(), 55u);
    const Json doc = AccountDocumentWriter::Write(FilledDocument());
    for (const RecordKind& kind : RecordKinds(doc)) {
        SCOPED_TRACE(kind.name);
        // Default values must be written too. A writer that left out empty or zero members would
        // pass on the filled records and fail here.
        EXPECT_EQ(Keys(kind.initial), *kind.members);
        // Without an example the loop below would run zero times and pass without checking
        // anything.
        ASSERT_FALSE(kind.records.empty());
        for (const Json& record : kind.records) {
            EXPECT_EQ(Keys(record), *kind.members);
        }
    }
}

TEST_F(AccountDocumentTest, AFullyFilledAccountReadsBackWithEveryMember)
{
    const Json written = AccountDocumentWriter::Write(FilledDocument());
    // Every member of the filled document holds something other than its initial value, so a
    // member the reader dropped would show below.
    for (const RecordKind& kind : RecordKinds(written)) {
        for (const Json& record : kind.records) {
            for (const std::string& member : *kind.members) {
                // Checks the fixture rather than the reader: a member still at its initial value
                // would look the same whether it was read or dropped.
                EXPECT_NE(record[member], kind.initial[member]) << kind.name << "." << member;
            }
        }
    }
    // Goes through text, so parsing is covered along with the mapping onto the twins.
    const std::optional<SC_UserInfo_ServerRead> read = AccountDocumentReader::ReadText(written.dump());
    ASSERT_TRUE(read.has_value());
    // Writing the result again compares all members at once, order included, and the indented form
    // lets a failure show the lines that differ.
    EXPECT_EQ(AccountDocumentWriter::Write(*read).dump(2), written.dump(2));
    EXPECT_TRUE(errorLines().empty());
}

TEST_F(AccountDocumentTest, ValueFormsOfTheWriter)
{
    // Starts from the filled document and overrides just the values whose written form is checked
    // below.
    SC_UserInfo_ServerRead document = FilledDocument();
    document.Common->SendCommonTime = engine::DateTime(2021, 3, 4, 12, 0, 0, 0);
    document.Common->AttendanceTime = engine::DateTime::MinValue;
    document.Missions->Achievement[0].Purpose = ePurpose::Tutorial07;
    (*document.Mail)[0].Reward = eItem::Volt;
    // An absent section is written as a null member, not left out, which keeps the document's
    // member list complete.
    document.Relics.reset();
    const Json doc = AccountDocumentWriter::Write(document);
    EXPECT_EQ(doc["Common"]["SendCommonTime"], "2021-03-04T12:00:00Z");
    // The minimum date is an ordinary timestamp in the document, not null or an empty text.
    EXPECT_EQ(doc["Common"]["AttendanceTime"], "0001-01-01T00:00:00Z");
    EXPECT_EQ(doc["Common"]["FillEventKey2"], 3);
    EXPECT_EQ(doc["Common"]["ProfileName"], "모험가7");
    EXPECT_EQ(doc["Missions"]["Achievement"][0]["Purpose"], "Tutorial07");
    EXPECT_EQ(doc["Mail"][0]["Reward"], "Volt");
    // 18,000,000,000,000,000,000 lies above the signed 64-bit maximum of about 9.22 x 10^18 and
    // below the unsigned one of about 18.45 x 10^18, so the amount must stay unsigned all the way.
    EXPECT_EQ(doc["Mail"][1]["RewardAmount"].get<std::uint64_t>(), 18'000'000'000'000'000'000ull);
    EXPECT_TRUE(doc["Relics"].is_null());
    EXPECT_EQ(Keys(doc["Weapons"]), (Names{"LSword_Iron", "LSword_Steel"}));
    // Sorted keys would put GolVolAttack first, so this order shows that insertion order is kept.
    EXPECT_EQ(Keys(doc["Adventure"]), (Names{"TimeAttack", "GolVolAttack"}));
}

// Separates three inputs: a missing member takes the twin's initial value, an empty object makes a
// present section full of initial values, and a missing or null section stays absent.
TEST_F(AccountDocumentTest, MissingMembersKeepTheTwinsInitialValuesAndAbsentSectionsStayAbsent)
{
    const auto read = AccountDocumentReader::ReadText(
        R"({"Common":{"Stage":3,"list_Drawlots":[{"DrawlotsTicket":2}]},"PC":[{"CardIndex":13,"Skills":{}}],)"
        R"("Mail":null,"Shop":{},"NewPvPPoint":1200})");
    ASSERT_TRUE(read.has_value());
    ASSERT_TRUE(read->Common);
    EXPECT_EQ(read->Common->Stage, 3);
    // Initial values that are not zero, here 1, 1 and 1000, show that the twin supplies them;
    // Repeat is one whose initial value is 0.
    EXPECT_EQ(read->Common->Chapter, 1);
    EXPECT_EQ(read->Common->AttendanceStep, 1);
    EXPECT_EQ(read->Common->LastPvPScore, 1000);
    EXPECT_EQ(read->Common->Repeat, 0);
    ASSERT_EQ(read->Common->list_Drawlots.size(), 1u);
    EXPECT_EQ(read->Common->list_Drawlots[0].DrawlotsTicket, 2);
    EXPECT_EQ(read->Common->list_Drawlots[0].ADTime, engine::DateTime::MinValue);
    ASSERT_TRUE(read->PC);
    EXPECT_EQ(read->PC->at(0).TranscendLevel, 1);
    // Present although the object was empty, unlike Mail below, whose explicit null reads the same
    // as a missing section.
    EXPECT_TRUE(read->Shop);
    EXPECT_EQ(read->NewPvPPoint, 1200);
    EXPECT_FALSE(read->PvPRewardDisplay);
    EXPECT_FALSE(read->Mail);
    EXPECT_FALSE(read->Weapons);
    EXPECT_FALSE(read->Symbols);
    EXPECT_FALSE(read->Relics);
    EXPECT_FALSE(read->Missions);
    EXPECT_FALSE(read->Inventory);
    EXPECT_FALSE(read->Adventure);
    EXPECT_FALSE(read->SeasonPass);
    EXPECT_FALSE(read->ChapterRewardInfo);
    // Leaving members out is normal input and must not be reported.
    EXPECT_TRUE(errorLines().empty());
}

// Covers a known name, a known number, an unknown name and an unknown number. The last two become
// None and log one line each, which gives the two error lines expected at the end.
TEST_F(AccountDocumentTest, EnumerationsReadByNameOrNumber)
{
    const auto read = AccountDocumentReader::ReadText(
        R"({"Mail":[{"Seq":1,"Reward":"Volt"},{"Seq":2,"Reward":1},{"Seq":3,"Reward":"Golds"},{"Seq":4,"Reward":999}],)"
        R"("Missions":{"DailyMission":[],"Achievement":[{"Purpose":"BossKill"},{"Purpose":14}]}})");
    ASSERT_TRUE(read.has_value());
    const auto& mail = *read->Mail;
    ASSERT_EQ(mail.size(), 4u);
    EXPECT_EQ(mail[0].Reward, eItem::Volt);
    EXPECT_EQ(mail[1].Reward, eItem::Gold);
    EXPECT_EQ(mail[2].Reward, eItem::None);
    EXPECT_EQ(mail[3].Reward, eItem::None);
    // A reward that cannot be read costs its own value only; the rest of the mail record is kept.
    EXPECT_EQ(mail[3].Seq, 4);
    EXPECT_EQ(read->Missions->Achievement[0].Purpose, ePurpose::BossKill);
    EXPECT_EQ(read->Missions->Achievement[1].Purpose, ePurpose::ShowAD);
    EXPECT_EQ(errorLines().size(), 2u);
}

// The first record says false and the second says nothing, yet both come back true, so the reader
// sets the flag whatever the document holds. The other members, such as Stage, are read as
// written.
TEST_F(AccountDocumentTest, ChapterRewardsAlwaysReadAsTaken)
{
    const auto read =
        AccountDocumentReader::ReadText(R"({"ChapterRewardInfo":[{"Repeat":1,"Chapter":2,"Stage":3,"GetReward":false},{}]})");
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->ChapterRewardInfo->size(), 2u);
    EXPECT_TRUE(read->ChapterRewardInfo->at(0).GetReward);
    EXPECT_EQ(read->ChapterRewardInfo->at(0).Stage, 3);
    EXPECT_TRUE(read->ChapterRewardInfo->at(1).GetReward);
}

// Another player's document is not trusted: a member of the wrong kind keeps its initial value and
// is named in one error line.
TEST_F(AccountDocumentTest, MembersOfTheWrongKindKeepTheirInitialValue)
{
    struct Case {
        const char* document;
        // Dotted path of the offending member, map keys included, which must appear in the error
        // line.
        const char* path;
    };
    // The cases cover text for a number, a fraction, 4294967296 (2^32, too large for 32 bits), 300
    // where one byte ends at 255, a text that is no date, a number for a flag, a negative level,
    // and arrays and objects in each other's place.
    const Case cases[] = {
        {R"({"Common":{"Chapter":"3"}})", "Common.Chapter"},
        {R"({"Common":{"Chapter":3.5}})", "Common.Chapter"},
        {R"({"Common":{"Chapter":4294967296}})", "Common.Chapter"},
        {R"({"Common":{"FillEventKey2":300}})", "Common.FillEventKey2"},
        {R"({"Common":{"AttendanceTime":"yesterday"}})", "Common.AttendanceTime"},
        {R"({"Common":{"NotificationAgreeDaytime":1}})", "Common.NotificationAgreeDaytime"},
        {R"({"Common":{"ProfileName":5}})", "Common.ProfileName"},
        {R"({"Common":{"list_Drawlots":{}}})", "Common.list_Drawlots"},
        {R"({"Weapons":{"LSword_Iron":{"Level":-1}}})", "Weapons.LSword_Iron.Level"},
        {R"({"Common":[]})", "Common"},
        {R"({"PC":{}})", "PC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.document);
        // Each case expects exactly one error line, so those of the case before must be gone.
        clearLog();
        const auto read = AccountDocumentReader::ReadText(c.document);
        ASSERT_TRUE(read.has_value());
        ASSERT_EQ(errorLines().size(), 1u);
        EXPECT_NE(errorLines()[0].find(c.path), std::string::npos) << errorLines()[0];
        const Json rewritten = AccountDocumentWriter::Write(*read);
        // Comparing the whole section with a default one shows that the bad member kept its
        // initial value and that no neighbour changed. Cases that yield no Common section skip
        // this.
        if (read->Common) {
            EXPECT_EQ(rewritten["Common"], AccountDocumentWriter::Write(SC_Common_ServerRead{}));
        }
    }
    // A number written with a decimal point is accepted when it has no fraction: 3.0 reads as 3,
    // while 3.5 above was refused.
    const auto read = AccountDocumentReader::ReadText(R"({"Common":{"Chapter":3.0}})");
    EXPECT_EQ(read->Common->Chapter, 3);
}

// The array and the null are valid JSON but not objects, and the others do not parse. Both kinds
// end in an empty result, not in an exception.
TEST_F(AccountDocumentTest, TextsThatAreNoDocumentReadAsNothing)
{
    for (const char* text : {"", "not json", "[]", "{\"Common\":", "null"}) {
        EXPECT_FALSE(AccountDocumentReader::ReadText(text).has_value()) << text;
    }
}

// Relic_Z stands before Relic_A on purpose: a sorted map would return them the other way round.
TEST_F(AccountDocumentTest, MapsKeepTheDocumentsOrder)
{
    const auto read = AccountDocumentReader::ReadText(
        R"({"Relics":{"Relic_Z":{"Level":2},"Relic_A":{"Level":1}},"Inventory":{"Dic_Inventory":{"VoltLarge":4,"WeaponBox_C":1}}})");
    ASSERT_TRUE(read.has_value());
    Names relics;
    for (const auto& [name, relic] : *read->Relics) {
        relics.push_back(name);
    }
    EXPECT_EQ(relics, (Names{"Relic_Z", "Relic_A"}));
    EXPECT_EQ(*read->Inventory->Dic_Inventory.Find("VoltLarge"), 4u);
}

// Get turns the stored twin into the hero used in play. Members left unset here, TranscendLevel
// and AutoJoin, have to arrive with the twin's initial values, 1 and false.
TEST_F(AccountDocumentTest, AHeroTwinBuildsALiveHero)
{
    SC_PC_ServerRead twin;
    twin.CardIndex = 21;
    twin.Level = 40;
    twin.Amount = 2.5;
    twin.Equip = twin.Obtained = true;
    // Added out of alphabetical order so that the check on the first skill shows the order
    // surviving the conversion.
    twin.Skills.TryAdd("Skill_B", SC_Skill_ServerRead{3});
    twin.Skills.TryAdd("Skill_A", SC_Skill_ServerRead{1});
    const SC_PC pc = twin.Get();
    EXPECT_EQ(pc.CardIndex, 21);
    EXPECT_EQ(pc.Level, 40);
    EXPECT_EQ(pc.TranscendLevel, 1);
    // 2.5 has an exact binary form, so plain equality works where a value such as 0.1 could need a
    // tolerance after arithmetic.
    EXPECT_EQ(pc.Amount, 2.5);
    EXPECT_TRUE(pc.Equip && pc.Obtained && !pc.AutoJoin);
    ASSERT_EQ(pc.Skills.Count(), 2u);
    EXPECT_EQ(pc.Skills.begin()->first, "Skill_B");
    EXPECT_EQ(pc.Skills.Find("Skill_B")->Level, 3);
    // A twin without skills must give an empty map, not a placeholder entry.
    EXPECT_TRUE(SC_PC_ServerRead{}.Get().Skills.Empty());
}

}  // namespace
