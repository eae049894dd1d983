#pragma once
// The part of the in-game HUD that the subsystems below it read and call.
//
// InGameUIMgr lives in play/, above them; it derives from this class so that the framework
// (Single::InGameUI), the mission bookkeeping and the account records reach the HUD without naming
// it. Outside the in-game scene there is no HUD and nothing is redrawn.

#include <cstddef>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "framework/Registered.h"

class PowerSaving;
// data/ePurpose.h, declared here without its names: the framework sits below the data layer.
enum class ePurpose : int;

/// The in-game HUD as the lower subsystems see it; registered when its object wakes.
class InGameUIMgrBase : public RegisteredBase<InGameUIMgrBase> {
public:
    /// The HUD's power-saving cover; its object's active state is the power-saving state.
    engine::Ref<PowerSaving> m_cPowerSaving;
    /// The auto-skill effect object: hidden while power saving is on and while windows are open.
    engine::Ref<engine::SceneObject> goAutoSkillEffect;
    /// The badge objects, shown by activating them (0 missions, 2 inventory).
    std::vector<engine::Ref<engine::SceneObject>> gos_noti;

    /// Index of the mission badge in gos_noti.
    static constexpr std::size_t MissionBadge = 0;
    /// Index of the mail badge in gos_noti.
    static constexpr std::size_t MailBadge = 1;
    /// Index of the new-inventory badge in gos_noti.
    static constexpr std::size_t InventoryBadge = 2;
    /// Indexes of the badges the per-second refresh switches: attendance, free daily package, event
    /// keys, advert offers ready and second event keys.
    static constexpr std::size_t AttendanceBadge = 3;
    static constexpr std::size_t FreePackageBadge = 4;
    static constexpr std::size_t EventKeyBadge = 5;
    static constexpr std::size_t AdvertBadge = 10;
    static constexpr std::size_t EventKey2Badge = 11;

    /// Shows (activates) or hides badge `index` of gos_noti; nothing when the HUD has no such badge.
    virtual void SetBadge(std::size_t index, bool bShow)
    {
        if (index < gos_noti.size()) {
            if (engine::SceneObject* badge = gos_noti[index].get()) {
                badge->setActive(bShow);
            }
        }
    }
    /// True while badge `index` of gos_noti is shown; false when the HUD has no such badge.
    virtual bool IsBadgeShown(std::size_t index) const
    {
        const engine::SceneObject* badge = index < gos_noti.size() ? gos_noti[index].get() : nullptr;
        return badge != nullptr && badge->activeSelf();
    }
    /// Redraws the gold label.
    virtual void Update_Gold() {}
    /// Redraws the diamond label.
    virtual void Update_Diamond() {}
    /// Redraws the volt label.
    virtual void Update_Volt() {}
    /// The first clear of a new furthest stage.
    virtual void ShowFirstBossHunt() {}
    /// Counts `count` towards the running guide quest when it counts `purpose`.
    virtual void Add_QuestCount(ePurpose purpose, int count)
    {
        (void)purpose;
        (void)count;
    }
    /// Redraws the season-pass chip from the account's season-pass record and the server clock.
    virtual void Set_SeasonPass() {}
    /// Redraws the badges of mail and of new heroes, symbols, weapons and relics, and the package badge.
    virtual void Set_SomeNotification() {}
    /// Redraws the party portraits and the player display (`create`: make the portraits anew).
    virtual void ReSetPlayerUI(bool create) { (void)create; }
    /// Redraws every party portrait (their level-up costs follow the relics).
    virtual void ReSetPcPrefab() {}
};
