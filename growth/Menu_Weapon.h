#pragma once
// The weapon page of the in-game menu.

#include <memory>

#include "growth/Menu_Equipment.h"

/// The weapon page; made from "UI/InGamePrefab/Menu_Weapon".
class Menu_Weapon : public Menu_Equipment {
public:
    static constexpr const char* TemplatePath = "UI/InGamePrefab/Menu_Weapon";

    /// The page, set when it is created.
    static Menu_Weapon* Instance();

    Menu_Weapon() : Menu_Equipment(false) {}
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<Menu_Weapon>(); }
    void Awake() override;

    /// Shows the page, then rebuilds the list.
    void Set() override;
    void Set_UI() override { Menu_Equipment::Set_UI(); }
    /// Equips a weapon: also on the main hero on the field and the hero page's preview model.
    void EquipCard(std::string _id) override;

protected:
    void Set_StatRows(const SC_Equipment& item) override;
};
