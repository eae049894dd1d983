#pragma once
// The symbol page of the in-game menu, one page width left of where it is placed.

#include <memory>

#include "growth/Menu_Equipment.h"

/// The symbol page; made from "UI/InGamePrefab/Menu_Symbol".
class Menu_Symbol : public Menu_Equipment {
public:
    static constexpr const char* TemplatePath = "UI/InGamePrefab/Menu_Symbol";

    /// The page, set when it is created.
    static Menu_Symbol* Instance();

    /// The backing behind the large image, shined with it.
    engine::Ref<engine::ui::SpriteRenderer2D> m_goBaack;

    Menu_Symbol() : Menu_Equipment(true) {}
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<Menu_Symbol>(); }
    void Awake() override;
    /// Moves the page one page width to the left.
    void Start() override;

    /// Rebuilds the list (the page object is not shown here).
    void Set() override { Menu_Equipment::Set(); }
    void Set_UI() override { Menu_Equipment::Set_UI(); }
    /// Equips a symbol: counts the guide quest first, then also on the main hero on the field.
    void EquipCard(std::string _id) override;

protected:
    void Set_StatRows(const SC_Equipment& item) override;
    engine::ui::SpriteRenderer2D* ShineBacking() override { return m_goBaack.get(); }
};
