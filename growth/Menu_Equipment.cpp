/*
 * Builds and runs a page that lists one kind of equipment and lets the player select, equip and
 * enchant an item. BuildPage creates the named widgets, Awake finds them by the same names, and
 * Set fills the cards from the account and ends in Set_UI, which redraws the panel of the selected
 * item. A card reports back through SelectCard or EquipCard; an enchant changes the account first
 * and then redraws. The flag m_bSymbol picks the account map, selected id, currency and table, and
 * NeedStone carries the cost from a redraw to the next enchant.
 */
#include "growth/Menu_Equipment.h"

#include <algorithm>

#include "account/SC_Equipment.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/PcSymbolData.h"
#include "data/PcWeaponData.h"
#include "data/Table_Localization.h"
#include "data/Table_PcSymbol.h"
#include "data/Table_PcWeapon.h"
#include "data/VoUtil_Data.h"
#include "engine/ui/EventListener.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/ToastManager.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"
#include "growth/WeaponCard.h"
#include "growth/WeaponComposite.h"

namespace {

void Toast(const std::string& text)
{
    if (ToastManager* toast = ToastManager::Instance()) {
        toast->Set_Toast(text);
    }
}

// Returns a borrowed pointer, null without a server or without user info. Callers fetch it anew
// instead of keeping it, and test it for null.
SC_UserInfo* Account()
{
    ServerInfo* server = ServerInfo::Instance();
    return server != nullptr ? server->m_UserInfo.get() : nullptr;
}

// Green while the balance covers the cost, red otherwise.
const engine::Color kEnough{0.2f, 0.9f, 0.3f, 1.0f};
const engine::Color kShort{1.0f, 0.2f, 0.2f, 1.0f};

}  // namespace

// Lays the widgets out around the root's centre. Awake looks them up by the names given here, so
// renaming one means changing both places.
void Menu_Equipment::BuildPage(engine::SceneObject& root, bool symbol)
{
    // Packed between the top of the menu's frame (y 420 here) and the top of its tabs (y -340): the
    // item's icon beside its two buttons, the stat and bonus rows, and the list of cards, which scrolls.
    constexpr float width = 580.0f;
    constexpr float IconX = -190.0f;
    constexpr float IconY = 262.0f;
    constexpr float RowGap = 24.0f;
    root.addComponent<engine::ui::Widget>().setDimensions(width, 840.0f);
    GrowthParts::AddLabel(root, "Label_Name", {0.0f, 398.0f, 0.0f}, 300.0f);
    GrowthParts::AddLabel(root, "Label_Grade", {-220.0f, 398.0f, 0.0f}, 80.0f);
    GrowthParts::AddLabel(root, "Label_Equip", {220.0f, 398.0f, 0.0f}, 120.0f);
    GrowthParts::AddSprite(root, "", "Sprite_GradeTitle", {-220.0f, 362.0f, 0.0f}, 160.0f, 50.0f);
    GrowthParts::AddLabel(root, "Label_LV", {0.0f, 362.0f, 0.0f}, 120.0f);
    GrowthParts::AddLabel(root, "Label_StoneAmount", {220.0f, 362.0f, 0.0f}, 120.0f);
    GrowthParts::AddSprite(root, "", "IconBG", {IconX, IconY, 0.0f}, 150.0f, 150.0f, 2);
    GrowthParts::AddSprite(root, "", "Icon", {IconX, IconY, 0.0f}, 90.0f, 132.0f, 3);
    if (symbol) {
        engine::SceneObject& back = GrowthParts::AddObject(root, "Backing", {IconX, IconY, 0.0f});
        back.addComponent<engine::ui::SpriteRenderer2D>().setSpriteName("Testweapon_button_icon02");
    }
    GrowthParts::AddObject(root, "Test", {IconX, IconY, 0.0f}).addComponent<engine::ui::SpriteRenderer2D>().setSortingOrder(1);
    GrowthParts::AddObject(root, "EnchantEffect", {IconX, IconY, 0.0f});
    // The two buttons fit between the icon and the right edge: 20 plus or minus 90 spans x -70 to
    // 110, and 205 plus or minus 85 spans 120 to 290, half of the page width.
    GrowthParts::AddButton(root, "Button_Enchant", "weapon_button01", {20.0f, IconY, 0.0f}, 180.0f, 80.0f);
    // The label hangs below the button, so the button has to be created first and under this same
    // name.
    GrowthParts::AddLabel(*GrowthParts::Find(root, "Button_Enchant"), "Label_NeedStone", {}, 160.0f, 5);
    GrowthParts::AddButton(root, "Button_Composite", "weapon_button04_on", {205.0f, IconY, 0.0f}, 170.0f, 80.0f);
    engine::SceneObject& stats = GrowthParts::AddObject(root, "Stats", {0.0f, 165.0f, 0.0f});
    engine::SceneObject& bonus = GrowthParts::AddObject(root, "Bonus", {0.0f, 10.0f, 0.0f});
    // Rows step down by 24 from their parent: six rows take the stats from y 165 to 45 and the
    // bonuses from y 10 to -110. The list below starts at y -140, so more rows or a wider gap need
    // the whole column rearranged.
    for (int i = 0; i < StatRows; ++i) {
        const float y = -RowGap * static_cast<float>(i);
        engine::SceneObject& row = GrowthParts::AddObject(stats, "Stat_" + std::to_string(i), {0.0f, y, 0.0f});
        GrowthParts::AddLabel(row, "Title", {-180.0f, 0.0f, 0.0f}, 200.0f);
        GrowthParts::AddLabel(row, "Value", {20.0f, 0.0f, 0.0f}, 160.0f);
        GrowthParts::AddLabel(row, "Next", {200.0f, 0.0f, 0.0f}, 160.0f);
        engine::SceneObject& line = GrowthParts::AddObject(bonus, "Bonus_" + std::to_string(i), {0.0f, y, 0.0f});
        GrowthParts::AddLabel(line, "Title", {-120.0f, 0.0f, 0.0f}, 320.0f);
        GrowthParts::AddLabel(line, "Value", {180.0f, 0.0f, 0.0f}, 160.0f);
    }
    // Centred at y -240 and 200 high, the list ends at y -340, right at the top of the tabs.
    GrowthParts::AddList(root, "WeaponList", {0.0f, -240.0f, 0.0f}, width, 200.0f, engine::ui::Movement::Vertical, 140.0f,
                         185.0f, 4);
    // Awake fetches this component from the page's own object, so it sits on the root rather than
    // on the button.
    root.addComponent<HoldRepeat>();
}

// Turns the built names into references and hooks up the two buttons. It has to run before Set,
// which needs the grid and the card path stored here.
void Menu_Equipment::Awake()
{
    const engine::SceneObject& root = gameObject();
    label_WeaponName = GrowthParts::Get<engine::ui::Label>(root, "Label_Name");
    label_WeaponGrade = GrowthParts::Get<engine::ui::Label>(root, "Label_Grade");
    label_LV = GrowthParts::Get<engine::ui::Label>(root, "Label_LV");
    label_Equip = GrowthParts::Get<engine::ui::Label>(root, "Label_Equip");
    label_StoneAmount = GrowthParts::Get<engine::ui::Label>(root, "Label_StoneAmount");
    sprite_gradetitle = GrowthParts::Get<engine::ui::Sprite>(root, "Sprite_GradeTitle");
    sprite_WeaponIcon = GrowthParts::Get<engine::ui::Sprite>(root, "Icon");
    sprite_WeaponBG = GrowthParts::Get<engine::ui::Sprite>(root, "IconBG");
    Test = GrowthParts::Get<engine::ui::SpriteRenderer2D>(root, "Test");
    go_EnchantEffect = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "EnchantEffect"));
    goClick = GrowthParts::Get<engine::ui::Sprite>(root, "Button_Enchant");
    label_needstonethisweapon = GrowthParts::Get<engine::ui::Label>(root, "Button_Enchant/Label_NeedStone");
    ScrollView_WeaponList = GrowthParts::Get<engine::ui::ScrollView>(root, "WeaponList");
    Grid_WeaponList = GrowthParts::Get<engine::ui::Grid>(root, "WeaponList/Grid");
    // The three stat lists grow together, and so do the two bonus lists, even where a lookup finds
    // nothing. That keeps one index on one row and lets AddStatRow and AddBonusRow check just the
    // title list's size.
    for (int i = 0; i < StatRows; ++i) {
        const std::string row = "Stats/Stat_" + std::to_string(i);
        labels_equipeffect_title.push_back(GrowthParts::Get<engine::ui::Label>(root, row + "/Title"));
        labels_equipeffect_value.push_back(GrowthParts::Get<engine::ui::Label>(root, row + "/Value"));
        labels_equipeffect_valuenext.push_back(GrowthParts::Get<engine::ui::Label>(root, row + "/Next"));
        const std::string bonus = "Bonus/Bonus_" + std::to_string(i);
        labels_collectioneffect_title.push_back(GrowthParts::Get<engine::ui::Label>(root, bonus + "/Title"));
        labels_collectioneffect_value.push_back(GrowthParts::Get<engine::ui::Label>(root, bonus + "/Value"));
    }
    m_Hold = engine::Ref<HoldRepeat>(getComponent<HoldRepeat>());
    go_WeaponCard = WeaponCard::TemplatePath;
    // Enchant listens for press and release because holding the button repeats the step; the
    // composite button below needs a plain click.
    if (goClick) {
        engine::ui::EventListener::Get(goClick->gameObject())
            .onPress.push_back(engine::Action<engine::SceneObject&, bool>(this, &Menu_Equipment::OnPress_LevelUp));
    }
    if (engine::SceneObject* composite = GrowthParts::Find(root, "Button_Composite")) {
        engine::ui::EventListener::Get(*composite)
            .onClick.push_back(engine::Action<engine::SceneObject&>(this, &Menu_Equipment::OnClick_Composite));
    }
}

OrderedDictionary<std::string, SC_Equipment>* Menu_Equipment::Items() const
{
    SC_UserInfo* account = Account();
    if (account == nullptr) {
        return nullptr;
    }
    return m_bSymbol ? account->Symbols.get() : account->Weapons.get();
}

// Returns a reference to the id kept by WeaponCard, not a copy, so assigning to the result changes
// the selection itself.
std::string& Menu_Equipment::SelectedId() const
{
    return m_bSymbol ? WeaponCard::Selected_SymbolCard() : WeaponCard::Selected_WeaponCard();
}

std::string Menu_Equipment::EquippedId() const
{
    const SC_UserInfo* account = Account();
    if (account == nullptr || !account->Common) {
        return {};
    }
    return m_bSymbol ? account->Common->Equip_Symbol_Seq : account->Common->Equip_Weapon_Seq;
}

double Menu_Equipment::Stones() const
{
    const SC_UserInfo* account = Account();
    if (account == nullptr || !account->Common) {
        return 0.0;
    }
    return m_bSymbol ? account->Common->Money_SymbolStone : account->Common->Money_WeaponStone;
}

double Menu_Equipment::Cost(std::uint64_t level, int stone) const
{
    return m_bSymbol ? WeaponCard::Get_NeedSymbolStone(level, stone, false) : WeaponCard::Get_NeedWeaponStone(level, stone, false);
}

SC_Equipment* Menu_Equipment::Selected() const
{
    auto* items = Items();
    return items != nullptr ? items->Find(SelectedId()) : nullptr;
}

// Flattens the two table types into one Row. The braces fill it by position, so their order must
// follow the fields of Row: swapping two strings, or Stone and CompositeProbability, would still
// compile. On false, `_row` is left as it was.
bool Menu_Equipment::GetRow(bool symbol, const std::string& _id, Row& _row)
{
    if (symbol) {
        const Table_PcSymbol* table = Table_PcSymbol::Instance();
        const PcSymbolData* row = table != nullptr ? table->Get_PcSymbolData(VoUtil::StringToEnum<ePcSymbol>(_id)) : nullptr;
        if (row == nullptr) {
            return false;
        }
        _row = Row{row->Grade, row->ItemIcon, row->Get_SymbolName(), row->NextComposite, row->Pre, row->Stone, row->CompositeProbability};
        return true;
    }
    const Table_PcWeapon* table = Table_PcWeapon::Instance();
    const PcWeaponData* row = table != nullptr ? table->GetPcWeaponData(VoUtil::StringToEnum<ePcWeapon>(_id)) : nullptr;
    if (row == nullptr) {
        return false;
    }
    _row = Row{row->Grade, row->ItemIcon, row->Get_WeaponName(), row->NextComposite, row->Pre, row->Stone, row->CompositeProbability};
    return true;
}

// Set uses this to fill the list and Refresh_WeaponCard to redraw one entry, so a card gets the
// same two callbacks either way.
void Menu_Equipment::SetCard(WeaponCard& card, SC_Equipment* item)
{
    engine::Action<std::string> select(this, &Menu_Equipment::SelectCard);
    engine::Action<std::string> equip(this, &Menu_Equipment::EquipCard);
    if (m_bSymbol) {
        card.Set_Symbol(item, std::move(select), std::move(equip));
    } else {
        card.Set_Weapon(item, std::move(select), std::move(equip));
    }
}

void Menu_Equipment::Set()
{
    GrowthParts::Show(go_EnchantEffect.get(), false);
    // With nothing selected yet, the page opens on the equipped item. A selection made earlier
    // survives the rebuild.
    if (SelectedId().empty()) {
        SelectedId() = EquippedId();
    }
    // Emptied before the early return, so that no id from the previous build stays mapped to a
    // card.
    dic_EquipmentCard.clear();
    auto* items = Items();
    if (items == nullptr || !Grid_WeaponList) {
        return;
    }
    engine::Transform& grid = Grid_WeaponList->transform();
    const bool reuse = grid.childCount() > 0;
    int i = 0;
    for (auto& [id, item] : *items) {
        WeaponCard* card = nullptr;
        // Cards of an earlier build are taken by position and given new contents; clones are added
        // past their end. With 3 cards and 5 items, indexes 0 to 2 are reused and 3 and 4 cloned:
        // after the first clone the child count and i are both 4, so the test fails again.
        if (reuse && i < grid.childCount()) {
            card = grid.getChild(i)->gameObject().getComponent<WeaponCard>();
        } else {
            card = VoUtil::Get_Clone<WeaponCard>(go_WeaponCard, &grid);
        }
        // Counted before the null test, so a child without a WeaponCard uses up its position and
        // the next item goes on to the next child.
        ++i;
        if (card == nullptr) {
            continue;
        }
        // Named by the item, so that each card has its own path.
        card->gameObject().setName(id);
        SetCard(*card, &item);
        dic_EquipmentCard[id] = card;
    }
    // Comes after the loop because the one-time layout has to find the cards in place.
    Grid_and_Scroll_Reset(Grid_WeaponList.get(), ScrollView_WeaponList.get());
    Set_UI();
}

// Updates the card marks first, so they are refreshed even when no item or table row is found. In
// that case the panel keeps its former texts and NeedStone its former value.
void Menu_Equipment::Set_UI()
{
    for (auto& [id, card] : dic_EquipmentCard) {
        card->Set_Equip();
    }
    SC_Equipment* item = Selected();
    Row row;
    if (item == nullptr || !GetRow(item->EquipmentID, row)) {
        return;
    }
    if (sprite_gradetitle) {
        sprite_gradetitle->setSpriteName(WeaponCard::Get_WeaponTitleName_FromGrade(row.Grade));
    }
    if (label_WeaponName) {
        label_WeaponName->setText(row.Name);
    }
    if (label_WeaponGrade) {
        label_WeaponGrade->setText(VoUtil::Get_EquipmentGradeColor(true, row.Grade));
    }
    if (label_LV) {
        label_LV->setText(std::to_string(item->Level));
    }
    if (label_Equip) {
        const bool equipped = item->EquipmentID == EquippedId();
        label_Equip->gameObject().setActive(equipped);
        label_Equip->setText(equipped ? Text("Equiped") : std::string());
    }
    if (Test) {
        Test->setSpriteName(row.ItemIcon);
    }
    if (sprite_WeaponIcon) {
        sprite_WeaponIcon->setSpriteName(row.ItemIcon);
        sprite_WeaponIcon->setColor(WeaponCard::Get_BlackAndWhite_FromHas(*item));
    }
    if (sprite_WeaponBG) {
        sprite_WeaponBG->setSpriteName(WeaponCard::Get_BGEffectName_FromGrade(row.Grade));
    }
    if (goClick) {
        goClick->setSpriteName(item->Obtained ? ButtonOn : ButtonBlack);
    }
    const double stones = Stones();
    if (label_StoneAmount) {
        label_StoneAmount->setText(VoUtil::GetStringNum(stones, true));
    }
    // Kept for OnClick_EnchantCard, which tests and charges this very amount. A change of level or
    // selection therefore has to pass through here before the next enchant.
    NeedStone = Cost(item->Level, row.Stone);
    if (label_needstonethisweapon) {
        // The cap replaces the price: at level 49 of 50 the cost is shown, at 50 the text is MAX.
        label_needstonethisweapon->setText(item->Level < item->MaxLevel ? VoUtil::GetStringNum(NeedStone, true) : "MAX");
        label_needstonethisweapon->setColor(NeedStone <= stones ? kEnough : kShort);
    }
    // Blanks the rows and restarts both counters before Set_StatRows, the step left to the derived
    // page. Otherwise an item with fewer rows than the last one would keep leftover lines, and new
    // rows would be appended after the old.
    Initiate_Value();
    m_StatRow = 0;
    m_BonusRow = 0;
    Set_StatRows(*item);
}

std::string Menu_Equipment::Text(std::string_view key)
{
    return Table_Localization::GetStringOrMissing(key);
}

// Rows fill in call order. With six rows the indexes run from 0 to 5; a seventh call finds index 6
// outside the list and its text is dropped.
void Menu_Equipment::AddStatRow(const std::string& title, const std::string& now, const std::string& next)
{
    if (m_StatRow < labels_equipeffect_title.size()) {
        Set_Value(true, labels_equipeffect_title[m_StatRow].get(), labels_equipeffect_value[m_StatRow].get(),
                  labels_equipeffect_valuenext[m_StatRow].get(), title, now, next);
    }
    ++m_StatRow;
}

// Passes no next-level label, as bonus rows have two columns. The counter it leaves behind is
// where SetBonusTail starts.
void Menu_Equipment::AddBonusRow(const std::string& title, const std::string& value)
{
    if (m_BonusRow < labels_collectioneffect_title.size()) {
        Set_Value(true, labels_collectioneffect_title[m_BonusRow].get(), labels_collectioneffect_value[m_BonusRow].get(),
                  nullptr, title, value, "");
    }
    ++m_BonusRow;
}

// Call it after the last AddBonusRow. It writes titles alone and doesn't advance the counter:
// after three bonus rows the lines land in indexes 3 and 4, and after five the second line falls
// outside the six rows and is dropped.
void Menu_Equipment::SetBonusTail(const std::string& name, const char* what)
{
    auto title = [this](std::size_t i, const std::string& text) {
        if (i < labels_collectioneffect_title.size() && labels_collectioneffect_title[i]) {
            labels_collectioneffect_title[i]->setText(text);
        }
    };
    title(m_BonusRow, name + " 착용 시 모든 동료에게");
    title(m_BonusRow + 1, std::string(what) + "의 [ff0000]100%능력치[ffffff] 적용");
}

void Menu_Equipment::Refresh_WeaponCard(SC_Equipment* _serverData)
{
    if (_serverData == nullptr) {
        return;
    }
    auto found = dic_EquipmentCard.find(_serverData->EquipmentID);
    if (found != dic_EquipmentCard.end()) {
        SetCard(*found->second, _serverData);
    }
}

// The old card has to be looked up before the selected id is overwritten, or its highlight could
// no longer be found. Selecting the same id again turns its card off and back on. An id without a
// card is still stored as the selection.
void Menu_Equipment::SelectCard(std::string _id)
{
    auto previous = dic_EquipmentCard.find(SelectedId());
    if (previous != dic_EquipmentCard.end()) {
        previous->second->Set_UI(false, false);
    }
    SelectedId() = _id;
    auto now = dic_EquipmentCard.find(_id);
    if (now != dic_EquipmentCard.end()) {
        now->second->Set_UI(true, true);
    }
    Set_UI();
}

// Set_UI at the end calls Set_Equip on the mapped cards, so the card that was equipped before is
// visited as well as the new one.
void Menu_Equipment::EquipCommon(const std::string& _id)
{
    ServerSaveBase::Add_ServerSave(Section());
    // The equipped id lives in the Common section.
    ServerSaveBase::Add_ServerSave(eServerSave::a1_Common);
    if (SC_UserInfo* account = Account(); account != nullptr && account->Common) {
        (m_bSymbol ? account->Common->Equip_Symbol_Seq : account->Common->Equip_Weapon_Seq) = _id;
    }
    auto card = dic_EquipmentCard.find(SelectedId());
    if (card != dic_EquipmentCard.end()) {
        card->second->Set_UI(true, false);
    }
    Set_UI();
}

// Runs on press and on release. An item that is missing or not obtained ends a hold in progress
// instead of starting one.
void Menu_Equipment::OnPress_LevelUp(engine::SceneObject& /*_go*/, bool state)
{
    const SC_Equipment* item = Selected();
    if (item == nullptr || !item->Obtained) {
        if (m_Hold) {
            m_Hold->Stop();
        }
        bLevelUpPress = false;
        return;
    }
    // Set before the hold is started, because OnClick_EnchantCard gives up while this flag is
    // false.
    bLevelUpPress = state;
    if (m_Hold) {
        m_Hold->OnPress(state, engine::Action<>(this, &Menu_Equipment::OnClick_EnchantCard));
    }
}

// One call raises the item by at most one level. The checks come before the first change to the
// account, so a refused step costs nothing.
void Menu_Equipment::OnClick_EnchantCard()
{
    // The hold calls this method repeatedly, and Tick decides which of those calls may become a
    // step.
    if (m_Hold && !m_Hold->Tick()) {
        return;
    }
    if (!bLevelUpPress) {
        return;
    }
    SC_Equipment* item = Selected();
    SC_UserInfo* account = Account();
    if (item == nullptr || account == nullptr) {
        return;
    }
    if (item->Level >= item->MaxLevel) {
        Toast(MaxLevelText);
        return;
    }
    // A balance equal to the cost is enough: 30 stones pay for a cost of 30, while 29 end the
    // hold, so the toast isn't repeated as long as the button stays down.
    if (NeedStone > Stones()) {
        Toast(Text(m_bSymbol ? "LackSymbolStone" : "LackWeaponStone"));
        bLevelUpPress = false;
        if (m_Hold) {
            m_Hold->Stop();
            m_Hold->iLvPressCount = 0;
        }
        return;
    }
    ServerSaveBase::Add_ServerSave(Section());
    item->Add_Level(1);
    // NeedStone still holds the price of the level just left, since it isn't recalculated until
    // Set_UI below.
    account->Sub_Money(m_bSymbol ? eItem::SymbolStone : eItem::WeaponStone, NeedStone);
    ServerSaveBase::Add_ServerSave(eServerSave::a6_Mission);
    const ePurpose purpose = m_bSymbol ? ePurpose::UpgradeSymbol : ePurpose::UpgradeWeapon;
    VoUtil::Set_MyDailyMissionServerData(purpose, 1);
    VoUtil::Set_MyAchievementServerData(purpose, 1);
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Add_QuestCount(purpose, 1);
        hud->Add_QuestCount(m_bSymbol ? ePurpose::Tutorial15 : ePurpose::Tutorial14, 1);
    }
    Refresh_WeaponCard(item);
    Set_UI();
    // While a shine is running, further steps of a hold leave it alone, so two routines never
    // drive the same material value. Hiding and showing the effect object again lets it start
    // afresh.
    if (!bEffect) {
        startRoutine(EffectStart());
        GrowthParts::Show(go_EnchantEffect.get(), false);
        GrowthParts::Show(go_EnchantEffect.get(), true);
    }
}

engine::Routine Menu_Equipment::EffectStart()
{
    bEffect = true;
    // Eleven steps from 0.0 to 1.0, with 0.05 seconds after each, make the shine last about 0.55
    // seconds. Counting in whole numbers makes sure the last step is reached without accumulated
    // rounding.
    for (int k = 0; k <= 10; ++k) {
        const float at = static_cast<float>(k) * 0.1f;
        if (Test) {
            Test->setMaterialFloat("_ShineLocation", at);
        }
        if (engine::ui::SpriteRenderer2D* back = ShineBacking()) {
            back->setMaterialFloat("_ShineLocation", at);
        }
        co_await engine::WaitSeconds{0.05f};
    }
    bEffect = false;
    co_await engine::WaitNextFrame{};
}

// The popup opens if either condition holds: an item whose NextComposite is "None" still opens it
// with a cap of 100, and gets the toast at 150.
void Menu_Equipment::OnClick_Composite(engine::SceneObject& /*_go*/)
{
    const SC_Equipment* item = Selected();
    Row row;
    if (item == nullptr || !GetRow(item->EquipmentID, row)) {
        return;
    }
    if (row.NextComposite != "None" || item->MaxLevel < TopMaxLevel) {
        OpenComposite();
        return;
    }
    Toast(NoMoreCapText);
}

// The popup's flag is the reverse of this page's: true stands for weapons.
void Menu_Equipment::OpenComposite()
{
    if (WeaponComposite* popup = WeaponComposite::Instance()) {
        popup->Set(!m_bSymbol);
    }
}
