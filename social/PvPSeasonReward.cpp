/*
 * Shows the reward of the ended season and pays it into the account after the back-end answers.
 * Set works out both amounts from the account's stored place and points, displays them, and hands
 * the same amounts to the settle callback, so what is paid is what was shown. The callback can
 * outlive the window's visible state, because closing only hides the window and withdraws its
 * back-key action.
 */
#include "social/PvPSeasonReward.h"

#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/MyValue.h"
#include "data/Table_Localization.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/BackKeyManager.h"
#include "framework/VoUtil.h"
#include "framework/WindowParts.h"
#include "framework/WorldStatic.h"
#include "social/LobbyParts.h"

namespace {

WorldStatic<engine::Ref<PvPSeasonReward>>& instance()
{
    static WorldStatic<engine::Ref<PvPSeasonReward>> ins;
    return ins;
}

void build(engine::SceneObject& root)
{
    WindowParts::AddWindow(root, 75, 560.0f, 560.0f);
    auto& reward = root.addComponent<PvPSeasonReward>();
    reward.label_title = &LobbyParts::AddLabel(root, "Label_Title", {0.0f, 200.0f, 0.0f}, 480.0f, 28, 3);
    reward.label_point = &LobbyParts::AddLabel(root, "Label_Point", {0.0f, 130.0f, 0.0f}, 300.0f, 24, 3);
    // The order of these two cards matters: Set fills them by index, diamonds first and hero
    // stones second.
    reward.list_rewardcard.emplace_back(&LobbyParts::AddObtainCard(root, "Reward_0", {-90.0f, -20.0f, 0.0f}, 3));
    reward.list_rewardcard.emplace_back(&LobbyParts::AddObtainCard(root, "Reward_1", {90.0f, -20.0f, 0.0f}, 3));
    LobbyParts::AddButton(root, "Button_Close", "Popup_Button_Close", 64.0f, 64.0f, {240.0f, 240.0f, 0.0f},
                          engine::Action<>(&reward, &PvPSeasonReward::OnClick_Close));
    root.setActive(false);
}

const engine::TemplateRegistration registration(PvPSeasonReward::TemplatePath, &build);

}  // namespace

PvPSeasonReward* PvPSeasonReward::Instance()
{
    engine::Ref<PvPSeasonReward>& ins = instance().get();
    if (!ins) {
        ins = engine::Ref<PvPSeasonReward>(
            VoUtil::Get_Clone<PvPSeasonReward>(TemplatePath, nullptr, engine::Vector3(-10000.0f, 0.0f, 0.0f)));
    }
    return ins.get();
}

void PvPSeasonReward::Awake()
{
    instance().get() = engine::Ref<PvPSeasonReward>(this);
}

// Maps a place to a fixed amount: places 1 to 4 have their own values, and every other number
// falls to the default, so place 4 gives 2000 and place 5 gives 1000.
int PvPSeasonReward::Get_RankDiamond(int rank)
{
    switch (rank) {
    case 1:
        return 5500;
    case 2:
        return 4500;
    case 3:
        return 3500;
    case 4:
        return 2000;
    default:
        return 1000;
    }
}

void PvPSeasonReward::Set()
{
    gameObject().setActive(true);
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &PvPSeasonReward::OnClick_Close));
    ServerInfo* server = ServerInfo::Instance();
    if (!server->m_UserInfo) {
        return;
    }
    SC_UserInfo& account = *server->m_UserInfo;
    account.PvPRewardDisplay = false;
    // The reward belongs to the season before the current one: with CurPvPSeason at 12 the title
    // shows 11. Without the Common block the title shows 0.
    const int season = account.Common ? account.Common->CurPvPSeason - 1 : 0;
    if (label_title) {
        label_title->setText(VoUtil::Format(Table_Localization::GetStringOrMissing("LeagueEnd_Count"), season));
    }
    if (label_point) {
        label_point->setText(std::to_string(account.NewPvPPoint));
    }
    // Both amounts are computed before the request and captured by value below, so a later change
    // of the account's points or rank cannot alter the payment.
    const double stones = MyValue::Get_LeagueStone(account.NewPvPPoint);
    const double diamonds = Get_RankDiamond(account.NewPvPRank);
    const ObtainItem shown[2] = {{eItem::Diamond, "", diamonds}, {eItem::HeroStone, "", stones}};
    // Bounded by both the two rewards and the cards present, so a template with fewer cards shows
    // fewer rewards without changing what is paid.
    for (std::size_t i = 0; i < 2 && i < list_rewardcard.size(); ++i) {
        if (list_rewardcard[i]) {
            list_rewardcard[i]->Set(shown[i]);
        }
    }
    // Paid once the back-end has settled the reward, so that a failed settle pays nothing twice.
    const engine::Ref<ServerInfo> target(server);
    server->Get_PvPSeasonReward([target, diamonds, stones] {
        // The answer may arrive after the server object or its account has gone, so both are
        // checked again here instead of relying on the checks made when the window opened.
        if (!target || !target->m_UserInfo) {
            return;
        }
        target->m_UserInfo->Add_Money(eItem::Diamond, diamonds);
        target->m_UserInfo->Add_Money(eItem::HeroStone, stones);
        // The common block is queued after both sums are added and before the send, so one save
        // carries the two changes together.
        ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
        ServerSaveBase::Send_ServerSave();
    });
}

void PvPSeasonReward::OnClick_Close()
{
    gameObject().setActive(false);
    BackKeyManager::Instance()->Remove_BackKeyAction(engine::Action<>(this, &PvPSeasonReward::OnClick_Close));
}
