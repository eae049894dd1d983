/*
 * Lets the player choose the PvP deck from a grid of obtained heroes, one card each, by editing
 * the three PvPJoin slots in the player's Common document. Set rebuilds the cards and ends in the
 * attack tab; each tab stores its sort mode, writes a sort key into every card's object name and
 * lets the grid order the cards by those names. The selected card decides what the join button
 * does. Edits go straight into the shared document and are marked for saving, and closing the
 * window makes the lobby redraw its deck.
 */
#include "social/PvPChangeDeck.h"

#include <cstdlib>

#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "framework/WindowParts.h"
#include "combat/actions/MainToIngameCombatBase.h"
#include "data/PlayerData.h"
#include "data/Table_Localization.h"
#include "data/Table_Player.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "framework/BackKeyManager.h"
#include "data/ePurpose.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/ToastManager.h"
#include "framework/VoUtil.h"
#include "framework/WorldStatic.h"
#include "social/AdventureTimePvP.h"
#include "social/LobbyParts.h"

namespace {

WorldStatic<engine::Ref<PvPChangeDeck>>& instance()
{
    static WorldStatic<engine::Ref<PvPChangeDeck>> ins;
    return ins;
}

// The join, select and lock markers are separate child objects, so PvPDeckCard::Set and the editor
// can switch each on or off without touching the portrait.
void buildCard(engine::SceneObject& root)
{
    auto& card = root.addComponent<PvPDeckCard>();
    WindowParts::AddSprite(root, "ch_frame01", 130.0f, 150.0f, 60).setTouchable(true);
    root.addComponent<engine::ui::Button>().setOnClick(engine::Action<>(&card, &PvPDeckCard::OnClick_This));
    card.sprite_face = &LobbyParts::AddSprite(root, "", "Sprite_Face", 110.0f, 110.0f, {0.0f, 10.0f, 0.0f}, 61);
    card.label_tranlv = &LobbyParts::AddLabel(root, "Label_TranLv", {-40.0f, 60.0f, 0.0f}, 40.0f, 18, 62);
    card.label_lv = &LobbyParts::AddLabel(root, "Label_Lv", {0.0f, -60.0f, 0.0f}, 120.0f, 18, 62);
    engine::SceneObject& join = WindowParts::AddObject(root, "Join", {40.0f, 60.0f, 0.0f});
    LobbyParts::AddSprite(join, "Card_Frame", "Sprite_Join", 30.0f, 30.0f, {0.0f, 0.0f, 0.0f}, 63);
    card.go_join = &join;
    engine::SceneObject& select = WindowParts::AddObject(root, "Select", {0.0f, 0.0f, 0.0f});
    LobbyParts::AddSprite(select, "Card_Frame", "Sprite_Select", 140.0f, 160.0f, {0.0f, 0.0f, 0.0f}, 64);
    card.go_select = &select;
    engine::SceneObject& lock = WindowParts::AddObject(root, "Lock", {0.0f, 0.0f, 0.0f});
    card.gos_lock.emplace_back(&lock);
}

const engine::TemplateRegistration cardRegistration(PvPDeckCard::TemplatePath, &buildCard);

void build(engine::SceneObject& root)
{
    WindowParts::AddWindow(root, 60, 660.0f, 1000.0f);
    auto& editor = root.addComponent<PvPChangeDeck>();
    engine::ui::ScrollView* scroll = nullptr;
    editor.m_Grid = &LobbyParts::AddList(root, "ScrollView", {0.0f, 20.0f, 0.0f}, {620.0f, 700.0f}, {150.0f, 170.0f}, 4,
                                         true, 65, &scroll);
    editor.m_Scroll = scroll;
    // Custom sorting hands the order to the function below. It compares object names, so the names
    // written by Set_Sort are data and must keep their format.
    editor.m_Grid->sorting = engine::ui::Sorting::Custom;
    editor.m_Grid->onCustomSort = [](engine::Transform& a, engine::Transform& b) {
        return PvPChangeDeck::HeroListSort(a.gameObject().name(), b.gameObject().name());
    };
    // The attack tab goes in first and the HP tab second; the tab handlers address them as 0 and
    // 1.
    editor.sprite_tab.emplace_back(&WindowParts::AddSprite(
        LobbyParts::AddButton(root, "Button_TabAttack", "Expedition_Pvp_Deck_Button01", 180.0f, 64.0f, {-100.0f, 430.0f, 0.0f},
                              engine::Action<>(&editor, &PvPChangeDeck::OnClick_Tab_Attack))
            .gameObject(),
        "Expedition_Pvp_Deck_Button01", 180.0f, 64.0f, 2));
    editor.sprite_tab.emplace_back(&WindowParts::AddSprite(
        LobbyParts::AddButton(root, "Button_TabHP", "Expedition_Pvp_Deck_Button02Off", 180.0f, 64.0f, {100.0f, 430.0f, 0.0f},
                              engine::Action<>(&editor, &PvPChangeDeck::OnClick_Tab_HP))
            .gameObject(),
        "Expedition_Pvp_Deck_Button02Off", 180.0f, 64.0f, 2));
    auto& join = LobbyParts::AddButton(root, "Button_JoinOrSubtract", "Inven_Button", 200.0f, 70.0f, {0.0f, -420.0f, 0.0f},
                                       engine::Action<>(&editor, &PvPChangeDeck::OnClick_JoinorSubtract));
    // The caption is filled in by Set_SelectCard, since it depends on whether the selected hero is
    // already in the deck.
    editor.label_joinOrsubtract = &LobbyParts::AddLabel(join.gameObject(), "Label", {0.0f, 0.0f, 0.0f}, 180.0f, 24, 5);
    LobbyParts::AddButton(root, "Button_Close", "Popup_Button_Close", 64.0f, 64.0f, {290.0f, 460.0f, 0.0f},
                          engine::Action<>(&editor, &PvPChangeDeck::OnClick_Close));
    root.setActive(false);
}

const engine::TemplateRegistration registration(PvPChangeDeck::TemplatePath, &build);

}  // namespace

void PvPDeckCard::Set(const PlayerData* row, const SC_PC& record)
{
    // The row and the record are stored first because InDeck, used below for the join marker,
    // takes the hero's id from them.
    m_PlayerData = row;
    // `record` may be the card's own copy, which the assignment frees: read the new copy only.
    m_SC_PC = std::make_shared<const SC_PC>(record);
    const SC_PC& pc = *m_SC_PC;
    if (sprite_face) {
        sprite_face->setSpriteName(row != nullptr ? row->Prefap : std::string());
    }
    if (label_tranlv) {
        label_tranlv->setText(std::to_string(pc.TranscendLevel));
    }
    if (label_lv) {
        label_lv->setText(std::to_string(pc.Level));
    }
    if (go_join) {
        go_join->setActive(InDeck());
    }
    // Every refill clears the highlight, so a caller that refreshes the selected card has to
    // select it again afterwards.
    if (go_select) {
        go_select->setActive(false);
    }
    for (const engine::Ref<engine::SceneObject>& lock : gos_lock) {
        if (lock) {
            lock->setActive(false);
        }
    }
}

int PvPDeckCard::Get_ID() const
{
    // Prefers the table row and falls back to the record, so a hero without a row still has its
    // id. With neither, the result is 0, which InDeck treats as no hero.
    return m_PlayerData != nullptr ? m_PlayerData->Player : (m_SC_PC ? m_SC_PC->CardIndex : 0);
}

bool PvPDeckCard::IsMain() const
{
    return m_PlayerData != nullptr && m_PlayerData->Main;
}

bool PvPDeckCard::InDeck() const
{
    const SC_Common* common = ServerInfo::Common();
    const int id = Get_ID();
    // Removing a hero writes 0 into its slot. Without the id > 0 test, a card without a hero would
    // match such an empty slot and count as joined.
    return common != nullptr && id > 0 && (id == common->PvPJoin1 || id == common->PvPJoin2 || id == common->PvPJoin3);
}

// Writes the sort key into the object's name: a deck member with attack 1500 becomes "1_1500",
// another hero with the same attack "0_1500". Without a combat driver or an actor the value is 0.
void PvPDeckCard::Set_Sort(bool byAttack)
{
    double value = 0.0;
    if (MainToIngameCombatBase* driver = MainToIngameCombatBase::Current()) {
        if (const PCActor* actor = driver->GetPcActor(Get_ID())) {
            value = byAttack ? actor->GetUIAttack(0) : actor->GetUIHP(0);
        }
    }
    gameObject().setName((InDeck() ? "1_" : "0_") + VoUtil::Format("{0}", value));
}

void PvPDeckCard::OnClick_This()
{
    if (PvPChangeDeck* editor = PvPChangeDeck::Instance()) {
        editor->Set_SelectCard(this);
    }
}

PvPChangeDeck* PvPChangeDeck::Instance()
{
    engine::Ref<PvPChangeDeck>& ins = instance().get();
    if (!ins) {
        ins = engine::Ref<PvPChangeDeck>(
            VoUtil::Get_Clone<PvPChangeDeck>(TemplatePath, nullptr, engine::Vector3(-10000.0f, 0.0f, 0.0f)));
    }
    return ins.get();
}

void PvPChangeDeck::Awake()
{
    instance().get() = engine::Ref<PvPChangeDeck>(this);
}

void PvPChangeDeck::Set()
{
    gameObject().setActive(true);
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &PvPChangeDeck::OnClick_Close));
    // The selection is dropped before the cards are destroyed, so that selecting a new card does
    // not reach back into an old one.
    SelectCard = nullptr;
    SelectCardJoined = false;
    for (const engine::Ref<PvPDeckCard>& card : list_PvPDeckCard) {
        if (card) {
            // Destroyed at once and not at the end of the frame, because the grid is laid out
            // again within this same call and must not count the old cards.
            world().destroyImmediate(card->gameObject());
        }
    }
    list_PvPDeckCard.clear();
    const ServerInfo* server = ServerInfo::Instance();
    const Table_Player* table = Table_Player::Instance();
    if (server->m_UserInfo && server->m_UserInfo->PC && m_Grid) {
        for (const SC_PC& hero : *server->m_UserInfo->PC) {
            if (!hero.Obtained) {
                continue;
            }
            PvPDeckCard* card = VoUtil::Get_Clone<PvPDeckCard>(go_card, &m_Grid->transform());
            if (card == nullptr) {
                continue;
            }
            card->Set(table != nullptr ? table->Get_PlayerData(hero.CardIndex) : nullptr, hero);
            // The first card made becomes the selection, in document order and not in sorted
            // order. The test works only before the card is added to the list.
            if (list_PvPDeckCard.empty()) {
                Set_SelectCard(card);
            }
            list_PvPDeckCard.emplace_back(card);
        }
    }
    // The window opens sorted by attack whichever tab was used last, and this call also lays out
    // the new cards.
    OnClick_Tab_Attack();
}

void PvPChangeDeck::OnClick_Tab_Attack()
{
    if (sprite_tab.size() >= 2 && sprite_tab[0] && sprite_tab[1]) {
        sprite_tab[0]->setSpriteName("Expedition_Pvp_Deck_Button01");
        sprite_tab[1]->setSpriteName("Expedition_Pvp_Deck_Button02Off");
    }
    // True sorts by attack and false by HP. The value is kept because joining or removing a hero
    // sorts again by the same measure.
    sort = true;
    Sort();
}

void PvPChangeDeck::OnClick_Tab_HP()
{
    if (sprite_tab.size() >= 2 && sprite_tab[0] && sprite_tab[1]) {
        sprite_tab[0]->setSpriteName("Expedition_Pvp_Deck_Button01Off");
        sprite_tab[1]->setSpriteName("Expedition_Pvp_Deck_Button02");
    }
    sort = false;
    Sort();
}

// Names are rewritten before the grid is repositioned, since the comparison reads them. The scroll
// position is then reset to suit the new order.
void PvPChangeDeck::Sort()
{
    for (const engine::Ref<PvPDeckCard>& card : list_PvPDeckCard) {
        if (card) {
            card->Set_Sort(sort);
        }
    }
    if (m_Grid) {
        m_Grid->Reposition();
    }
    if (m_Scroll) {
        m_Scroll->ResetPosition();
    }
}

// A negative result puts x first. Deck members lead whatever their value, then higher values:
// "1_900" comes before "0_1500", and "0_1500" before "0_900".
int PvPChangeDeck::HeroListSort(const std::string& x, const std::string& y)
{
    const auto split = [](const std::string& key) {
        const std::size_t bar = key.find('_');
        const bool in = key.compare(0, bar, "1") == 0;
        // The part after the underscore is compared as a number; as text, "900" would rank above
        // "1000". A name without an underscore counts as 0.
        const double value = bar == std::string::npos ? 0.0 : std::strtod(key.c_str() + bar + 1, nullptr);
        return std::pair<bool, double>(in, value);
    };
    const auto [xIn, a] = split(x);
    const auto [yIn, b] = split(y);
    if (xIn != yIn) {
        return xIn ? -1 : 1;
    }
    if (a > b) {
        return -1;
    }
    return b > a ? 1 : 0;
}

void PvPChangeDeck::Set_SelectCard(PvPDeckCard* card)
{
    // The old highlight goes off before the new one comes on, so selecting the same card twice
    // leaves it highlighted.
    if (SelectCard && SelectCard->go_select) {
        SelectCard->go_select->setActive(false);
    }
    SelectCard = card;
    if (card == nullptr) {
        return;
    }
    if (card->go_select) {
        card->go_select->setActive(true);
    }
    // The caption offers the opposite of the present state: "Release" for a deck member and "Join"
    // for any other hero.
    SelectCardJoined = card->InDeck();
    if (label_joinOrsubtract) {
        label_joinOrsubtract->setText(Table_Localization::GetStringOrMissing(SelectCardJoined ? "Release" : "Join"));
    }
}

void PvPChangeDeck::OnClick_JoinorSubtract()
{
    SC_Common* common = ServerInfo::Common();
    PvPDeckCard* card = SelectCard.get();
    if (common == nullptr || card == nullptr) {
        return;
    }
    const int id = card->Get_ID();
    if (card->InDeck()) {
        // The main hero cannot be taken out of the deck; the click ends here with nothing changed.
        if (card->IsMain()) {
            return;
        }
        // Only the matching slot is cleared and the others do not move up: removing 8 from 5, 8, 3
        // leaves 5, 0, 3, and a hero 9 joined next fills the gap to give 5, 9, 3.
        for (int* slot : {&common->PvPJoin1, &common->PvPJoin2, &common->PvPJoin3}) {
            if (*slot == id) {
                *slot = 0;
                break;
            }
        }
    } else {
        bool placed = false;
        for (int* slot : {&common->PvPJoin1, &common->PvPJoin2, &common->PvPJoin3}) {
            if (*slot <= 0) {
                *slot = id;
                placed = true;
                break;
            }
        }
        // With all three slots taken, the deck stays as it is and the player is told that there is
        // no room.
        if (!placed) {
            if (ToastManager* toast = ToastManager::Instance()) {
                toast->Set_Toast(Table_Localization::GetStringOrMissing("NotEnoughtPartyPlace"));
            }
        }
    }
    // Setting the card again with its own data refreshes the join marker. It also clears the
    // highlight, which Set_SelectCard below restores along with the new caption.
    if (card->m_SC_PC) {
        card->Set(card->m_PlayerData, *card->m_SC_PC);
    }
    card->Set_Sort(sort);
    Set_SelectCard(card);
    Sort();
    // Marks the Common part, which holds the three slots, for the next server save.
    ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
}

void PvPChangeDeck::OnClick_Close()
{
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        // The quest count goes up on every close, whether or not the deck was changed.
        hud->Add_QuestCount(ePurpose::Tutorial23, 1);
    }
    gameObject().setActive(false);
    BackKeyManager::Instance()->Remove_BackKeyAction(engine::Action<>(this, &PvPChangeDeck::OnClick_Close));
    // The lobby shows the deck as well, so it is asked to read the slots again once editing is
    // over.
    if (AdventureTimePvP* lobby = AdventureTimePvP::Instance()) {
        lobby->Set_Deck();
    }
}
