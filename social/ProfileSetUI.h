#pragma once
// The collection of profile frames and faces: which are owned and in use, their bonuses, and buying.

#include <vector>

#include "data/ProfileSetTableData.h"
#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

/// One item card; copies come from "UI/Prefab/ProfileSetCard".
class ProfileSetCard : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/Prefab/ProfileSetCard";

    engine::Ref<engine::ui::Sprite> sprite_bg;
    engine::Ref<engine::ui::Sprite> sprite_icon;
    engine::Ref<engine::ui::Sprite> sprite_lock;
    engine::Ref<engine::SceneObject> go_notMine;
    engine::Ref<engine::SceneObject> go_select;
    const ProfileSetTableData* m_Data = nullptr;
    engine::Action<> Action_Select;
    bool m_Obtain = false;

    const ProfileSetTableData* Get_ProfileSetTableData() const { return m_Data; }
    void Set(const ProfileSetTableData& row, engine::Action<> select);
    void Set_UI();
    void OnClick_This();
};

/// One instance, made from "UI/Prefab/ProfileSetUI" at the scene root on first use.
class ProfileSetUI : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/Prefab/ProfileSetUI";

    /// [0] frames, [1] faces.
    std::vector<engine::Ref<engine::ui::Grid>> m_Grids;
    std::vector<engine::Ref<engine::ui::ScrollView>> m_ScrollViews;
    /// [0] diamonds, [1] volts.
    std::vector<engine::Ref<engine::ui::Sprite>> sprites_button;
    std::vector<engine::Ref<engine::ui::Label>> labels_price;
    /// [0] owned count, [1] bonus.
    std::vector<engine::Ref<engine::ui::Label>> labels_framebuff;
    std::vector<engine::Ref<engine::ui::Label>> labels_herofacebuff;
    double m_pricedia = 0.0;
    double m_pricevolt = 0.0;
    /// The cards of each list, in table order.
    std::vector<engine::Ref<ProfileSetCard>> list_frame;
    std::vector<engine::Ref<ProfileSetCard>> list_face;

    /// The card selected last (kept per world).
    static engine::Ref<ProfileSetCard>& SelectedCard();
    static ProfileSetUI* Instance();

    void Set();
    void OnClick_Close();
    void Set_UI(bool repos);
    void SelectCard();
    void OnClick_DiaBuy();
    void OnClick_VoltBuy();

    void Awake() override;

private:
    void Buy(eItem currency);
};
