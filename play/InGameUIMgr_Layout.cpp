// The HUD's template, its banners and the resurrection offer.

#include <string>
#include <tuple>
#include <utility>

#include "account/WindowParts.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScreenFollower.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenRotation.h"
#include "engine/ui/TweenScale.h"
#include "engine/ui/UiRoot.h"
#include "framework/GameObjectControl.h"
#include "play/HPSlider.h"
#include "play/InGameUIMgr.h"
#include "play/MainToIngame.h"
#include "play/StageBanners.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector3;
namespace ui = engine::ui;

SceneObject& Child(SceneObject& parent, const std::string& name, Vector3 position)
{
    SceneObject& object = parent.world().createObject(name, &parent);
    object.transform().setLocalPosition(position);
    return object;
}

ui::Label& AddLabel(SceneObject& parent, const std::string& name, Vector3 position, float width, int fontSize,
                    int depth = 8)
{
    auto& label = Child(parent, name, position).addComponent<ui::Label>();
    label.setDimensions(width, static_cast<float>(fontSize) + 8.0f);
    label.setFontSize(fontSize);
    label.setAlignment(ui::TextAlignment::Center);
    label.setDepth(depth);
    return label;
}

/// A button: a touchable sprite with an optional caption, whose click runs `handler` on the HUD.
SceneObject& AddButton(SceneObject& parent, InGameUIMgr& hud, const std::string& name, const char* caption,
                       const char* sprite, Vector3 position, float width, float height, void (InGameUIMgr::*handler)())
{
    SceneObject& object = Child(parent, name, position);
    WindowParts::AddSprite(object, sprite, width, height, 5).setTouchable(true);
    object.addComponent<ui::Button>().addOnClick(engine::Action<>(&hud, handler));
    if (caption != nullptr) {
        AddLabel(object, "Label", {0.0f, -height / 2.0f - 12.0f, 0.0f}, width + 30.0f, 18).setText(caption);
    }
    return object;
}

Ref<SceneObject> AddBadge(SceneObject& button, float x, float y)
{
    SceneObject& badge = Child(button, "Noti", {x, y, 0.0f});
    WindowParts::AddSprite(badge, "Noti_Dot", 26.0f, 26.0f, 9);
    badge.setActive(false);
    return Ref<SceneObject>(&badge);
}

/// A left-to-right bar; `back` and `fore` are its sprites.
ui::ProgressBar& AddBar(SceneObject& parent, const std::string& name, Vector3 position, float width, float height)
{
    SceneObject& bar = Child(parent, name, position);
    ui::Sprite& back = WindowParts::AddSprite(Child(bar, "Back", {}), "Slider_Back", width, height, 5);
    ui::Sprite& fore = WindowParts::AddSprite(Child(bar, "Foreground", {}), "Slider_Fore", width - 4.0f, height - 4.0f, 6);
    fore.setType(ui::SpriteType::Filled);
    auto& progress = bar.addComponent<ui::ProgressBar>();
    progress.setBackground(&back);
    progress.setForeground(&fore);
    progress.setValue(0.0f);
    return progress;
}

/// A filled sprite (its fill amount is the value).
ui::Sprite& AddFill(SceneObject& parent, const std::string& name, Vector3 position, float width, float height)
{
    SceneObject& object = Child(parent, name, position);
    WindowParts::AddSprite(Child(object, "Back", {}), "Slider_Back", width, height, 5);
    ui::Sprite& fill = WindowParts::AddSprite(Child(object, "Fill", {}), "Slider_Fore", width - 4.0f, height - 4.0f, 6);
    fill.setType(ui::SpriteType::Filled);
    fill.setFillAmount(0.0f);
    return fill;
}

/// A banner: back bar, headline with a pop-in tween.
ui::Label& AddBanner(SceneObject& banner, const char* headline)
{
    WindowParts::AddSprite(Child(banner, "Back", {}), "Notice_Bar", 720.0f, 150.0f, 30);
    ui::Label& label = AddLabel(banner, "Label_Headline", {0.0f, 30.0f, 0.0f}, 600.0f, 40, 31);
    label.setText(headline);
    label.gameObject().addComponent<ui::TweenScale>().from = Vector3(2.0f, 2.0f, 1.0f);
    label.gameObject().setActive(false);
    banner.setActive(false);
    return label;
}

void BuildDamageLabel(SceneObject& root)
{
    auto& label = root.addComponent<ui::Label>();
    label.setDimensions(160.0f, 40.0f);
    label.setFontSize(30);
    label.setAlignment(ui::TextAlignment::Center);
    label.setDepth(26);
    root.addComponent<ui::ScreenFollower>();
    root.addComponent<GameObjectControl>();
}

void BuildHud(SceneObject& root) { InGameUIMgr::Build<InGameUIMgr>(root); }

const engine::TemplateRegistration hudRegistration(MainToIngame::HudPath, &BuildHud);
const engine::TemplateRegistration damageRegistration(InGameUIMgr::DamageLabelPath, &BuildDamageLabel);

}  // namespace

void InGameUIMgr::BuildLayout(SceneObject& root, InGameUIMgr& hud)
{
    engine::World& world = root.world();
    if (root.getComponent<ui::UiRoot>() == nullptr) {
        root.addComponent<ui::UiRoot>();
    }
    if (root.getComponent<ui::Panel>() == nullptr) {
        root.addComponent<ui::Panel>().setDepth(5);
    }

    // Top block: currencies, profile, stage and waves, boss bar, season pass.
    SceneObject& top = Child(root, "SafeArea", {0.0f, 0.0f, 0.0f});
    hud.m_goSafeArea = Ref<SceneObject>(&top);
    SceneObject& main = Child(top, "MainTop", {});
    hud.m_arrMainUI.emplace_back(&main);
    WindowParts::AddSprite(Child(top, "GoldIcon", {-300.0f, 610.0f, 0.0f}), "Icon_GoldChestSmall", 40.0f, 40.0f, 7);
    hud.m_labelGold = Ref<ui::Label>(&AddLabel(top, "Label_Gold", {-220.0f, 610.0f, 0.0f}, 120.0f, 24));
    WindowParts::AddSprite(Child(top, "GemIcon", {-80.0f, 610.0f, 0.0f}), "Icon_Diamond", 40.0f, 40.0f, 7);
    hud.label_gem = Ref<ui::Label>(&AddLabel(top, "Label_Gem", {0.0f, 610.0f, 0.0f}, 120.0f, 24));
    WindowParts::AddSprite(Child(top, "VoltIcon", {140.0f, 610.0f, 0.0f}), "Icon_VoltSmall", 40.0f, 40.0f, 7);
    hud.label_volt = Ref<ui::Label>(&AddLabel(top, "Label_Volt", {220.0f, 610.0f, 0.0f}, 120.0f, 24));

    SceneObject& profile = AddButton(main, hud, "Profile", nullptr, "Profile_Frame01", {-300.0f, 530.0f, 0.0f}, 80.0f, 80.0f,
                                     &InGameUIMgr::OnClick_Profile);
    hud.sprite_lvicon = Ref<ui::Sprite>(profile.getComponent<ui::Sprite>());
    hud.sprite_face = Ref<ui::Sprite>(&WindowParts::AddSprite(Child(profile, "Face", {}), "Profile_Frame01", 64.0f, 64.0f, 6));
    hud.label_nick = Ref<ui::Label>(&AddLabel(main, "Label_Nick", {-170.0f, 555.0f, 0.0f}, 160.0f, 22));
    hud.label_lv = Ref<ui::Label>(&AddLabel(main, "Label_Lv", {-170.0f, 525.0f, 0.0f}, 160.0f, 20));
    hud.slider_exp = Ref<ui::ProgressBar>(&AddBar(main, "Slider_Exp", {-170.0f, 500.0f, 0.0f}, 160.0f, 14.0f));

    hud.m_labelStage = Ref<ui::Label>(&AddLabel(main, "Label_Stage", {60.0f, 550.0f, 0.0f}, 160.0f, 28));
    hud.m_arrStage[0] = Ref<ui::Label>(&AddLabel(main, "Label_Wave1", {10.0f, 515.0f, 0.0f}, 60.0f, 20));
    hud.m_arrStage[0]->setText("1");
    hud.m_arrStage[1] = Ref<ui::Label>(&AddLabel(main, "Label_Wave2", {110.0f, 515.0f, 0.0f}, 60.0f, 20));
    hud.m_arrStage[1]->setText("2");
    hud.m_spriteWaveGage1 = Ref<ui::Sprite>(&AddFill(main, "WaveGage1", {10.0f, 495.0f, 0.0f}, 96.0f, 14.0f));
    hud.m_spriteWaveGage2 = Ref<ui::Sprite>(&AddFill(main, "WaveGage2", {110.0f, 495.0f, 0.0f}, 96.0f, 14.0f));

    SceneObject& boss = Child(main, "BossHP", {0.0f, 450.0f, 0.0f});
    WindowParts::AddSprite(boss, "Slider_Back", BossBarWidth + 8.0f, 30.0f, 5);
    SceneObject& bossFill = Child(boss, "Fill", {-BossBarWidth / 2.0f, 0.0f, 0.0f});
    hud.m_spriteBossHP = Ref<ui::Sprite>(&WindowParts::AddSprite(bossFill, "Slider_Fore", BossBarWidth, 24.0f, 6));
    hud.m_spriteBossHP->setPivot(ui::Pivot::Left);
    hud.m_labelBossName = Ref<ui::Label>(&AddLabel(boss, "Label_BossName", {0.0f, 0.0f, 0.0f}, 340.0f, 20, 7));
    boss.setActive(false);
    hud.m_goBossHP = Ref<SceneObject>(&boss);
    SceneObject& eye = Child(main, "BossEye", {-210.0f, 450.0f, 0.0f});
    WindowParts::AddSprite(eye, "Monster_Badger", 40.0f, 40.0f, 7);
    eye.setActive(false);
    hud.go_BossEye = Ref<SceneObject>(&eye);

    SceneObject& pass = AddButton(main, hud, "SeasonPass", "시즌패스", "Mission_Frame01", {290.0f, 530.0f, 0.0f}, 110.0f, 60.0f,
                                  &InGameUIMgr::OnClick_SeasonPass);
    hud.label_sp_remainday = Ref<ui::Label>(&AddLabel(pass, "Label_RemainDay", {0.0f, 10.0f, 0.0f}, 100.0f, 18));
    hud.sprite_sp_process = Ref<ui::Sprite>(&AddFill(pass, "Process", {0.0f, -14.0f, 0.0f}, 90.0f, 12.0f));
    SceneObject& star = Child(pass, "FullStar", {45.0f, 25.0f, 0.0f});
    WindowParts::AddSprite(star, "Noti_Dot", 22.0f, 22.0f, 9);
    star.setActive(false);
    hud.go_FullStar = Ref<SceneObject>(&star);
    SceneObject& season = Child(pass, "NewSeason", {-45.0f, 25.0f, 0.0f});
    WindowParts::AddSprite(season, "Noti_Dot", 22.0f, 22.0f, 9);
    season.setActive(false);
    hud.go_newseason = Ref<SceneObject>(&season);

    // Side buttons and their badges (gos_noti by slot).
    hud.gos_noti.assign(12, {});
    SceneObject& side = Child(main, "Side", {});
    struct SideButton {
        const char* name;
        const char* sprite;
        const char* caption;
        void (InGameUIMgr::*handler)();
        int badge;
    };
    static constexpr SideButton left[] = {
        {"Mission", "Mission_Button01_On", "미션", &InGameUIMgr::OnClick_Mission, 0},
        {"Mail", "Mission_Button02_On", "우편", &InGameUIMgr::OnClick_Mail, 1},
        {"Attendance", "Attendance_Button", "출석", &InGameUIMgr::OnClick_Attendance, 3},
        {"Chapter", "Chapter_Icon01_1", "챕터", &InGameUIMgr::OnClick_Chapter, -1},
        {"Adventure", "Expedition_TimeAttack_Icon01", "모험", &InGameUIMgr::OnClick_Adventure, -1},
    };
    static constexpr SideButton right[] = {
        {"Package", "Icon_Package_Daily", "패키지", &InGameUIMgr::OnClick_Package, 4},
        {"EventFire", "Event_Button_On", "이벤트", &InGameUIMgr::OnClick_EventFire, 5},
        {"DrawofMemory", "Drawlots_WeaponFrame_Back", "기억", &InGameUIMgr::OnClick_DrawofMemory, 11},
        {"Ranking", "Mission_Frame02", "랭킹", &InGameUIMgr::OnClick_Ranking, -1},
        {"Option", "Mission_Frame01_01", "옵션", &InGameUIMgr::OnClick_Option, -1},
        {"PowerSaving", "Mission_Frame02_01", "절전", &InGameUIMgr::OnClick_PowerSaving, -1},
    };
    float y = 400.0f;
    for (const SideButton& b : left) {
        SceneObject& button = AddButton(side, hud, b.name, b.caption, b.sprite, {-310.0f, y, 0.0f}, 64.0f, 64.0f, b.handler);
        if (b.badge >= 0) {
            hud.gos_noti[static_cast<std::size_t>(b.badge)] = AddBadge(button, 26.0f, 26.0f);
        }
        y -= 100.0f;
    }
    y = 400.0f;
    for (const SideButton& b : right) {
        SceneObject& button = AddButton(side, hud, b.name, b.caption, b.sprite, {310.0f, y, 0.0f}, 64.0f, 64.0f, b.handler);
        if (b.badge >= 0) {
            hud.gos_noti[static_cast<std::size_t>(b.badge)] = AddBadge(button, 26.0f, 26.0f);
        }
        y -= 100.0f;
    }

    // Sliding top menu with its two arrows.
    SceneObject& topMenu = Child(main, "TopMenu", {-359.0f, 215.0f, 0.0f});
    hud.m_tweenTopMenu = Ref<ui::TweenPosition>(&topMenu.addComponent<ui::TweenPosition>());
    hud.m_tweenTopMenu->setEnabled(false);
    hud.m_goIn = Ref<SceneObject>(&AddButton(topMenu, hud, "In", nullptr, "Popup_Button_OK", {40.0f, -80.0f, 0.0f}, 36.0f, 36.0f,
                                              &InGameUIMgr::ToggleTopMenu));
    hud.m_goOut = Ref<SceneObject>(&AddButton(topMenu, hud, "Out", nullptr, "Popup_Button_No", {40.0f, -80.0f, 0.0f}, 36.0f,
                                               36.0f, &InGameUIMgr::ToggleTopMenu));
    hud.m_goOut->setActive(false);

    // Guide quest bar, with the stage-loop and auto-skill toggles below it.
    SceneObject& quest = Child(main, "Quest", {0.0f, -150.0f, 0.0f});
    SceneObject& questButton = AddButton(quest, hud, "QuestNevi", nullptr, "Mission_Frame01", {0.0f, 0.0f, 0.0f}, 420.0f, 80.0f,
                                         &InGameUIMgr::OnClick_QuestNevi);
    hud.label_quest = Ref<ui::Label>(&AddLabel(questButton, "Label_Quest", {0.0f, 18.0f, 0.0f}, 400.0f, 20, 7));
    hud.slider_quest = Ref<ui::ProgressBar>(&AddBar(questButton, "Slider_Quest", {0.0f, -8.0f, 0.0f}, 380.0f, 14.0f));
    SceneObject& amount = Child(questButton, "RewardAmount", {150.0f, -28.0f, 0.0f});
    WindowParts::AddSprite(amount, "Icon_Diamond", 24.0f, 24.0f, 7);
    hud.label_questrewardamount = Ref<ui::Label>(&AddLabel(amount, "Label_Amount", {40.0f, 0.0f, 0.0f}, 80.0f, 18));
    SceneObject& tutorial = Child(quest, "TutorialInfo", {0.0f, -52.0f, 0.0f});
    hud.label_reward = Ref<ui::Label>(&AddLabel(tutorial, "Label_Reward", {0.0f, 0.0f, 0.0f}, 400.0f, 18));
    hud.TutoralInfoRoot = Ref<SceneObject>(&tutorial);
    for (int i = 0; i < 100; ++i) {
        SceneObject& hint = Child(tutorial, "Hint" + std::to_string(i), {});
        hint.setActive(false);
        hud.arrTutoral.emplace_back(&hint);
    }
    SceneObject& toggles = Child(main, "Toggles", {300.0f, 0.0f, 0.0f});
    SceneObject& loop = AddButton(toggles, hud, "Loop", "반복", "Chat_Check_Back", {LoopX, LoopYRepeat, 0.0f}, 50.0f, 50.0f,
                                  &InGameUIMgr::ToggleLoopStage);
    hud.m_trLoop = Ref<SceneObject>(&loop);
    SceneObject& loopCheck = Child(loop, "Check", {});
    WindowParts::AddSprite(loopCheck, "Noti_Dot", 30.0f, 30.0f, 8);
    loopCheck.setActive(false);
    hud.goLoopCheck = Ref<SceneObject>(&loopCheck);
    SceneObject& auto_ = AddButton(toggles, hud, "AutoSkill", "자동", "Chat_Check_Back", {LoopX, -420.0f, 0.0f}, 50.0f, 50.0f,
                                   &InGameUIMgr::ToggleAutoSkill);
    SceneObject& autoCheck = Child(auto_, "Check", {});
    WindowParts::AddSprite(autoCheck, "Noti_Dot", 30.0f, 30.0f, 8);
    autoCheck.setActive(false);
    hud.goAutoSkill = Ref<SceneObject>(&autoCheck);
    SceneObject& glow = Child(auto_, "Glow", {});
    WindowParts::AddSprite(glow, "Drawlots_Glow_Red", 70.0f, 70.0f, 4);
    hud.goAutoSkillEffect = Ref<SceneObject>(&glow);
    AddButton(toggles, hud, "Assemble", "집합", "Chat_Check_Back", {LoopX - 80.0f, -420.0f, 0.0f}, 50.0f, 50.0f,
              &InGameUIMgr::Assemble);

    // Bottom: chat line, portraits, menu bar.
    SceneObject& bottom = Child(root, "Bottom", {0.0f, -640.0f, 0.0f});
    SceneObject& chat = AddButton(bottom, hud, "Chat", nullptr, "Chat_Back", {0.0f, 395.0f, 0.0f}, 600.0f, 36.0f,
                                  &InGameUIMgr::OnClick_Chat);
    hud.label_smallchat = Ref<ui::Label>(&AddLabel(chat, "Label_SmallChat", {}, 580.0f, 18));
    SceneObject& grid = Child(bottom, "PCGrid", {-160.0f, 300.0f, 0.0f});
    auto& pcGrid = grid.addComponent<ui::Grid>();
    pcGrid.cellWidth = 160.0f;
    pcGrid.cellHeight = 160.0f;
    hud.m_PCPrefabGrid = Ref<ui::Grid>(&pcGrid);
    SceneObject& bar = Child(bottom, "BottomMenu", {0.0f, 116.0f, 0.0f});
    hud.m_arrBottomMenu.emplace_back(&bar);
    struct MenuButton {
        const char* name;
        const char* caption;
        void (InGameUIMgr::*handler)();
        int badge;
    };
    static constexpr MenuButton menu[] = {
        {"Hero", "영웅", &InGameUIMgr::OnClick_Hero, 6},       {"Symbol", "심볼", &InGameUIMgr::OnClick_Symbol, 7},
        {"Weapon", "무기", &InGameUIMgr::OnClick_Weapon, 8},   {"Relic", "유물", &InGameUIMgr::OnClick_Relic, 9},
        {"Shop", "상점", &InGameUIMgr::OnClick_Shop, 10},      {"Inven", "가방", &InGameUIMgr::OnClick_Inven, 2},
    };
    float x = -300.0f;
    for (const MenuButton& b : menu) {
        SceneObject& button = AddButton(bar, hud, b.name, b.caption, "weapon_button04", {x, -20.0f, 0.0f}, 100.0f, 100.0f, b.handler);
        hud.gos_noti[static_cast<std::size_t>(b.badge)] = AddBadge(button, 40.0f, 40.0f);
        x += 120.0f;
    }

    // Side-mode panels (their managers come with the modes).
    for (auto [name, field] : {std::pair{"TimeAttack", &hud.m_goTimeAttack}, std::pair{"GoldAttack", &hud.goGoldAttack},
                               std::pair{"PvP", &hud.go_PvP}}) {
        SceneObject& panel = Child(root, name, {});
        panel.setActive(false);
        *field = Ref<SceneObject>(&panel);
    }

    // Boxes, notices and panels.
    SceneObject& levelBox = AddButton(main, hud, "UserLevelBox", nullptr, "Inven_WeaponCard", {-200.0f, 420.0f, 0.0f}, 70.0f,
                                      70.0f, &InGameUIMgr::GetUserLevelRewardBox);
    levelBox.addComponent<ui::TweenPosition>().setEnabled(false);
    levelBox.addComponent<ui::TweenScale>().setEnabled(false);
    hud.sprite_LevelGetIcon = Ref<ui::Sprite>(levelBox.getComponent<ui::Sprite>());
    levelBox.setActive(false);
    hud.go_UserLevelBox = Ref<SceneObject>(&levelBox);
    const auto panel = [&](const char* name, void (InGameUIMgr::*close)(), const char* title) -> SceneObject& {
        SceneObject& p = Child(root, name, {0.0f, 100.0f, 0.0f});
        WindowParts::AddSprite(Child(p, "Back", {}), "Popup_Frame", 500.0f, 360.0f, 40).setTouchable(true);
        AddLabel(p, "Label_Title", {0.0f, 130.0f, 0.0f}, 420.0f, 30, 42).setText(title);
        SceneObject& button = AddButton(p, hud, "Close", nullptr, "Popup_Button_OK", {0.0f, -130.0f, 0.0f}, 160.0f, 64.0f, close);
        button.getComponent<ui::Sprite>()->setDepth(42);
        for (int i = 0; i < 2; ++i) {
            SceneObject& effect = Child(p, "Effect" + std::to_string(i), {});
            effect.addComponent<ui::TweenScale>().setEnabled(false);
            effect.addComponent<ui::TweenRotation>().setEnabled(false);
        }
        p.setActive(false);
        return p;
    };
    SceneObject& levelReward = panel("GetUserLevelReward", &InGameUIMgr::ClsoeGetUserLevelReward, "레벨 보상");
    hud.sprite_LevelGetIcon2 = Ref<ui::Sprite>(&WindowParts::AddSprite(Child(levelReward, "Icon", {0.0f, 20.0f, 0.0f}),
                                                          "Inven_WeaponCard", 120.0f, 120.0f, 43));
    hud.label_GetCount = Ref<ui::Label>(&AddLabel(levelReward, "Label_Count", {0.0f, -60.0f, 0.0f}, 200.0f, 26, 43));
    for (const char* e : {"Effect0", "Effect1"}) {
        hud.arrEffect.emplace_back(levelReward.findChild(e));
    }
    hud.goGetUserLevelReward = Ref<SceneObject>(&levelReward);
    SceneObject& bossHunt = panel("FirstBossHunt", &InGameUIMgr::ClsoeFirstBossHunt, "첫 보스 처치 보상");
    WindowParts::AddSprite(Child(bossHunt, "Icon", {0.0f, 20.0f, 0.0f}), "Icon_Diamond", 100.0f, 100.0f, 43);
    AddLabel(bossHunt, "Label_Count", {0.0f, -60.0f, 0.0f}, 200.0f, 26, 43).setText("x100");
    for (const char* e : {"Effect0", "Effect1"}) {
        hud.arrFirstBossHuntEffect.emplace_back(bossHunt.findChild(e));
    }
    hud.goFirstBossHunt = Ref<SceneObject>(&bossHunt);
    SceneObject& notice = Child(main, "GetItemBox", {0.0f, 300.0f, 0.0f});
    WindowParts::AddSprite(notice, "Toast_Frame", 460.0f, 90.0f, 20);
    hud.sprite_DropIcon = Ref<ui::Sprite>(&WindowParts::AddSprite(Child(notice, "Icon", {-190.0f, 0.0f, 0.0f}), "Icon_Diamond",
                                                     60.0f, 60.0f, 21));
    hud.m_labelGetItemName = Ref<ui::Label>(&AddLabel(notice, "Label_ItemName", {30.0f, 0.0f, 0.0f}, 380.0f, 20, 21));
    hud.m_labelGetItemName->setSupportEncoding(true);
    notice.setActive(false);
    hud.go_GetItemBox = Ref<SceneObject>(&notice);

    // Banners, the stage-clear flash and the resurrection offer.
    SceneObject& next = Child(root, "NextWave", {0.0f, 150.0f, 0.0f});
    auto& nextEffect = next.addComponent<NextWaveEffect>();
    nextEffect.m_labelBoss = Ref<ui::Label>(&AddBanner(next, "다음 웨이브"));
    hud.m_cNextEffect = Ref<NextWaveEffect>(&nextEffect);
    hud.go_NextWave = Ref<SceneObject>(&next);
    SceneObject& bossInfo = Child(root, "BossInfo", {0.0f, 150.0f, 0.0f});
    auto& bossEffect = bossInfo.addComponent<BossInfoEffect>();
    bossEffect.m_labelBoss = Ref<ui::Label>(&AddBanner(bossInfo, "보스 출현"));
    bossEffect.m_labelName = Ref<ui::Label>(&AddLabel(bossInfo, "Label_Name", {0.0f, -30.0f, 0.0f}, 600.0f, 34, 31));
    bossEffect.m_labelName->gameObject().addComponent<ui::TweenScale>().from = Vector3(2.0f, 2.0f, 1.0f);
    bossEffect.m_labelName2 = Ref<ui::Label>(&AddLabel(bossInfo, "Label_Name2", {0.0f, -30.0f, 0.0f}, 600.0f, 34, 30));
    bossEffect.m_labelName2->setAlpha(0.3f);
    hud.m_cBossInfoEffect = Ref<BossInfoEffect>(&bossEffect);
    hud.go_BossInfo = Ref<SceneObject>(&bossInfo);
    SceneObject& flash = Child(root, "NextWaveFlash", {});
    ui::Sprite& flashSprite = WindowParts::AddSprite(flash, "Toast_Frame", 720.0f, 1280.0f, 35);
    flashSprite.setAlpha(0.0f);
    auto& flashAlpha = flash.addComponent<ui::TweenAlpha>();
    flashAlpha.from = 0.6f;
    flashAlpha.to = 0.0f;
    flashAlpha.duration = 0.5f;
    flashAlpha.setEnabled(false);
    auto& flashScale = flash.addComponent<ui::TweenScale>();
    flashScale.from = Vector3(1.2f, 1.2f, 1.0f);
    flashScale.duration = 0.5f;
    flashScale.setEnabled(false);
    hud.m_spriteNextWaveEffect = Ref<ui::Sprite>(&flashSprite);

    SceneObject& popup = Child(root, "ResurrectionPopup", {0.0f, 100.0f, 0.0f});
    WindowParts::AddSprite(Child(popup, "Back", {}), "Popup_Frame", 520.0f, 380.0f, 50).setTouchable(true);
    AddLabel(popup, "Label_Title", {0.0f, 130.0f, 0.0f}, 460.0f, 28, 52).setText("부활하시겠습니까?");
    auto& resurrection = popup.addComponent<ResurrectionPopup>();
    resurrection.labelTime = Ref<ui::Label>(&AddLabel(popup, "Label_Time", {0.0f, 40.0f, 0.0f}, 200.0f, 60, 52));
    resurrection.labelCount = Ref<ui::Label>(&AddLabel(popup, "Label_Count", {0.0f, -40.0f, 0.0f}, 300.0f, 24, 52));
    for (auto [name, x2, sprite, handler] :
         {std::tuple{"OK", -100.0f, "Popup_Button_OK", &ResurrectionPopup::ResurrectionOk},
          std::tuple{"Cancel", 100.0f, "Popup_Button_No", &ResurrectionPopup::ResurrectionCancel}}) {
        SceneObject& button = Child(popup, name, {x2, -130.0f, 0.0f});
        WindowParts::AddSprite(button, sprite, 160.0f, 64.0f, 52).setTouchable(true);
        button.addComponent<ui::Button>().addOnClick(engine::Action<>(&resurrection, handler));
    }
    popup.setActive(false);
    hud.m_cResurrectionPopup = Ref<ResurrectionPopup>(&resurrection);

    // HP bar templates (kept hidden; clones are shown by their users).
    SceneObject& bars = Child(root, "HpSliders", {});
    SceneObject& mobBar = Child(bars, "HpSlider", {});
    HPSlider::BuildLayout(mobBar, false);
    mobBar.setActive(false);
    hud.go_HpSlider = Ref<SceneObject>(&mobBar);
    SceneObject& pcBar = Child(bars, "HpSlider_PC", {});
    HPSlider::BuildLayout(pcBar, true);
    pcBar.setActive(false);
    hud.go_HpSlider_PC = Ref<SceneObject>(&pcBar);

    // The inventory page lives on the HUD, hidden until opened.
    static constexpr const char* InvenPath = "UI/InGamePrefab/InvenMgr";
    if (world.resources().findTemplate(InvenPath) != nullptr) {
        if (SceneObject* inven = world.instantiate(InvenPath, &root)) {
            inven->setActive(false);
        }
    }
}

// --- banners and resurrection

void InGameUIMgr::ShowNextWave()
{
    if (m_cNextEffect) {
        m_cNextEffect->StartEffect();
    }
}

void InGameUIMgr::ShowBossInfo(int iStage)
{
    if (go_BossEye) {
        go_BossEye->setActive(true);
    }
    if (!m_cBossInfoEffect) {
        return;
    }
    m_cBossInfoEffect->gameObject().setActive(true);
    const MainToIngame* driver = MainToIngame::Instance();
    const int row = driver != nullptr ? driver->curMap - 1 : 0;
    std::string name;
    if (row >= 0 && row < static_cast<int>(m_arrTestBossName.size()) && iStage >= 0 && iStage < 15) {
        name = m_arrTestBossName[static_cast<std::size_t>(row)][static_cast<std::size_t>(iStage)];
    }
    m_cBossInfoEffect->StartEffect(name);
}

void InGameUIMgr::NextWaveEfect()
{
    if (go_BossEye) {
        go_BossEye->setActive(false);
    }
    SetStageLabel(1);
    if (InGameUIMgr* hud = Instance()) {
        hud->SetWaveGage(-1, 0.0f);
    }
    if (ui::Sprite* flash = m_spriteNextWaveEffect.get()) {
        if (auto* alpha = flash->gameObject().getComponent<ui::TweenAlpha>()) {
            alpha->setEnabled(true);
            alpha->ResetToBeginning();
            alpha->PlayForward();
        }
        if (auto* scale = flash->gameObject().getComponent<ui::TweenScale>()) {
            scale->setEnabled(true);
            scale->ResetToBeginning();
            scale->PlayForward();
        }
    }
}

void InGameUIMgr::OpenResurrectionPopup(engine::Action<> ok, engine::Action<> cancel)
{
    if (!m_cResurrectionPopup) {
        InGameUIMgrCombatBase::OpenResurrectionPopup(std::move(ok), std::move(cancel));
        return;
    }
    m_cResurrectionPopup->Open(std::move(ok), std::move(cancel));
}
