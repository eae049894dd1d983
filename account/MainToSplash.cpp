/*
 * Builds the splash scene in code and drives it from the log-in to the jump into the in-game
 * scene. BuildScene creates the widgets and hands the driver references to them; Awake puts them
 * into their starting state and Start launches the StartUp routine. That routine checks once per
 * frame until the log-in, the account data and the logo fade are all done, and then activates the
 * touch layer. OnClick_Screen uses the layer's active flag to let a single tap through.
 */
#include "account/MainToSplash.h"

#include <algorithm>

#include "account/NotificationManager.h"
#include "account/ServerInfo.h"
#include "data/TableBase.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/LocalizedLabel.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRoot.h"
#include "engine/ui/Widget.h"
#include "framework/BackKeyManager.h"
#include "framework/Registered.h"
#include "framework/SceneLoadManager.h"
#include "framework/VoUtil.h"
#include "framework/WindowParts.h"
#include "services/Backend.h"

MainToSplash* MainToSplash::Instance()
{
    return Registered<MainToSplash>::get();
}

void MainToSplash::RegisterScene(engine::World& world)
{
    world.registerScene(SceneName, &MainToSplash::BuildScene);
}

// Static because no driver exists yet when the scene is built; this function creates it, after the
// widgets it has to refer to.
void MainToSplash::BuildScene(engine::Scene&)
{
    engine::World& world = engine::World::current();
    engine::SceneObject& root = world.createObject("UI Root");
    root.addComponent<engine::ui::UiRoot>();
    root.addComponent<engine::ui::Panel>();

    engine::SceneObject& logo = world.createObject("Sprite_Logo", &root);
    logo.transform().setLocalPosition({0.0f, 120.0f, 0.0f});
    auto& logoSprite = logo.addComponent<engine::ui::Sprite>();
    logoSprite.setSpriteName("Logo");
    logoSprite.setDimensions(480.0f, 240.0f);
    logoSprite.setDepth(1);

    auto& progress = WindowParts::AddLabel(root, "Label_Progress", {0.0f, -300.0f, 0.0f}, 640.0f, 60.0f, 30, 2, true);
    auto& version = WindowParts::AddLabel(root, "Label_Version", {0.0f, -600.0f, 0.0f}, 640.0f, 60.0f, 22, 2, true);

    engine::SceneObject& touch = world.createObject("TouchScreen", &root);
    // A plain widget takes the touch: a see-through sprite would fade the label below it with its alpha.
    auto& cover = touch.addComponent<engine::ui::Widget>();
    // Zero offsets on all four sides stretch the cover over the whole root, so a tap anywhere on
    // the screen counts.
    cover.setAnchors(engine::ui::AnchorTarget::Root, 0.0f, 0.0f, 0.0f, 0.0f);
    cover.setTouchable(true);
    // Above the logo (1) and the labels (2), so none of them lies over the touch area.
    cover.setDepth(3);
    auto& button = touch.addComponent<engine::ui::Button>();
    WindowParts::AddLabel(touch, "Label_Touch", {0.0f, -420.0f, 0.0f}, 640.0f, 60.0f, 34, 2, true)
        .gameObject()
        .addComponent<engine::ui::LocalizedLabel>("TouchToStart");

    world.createObject("SceneLoadManager").addComponent<SceneLoadManager>();
    // The reminder is kept ten hours ahead for as long as the game runs, not only on the splash.
    engine::SceneObject& notifications = world.createObject("NotificationManager");
    world.dontDestroyOnLoad(notifications);
    notifications.addComponent<NotificationManager>();

    auto& driver = world.createObject("MainToSplash").addComponent<MainToSplash>();
    driver.go_TouchScreen = engine::Ref<engine::SceneObject>(&touch);
    driver.label_progress = engine::Ref<engine::ui::Label>(&progress);
    driver.label_version = engine::Ref<engine::ui::Label>(&version);
    driver.sprite_logo = engine::Ref<engine::ui::Sprite>(&logoSprite);
    button.setOnClick(engine::Action<>(&driver, &MainToSplash::OnClick_Screen));
}

void MainToSplash::Awake()
{
    Registered<MainToSplash>::set(this);
    engine::World& world = this->world();
    // Width() and Height() return references, so these lines store the device's size in the values
    // VoUtil holds.
    VoUtil::Width() = world.device().screenWidth();
    VoUtil::Height() = world.device().screenHeight();
    world.device().setKeepAwake(true);
    // The developer panel has no on-screen trigger on this platform, so there is none to switch off.
    if (TableBase* tables = TableBase::Instance()) {
        tables->gameObject().setName("Tables");
    }
    if (label_version) {
        label_version->setText(world.device().appVersion());
    }
    if (go_TouchScreen) {
        go_TouchScreen->setActive(false);
    }
    if (label_progress) {
        label_progress->gameObject().setActive(true);
    }
    if (sprite_logo) {
        sprite_logo->gameObject().setActive(true);
        sprite_logo->setAlpha(1.0f);
    }
}

void MainToSplash::Start()
{
    startRoutine(StartUp());
}

engine::Routine MainToSplash::StartUp()
{
    BackKeyManager::Instance()->gameObject().setName("BackKeyManager");
    Set_Progress("로그인 중입니다.");
    ServerInfo* server = ServerInfo::Instance();
    server->Init();
    // Init comes before this hold, so a log-in that finishes within the two seconds adds no
    // further waiting.
    co_await engine::WaitSeconds{LogoHoldSeconds};
    while (true) {
        // Starts at 0 so that a scene without a logo counts as already faded and does not hold up
        // the loop.
        float alpha = 0.0f;
        if (sprite_logo) {
            // Alpha falls by the frame's duration, so the fade from 1 takes about one second of
            // game time: at 0.05 seconds per frame, some 20 frames. The clamp keeps it at 0 while
            // the log-in takes longer.
            alpha = std::max(0.0f, sprite_logo->alpha() - world().clock().deltaTime());
            sprite_logo->setAlpha(alpha);
        }
        // Fetched again in each pass, so the loop does not rely on a pointer taken before a wait.
        server = ServerInfo::Instance();
        // Being logged in is not enough, because the in-game scene needs the account data too. The
        // loop has no time limit: the touch layer stays hidden for as long as one of the three
        // conditions is missing.
        if (ServerInfo::Backend().isLoggedIn() && server->GetUserInfoComplete && alpha <= 0.0f) {
            break;
        }
        co_await engine::WaitNextFrame{};
    }
    if (label_progress) {
        label_progress->gameObject().setActive(false);
    }
    if (go_TouchScreen) {
        go_TouchScreen->setActive(true);
    }
    world().log().info("Splash: touch to start");
}

void MainToSplash::OnClick_Screen()
{
    // The layer's active flag doubles as the "already tapped" mark. A call before StartUp has
    // shown the layer, or a second tap after it was hidden below, ends here, so the scene load is
    // requested once.
    if (!go_TouchScreen || !go_TouchScreen->activeSelf()) {
        return;
    }
    go_TouchScreen->setActive(false);
    world().log().info("Splash: loading InGame");
    if (SceneLoadManager* loader = SceneLoadManager::Instance()) {
        loader->LoadScene(eScene::InGame);
    }
}

void MainToSplash::Set_Progress(const std::string& text)
{
    if (label_progress) {
        label_progress->setText(text);
    }
    // Outside the null check, so the progress is logged even when the scene has no label.
    world().log().info("Splash: " + text);
}

bool MainToSplash::TouchToStartShown() const
{
    return go_TouchScreen && go_TouchScreen->activeSelf();
}
