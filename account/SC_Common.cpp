/*
 * Keeps the live account's progress, display name, quest and currency fields consistent as they
 * change. The three progress setters clamp their input, compare it with the stored maxima and, on
 * a new furthest point, update those maxima before ReachedNewMaximum posts the score built from
 * them. Only the season, score and next-quest setters mark the Common section for saving; after
 * the other changes that is left to the caller.
 */
#include "account/SC_Common.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "account/LocalBackup.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/MyValue.h"
#include "data/Table_Quest.h"
#include "data/Table_UserLevel.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/VoUtil.h"

namespace {

constexpr int kMaxStage = 15;
constexpr int kMaxChapter = 5;
constexpr int kMaxRepeat = 20;

}  // namespace

// With ProfileName "Abc", 3 wins, frame 2, hero 5 and level 10 the result is "Abc(PvP 우승
// 3회)|2|5|10"; with no wins the suffix stays empty.
std::string SC_Common::Get_Displayname(bool _withPvPWin) const
{
    std::string suffix;
    if (_withPvPWin && PvPWinCount > 0) {
        suffix = VoUtil::Format("(PvP 우승 {0}회)", PvPWinCount);
    }
    const Table_UserLevel* levels = Table_UserLevel::Instance();
    const int level = levels != nullptr ? levels->Get_Level_byExp(Exp) : 0;
    return VoUtil::Format("{0}{1}|{2}|{3}|{4}", ProfileName, suffix, ProfileFrameID, ProfileHeroID, level);
}

void SC_Common::Set_Stage(int _value)
{
    Stage = std::clamp(_value, 1, kMaxStage);
    // A stage counts as a record only at the furthest repeat and chapter, so replaying earlier
    // maps never raises MaxStage. Set Repeat and Chapter before Stage, since this test reads both.
    if (MaxRepeat == Repeat && Chapter == MaxChapter && Stage > MaxStage) {
        MaxStage = Stage;
        ReachedNewMaximum();
    }
}

void SC_Common::Set_Chapter(int _value)
{
    Chapter = std::clamp(_value, 1, kMaxChapter);
    if (MaxRepeat == Repeat && Chapter > MaxChapter) {
        MaxChapter = Chapter;
        // MaxStage belongs to MaxChapter, so it restarts: maxima (2, 3, 15) become (2, 4, 1).
        MaxStage = 1;
        ReachedNewMaximum();
    }
}

void SC_Common::Set_Repeat(int _value)
{
    Repeat = std::clamp(_value, 1, kMaxRepeat);
    if (Repeat > MaxRepeat) {
        // All three maxima must be in place before ReachedNewMaximum, which reads them through
        // Get_StagePoint. Chapter and Stage themselves are left as they were.
        MaxChapter = 1;
        MaxStage = 1;
        MaxRepeat = Repeat;
        ReachedNewMaximum();
    }
}

// The weights make scores sort by repeat, then chapter, then stage: (2, 3, 7) gives 200,030,007,
// and the lower two parts never exceed 50,015.
int SC_Common::Get_StagePoint() const
{
    // 32-bit arithmetic as stored; the largest real value (20, 5, 15) fits.
    const std::int64_t point = static_cast<std::int64_t>(MaxRepeat) * 100'000'000 +
                               static_cast<std::int64_t>(MaxChapter) * 10'000 + MaxStage;
    return static_cast<int>(static_cast<std::uint32_t>(point));
}

void SC_Common::Add_Exp(double _add)
{
    Exp += _add;
    // The backup takes the new total, not the increment, so it must follow the addition.
    LocalBackup::WriteNumber(MyValue::ExpEncryptKey, Exp);
}

std::vector<int> SC_Common::Get_ObtainList() const
{
    return list_ObtainProfile;
}

int SC_Common::Get_TicketAmount(eItem _item) const
{
    switch (_item) {
    case eItem::TimeAttackTicket:
        return TimeAttack_Ticket + TimeAttack_BuyTicket;
    case eItem::GoldVoltAttackTicket:
        return GolVolAttack_Ticket + GolVolAttack_BuyTicket;
    case eItem::PvPTicket:
        return PVP_Ticket + PVP_BuyTicket;
    default:
        return 0;
    }
}

void SC_Common::Set_LastSeason(int _version)
{
    LastPvPSeason = _version;
    ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
}

void SC_Common::Set_LastScore(int _score)
{
    LastPvPScore = _score;
    ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
}

void SC_Common::Set_NextQuestID()
{
    if (const Table_Quest* quests = Table_Quest::Instance()) {
        if (const std::optional<int> next = quests->Get_NextQuestID(QuestID)) {
            QuestID = *next;
        }
    }
    // Progress restarts even when the table is not loaded or gives no next ID and QuestID stays
    // the same.
    QuestCount = 0;
    ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
}

void SC_Common::Add_QuestCount(int _count)
{
    QuestCount += _count;
}

void SC_Common::ReachedNewMaximum() const
{
    if (ServerInfo* server = ServerInfo::Instance()) {
        server->Send_LeaderBoard(MyValue::StageLeaderBoard, Get_StagePoint(), nullptr);
    }
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->ShowFirstBossHunt();
    }
}

double* SC_Common::Balance(eItem type)
{
    // The cast is sound because this overload runs only on a non-const object; both overloads
    // share one switch.
    return const_cast<double*>(static_cast<const SC_Common&>(*this).Balance(type));
}

// The pointer leads straight to the field, so a write through it marks no section. Kinds without a
// case give null, which callers must check.
const double* SC_Common::Balance(eItem type) const
{
    switch (type) {
    case eItem::Gold:
        return &Money_Gold;
    case eItem::Diamond:
        return &Money_Gem;
    case eItem::Volt:
        return &Money_Volt;
    case eItem::WeaponStone:
        return &Money_WeaponStone;
    case eItem::SymbolStone:
        return &Money_SymbolStone;
    case eItem::HeroStone:
        return &Money_HeroStone;
    case eItem::EventKey:
        return &EventKey;
    case eItem::EventKey2:
        return &EventKey2;
    default:
        return nullptr;
    }
}
