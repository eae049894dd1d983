/*
 * Builds the inventory page's widgets in code, registers that builder under the page's resource
 * path, and runs the page. The builder leaves the page hidden, and Awake binds its widgets by the
 * names the builder gave them. OpenInven then shows the page and fills it from the account, and
 * Close undoes what opening changed: the music volume, the HUD effect and the back-key entry.
 * Currency texts and cards are refreshed only in OpenInven, so a change made while the page is
 * open has to redraw its own card.
 */
#include "growth/InvenMgr.h"

#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/Table_Item.h"
#include "engine/core/World.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/Panel.h"
#include "framework/BackKeyManager.h"
#include "framework/EnumNames.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/Registered.h"
#include "framework/SoundManager.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"

namespace {

constexpr int kPanelDepth = 40;

// The object names given here are the paths that Awake looks up, so a rename must be made in both
// places.
void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::Panel>().setDepth(kPanelDepth);
    GrowthParts::AddSprite(root, "Popup_Frame", "Frame", {}, 680.0f, 1200.0f, 1).setTouchable(true);
    engine::SceneObject& goods = GrowthParts::AddObject(root, "Goods", {0.0f, 480.0f, 0.0f});
    // Four labels to a row: i % 4 picks the column and the integer division i / 4 the row, so
    // label 6 lands at x = 80, y = -40.
    for (int i = 0; i < 12; ++i) {
        GrowthParts::AddLabel(goods, "Label_Goods" + std::to_string(i), {-240.0f + 160.0f * (i % 4), -40.0f * (i / 4), 0.0f},
                              150.0f);
    }
    engine::ui::ScrollView& scroll = GrowthParts::AddList(root, "Scroll", {0.0f, -80.0f, 0.0f}, 640.0f, 860.0f,
                                                          engine::ui::Movement::Vertical, 150.0f, 170.0f, 4);
    scroll.gameObject().getComponent<engine::ui::Panel>()->setDepth(kPanelDepth + 1);  // the cards above the page's frame
    GrowthParts::AddButton(root, "Button_Close", "Popup_Button_Close", {300.0f, 560.0f, 0.0f}, 64.0f, 64.0f, 4);
    root.addComponent<InvenMgr>();
    root.setActive(false);
}

const engine::TemplateRegistration registration(InvenMgr::TemplatePath, &build);

}  // namespace

InvenMgr* InvenMgr::Instance()
{
    return Registered<InvenMgr>::get();
}

void InvenMgr::Awake()
{
    Registered<InvenMgr>::set(this);
    const engine::SceneObject& root = gameObject();
    // The index in the label name is also the index into the goods array of OpenInven, which ties
    // each currency to its place on the page.
    for (std::size_t i = 0; i < m_arrGoods.size(); ++i) {
        m_arrGoods[i] = GrowthParts::Get<engine::ui::Label>(root, "Goods/Label_Goods" + std::to_string(i));
    }
    m_Scroll = GrowthParts::Get<engine::ui::ScrollView>(root, "Scroll");
    m_uiGrid = GrowthParts::Get<engine::ui::Grid>(root, "Scroll/Grid");
    if (engine::SceneObject* close = GrowthParts::Find(root, "Button_Close")) {
        engine::ui::EventListener::Get(*close).onClick.push_back(
            engine::Action<engine::SceneObject&>([this](engine::SceneObject&) { Close(); }));
    }
}

// The page is shown and its back-key action added before the account is checked, so even without
// account data the player gets a page that can be closed again.
void InvenMgr::OpenInven()
{
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetBGMVolum(0.25f);
    }
    // What was marked before the page opened is sent now, not dropped: emptying the set lost those
    // changes until something marked their sections again.
    if (ServerSaveBase::ExistSave()) {
        ServerSaveBase::Send_ServerSave();
    }
    gameObject().setActive(true);
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &InvenMgr::Close));

    SC_UserInfo* account = ServerInfo::Instance()->m_UserInfo.get();
    if (account == nullptr || !account->Common || !account->Inventory) {
        return;
    }
    const SC_Common& common = *account->Common;
    // A ticket list shorter than four entries reads as 0 for the missing ones instead of running
    // past its end.
    auto ticket = [&](std::size_t i) {
        return i < common.list_Drawlots.size() ? static_cast<double>(common.list_Drawlots[i].DrawlotsTicket) : 0.0;
    };
    // The position in this array is the label number: ticket(3) stands at index 6 and so goes to
    // Label_Goods6. Reordering the entries moves the numbers on the page.
    const std::array<double, 12> goods = {common.Money_Gold,        common.Money_Gem,         common.Money_Volt,
                                          ticket(0),                ticket(1),                ticket(2),
                                          ticket(3),                common.Money_WeaponStone, common.Money_SymbolStone,
                                          common.Money_HeroStone,   common.Money_Resurrection, common.EventKey};
    for (std::size_t i = 0; i < goods.size(); ++i) {
        if (m_arrGoods[i]) {
            m_arrGoods[i]->setText(VoUtil::GetStringNum(goods[i], true));
        }
    }
    // The cards are made once and reused by later openings. A failed clone is still pushed as an
    // empty reference, because the loop below finds a card by kind - FirstKind and a skipped entry
    // would shift all the cards after it.
    if (listCard.empty() && m_uiGrid) {
        for (int i = 0; i < CardCount; ++i) {
            InvenCard* card = VoUtil::Get_Clone<InvenCard>(InvenCard::TemplatePath, &m_uiGrid->transform());
            if (card != nullptr) {
                card->gameObject().setName("InvenCard_" + std::to_string(FirstKind + i));
            }
            listCard.push_back(engine::Ref<InvenCard>(card));
        }
    }
    const Table_Item* items = Table_Item::Instance();
    // Kind 30 uses card 9 (30 - 21). The size test also covers a page without a grid, where no
    // cards were made.
    for (int kind = FirstKind; kind <= LastKind; ++kind) {
        InvenCard* card = listCard.size() > static_cast<std::size_t>(kind - FirstKind)
                              ? listCard[static_cast<std::size_t>(kind - FirstKind)].get()
                              : nullptr;
        if (card == nullptr) {
            continue;
        }
        const eItem item = static_cast<eItem>(kind);
        // The account keys its inventory by the enum's name, not its number. A kind without a name
        // or entry gives a null entry, which is handed to the card as it is.
        const std::optional<std::string_view> name = EnumToName(item);
        SC_InventoryData* entry = name ? account->Inventory->Dic_Inventory.Find(std::string(*name)) : nullptr;
        const ItemData* row = items != nullptr ? items->list_allFileData.Find(item) : nullptr;
        card->SetInvenCard(entry, row, true);
    }
    // Laid out only after every card is set, since a card's count decides whether it shows. The
    // scroll position is reset last, against the finished layout.
    if (m_uiGrid) {
        m_uiGrid->Reposition();
    }
    if (m_Scroll) {
        m_Scroll->ResetPosition();
    }
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        GrowthParts::Show(hud->goAutoSkillEffect.get(), false);
    }
}

// The inventory section is marked before sending, so it goes out at every close even if nothing
// else marked it.
void InvenMgr::Close()
{
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        GrowthParts::Show(hud->goAutoSkillEffect.get(), true);
    }
    if (SoundManager* sound = SoundManager::Instance()) {
        sound->SetBGMVolum(0.5f);
    }
    ServerSaveBase::Add_ServerSave(eServerSave::a8_Inventory);
    ServerSaveBase::Send_ServerSave();
    if (SC_UserInfo* account = ServerInfo::Instance()->m_UserInfo.get(); account != nullptr && account->Inventory) {
        account->Inventory->AllNotNew();
    }
    gameObject().setActive(false);
    // Drops the newest back-key entry, which is this page's own once whatever opened above it has
    // been closed.
    BackKeyManager::Instance()->Del_BackKeyAction(false);
}
