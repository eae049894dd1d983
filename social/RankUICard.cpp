/*
 * Builds and fills one leaderboard row. The template wires the widgets once, then Set and
 * Set_RightText overwrite them on each use, so a row can be handed from one player to another. Set
 * also stores the player id, which the tap handler later uses to decide whether and whose profile
 * to open.
 */
#include "social/RankUICard.h"

#include "account/ServerInfo.h"
#include "data/MyValue.h"
#include "data/Table_ProfileSet.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "framework/VoUtil.h"
#include "services/Backend.h"
#include "social/LobbyParts.h"
#include "social/ProfileUI.h"

namespace {

void build(engine::SceneObject& root)
{
    auto& card = root.addComponent<RankUICard>();
    // Panel 0 is the 600-wide background in the centre; panels 1 and 2 are 90 wide and sit at x
    // -170 and -90.
    for (int i = 0; i < 3; ++i) {
        const std::string name = "Sprite_Pan" + std::to_string(i);
        auto& pan = LobbyParts::AddSprite(root, "Popup_Frame", name.c_str(), i == 0 ? 600.0f : 90.0f, 96.0f,
                                          {i == 0 ? 0.0f : -250.0f + 80.0f * static_cast<float>(i), 0.0f, 0.0f}, 60 + i);
        card.arrPan.emplace_back(&pan);
    }
    // Only the wide panel is touchable and carries the button, so it takes the taps for the row.
    card.arrPan[0]->setTouchable(true);
    card.arrPan[0]->gameObject().addComponent<engine::ui::Button>().setOnClick(
        engine::Action<>(&card, &RankUICard::OnClick_UserInfo));
    card.sprite_rankicon = &LobbyParts::AddSprite(root, "", "Sprite_RankIcon", 64.0f, 64.0f, {-250.0f, 0.0f, 0.0f}, 64);
    card.label_rank = &LobbyParts::AddLabel(root, "Label_Rank", {-250.0f, 0.0f, 0.0f}, 70.0f, 22, 65);
    card.sprite_heroicon = &LobbyParts::AddSprite(root, "", "Sprite_Face", 70.0f, 70.0f, {-160.0f, 0.0f, 0.0f}, 64);
    card.sprite_frame = &LobbyParts::AddSprite(root, "", "Sprite_Frame", 80.0f, 80.0f, {-160.0f, 0.0f, 0.0f}, 65);
    card.label_lv = &LobbyParts::AddLabel(root, "Label_Lv", {-60.0f, 20.0f, 0.0f}, 120.0f, 18, 65);
    card.label_nick = &LobbyParts::AddLabel(root, "Label_Nick", {-40.0f, -16.0f, 0.0f}, 180.0f, 22, 65);
    card.label_right = &LobbyParts::AddLabel(root, "Label_Right", {180.0f, 0.0f, 0.0f}, 220.0f, 22, 65);
}

const engine::TemplateRegistration registration(RankUICard::TemplatePath, &build);

}  // namespace

// Serves both faces and frames, since both are looked up by id in the same table. A missing table
// is treated like a missing row.
std::string RankUICard::ProfileIcon(int profileId)
{
    const Table_ProfileSet* table = Table_ProfileSet::Instance();
    const ProfileSetTableData* row = table != nullptr ? table->Get_ProfileSetData(profileId) : nullptr;
    return row != nullptr ? row->Icon : std::string();
}

void RankUICard::Set(int rank, const std::string& nick, int frameid, int heroid, int lv, const std::string& id)
{
    gameObject().setActive(true);
    playerid = id;
    if (label_nick) {
        label_nick->setText(nick);
    }
    if (label_lv) {
        label_lv->setText("Lv. " + std::to_string(lv));
    }
    // Cleared first because a reused row may still hold a number, and the first three ranks show
    // an icon alone.
    if (label_rank) {
        label_rank->setText("");
    }
    if (sprite_rankicon) {
        // Rank 2 uses "Rank_Number_Icon02"; ranks outside 1 to 3 share icon 04 and have their
        // number written over it.
        if (rank >= 1 && rank <= 3) {
            sprite_rankicon->setSpriteName("Rank_Number_Icon0" + std::to_string(rank));
        } else {
            sprite_rankicon->setSpriteName("Rank_Number_Icon04");
            if (label_rank) {
                label_rank->setText(std::to_string(rank));
            }
        }
    }
    const bool mine = id == ServerInfo::Backend().playerId();
    const engine::Color colour = mine ? engine::Color{0.0f, 0.98f, 0.53725f, 1.0f} : engine::Color::white();
    for (std::size_t i = 0; i < arrPan.size(); ++i) {
        // Skipped panels are not reset, so they keep whatever colour they already have; from rank
        // 4 on every panel is recoloured.
        if (rank <= 3 && i >= 2) {
            continue;
        }
        if (arrPan[i]) {
            arrPan[i]->setColor(colour);
        }
    }
    if (sprite_heroicon) {
        sprite_heroicon->setSpriteName(ProfileIcon(heroid));
    }
    if (sprite_frame) {
        sprite_frame->setSpriteName(ProfileIcon(frameid));
    }
}

std::string RankUICard::RightText(const std::string& board, int value)
{
    if (board == MyValue::StageLeaderBoard) {
        // Stage progress is packed into decimal digits: the last four are the stage, the next four
        // the chapter and the rest the repeat count. For example, 200030015 splits into repeat 2,
        // chapter 3 and stage 15.
        const int repeat = value / 100000000;
        const int chapter = (value % 100000000) / 10000;
        const int stage = value % 10000;
        return std::to_string(repeat) + "반복 " + std::to_string(chapter) + "챕터 " + std::to_string(stage) + "스테이지";
    }
    return VoUtil::GetThousandCommaText(value);
}

void RankUICard::Set_RightText(const std::string& board, int value)
{
    if (label_right) {
        label_right->setText(RightText(board, value));
    }
}

void RankUICard::OnClick_UserInfo()
{
    // The id is empty until Set has run, so a tap on an unfilled row does nothing.
    if (playerid.empty() || playerid == ServerInfo::Backend().playerId()) {
        return;
    }
    // Passes the card and its request flag along, so the profile code can work with the row that
    // was tapped.
    ProfileUI::Open_OtherPlayer(playerid, *this, setuserinfo);
}
