/*
 * Loads a leaderboard in two chained requests and draws it into reusable rows. The first request
 * fetches the entries around the player and fills the own row, the around list and the rank and
 * points kept by AdventureTimePvP. Its callback then starts the second request, whose result
 * DrawTop turns into grid rows through Row. Initiate should run before Set_UI, since drawing shows
 * the rows it needs but does not hide leftovers from a longer earlier list.
 */
#include "social/RankBase.h"

#include <charconv>

#include "account/ServerInfo.h"
#include "data/MyValue.h"
#include "framework/VoUtil.h"
#include "services/Backend.h"
#include "social/AdventureTimePvP.h"
#include "social/ChatManager.h"

namespace {

// Accepts a field only if the whole of it is one integer that fits an int. "12" and "-3" pass,
// while "12a" stops before the end and an empty, space-led or overflowing field fails too.
std::optional<int> WholeNumber(std::string_view text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || at != end) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

std::optional<RankDisplay> RankBase::SplitDisplayName(const std::string& displayName)
{
    // These views point into displayName and copy nothing, so they must not outlive this call; the
    // nick is copied into a string on return.
    std::vector<std::string_view> fields;
    std::string_view rest(displayName);
    for (std::size_t bar = rest.find('|'); bar != std::string_view::npos; bar = rest.find('|')) {
        fields.push_back(rest.substr(0, bar));
        rest.remove_prefix(bar + 1);
    }
    fields.push_back(rest);
    // Exactly three bars are required. "Ann|2|501|30" gives nick Ann, frame 2, hero 501 and level
    // 30, while a nick that itself contains a bar yields five fields and is rejected.
    if (displayName.empty() || fields.size() != 4) {
        return std::nullopt;
    }
    const auto frame = WholeNumber(fields[1]);
    const auto hero = WholeNumber(fields[2]);
    const auto level = WholeNumber(fields[3]);
    if (!frame || !hero || !level) {
        return std::nullopt;
    }
    return RankDisplay{std::string(fields[0]), *frame, *hero, *level};
}

// Hides rather than destroys, so the next load can fill the same objects again; RankUICard::Set
// makes a row visible once it has data.
void RankBase::Initiate()
{
    if (!My_RankUICard && tf_myrankparent) {
        My_RankUICard = VoUtil::Get_Clone<RankUICard>(go_card, &tf_myrankparent->transform());
        if (My_RankUICard) {
            My_RankUICard->gameObject().setName("MyRank");
        }
    }
    if (My_RankUICard) {
        My_RankUICard->gameObject().setActive(false);
    }
    for (const engine::Ref<RankUICard>& row : list_rows) {
        if (row) {
            row->gameObject().setActive(false);
        }
    }
}

// Returns the row at the index, cloning as many as are needed to reach it. Gives null when a clone
// fails, or when there is no grid and the row does not exist yet.
RankUICard* RankBase::Row(std::size_t index)
{
    while (list_rows.size() <= index && m_Grid) {
        RankUICard* row = VoUtil::Get_Clone<RankUICard>(go_card, &m_Grid->transform());
        if (row == nullptr) {
            return nullptr;
        }
        // Distinct names keep every row reachable by its path.
        row->gameObject().setName("Row_" + std::to_string(list_rows.size()));
        list_rows.emplace_back(row);
    }
    return index < list_rows.size() ? list_rows[index].get() : nullptr;
}

void RankBase::Set_UI(const std::string& board, int arounduser,
                      engine::Action<int, const std::optional<engine::DateTime>&> actinfo)
{
    // Both callbacks hold this reference and test it, because the screen may be gone before an
    // answer comes.
    const engine::Ref<RankBase> self(this);
    ServerInfo::Instance()->Get_MyRankAround(
        arounduser, board, [self, board, actinfo](const std::vector<LeaderboardEntry>& around) {
            if (!self) {
                return;
            }
            const std::string mine = ServerInfo::Backend().playerId();
            const LeaderboardEntry* own = nullptr;
            for (const LeaderboardEntry& entry : around) {
                if (entry.PlayerId == mine) {
                    own = &entry;
                    break;
                }
            }
            // Starts from the account's own name with the struct's defaults (frame 1, hero 501,
            // level 1); a well-formed board name replaces all four fields at once.
            RankDisplay display;
            const ServerInfo* server = ServerInfo::Instance();
            if (server->m_UserInfo && server->m_UserInfo->Common) {
                display.nick = server->m_UserInfo->Common->ProfileName;
            }
            if (own != nullptr && !own->DisplayName.empty()) {
                if (auto fields = SplitDisplayName(own->DisplayName)) {
                    display = *fields;
                }
            }
            const int position = own != nullptr ? own->Position : 0;
            const int value = own != nullptr ? own->StatValue : 0;
            AdventureTimePvP::MyRank() = position + 1;
            if (board == MyValue::StageLeaderBoard) {
                if (ChatManager* chat = ChatManager::Instance()) {
                    chat->MyRank = AdventureTimePvP::MyRank();
                }
            }
            AdventureTimePvP::MyPoint() = value == 0 ? MyValue::League1 : value;
            if (self->My_RankUICard) {
                self->My_RankUICard->Set(AdventureTimePvP::MyRank(), display.nick, display.frameid, display.heroid,
                                         display.lv, mine);
                self->My_RankUICard->Set_RightText(board, AdventureTimePvP::MyPoint());
            }
            // Position counts from 0, so 99 is the hundredth place.
            const bool inTop100 = own != nullptr && own->Position <= 99;
            self->list_arounduser.clear();
            self->m_iMyAroundPlace = 1;
            // Counts only listed entries above the player. With the player at position 10 and
            // others at 7, 8, 9 and 12, where 8 has a malformed name, the list holds three entries
            // and the place is 3.
            for (const LeaderboardEntry& entry : around) {
                if (entry.PlayerId != mine && SplitDisplayName(entry.DisplayName)) {
                    self->list_arounduser.push_back(entry);
                    if (own != nullptr && entry.Position < own->Position) {
                        ++self->m_iMyAroundPlace;
                    }
                }
            }
            // Requested only from inside the first callback, because DrawTop reads the rank and
            // points stored above when it redraws the own row.
            ServerInfo::Instance()->Get_Rank(
                100, 0, board,
                [self, board, inTop100](const std::vector<LeaderboardEntry>& top) {
                    if (self) {
                        self->DrawTop(board, top, inTop100);
                    }
                },
                actinfo);
        });
}

void RankBase::DrawTop(const std::string& board, const std::vector<LeaderboardEntry>& top, bool inTop100)
{
    const std::string mine = ServerInfo::Backend().playerId();
    std::size_t index = 0;
    for (const LeaderboardEntry& entry : top) {
        const std::optional<RankDisplay> display = SplitDisplayName(entry.DisplayName);
        if (!display) {
            continue;
        }
        // The index advances only for entries that can be drawn, so a malformed name leaves no
        // empty row. The rank shown still comes from the entry's position, so the numbers may skip
        // one.
        RankUICard* row = Row(index++);
        if (row == nullptr) {
            break;
        }
        row->Set(entry.Position + 1, display->nick, display->frameid, display->heroid, display->lv, entry.PlayerId);
        row->Set_RightText(board, entry.StatValue);
        // Redraws the own row with the name, frame, hero and level from this second answer, so it
        // agrees with the player's row in the list.
        if (inTop100 && entry.PlayerId == mine && My_RankUICard) {
            My_RankUICard->Set(AdventureTimePvP::MyRank(), display->nick, display->frameid, display->heroid,
                               display->lv, mine);
            My_RankUICard->Set_RightText(board, AdventureTimePvP::MyPoint());
        }
    }
    if (m_Grid) {
        // The rows are laid out before the scroll view is reset, so the reset works on their new
        // arrangement.
        m_Grid->Reposition();
    }
    if (m_Scrollview) {
        m_Scrollview->ResetPosition();
    }
}
