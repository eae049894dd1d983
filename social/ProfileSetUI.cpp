/*
 * Shows the profile frames and faces as two lists of cards and lets the player use or buy them.
 * ProfileSetUI::Set_UI splits the table rows by type and hands one to each card; the card works
 * out whether it is owned or in use. A tap, or a card finding itself in use, runs OnClick_This,
 * which stores the card in the shared SelectedCard slot and calls back SelectCard to set the
 * prices and buy buttons. Ownership and the ids in use live in the account's Common section, so
 * changes there mark it for saving and redraw the cards.
 */
#include "social/ProfileSetUI.h"

#include <algorithm>

#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/MyValue.h"
#include "data/Table_Localization.h"
#include "data/Table_ProfileSet.h"
#include "data/ePurpose.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "framework/BackKeyManager.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/VoUtil.h"
#include "framework/WindowParts.h"
#include "framework/WorldStatic.h"
#include "social/LobbyParts.h"
#include "social/ProfileUI.h"

namespace {

// Holds the window for each world. Being local to a function, the static is built on first use and
// does not depend on the initialisation order of other files.
WorldStatic<engine::Ref<ProfileSetUI>>& instance()
{
    static WorldStatic<engine::Ref<ProfileSetUI>> ins;
    return ins;
}

void buildCard(engine::SceneObject& root)
{
    auto& card = root.addComponent<ProfileSetCard>();
    // Depths 62 to 66 stack frame, icon, dark cover, lock mark and selection, so the
    // half-transparent cover dims an item the player lacks while its lock mark stays clear.
    card.sprite_bg = &LobbyParts::AddSprite(root, "Profile_LevelIconFrame", "Sprite_Bg", 150.0f, 150.0f, {0.0f, 0.0f, 0.0f}, 62);
    card.sprite_bg->setTouchable(true);
    card.sprite_bg->gameObject().addComponent<engine::ui::Button>().setOnClick(
        engine::Action<>(&card, &ProfileSetCard::OnClick_This));
    card.sprite_icon = &LobbyParts::AddSprite(root, "", "Sprite_Icon", 140.0f, 140.0f, {0.0f, 0.0f, 0.0f}, 63);
    card.sprite_lock = &LobbyParts::AddSprite(root, "Profile_IconOff", "Sprite_Lock", 40.0f, 40.0f, {50.0f, 50.0f, 0.0f}, 65);
    engine::SceneObject& notMine = WindowParts::AddObject(root, "NotMine", {0.0f, 0.0f, 0.0f});
    LobbyParts::AddSprite(notMine, "Popup_Frame", "Sprite_Cover", 150.0f, 150.0f, {0.0f, 0.0f, 0.0f}, 64)
        .setColor({0.0f, 0.0f, 0.0f, 0.5f});
    card.go_notMine = &notMine;
    engine::SceneObject& select = WindowParts::AddObject(root, "Select", {0.0f, 0.0f, 0.0f});
    LobbyParts::AddSprite(select, "Card_Frame", "Sprite_Select", 160.0f, 160.0f, {0.0f, 0.0f, 0.0f}, 66);
    card.go_select = &select;
}

const engine::TemplateRegistration cardRegistration(ProfileSetCard::TemplatePath, &buildCard);

void build(engine::SceneObject& root)
{
    WindowParts::AddWindow(root, 55, 680.0f, 1180.0f);
    auto& screen = root.addComponent<ProfileSetUI>();
    // Index 0 is frames and 1 is faces, matching the rows and cards arrays in Set_UI. The second
    // list sits 420 lower, at -120.
    const char* lists[2] = {"FrameList", "FaceList"};
    for (int i = 0; i < 2; ++i) {
        engine::ui::ScrollView* scroll = nullptr;
        screen.m_Grids.emplace_back(&LobbyParts::AddList(root, lists[i], {0.0f, 300.0f - 420.0f * static_cast<float>(i), 0.0f},
                                                         {640.0f, 340.0f}, {160.0f, 170.0f}, 4, true, 60 + i * 5, &scroll));
        screen.m_ScrollViews.emplace_back(scroll);
    }
    for (int i = 0; i < 2; ++i) {
        const float y = 500.0f - 420.0f * static_cast<float>(i);
        // The count label goes in first and the bonus label second; Set_UI writes them by index.
        auto& labels = i == 0 ? screen.labels_framebuff : screen.labels_herofacebuff;
        labels.emplace_back(&LobbyParts::AddLabel(root, i == 0 ? "Label_FrameCount" : "Label_FaceCount", {-160.0f, y, 0.0f},
                                                  260.0f, 22, 57));
        labels.emplace_back(&LobbyParts::AddLabel(root, i == 0 ? "Label_FrameBuff" : "Label_FaceBuff", {160.0f, y, 0.0f},
                                                  260.0f, 22, 57));
    }
    // Diamonds come before volts, the same order as the prices array in SelectCard, which pairs
    // button, label and currency by index.
    const struct {
        const char* name;
        float x;
        void (ProfileSetUI::*click)();
    } buy[] = {{"Button_DiaBuy", -120.0f, &ProfileSetUI::OnClick_DiaBuy}, {"Button_VoltBuy", 120.0f, &ProfileSetUI::OnClick_VoltBuy}};
    for (const auto& b : buy) {
        auto& button = LobbyParts::AddButton(root, b.name, "Inven_Button", 200.0f, 70.0f, {b.x, -520.0f, 0.0f},
                                             engine::Action<>(&screen, b.click));
        screen.sprites_button.emplace_back(button.gameObject().getComponent<engine::ui::Sprite>());
        screen.labels_price.emplace_back(&LobbyParts::AddLabel(button.gameObject(), "Label_Price", {0.0f, 0.0f, 0.0f}, 180.0f, 22, 5));
        // Hidden until SelectCard finds an item that can be bought.
        button.gameObject().setActive(false);
    }
    LobbyParts::AddButton(root, "Button_Close", "Popup_Button_Close", 64.0f, 64.0f, {300.0f, 550.0f, 0.0f},
                          engine::Action<>(&screen, &ProfileSetUI::OnClick_Close));
    root.setActive(false);
}

const engine::TemplateRegistration registration(ProfileSetUI::TemplatePath, &build);

// The live account once it holds its Common section, or null.
SC_UserInfo* AccountWithCommon()
{
    // Because Common is tested here, callers can use account->Common after a single null check on
    // the result.
    return ServerInfo::Common() != nullptr ? ServerInfo::Account() : nullptr;
}

// Without an account nothing counts as owned.
bool Owned(int id)
{
    const SC_UserInfo* account = AccountWithCommon();
    if (account == nullptr) {
        return false;
    }
    const std::vector<int>& owned = account->Common->list_ObtainProfile;
    return std::find(owned.begin(), owned.end(), id) != owned.end();
}

void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text)
{
    if (label) {
        label->setText(text);
    }
}

}  // namespace

void ProfileSetCard::Set(const ProfileSetTableData& row, engine::Action<> select)
{
    // The card keeps a pointer, not a copy, so the row must stay in place for as long as the card
    // shows it.
    m_Data = &row;
    // Stored before Set_UI, which can reach OnClick_This and run this action straight away.
    Action_Select = std::move(select);
    Set_UI();
}

void ProfileSetCard::Set_UI()
{
    // The marker is cleared first; if this card is in use, OnClick_This at the end sets it again.
    if (go_select) {
        go_select->setActive(false);
    }
    if (m_Data == nullptr) {
        return;
    }
    const bool face = m_Data->ItemType != eItem::Frame;
    if (sprite_bg) {
        sprite_bg->setSpriteName(face ? "Profile_ChFrame" : "Profile_LevelIconFrame");
    }
    if (sprite_icon) {
        if (face) {
            std::string icon = m_Data->Icon;
            // The 10 is the length of "LevelIcon_", and the loop removes each occurrence:
            // "LevelIcon_12" becomes "12".
            for (std::size_t at = icon.find("LevelIcon_"); at != std::string::npos; at = icon.find("LevelIcon_")) {
                icon.erase(at, 10);
            }
            sprite_icon->setSpriteName(icon);
            // Faces keep their picture's own size and sit 18 higher, so this follows the name
            // change; frames are forced to 140 x 140 instead.
            sprite_icon->MakePixelPerfect();
            sprite_icon->transform().setLocalPosition({0.0f, 18.0f, 0.0f});
        } else {
            sprite_icon->setSpriteName(m_Data->Icon);
            sprite_icon->setDimensions(140.0f, 140.0f);
            sprite_icon->transform().setLocalPosition({0.0f, 0.0f, 0.0f});
        }
    }
    if (sprite_lock) {
        // The starting state suits an item that is not owned: off mark visible. An owned item then
        // either shows the on mark, when in use, or hides the mark.
        sprite_lock->setSpriteName("Profile_IconOff");
        sprite_lock->gameObject().setActive(true);
    }
    // Must be set before OnClick_This is called below, which reads it to decide whether the item
    // may be put to use.
    m_Obtain = Owned(m_Data->ID);
    if (go_notMine) {
        go_notMine->setActive(!m_Obtain);
    }
    const SC_UserInfo* account = AccountWithCommon();
    if (m_Obtain && account != nullptr) {
        const int inUse = face ? account->Common->ProfileHeroID : account->Common->ProfileFrameID;
        const bool on = inUse == m_Data->ID;
        if (sprite_lock) {
            sprite_lock->setSpriteName(on ? "Profile_IconOn" : "Profile_IconOff");
            sprite_lock->gameObject().setActive(on);
        }
    }
    // The card in use selects itself. If it is owned, OnClick_This writes the id that is already
    // there, sees no change and does not redraw the screen, which stops the two methods from
    // calling each other without end.
    if (account != nullptr && (m_Data->ID == account->Common->ProfileFrameID || m_Data->ID == account->Common->ProfileHeroID)) {
        OnClick_This();
    }
}

// Puts an owned item to use and selects the card. An item that is not owned is only selected,
// which is how its buy buttons come up.
void ProfileSetCard::OnClick_This()
{
    SC_UserInfo* account = AccountWithCommon();
    if (m_Obtain && account != nullptr && m_Data != nullptr) {
        ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
        // A reference to the frame or face id in the account, so the assignment below changes the
        // account itself.
        int& inUse = m_Data->ItemType == eItem::Frame ? account->Common->ProfileFrameID : account->Common->ProfileHeroID;
        const bool changed = inUse != m_Data->ID;
        inUse = m_Data->ID;
        if (changed) {
            // The redraw makes the cards in use select themselves, faces after frames, so it has
            // to come before the selection code below. After a tap on a new frame the face in use
            // may be selected for a moment, then the tapped frame takes over.
            if (ProfileSetUI* screen = ProfileSetUI::Instance()) {
                screen->Set_UI(false);
            }
        }
        if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
            hud->ReSetPlayerUI(false);
        }
        if (ProfileUI* profile = ProfileUI::Instance()) {
            profile->Set_Profile();
        }
    }
    // A reference to the shared slot. The old card's marker goes off before the slot is
    // overwritten, and tapping the same card twice turns its marker off and on again.
    engine::Ref<ProfileSetCard>& selected = ProfileSetUI::SelectedCard();
    if (selected && selected->go_select) {
        selected->go_select->setActive(false);
    }
    selected = engine::Ref<ProfileSetCard>(this);
    if (go_select) {
        go_select->setActive(true);
    }
    // Runs last because SelectCard takes its card from the slot just filled.
    if (Action_Select) {
        Action_Select();
    }
}

engine::Ref<ProfileSetCard>& ProfileSetUI::SelectedCard()
{
    static WorldStatic<engine::Ref<ProfileSetCard>> selected;
    return selected.get();
}

ProfileSetUI* ProfileSetUI::Instance()
{
    engine::Ref<ProfileSetUI>& ins = instance().get();
    // An empty slot means a new copy of the template. Awake fills the same slot, so an instance
    // created by another route is found here too.
    if (!ins) {
        ins = engine::Ref<ProfileSetUI>(VoUtil::Get_Clone<ProfileSetUI>(TemplatePath));
    }
    return ins.get();
}

void ProfileSetUI::Awake()
{
    instance().get() = engine::Ref<ProfileSetUI>(this);
}

void ProfileSetUI::Set()
{
    gameObject().setActive(true);
    // OnClick_Close removes an action built from the same object and method; the two must match.
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &ProfileSetUI::OnClick_Close));
    Set_UI(true);
}

void ProfileSetUI::OnClick_Close()
{
    gameObject().setActive(false);
    BackKeyManager::Instance()->Remove_BackKeyAction(engine::Action<>(this, &ProfileSetUI::OnClick_Close));
}

// Refreshes every card, the counts and the bonuses. With repos true it also lays out the grids and
// scrolls back to the start.
void ProfileSetUI::Set_UI(bool repos)
{
    const Table_ProfileSet* table = Table_ProfileSet::Instance();
    // Both grids are indexed below, so fewer than two ends the refresh.
    if (table == nullptr || m_Grids.size() < 2) {
        return;
    }
    std::vector<const ProfileSetTableData*> rows[2];
    for (const ProfileSetTableData& row : table->Get_ProfileSetList()) {
        // Anything that is not a frame counts as a face, as in ProfileSetCard::Set_UI. Table order
        // is kept within each list.
        rows[row.ItemType == eItem::Frame ? 0 : 1].push_back(&row);
    }
    std::vector<engine::Ref<ProfileSetCard>>* cards[2] = {&list_frame, &list_face};
    for (int list = 0; list < 2; ++list) {
        for (std::size_t i = 0; i < rows[list].size(); ++i) {
            // Card i shows row i of its list. Cards are made only where missing, so later
            // refreshes reuse the existing ones.
            if (cards[list]->size() <= i && m_Grids[list]) {
                ProfileSetCard* card = VoUtil::Get_Clone<ProfileSetCard>(ProfileSetCard::TemplatePath, &m_Grids[list]->transform());
                if (card == nullptr) {
                    // Leaving the list here keeps the lookup below from reading a card that was
                    // not added.
                    break;
                }
                card->gameObject().setName("Card_" + std::to_string(i));
                cards[list]->emplace_back(card);
            }
            if (ProfileSetCard* card = (*cards[list])[i].get()) {
                card->Set(*rows[list][i], engine::Action<>(this, &ProfileSetUI::SelectCard));
            }
        }
    }
    int frames = 0;
    int faces = 0;
    if (const SC_UserInfo* account = AccountWithCommon()) {
        for (const int id : account->Common->list_ObtainProfile) {
            // An owned id without a table row is not counted, so the count covers only items that
            // the table knows.
            if (const ProfileSetTableData* row = table->Get_ProfileSetData(id)) {
                // The conditional picks the variable itself, so the increment lands in one of the
                // two counters.
                ++(row->ItemType == eItem::Frame ? frames : faces);
            }
        }
    }
    if (labels_framebuff.size() >= 2 && labels_herofacebuff.size() >= 2) {
        SetText(labels_framebuff[0], VoUtil::Format(Table_Localization::GetStringOrMissing("FrameObtain"), frames,
                                                    static_cast<int>(rows[0].size())));
        // The bonus is a fraction and is shown as a percentage: 0.05 is passed on as 5.
        SetText(labels_framebuff[1], VoUtil::Format(Table_Localization::GetStringOrMissing("AttackBuff"),
                                                    VoUtil::GetStringNum(MyValue::Get_ProfileBuff(eItem::Frame, false) * 100.0, true)));
        SetText(labels_herofacebuff[0], VoUtil::Format(Table_Localization::GetStringOrMissing("HerofaceObtain"), faces,
                                                       static_cast<int>(rows[1].size())));
        SetText(labels_herofacebuff[1], VoUtil::Format(Table_Localization::GetStringOrMissing("HPBuff"),
                                                       VoUtil::GetStringNum(MyValue::Get_ProfileBuff(eItem::Heroface, false) * 100.0, true)));
    }
    // Only opening the window does this; a refresh after a tap or purchase leaves the scroll
    // position alone. The grid is laid out first so that the scroll view resets over the final
    // card positions.
    if (repos) {
        for (std::size_t i = 0; i < 2; ++i) {
            if (m_Grids[i]) {
                m_Grids[i]->Reposition();
            }
            if (i < m_ScrollViews.size() && m_ScrollViews[i]) {
                m_ScrollViews[i]->ResetPosition();
            }
        }
    }
}

void ProfileSetUI::SelectCard()
{
    const ProfileSetCard* card = SelectedCard().get();
    const ProfileSetTableData* row = card != nullptr ? card->Get_ProfileSetTableData() : nullptr;
    if (row == nullptr) {
        return;
    }
    // Buy charges these stored prices, so they must follow each change of selection.
    m_pricedia = row->PriceDia;
    m_pricevolt = row->PriceVolt;
    // The diamond price decides for both buttons: at 0 neither shows, whatever the volt price.
    const bool show = !card->m_Obtain && row->PriceDia > 0.0;
    const SC_UserInfo* account = AccountWithCommon();
    const std::pair<eItem, double> prices[2] = {{eItem::Diamond, m_pricedia}, {eItem::Volt, m_pricevolt}};
    for (std::size_t i = 0; i < 2 && i < sprites_button.size(); ++i) {
        engine::ui::Sprite* button = sprites_button[i].get();
        if (button == nullptr) {
            continue;
        }
        button->gameObject().setActive(show);
        if (!show) {
            continue;
        }
        if (i < labels_price.size()) {
            SetText(labels_price[i], VoUtil::GetStringNum(prices[i].second, true));
        }
        // Too little money only changes the picture. The button can still be clicked, and Buy
        // checks the balance again.
        const bool enough = account != nullptr && account->Enough_Money(prices[i].first, prices[i].second);
        button->setSpriteName(enough ? "Inven_Button" : "Inven_ButtonOff");
    }
}

void ProfileSetUI::OnClick_DiaBuy()
{
    Buy(eItem::Diamond);
}

void ProfileSetUI::OnClick_VoltBuy()
{
    Buy(eItem::Volt);
}

// Buys the selected item with one currency. Every condition is checked before anything changes,
// and ownership is read from the account, not from the card's m_Obtain, so an item already owned
// is not charged twice.
void ProfileSetUI::Buy(eItem currency)
{
    SC_UserInfo* account = AccountWithCommon();
    const ProfileSetCard* card = SelectedCard().get();
    const ProfileSetTableData* row = card != nullptr ? card->Get_ProfileSetTableData() : nullptr;
    const double price = currency == eItem::Diamond ? m_pricedia : m_pricevolt;
    if (account == nullptr || row == nullptr || !account->Enough_Money(currency, price) || Owned(row->ID)) {
        return;
    }
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Add_QuestCount(row->ItemType == eItem::Frame ? ePurpose::Tutorial25 : ePurpose::Tutorial26, 1);
    }
    ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
    account->Common->list_ObtainProfile.push_back(row->ID);
    account->Sub_Money(currency, price);
    // The redraw lifts the cover from the new item, and the cards in use select themselves again.
    // SelectCard then updates the buy buttons for whichever card is selected after that.
    Set_UI(false);
    SelectCard();
}
