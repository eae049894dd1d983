// VoUtil: granting rewards to the live account, item names and icons, grade colours and titles.

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/Table_Item.h"
#include "data/Table_Localization.h"
#include "data/Table_PcSymbol.h"
#include "data/Table_PcWeapon.h"
#include "data/Table_Player.h"
#include "data/Table_Relic.h"
#include "data/VoUtil_Data.h"
#include "data/eGrade.h"
#include "data/eItem.h"
#include "data/ePcSymbol.h"
#include "data/ePcWeapon.h"
#include "data/eRelic.h"
#include "data/eWeaponGrade.h"
#include "engine/ui/Markup.h"
#include "framework/VoUtil.h"

namespace {

/// 12 hours of a shop buff, in milliseconds.
constexpr double kBuff12hMilliseconds = 43200000.0;
/// 2^64: the first amount that no longer fits an inventory count.
constexpr double kInventoryLimit = 18446744073709551616.0;

// Gives the number behind a kind for the range tests and the pack sizes. Those rely on the order
// of the enumerators in eItem, so moving or inserting a kind there can change how it is granted.
int KindNumber(eItem kind)
{
    return static_cast<int>(kind);
}

bool IsInventoryKind(eItem kind)
{
    // Boxes and packs form one unbroken run in eItem, with both ends included. A new kind placed
    // inside the run is granted through the inventory without any change here; one placed after
    // VoltLarge is not.
    return KindNumber(kind) >= KindNumber(eItem::WeaponBox_CBA) && KindNumber(kind) <= KindNumber(eItem::VoltLarge);
}

/// Kinds that go to the account's money operation.
bool IsMoneyKind(eItem kind)
{
    // Gold to HeroStone is tested as a run, while Resurrection and EventKey are added by name.
    return (KindNumber(kind) >= KindNumber(eItem::Gold) && KindNumber(kind) <= KindNumber(eItem::HeroStone)) ||
           kind == eItem::Resurrection || kind == eItem::EventKey;
}

/// Kinds whose money field is a 32-bit whole count (the money operation drops the fraction).
bool IsWholeCountMoneyKind(eItem kind)
{
    // Add_eItem caps the amount of these kinds at the largest int before it calls the money
    // operation. EventKey is a money kind too but is not in this group, so the cap does not apply
    // to it.
    return (KindNumber(kind) >= KindNumber(eItem::WeaponTicket) &&
            KindNumber(kind) <= KindNumber(eItem::GoldVoltAttackTicketBuy)) ||
           kind == eItem::Resurrection;
}

/// Kinds that are shown as rewards but change nothing in the account.
bool IsDisplayOnlyKind(eItem kind)
{
    switch (kind) {
    case eItem::Frame:
    case eItem::Heroface:
    case eItem::GoldPass:
    case eItem::StarPass:
    case eItem::SeasonPassPackage:
    case eItem::UnlimitedBuffs:
    case eItem::Buff1:
    case eItem::Buff2:
    case eItem::Buff3:
    case eItem::Buff4:
        return true;
    default:
        return false;
    }
}

// Kinds whose account entry is picked by id. Add_eItem refuses an empty id on this ground; an
// unknown id gets further and is refused by the helper that looks it up.
bool NeedsId(eItem kind)
{
    return kind == eItem::Weapon || kind == eItem::Symbol || kind == eItem::Hero || kind == eItem::Relic;
}

/// Whether a draw-ticket kind has its draw counter (Weapon 0, Symbol 1, Hero 2, Relic 3); true for
/// every other kind.
bool HasDrawCounter(const SC_Common& common, eItem kind)
{
    const int position = DrawCounterIndex(kind);
    // A negative position marks a kind without a counter. It has to be tested first: cast to
    // std::size_t it would be huge, and every such kind would be refused. With only three counters
    // in the list, RelicTicket at position 3 fails.
    return position < 0 || static_cast<std::size_t>(position) < common.list_Drawlots.size();
}

/// Writes the refusal line and answers false.
bool Refuse(eItem kind, const std::string& id, double amount, const char* reason)
{
    // The helpers that take no id pass an empty string, so their lines show empty quotes in that
    // place.
    VoUtil::LogError("Add_eItem : refused {0} \"{1}\" x {2} : {3}", kind, id, amount, reason);
    return false;
}

// Adds copies to a weapon or symbol entry; the caller supplies the matching collection and the
// section to mark. All refusals come before the first write, so a refused grant leaves the entry
// and the save marks as they were.
bool AddEquipment(SC_UserInfo::EquipmentMap* map, eServerSave section, eItem kind, const std::string& id, double amount)
{
    if (map == nullptr) {
        return Refuse(kind, id, amount, "the account has no such collection");
    }
    SC_Equipment* entry = map->Find(id);
    if (entry == nullptr) {
        return Refuse(kind, id, amount, "no account entry with that id");
    }
    // Two finite numbers can still add up to infinity, such as 1.7e308 + 1e308, so the sum is
    // tested and not just the amount.
    if (!std::isfinite(entry->Amount + amount)) {
        return Refuse(kind, id, amount, "the copy count would overflow");
    }
    entry->Add_Amount(amount);
    // Owning follows from the grant itself, not from the count: an amount of 0, which Add_eItem
    // accepts, still marks the entry as obtained.
    entry->Set_Obtained(true);
    ServerSaveBase::Add_ServerSave(section);
    return true;
}

// Adds copies of a hero. The id is resolved in two steps: it selects a row of the hero table, and
// that row's Player number is then matched against CardIndex in the account's list.
bool AddHero(SC_UserInfo& account, const std::string& id, double amount)
{
    const Table_Player* table = Table_Player::Instance();
    // A table that is not loaded and an id without a row both end as null and share one refusal.
    const PlayerData* row = table != nullptr ? table->Get_PlayerData(std::string_view(id)) : nullptr;
    if (row == nullptr) {
        return Refuse(eItem::Hero, id, amount, "no hero row with that id");
    }
    if (!account.PC) {
        return Refuse(eItem::Hero, id, amount, "the account has no hero list");
    }
    // The entry found here is read-only and serves the checks; the change itself goes through
    // Add_PC with the card index.
    const SC_PC* hero = nullptr;
    for (const SC_PC& pc : *account.PC) {
        if (pc.CardIndex == row->Player) {
            hero = &pc;
            break;
        }
    }
    if (hero == nullptr) {
        return Refuse(eItem::Hero, id, amount, "the hero is not in the account's hero list");
    }
    if (!std::isfinite(hero->Amount + amount)) {
        return Refuse(eItem::Hero, id, amount, "the copy count would overflow");
    }
    account.Add_PC(hero->CardIndex, amount);
    ServerSaveBase::Add_ServerSave(eServerSave::a2_PC);
    return true;
}

bool AddRelic(SC_UserInfo& account, const std::string& id, double amount)
{
    if (!account.Relics) {
        return Refuse(eItem::Relic, id, amount, "the account has no relic collection");
    }
    SC_Relic* entry = account.Relics->Find(id);
    if (entry == nullptr) {
        return Refuse(eItem::Relic, id, amount, "no account entry with that id");
    }
    // Copies are whole: the fraction is dropped toward zero, and the sum must stay a 32-bit count.
    const double whole = std::trunc(amount);
    // The sum is formed in double, where it cannot wrap as an int would. With 2147483646 copies
    // held, an amount of 1.9 counts as 1 and fits, while 2 is refused. For a count that is not
    // negative, passing this test also keeps the cast below within the range of an int.
    if (whole + static_cast<double>(entry->Amount) > static_cast<double>(std::numeric_limits<int>::max())) {
        return Refuse(eItem::Relic, id, amount, "the relic count would overflow");
    }
    entry->Add_Amount(static_cast<int>(whole));
    ServerSaveBase::Add_ServerSave(eServerSave::a5_Relic);
    return true;
}

// Adds boxes or packs to the inventory. The entry must already exist, since a kind without one is
// refused and not created.
bool AddInventory(SC_UserInfo& account, eItem kind, double amount)
{
    if (!account.Inventory) {
        return Refuse(kind, "", amount, "the account has no inventory");
    }
    // The inventory is keyed by the enumerator's name, so the kind is turned into text first. A
    // kind without a name takes the same refusal as a missing entry.
    const auto name = EnumToName(kind);
    const SC_InventoryData* entry = name ? account.Inventory->Dic_Inventory.Find(std::string(*name)) : nullptr;
    if (entry == nullptr) {
        return Refuse(kind, "", amount, "no inventory entry for the kind");
    }
    // This has to come before the cast, because converting a double of 2^64 or more to a 64-bit
    // integer is undefined. The limit itself is already one too many, hence the >=.
    if (amount >= kInventoryLimit) {
        return Refuse(kind, "", amount, "the amount does not fit a count");
    }
    // The cast drops the fraction, so 3.7 adds 3.
    const auto count = static_cast<std::uint64_t>(amount);
    // Written as a subtraction because count + entry->count would wrap and look small. With 5
    // held, the largest count that passes is 2^64 - 6.
    if (count > std::numeric_limits<std::uint64_t>::max() - entry->count) {
        return Refuse(kind, "", amount, "the inventory count would overflow");
    }
    account.Inventory->Add_Inven(kind, count);
    return true;
}

bool AddBuff12h(SC_UserInfo& account, double amount)
{
    if (!account.Shop) {
        return Refuse(eItem::Buff12h, "", amount, "the account has no shop section");
    }
    SC_Shop& shop = *account.Shop;
    // The time is added to what is left and does not restart the timer: one hour left (3600000)
    // becomes 46800000, or 13 hours. All four timers are extended together, and Doyouhaveabuff
    // treats each as active while it is above 0.
    shop.BuffTime1 += kBuff12hMilliseconds;
    shop.BuffTime2 += kBuff12hMilliseconds;
    shop.BuffTime3 += kBuff12hMilliseconds;
    shop.BuffTime4 += kBuff12hMilliseconds;
    ServerSaveBase::Add_ServerSave(eServerSave::a12_Shop);
    return true;
}

// Serves the default branch of Get_eItemName. The item row does not hold the shown text but a key,
// which the localisation table then resolves. A table that is not loaded is reported like a
// missing row.
std::string LocalisedItemName(eItem kind)
{
    const Table_Item* table = Table_Item::Instance();
    const ItemData* row = table != nullptr ? table->Get_AllFileData().Find(kind) : nullptr;
    if (row == nullptr) {
        VoUtil::LogError("Get_eItemName : no item row for {0}", kind);
        return "";
    }
    return Table_Localization::GetStringOrMissing(row->ItemName);
}

// Turns the id text into the enum and takes the icon from that weapon's row. A table that is not
// loaded and a missing row both give an empty name, so the caller cannot tell them apart.
std::string WeaponIcon(const std::string& id)
{
    const Table_PcWeapon* table = Table_PcWeapon::Instance();
    const PcWeaponData* row = table != nullptr ? table->GetPcWeaponData(VoUtil::StringToEnum<ePcWeapon>(id)) : nullptr;
    return row != nullptr ? row->ItemIcon : "";
}

// Works as WeaponIcon does, on the symbol table.
std::string SymbolIcon(const std::string& id)
{
    const Table_PcSymbol* table = Table_PcSymbol::Instance();
    const PcSymbolData* row = table != nullptr ? table->Get_PcSymbolData(VoUtil::StringToEnum<ePcSymbol>(id)) : nullptr;
    return row != nullptr ? row->ItemIcon : "";
}

// The hero row is found by the id text itself, without an enum step, and its Prefap value doubles
// as the sprite name.
std::string HeroIcon(const std::string& id)
{
    const Table_Player* table = Table_Player::Instance();
    const PlayerData* row = table != nullptr ? table->Get_PlayerData(std::string_view(id)) : nullptr;
    return row != nullptr ? row->Prefap : "";
}

// The relic row has its RelicName used as the sprite name, so renaming it there also changes which
// sprite is asked for.
std::string RelicIcon(const std::string& id)
{
    const Table_Relic* table = Table_Relic::Instance();
    const RelicData* row = table != nullptr ? table->Get_RelicData(VoUtil::StringToEnum<eRelic>(id)) : nullptr;
    return row != nullptr ? row->RelicName : "";
}

/// One of three sprites by the size of a pack (its offset from the pack's small kind).
std::string SizedSprite(eItem kind, eItem small, const char* stem)
{
    // The small kind has offset 0, hence the + 1: WeaponStoneLarge has offset 2 and gives
    // "Inven_WeaponIcon03". This needs the small, medium and large kinds to stand next to each
    // other in eItem, the same rule PackOf relies on.
    return std::string(stem) + "0" + std::to_string(KindNumber(kind) - KindNumber(small) + 1);
}

}  // namespace

// Checks what holds for every kind first, then routes by group: display-only, money, inventory,
// and last the kinds with a helper of their own. Each route finishes its checks before it changes
// anything, so false means the account is as it was.
bool VoUtil::Add_eItem(eItem _item, const std::string& _id, double _amount)
{
    // A number cast to eItem without being one of its kinds stops here. The group tests further
    // down compare only numbers or ranges and do not ask whether the kind exists.
    if (!EnumToName(_item) || _item == eItem::Max) {
        return Refuse(_item, _id, _amount, "unknown kind");
    }
    // NaN < 0.0 is false, so the sign test alone would let NaN through. Zero is accepted.
    if (!std::isfinite(_amount) || _amount < 0.0) {
        return Refuse(_item, _id, _amount, "the amount is negative or not a finite number");
    }
    if (NeedsId(_item) && _id.empty()) {
        return Refuse(_item, _id, _amount, "the kind needs an id");
    }
    // Answered before the account is looked up, so these kinds succeed even when no account is
    // live.
    if (IsDisplayOnlyKind(_item)) {
        return true;
    }
    SC_UserInfo* account = ServerInfo::Instance()->m_UserInfo.get();
    if (account == nullptr) {
        return Refuse(_item, _id, _amount, "no live account");
    }
    if (IsMoneyKind(_item)) {
        if (!account->Common) {
            return Refuse(_item, _id, _amount, "the account has no Common section");
        }
        // 2147483647 passes and 2147483648 is refused. The test comes before Add_Money, which
        // turns the amount into a 32-bit count.
        if (IsWholeCountMoneyKind(_item) && _amount > static_cast<double>(std::numeric_limits<int>::max())) {
            return Refuse(_item, _id, _amount, "the amount does not fit a count");
        }
        // Tickets also need their draw counter; for the other money kinds this test passes.
        if (!HasDrawCounter(*account->Common, _item)) {
            return Refuse(_item, _id, _amount, "the account has no draw counter for the ticket");
        }
        // Where Balance gives null, there is no figure to add to and the overflow test is skipped.
        const double* balance = account->Common->Balance(_item);
        if (balance != nullptr && !std::isfinite(*balance + _amount)) {
            return Refuse(_item, _id, _amount, "the balance would overflow");
        }
        account->Add_Money(_item, _amount);
        return true;
    }
    // Must come before the switch, which has no case for boxes and packs and would refuse them in
    // its default branch.
    if (IsInventoryKind(_item)) {
        return AddInventory(*account, _item, _amount);
    }
    switch (_item) {
    case eItem::Weapon:
        // A collection the account lacks arrives as null, and AddEquipment refuses it.
        return AddEquipment(account->Weapons.get(), eServerSave::a3_Weapon, _item, _id, _amount);
    case eItem::Symbol:
        return AddEquipment(account->Symbols.get(), eServerSave::a4_Symbol, _item, _id, _amount);
    case eItem::Hero:
        return AddHero(*account, _id, _amount);
    case eItem::Relic:
        return AddRelic(*account, _id, _amount);
    case eItem::Buff12h:
        return AddBuff12h(*account, _amount);
    default:
        // None, StarPoint, EventKey2 and the package kinds have their own granting paths.
        return Refuse(_item, _id, _amount, "the kind is not granted as a reward");
    }
}

// Gives fixed Korean labels for the kinds listed and leaves the rest, such as boxes and packs, to
// the item table through the default branch. A new kind without a case here therefore needs an
// item row.
std::string VoUtil::Get_eItemName(eItem _item)
{
    switch (_item) {
    case eItem::None:
    case eItem::Frame:
    case eItem::Heroface:
    case eItem::UnlimitedBuffs:
    case eItem::Max:
        return "버프 30일";
    case eItem::Gold:
        return "골드";
    case eItem::Diamond:
        return "다이아";
    case eItem::Volt:
        return "볼트";
    case eItem::WeaponTicket:
        return "무기뽑기권";
    case eItem::SymbolTicket:
        return "각인뽑기권";
    case eItem::RelicTicket:
        return "유물뽑기권";
    case eItem::HeroTicket:
        return "영웅뽑기권";
    // The ticket and its Buy twin are separate kinds but read the same to the player. The sprite
    // look-up pairs them in the same way.
    case eItem::TimeAttackTicket:
    case eItem::TimeAttackTicketBuy:
        return "타임어택 입장권";
    case eItem::PvPTicket:
    case eItem::PvPTicketBuy:
        return "PvP 입장권";
    case eItem::GoldVoltAttackTicket:
    case eItem::GoldVoltAttackTicketBuy:
        return "골볼어택 입장권";
    case eItem::WeaponStone:
        return "무기강화석";
    case eItem::SymbolStone:
        return "각인강화석";
    case eItem::HeroStone:
        return "스킬강화석";
    case eItem::Resurrection:
        return "부활권";
    case eItem::GoldPass:
        return "골드패스";
    case eItem::StarPass:
        return "스타패스";
    case eItem::SeasonPassPackage:
        return "올패스";
    case eItem::StarPoint:
        return "스타포인트";
    case eItem::EventKey:
        return "나무조각";
    case eItem::Buff12h:
        return "버프 12시간";
    // Listed so that they do not reach the default branch, which would search the item table for
    // them.
    case eItem::Buff1:
    case eItem::Buff2:
    case eItem::Buff3:
    case eItem::Buff4:
        return "";
    case eItem::Package_Limit:
        return "한정 패키지";
    case eItem::ADRemover30Days:
        return "30일 광고 제거권";
    case eItem::DiamondSubcribe:
        return "다이아몬드 구독";
    default:
        return LocalisedItemName(_item);
    }
}

// Picks a sprite by kind. The id matters only for Weapon, Symbol, Hero and Relic, whose icons come
// from their table rows; every other case ignores it.
std::string VoUtil::Get_eItemSpriteName(eItem _item, const std::string& _id)
{
    switch (_item) {
    case eItem::Gold:
        return "icon04";
    case eItem::Diamond:
        return "icon02";
    case eItem::Volt:
        return "icon12";
    case eItem::WeaponTicket:
        return "Inven_WeaponCard";
    case eItem::SymbolTicket:
        return "Inven_CapeCard";
    case eItem::RelicTicket:
        return "Inven_LegacyCard";
    case eItem::HeroTicket:
        return "Inven_HeroCard";
    case eItem::TimeAttackTicket:
    case eItem::TimeAttackTicketBuy:
        return "Expedition_TimeAttack_ScrollIcon";
    case eItem::PvPTicket:
    case eItem::PvPTicketBuy:
        return "Expedition_Pvp_ScrollIcon";
    case eItem::GoldVoltAttackTicket:
    case eItem::GoldVoltAttackTicketBuy:
        return "Expedition_GoalBall_ScrollIcon";
    case eItem::WeaponStone:
        return "weapon_icon";
    case eItem::SymbolStone:
        return "ch_hero_stone02";
    case eItem::HeroStone:
        return "ch_hero_stone01";
    case eItem::Weapon:
        return WeaponIcon(_id);
    case eItem::Symbol:
        return SymbolIcon(_id);
    case eItem::Hero:
        return HeroIcon(_id);
    case eItem::Relic:
        return RelicIcon(_id);
    // Box art follows the rank of the contents, not the type of item: WeaponBox_B, SymbolBox_B,
    // RelicBox_4 and HeroBox_4 all show Inven_BoxIcon02. A new box kind has to join one of these
    // seven groups or it gets no icon.
    case eItem::WeaponBox_CBA:
    case eItem::WeaponBox_C:
    case eItem::SymbolBox_CBA:
    case eItem::SymbolBox_C:
        return "Inven_BoxIcon01";
    case eItem::WeaponBox_B:
    case eItem::SymbolBox_B:
    case eItem::RelicBox_4:
    case eItem::HeroBox_4:
        return "Inven_BoxIcon02";
    case eItem::WeaponBox_A:
    case eItem::SymbolBox_A:
    case eItem::RelicBox_43:
    case eItem::HeroBox_43:
        return "Inven_BoxIcon03";
    case eItem::WeaponBox_BAS:
    case eItem::SymbolBox_BAS:
    case eItem::RelicBox_3:
    case eItem::HeroBox_3:
        return "Inven_BoxIcon04";
    case eItem::WeaponBox_AS:
    case eItem::SymbolBox_AS:
    case eItem::RelicBox_32:
    case eItem::HeroBox_32:
        return "Inven_BoxIcon05";
    case eItem::WeaponBox_S:
    case eItem::SymbolBox_S:
    case eItem::RelicBox_2:
    case eItem::HeroBox_2:
        return "Inven_BoxIcon06";
    case eItem::WeaponBox_SR:
    case eItem::WeaponBox_R:
    case eItem::SymbolBox_SR:
    case eItem::SymbolBox_R:
    case eItem::RelicBox_21:
    case eItem::RelicBox_1:
    case eItem::HeroBox_21:
    case eItem::HeroBox_1:
        return "Inven_BoxIcon07";
    // The sizes share one case because the number at the end of the sprite name is worked out from
    // the kind. The second argument must be the small kind of the same family, or the number comes
    // out wrong.
    case eItem::WeaponStoneSmall:
    case eItem::WeaponStoneMidium:
    case eItem::WeaponStoneLarge:
        return SizedSprite(_item, eItem::WeaponStoneSmall, "Inven_WeaponIcon");
    case eItem::SymbolStoneSmall:
    case eItem::SymbolStoneMidium:
    case eItem::SymbolStoneLarge:
        return SizedSprite(_item, eItem::SymbolStoneSmall, "Inven_StampIcon");
    case eItem::HeroStoneSmall:
    case eItem::HeroStoneMidium:
    case eItem::HeroStoneLarge:
        return SizedSprite(_item, eItem::HeroStoneSmall, "Inven_SkillIcon");
    case eItem::GoldChestSmall:
    case eItem::GoldChestMidium:
    case eItem::GoldChestLarge:
        return SizedSprite(_item, eItem::GoldChestSmall, "Wealth_GoldIcon");
    case eItem::VoltSmall:
    case eItem::VoltMidium:
    case eItem::VoltLarge:
        return SizedSprite(_item, eItem::VoltSmall, "Inven_BoltIcon");
    case eItem::Resurrection:
        return "Expedition_Pvp_reviveIcon";
    case eItem::StarPoint:
        return "SeasonPass_Popup_StarIcon01";
    case eItem::EventKey:
        return "event_TreeIcon";
    case eItem::UnlimitedBuffs:
        return "Buff30H";
    case eItem::Buff12h:
        return "Buff12H";
    case eItem::Buff1:
        return "BuffSystem_Icon01";
    case eItem::Buff2:
        return "BuffSystem_Icon02";
    case eItem::Buff3:
        return "BuffSystem_Icon03";
    case eItem::Buff4:
        return "BuffSystem_Icon04";
    case eItem::ADRemover30Days:
        return "ADRemover";
    case eItem::DiamondSubcribe:
        return "DiamondSubscribe";
    // Frame, Heroface, the passes and Package_Limit end here, without an error line.
    default:
        return "";
    }
}

// Chooses between two separate palettes, so the same grade differs by use: C is [2fee84] on
// equipment and [369ff8] on a hero. F has no case in either and takes the default; among heroes,
// so do D, S and R.
std::string VoUtil::Get_GradeColor(bool equipment, eWeaponGrade _grade)
{
    if (equipment) {
        switch (_grade) {
        case eWeaponGrade::D:
            return "[cbcdd1]";
        case eWeaponGrade::C:
            return "[2fee84]";
        case eWeaponGrade::B:
            return "[27e3fd]";
        case eWeaponGrade::A:
            return "[f552f5]";
        case eWeaponGrade::S:
            return "[f35353]";
        case eWeaponGrade::R:
            return "[ffc600]";
        default:
            return "[9b5c3b]";
        }
    }
    switch (_grade) {
    case eWeaponGrade::C:
        return "[369ff8]";
    case eWeaponGrade::B:
        return "[f152ff]";
    case eWeaponGrade::A:
        return "[ffd02b]";
    default:
        return "[30c471]";
    }
}

std::string VoUtil::Get_EquipmentGradeColor(bool equipment, eWeaponGrade _grade)
{
    // The tag is not closed here, so text a caller appends comes after an open colour tag.
    return Get_GradeColor(equipment, _grade) + Format("{0}", _grade);
}

// The parameter is named like the enum eGrade and hides it inside this function; the value is an
// eWeaponGrade.
std::string VoUtil::Get_PlayerGrade(eWeaponGrade eGrade)
{
    switch (eGrade) {
    case eWeaponGrade::F:
        return "견습기사";
    case eWeaponGrade::D:
        return "기사";
    case eWeaponGrade::C:
        return "단장";
    case eWeaponGrade::B:
        return "대단장";
    default:
        return "";
    }
}

// The one source of the skill-grade colours: the label tag and the colour value below are both
// derived from this text. An entry must stay "#" plus six hex digits, or Get_GradeColor falls back
// to white.
std::string VoUtil::Get_GradeWebColor(eGrade _grade)
{
    switch (_grade) {
    case eGrade::a02_Rare:
        return "#32CD32";
    case eGrade::a03_Unique:
        return "#1E90FF";
    case eGrade::a04_Epic:
        return "#D2691E";
    case eGrade::a05_PerfectEpic:
        return "#A52A2A";
    case eGrade::a06_Legend:
        return "#B8860B";
    default:
        return "#DCDCDC";
    }
}

std::string VoUtil::Get_GradeColorString(eGrade _grade)
{
    std::string web = Get_GradeWebColor(_grade);
    // Label tags carry no "#", so "#32CD32" becomes "[32CD32]". The empty test comes first because
    // front() on an empty string is undefined.
    if (!web.empty() && web.front() == '#') {
        web.erase(0, 1);
    }
    return "[" + web + "]";
}

engine::Color VoUtil::Get_GradeColor(eGrade _grade)
{
    const std::string web = Get_GradeWebColor(_grade);
    engine::Color color = engine::Color::white();
    // Seven characters are the "#" and six digits, and parsing starts at position 1, after the
    // "#". The tests run left to right, so front() is reached only at the right length. On failure
    // a new white is returned, so the result does not depend on what the parse left in `color`.
    if (web.size() != 7 || web.front() != '#' || !engine::ui::Markup::ParseHexColor(web, 1, color)) {
        return engine::Color::white();
    }
    return color;
}
