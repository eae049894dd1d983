#pragma once
// The box and chest opening popup, reached from an inventory card: boxes open 1, 5 or 10 (hero boxes)
// or 1, 10 or 30 at a time, or up to 16 at once; chests open in any chosen number.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "account/eServerSave.h"
#include "data/ObtainItem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

class ItemData;
class InvenCard;
class SC_InventoryData;

/// The box-opening popup.
class InvenUsePopup : public engine::Component {
public:
    /// The resource the popup is made from.
    static constexpr const char* TemplatePath = "UI/InGamePrefab/InvenUsePopup";
    static constexpr const char* ButtonOn = "Inven_Button";
    static constexpr const char* ButtonOff = "Inven_ButtonOff";
    /// Boxes one open-all opens at most.
    static constexpr int OpenAllLimit = 16;

    /// One hero of a hero box's pool.
    struct HeroInfo {
        std::string ID;
        int CardIndex = 0;
    };

    /// The popup, made from its resource without parent on first use and kept.
    static InvenUsePopup* Instance();

    engine::Ref<engine::SceneObject> goMinMax;
    engine::Ref<engine::SceneObject> goOpenBox;
    engine::Ref<InvenCard> invenCard;
    engine::Ref<engine::ui::Label> labelOpenCount;
    engine::Ref<engine::ui::Label> lable1;
    engine::Ref<engine::ui::Label> lable2;
    engine::Ref<engine::ui::Label> lable3;
    engine::Ref<engine::ui::Label> labelInfo;
    engine::Ref<engine::ui::Label> labelName;
    engine::Ref<engine::ui::Sprite> sprite1;
    engine::Ref<engine::ui::Sprite> sprite2;
    engine::Ref<engine::ui::Sprite> sprite3;
    engine::Ref<engine::ui::Sprite> sprite4;
    std::array<int, 3> arrHero{1, 5, 10};
    std::array<int, 3> arrNotHero{1, 10, 30};
    bool bHero = false;
    std::uint64_t ulCount = 0;
    int selectCount = 0;
    double StoneAmount = 0.0;
    bool AllOpen = false;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<InvenUsePopup>(); }
    void Awake() override;

    /// Opens the popup for an inventory entry, its row and the card it was opened from.
    virtual void OpenInvenUsePopup(SC_InventoryData* _data, const ItemData* _cardData, InvenCard* _card);
    void Click1();
    void Click2();
    void Click3();
    /// Opens all held boxes, at most 16.
    void Click4();
    void ClickMin();
    void ClickMax();
    void ClickAdd();
    void ClickSub();
    /// Opens the selected number of chests.
    void OpenBox();
    void OnClick_Close();
    /// Opens selectCount boxes: draws, grants, counts, then saves and shows.
    void BuyProcess();
    /// Saves the inventory, Common, `_save` and Mission one after the other behind the network-wait
    /// overlay, then shows the result.
    void SaveServer_and_ShowUI(eServerSave _save, std::vector<ObtainItem> _list);

protected:
    SC_InventoryData* SData = nullptr;
    const ItemData* cardData = nullptr;
    engine::Ref<InvenCard> m_Card;

private:
    const std::array<int, 3>& Counts() const { return bHero ? arrHero : arrNotHero; }
    void OpenBoxes(int count, bool all);
    void ShowCount();
    void SaveChain(std::vector<eServerSave> saves, std::size_t next, std::vector<ObtainItem> list);
};
