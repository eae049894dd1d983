// Granting rewards to the live account (kinds, effects, sections marked, refusals), and the item
// names, icons and grade colours.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "DataTestSupport.h"
#include "account/ServerSaveBase.h"
#include "data/ObtainItem.h"
#include "data/TableBase.h"
#include "framework/InGameUIMgrBase.h"
#include "data/Table_Player.h"
#include "data/eGrade.h"
#include "data/eItem.h"
#include "data/eWeaponGrade.h"
#include "data/VoUtil_Data.h"
#include "engine/core/Device.h"

namespace {

using datatest::TableText;

// This number has to match the `"Player":7` row in the fixture's hero table. A hero grant by model
// name reaches the account's hero through it.
constexpr int kKnightCard = 7;

// The hero table is loaded once per test, while FreshAccount rebuilds the account for each case of
// a loop. Amounts, marks and the badge from one case therefore cannot decide the outcome of the
// next.
class RewardGrantTest : public datatest::DataTest {
protected:
    RewardGrantTest()
    {
        // Two rows are needed for two different refusals. "Knight" has a row and a hero in the
        // account, while "Absent" has a row but no hero, so it fails at a later step than a name
        // without a row.
        LoadTable<Table_Player>(
            TableText("table_player", R"({"Player":7,"Main":false,"Job":2,"Prefap":"Knight","Name":"k"},)"
                                      R"({"Player":8,"Main":false,"Job":2,"Prefap":"Absent","Name":"a"})"),
            "Table_Player");
        // The short hero rows leave columns out; those lines are the table's, not the rewards'.
        tableLines_ = errorLines().size();
        // FreshAccount and Badge both dereference this pointer, so the HUD has to be placed before
        // a test body runs.
        hud_ = &PlaceHud();
    }

    /// A live account with every section the rewards touch, and no pending section.
    SC_UserInfo& FreshAccount()
    {
        // The old account is let go before LiveAccount is called. References returned by an
        // earlier FreshAccount call must not be used after this point.
        ServerInfo::Instance()->m_UserInfo.reset();
        SC_UserInfo& account = LiveAccount();
        account.Common = std::make_shared<SC_Common>();
        // Four draw counters give the indices 0 to 3. The hero ticket case reads index 2, and a
        // later test cuts the list to three so that index 3 is gone.
        account.Common->list_Drawlots.resize(4);
        account.Shop = std::make_shared<SC_Shop>();
        account.Inventory = std::make_shared<SC_Inventory>();
        // Walks the item kinds by number and files an empty entry under each enumerator's name,
        // the key by which the box case later finds its count. The name is dereferenced without a
        // check, so the range must have no number without a name.
        for (int kind = static_cast<int>(eItem::WeaponBox_CBA); kind <= static_cast<int>(eItem::VoltLarge); ++kind) {
            account.Inventory->Dic_Inventory.TryAdd(std::string(*EnumToName(static_cast<eItem>(kind))), {});
        }
        // The hero list is built here, but the weapon, symbol and relic dictionaries below are
        // used straight away, so LiveAccount has to supply those three.
        account.PC = std::make_shared<SC_UserInfo::PCList>();
        SC_PC knight;
        knight.CardIndex = kKnightCard;
        account.PC->push_back(knight);
        // These entries are what the id-based grants look for. The refusal test reads the weapon
        // and the relic back as amount 0, so that is the baseline an unchanged account shows.
        account.Weapons->TryAdd("Bow_Wooden", Equipment<SC_Equipment>("Bow_Wooden", 1, false));
        account.Symbols->TryAdd("Symbol_F_1", Equipment<SC_Equipment>("Symbol_F_1", 1, false));
        account.Relics->TryAdd("Relic_HP", SC_Relic{});
        // Clearing comes after the setup, so that Marked() lists what the grant under test marked
        // and nothing left from an earlier case.
        ServerSaveBase::Clear_ServerSave();
        // The badge belongs to the HUD and outlives the account, so replacing the account does not
        // switch it off.
        hud_->gos_noti[InGameUIMgrBase::InventoryBadge]->setActive(false);
        return account;
    }

    // Returns a copy, compared as a whole vector: an extra mark, a missing one or a repeated one
    // fails the comparison.
    static std::vector<eServerSave> Marked() { return ServerSaveBase::list_serversave(); }

    /// The HUD's new-inventory badge is shown.
    bool Badge() const { return hud_->gos_noti[InGameUIMgrBase::InventoryBadge]->activeSelf(); }

    InGameUIMgrBase* hud_ = nullptr;
    // Number of error lines written while the hero table loaded. Tests that expect silence compare
    // against this instead of 0.
    std::size_t tableLines_ = 0;
};

// Each case states the one section that the grant must mark for saving, and a check that reads the
// changed value back.
TEST_F(RewardGrantTest, GrantsByKind)
{
    struct Case {
        const char* what;
        eItem kind;
        std::string id;
        double amount;
        std::vector<eServerSave> marked;
        // A std::function rather than a plain function pointer, because the box case captures the
        // fixture to read the badge.
        std::function<void(const SC_UserInfo&)> check;
    };
    // Some rows pin down less obvious rules: gold is granted although its id means nothing, and a
    // weapon grant of 0 copies still sets Obtained and marks the section.
    const std::vector<Case> cases = {
        {"Buff12h adds 12 hours to each timer", eItem::Buff12h, "", 1, {eServerSave::a12_Shop},
         [](const SC_UserInfo& a) {
             // 12 hours in milliseconds: 12 * 60 * 60 * 1000 = 43,200,000, starting from timers at
             // 0.
             for (const double t : {a.Shop->BuffTime1, a.Shop->BuffTime2, a.Shop->BuffTime3, a.Shop->BuffTime4}) {
                 EXPECT_EQ(t, 43200000.0);
             }
         }},
        {"relic amount 2.9 adds 2", eItem::Relic, "Relic_HP", 2.9, {eServerSave::a5_Relic},
         [](const SC_UserInfo& a) {
             // Relic amounts are whole numbers, so the fraction is dropped and not rounded: 2.9
             // becomes 2. The lookup result is dereferenced unchecked because FreshAccount added
             // the entry.
             const SC_Relic& relic = *a.Relics->Find("Relic_HP");
             EXPECT_EQ(relic.Amount, 2);
             EXPECT_EQ(relic.Level, 1);
             EXPECT_TRUE(relic.Obtained);
         }},
        {"weapon copies", eItem::Weapon, "Bow_Wooden", 3, {eServerSave::a3_Weapon},
         [](const SC_UserInfo& a) {
             EXPECT_EQ(a.Weapons->Find("Bow_Wooden")->Amount, 3.0);
             EXPECT_TRUE(a.Weapons->Find("Bow_Wooden")->Obtained);
         }},
        {"symbol copies", eItem::Symbol, "Symbol_F_1", 1.5, {eServerSave::a4_Symbol},
         [](const SC_UserInfo& a) {
             // Symbol amounts keep their fraction, unlike relic amounts: 1.5 stays 1.5.
             EXPECT_EQ(a.Symbols->Find("Symbol_F_1")->Amount, 1.5);
             EXPECT_TRUE(a.Symbols->Find("Symbol_F_1")->Obtained);
         }},
        {"hero by model name", eItem::Hero, "Knight", 2, {eServerSave::a2_PC},
         [](const SC_UserInfo& a) {
             // The id is matched with the Prefap column: "Knight" leads to Player 7, and that
             // number to the hero whose CardIndex is 7, the sole entry in the list.
             EXPECT_EQ(a.PC->front().Amount, 2.0);
             EXPECT_TRUE(a.PC->front().Obtained);
         }},
        {"box to the inventory", eItem::WeaponBox_S, "", 3, {eServerSave::a8_Inventory},
         [this](const SC_UserInfo& a) {
             // A box is granted with an empty id, because its inventory entry is found by the name
             // of the kind itself.
             const SC_InventoryData& entry = *a.Inventory->Dic_Inventory.Find("WeaponBox_S");
             EXPECT_EQ(entry.count, 3u);
             EXPECT_TRUE(entry.bNew);
             EXPECT_TRUE(Badge());
         }},
        {"event key through the money operation", eItem::EventKey, "", 4, {eServerSave::a1_Common},
         [](const SC_UserInfo& a) { EXPECT_EQ(a.Common->EventKey, 4.0); }},
        {"gold", eItem::Gold, "ignored", 150.5, {eServerSave::a1_Common},
         [](const SC_UserInfo& a) { EXPECT_EQ(a.Common->Money_Gold, 150.5); }},
        {"hero ticket to draw counter 2", eItem::HeroTicket, "", 3, {eServerSave::a1_Common},
         [](const SC_UserInfo& a) { EXPECT_EQ(a.Common->list_Drawlots[2].DrawlotsTicket, 3); }},
        {"zero copies still obtain", eItem::Weapon, "Bow_Wooden", 0, {eServerSave::a3_Weapon},
         [](const SC_UserInfo& a) { EXPECT_TRUE(a.Weapons->Find("Bow_Wooden")->Obtained); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshAccount();
        EXPECT_TRUE(VoUtil::Add_eItem(c.kind, c.id, c.amount));
        EXPECT_EQ(Marked(), c.marked);
        // The account is read again through ServerInfo, so the check sees what the game would see
        // as the live account.
        c.check(*ServerInfo::Instance()->m_UserInfo);
    }
    // A grant that succeeds must be silent. The count is taken once after the loop, so a failure
    // here does not tell which case wrote the line.
    EXPECT_EQ(errorLines().size(), tableLines_);
}

TEST_F(RewardGrantTest, Buff12hAddsToRunningTimers)
{
    SC_UserInfo& account = FreshAccount();
    // One timer is still running and one is below zero, to show that the 12 hours are added to the
    // old value and do not replace it.
    account.Shop->BuffTime2 = 1000.0;
    account.Shop->BuffTime4 = -500.0;
    // The amount is 0 here and 1 in the test above, yet both give 12 hours: the amount does not
    // scale this reward.
    ASSERT_TRUE(VoUtil::Add_eItem(eItem::Buff12h, "", 0));
    EXPECT_EQ(account.Shop->BuffTime1, 43200000.0);
    EXPECT_EQ(account.Shop->BuffTime2, 43201000.0);
    // The negative timer is not raised to 0 first: -500 + 43,200,000 = 43,199,500.
    EXPECT_EQ(account.Shop->BuffTime4, 43199500.0);
}

TEST_F(RewardGrantTest, DisplayOnlyKindsChangeNothing)
{
    for (const eItem kind : {eItem::Frame, eItem::Heroface, eItem::GoldPass, eItem::StarPass, eItem::SeasonPassPackage,
                             eItem::UnlimitedBuffs, eItem::Buff1, eItem::Buff2, eItem::Buff3, eItem::Buff4}) {
        SCOPED_TRACE(static_cast<int>(kind));
        SC_UserInfo& account = FreshAccount();
        // These kinds are accepted, so the result is true and no error line appears, but nothing
        // is stored. A refusal differs in both: it returns false and writes a line. The amount 5
        // would show up in the values below if it were added somewhere.
        EXPECT_TRUE(VoUtil::Add_eItem(kind, "", 5));
        EXPECT_TRUE(Marked().empty());
        EXPECT_EQ(account.Shop->BuffTime1, 0.0);
        EXPECT_EQ(account.Common->Money_Gold, 0.0);
        EXPECT_FALSE(Badge());
    }
    EXPECT_EQ(errorLines().size(), tableLines_);
}

TEST_F(RewardGrantTest, UntrustedRewardsAreRefused)
{
    // NaN compares false with every number, so a plain "less than 0" test would let it through. It
    // needs a check of its own, as infinity does.
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        eItem kind;
        std::string id;
        double amount;
    };
    // The large amounts are picked by the width of the target: 1e20 is above 2^64 (about 1.8e19)
    // for box counts, and 3e9 is above 2,147,483,647 for relic and ticket counts. Converting such
    // a double to the integer type would be undefined behaviour, so the refusal has to come before
    // the conversion.
    const std::vector<Case> cases = {
        {"kind beyond the list", static_cast<eItem>(500), "", 1},
        {"negative kind", static_cast<eItem>(-1), "", 1},
        {"Max", eItem::Max, "", 1},
        {"None", eItem::None, "", 1},
        {"StarPoint", eItem::StarPoint, "", 1},
        {"EventKey2", eItem::EventKey2, "", 1},
        {"package", eItem::Package_Daily, "", 1},
        {"negative gold", eItem::Gold, "", -5},
        {"NaN gold", eItem::Gold, "", nan},
        {"infinite box", eItem::WeaponBox_S, "", inf},
        {"minus infinite weapon", eItem::Weapon, "Bow_Wooden", -inf},
        {"NaN buff", eItem::Buff12h, "", nan},
        {"box count beyond 64 bits", eItem::WeaponBox_S, "", 1e20},
        {"relic count beyond 32 bits", eItem::Relic, "Relic_HP", 3e9},
        {"ticket count beyond 32 bits", eItem::WeaponTicket, "", 3e9},
        {"weapon without id", eItem::Weapon, "", 1},
        {"symbol without id", eItem::Symbol, "", 1},
        {"hero without id", eItem::Hero, "", 1},
        {"relic without id", eItem::Relic, "", 1},
        {"weapon the account lacks", eItem::Weapon, "Sword_Unknown", 1},
        {"symbol the account lacks", eItem::Symbol, "Symbol_X", 1},
        {"relic the account lacks", eItem::Relic, "Relic_None", 1},
        {"hero without a row", eItem::Hero, "Nobody", 1},
        {"hero row the account lacks", eItem::Hero, "Absent", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SC_UserInfo& account = FreshAccount();
        // Counted after FreshAccount and again for each case, so the check below measures this one
        // call.
        const std::size_t linesBefore = errorLines().size();
        EXPECT_FALSE(VoUtil::Add_eItem(c.kind, c.id, c.amount));
        // Exactly one line per refusal: silence would hide the lost reward, and two lines would
        // report it twice.
        EXPECT_EQ(errorLines().size(), linesBefore + 1);
        EXPECT_TRUE(Marked().empty());
        EXPECT_FALSE(Badge());
        // The fields below cover the targets of the refused weapon, relic, box, hero, buff and
        // gold rewards, so a value changed before the refusal shows up.
        EXPECT_EQ(account.Weapons->Find("Bow_Wooden")->Amount, 0.0);
        EXPECT_EQ(account.Relics->Find("Relic_HP")->Amount, 0);
        EXPECT_EQ(account.Inventory->Dic_Inventory.Find("WeaponBox_S")->count, 0u);
        EXPECT_EQ(account.PC->front().Amount, 0.0);
        EXPECT_EQ(account.Shop->BuffTime1, 0.0);
        EXPECT_EQ(account.Common->Money_Gold, 0.0);
    }
}

TEST_F(RewardGrantTest, RefusedWhenTheAccountCannotTakeIt)
{
    // This has to stay the first statement. The fixture creates no account by itself, and
    // FreshAccount below would supply one.
    EXPECT_FALSE(VoUtil::Add_eItem(eItem::Gold, "", 1)) << "no live account";

    SC_UserInfo& noSections = FreshAccount();
    noSections.Common.reset();
    noSections.Shop.reset();
    noSections.Inventory.reset();
    noSections.PC.reset();
    noSections.Weapons.reset();
    // Each kind here depends on one of the sections removed above: gold on Common, the buff on
    // Shop, the volt on Inventory, the hero on PC and the weapon on Weapons.
    for (const eItem kind : {eItem::Gold, eItem::Buff12h, eItem::VoltLarge, eItem::Hero, eItem::Weapon}) {
        // "Knight" has a table row, so the hero is refused for the missing list and not for an
        // unknown name.
        EXPECT_FALSE(VoUtil::Add_eItem(kind, kind == eItem::Hero ? "Knight" : "Bow_Wooden", 1))
            << static_cast<int>(kind);
    }
    EXPECT_TRUE(Marked().empty());

    SC_UserInfo& full = FreshAccount();
    full.Common->Money_Gold = std::numeric_limits<double>::max();
    // One below the limit, so that 2 more would overflow, while 1.99, cut to 1, lands exactly on
    // 2,147,483,647.
    full.Relics->Find("Relic_HP")->Amount = std::numeric_limits<int>::max() - 1;
    // An unsigned count would wrap from its largest value to 0 on the next box, wiping the
    // player's stock without an error.
    full.Inventory->Dic_Inventory.Find("VoltSmall")->count = std::numeric_limits<std::uint64_t>::max();
    // The amount itself is finite and valid, but the sum would be infinity, so the result has to
    // be checked as well as the input.
    EXPECT_FALSE(VoUtil::Add_eItem(eItem::Gold, "", std::numeric_limits<double>::max()));
    EXPECT_FALSE(VoUtil::Add_eItem(eItem::Relic, "Relic_HP", 2));
    // Runs after the refused grant of 2 on purpose: it fits only if that refusal left the amount
    // untouched.
    EXPECT_TRUE(VoUtil::Add_eItem(eItem::Relic, "Relic_HP", 1.99));
    EXPECT_FALSE(VoUtil::Add_eItem(eItem::VoltSmall, "", 1));
    EXPECT_EQ(full.Common->Money_Gold, std::numeric_limits<double>::max());
    EXPECT_EQ(full.Relics->Find("Relic_HP")->Amount, std::numeric_limits<int>::max());
    // Three of the four grants were refused, so the relic section of the successful one is the
    // single mark.
    EXPECT_EQ(Marked(), std::vector<eServerSave>{eServerSave::a5_Relic});

    FreshAccount().Common->list_Drawlots.resize(3);
    EXPECT_FALSE(VoUtil::Add_eItem(eItem::RelicTicket, "", 1)) << "no draw counter 3";
    EXPECT_TRUE(Marked().empty());
}

TEST(ObtainItemTest, StartsEmpty)
{
    const ObtainItem item;
    // None is also a kind that Add_eItem refuses, so a reward nobody filled in cannot be granted
    // by accident.
    EXPECT_EQ(item.ItemType, eItem::None);
    EXPECT_TRUE(item.ID.empty());
    EXPECT_EQ(item.Amount, 0.0);
}

/// Presentation over the shipped tables.
class ItemPresentationTest : public datatest::DataTest {
protected:
    // Called for its side effect: it brings up the table holder, and the name and sprite lookups
    // below read from its tables.
    ItemPresentationTest() { TableBase::Instance(); }
};

TEST_F(ItemPresentationTest, Names)
{
    // Names follow the device language, so it is set before the first lookup instead of relying on
    // a default.
    world().device().setSystemLanguage(engine::SystemLanguage::Korean);
    struct Case {
        eItem kind;
        const char* name;
    };
    // Several kinds share the 30-day buff name, among them None and Max, which are no real
    // rewards. Buff1, Buff2 and Buff4 give an empty name, which here is a normal result and not an
    // error.
    const std::vector<Case> cases = {
        {eItem::None, "버프 30일"},          {eItem::Frame, "버프 30일"},
        {eItem::Heroface, "버프 30일"},      {eItem::UnlimitedBuffs, "버프 30일"},
        {eItem::Max, "버프 30일"},           {eItem::Gold, "골드"},
        {eItem::Diamond, "다이아"},          {eItem::HeroTicket, "영웅뽑기권"},
        {eItem::TimeAttackTicketBuy, "타임어택 입장권"}, {eItem::PvPTicket, "PvP 입장권"},
        {eItem::GoldVoltAttackTicketBuy, "골볼어택 입장권"}, {eItem::HeroStone, "스킬강화석"},
        {eItem::Resurrection, "부활권"},     {eItem::SeasonPassPackage, "올패스"},
        {eItem::EventKey, "나무조각"},       {eItem::Buff12h, "버프 12시간"},
        {eItem::Buff1, ""},                  {eItem::Buff2, ""},
        {eItem::Buff4, ""},                  {eItem::Package_Limit, "한정 패키지"},
        {eItem::ADRemover30Days, "30일 광고 제거권"}, {eItem::DiamondSubcribe, "다이아몬드 구독"},
        {eItem::WeaponBox_S, "무기 상자 (S)"}, {eItem::EventKey2, "이벤트 열쇠"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VoUtil::Get_eItemName(c.kind), c.name) << static_cast<int>(c.kind);
    }
    // The next lookup must already answer in English, so a name may not be kept from the Korean
    // calls above.
    world().device().setSystemLanguage(engine::SystemLanguage::English);
    EXPECT_EQ(VoUtil::Get_eItemName(eItem::WeaponBox_S), "Weapon Box (S)");
    EXPECT_TRUE(errorLines().empty());

    // Has to come after the check for no error lines, because this lookup is expected to write
    // one. The result is still an empty string and not a failure.
    EXPECT_EQ(VoUtil::Get_eItemName(static_cast<eItem>(300)), "");
    EXPECT_EQ(errorLines().size(), 1u) << "a kind without an item row";
}

TEST_F(ItemPresentationTest, Sprites)
{
    struct Case {
        eItem kind;
        std::string id;
        const char* sprite;
    };
    // For weapons, symbols, heroes and relics the sprite is the id itself when the table knows it.
    // The match is exact, so "archer" finds nothing while "Archer" does. The other kinds have
    // fixed sprites, or an empty name where there is none.
    const std::vector<Case> cases = {
        {eItem::Gold, "", "icon04"},
        {eItem::Volt, "", "icon12"},
        {eItem::SymbolTicket, "", "Inven_CapeCard"},
        {eItem::PvPTicketBuy, "", "Expedition_Pvp_ScrollIcon"},
        {eItem::SymbolStone, "", "ch_hero_stone02"},
        {eItem::Weapon, "Bow_Wooden", "Bow_Wooden"},
        {eItem::Weapon, "NoSuchWeapon", ""},
        {eItem::Symbol, "Symbol_F_1", "Symbol_F_1"},
        {eItem::Hero, "Archer", "Archer"},
        {eItem::Hero, "archer", ""},
        {eItem::Relic, "Relic_HP", "Relic_HP"},
        {eItem::Relic, "NoSuchRelic", "Relic_HP"},  // an undefined name reads as relic 0
        {eItem::WeaponBox_C, "", "Inven_BoxIcon01"},
        {eItem::HeroBox_4, "", "Inven_BoxIcon02"},
        {eItem::RelicBox_32, "", "Inven_BoxIcon05"},
        {eItem::SymbolBox_S, "", "Inven_BoxIcon06"},
        {eItem::HeroBox_1, "", "Inven_BoxIcon07"},
        {eItem::WeaponStoneSmall, "", "Inven_WeaponIcon01"},
        {eItem::SymbolStoneLarge, "", "Inven_StampIcon03"},
        {eItem::HeroStoneMidium, "", "Inven_SkillIcon02"},
        {eItem::GoldChestLarge, "", "Wealth_GoldIcon03"},
        {eItem::VoltSmall, "", "Inven_BoltIcon01"},
        {eItem::Buff12h, "", "Buff12H"},
        {eItem::Buff3, "", "BuffSystem_Icon03"},
        {eItem::UnlimitedBuffs, "", "Buff30H"},
        {eItem::DiamondSubcribe, "", "DiamondSubscribe"},
        {eItem::None, "", ""},
        {eItem::Frame, "", ""},
        {eItem::EventKey2, "", ""},
        {eItem::Package_Weekly, "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VoUtil::Get_eItemSpriteName(c.kind, c.id), c.sprite) << static_cast<int>(c.kind) << " " << c.id;
    }
}

TEST_F(ItemPresentationTest, GradeColoursAndTitles)
{
    // The first argument picks one of two palettes: the same grade S is f35353 with true and
    // 30c471 with false.
    EXPECT_EQ(VoUtil::Get_GradeColor(true, eWeaponGrade::S), "[f35353]");
    EXPECT_EQ(VoUtil::Get_GradeColor(true, eWeaponGrade::F), "[9b5c3b]");
    EXPECT_EQ(VoUtil::Get_GradeColor(false, eWeaponGrade::S), "[30c471]");
    EXPECT_EQ(VoUtil::Get_GradeColor(false, eWeaponGrade::B), "[f152ff]");
    // The colour tag followed by the grade letter, so the text can be shown as it is.
    EXPECT_EQ(VoUtil::Get_EquipmentGradeColor(true, eWeaponGrade::S), "[f35353]S");
    EXPECT_EQ(VoUtil::Get_EquipmentGradeColor(false, eWeaponGrade::C), "[369ff8]C");
    EXPECT_EQ(VoUtil::Get_PlayerGrade(eWeaponGrade::F), "견습기사");
    EXPECT_EQ(VoUtil::Get_PlayerGrade(eWeaponGrade::B), "대단장");
    // The titles do not reach grade A: it yields an empty string.
    EXPECT_EQ(VoUtil::Get_PlayerGrade(eWeaponGrade::A), "");

    EXPECT_EQ(VoUtil::Get_GradeWebColor(eGrade::a02_Rare), "#32CD32");
    EXPECT_EQ(VoUtil::Get_GradeWebColor(eGrade::a01_Normal), "#DCDCDC");
    // The same digits as the web colour above, in square brackets instead of after a hash sign.
    EXPECT_EQ(VoUtil::Get_GradeColorString(eGrade::a02_Rare), "[32CD32]");
    const engine::Color legend = VoUtil::Get_GradeColor(eGrade::a06_Legend);
    // Each channel is its hex byte divided by 255, for example 0xB8 = 184, giving about 0.72. The
    // float comparison tolerates the rounding of that division.
    EXPECT_FLOAT_EQ(legend.r, 0xB8 / 255.0f);
    EXPECT_FLOAT_EQ(legend.g, 0x86 / 255.0f);
    EXPECT_FLOAT_EQ(legend.b, 0x0B / 255.0f);
    EXPECT_EQ(legend.a, 1.0f);
}

}  // namespace
