// Writing and reading a full account document: every section filled to the size of the shipped
// tables (24 heroes with 8 skills each, 57 weapons, 35 symbols, 35 relics, 47 inventory kinds, 13
// daily missions, 16 achievements, 12 + 12 side-mode stages, 20 mails, 75 chapter rewards).

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "account/AccountDocumentReader.h"
#include "account/AccountDocumentWriter.h"
#include "account/CompactJson.h"
#include "account/LiveSections.h"
#include "account/LocalBackup.h"
#include "account/SC_UserInfo.h"
#include "account/SectionTwins.h"
#include "account/ServerInfo.h"
#include "data/MyValue.h"
#include "data/TableBase.h"
#include "engine/core/World.h"
#include "engine/testing/WorldTest.h"

namespace {

// Times the work done on an account document: building it from a live account and dumping it to
// text, building the body of each section, parsing the text back, and the upkeep at log-in, with
// one local backup write at the end. FullAccount gives the write, section and read benchmarks the
// same in-memory account, dated by Day and made without a world. The upkeep benchmark instead lets
// the server singleton fill an account of its own. Set-up stays outside the timed loops, and three
// benchmarks check their outcome after the loop and report an error if it is not as expected.
engine::DateTime Day(int n)
{
    // The milliseconds give each date a fractional part: Day(3) is 4 January 2022 plus 3 * 37 =
    // 111 ms.
    return engine::DateTime(2022, 1, 1, 0, 0, 0, 0).AddDays(n).AddMilliseconds(n * 37 % 1000);
}

// Uses only fixed values, so two calls give equal content and the byte counts can be compared
// between runs. Names are built from a prefix and an index, not looked up in a table. Each section
// is a separate shared object that has to be created before it is filled.
std::shared_ptr<SC_UserInfo> FullAccount()
{
    auto account = std::make_shared<SC_UserInfo>();
    account->Common = std::make_shared<SC_Common>();
    SC_Common& c = *account->Common;
    c.Money_Gold = 123456789.5;
    c.Money_Gem = 4321;
    c.ProfileName = "Player12345";
    c.Equip_Weapon_Seq = "LSword_Iron";
    c.Equip_Symbol_Seq = "Symbol_F_1";
    c.Stage = c.MaxStage = 7;
    c.Chapter = c.MaxChapter = 3;
    c.Repeat = c.MaxRepeat = 2;
    c.SendCommonTime = Day(1);
    for (int i = 0; i < 4; ++i) {
        c.list_Drawlots.push_back(SC_Drawlots{Day(i), i, i * 3, 1});
    }
    for (int i = 1; i <= 20; ++i) {
        c.list_ObtainProfile.push_back(i);
    }

    account->PC = std::make_shared<SC_UserInfo::PCList>();
    for (int i = 0; i < 24; ++i) {
        SC_PC pc;
        pc.CardIndex = i + 1;
        pc.Level = 100 + i;
        pc.Amount = i;
        pc.Obtained = true;
        for (int s = 0; s < 8; ++s) {
            pc.Skills.TryAdd("Skill_" + std::to_string(s), SC_Skill{s + 1});
        }
        // pc is declared anew on each pass, so its skill map can be moved out instead of copied.
        account->PC->push_back(std::move(pc));
    }
    // Returns a fresh map on each call, so weapons and symbols do not share one. The name serves
    // as both the key and a field of the entry. i * 1.5 yields whole and fractional numbers in
    // turn (0, 1.5, 3), so both forms are written.
    const auto equipment = [](int count, const std::string& prefix) {
        auto map = std::make_shared<SC_UserInfo::EquipmentMap>();
        for (int i = 0; i < count; ++i) {
            const std::string name = prefix + std::to_string(i);
            map->TryAdd(name, SC_Equipment{name, static_cast<std::uint64_t>(i + 1), 100, i * 1.5, true});
        }
        return map;
    };
    account->Weapons = equipment(57, "Weapon_");
    account->Symbols = equipment(35, "Symbol_");
    account->Relics = std::make_shared<SC_UserInfo::RelicMap>();
    for (int i = 0; i < 35; ++i) {
        account->Relics->TryAdd("Relic_" + std::to_string(i), SC_Relic{i, i + 1, i % 5, true});
    }
    account->Missions = std::make_shared<SC_Mission>();
    for (int i = 0; i < 13; ++i) {
        account->Missions->DailyMission.push_back(SC_DailyMission{i + 1, i * 2, i % 2 == 0});
    }
    for (int i = 0; i < 16; ++i) {
        account->Missions->Achievement.push_back(SC_Achievement{static_cast<ePurpose>(i), i * 10, i % 4});
    }
    account->Mail = std::make_shared<SC_UserInfo::MailList>();
    for (int i = 0; i < 20; ++i) {
        // The Korean text brings non-ASCII characters into the document, so writing and reading
        // handle them as well.
        account->Mail->push_back(SC_Mail{i + 1, "Diamond", 100, "보상입니다", "A reward"});
    }
    account->Inventory = std::make_shared<SC_Inventory>();
    // Walks the enum by value with both ends included. Each value in the range needs a name,
    // because the result of EnumToName is dereferenced directly.
    for (int kind = static_cast<int>(eItem::WeaponBox_CBA); kind <= static_cast<int>(eItem::VoltLarge); ++kind) {
        account->Inventory->Dic_Inventory.TryAdd(std::string(*EnumToName(static_cast<eItem>(kind))),
                                                 SC_InventoryData{static_cast<std::uint64_t>(kind), false});
    }
    account->Adventure = std::make_shared<SC_UserInfo::AdventureMap>();
    for (const char* key : {"TimeAttack", "GolVolAttack"}) {
        std::vector<SC_AdventureData> records;
        for (int i = 0; i < 12; ++i) {
            records.push_back(SC_AdventureData{i < 6, i, i * 11});
        }
        account->Adventure->TryAdd(key, std::move(records));
    }
    account->SeasonPass = std::make_shared<SC_SeasonPass>();
    account->SeasonPass->Time_ChargeAD = Day(3);
    account->ChapterRewardInfo = std::make_shared<SC_UserInfo::ChapterRewardList>();
    for (int i = 0; i < 75; ++i) {
        // Gives 5 groups of 15 distinct entries. For i = 37 the numbers are 1 + 0 = 1, 1 + 2 % 5 =
        // 3 and 1 + 7 = 8; the first stays 1 for all 75.
        account->ChapterRewardInfo->push_back(SC_ChapterRewardInfo{1 + i / 75, 1 + i / 15 % 5, 1 + i % 15, true});
    }
    account->Shop = std::make_shared<SC_Shop>();
    account->Shop->PackageWeeklyTime2 = Day(5);
    return account;
}

void BM_WriteDocument(benchmark::State& state)
{
    // Built once, so an iteration covers building the document and dumping it, but not filling the
    // account.
    const std::shared_ptr<SC_UserInfo> account = FullAccount();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = AccountDocumentWriter::Write(SectionTwins::Document(*account)).dump();
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WriteDocument)->Unit(benchmark::kMicrosecond);

// The text of a whole document as a save writes it (the library's dump above, the save's writer here).
void BM_DocumentText(benchmark::State& state)
{
    // The document is finished before the loop, so only turning it into text is timed, unlike in
    // BM_WriteDocument.
    const nlohmann::ordered_json document = AccountDocumentWriter::Write(SectionTwins::Document(*FullAccount()));
    const bool library = state.range(0) == 0;
    for (auto _ : state) {
        // Indent -1 writes one line without whitespace, and false leaves non-ASCII characters
        // unescaped. Both writers get the replace handler, which substitutes invalid UTF-8 instead
        // of throwing, so they are compared under the same error rule.
        const std::string text = library ? document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)
                                         : CompactJson::Text(document, CompactJson::ErrorHandler::replace);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_DocumentText)->ArgName("writer")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The Data of a save of each of the twelve sections, as the save pass builds them one by one.
void BM_SaveBodiesOfEverySection(benchmark::State& state)
{
    const std::shared_ptr<SC_UserInfo> account = FullAccount();
    std::size_t members = 0;
    for (auto _ : state) {
        // Reset on each iteration, so the counter reports one pass over the sections and not a sum
        // that grows with the iterations.
        members = 0;
        for (int section = 1; section <= 12; ++section) {
            const auto data = SectionTwins::Data(*account, static_cast<eServerSave>(section));
            // A section that yields no data counts as 0 members.
            members += data ? data->size() : 0;
            benchmark::DoNotOptimize(data);
        }
    }
    state.counters["members"] = static_cast<double>(members);
}
BENCHMARK(BM_SaveBodiesOfEverySection)->Unit(benchmark::kMicrosecond);

void BM_ReadDocument(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    const std::string text = AccountDocumentWriter::Write(SectionTwins::Document(*FullAccount())).dump();
    for (auto _ : state) {
        const auto document = AccountDocumentReader::ReadText(text);
        benchmark::DoNotOptimize(document->PC->size());
    }
    // Checked after the loop to keep it out of the timing. A logged line means the text was not
    // read without complaint, so the run is reported as an error.
    if (!world.log().lines().empty()) {
        state.SkipWithError("the reader logged a line");
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ReadDocument)->Unit(benchmark::kMicrosecond);

// One iteration is a full round trip from live account to document, text and document again, to be
// set beside the separate write and read times.
void BM_WriteAndReadDocument(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    const std::shared_ptr<SC_UserInfo> account = FullAccount();
    for (auto _ : state) {
        const std::string text = AccountDocumentWriter::Write(SectionTwins::Document(*account)).dump();
        const auto document = AccountDocumentReader::ReadText(text);
        benchmark::DoNotOptimize(document->PC->size());
    }
}
BENCHMARK(BM_WriteAndReadDocument)->Unit(benchmark::kMicrosecond);

// The account reader's work at a returning player's log-in, against the shipped tables: the stored
// document read and turned into the live account, then the whole upkeep (every collection compared
// with its table, every backup key read and checked). The account is in step with the tables and
// every section is filled, so the upkeep finds nothing to change, as on most log-ins.
void BM_DownloadAndUpkeep(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    // Called for its effect only: any work on first use happens here and not in the timed loop.
    TableBase::Instance();
    ServerInfo* server = ServerInfo::Instance();
    // ServerTime returns a reference, so this assignment pins the server's time and the upkeep
    // does not depend on the day of the run.
    ServerInfo::ServerTime() = engine::DateTime(2024, 5, 6, 10, 30, 0, 0);
    server->SeasonPassSeason = 3;

    server->m_UserInfo = std::make_shared<SC_UserInfo>();
    // Starts from an empty account and lets the upkeep create the sections; the code below already
    // relies on PC and Common being there. Mail and chapter rewards are then filled by hand.
    server->RunUpkeep(5);
    // Refers into the account that the server holds. The loop replaces that account, so this
    // reference must not be used once the loop has started.
    SC_UserInfo& full = *server->m_UserInfo;
    full.Mail = std::make_shared<SC_UserInfo::MailList>();
    for (int i = 0; i < 20; ++i) {
        full.Mail->push_back(SC_Mail{i + 1, "Diamond", 100, "보상입니다", "A reward"});
    }
    full.ChapterRewardInfo = std::make_shared<SC_UserInfo::ChapterRewardList>();
    for (int i = 0; i < 75; ++i) {
        full.ChapterRewardInfo->push_back(SC_ChapterRewardInfo{1, 1 + i / 15 % 5, 1 + i % 15, true});
    }
    for (SC_PC& pc : *full.PC) {
        pc.Level = 50 + pc.CardIndex;
        pc.Obtained = true;
        // Each level set by hand also goes into its backup (card 3 gets level 53 in both), because
        // the upkeep checks the backups against the account.
        LocalBackup::Write_PCLevel(pc.CardIndex, pc.Level);
    }
    full.Common->Money_Gold = 123456;
    full.Common->Money_Volt = 789;
    full.Common->Exp = 4567;
    // These backups must follow the assignments above, so that they hold the same values as the
    // document text taken below.
    LocalBackup::WriteNumber(MyValue::GoldEncryptKey, full.Common->Money_Gold);
    LocalBackup::WriteNumber(MyValue::VoltEncryptKey, full.Common->Money_Volt);
    LocalBackup::WriteNumber(MyValue::ExpEncryptKey, full.Common->Exp);
    LocalBackup::Write(MyValue::SendCommonTime, std::to_string(full.Common->SendCommonTime.Ticks()));
    const std::string text = AccountDocumentWriter::Write(SectionTwins::Document(full)).dump();

    std::size_t changes = 0;
    for (auto _ : state) {
        // Drops the account of the previous iteration, so each one starts without a live account,
        // as a log-in does.
        server->m_UserInfo = nullptr;
        const auto document = AccountDocumentReader::ReadText(text);
        server->m_UserInfo = LiveSections::Account(*document, 5, server->SeasonPassSeason, server->SeasonPassEnd);
        // Adds up the changes over all iterations, so a change in any one of them shows in the
        // check below.
        changes += server->RunUpkeep(5).size();
    }
    if (changes != 0 || !world.log().lines().empty()) {
        state.SkipWithError("the upkeep changed a section or logged a line");
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_DownloadAndUpkeep)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A money backup as every change of gold writes it: the value tagged with the install's key and put
// into the preference store.
void BM_LocalBackupWrite(benchmark::State& state)
{
    engine::testing::TempFolder folder;
    engine::World world(engine::testing::testWorldOptions(folder.path()));
    double gold = 1000.0;
    for (auto _ : state) {
        // A new value each time, so no write repeats the one before. 1000 and steps of 1.25 are
        // exact in binary, which lets the check after the loop compare with != and no tolerance.
        gold += 1.25;
        LocalBackup::WriteNumber(MyValue::GoldEncryptKey, gold);
    }
    if (LocalBackup::ReadDouble(MyValue::GoldEncryptKey) != gold) {
        state.SkipWithError("the backup did not read back");
    }
}
BENCHMARK(BM_LocalBackupWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
