#pragma once
// The shared obtained-items popup: currencies, tickets, stones, boxes and chests as rows, weapons,
// symbols, heroes and relics as open cards, with an optional line of the stones paid out with them.
// It only shows; callers grant the rewards themselves.

#include <memory>
#include <string>
#include <vector>

#include "account/ObtainPopupBase.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Label.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"

/// The popup; made from "UI/Prefab/ObtainPopup" without parent on first use and kept.
class ObtainPopup : public ObtainPopupBase {
public:
    /// The popup, made from its resource on first use.
    static ObtainPopup* Instance();

    engine::Ref<engine::ui::ScrollView> m_Scroll;
    /// The grid of rows and the grid of cards.
    engine::Ref<engine::ui::Grid> m_Grid;
    engine::Ref<engine::ui::Grid> m_GrideItem;
    /// The resources of a row and of a card.
    std::string go_ObtainCard;
    std::string go_DrawlotsCard;
    /// Background 0 for rows only, 1 when any card is shown.
    std::vector<engine::Ref<engine::SceneObject>> gos_background;
    /// The stone line: its icon (whose parent object is the line) and amount.
    engine::Ref<engine::ui::Sprite> sprite_stone;
    engine::Ref<engine::ui::Label> label_stoneamount;
    /// Runs when the popup closes; may be empty.
    engine::Action<> Close;
    /// The stones paid out with the cards of this opening.
    double m_StoneAmount = 0.0;

    ObtainPopup() = default;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<ObtainPopup>(); }
    void Awake() override;

    /// Shows the list; `_Close` (may be empty) runs when the popup closes.
    void Set(const std::vector<ObtainItem>& _list, engine::Action<> _Close) override;
    /// Shows the list with a stone line of `_stone` stones; no close action (the box opening's open-all).
    void Set(const std::vector<ObtainItem>& _list, double _stone);
    using ObtainPopupBase::Set;
    /// The close button and the back key: runs Close, hides the popup, pops the back-key action.
    void OnClick_Close();
    /// Destroys every row and card; hides the stone line.
    void Initiate();
    /// Lays both grids out now and returns the scroll view to its start.
    void Repos();

protected:
    /// The dictionary entry (amounts already doubled for an advert by the base).
    void Show(const ObtainRewards& _dic, engine::Action<> _Close) override;

private:
    void Open(const std::vector<ObtainItem>& _list, engine::Action<> _Close);
    bool AddCard(const ObtainItem& item);
};
