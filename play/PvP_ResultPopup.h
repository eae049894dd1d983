#pragma once
// The duel's result window: win or loss, the points, the HP each side lost, the deaths and the hero
// stones. Made once from "UI/Prefab/PvPResultPopup" and reused.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"

namespace engine {
class World;
}

class PvP_ResultPopup : public engine::Component {
public:
    static constexpr const char* Path = "UI/Prefab/PvPResultPopup";
    /// Seconds before the window closes itself in continuous mode.
    static constexpr float ContinuousCloseDelay = 1.0f;
    /// Seconds from closing to the duel's clean-up.
    static constexpr float CleanUpDelay = 3.0f;

    engine::Ref<engine::SceneObject> goWin, goLose;
    engine::Ref<engine::ui::Label> lable_GetPoint, lable_MaxPoint, label_MyDamage, label_YouDamage, label_MyKill, label_YouKill,
        label_SkillStone;

    /// The window, made on first use in `world`.
    static PvP_ResultPopup* Instance(engine::World& world);
    /// The window when it has been made, else null.
    static PvP_ResultPopup* Existing();

    void Awake() override;
    void OpenPvP_RessultPopup(int iPoint, double dMyDamage, double dYouDamage, bool bWin);
    /// Hides the window, schedules the duel's clean-up and returns to the main map.
    void Close();
};
