#pragma once
// The in-game HUD. For now what the scene driver needs of it: its registered instance, the auto-skill
// mark, the boss mark and the two stage banners, the side-mode panel switches and the party calls.

#include "combat/actions/InGameUIMgrCombatBase.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// The in-game HUD, cloned by the scene driver from "UI/InGamePrefab/InGameUIMgr".
class InGameUIMgr : public InGameUIMgrCombatBase {
public:
    /// The HUD, set when its object wakes; null outside the in-game scene.
    static InGameUIMgr* Instance();

    /// The auto-skill check mark; its active state is the toggle's state.
    engine::Ref<engine::SceneObject> goAutoSkill;
    /// The next-wave banner and the boss banner.
    engine::Ref<engine::SceneObject> go_NextWave;
    engine::Ref<engine::SceneObject> go_BossInfo;

    /// Hides the boss marker, the next-wave banner and the boss banner (the start of a map).
    void HideStageBanners();
    /// The side-mode panels (1-based stage of the mode).
    virtual void StartTimeAttack(int iIndex) { (void)iIndex; }
    virtual void StartGoldAttack(int iIndex) { (void)iIndex; }
    virtual void StartPvP() {}
    /// Back to the main road's panels.
    virtual void GoMainUI() {}
    /// The portrait calls: follow the hero at roster index iPC; gather the party.
    void SelectPc(int iPC);
    void Assemble();
};
