#pragma once
// The attendance board: one reward per server day, paying the next day of the table's sequence, at
// once or doubled after a rewarded advert.

#include <vector>

#include "data/AttendanceData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

class AttendanceCard;

/// The attendance board; one per run, hidden when closed.
class AttendanceUI : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/Prefab/AttendanceUI";

    engine::Ref<engine::ui::Grid> m_Grid;
    const char* go_card = nullptr;
    /// [0] claim, [1] claim with advert.
    std::vector<engine::Ref<engine::ui::Sprite>> sprites_btn;
    std::vector<engine::Ref<AttendanceCard>> list_card;
    /// The row the next claim pays; none past the table's last day.
    const AttendanceData* m_AttendanceData = nullptr;

    static AttendanceUI* Instance();

    void Set();
    /// True while a row is left to pay and the last claim lies on another date than the server clock's.
    bool CanGetReward() const;
    /// Uses up today's claim: Common marked, AttendanceTime stamped, AttendanceStep + 1. False (nothing
    /// changed) when no claim is possible.
    bool Check_EnableGetReward();
    /// The claim button: counts the guide quest; claims and pays at once.
    void OnClick_OK();
    /// The advert button: shows a rewarded advert whose reward claims and pays twice the amount.
    void OnClick_AD();
    /// Pays the row stored at opening (doubled with `_ad`) and closes the board.
    void Get_Reward(bool _ad);
    void OnClick_Close();

private:
    /// The advert's reward: uses up the day, then pays double.
    void Get_ADReward();
};

/// One day of the sequence.
class AttendanceCard : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/Prefab/AttendanceCard";
    engine::Ref<engine::ui::Label> label_day;
    engine::Ref<engine::ui::Label> label_amount;
    engine::Ref<engine::ui::Sprite> sprite_item;
    engine::Ref<engine::SceneObject> go_select;
    engine::Ref<engine::SceneObject> go_check;
    const AttendanceData* m_AttendanceData = nullptr;

    void Set(const AttendanceData& _ad);
    void Set();
};
