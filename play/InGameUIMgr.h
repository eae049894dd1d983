#pragma once
// The in-game HUD: currencies, stage and wave display, boss bar, party portraits, toggles, badges and
// menu buttons, the pooled damage labels and monster HP bars, the side-mode panel switches, the guide
// quest bar, the level and item boxes, the season-pass chip, the banners and the resurrection offer.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "combat/actions/InGameUIMgrCombatBase.h"
#include "data/QuestTableData.h"
#include "data/eItem.h"
#include "data/ePurpose.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenPosition.h"
#include "framework/ScreenOpener.h"

class BossInfoEffect;
class HPSlider;
class NextWaveEffect;
class PCPrefabBase;
class PvPUIMgr;
class ResurrectionPopup;
class UIJoyStickController;

/// The in-game HUD, cloned by the scene driver from "UI/InGamePrefab/InGameUIMgr".
class InGameUIMgr : public InGameUIMgrCombatBase {
public:
    /// Templates the HUD clones.
    static constexpr const char* DamageLabelPath = "UI/Prefab/Label_DamageText";
    static constexpr const char* PCPrefabPath = "UI/InGamePrefab/PCPrefab";
    /// Full width of the boss bar.
    static constexpr float BossBarWidth = 362.0f;
    /// Local x of the stage-loop toggle and its y with no quest, a tutorial step, a repeating quest.
    static constexpr float LoopX = -36.5f;
    static constexpr float LoopYNoQuest = -211.0f;
    static constexpr float LoopYTutorial = -330.0f;
    static constexpr float LoopYRepeat = -251.0f;
    /// The stick's touch area: its size and its centre's place from the bottom block's origin (the
    /// field's left half, clear of the side buttons, the guide quest and the screen's centre).
    static constexpr float StickAreaWidth = 200.0f;
    static constexpr float StickAreaHeight = 200.0f;
    static constexpr float StickAreaX = -160.0f;
    static constexpr float StickAreaY = 640.0f;
    /// Boss names by map (row = map - 1) and stage (column = stage - 1).
    static const std::array<std::array<const char*, 15>, 6> m_arrTestBossName;

    /// The HUD, set when its object wakes; null outside the in-game scene.
    static InGameUIMgr* Instance();
    /// Builds the HUD's widgets under `root` and adds `hud` there (the template; tests build a
    /// derived HUD the same way).
    static void BuildLayout(engine::SceneObject& root, InGameUIMgr& hud);
    /// The template's builder: a HUD of class T with its widgets, woken once they are bound.
    template <class T>
    static T& Build(engine::SceneObject& root)
    {
        const bool active = root.activeSelf();
        root.setActive(false);
        T& hud = root.addComponent<T>();
        BuildLayout(root, hud);
        root.setActive(active);
        return hud;
    }

    // --- widgets
    std::vector<engine::Ref<engine::SceneObject>> m_arrMainUI;
    std::vector<engine::Ref<engine::SceneObject>> m_arrBottomMenu;
    engine::Ref<engine::SceneObject> m_goTimeAttack;
    engine::Ref<engine::SceneObject> goGoldAttack;
    engine::Ref<engine::SceneObject> go_PvP;
    /// The duel panel's controller (on go_PvP).
    engine::Ref<PvPUIMgr> m_cPvPUIMgr;
    engine::Ref<engine::ui::Label> m_labelGold;
    engine::Ref<engine::ui::Label> label_gem;
    engine::Ref<engine::ui::Label> label_volt;
    engine::Ref<engine::ui::Label> m_labelStage;
    std::array<engine::Ref<engine::ui::Label>, 2> m_arrStage;
    engine::Ref<engine::ui::Sprite> m_spriteWaveGage1;
    engine::Ref<engine::ui::Sprite> m_spriteWaveGage2;
    engine::Ref<engine::SceneObject> m_goBossHP;
    engine::Ref<engine::ui::Sprite> m_spriteBossHP;
    engine::Ref<engine::ui::Label> m_labelBossName;
    engine::Ref<engine::ui::Grid> m_PCPrefabGrid;
    std::vector<engine::Ref<PCPrefabBase>> list_PcPrefab;
    /// The grid the six skill buttons are made under.
    engine::Ref<engine::ui::Grid> m_SkillPrefabGrid;
    /// The on-screen stick's bridge.
    engine::Ref<UIJoyStickController> m_cUIJoyStickController;
    /// The auto-skill check mark; its active state is the toggle's state.
    engine::Ref<engine::SceneObject> goAutoSkill;
    engine::Ref<engine::SceneObject> goLoopCheck;
    engine::Ref<engine::SceneObject> m_trLoop;
    engine::Ref<engine::SceneObject> m_goSafeArea;
    engine::Ref<engine::ui::Label> label_smallchat;
    engine::Ref<engine::ui::TweenPosition> m_tweenTopMenu;
    engine::Ref<engine::SceneObject> m_goIn;
    engine::Ref<engine::SceneObject> m_goOut;
    /// The monster HP bar template (the hero's is the base's go_HpSlider_PC).
    engine::Ref<engine::SceneObject> go_HpSlider;
    std::vector<engine::Ref<engine::ui::Label>> m_listDamage;
    std::vector<engine::Ref<HPSlider>> list_HPSlider;
    /// Banners and the resurrection offer; the banners' objects.
    engine::Ref<NextWaveEffect> m_cNextEffect;
    engine::Ref<BossInfoEffect> m_cBossInfoEffect;
    engine::Ref<engine::ui::Sprite> m_spriteNextWaveEffect;
    engine::Ref<ResurrectionPopup> m_cResurrectionPopup;
    engine::Ref<engine::SceneObject> go_NextWave;
    engine::Ref<engine::SceneObject> go_BossInfo;
    // guide quest
    std::optional<QuestTableData> m_QuestData;
    engine::Ref<engine::ui::ProgressBar> slider_quest;
    engine::Ref<engine::ui::Label> label_quest;
    engine::Ref<engine::ui::Label> label_reward;
    engine::Ref<engine::ui::Label> label_questrewardamount;
    engine::Ref<engine::SceneObject> TutoralInfoRoot;
    std::vector<engine::Ref<engine::SceneObject>> arrTutoral;
    // level, boxes, notice, season pass, profile
    engine::Ref<engine::ui::Label> label_lv;
    engine::Ref<engine::ui::ProgressBar> slider_exp;
    int iBeforeLv = 1;
    engine::Ref<engine::SceneObject> go_UserLevelBox;
    engine::Ref<engine::ui::Sprite> sprite_LevelGetIcon;
    engine::Ref<engine::SceneObject> goGetUserLevelReward;
    engine::Ref<engine::ui::Sprite> sprite_LevelGetIcon2;
    engine::Ref<engine::ui::Label> label_GetCount;
    std::vector<engine::Ref<engine::SceneObject>> arrEffect;
    engine::Ref<engine::SceneObject> goFirstBossHunt;
    std::vector<engine::Ref<engine::SceneObject>> arrFirstBossHuntEffect;
    engine::Ref<engine::SceneObject> go_GetItemBox;
    engine::Ref<engine::ui::Label> m_labelGetItemName;
    engine::Ref<engine::ui::Sprite> sprite_DropIcon;
    engine::Ref<engine::ui::Label> label_sp_remainday;
    engine::Ref<engine::ui::Sprite> sprite_sp_process;
    engine::Ref<engine::SceneObject> go_FullStar;
    engine::Ref<engine::SceneObject> go_newseason;
    engine::Ref<engine::ui::Label> label_nick;
    engine::Ref<engine::ui::Sprite> sprite_face;
    engine::Ref<engine::ui::Sprite> sprite_lvicon;

    /// Seconds the item notice stays.
    static constexpr float ItemNoticeSeconds = 2.5f;

    InGameUIMgr();
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<InGameUIMgr>(); }
    void Awake() override;
    void Start() override;

    // --- currencies, stage and waves, boss bar
    void Update_Gold() override;
    void Update_Diamond() override;
    void Update_Volt() override;
    void SetStage(int iStage) override;
    void SetStageLabel(int iStage) override;
    void SetWaveGage(int iWave, float fRatio) override;
    void ToggleBoss(bool bBoss, int iStage) override;
    void SetBossHP(float fHpRatio) override;
    // --- pools
    engine::ui::Label* GetDamageUILabel() override;
    HPSliderBase* GetMonsterHPSlider() override;
    void ResetHpSlider() override;
    // --- skill buttons and the stick
    void SetJoyStickEvent(const VoEventHandler& pTouchMove, const VoEventHandler& pTouchEnd) override;
    // --- portraits, toggles, modes, badges
    void ReSetPlayerUI(bool bCrate) override;
    void ReSetPcPrefab();
    void ToggleAutoSkill();
    void ToggleLoopStage();
    void ToggleTopMenu();
    void Assemble();
    /// The centring list's callback: "PC1".."PC3" follow the party member at that place.
    void SelectPc(engine::SceneObject& centred);
    /// Follows the actor at roster index iPC (the driver's call).
    void SelectPc(int iPC);
    void MainUI(bool bActive);
    virtual void StartTimeAttack(int iIndex);
    virtual void StartGoldAttack(int iIndex);
    virtual void StartPvP();
    /// Back to the main road's panels.
    virtual void GoMainUI();
    void Set_SomeNotification() override;
    void CancelInvokeMethod(const std::string& szMehtod) { cancelInvoke(szMehtod); }
    /// Hides the boss marker, the next-wave banner and the boss banner (the start of a map).
    void HideStageBanners();
    // --- menu buttons
    void OnClick_Hero();
    void OnClick_Symbol();
    void OnClick_Weapon();
    void OnClick_Relic();
    void OnClick_Shop();
    void OnClick_Inven();
    void OnClick_Mission();
    void OnClick_SeasonPass();
    void OnClick_Adventure();
    void OnClick_Chapter();
    void OnClick_Option();
    void OnClick_Chat();
    void OnClick_Ranking();
    void OnClick_Mail();
    void OnClick_Attendance();
    void OnClick_Profile();
    void OnClick_Package();
    void OnClick_EventFire();
    void OnClick_DrawofMemory();
    void OnClick_PowerSaving();
    /// True (and the toast shown) while the running guide quest's purpose lies in [from, to].
    bool GuideQuestRefuses(ePurpose from, ePurpose to, const std::string& toast) const;

    // --- banners and resurrection
    void ShowNextWave() override;
    void ShowBossInfo(int iStage) override;
    void NextWaveEfect() override;
    void OpenResurrectionPopup(engine::Action<> ok, engine::Action<> cancel) override;

    // --- guide quest
    void Add_QuestCount(ePurpose purpose, int count) override;
    void Set_Quest();
    void OnClick_QuestReward();
    void OnClick_QuestNevi();

    // --- level, boxes, notice, season pass, profile
    void UpdateExp() override;
    void UpdateUserLevelIcon();
    void GetUserLevelRewardBox();
    void ClsoeGetUserLevelReward();
    void GetItemBox() override;
    void GetItem(eItem _eItem, bool bQuest, int iCount);
    /// Hides the item notice (its timed end).
    void HideItemBox();
    void ShowFirstBossHunt() override;
    void ClsoeFirstBossHunt();
    void Set_SeasonPass() override;
    static void Set_Profile(engine::ui::Label* label, engine::ui::Sprite* face, engine::ui::Sprite* frame);

private:
    /// The three side-mode panels with their managers and result windows.
    static void BuildSideModes(engine::SceneObject& root, InGameUIMgr& hud);
    /// The skill-button grid and the on-screen stick.
    static void BuildSkillsAndStick(engine::SceneObject& root, InGameUIMgr& hud);
    void MakeSkillButtons();
    void PlaceLoop(float y);
    void OpenMenu(int tab);
};
