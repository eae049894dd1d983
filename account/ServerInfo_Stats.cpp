// ServerInfo: statistics posts, leaderboard reads and other players' documents.

#include <string>

#include "account/AccountDocumentReader.h"
#include "account/ServerInfo.h"
#include "account/WireDateTime.h"
#include "engine/core/World.h"
#include "framework/PopupManager.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoUtil.h"
#include "services/Backend.h"

namespace {

using Json = nlohmann::ordered_json;
using Entries = std::vector<LeaderboardEntry>;

constexpr float StatisticRetrySeconds = 1.0f;

// A missing key or a value that is no integer gives 0, so a number sent as text also reads as 0.
int Int(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_number_integer() ? found->get<int>() : 0;
}

std::string Text(const Json& object, const char* key)
{
    const auto found = object.find(key);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// A reply without a leaderboard array gives an empty result, the same as an empty board. Rows that
// are not objects are skipped, and missing fields become 0 or empty text.
Entries ReadEntries(const Json& result)
{
    Entries entries;
    const auto list = result.find("Leaderboard");
    if (list == result.end() || !list->is_array()) {
        return entries;
    }
    for (const Json& row : *list) {
        if (!row.is_object()) {
            continue;
        }
        entries.push_back({Text(row, "DisplayName"), Text(row, "PlayerId"), Int(row, "Position"), Int(row, "StatValue")});
    }
    return entries;
}

// The retry is handed to the shared scheduler; without a scheduler nothing is queued.
void Later(engine::Action<> retry, float seconds)
{
    if (VoCoroutineSGT* scheduler = Single::Coroutine()) {
        scheduler->WaitTime(std::move(retry), seconds, false);
    }
}

}  // namespace

// Posts one value and repeats it after a failure until the budget is used up. The counter belongs
// to the object, not to the call, so posts running at the same time draw on the same budget.
void ServerInfo::Send_LeaderBoard(const std::string& _leaderboardname, int _value, engine::Action<> _act)
{
    const engine::Ref<ServerInfo> self(this);
    Backend().updateStatistic(_leaderboardname, _value, [self, _leaderboardname, _value, _act](const services::BackendReply& reply) {
        if (!self) {
            return;
        }
        if (reply.succeeded()) {
            // A success refills the budget for the posts that follow.
            self->iLeaderBoardCount = LeaderBoardBudget;
            _act();
            return;
        }
        --self->iLeaderBoardCount;
        // Tested after the decrement, so the budget counts calls: with 3 left, two failures are
        // retried and the third, at 0, opens the quit popup.
        if (self->iLeaderBoardCount >= 1) {
            // Name and value are copied into the retry, so it posts the same value even if the
            // account has changed meanwhile.
            Later([self, _leaderboardname, _value, _act] {
                if (self) {
                    self->Send_LeaderBoard(_leaderboardname, _value, _act);
                }
            }, StatisticRetrySeconds);
            return;
        }
        self->QuitPopup(true, "리더보드 등록 실패\n\n" + reply.report);
    });
}

// Refills the budget once per request. The retries call GetLeaderboardAroundPlayer directly;
// coming through here they would refill it and never run out.
void ServerInfo::Get_MyRankAround(int _count, const std::string& _leaderboard, engine::Action<const Entries&> _act)
{
    iPvPCount = RankAroundBudget;
    GetLeaderboardAroundPlayer(_count, _leaderboard, std::move(_act));
}

void ServerInfo::GetLeaderboardAroundPlayer(int _count, const std::string& _leaderboard,
                                            engine::Action<const Entries&> _act)
{
    const engine::Ref<ServerInfo> self(this);
    // Without log-in data the player id is sent as an empty text.
    const std::string playerId = m_LoginInfo.is_object() ? m_LoginInfo.value("PlayerId", "") : std::string();
    Backend().getLeaderboardAroundPlayer(_leaderboard, playerId, _count, [self, _count, _leaderboard, _act](
                                                                             const services::BackendReply& reply) {
        if (!self) {
            return;
        }
        if (reply.succeeded()) {
            _act(ReadEntries(reply.result));
            return;
        }
        VoUtil::LogError("내 근처 랭킹 정보 획득 실패 : {0}", reply.report);
        // Tested before the decrement at the end, so this budget counts retries: with 1 left, the
        // first failure is retried and the second opens the popup. Send_LeaderBoard, which
        // decrements first, would stop at the first.
        if (self->iPvPCount < 1) {
            self->QuitPopup(false, "네트워크 상태가 안 좋습니다.\n 확인 부탁드립니다.");
        } else {
            Later([self, _count, _leaderboard, _act] {
                if (self) {
                    self->GetLeaderboardAroundPlayer(_count, _leaderboard, _act);
                }
            }, StatisticRetrySeconds);
        }
        --self->iPvPCount;
    });
}

// Reads a stretch of the board from _startpos. A failure opens a popup and calls neither action;
// the callback uses no member and so holds no Ref.
void ServerInfo::Get_Rank(int _count, int _startpos, const std::string& _leaderboard, engine::Action<const Entries&> _act,
                          engine::Action<int, const std::optional<engine::DateTime>&> _actinfo)
{
    Backend().getLeaderboard(_leaderboard, _startpos, _count, [_act, _actinfo](const services::BackendReply& reply) {
        if (!reply.succeeded()) {
            PopupManager::Instance()->Open_Popup(PopupManager::PopupType::a01_TwoButton,
                                                 "랭크 획득 실패\n\n" + reply.report, nullptr, nullptr);
            return;
        }
        const std::optional<engine::DateTime> nextReset = WireDateTime::Parse(Text(reply.result, "NextReset"));
        // The board's version and next reset go out before the rows, so a receiver has them when
        // _act runs. The reset time is empty when its text cannot be parsed.
        _actinfo(Int(reply.result, "Version"), nextReset);
        _act(ReadEntries(reply.result));
    });
}

// Reads another player's stored account. One of the two actions runs per reply: _act with the
// document, or _fail, which may be left empty, for a failed call, a missing account or an
// unreadable one.
void ServerInfo::Get_OtherPlayerInfo(const std::string& _id, engine::Action<const SC_UserInfo_ServerRead&> _act,
                                     engine::Action<> _fail)
{
    Backend().getUserReadOnlyData(_id, [_id, _act, _fail](const services::BackendReply& reply) {
        const auto failed = [&_fail] {
            if (_fail) {
                _fail();
            }
        };
        if (!reply.succeeded()) {
            VoUtil::LogError("Get_OtherPlayerInfo : {0}", reply.report);
            failed();
            return;
        }
        // The entries may lie under "Data" or be the reply itself. Both branches name existing
        // values, so the reference binds without copying the document.
        const Json& data = reply.result.contains("Data") ? reply.result["Data"] : reply.result;
        const auto entry = data.find("UserInfo");
        // The account is stored as a text inside "Value", so it must be a string before ReadText
        // can parse it.
        if (entry == data.end() || !entry->is_object() || !entry->contains("Value") || !(*entry)["Value"].is_string()) {
            VoUtil::LogError("Get_OtherPlayerInfo : player {0} has no public account", _id);
            failed();
            return;
        }
        const std::optional<SC_UserInfo_ServerRead> document =
            AccountDocumentReader::ReadText((*entry)["Value"].get<std::string>());
        if (document) {
            // The document is local to this callback; the receiver must copy what it wants to
            // keep.
            _act(*document);
        } else {
            failed();
        }
    });
}
