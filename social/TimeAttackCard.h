#pragma once
// One stage card of the time-attack and gold-raid lobbies.

#include <cstdint>
#include <string>
#include <vector>

#include "account/ObtainCardBase.h"
#include "data/AdventureDataBase.h"
#include "data/eItem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

class TimeAttackData;
class GolVolAttackData;

/// A stage card; copies come from the template "UI/InGamePrefab/TimeAttackCard".
class TimeAttackCard : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/InGamePrefab/TimeAttackCard";

    /// The card belongs to the time attack (else the gold raid).
    bool IsTimeAttack = true;
    const TimeAttackData* m_TimeAttackData = nullptr;
    const GolVolAttackData* m_GolVolAttackData = nullptr;
    bool LockStage = false;
    /// The two per-kill reward cards.
    std::vector<engine::Ref<ObtainCardBase>> list_ObtainCard;

    engine::Ref<engine::SceneObject> go_Lock;
    engine::Ref<engine::SceneObject> go_Select;
    engine::Ref<engine::ui::Sprite> sprite_bg;
    engine::Ref<engine::ui::Sprite> sprite_titlebg;
    engine::Ref<engine::ui::Sprite> sprite_icon;
    engine::Ref<engine::ui::Label> label_title;
    engine::Ref<engine::ui::Label> label_limit;
    engine::Ref<engine::ui::Label> label_condition;
    engine::Ref<engine::ui::Label> label_MaxKill;

    void Set_TimeAttack(const TimeAttackData& row);
    void Set_GolVolAttack(const GolVolAttackData& row);
    /// The row of the card's mode, or null before it was filled.
    const AdventureDataBase* Get_TableData() const;
    /// Selects the card (not when locked) and scrolls its list to it.
    void Select();
    void Deselect();
    /// The player's progress value: (MaxRepeat - 1) x 100,000,000 + (MaxChapter - 1) x 10,000 + MaxStage.
    static std::int64_t Get_Condition();
    /// The condition label of a stage with `unlock` (locked or not).
    static std::string ConditionText(int unlock, bool locked);

private:
    struct Fill {
        int index;
        int time;
        int unlock;
        std::string title;
        std::string icon;
        eItem rewards[2];
        double amounts[2];
    };
    void Set_UI(const Fill& fill);
};
