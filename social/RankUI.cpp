/*
 * Presents the stage leaderboard as a full screen on top of the list logic in RankBase. The
 * template supplies the grid, scroll view and own-row parent that the base class draws into. Set
 * lowers the music, shows the screen, hides old rows and starts the load; OnClick_Close restores
 * the volume level and hides the screen, keeping its rows for the next opening.
 */
#include "social/RankUI.h"

#include "data/MyValue.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "framework/BackKeyManager.h"
#include "framework/SoundManager.h"
#include "framework/VoUtil.h"
#include "framework/WindowParts.h"
#include "framework/WorldStatic.h"
#include "social/LobbyParts.h"

namespace {

WorldStatic<engine::Ref<RankUI>>& instance()
{
    static WorldStatic<engine::Ref<RankUI>> ins;
    return ins;
}

void build(engine::SceneObject& root)
{
    WindowParts::AddWindow(root, 50, 660.0f, 1100.0f);
    auto& screen = root.addComponent<RankUI>();
    screen.tf_myrankparent = &WindowParts::AddObject(root, "MyRankParent", {0.0f, 420.0f, 0.0f});
    // AddList returns the grid and hands back the scroll view through this pointer; the base class
    // needs both.
    engine::ui::ScrollView* scroll = nullptr;
    screen.m_Grid = &LobbyParts::AddList(root, "ScrollView", {0.0f, -80.0f, 0.0f}, {620.0f, 820.0f}, {620.0f, 100.0f}, 1,
                                         true, 55, &scroll);
    screen.m_Scrollview = scroll;
    LobbyParts::AddButton(root, "Button_Close", "Popup_Button_Close", 64.0f, 64.0f, {290.0f, 510.0f, 0.0f},
                          engine::Action<>(&screen, &RankUI::OnClick_Close));
    root.setActive(false);
}

const engine::TemplateRegistration registration(RankUI::TemplatePath, &build);

}  // namespace

RankUI* RankUI::Instance()
{
    engine::Ref<RankUI>& ins = instance().get();
    if (!ins) {
        ins = engine::Ref<RankUI>(VoUtil::Get_Clone<RankUI>(TemplatePath));
    }
    return ins.get();
}

void RankUI::Awake()
{
    instance().get() = engine::Ref<RankUI>(this);
}

void RankUI::Set()
{
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetBGMVolum(0.25f);
    }
    gameObject().setActive(true);
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &RankUI::OnClick_Close));
    // Must come before the load: it creates the own row if needed and hides rows of the previous
    // list, which would otherwise stay visible until overwritten.
    Initiate();
    // Asks for 10 entries around the player and passes no action for the board's version and reset
    // time.
    Set_UI(MyValue::StageLeaderBoard, 10, nullptr);
}

void RankUI::OnClick_Close()
{
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetBGMVolum(0.5f);
    }
    gameObject().setActive(false);
    BackKeyManager::Instance()->Remove_BackKeyAction(engine::Action<>(this, &RankUI::OnClick_Close));
}
