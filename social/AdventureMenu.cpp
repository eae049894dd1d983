/*
 * Builds the adventure menu as a hidden template, keeps one live instance of it, and switches
 * between its three tabs. Opening sets the camera, registers the back key, checks the daily ticket
 * reset and sends pending saves before the first tab is drawn; closing undoes the camera and back
 * key and sends again. The sweep popup is shared: a tab passes in an icon, a limit and a callback,
 * the buttons move the chosen count within that limit, and confirming passes the count to the
 * callback.
 */
#include "social/AdventureMenu.h"

#include <algorithm>

#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Panel.h"
#include "framework/BackKeyManager.h"
#include "framework/VoUtil.h"
#include "framework/WindowParts.h"
#include "framework/WorldStatic.h"
#include "social/AdventureKillCountTab.h"
#include "social/AdventureTimePvP.h"
#include "social/LobbyParts.h"

namespace {

// A function-local static is constructed on the first call, so it does not depend on the order in
// which static objects of different source files are initialised.
WorldStatic<engine::Ref<AdventureMenu>>& instance()
{
    static WorldStatic<engine::Ref<AdventureMenu>> ins;
    return ins;
}

// The menu component is added before the widgets because the button actions need its address.
void build(engine::SceneObject& root)
{
    WindowParts::AddWindow(root, 30, 700.0f, 1200.0f);
    auto& menu = root.addComponent<AdventureMenu>();
    LobbyParts::AddButton(root, "Button_TimeAttack", "Inven_Button", 200.0f, 70.0f, {-220.0f, 540.0f, 0.0f},
                          engine::Action<>(&menu, &AdventureMenu::OnClick_TimeAttack));
    LobbyParts::AddButton(root, "Button_GolVolAttack", "Inven_Button", 200.0f, 70.0f, {0.0f, 540.0f, 0.0f},
                          engine::Action<>(&menu, &AdventureMenu::OnClick_GolVolAttack));
    LobbyParts::AddButton(root, "Button_PvP", "Inven_Button", 200.0f, 70.0f, {220.0f, 540.0f, 0.0f},
                          engine::Action<>(&menu, &AdventureMenu::OnClick_PVP));
    LobbyParts::AddButton(root, "Button_Close", "Popup_Button_Close", 64.0f, 64.0f, {320.0f, 590.0f, 0.0f},
                          engine::Action<>(&menu, &AdventureMenu::OnClick_Close));

    engine::SceneObject& timeAttack = WindowParts::AddObject(root, "TimeAttack", {0.0f, 0.0f, 0.0f});
    menu.m_TimeAttack = &AdventureKillCountTab::Build<AdventureTimeAttack>(timeAttack);
    menu.gos_timeattack.emplace_back(&timeAttack);
    engine::SceneObject& golVol = WindowParts::AddObject(root, "GolVolAttack", {0.0f, 0.0f, 0.0f});
    menu.m_GolVolAttack = &AdventureKillCountTab::Build<AdventureGolVolAttack>(golVol);
    menu.gos_golvolattack.emplace_back(&golVol);
    engine::SceneObject& pvp = WindowParts::AddObject(root, "PvP", {0.0f, 0.0f, 0.0f});
    menu.m_PvP = &AdventureTimePvP::Build(pvp);
    menu.gos_pvp.emplace_back(&pvp);

    engine::SceneObject& popup = WindowParts::AddObject(root, "ClearPopup", {0.0f, 0.0f, 0.0f});
    popup.addComponent<engine::ui::Panel>().setDepth(80);
    engine::SceneObject& frame = WindowParts::AddObject(popup, "Window", {0.0f, 0.0f, 0.0f});
    WindowParts::AddSprite(frame, "Popup_Frame", 520.0f, 420.0f, 1).setTouchable(true);
    menu.gos_clearPopup = &popup;
    menu.sprite_icon = &LobbyParts::AddSprite(popup, "", "Sprite_Icon", 90.0f, 90.0f, {0.0f, 120.0f, 0.0f}, 2);
    menu.lable_count = &LobbyParts::AddLabel(popup, "Label_Count", {150.0f, 40.0f, 0.0f}, 120.0f, 24, 3);
    menu.lable_count2 = &LobbyParts::AddLabel(popup, "Label_Count2", {0.0f, 40.0f, 0.0f}, 120.0f, 30, 3);
    // Pairing names and positions with member function pointers lets one loop create the popup's
    // buttons; a further button needs just another row here.
    const struct {
        const char* name;
        engine::Vector3 position;
        void (AdventureMenu::*click)();
    } buttons[] = {{"Button_Min", {-200.0f, -40.0f, 0.0f}, &AdventureMenu::Min},
                   {"Button_Sub", {-100.0f, -40.0f, 0.0f}, &AdventureMenu::Sub},
                   {"Button_Add", {100.0f, -40.0f, 0.0f}, &AdventureMenu::Add},
                   {"Button_Max", {200.0f, -40.0f, 0.0f}, &AdventureMenu::Max},
                   {"Button_Sweeping", {-100.0f, -150.0f, 0.0f}, &AdventureMenu::Sweeping},
                   {"Button_CloseSweeping", {100.0f, -150.0f, 0.0f}, &AdventureMenu::CloseSweeping}};
    for (const auto& b : buttons) {
        LobbyParts::AddButton(popup, b.name, "Inven_Button", 90.0f, 64.0f, b.position, engine::Action<>(&menu, b.click));
    }
    // Popup, tab groups and root all start inactive. Set activates the root, ShowTab one group,
    // and OpenSweeping the popup.
    popup.setActive(false);
    for (engine::SceneObject* group : {&timeAttack, &golVol, &pvp}) {
        group->setActive(false);
    }
    root.setActive(false);
}

// Constructed during static initialisation, tying the builder to the path that Instance clones
// from.
const engine::TemplateRegistration registration(AdventureMenu::TemplatePath, &build);

void Activate(const std::vector<engine::Ref<engine::SceneObject>>& group, bool active)
{
    for (const engine::Ref<engine::SceneObject>& object : group) {
        if (object) {
            object->setActive(active);
        }
    }
}

}  // namespace

// Clones the template when no instance is held, so a call may create the menu. The result can
// still be null if the clone fails, which is why callers test it.
AdventureMenu* AdventureMenu::Instance()
{
    engine::Ref<AdventureMenu>& ins = instance().get();
    if (!ins) {
        ins = engine::Ref<AdventureMenu>(VoUtil::Get_Clone<AdventureMenu>(TemplatePath));
    }
    return ins.get();
}

void AdventureMenu::Awake()
{
    AdventureMenuBase::Awake();
    // Stored here as well as in Instance, so a menu that wakes by another route is also the one
    // Instance returns.
    instance().get() = engine::Ref<AdventureMenu>(this);
}

// Compares calendar dates, not elapsed time: a last reset at 23:59 and a check at 00:01 the next
// day gives a reset after two minutes, while 08:00 and 20:00 on one day do not. Without a loaded
// account it reports false and changes nothing.
bool AdventureMenu::Check_TicketReset()
{
    ServerInfo* server = ServerInfo::Instance();
    if (!server->m_UserInfo || !server->m_UserInfo->Common) {
        return false;
    }
    // Whole dates, as the log-in upkeep compares them: the same day a year later is a new day.
    if (server->m_UserInfo->Common->TicketResetTime.Date() == ServerInfo::ServerTime().Date()) {
        return false;
    }
    server->Initiate_Tickets();
    ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
    return true;
}

void AdventureMenu::Set()
{
    if (MainToIngameCombatBase* driver = MainToIngameCombatBase::Current()) {
        driver->SetAdventureCamera();
    }
    gameObject().setActive(true);
    // Paired with the removal in OnClick_Close, which builds an action from the same object and
    // method to name this entry.
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &AdventureMenu::OnClick_Close));
    // Has to precede both the send, so that a Common section marked by the reset goes out with it,
    // and the first tab, whose label shows the ticket count.
    Check_TicketReset();
    // What was marked before the menu opened goes now, so that nothing marked earlier is dropped.
    ServerSaveBase::Send_ServerSave();
    OnClick_TimeAttack();
}

// Groups are told apart by address, so callers pass the member vector itself. A copy would match
// none of them, and the shown group would be switched off and on again.
void AdventureMenu::ShowTab(const std::vector<engine::Ref<engine::SceneObject>>& shown)
{
    for (const auto* group : {&gos_timeattack, &gos_pvp, &gos_golvolattack}) {
        if (group != &shown) {
            Activate(*group, false);
        }
    }
    Activate(shown, true);
}

void AdventureMenu::OnClick_TimeAttack()
{
    ShowTab(gos_timeattack);
    if (m_TimeAttack) {
        m_TimeAttack->Set();
    }
}

void AdventureMenu::OnClick_GolVolAttack()
{
    ShowTab(gos_golvolattack);
    if (m_GolVolAttack) {
        m_GolVolAttack->Set();
    }
}

void AdventureMenu::OnClick_PVP()
{
    ShowTab(gos_pvp);
    if (m_PvP) {
        m_PvP->Set();
    }
}

void AdventureMenu::OnClick_ChagneDeck()
{
    if (m_PvP) {
        m_PvP->OnClick_ChagneDeck();
    }
}

// Counterpart of Set. The final send carries sections marked while the menu was open, such as the
// mission progress of a sweep.
void AdventureMenu::OnClick_Close()
{
    if (MainToIngameCombatBase* driver = MainToIngameCombatBase::Current()) {
        driver->SetCamera(false);
    }
    gameObject().setActive(false);
    BackKeyManager::Instance()->Remove_BackKeyAction(engine::Action<>(this, &AdventureMenu::OnClick_Close));
    ServerSaveBase::Send_ServerSave();
}

void AdventureMenu::OpenSweeping(const std::string& icon, int icount, engine::Action<int> action)
{
    if (sprite_icon) {
        sprite_icon->setSpriteName(icon);
    }
    action_Sweeping = std::move(action);
    // A limit below 1 is raised to 1, because std::clamp in Set_Count requires its lower bound not
    // to exceed the upper one.
    iCount = std::max(1, icount);
    if (lable_count) {
        lable_count->setText(std::to_string(iCount));
    }
    // The choice restarts at 1 on each opening, so a count from an earlier sweep, perhaps above
    // the new limit, does not carry over.
    iAccumCount = 1;
    Set_Count();
    if (gos_clearPopup) {
        gos_clearPopup->setActive(true);
    }
}

// The one place that enforces the range, so the buttons may step past it first. With a limit of 5,
// Add at 5 gives 6 and returns to 5; Sub at 1 gives 0 and returns to 1.
void AdventureMenu::Set_Count()
{
    iAccumCount = std::clamp(iAccumCount, 1, iCount);
    if (lable_count2) {
        lable_count2->setText(std::to_string(iAccumCount));
    }
}

void AdventureMenu::Max()
{
    iAccumCount = iCount;
    Set_Count();
}

void AdventureMenu::Min()
{
    iAccumCount = 1;
    Set_Count();
}

void AdventureMenu::Add()
{
    ++iAccumCount;
    Set_Count();
}

void AdventureMenu::Sub()
{
    --iAccumCount;
    Set_Count();
}

// The popup closes whatever the callback decides, even when the tab refuses the sweep with a
// message. The callback stays stored until the next OpenSweeping replaces it.
void AdventureMenu::Sweeping()
{
    if (action_Sweeping) {
        action_Sweeping(iAccumCount);
    }
    CloseSweeping();
}

// Just hides the popup; limit, choice and callback keep their values, since OpenSweeping sets them
// afresh.
void AdventureMenu::CloseSweeping()
{
    if (gos_clearPopup) {
        gos_clearPopup->setActive(false);
    }
}
