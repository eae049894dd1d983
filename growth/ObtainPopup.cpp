/*
 * Fills one popup with obtained items, sorting them into a grid of plain rows and a grid of open
 * cards. The public entry points set the stone amount first and then go through Open, which clears
 * the old content, adds the new, picks the background and schedules the layout for the next
 * update. AddCard reads the stored stone amount to decide whether the stone line shows, so that
 * amount has to be in place before Open runs. Closing runs the stored action and releases the back
 * key.
 */
#include "growth/ObtainPopup.h"

#include "data/PlayerData.h"
#include "data/Table_PcSymbol.h"
#include "data/Table_PcWeapon.h"
#include "data/Table_Player.h"
#include "data/Table_Relic.h"
#include "data/VoUtil_Data.h"
#include "engine/core/World.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRoot.h"
#include "framework/BackKeyManager.h"
#include "framework/DontTouch.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoUtil.h"
#include "growth/DrawlotsHeroCardBase.h"
#include "growth/GrowthParts.h"
#include "growth/ObtainCard.h"

namespace {

constexpr int kPanelDepth = 70;

void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::UiRoot>();
    root.addComponent<engine::ui::Panel>().setDepth(kPanelDepth);
    GrowthParts::AddSprite(root, "Dim", "Dim", {}, 1400.0f, 2800.0f, 0).setTouchable(true);
    engine::ui::Sprite& rows = GrowthParts::AddSprite(root, "Popup_Frame", "Background_0", {}, 640.0f, 520.0f, 1);
    rows.setTouchable(true);
    engine::ui::Sprite& cards = GrowthParts::AddSprite(root, "Popup_Frame", "Background_1", {}, 680.0f, 820.0f, 1);
    cards.setTouchable(true);
    engine::ui::ScrollView& scroll = GrowthParts::AddList(root, "Scroll", {0.0f, 40.0f, 0.0f}, 600.0f, 360.0f,
                                                          engine::ui::Movement::Vertical, 130.0f, 160.0f, 4);
    scroll.gameObject().getComponent<engine::ui::Panel>()->setDepth(kPanelDepth + 1);  // the rows and cards above the popup's frame
    // A second grid beside the list's own one, under the same scroll view. Four columns of 150
    // starting at -225 reach 225, which centres them.
    engine::SceneObject& items = GrowthParts::AddObject(scroll.gameObject(), "GridItem", {-225.0f, 70.0f, 0.0f});
    auto& itemGrid = items.addComponent<engine::ui::Grid>();
    itemGrid.cellWidth = 150.0f;
    itemGrid.cellHeight = 220.0f;
    itemGrid.maxPerLine = 4;
    // The icon and the amount share this parent, so switching it shows or hides both at once.
    engine::SceneObject& line = GrowthParts::AddObject(root, "StoneLine", {0.0f, -190.0f, 0.0f});
    GrowthParts::AddSprite(line, "ch_hero_stone01", "Sprite_Stone", {-60.0f, 0.0f, 0.0f}, 48.0f, 48.0f, 3);
    GrowthParts::AddLabel(line, "Label_StoneAmount", {40.0f, 0.0f, 0.0f}, 140.0f);
    GrowthParts::AddButton(root, "Button_Close", "Popup_Button_OK", {0.0f, -250.0f, 0.0f}, 200.0f, 64.0f, 4);
    root.addComponent<ObtainPopup>();
    // The popup starts inactive; the calls that show it make it active.
    root.setActive(false);
}

const engine::TemplateRegistration registration(ObtainPopupBase::TemplatePath, &build);

}  // namespace

// Gives null when the base holds no instance or one of another type, so callers have to check the
// result.
ObtainPopup* ObtainPopup::Instance()
{
    return dynamic_cast<ObtainPopup*>(ObtainPopupBase::Instance());
}

void ObtainPopup::Awake()
{
    ObtainPopupBase::Awake();
    const engine::SceneObject& root = gameObject();
    // The paths must match the object names used in the builder; a renamed child would no longer
    // be found here.
    m_Scroll = GrowthParts::Get<engine::ui::ScrollView>(root, "Scroll");
    m_Grid = GrowthParts::Get<engine::ui::Grid>(root, "Scroll/Grid");
    m_GrideItem = GrowthParts::Get<engine::ui::Grid>(root, "Scroll/GridItem");
    go_ObtainCard = ObtainCard::TemplatePath;
    go_DrawlotsCard = DrawlotsHeroCardBase::TemplatePath;
    gos_background = {engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Background_0")),
                      engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Background_1"))};
    sprite_stone = GrowthParts::Get<engine::ui::Sprite>(root, "StoneLine/Sprite_Stone");
    label_stoneamount = GrowthParts::Get<engine::ui::Label>(root, "StoneLine/Label_StoneAmount");
    if (engine::SceneObject* close = GrowthParts::Find(root, "Button_Close")) {
        engine::ui::EventListener::Get(*close).onClick.push_back(
            engine::Action<engine::SceneObject&>([this](engine::SceneObject&) { OnClick_Close(); }));
    }
}

void ObtainPopup::Set(const std::vector<ObtainItem>& _list, engine::Action<> _Close)
{
    // Cleared so that a stone amount left from an earlier opening does not bring the stone line up
    // again.
    m_StoneAmount = 0.0;
    Open(_list, std::move(_Close));
}

void ObtainPopup::Set(const std::vector<ObtainItem>& _list, double _stone)
{
    m_StoneAmount = _stone;
    gameObject().setActive(true);  // a popup made just now wakes here and finds its widgets
    if (label_stoneamount) {
        label_stoneamount->setText(VoUtil::GetStringNum(_stone, true));
    }
    Open(_list, {});
}

void ObtainPopup::Show(const ObtainRewards& _dic, engine::Action<> _Close)
{
    std::vector<ObtainItem> list;
    for (const auto& entry : _dic) {
        list.push_back(entry.second);
    }
    // The dictionary's keys are dropped and the items keep its iteration order. Its entries carry
    // no separate stone payout, so the amount is zero.
    m_StoneAmount = 0.0;
    Open(list, std::move(_Close));
}

void ObtainPopup::Open(const std::vector<ObtainItem>& _list, engine::Action<> _Close)
{
    // An action still stored from an earlier opening is replaced here without being run.
    Close = std::move(_Close);
    if (DontTouch* blocker = DontTouch::Instance()) {
        blocker->Set(false);
    }
    gameObject().setActive(true);
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &ObtainPopup::OnClick_Close));
    // Must come before the loop: it empties both grids and hides the stone line, which AddCard may
    // switch back on.
    Initiate();
    bool anyCard = false;
    for (const ObtainItem& item : _list) {
        switch (item.ItemType) {
        case eItem::Weapon:
        case eItem::Symbol:
        case eItem::Hero:
        case eItem::Relic:
            // AddCard stands on the left so that it runs for each card. With the operands swapped,
            // the first success would short-circuit the rest, and three weapons would give a
            // single card.
            anyCard = AddCard(item) || anyCard;
            break;
        default:
            if (m_Grid) {
                if (ObtainCard* row = VoUtil::Get_Clone<ObtainCard>(go_ObtainCard, &m_Grid->transform())) {
                    row->Set(item);
                }
            }
            break;
        }
    }
    // One card is enough for the card background: four currencies and one relic still choose index
    // 1.
    VoUtil::InActivateGameObjects(gos_background, anyCard ? 1 : 0);
    // The layout is done once for the whole list, on the next update, rather than after each added
    // row.
    Single::Coroutine()->NextUpdate(engine::Action<>(this, &ObtainPopup::Repos));
}

// Adds one open card and returns whether a card object was made. A false result leaves the choice
// of background to the other items, so a list whose cards all fail keeps the one for plain rows.
bool ObtainPopup::AddCard(const ObtainItem& item)
{
    if (!m_GrideItem || world().resources().findTemplate(go_DrawlotsCard) == nullptr) {
        return false;
    }
    DrawlotsHeroCardBase* card = VoUtil::Get_Clone<DrawlotsHeroCardBase>(go_DrawlotsCard, &m_GrideItem->transform());
    if (card == nullptr) {
        return false;
    }
    // Stays None for relics, which have no stone kind here; the icon set by an earlier card is
    // then left alone.
    eItem stone = eItem::None;
    if (item.ItemType == eItem::Weapon) {
        if (const Table_PcWeapon* table = Table_PcWeapon::Instance()) {
            if (const PcWeaponData* row = table->GetPcWeaponData(VoUtil::StringToEnum<ePcWeapon>(item.ID))) {
                card->Set_ImmediateOpen(*row);
            }
        }
        stone = eItem::WeaponStone;
    } else if (item.ItemType == eItem::Symbol) {
        if (const Table_PcSymbol* table = Table_PcSymbol::Instance()) {
            if (const PcSymbolData* row = table->Get_PcSymbolData(VoUtil::StringToEnum<ePcSymbol>(item.ID))) {
                card->Set_ImmediateOpen(*row);
            }
        }
        stone = eItem::SymbolStone;
    } else if (item.ItemType == eItem::Hero) {
        if (const Table_Player* table = Table_Player::Instance()) {
            if (const PlayerData* row = table->Get_PlayerData(std::string_view(item.ID))) {
                card->Set_ImmediateOpen(*row);
            }
        }
        stone = eItem::HeroStone;
    } else if (const Table_Relic* table = Table_Relic::Instance()) {
        if (const RelicData* row = table->Get_RelicData(VoUtil::StringToEnum<eRelic>(item.ID))) {
            card->Set_ImmediateOpen(*row);
        }
    }
    if (sprite_stone) {
        if (engine::Transform* line = sprite_stone->transform().parent()) {
            line->gameObject().setActive(m_StoneAmount > 0.0);
        }
        // There is one stone line for the whole popup, so the last card with a stone kind decides
        // its icon: a weapon followed by a hero ends with the hero stone.
        if (stone != eItem::None) {
            sprite_stone->setSpriteName(VoUtil::Get_eItemSpriteName(stone, ""));
        }
    }
    return true;
}

void ObtainPopup::Initiate()
{
    for (engine::ui::Grid* grid : {m_Grid.get(), m_GrideItem.get()}) {
        if (grid == nullptr) {
            continue;
        }
        // A copy is walked because destroying a child at once changes the parent's own list of
        // children.
        const std::vector<engine::Transform*> children = grid->transform().children();
        for (engine::Transform* child : children) {
            world().destroyImmediate(child->gameObject());
        }
    }
    if (sprite_stone) {
        if (engine::Transform* line = sprite_stone->transform().parent()) {
            line->gameObject().setActive(false);
        }
    }
}

void ObtainPopup::Repos()
{
    if (m_Grid) {
        m_Grid->Reposition();
    }
    if (m_GrideItem) {
        m_GrideItem->Reposition();
    }
    // Reset after both grids have been laid out, so the scroll view starts from the final places
    // of the rows and cards.
    if (m_Scroll) {
        m_Scroll->ResetPosition();
    }
}

void ObtainPopup::OnClick_Close()
{
    // The action runs while the popup is still active. It may be empty, as it is for an opening
    // with stones.
    if (Close) {
        Close();
    }
    gameObject().setActive(false);
    BackKeyManager::Instance()->Del_BackKeyAction(false);
}
