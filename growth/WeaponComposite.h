#pragma once
// The composite popup of the weapon and symbol pages: tries of 5 held copies each give one copy of
// the chain's next item and a falling chance to raise the item's level cap by 5, up to 150.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"

class SC_Equipment;

/// One of the popup's two item cards.
class CompositeCard : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/InGamePrefab/CompositeCard";

    engine::Ref<engine::ui::Sprite> sprite_gradetitle;
    engine::Ref<engine::ui::Sprite> sprite_icon;
    engine::Ref<engine::ui::Sprite> sprite_bgeffect;
    engine::Ref<engine::ui::Sprite> sprite_Symbolicon;
    engine::Ref<engine::ui::Sprite> sprite_symbolBack;
    engine::Ref<engine::ui::Label> label_name;
    engine::Ref<engine::ui::Label> label_grade;
    engine::Ref<engine::ui::Label> label_lv;
    engine::Ref<engine::ui::Label> label_amount;
    engine::Ref<engine::SceneObject> go_Equiped;
    engine::Ref<engine::ui::ProgressBar> pb_amount;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<CompositeCard>(); }
    void Awake() override;

    void Set_Weapon(const SC_Equipment& _weapon);
    void Set_Symbol(const SC_Equipment& _symbol);

private:
    void Show(const SC_Equipment& item, bool symbol);
};

/// The composite popup; made from "UI/InGamePrefab/WeaponComposite" at the scene root on first use.
class WeaponComposite : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/InGamePrefab/WeaponComposite";
    static constexpr const char* FailText = "만렙 돌파를 실패 하였습니다.";
    /// Cap gained by one successful try.
    static constexpr int CapStep = 5;

    static WeaponComposite* Instance();
    /// The chance (percent, 0..100) of a try at level cap `cap`: 300 - 2 x cap, clamped.
    static int Chance(std::uint64_t cap);

    engine::Ref<engine::ui::Label> label_probability;
    engine::Ref<engine::ui::Label> label_count;
    engine::Ref<engine::ui::Label> label_nextinfo;
    engine::Ref<engine::ui::Label> label_1;
    engine::Ref<engine::ui::Label> label_2;
    engine::Ref<engine::SceneObject> tf_above;
    engine::Ref<engine::SceneObject> tf_below;
    std::string go_CompositeCard = CompositeCard::TemplatePath;
    engine::Ref<engine::SceneObject> goOk;
    engine::Ref<engine::SceneObject> goNotOk;
    engine::Ref<CompositeCard> cc_above;
    engine::Ref<CompositeCard> cc_below;
    int CompositeCount = 0;
    int MaxCount = 0;
    int CompositeProbability = 0;
    int NeedCompositeAmount = 5;
    /// The item and its successor (owned by the account; the successor null at a chain's end).
    SC_Equipment* Cur_SCWeapon = nullptr;
    SC_Equipment* Next_SCWeapon = nullptr;
    SC_Equipment* Cur_SCSymbol = nullptr;
    SC_Equipment* Next_SCSymbol = nullptr;
    bool IsWeapon = true;
    bool IsMaxLv = false;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<WeaponComposite>(); }
    void Awake() override;

    /// Opens for the weapon page's selected weapon (true) or the symbol page's selected symbol.
    void Set(bool _weapon);
    void Set_UI();
    void Set_Count();
    void OnClick_Max();
    void OnClick_Min();
    void OnClick_Minus();
    void OnClick_Plus();
    /// Runs the chosen tries.
    void OnClick_Composite();
    /// Moves to the next or previous item of the chain.
    void Next();
    void OnPre();
    void OnClick_Back();

private:
    SC_Equipment* Cur() const { return IsWeapon ? Cur_SCWeapon : Cur_SCSymbol; }
    SC_Equipment* NextItem() const { return IsWeapon ? Next_SCWeapon : Next_SCSymbol; }
    void Move(bool next);
};
