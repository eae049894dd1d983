/*
 * Runs a duel from the panel's side: it fills in names and gauges, counts the clock down and turns
 * the outcome into points, hero stones and the result window. SetPvPUI has to come first, because
 * it binds the fighters and takes the maximum HP that the gauges and damage figures are measured
 * against. It then sets bStart, which lets FixedUpdate drive the gauges and the clock until EndPvP
 * clears it and schedules ResultStep. Delayed steps go through sidemode::After, so they are
 * dropped when the panel is gone.
 */
#include "play/PvPUIMgr.h"

#include <algorithm>
#include <cmath>

#include "account/ServerSaveBase.h"
#include "data/MissionBookkeeping.h"
#include "data/MyValue.h"
#include "data/RelicStat.h"
#include "data/ePurpose.h"
#include "data/eItem.h"
#include "data/PlayerData.h"
#include "engine/core/World.h"
#include "engine/ui/Tweener.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/Registered.h"
#include "framework/SoundManager.h"
#include "framework/VoUtil.h"
#include "play/MainToIngame.h"
#include "play/PvPLobbyBase.h"
#include "play/PvPMgr.h"
#include "play/PvP_ResultPopup.h"
#include "play/SideModeSupport.h"

namespace {

// The intro delays count from SetPvPUI: the start words show at 0.5 s, the fight is released at
// 1.5 s, and the last of the three sounds falls at 2.5 s, one second into the fight.
constexpr float ResultDelay = 1.0f;
constexpr float StartTimeShowDelay = 0.5f;
constexpr float RealStartDelay = 1.5f;
constexpr float SoundDelays[] = {1.1f, 1.8f, 2.5f};

void Idle(PCActor& actor)
{
    if (actor.m_cAction) {
        actor.m_cAction->ChangeToState(eAction::UIIdle, 0.2f);
    }
}

void LabelSound()
{
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->LabelEffectSound();
    }
}

}  // namespace

PvPUIMgr* PvPUIMgr::Instance()
{
    return Registered<PvPUIMgr>::get();
}

void PvPUIMgr::Awake()
{
    Registered<PvPUIMgr>::set(this);
}

// The clock comes second because it may end the duel in this same step.
void PvPUIMgr::FixedUpdate()
{
    if (bStart) {
        UpdateGage();
        PvPUpdateTime();
    }
}

// Whole seconds split into minutes and the rest: 60 gives "01:00" and 59 gives "00:59".
std::string PvPUIMgr::ClockText(int s)
{
    return VoUtil::Format("{0:D2}:{1:D2}", s / 60, s % 60);
}

void PvPUIMgr::SetPvPUI(int iMyRank, int iEnemyRank)
{
    sidemode::Show(goContinuousPvP, MyValue::ContinuousPvP());
    // Hidden until 0.5 s into the intro: showing it starts the words' tweens.
    sidemode::Show(goPvPStartTime, false);
    RestartCountdown();
    MaxMYAllHp = MaxYouAllHp = 0.0;
    bStart = false;
    m_fTime = DuelSeconds;
    MyRank = iMyRank;
    EnemyRank = iEnemyRank;
    MyPoint = 0;
    // When a lobby exists its ranks and points replace the values set above, and Score works with
    // those. The rank labels below are written from the arguments. Without a lobby the duel is
    // scored from 0 points.
    if (const PvPLobbyBase* lobby = PvPLobbyBase::Current()) {
        MyRank = lobby->LobbyMyRank();
        EnemyRank = lobby->LobbyEnemyRank();
        MyPoint = lobby->LobbyMyPoint();
    }

    const SC_UserInfo* account = ServerInfo::Account();
    const std::string myName = account != nullptr && account->Common ? account->Common->ProfileName : std::string();
    const PvPMgr* arena = PvPMgr::Instance();
    const std::string youName =
        arena != nullptr && arena->EnemyUserInfo && arena->EnemyUserInfo->Common ? arena->EnemyUserInfo->Common->ProfileName : std::string();
    sidemode::SetText(labelMyName, myName);
    sidemode::SetText(labelYouName, youName);
    sidemode::SetText(labelTime, ClockText(static_cast<int>(m_fTime)));
    sidemode::SetText(labelMyRank, "[7FC2FF]" + myName + "[ffffff] (" + std::to_string(iMyRank) + "위)");
    sidemode::SetText(labelYouRank,
                      "(" + (iEnemyRank == -1 ? std::string("???") : std::to_string(iEnemyRank)) + "위) [E86B6A]" + youName);

    // BindSide writes only the slots it fills, so fighters of the previous duel must be dropped
    // here. With no driver both sides stay empty and their maximum HP stays 0.
    arrMy = {};
    arrYou = {};
    if (MainToIngame* driver = MainToIngame::Instance()) {
        MaxMYAllHp = BindSide(driver->m_listPc, arrMy, arrMyPrefab, true);
        MaxYouAllHp = BindSide(driver->m_listEnemyPc, arrYou, arrYouPrefab, false);
    }
    sidemode::SetText(labelMyHp, VoUtil::GetStringNum(MaxMYAllHp, true));
    sidemode::SetText(labelYouHp, VoUtil::GetStringNum(MaxYouAllHp, true));
    sidemode::SetWidth(spriteMyGage, GageBase + GageSpan);
    sidemode::SetWidth(spriteYouGage, GageBase + GageSpan);
    // The clock runs from here, not from the fight's start, so the 1.5 s of intro are taken out of
    // the 60 seconds.
    bStart = true;

    sidemode::After(*this, StartTimeShowDelay, [](PvPUIMgr& p) { sidemode::Show(p.goPvPStartTime, true); });
    for (const float delay : SoundDelays) {
        sidemode::After(*this, delay, [](PvPUIMgr&) { LabelSound(); });
    }
    // The arena's manager is looked up when the timer falls due, so nothing happens if its scene
    // has gone by then.
    sidemode::After(*this, RealStartDelay, [](PvPUIMgr&) {
        if (PvPMgr* mgr = PvPMgr::Instance()) {
            mgr->StartRealPvP();
        }
    });
}

void PvPUIMgr::RestartCountdown()
{
    for (std::size_t i = 0; i < arrStartTime.size(); ++i) {
        engine::ui::Label* label = arrStartTime[i].get();
        if (label == nullptr) {
            continue;
        }
        engine::SceneObject& object = label->gameObject();
        object.setActive(false);
        // A label carries several tweens, so the loop goes over all its components instead of
        // fetching a single one. Rewinding before playing makes the countdown start afresh in a
        // later duel.
        for (const std::unique_ptr<engine::Component>& c : object.components()) {
            if (auto* tween = dynamic_cast<engine::ui::Tweener*>(c.get())) {
                tween->setEnabled(false);
                tween->setEnabled(true);
                tween->ResetToBeginning();
                tween->PlayForward();
            }
        }
        object.setActive(true);
        // Only the first label starts opaque; the others start transparent and are left to their
        // alpha tweens.
        label->setAlpha(i == 0 ? 1.0f : 0.0f);
    }
}

// Slots are filled without gaps: a list of null, A, an inactive actor and B puts A in slot 0 and B
// in slot 1, and slot 2's portrait is emptied. Actors beyond the third are left out of the maximum
// HP as well, so it covers the same fighters that SideHp adds up.
double PvPUIMgr::BindSide(const std::vector<engine::Ref<PCActor>>& list, std::array<engine::Ref<PCActor>, 3>& fighters,
                          const std::array<engine::Ref<PCPrefabBase>, 3>& portraits, bool idle)
{
    double maxHp = 0.0;
    std::size_t slot = 0;
    for (const engine::Ref<PCActor>& ref : list) {
        PCActor* actor = ref.get();
        if (actor == nullptr || !actor->gameObject().activeSelf() || slot >= fighters.size()) {
            continue;
        }
        if (PCPrefabBase* portrait = portraits[slot].get()) {
            portrait->Set(actor->m_pPlayerData != nullptr ? actor->m_pPlayerData->Prefap : std::string(), actor);
        }
        fighters[slot++] = ref;
        maxHp += actor->GetMaxHp();
        if (idle) {
            Idle(*actor);
        }
    }
    // The panel is reused, so portraits without a fighter must be emptied or they would keep
    // showing the last duel's hero.
    for (; slot < portraits.size(); ++slot) {
        if (PCPrefabBase* portrait = portraits[slot].get()) {
            portrait->Set(std::string(), nullptr);
        }
    }
    return maxHp;
}

// A fighter whose actor is gone adds nothing, which counts the same as having no HP left.
double PvPUIMgr::SideHp(const std::array<engine::Ref<PCActor>, 3>& side) const
{
    double sum = 0.0;
    for (const engine::Ref<PCActor>& ref : side) {
        if (const PCActor* actor = ref.get()) {
            sum += actor->Get_HP();
        }
    }
    return sum;
}

void PvPUIMgr::UpdateGage()
{
    const double my = SideHp(arrMy);
    const double you = SideHp(arrYou);
    // A side at half its HP gets 0.5 * 504 + 63 = 315. A side with no maximum HP keeps the base
    // width, which also avoids a division by zero.
    const auto width = [](double sum, double max) { return max > 0.0 ? static_cast<int>(sum / max * GageSpan) + GageBase : GageBase; };
    sidemode::SetWidth(spriteMyGage, width(my, MaxMYAllHp));
    sidemode::SetWidth(spriteYouGage, width(you, MaxYouAllHp));
    sidemode::SetText(labelMyHp, VoUtil::GetStringNum(my, true));
    sidemode::SetText(labelYouHp, VoUtil::GetStringNum(you, true));
}

void PvPUIMgr::PvPUpdateTime()
{
    m_fTime -= world().clock().deltaTime();
    // The fraction is cut off, so the label already reads "00:00" during the last second, while
    // the duel ends only when the time itself reaches zero. The lower bound keeps a long frame
    // from showing a negative time.
    const int s = std::max(0, static_cast<int>(m_fTime));
    sidemode::SetText(labelTime, ClockText(s));
    if (m_fTime <= 0.0f) {
        EndPvP();
    }
}

void PvPUIMgr::EndPvP()
{
    // Both the clock and the third death end the duel; whichever comes second finds it ended.
    if (!bStart) {
        return;
    }
    // FixedUpdate stops drawing the gauges once bStart is cleared, so their last state is drawn
    // now.
    UpdateGage();
    bStart = false;
    // Stopping the manager too freezes the death counts, which ResultStep reads a second later.
    if (PvPMgr* mgr = PvPMgr::Instance()) {
        mgr->bStart = false;
    }
    // The counts go out with the result step's send: unmarked, they were lost on the next start.
    ServerSaveBase::Add_ServerSave(eServerSave::a6_Mission);
    MissionBookkeeping::Set_MyAchievementServerData(ePurpose::PvP, 1);
    MissionBookkeeping::Set_MyDailyMissionServerData(ePurpose::PvP, 1);
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Add_QuestCount(ePurpose::PvP, 1);
    }
    sidemode::After(*this, ResultDelay, [](PvPUIMgr& p) { p.ResultStep(); });
}

// Fewer deaths win, and equal deaths are decided by the remaining HP. A win adds the rank
// difference plus 50, held between 25 and 75: rank 100 against 145 gives 5, raised to 25. When
// deaths and HP are both equal the points stay as they are. bWin is never set to false here, so
// the caller must start with false.
int PvPUIMgr::Score(int myPoint, int myRank, int enemyRank, int dMy, int dYou, double hpMy, double hpYou, bool& bWin)
{
    if (dMy < dYou || (dMy == dYou && hpMy > hpYou)) {
        bWin = true;
        return myPoint + std::clamp(myRank - enemyRank + 50, 25, 75);
    }
    // A loss costs between 25 and 75 points: rank 100 against 145 gives (-45 - 50) * 0.7 = -66.5,
    // cut to -66.
    if (dMy > dYou || (dMy == dYou && hpMy < hpYou)) {
        const float t = static_cast<float>(myRank - enemyRank - 50) * 0.7f;
        return myPoint + std::clamp(static_cast<int>(t), -75, -25);
    }
    return myPoint;
}

// Without an arena manager both death counts are 0, so HP alone decides.
int PvPUIMgr::GetPoint(bool& bWin)
{
    const PvPMgr* mgr = PvPMgr::Instance();
    const int dMy = mgr != nullptr ? mgr->iMyDieCount : 0;
    const int dYou = mgr != nullptr ? mgr->iYouDieCount : 0;
    return Score(MyPoint, MyRank, EnemyRank, dMy, dYou, SideHp(arrMy), SideHp(arrYou), bWin);
}

// The league is taken from the total after the duel. League 3 with two kills gives 300 + 700 =
// 1000. Counts above 3 are paid like 3, because the manager's count is not clamped until the
// result window opens.
int PvPUIMgr::StoneBase(int newPoint, int youDieCount)
{
    int bonus = 400;
    if (youDieCount >= 3) {
        bonus = 900;
    } else if (youDieCount == 1) {
        bonus = 600;
    } else if (youDieCount == 2) {
        bonus = 700;
    }
    return MyValue::Get_League(newPoint) * 100 + bonus;
}

// The order matters: the league behind the stones needs the new total, and the stones must be
// added before the save is sent, together with the mission counts marked in EndPvP.
void PvPUIMgr::ResultStep()
{
    bool bWin = false;
    const int newPoint = GetPoint(bWin);
    ServerInfo* server = ServerInfo::Instance();
    if (server != nullptr) {
        server->Send_LeaderBoard(MyValue::PvPLeaderBoard, newPoint, nullptr);
    }
    SC_UserInfo* account = ServerInfo::Account();
    if (account != nullptr && account->Common) {
        account->Common->Set_LastScore(newPoint);
    }
    const PvPMgr* mgr = PvPMgr::Instance();
    const int base = StoneBase(newPoint, mgr != nullptr ? mgr->iYouDieCount : 0);
    const int bonus = StoneBonus(base, RelicStat::Get_RelicStat(false, eRelic::Relic_PVPStone));
    if (account != nullptr) {
        account->Add_Money(eItem::HeroStone, static_cast<double>(base + bonus));
    }
    ServerSaveBase::Send_ServerSave();
    const double hpMy = SideHp(arrMy);
    const double hpYou = SideHp(arrYou);
    // The window gets the change in points, not the total, and adds MyPoint back itself, so
    // MyPoint must keep its value from before the duel. Damage is the maximum HP minus what is
    // left.
    PvP_ResultPopup::Instance(world())->OpenPvP_RessultPopup(newPoint - MyPoint, MaxMYAllHp - hpMy, MaxYouAllHp - hpYou, bWin);
}

// Result windows opened after this wait for their button. A self-close that is already scheduled
// still runs.
void PvPUIMgr::StopContinuousPvP()
{
    sidemode::Show(goContinuousPvP, false);
    MyValue::ContinuousPvP() = false;
}
