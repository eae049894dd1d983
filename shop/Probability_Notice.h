#pragma once
// The panel of the shop page that lists, for each draw kind, each grade's share of the draw weights.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

/// The probability notice; made from "UI/Prefab/Probability_Notice", a child of the shop page. Each
/// card's second child carries the label of its lines.
class Probability_Notice : public engine::Component {
public:
    static constexpr const char* TemplatePath = "UI/Prefab/Probability_Notice";

    /// The cards in kind order Weapon, Symbol, Hero, Relic.
    std::array<engine::Ref<engine::SceneObject>, 4> tfs_card;
    /// The cards have been placed and their lines written (once per run).
    bool IsSet = false;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<Probability_Notice>(); }
    void Awake() override;

    void Set();
    void OnClick_Close();

    void Set_WeaponLabel();
    void Set_SymbolLabel();
    void Set_HeroLabel();
    void Set_RelicLabel();

    /// The share text of `sum` over `total` in percent: at most two decimals, no trailing zeros.
    static std::string Share(int sum, int total);

private:
    void SetLines(std::size_t card, const std::string& text);
};
