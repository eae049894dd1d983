/*
 * Builds and runs a page of relic cards sorted under four tabs. Opening the page or pressing a tab
 * leads to OnTab, which stores the category in CurSort, clears its new-relic mark, picks the
 * matching table rows and hands them to the list overload of Set. That overload keeps a growing
 * pool of cards and reuses them for each tab. The new-relic marks live in MyValue and are shared
 * with the menu and the HUD, which are told to refresh when one is cleared.
 */
#include "growth/Menu_Relic.h"

#include "account/InGameMenuBase.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "data/MyValue.h"
#include "data/RelicData.h"
#include "data/Table_Relic.h"
#include "engine/core/World.h"
#include "engine/ui/Widget.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"
#include "growth/RelicCard.h"

namespace {

// The order must match the numeric values of eRelicSort, because OnTab and Set cast the index to
// that type. The handler array in Awake follows the same order.
constexpr const char* kTabs[] = {"Tab_Main", "Tab_Party", "Tab_Adventure", "Tab_Util"};

void build(engine::SceneObject& root)
{
    // Between the top of the menu's frame (y 420 here) and the top of its tabs (y -340); the list of
    // relics scrolls inside its space.
    constexpr float width = 580.0f;
    root.addComponent<engine::ui::Widget>().setDimensions(width, 840.0f);
    GrowthParts::AddSprite(root, "", "Sprite_Volt", {100.0f, 398.0f, 0.0f}, 40.0f, 40.0f);
    GrowthParts::AddLabel(root, "Label_Volt", {190.0f, 398.0f, 0.0f}, 160.0f);
    for (int i = 0; i < 4; ++i) {
        // The tabs are centred at x -210, -70, 70 and 210; being 130 wide, they leave gaps of 10.
        GrowthParts::AddButton(root, kTabs[i], "shop_button02", {-210.0f + 140.0f * static_cast<float>(i), 345.0f, 0.0f},
                               130.0f, 60.0f);
        // The dot's parent object is what gets shown and hidden, and it starts hidden until Set
        // has looked at the marks.
        engine::SceneObject& dot = GrowthParts::AddObject(*GrowthParts::Find(root, kTabs[i]), "Noti", {55.0f, 25.0f, 0.0f});
        GrowthParts::AddSprite(dot, "Noti_Dot", "Dot", {}, 28.0f, 28.0f, 6);
        dot.setActive(false);
    }
    // Centred at -17.5 with a height of 645, the list covers y 305 down to -340, just under the
    // tab buttons and down to the menu's tabs.
    GrowthParts::AddList(root, "RelicList", {0.0f, -17.5f, 0.0f}, width, 645.0f, engine::ui::Movement::Vertical, width,
                         180.0f, 1);
    root.addComponent<Menu_Relic>();
}

const engine::TemplateRegistration registration(Menu_Relic::TemplatePath, &build);

}  // namespace

Menu_Relic* Menu_Relic::Instance()
{
    return Registered<Menu_Relic>::get();
}

void Menu_Relic::Awake()
{
    Registered<Menu_Relic>::set(this);
    const engine::SceneObject& root = gameObject();
    m_ScrollView = GrowthParts::Get<engine::ui::ScrollView>(root, "RelicList");
    m_Grid = GrowthParts::Get<engine::ui::Grid>(root, "RelicList/Grid");
    label_Volt = GrowthParts::Get<engine::ui::Label>(root, "Label_Volt");
    go_Card = RelicCard::TemplatePath;
    // Member function pointers let one loop bind each tab's sprite, dot and handler by the same
    // index.
    void (Menu_Relic::*tabs[])() = {&Menu_Relic::OnClick_Tab_Main, &Menu_Relic::OnClick_Tab_Party,
                                    &Menu_Relic::OnClick_Tab_Adventure, &Menu_Relic::OnClick_Tab_Util};
    for (std::size_t i = 0; i < 4; ++i) {
        sprites_tab[i] = GrowthParts::Get<engine::ui::Sprite>(root, kTabs[i]);
        gos_noti[i] = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, std::string(kTabs[i]) + "/Noti"));
        GrowthParts::OnClick(root, kTabs[i], engine::Action<>(this, tabs[i]));
    }
    if (m_Grid) {
        m_Grid->sorting = engine::ui::Sorting::Alphabetic;
    }
}

void Menu_Relic::Start()
{
    PlaceAtTab(TabRelic);
}

// Reads the balance afresh on each update, so a change made elsewhere shows up without this page
// being notified.
void Menu_Relic::Update()
{
    const ServerInfo* server = ServerInfo::Instance();
    if (label_Volt && server != nullptr && server->m_UserInfo && server->m_UserInfo->Common) {
        label_Volt->setText(VoUtil::GetStringNum(server->m_UserInfo->Common->Money_Volt, true));
    }
}

// The current tab is reopened first, which erases its mark; the dots are drawn afterwards from
// what remains. With marks on Party and Util and Party open, only Util keeps its dot.
void Menu_Relic::Set()
{
    switch (CurSort) {
    case eRelicSort::Adventure: OnClick_Tab_Adventure(); break;
    case eRelicSort::Party: OnClick_Tab_Party(); break;
    case eRelicSort::Main: OnClick_Tab_Main(); break;
    default: OnClick_Tab_Util(); break;
    }
    const auto& marks = MyValue::dic_newRelic();
    for (std::size_t i = 0; i < gos_noti.size(); ++i) {
        GrowthParts::Show(gos_noti[i].get(), marks.count(static_cast<eRelicSort>(i)) > 0);
    }
}

// Refreshes the existing cards in place, without filtering the table again or moving the scroll
// position.
void Menu_Relic::Set_UI()
{
    for (const engine::Ref<RelicCard>& card : list_RelicCard) {
        if (card) {
            card->Set_ChangeableUI();
        }
    }
}

void Menu_Relic::OnClick_Tab_Main() { OnTab(eRelicSort::Main); }
void Menu_Relic::OnClick_Tab_Party() { OnTab(eRelicSort::Party); }
void Menu_Relic::OnClick_Tab_Adventure() { OnTab(eRelicSort::Adventure); }
void Menu_Relic::OnClick_Tab_Util() { OnTab(eRelicSort::Util); }

void Menu_Relic::OnTab(eRelicSort sort)
{
    // Must be set before Set_CommonNoti, which reads CurSort to know whose mark to clear.
    CurSort = sort;
    Set_CommonNoti();
    for (std::size_t i = 0; i < sprites_tab.size(); ++i) {
        if (sprites_tab[i]) {
            sprites_tab[i]->setSpriteName(static_cast<eRelicSort>(i) == sort ? "shop_button01" : "shop_button02");
        }
    }
    // Holds pointers into the table's own rows, so nothing is copied; the table has to outlive
    // their use by the cards.
    std::vector<const RelicData*> rows;
    if (const Table_Relic* table = Table_Relic::Instance()) {
        for (const RelicData& row : table->list_RelicData) {
            if (row.SortType == sort) {
                rows.push_back(&row);
            }
        }
    }
    Set(rows);
}

void Menu_Relic::Set_CommonNoti()
{
    const std::size_t index = static_cast<std::size_t>(CurSort);
    if (index < gos_noti.size()) {
        GrowthParts::Show(gos_noti[index].get(), false);
    }
    // Erased before the menu and the HUD are asked to refresh, so that neither finds this tab's
    // mark still there.
    MyValue::dic_newRelic().erase(CurSort);
    if (InGameMenuBase* menu = InGameMenuBase::Current()) {
        menu->Set_Noti();
    }
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Set_SomeNotification();
    }
}

// Hides the whole pool, then fills cards from the front. Going from 12 relics to 5 reuses the
// first five cards and leaves the other seven hidden for later.
void Menu_Relic::Set(const std::vector<const RelicData*>& _list)
{
    for (const engine::Ref<RelicCard>& card : list_RelicCard) {
        GrowthParts::Show(card ? &card->gameObject() : nullptr, false);
    }
    for (std::size_t i = 0; i < _list.size(); ++i) {
        // One new card per pass is enough, since i rises by one and the pool already covers the
        // earlier indexes. A failed clone still takes its slot as an empty Ref, which keeps card i
        // matched with row i.
        if (i >= list_RelicCard.size()) {
            if (!m_Grid) {
                return;
            }
            list_RelicCard.emplace_back(VoUtil::Get_Clone<RelicCard>(go_Card, &m_Grid->transform()));
        }
        if (RelicCard* card = list_RelicCard[i].get()) {
            card->Set(*_list[i]);
        }
    }
    // Every tab switch lays the list out again and starts it at its top.
    ScrollReset = true;
    Grid_and_Scroll_Reset(m_Grid.get(), m_ScrollView.get());
}
