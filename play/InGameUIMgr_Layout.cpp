// The HUD's template, its banners and the resurrection offer.

#include <array>
#include <string>
#include <tuple>
#include <utility>

#include "framework/WindowParts.h"
#include "combat/actions/PCPrefabBase.h"
#include "combat/actions/UIJoystick.h"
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
#include "engine/ui/Widget.h"
#include "framework/GameObjectControl.h"
#include "play/HPSlider.h"
#include "play/InGameUIMgr.h"
#include "play/MainToIngame.h"
#include "play/BuffItemManager.h"
#include "play/GoldAttackMgr.h"
#include "play/PvPUIMgr.h"
#include "play/StageBanners.h"
#include "play/TimeAttackMgr.h"
#include "play/UIDragInGameCamera.h"

namespace {

using engine::Ref;
using engine::SceneObject;
using engine::Vector3;
namespace ui = engine::ui;

// Positions are relative to the parent, so moving or hiding a block takes its children with it.
// Some names are more than labels: Awake finds the inventory page by name, and the reward panels
// find their effects the same way.
SceneObject& Child(SceneObject& parent, const std::string& name, Vector3 position)
{
    SceneObject& object = parent.world().createObject(name, &parent);
    object.transform().setLocalPosition(position);
    return object;
}

// The box is 8 units taller than the font, so size 24 gives a height of 32. The default depth of 8
// puts text above the sprites at 5 to 7 that most HUD parts use; text on a popup needs its depth
// passed in.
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

/// A button: a touchable sprite with an optional caption, whose click runs `handler` on `target`.
template <class C>
SceneObject& AddButton(SceneObject& parent, C& target, const std::string& name, const char* caption, const char* sprite,
                       Vector3 position, float width, float height, void (C::*handler)())
{
    // The returned object is the button itself and carries the sprite, so callers can hang badges
    // and check marks on it or fetch the sprite to change its depth.
    SceneObject& object = Child(parent, name, position);
    // The sprite is made touchable because it is the button's hit area.
    WindowParts::AddSprite(object, sprite, width, height, 5).setTouchable(true);
    // The action holds the address of `target`, so the target has to live as long as the button
    // does.
    object.addComponent<ui::Button>().addOnClick(engine::Action<>(&target, handler));
    if (caption != nullptr) {
        // The caption sits under the button: for a height of 64 its centre is at y -44. A null
        // caption creates no label at all.
        AddLabel(object, "Label", {0.0f, -height / 2.0f - 12.0f, 0.0f}, width + 30.0f, 18).setText(caption);
    }
    return object;
}

// Each badge has the same name, "Noti", so the returned ref is the way to reach one. It starts
// hidden and lies at depth 9, above the button's caption.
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
    // The foreground is 4 units smaller each way, which leaves a rim of 2 units of the back sprite
    // visible around it.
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
    // Returns the fill sprite, not the object that holds both sprites, so switching off the
    // returned sprite's object would leave the back visible. A width of 96 gives a fill of 92.
    SceneObject& object = Child(parent, name, position);
    WindowParts::AddSprite(Child(object, "Back", {}), "Slider_Back", width, height, 5);
    ui::Sprite& fill = WindowParts::AddSprite(Child(object, "Fill", {}), "Slider_Fore", width - 4.0f, height - 4.0f, 6);
    // The sprite keeps its size and is cut by its fill amount, the value that SetWaveGage writes
    // later.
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
    // The headline is hidden separately from its banner, so showing the banner alone leaves the
    // headline off; whoever runs the effect has to switch it on too.
    label.gameObject().setActive(false);
    banner.setActive(false);
    return label;
}

// Builds the template that GetDamageUILabel clones. Depth 26 lies above the HUD's ordinary widgets
// and below the banners, which start at 30.
void BuildDamageLabel(SceneObject& root)
{
    auto& label = root.addComponent<ui::Label>();
    label.setDimensions(160.0f, 40.0f);
    label.setFontSize(30);
    label.setAlignment(ui::TextAlignment::Center);
    label.setDepth(26);
    root.addComponent<ui::ScreenFollower>();
    // The start scale is set by each Active_GameObject; the fade's end hides the label for the pool.
    auto& scale = root.addComponent<ui::TweenScale>();
    // The scaling ends at 0.2 s, just as the fade begins. The fade then takes 0.5 s, so a label
    // occupies its pool entry for about 0.7 s from the start of its tweens.
    scale.duration = 0.2f;
    auto& fade = root.addComponent<ui::TweenAlpha>();
    fade.from = 1.0f;
    fade.to = 0.0f;
    fade.delay = 0.2f;
    fade.duration = 0.5f;
    root.addComponent<GameObjectControl>();
}

void BuildHud(SceneObject& root) { InGameUIMgr::Build<InGameUIMgr>(root); }

// These two constants exist for the effect of their constructors, which tie each path to its
// builder during static initialisation, before the HUD is first cloned.
const engine::TemplateRegistration hudRegistration(MainToIngame::HudPath, &BuildHud);
const engine::TemplateRegistration damageRegistration(InGameUIMgr::DamageLabelPath, &BuildDamageLabel);

}  // namespace

// Build calls this with the root inactive and wakes the HUD afterwards, so every ref that Awake or
// Start reads has to be bound by the end of this function. Coordinates are for a 720 x 1280 screen
// with the origin in its centre: x runs from -360 to 360 and y from -640 to 640.
void InGameUIMgr::BuildLayout(SceneObject& root, InGameUIMgr& hud)
{
    engine::World& world = root.world();
    // A root that already has a UiRoot or a Panel keeps its own; only the missing one is added.
    if (root.getComponent<ui::UiRoot>() == nullptr) {
        root.addComponent<ui::UiRoot>();
    }
    if (root.getComponent<ui::Panel>() == nullptr) {
        root.addComponent<ui::Panel>().setDepth(5);
    }
    // Under every other widget: a drag over the open screen turns the camera.
    SceneObject& dragLayer = Child(root, "DragCamera", {});
    auto& dragArea = dragLayer.addComponent<ui::Widget>();
    dragArea.setDimensions(720.0f, 1280.0f);
    dragArea.setTouchable(true);
    dragLayer.addComponent<UIDragInGameCamera>();

    // Top block: currencies, profile, stage and waves, boss bar, season pass.
    SceneObject& top = Child(root, "SafeArea", {0.0f, 0.0f, 0.0f});
    // Awake lowers this object, so everything under it moves along, the quest bar and toggles in
    // MainTop included. The Bottom block hangs on the root and stays in place.
    hud.m_goSafeArea = Ref<SceneObject>(&top);
    SceneObject& main = Child(top, "MainTop", {});
    // Being in m_arrMainUI, this block disappears in the side modes. The currencies are attached
    // to `top` instead, so they remain visible there.
    hud.m_arrMainUI.emplace_back(&main);
    WindowParts::AddSprite(Child(top, "GoldIcon", {-300.0f, 610.0f, 0.0f}), "Icon_GoldChestSmall", 40.0f, 40.0f, 7);
    hud.m_labelGold = Ref<ui::Label>(&AddLabel(top, "Label_Gold", {-220.0f, 610.0f, 0.0f}, 120.0f, 24));
    WindowParts::AddSprite(Child(top, "GemIcon", {-80.0f, 610.0f, 0.0f}), "Icon_Diamond", 40.0f, 40.0f, 7);
    hud.label_gem = Ref<ui::Label>(&AddLabel(top, "Label_Gem", {0.0f, 610.0f, 0.0f}, 120.0f, 24));
    WindowParts::AddSprite(Child(top, "VoltIcon", {140.0f, 610.0f, 0.0f}), "Icon_VoltSmall", 40.0f, 40.0f, 7);
    hud.label_volt = Ref<ui::Label>(&AddLabel(top, "Label_Volt", {220.0f, 610.0f, 0.0f}, 120.0f, 24));
    // The four timed buffs count down in every mode, so they sit outside the main-road panels.
    SceneObject& buffs = Child(top, "Buffs", {-330.0f, 470.0f, 0.0f});
    auto& buffManager = buffs.addComponent<BuffItemManager>();
    // The manager has numbered fields rather than arrays, so this table of pointers to them lets
    // one loop fill all four slots.
    const std::array<std::pair<Ref<ui::Sprite>*, Ref<ui::Label>*>, 4> buffSlots{{{&buffManager.sprite_buff1, &buffManager.label_buff1},
                                                                               {&buffManager.sprite_buff2, &buffManager.label_buff2},
                                                                               {&buffManager.sprite_buff3, &buffManager.label_buff3},
                                                                               {&buffManager.sprite_buff4, &buffManager.label_buff4}}};
    for (std::size_t i = 0; i < buffSlots.size(); ++i) {
        // Slots are 40 units apart, at x 0, 40, 80 and 120, and their names count from 1 while the
        // index counts from 0.
        SceneObject& slot = Child(buffs, "Buff" + std::to_string(i + 1), {40.0f * static_cast<float>(i), 0.0f, 0.0f});
        *buffSlots[i].first = Ref<ui::Sprite>(&WindowParts::AddSprite(slot, buffManager.off[i].c_str(), 36.0f, 36.0f, 7));
        *buffSlots[i].second = Ref<ui::Label>(&AddLabel(slot, "Label_Time", {0.0f, -26.0f, 0.0f}, 44.0f, 12));
    }

    SceneObject& profile = AddButton(main, hud, "Profile", nullptr, "Profile_Frame01", {-300.0f, 530.0f, 0.0f}, 80.0f, 80.0f,
                                     &InGameUIMgr::OnClick_Profile);
    // The button's own sprite serves as the profile frame, with the face one depth above it.
    // ReSetPlayerUI passes both to Set_Profile.
    hud.sprite_lvicon = Ref<ui::Sprite>(profile.getComponent<ui::Sprite>());
    hud.sprite_face = Ref<ui::Sprite>(&WindowParts::AddSprite(Child(profile, "Face", {}), "Profile_Frame01", 64.0f, 64.0f, 6));
    hud.label_nick = Ref<ui::Label>(&AddLabel(main, "Label_Nick", {-170.0f, 555.0f, 0.0f}, 160.0f, 22));
    hud.label_lv = Ref<ui::Label>(&AddLabel(main, "Label_Lv", {-170.0f, 525.0f, 0.0f}, 160.0f, 20));
    hud.slider_exp = Ref<ui::ProgressBar>(&AddBar(main, "Slider_Exp", {-170.0f, 500.0f, 0.0f}, 160.0f, 14.0f));

    hud.m_labelStage = Ref<ui::Label>(&AddLabel(main, "Label_Stage", {60.0f, 550.0f, 0.0f}, 160.0f, 28));
    // Index 0 is the label that SetStageLabel lights for the value 1, so the array order has to
    // follow the printed numbers.
    hud.m_arrStage[0] = Ref<ui::Label>(&AddLabel(main, "Label_Wave1", {10.0f, 515.0f, 0.0f}, 60.0f, 20));
    hud.m_arrStage[0]->setText("1");
    hud.m_arrStage[1] = Ref<ui::Label>(&AddLabel(main, "Label_Wave2", {110.0f, 515.0f, 0.0f}, 60.0f, 20));
    hud.m_arrStage[1]->setText("2");
    // The two gauges read as one bar: at x 10 and 110 with a width of 96 they cover -38 to 58 and
    // 62 to 158, with a gap of 4 between them.
    hud.m_spriteWaveGage1 = Ref<ui::Sprite>(&AddFill(main, "WaveGage1", {10.0f, 495.0f, 0.0f}, 96.0f, 14.0f));
    hud.m_spriteWaveGage2 = Ref<ui::Sprite>(&AddFill(main, "WaveGage2", {110.0f, 495.0f, 0.0f}, 96.0f, 14.0f));

    SceneObject& boss = Child(main, "BossHP", {0.0f, 450.0f, 0.0f});
    WindowParts::AddSprite(boss, "Slider_Back", BossBarWidth + 8.0f, 30.0f, 5);
    // The fill hangs at the left end of the bar, x -181, and its pivot is on the left. SetBossHP
    // changes the width only, so the bar shrinks towards that end; with a centred pivot it would
    // shrink from both sides.
    SceneObject& bossFill = Child(boss, "Fill", {-BossBarWidth / 2.0f, 0.0f, 0.0f});
    hud.m_spriteBossHP = Ref<ui::Sprite>(&WindowParts::AddSprite(bossFill, "Slider_Fore", BossBarWidth, 24.0f, 6));
    hud.m_spriteBossHP->setPivot(ui::Pivot::Left);
    hud.m_labelBossName = Ref<ui::Label>(&AddLabel(boss, "Label_BossName", {0.0f, 0.0f, 0.0f}, 340.0f, 20, 7));
    boss.setActive(false);
    hud.m_goBossHP = Ref<SceneObject>(&boss);
    // The marker is a sibling of the boss bar, not its child, so ToggleBoss does not affect it.
    // ShowBossInfo switches it on; NextWaveEfect and HideStageBanners switch it off.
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
        // Slot in gos_noti, or -1 for a button without a badge. The slot has to match the number
        // that SetBadge is called with.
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
    // Each column runs down from 400 in steps of 100: the five left buttons end at y 0 and the six
    // right ones at -100.
    float y = 400.0f;
    for (const SideButton& b : left) {
        SceneObject& button = AddButton(side, hud, b.name, b.caption, b.sprite, {-310.0f, y, 0.0f}, 64.0f, 64.0f, b.handler);
        // A -1 cast to an unsigned index would land far outside the vector, so buttons without a
        // badge are skipped.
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
    // Disabled so that nothing moves before the first press; ToggleTopMenu enables it and sets its
    // ends.
    hud.m_tweenTopMenu->setEnabled(false);
    // Both arrows occupy the same spot and call the same method, and just one is shown at a time.
    hud.m_goIn = Ref<SceneObject>(&AddButton(topMenu, hud, "In", nullptr, "Popup_Button_OK", {40.0f, -80.0f, 0.0f}, 36.0f, 36.0f,
                                              &InGameUIMgr::ToggleTopMenu));
    hud.m_goOut = Ref<SceneObject>(&AddButton(topMenu, hud, "Out", nullptr, "Popup_Button_No", {40.0f, -80.0f, 0.0f}, 36.0f,
                                               36.0f, &InGameUIMgr::ToggleTopMenu));
    hud.m_goOut->setActive(false);

    // Guide quest bar, with the stage-loop and auto-skill toggles below it.
    SceneObject& quest = Child(main, "Quest", {0.0f, -150.0f, 0.0f});
    // The whole bar is one button, and the quest text, progress and reward hang on it.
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
    // Makes Hint0 to Hint99, hidden and empty, so arrTutoral can be indexed from 0 to 99. Ids up
    // to 99 are also the ones for which ToggleBoss uses the tutorial position.
    for (int i = 0; i < 100; ++i) {
        SceneObject& hint = Child(tutorial, "Hint" + std::to_string(i), {});
        hint.setActive(false);
        hud.arrTutoral.emplace_back(&hint);
    }
    SceneObject& toggles = Child(main, "Toggles", {300.0f, 0.0f, 0.0f});
    // The place is relative to Toggles, as are the values PlaceLoop sets, so moving the button
    // under another parent would put it elsewhere. With Toggles at x 300 it stands at 263.5.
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
    // The mark's active state is the auto-skill state, so hidden means off, and the first press
    // turns the skill on.
    autoCheck.setActive(false);
    hud.goAutoSkill = Ref<SceneObject>(&autoCheck);
    SceneObject& glow = Child(auto_, "Glow", {});
    // Depth 4 puts the glow behind the button's sprite at 5.
    WindowParts::AddSprite(glow, "Drawlots_Glow_Red", 70.0f, 70.0f, 4);
    hud.goAutoSkillEffect = Ref<SceneObject>(&glow);
    AddButton(toggles, hud, "Assemble", "집합", "Chat_Check_Back", {LoopX - 80.0f, -420.0f, 0.0f}, 50.0f, 50.0f,
              &InGameUIMgr::Assemble);

    // Bottom: chat line, portraits, menu bar.
    SceneObject& bottom = Child(root, "Bottom", {0.0f, -640.0f, 0.0f});
    SceneObject& chat = AddButton(bottom, hud, "Chat", nullptr, "Chat_Back", {0.0f, 395.0f, 0.0f}, 600.0f, 36.0f,
                                  &InGameUIMgr::OnClick_Chat);
    hud.label_smallchat = Ref<ui::Label>(&AddLabel(chat, "Label_SmallChat", {}, 580.0f, 18));
    // The portraits are cloned into this grid by ReSetPlayerUI. Three cells of 160 starting from x
    // -160 are centred on the screen.
    SceneObject& grid = Child(bottom, "PCGrid", {-160.0f, 300.0f, 0.0f});
    auto& pcGrid = grid.addComponent<ui::Grid>();
    pcGrid.cellWidth = 160.0f;
    pcGrid.cellHeight = 160.0f;
    hud.m_PCPrefabGrid = Ref<ui::Grid>(&pcGrid);
    // MainUI moves the bar between this height and its parent's origin, so a new height has to be
    // entered there as well.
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
    // Six buttons 120 apart run from -300 to 300, so the row is centred; another button would need
    // a new start or a smaller step.
    float x = -300.0f;
    for (const MenuButton& b : menu) {
        SceneObject& button = AddButton(bar, hud, b.name, b.caption, "weapon_button04", {x, -20.0f, 0.0f}, 100.0f, 100.0f, b.handler);
        // There is no -1 check here as there is for the side buttons, so each row of this table
        // needs a real slot.
        hud.gos_noti[static_cast<std::size_t>(b.badge)] = AddBadge(button, 40.0f, 40.0f);
        x += 120.0f;
    }

    // The mode panels hang directly on the root, so hiding the main panels does not hide them. The
    // stick goes under Bottom and takes its place from there.
    BuildSideModes(root, hud);
    BuildSkillsAndStick(bottom, hud);

    // Boxes, notices and panels.
    SceneObject& levelBox = AddButton(main, hud, "UserLevelBox", nullptr, "Inven_WeaponCard", {-200.0f, 420.0f, 0.0f}, 70.0f,
                                      70.0f, &InGameUIMgr::GetUserLevelRewardBox);
    // Both tweens are attached but disabled, so the box does not move or scale until something
    // starts them.
    levelBox.addComponent<ui::TweenPosition>().setEnabled(false);
    levelBox.addComponent<ui::TweenScale>().setEnabled(false);
    hud.sprite_LevelGetIcon = Ref<ui::Sprite>(levelBox.getComponent<ui::Sprite>());
    levelBox.setActive(false);
    hud.go_UserLevelBox = Ref<SceneObject>(&levelBox);
    // Shared builder for the level-reward and first-boss panels. They differ in name, title and
    // close handler, and each caller adds its own icon and count to the object it gets back.
    const auto panel = [&](const char* name, void (InGameUIMgr::*close)(), const char* title) -> SceneObject& {
        SceneObject& p = Child(root, name, {0.0f, 100.0f, 0.0f});
        // The frame is touchable so that a tap on the panel stops there instead of reaching the
        // camera drag layer below.
        WindowParts::AddSprite(Child(p, "Back", {}), "Popup_Frame", 500.0f, 360.0f, 40).setTouchable(true);
        AddLabel(p, "Label_Title", {0.0f, 130.0f, 0.0f}, 420.0f, 30, 42).setText(title);
        SceneObject& button = AddButton(p, hud, "Close", nullptr, "Popup_Button_OK", {0.0f, -130.0f, 0.0f}, 160.0f, 64.0f, close);
        // AddButton places sprites at depth 5, which would hide this one behind the frame at 40.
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
    // These names have to match the ones the panel builder gives its two effect objects, or the
    // list would hold empty refs.
    for (const char* e : {"Effect0", "Effect1"}) {
        hud.arrEffect.emplace_back(levelReward.findChild(e));
    }
    hud.goGetUserLevelReward = Ref<SceneObject>(&levelReward);
    SceneObject& bossHunt = panel("FirstBossHunt", &InGameUIMgr::ClsoeFirstBossHunt, "첫 보스 처치 보상");
    WindowParts::AddSprite(Child(bossHunt, "Icon", {0.0f, 20.0f, 0.0f}), "Icon_Diamond", 100.0f, 100.0f, 43);
    // This count is fixed text, while label_GetCount above is left empty to be filled at run time.
    AddLabel(bossHunt, "Label_Count", {0.0f, -60.0f, 0.0f}, 200.0f, 26, 43).setText("x100");
    for (const char* e : {"Effect0", "Effect1"}) {
        hud.arrFirstBossHuntEffect.emplace_back(bossHunt.findChild(e));
    }
    hud.goFirstBossHunt = Ref<SceneObject>(&bossHunt);
    // Being under MainTop, the notice disappears together with the main panels in the side modes.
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
    // The controller sits on the banner object itself, so go_NextWave and m_cNextEffect refer to
    // the same object in two ways. The boss banner below is built alike.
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
    // The second name label lies exactly on the first, one depth lower and at 30 percent opacity,
    // and it has no pop-in tween of its own.
    bossEffect.m_labelName2->setAlpha(0.3f);
    hud.m_cBossInfoEffect = Ref<BossInfoEffect>(&bossEffect);
    hud.go_BossInfo = Ref<SceneObject>(&bossInfo);
    SceneObject& flash = Child(root, "NextWaveFlash", {});
    ui::Sprite& flashSprite = WindowParts::AddSprite(flash, "Toast_Frame", 720.0f, 1280.0f, 35);
    // The flash covers the whole screen but stays active and fully transparent, so NextWaveEfect
    // only has to run its tweens. The fade from 0.6 to 0 leaves it invisible again after 0.5 s.
    flashSprite.setAlpha(0.0f);
    auto& flashAlpha = flash.addComponent<ui::TweenAlpha>();
    flashAlpha.from = 0.6f;
    flashAlpha.to = 0.0f;
    flashAlpha.duration = 0.5f;
    // Left enabled, the tween could play when the HUD first wakes and flash the screen without a
    // cleared stage.
    flashAlpha.setEnabled(false);
    auto& flashScale = flash.addComponent<ui::TweenScale>();
    flashScale.from = Vector3(1.2f, 1.2f, 1.0f);
    flashScale.duration = 0.5f;
    flashScale.setEnabled(false);
    hud.m_spriteNextWaveEffect = Ref<ui::Sprite>(&flashSprite);

    SceneObject& popup = Child(root, "ResurrectionPopup", {0.0f, 100.0f, 0.0f});
    // Depths 50 to 52 lie above the reward and result windows at 40 to 43, so the offer covers
    // them if both are open.
    WindowParts::AddSprite(Child(popup, "Back", {}), "Popup_Frame", 520.0f, 380.0f, 50).setTouchable(true);
    AddLabel(popup, "Label_Title", {0.0f, 130.0f, 0.0f}, 460.0f, 28, 52).setText("부활하시겠습니까?");
    auto& resurrection = popup.addComponent<ResurrectionPopup>();
    resurrection.labelTime = Ref<ui::Label>(&AddLabel(popup, "Label_Time", {0.0f, 40.0f, 0.0f}, 200.0f, 60, 52));
    resurrection.labelCount = Ref<ui::Label>(&AddLabel(popup, "Label_Count", {0.0f, -40.0f, 0.0f}, 300.0f, 24, 52));
    // The two buttons differ in name, side, sprite and handler. They are built by hand because
    // AddButton would place their sprites at depth 5, behind this popup's frame.
    for (auto [name, x2, sprite, handler] :
         {std::tuple{"OK", -100.0f, "Popup_Button_OK", &ResurrectionPopup::ResurrectionOk},
          std::tuple{"Cancel", 100.0f, "Popup_Button_No", &ResurrectionPopup::ResurrectionCancel}}) {
        SceneObject& button = Child(popup, name, {x2, -130.0f, 0.0f});
        WindowParts::AddSprite(button, sprite, 160.0f, 64.0f, 52).setTouchable(true);
        // The clicks go to the popup's own component, not to the HUD; the HUD only passes in the
        // two actions through OpenResurrectionPopup.
        button.addComponent<ui::Button>().addOnClick(engine::Action<>(&resurrection, handler));
    }
    popup.setActive(false);
    hud.m_cResurrectionPopup = Ref<ResurrectionPopup>(&resurrection);

    // HP bar templates (kept hidden; clones are shown by their users).
    SceneObject& bars = Child(root, "HpSliders", {});
    SceneObject& mobBar = Child(bars, "HpSlider", {});
    HPSlider::BuildLayout(mobBar, false);
    mobBar.setActive(false);
    // GetMonsterHPSlider clones this object, so a change to it here shows up in every bar cloned
    // from it.
    hud.go_HpSlider = Ref<SceneObject>(&mobBar);
    SceneObject& pcBar = Child(bars, "HpSlider_PC", {});
    HPSlider::BuildLayout(pcBar, true);
    pcBar.setActive(false);
    hud.go_HpSlider_PC = Ref<SceneObject>(&pcBar);

    // The inventory page lives on the HUD, hidden until opened.
    static constexpr const char* InvenPath = "UI/InGamePrefab/InvenMgr";
    // Without a registered page template the HUD is built without an inventory page, and Awake's
    // lookup then finds nothing to wake.
    if (world.resources().findTemplate(InvenPath) != nullptr) {
        if (SceneObject* inven = world.instantiate(InvenPath, &root)) {
            // Hidden while the root is still inactive, so the page does not wake along with the
            // HUD; Awake finds it afterwards and wakes it once on purpose.
            inven->setActive(false);
        }
    }
}

// --- side-mode panels, skill buttons and the stick

namespace {

/// A result window of a timed raid: kills, the best count, two reward lines and the button back.
SceneObject& AddRaidResult(SceneObject& panel, TimedRaidMgr& mgr, const char* title, const char* reward1, const char* reward2,
                           Ref<ui::Label>& label1, Ref<ui::Label>& label2)
{
    // Takes the manager as its TimedRaidMgr base, so both raids can share the window. The two
    // reward labels belong to the derived managers, so they come in as references to be filled
    // here.
    SceneObject& result = Child(panel, "ResultPopup", {0.0f, 100.0f, 0.0f});
    WindowParts::AddSprite(Child(result, "Back", {}), "Popup_Frame", 520.0f, 420.0f, 40).setTouchable(true);
    AddLabel(result, "Label_Title", {0.0f, 160.0f, 0.0f}, 460.0f, 30, 42).setText(title);
    struct Row {
        const char* name;
        const char* caption;
        Ref<ui::Label>* field;
    };
    // Each row pairs a caption with the manager field that will hold its value label. The rows lie
    // at y 90, 40, -10 and -60, which leaves room for the button at -160.
    const Row rows[] = {{"Kill", "처치", &mgr.labelKill}, {"MaxKill", "최고 기록", &mgr.labelMaxKill},
                        {"Reward1", reward1, &label1}, {"Reward2", reward2, &label2}};
    float y = 90.0f;
    for (const Row& row : rows) {
        AddLabel(result, std::string("Caption_") + row.name, {-120.0f, y, 0.0f}, 180.0f, 22, 42).setText(row.caption);
        *row.field = Ref<ui::Label>(&AddLabel(result, std::string("label") + row.name, {100.0f, y, 0.0f}, 240.0f, 22, 42));
        y -= 50.0f;
    }
    // The click runs GoMain on the manager. The sprite is then raised from AddButton's depth of 5
    // to 42, above the window's frame at 40.
    AddButton(result, mgr, "GoMain", "확인", "Popup_Button_OK", {0.0f, -160.0f, 0.0f}, 160.0f, 64.0f, &TimedRaidMgr::GoMain)
        .getComponent<ui::Sprite>()
        ->setDepth(42);
    result.setActive(false);
    mgr.m_goResultPopup = Ref<SceneObject>(&result);
    return result;
}

/// The top block of a timed raid: name, clock with its gauge, kills and the best count.
void AddRaidTop(SceneObject& panel, TimedRaidMgr& mgr)
{
    mgr.m_labelName = Ref<ui::Label>(&AddLabel(panel, "m_labelName", {0.0f, 590.0f, 0.0f}, 400.0f, 28));
    // The object stands at the gauge's left end and the fill has a left pivot, so reducing the
    // width empties it from the right. The back sprite has a centred pivot and is moved half a
    // gauge to the right to lie under the fill.
    SceneObject& gage = Child(panel, "Gage", {-TimedRaidMgr::GageFull / 2.0f, 545.0f, 0.0f});
    WindowParts::AddSprite(Child(gage, "Back", {TimedRaidMgr::GageFull / 2.0f, 0.0f, 0.0f}), "Slider_Back",
                           TimedRaidMgr::GageFull + 8.0f, 30.0f, 5);
    mgr.m_spriteGage = Ref<ui::Sprite>(&WindowParts::AddSprite(Child(gage, "Fill", {}), "Slider_Fore",
                                                               static_cast<float>(TimedRaidMgr::GageFull), 24.0f, 6));
    mgr.m_spriteGage->setPivot(ui::Pivot::Left);
    mgr.m_lableTime = Ref<ui::Label>(&AddLabel(panel, "m_lableTime", {0.0f, 545.0f, 0.0f}, 200.0f, 22, 7));
    AddLabel(panel, "Caption_Kill", {-200.0f, 500.0f, 0.0f}, 120.0f, 20).setText("처치");
    mgr.m_labelKillCount = Ref<ui::Label>(&AddLabel(panel, "m_labelKillCount", {-110.0f, 500.0f, 0.0f}, 100.0f, 22));
    AddLabel(panel, "Caption_MaxKill", {60.0f, 500.0f, 0.0f}, 140.0f, 20).setText("최고 기록");
    mgr.m_labelMaxKillCount = Ref<ui::Label>(&AddLabel(panel, "m_labelMaxKillCount", {170.0f, 500.0f, 0.0f}, 100.0f, 22));
}

/// A raid's count during the run (an icon with its label) and its reward line in the result window.
template <class M>
struct RaidCount {
    // Pointers to members name the fields before any manager exists. AddRaidPanel applies them to
    // the component it creates, so one builder serves managers with different fields.
    Ref<ui::Label> M::*count;
    const char* icon;
    Ref<ui::Label> M::*reward;
    const char* caption;
};

/// A raid's panel with its manager M: the top block, two counts and the result window.
template <class M>
void AddRaidPanel(SceneObject& root, const char* name, const char* title, Ref<SceneObject>& field,
                  const std::array<RaidCount<M>, 2>& counts)
{
    // M has to derive from TimedRaidMgr, since the helpers take that base. The manager goes on the
    // panel object itself, where StartTimeAttack and StartGoldAttack look for it.
    SceneObject& panel = Child(root, name, {});
    auto& mgr = panel.addComponent<M>();
    AddRaidTop(panel, mgr);
    // The two icons stand at x -200 and 60, with their labels 80 units to the right at -120 and
    // 140.
    float x = -200.0f;
    for (const RaidCount<M>& c : counts) {
        const Vector3 position(x, 455.0f, 0.0f);
        WindowParts::AddSprite(Child(panel, std::string(c.icon), position), c.icon, 40.0f, 40.0f, 7);
        // The comparison gives 0 or 1, so the labels are named "Count0" for the left one and
        // "Count1" for the right one.
        mgr.*c.count = Ref<ui::Label>(&AddLabel(panel, "Count" + std::to_string(x > 0.0f), position + Vector3(80.0f, 0.0f, 0.0f), 120.0f, 22));
        x += 260.0f;
    }
    AddRaidResult(panel, mgr, title, counts[0].caption, counts[1].caption, mgr.*counts[0].reward, mgr.*counts[1].reward);
    // The panel stays hidden until the HUD's start method for this mode shows it.
    panel.setActive(false);
    field = Ref<SceneObject>(&panel);
}

/// One side of the duel panel: name, place, HP gauge and label, three portraits.
void AddDuelSide(SceneObject& panel, InGameUIMgr& hud, bool mine, PvPUIMgr& duel)
{
    // -1 puts the player's side on the left and 1 the opponent's on the right; the mirrored
    // positions below are derived from this sign.
    const float sign = mine ? -1.0f : 1.0f;
    const std::string side = mine ? "My" : "You";
    SceneObject& root = Child(panel, side, {sign * 180.0f, 560.0f, 0.0f});
    (mine ? duel.labelMyName : duel.labelYouName) = Ref<ui::Label>(&AddLabel(root, "labelName", {0.0f, 40.0f, 0.0f}, 300.0f, 22));
    (mine ? duel.labelMyRank : duel.labelYouRank) = Ref<ui::Label>(&AddLabel(root, "labelRank", {0.0f, 10.0f, 0.0f}, 300.0f, 18));
    (mine ? duel.labelMyRank : duel.labelYouRank)->setSupportEncoding(true);
    // Gauges grow from the panel's middle outwards: the width is the side's HP share.
    const float gageWidth = static_cast<float>(PvPUIMgr::GageBase + PvPUIMgr::GageSpan) / 2.0f;
    // Each gauge begins 30 units from the panel's middle: the player's at -180 + 150 = -30, the
    // opponent's at 180 - 150 = 30.
    SceneObject& gage = Child(root, "Gage", {-sign * 150.0f, -25.0f, 0.0f});
    WindowParts::AddSprite(Child(gage, "Back", {sign * gageWidth / 2.0f, 0.0f, 0.0f}), "Slider_Back", gageWidth + 8.0f, 28.0f, 5);
    ui::Sprite& fill = WindowParts::AddSprite(Child(gage, "Fill", {}), "Slider_Fore", gageWidth, 22.0f, 6);
    // The pivot is the inner end, right for the player and left for the opponent, so a falling HP
    // width pulls the outer end back towards the middle.
    fill.setPivot(mine ? ui::Pivot::Right : ui::Pivot::Left);
    (mine ? duel.spriteMyGage : duel.spriteYouGage) = Ref<ui::Sprite>(&fill);
    (mine ? duel.labelMyHp : duel.labelYouHp) = Ref<ui::Label>(&AddLabel(root, "labelHp", {0.0f, -25.0f, 0.0f}, 200.0f, 18, 7));
    SceneObject& grid = Child(root, "Portraits", {-sign * 40.0f - 90.0f, -110.0f, 0.0f});
    auto& portraits = grid.addComponent<ui::Grid>();
    portraits.cellWidth = 90.0f;
    portraits.cellHeight = 90.0f;
    auto& slots = mine ? duel.arrMyPrefab : duel.arrYouPrefab;
    // Without the portrait template the slots stay empty and the rest of the side still works as
    // laid out.
    if (hud.world().resources().findTemplate(InGameUIMgr::PCPrefabPath) != nullptr) {
        for (auto& slot : slots) {
            if (SceneObject* portrait = hud.world().instantiate(InGameUIMgr::PCPrefabPath, &grid)) {
                // At 0.55 a portrait made for the HUD's 160-unit cell takes 88 units and fits the
                // 90-unit cell here.
                portrait->transform().setLocalScale({0.55f, 0.55f, 1.0f});
                // The duel's portraits only show: a hold must not level up a hero, least of all from
                // the opponent's side.
                for (ui::Widget* widget : portrait->getComponentsInChildren<ui::Widget>(true)) {
                    widget->setTouchable(false);
                }
                slot = Ref<PCPrefabBase>(portrait->getComponent<PCPrefabBase>());
            }
        }
    }
    // Runs after the slots are filled, so the grid arranges all three portraits.
    portraits.Reposition();
}

}  // namespace

void InGameUIMgr::BuildSideModes(SceneObject& root, InGameUIMgr& hud)
{
    // Time attack: clock, kills, the stones the kills carry; gold raid: the gold and volts the pickups carry.
    AddRaidPanel<TimeAttackMgr>(root, "TimeAttack", "타임어택 결과", hud.m_goTimeAttack,
                                {{{&TimeAttackMgr::m_labelWeaponCount, "Icon_WeaponStoneSmall", &TimeAttackMgr::labelWeapon, "무기 강화석"},
                                  {&TimeAttackMgr::m_labelSymbelCount, "Icon_SymbolStoneSmall", &TimeAttackMgr::labelSymbel, "심볼 강화석"}}});
    AddRaidPanel<GoldAttackMgr>(root, "GoldAttack", "골드 레이드 결과", hud.goGoldAttack,
                                {{{&GoldAttackMgr::m_labelGoldCount, "Icon_GoldChestSmall", &GoldAttackMgr::labelGold, "골드"},
                                  {&GoldAttackMgr::m_labelVoltCount, "Icon_VoltSmall", &GoldAttackMgr::labelVolt, "볼트"}}});

    // Duel: both sides, the clock, the intro countdown and the continuous-duel marker.
    SceneObject& pvp = Child(root, "PvP", {});
    // The controller is created before the two sides, because AddDuelSide stores its labels,
    // gauges and portraits in it.
    auto& duel = pvp.addComponent<PvPUIMgr>();
    AddDuelSide(pvp, hud, true, duel);
    AddDuelSide(pvp, hud, false, duel);
    duel.labelTime = Ref<ui::Label>(&AddLabel(pvp, "labelTime", {0.0f, 560.0f, 0.0f}, 120.0f, 30));
    SceneObject& countdown = Child(pvp, "goPvPStartTime", {0.0f, 150.0f, 0.0f});
    // Each word pops in as the one before fades. The tweens count from the countdown's showing, 0.5 s
    // into the intro, so the changes fall with the sounds at 1.1, 1.8 and 2.5 s.
    struct Step {
        const char* text;
        float in;
        float out;
    };
    // Each word's `out` equals the next word's `in`. Taking the 0.5 s offset from the sounds at
    // 1.1, 1.8 and 2.5 s gives 0.6, 1.3 and 2.0.
    static constexpr Step steps[] = {{"준비", 0.0f, 0.6f}, {"대결", 0.6f, 1.3f}, {"시작!", 1.3f, 2.0f}};
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        ui::Label& label = AddLabel(countdown, "Label_StartTime" + std::to_string(i), {}, 400.0f, 80, 31);
        label.setText(steps[i].text);
        SceneObject& o = label.gameObject();
        auto& scale = o.addComponent<ui::TweenScale>();
        scale.from = Vector3(2.0f, 2.0f, 1.0f);
        scale.to = Vector3(1.0f, 1.0f, 1.0f);
        scale.duration = 0.3f;
        scale.delay = steps[i].in;
        // The first word gets no fade-in, as it has to be visible the moment the countdown is
        // shown.
        if (i > 0) {
            auto& in = o.addComponent<ui::TweenAlpha>();
            in.from = 0.0f;
            in.to = 1.0f;
            in.duration = 0.1f;
            in.delay = steps[i].in;
        }
        // This is a second alpha tween on the same object, parted from the fade-in by its delay.
        // The middle word fades in from 0.6 to 0.7 s and out from 1.3 to 1.5 s; the last word is
        // gone at 2.2 s.
        auto& out = o.addComponent<ui::TweenAlpha>();
        out.from = 1.0f;
        out.to = 0.0f;
        out.duration = 0.2f;
        out.delay = steps[i].out;
        // Labels are stored in the order of the steps, so the index in arrStartTime is the index
        // of the word.
        duel.arrStartTime.emplace_back(&label);
    }
    // Hidden until the intro shows it, because the delays above count from that moment.
    countdown.setActive(false);
    duel.goPvPStartTime = Ref<SceneObject>(&countdown);
    SceneObject& continuous =
        AddButton(pvp, duel, "goContinuousPvP", "연속 대결 중지", "Popup_Button_No", {0.0f, 380.0f, 0.0f}, 160.0f, 50.0f,
                  &PvPUIMgr::StopContinuousPvP);
    // The stop button is hidden by default, and its click goes to the duel controller rather than
    // the HUD.
    continuous.setActive(false);
    duel.goContinuousPvP = Ref<SceneObject>(&continuous);
    pvp.setActive(false);
    hud.go_PvP = Ref<SceneObject>(&pvp);
    hud.m_cPvPUIMgr = Ref<PvPUIMgr>(&duel);
}

void InGameUIMgr::BuildSkillsAndStick(SceneObject& bottom, InGameUIMgr& hud)
{
    // A row of small buttons between the portraits and the menu bar.
    SceneObject& skills = Child(bottom, "SkillGrid", {-165.0f, 190.0f, 0.0f});
    // The scale applies to the cells too, so buttons 110 apart end up 66 apart. Six of them span
    // five steps, 330 units, and the grid's x of -165 is half of that, which centres the row.
    skills.transform().setLocalScale({0.6f, 0.6f, 1.0f});
    auto& grid = skills.addComponent<ui::Grid>();
    grid.cellWidth = 110.0f;
    grid.cellHeight = 110.0f;
    hud.m_SkillPrefabGrid = Ref<ui::Grid>(&grid);

    // The stick: its base follows the finger on a press, the knob follows the drag within the radius.
    // Its touch area is a square around its base, on the main road only; the rest of the open field is the
    // camera's drag (DragCamera, under every widget). Nothing subscribes to its events
    // but what binds itself through SetJoyStickEvent: the stick moves, springs and fades, and steers nothing.
    SceneObject& stickRoot = Child(bottom, "JoyStick", {StickAreaX, StickAreaY, 0.0f});
    const bool active = stickRoot.activeSelf();
    // The object is kept inactive while its components are added, so that they wake with their
    // refs already set; the earlier state is restored at the end.
    stickRoot.setActive(false);
    auto& area = stickRoot.addComponent<ui::Widget>();
    // With Bottom at y -640 and the stick 640 above it, the area is centred at (-160, 0) and
    // covers x -260 to -60 and y -100 to 100.
    area.setDimensions(StickAreaWidth, StickAreaHeight);
    // One step above the camera drag layer and below the HUD's sprites and buttons.
    area.setDepth(1);
    // The stick joins the main panels, so MainUI(false) hides it in the raids and the duel.
    hud.m_arrMainUI.emplace_back(&stickRoot);
    SceneObject& base = Child(stickRoot, "Base", {});
    ui::Sprite& baseSprite = WindowParts::AddSprite(base, "Joystick_Back", 160.0f, 160.0f, 3);
    SceneObject& knob = Child(base, "Knob", {});
    ui::Sprite& knobSprite = WindowParts::AddSprite(knob, "Joystick_Knob", 72.0f, 72.0f, 4);
    auto& stick = stickRoot.addComponent<UIJoystick>();
    stick.target = Ref<SceneObject>(&knob);
    // At full deflection the knob's edge reaches 50 + 36 = 86 units from the centre, 6 beyond the
    // base's edge at 80.
    stick.radius = 50.0f;
    stick.widgetsToFade = {Ref<ui::Widget>(&baseSprite), Ref<ui::Widget>(&knobSprite)};
    // Only the base is listed, because the knob is its child and moves with it.
    stick.widgetsToCenter = {Ref<SceneObject>(&base)};
    auto& bridge = stickRoot.addComponent<UIJoyStickController>();
    // The bridge needs a finished stick to point at. InGameUIMgr::SetJoyStickEvent reaches the
    // stick through this bridge.
    bridge.m_pJoystick = Ref<UIJoystick>(&stick);
    hud.m_cUIJoyStickController = Ref<UIJoyStickController>(&bridge);
    stickRoot.setActive(active);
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
    // The marker is shown before the banner is checked, so it appears even when the HUD has no
    // boss banner.
    if (go_BossEye) {
        go_BossEye->setActive(true);
    }
    if (!m_cBossInfoEffect) {
        return;
    }
    // The banner is built hidden, so it is switched on before its effect starts.
    m_cBossInfoEffect->gameObject().setActive(true);
    const MainToIngame* driver = MainToIngame::Instance();
    const int row = driver != nullptr ? driver->curMap - 1 : 0;
    std::string name;
    // Uses the same indices as ToggleBoss but handles a miss differently: the banner gets an empty
    // name, while the boss bar keeps its previous one.
    if (row >= 0 && row < static_cast<int>(m_arrTestBossName.size()) && iStage >= 0 && iStage < 15) {
        name = m_arrTestBossName[static_cast<std::size_t>(row)][static_cast<std::size_t>(iStage)];
    }
    m_cBossInfoEffect->StartEffect(name);
}

// Resets the HUD after a cleared stage: the boss marker goes off, the first wave label lights up,
// the gauges are emptied and the screen flashes.
void InGameUIMgr::NextWaveEfect()
{
    if (go_BossEye) {
        go_BossEye->setActive(false);
    }
    SetStageLabel(1);
    if (InGameUIMgr* hud = Instance()) {
        // -1 is the value that empties both gauges; the ratio is not used in that case.
        hud->SetWaveGage(-1, 0.0f);
    }
    if (ui::Sprite* flash = m_spriteNextWaveEffect.get()) {
        if (auto* alpha = flash->gameObject().getComponent<ui::TweenAlpha>()) {
            // The tweens are built disabled and stand at their end after a run, so each flash
            // enables them, rewinds them and then plays.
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
    // Without a popup the base class takes over the offer. The return matters: both actions have
    // been moved from by then and must not be passed on again.
    if (!m_cResurrectionPopup) {
        InGameUIMgrCombatBase::OpenResurrectionPopup(std::move(ok), std::move(cancel));
        return;
    }
    m_cResurrectionPopup->Open(std::move(ok), std::move(cancel));
}
