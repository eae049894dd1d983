#pragma once
// What the hero, weapon and symbol pages share: the selected item's labels, the page's vertical list
// and the rows of stats and of the owning bonus.

#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "growth/Menu_Base.h"

/// A page with a list and stat rows.
class Menu_Common : public Menu_Base {
public:
    using LabelRef = engine::Ref<engine::ui::Label>;

    /// The selected item's name, level, equipped (in-party) mark and the owned stone count.
    LabelRef label_WeaponName;
    LabelRef label_LV;
    LabelRef label_Equip;
    LabelRef label_StoneAmount;
    /// Grade or class title.
    engine::Ref<engine::ui::Sprite> sprite_gradetitle;
    /// The page's vertical list, its grid and the resource of its list card.
    engine::Ref<engine::ui::ScrollView> ScrollView_WeaponList;
    engine::Ref<engine::ui::Grid> Grid_WeaponList;
    std::string go_WeaponCard;
    /// The stat rows: title, current value and next-level value, index by index.
    std::vector<LabelRef> labels_equipeffect_title;
    std::vector<LabelRef> labels_equipeffect_value;
    std::vector<LabelRef> labels_equipeffect_valuenext;
    /// The rows of the bonus for owning the item: title and value.
    std::vector<LabelRef> labels_collectioneffect_title;
    std::vector<LabelRef> labels_collectioneffect_value;
    /// Stone cost of the selected item's next step.
    double NeedStone = 0.0;

    /// Clears every stat row and owning-bonus row.
    void Initiate_Value();
    /// Fills a row (`_set`: title, value and, when `_valuenext` is given, the next value) or clears its
    /// labels to "". Missing labels are skipped.
    static void Set_Value(bool _set, engine::ui::Label* _title, engine::ui::Label* _value, engine::ui::Label* _valuenext,
                          const std::string& _strTitle, const std::string& _strText, const std::string& _strNextText);
};
