/*
 * Opens boxes and chests held in the inventory and pays out their contents. OpenInvenUsePopup
 * stores the entry, its item row and the source card, and the buttons work on those. Box buttons
 * go through OpenBoxes to BuyProcess, which draws from a weighted pool, grants the items and
 * starts a chain of saves that ends in a result popup. Chest buttons adjust ulCount, and OpenBox
 * turns that many chests into one sum of currency. Both paths take the count off the entry before
 * granting anything. AllOpen and StoneAmount are read again when the last save ends, so they must
 * keep their values until then.
 */
#include "growth/InvenUsePopup.h"

#include <algorithm>

#include "account/ChatManagerBase.h"
#include "account/InGameMenuBase.h"
#include "account/NetworkWait.h"
#include "account/SC_InventoryData.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "data/ItemData.h"
#include "data/MyValue.h"
#include "data/PcSymbolData.h"
#include "data/PcWeaponData.h"
#include "data/PlayerData.h"
#include "data/RelicData.h"
#include "data/Table_Localization.h"
#include "data/Table_PcSymbol.h"
#include "data/Table_PcWeapon.h"
#include "data/Table_Player.h"
#include "data/Table_Relic.h"
#include "data/VoUtil_Data.h"
#include "data/ePurpose.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRoot.h"
#include "framework/BackKeyManager.h"
#include "framework/DontTouch.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"
#include "growth/HeroDrawlotsBase.h"
#include "growth/InvenCard.h"
#include "growth/InvenMgr.h"
#include "growth/ObtainPopup.h"
#include "growth/WeaponCard.h"

namespace {

// Gives the popup its own UiRoot, as it is created without a parent. Awake finds the widgets by
// the names set here.
void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::UiRoot>();
    root.addComponent<engine::ui::Panel>().setDepth(80);
    GrowthParts::AddSprite(root, "Black", "Dim", {}, 2000.0f, 3000.0f, 1).setAlpha(0.6f);
    GrowthParts::AddLabel(root, "Label_Name", {0.0f, 260.0f, 0.0f}, 400.0f);
    GrowthParts::AddLabel(root, "Label_Info", {0.0f, 40.0f, 0.0f}, 480.0f);
    GrowthParts::AddLabel(root, "Label_Count", {0.0f, -40.0f, 0.0f}, 200.0f);
    engine::SceneObject& boxes = GrowthParts::AddObject(root, "OpenBox", {0.0f, -140.0f, 0.0f});
    const char* names[] = {"Button_1", "Button_2", "Button_3", "Button_All"};
    for (int i = 0; i < 4; ++i) {
        GrowthParts::AddButton(boxes, names[i], InvenUsePopup::ButtonOn, {-240.0f + 160.0f * static_cast<float>(i), 0.0f, 0.0f},
                               150.0f, 70.0f, 3);
        // The lookup can be dereferenced because the button was added under this very name one
        // statement earlier.
        GrowthParts::AddLabel(*GrowthParts::Find(boxes, names[i]), "Label", {}, 140.0f, 5);
    }
    // Placed at the same spot as the OpenBox row; OpenInvenUsePopup shows the one that suits the
    // item.
    engine::SceneObject& chests = GrowthParts::AddObject(root, "MinMax", {0.0f, -140.0f, 0.0f});
    const char* chestButtons[] = {"Button_Min", "Button_Sub", "Button_Add", "Button_Max"};
    for (int i = 0; i < 4; ++i) {
        GrowthParts::AddButton(chests, chestButtons[i], InvenUsePopup::ButtonOn,
                               {-240.0f + 160.0f * static_cast<float>(i), 0.0f, 0.0f}, 110.0f, 70.0f, 3);
    }
    GrowthParts::AddButton(chests, "Button_Open", "Inven_Button", {0.0f, -100.0f, 0.0f}, 200.0f, 70.0f, 3);
    GrowthParts::AddButton(root, "Button_Close", "Inven_ButtonOff", {250.0f, 300.0f, 0.0f}, 60.0f, 60.0f, 3);
    engine::SceneObject& card = GrowthParts::AddObject(root, "Card", {0.0f, 160.0f, 0.0f});
    card.setActive(false);
    root.addComponent<InvenUsePopup>();
    root.setActive(false);
}

const engine::TemplateRegistration registration(InvenUsePopup::TemplatePath, &build);

// For boxes, ItemMin and ItemMax are the lowest and highest grade, both included: 2 and 4 give
// grades 2, 3 and 4. A minimum above the maximum gives an empty list. For chests the same two
// fields bound the amount paid, see OpenBox.
std::vector<eWeaponGrade> Grades(const ItemData& row)
{
    std::vector<eWeaponGrade> grades;
    for (int g = row.ItemMin; g <= row.ItemMax; ++g) {
        grades.push_back(static_cast<eWeaponGrade>(g));
    }
    return grades;
}

enum class BoxKind { Weapon, Symbol, Relic, Hero, Chest };

// Tests only upper bounds in rising order, so each range starts right after the one before: 29 is
// still a weapon box, 30 a symbol box, and 53 and above are chests. The hero range, 46 to 52, is
// repeated in OpenInvenUsePopup for bHero and must stay in step with this one.
BoxKind KindOf(eItem item)
{
    const int k = static_cast<int>(item);
    return k <= 29 ? BoxKind::Weapon : k <= 38 ? BoxKind::Symbol : k <= 45 ? BoxKind::Relic : k <= 52 ? BoxKind::Hero : BoxKind::Chest;
}

// Ties a button to a method of the popup. The handler keeps a reference to the popup, which holds
// because the buttons sit below the popup's own object. A path that isn't found is skipped
// silently.
void Click(engine::SceneObject& root, const char* path, InvenUsePopup& popup, void (InvenUsePopup::*method)())
{
    if (engine::SceneObject* button = GrowthParts::Find(root, path)) {
        engine::ui::EventListener::Get(*button).onClick.push_back(
            engine::Action<engine::SceneObject&>([&popup, method](engine::SceneObject&) { (popup.*method)(); }));
    }
}

void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text)
{
    if (label) {
        label->setText(text);
    }
}

// The sprite name itself is the button's enabled state; there is no separate flag. A missing
// sprite counts as enabled, which leaves the decision to the count check in OpenBoxes.
bool Off(const engine::Ref<engine::ui::Sprite>& sprite)
{
    return sprite && sprite->spriteName() == InvenUsePopup::ButtonOff;
}

}  // namespace

InvenUsePopup* InvenUsePopup::Instance()
{
    // This is a reference to the registered slot, so the assignment below registers the new popup.
    // The template is looked up first, and without it the result is null, which callers must test
    // for.
    engine::Ref<InvenUsePopup>& ins = Registered<InvenUsePopup>::ref();
    if (!ins && engine::World::current().resources().findTemplate(TemplatePath) != nullptr) {
        ins = engine::Ref<InvenUsePopup>(VoUtil::Get_Clone<InvenUsePopup>(TemplatePath));
    }
    return ins.get();
}

void InvenUsePopup::Awake()
{
    engine::SceneObject& root = gameObject();
    goMinMax = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "MinMax"));
    goOpenBox = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "OpenBox"));
    labelOpenCount = GrowthParts::Get<engine::ui::Label>(root, "Label_Count");
    lable1 = GrowthParts::Get<engine::ui::Label>(root, "OpenBox/Button_1/Label");
    lable2 = GrowthParts::Get<engine::ui::Label>(root, "OpenBox/Button_2/Label");
    lable3 = GrowthParts::Get<engine::ui::Label>(root, "OpenBox/Button_3/Label");
    labelInfo = GrowthParts::Get<engine::ui::Label>(root, "Label_Info");
    labelName = GrowthParts::Get<engine::ui::Label>(root, "Label_Name");
    sprite1 = GrowthParts::Get<engine::ui::Sprite>(root, "OpenBox/Button_1");
    sprite2 = GrowthParts::Get<engine::ui::Sprite>(root, "OpenBox/Button_2");
    sprite3 = GrowthParts::Get<engine::ui::Sprite>(root, "OpenBox/Button_3");
    sprite4 = GrowthParts::Get<engine::ui::Sprite>(root, "OpenBox/Button_All");
    Click(root, "OpenBox/Button_1", *this, &InvenUsePopup::Click1);
    Click(root, "OpenBox/Button_2", *this, &InvenUsePopup::Click2);
    Click(root, "OpenBox/Button_3", *this, &InvenUsePopup::Click3);
    Click(root, "OpenBox/Button_All", *this, &InvenUsePopup::Click4);
    Click(root, "MinMax/Button_Min", *this, &InvenUsePopup::ClickMin);
    Click(root, "MinMax/Button_Max", *this, &InvenUsePopup::ClickMax);
    Click(root, "MinMax/Button_Add", *this, &InvenUsePopup::ClickAdd);
    Click(root, "MinMax/Button_Sub", *this, &InvenUsePopup::ClickSub);
    Click(root, "MinMax/Button_Open", *this, &InvenUsePopup::OpenBox);
    Click(root, "Button_Close", *this, &InvenUsePopup::OnClick_Close);
    // The popup shows the item with an ordinary inventory card, cloned under the Card object.
    if (engine::SceneObject* place = GrowthParts::Find(root, "Card")) {
        if (engine::SceneObject* card = VoUtil::Get_Clone(InvenCard::TemplatePath, &place->transform())) {
            invenCard = engine::Ref<InvenCard>(card->getComponent<InvenCard>());
        }
    }
}

// Shows the popup and adds its back-key action before checking the arguments, so that after the
// early return OnClick_Close still finds an entry to remove.
void InvenUsePopup::OpenInvenUsePopup(SC_InventoryData* _data, const ItemData* _cardData, InvenCard* _card)
{
    gameObject().setActive(true);
    if (BackKeyManager* keys = BackKeyManager::Instance()) {
        keys->Add_BackKeyAction(engine::Action<>(this, &InvenUsePopup::OnClick_Close));
    }
    SData = _data;
    cardData = _cardData;
    // Kept so that OnClick_Close can redraw the card on the page with the count left after
    // opening.
    m_Card = engine::Ref<InvenCard>(_card);
    if (SData == nullptr || cardData == nullptr) {
        return;
    }
    if (invenCard) {
        // The false makes this copy ignore taps; otherwise tapping it would open the popup again
        // from within itself.
        invenCard->SetInvenCard(SData, cardData, false);
    }
    // Box rows hold small grade numbers in ItemMax while chest rows hold amounts, so its size
    // decides between the chest controls and the box buttons.
    GrowthParts::Show(goMinMax.get(), cardData->ItemMax > 10);
    GrowthParts::Show(goOpenBox.get(), cardData->ItemMax < 10);
    // A chest selection starts at everything held, the same as after ClickMax.
    ulCount = SData->count;
    ShowCount();
    const int kind = static_cast<int>(cardData->ItemType);
    // Must be set before Counts is called below, since it selects between the hero steps and the
    // normal ones.
    bHero = kind >= 46 && kind <= 52;
    const auto& c = Counts();
    SetText(lable1, std::to_string(c[0]));
    SetText(lable2, std::to_string(c[1]));
    SetText(lable3, std::to_string(c[2]));
    SetText(labelInfo, Table_Localization::GetStringOrMissing(cardData->ItemDescription));
    SetText(labelName, Table_Localization::GetStringOrMissing(cardData->ItemName));
    // A step larger than the held count is greyed. With 7 hero boxes the steps are 1, 5 and 10, so
    // the second button stays on and the third goes off.
    const std::uint64_t count = SData->count;
    if (sprite2) {
        sprite2->setSpriteName(count < static_cast<std::uint64_t>(c[1]) ? ButtonOff : ButtonOn);
    }
    if (sprite3) {
        sprite3->setSpriteName(count < static_cast<std::uint64_t>(c[2]) ? ButtonOff : ButtonOn);
    }
    if (sprite4) {
        sprite4->setSpriteName(count != 0 ? ButtonOn : ButtonOff);
    }
}

void InvenUsePopup::ShowCount()
{
    SetText(labelOpenCount, VoUtil::GetStringNum(static_cast<double>(ulCount), true));
}

// Common end of the four box buttons. The count is tested for being positive before it is cast to
// unsigned, where a negative number would become huge. The boxes are taken off first, and
// BuyProcess gives them back if there is nothing to draw. Closing comes last, so the card is
// redrawn with the final count.
void InvenUsePopup::OpenBoxes(int count, bool all)
{
    if (SData == nullptr || count <= 0 || SData->count < static_cast<std::uint64_t>(count)) {
        return;
    }
    // Not used here: SaveChain reads it after the last save to choose the result popup.
    AllOpen = all;
    SData->count -= static_cast<std::uint64_t>(count);
    selectCount = count;
    BuyProcess();
    OnClick_Close();
}

void InvenUsePopup::Click1()
{
    if (!Off(sprite1)) {
        OpenBoxes(Counts()[0], false);
    }
}

// Asks for 5 hero boxes or 10 of another kind, as Counts decides.
void InvenUsePopup::Click2()
{
    if (!Off(sprite2)) {
        OpenBoxes(Counts()[1], false);
    }
}

void InvenUsePopup::Click3()
{
    if (!Off(sprite3)) {
        OpenBoxes(Counts()[2], false);
    }
}

void InvenUsePopup::Click4()
{
    if (!Off(sprite4) && SData != nullptr) {
        // The minimum is taken in 64 bits before the cast to int, so a very large count can't
        // overflow: 40 held boxes open 16, 7 open 7. A count of 0 is refused by OpenBoxes.
        OpenBoxes(static_cast<int>(std::min<std::uint64_t>(SData->count, OpenAllLimit)), true);
    }
}

void InvenUsePopup::ClickMin()
{
    ulCount = 1;
    ShowCount();
}

// Without an entry the selection becomes 0, which OpenBox refuses.
void InvenUsePopup::ClickMax()
{
    ulCount = SData != nullptr ? SData->count : 0;
    ShowCount();
}

void InvenUsePopup::ClickAdd()
{
    if (SData != nullptr && ulCount < SData->count) {
        ++ulCount;
    }
    ShowCount();
}

// Stops at 1. ulCount is unsigned, so going below 0 would wrap to a huge number; a selection of 0
// simply stays 0.
void InvenUsePopup::ClickSub()
{
    if (ulCount > 1) {
        --ulCount;
    }
    ShowCount();
}

// Opens chests without the draw pool or the save chain of the boxes: the sum is paid straight into
// the account. The selection is checked against the held count again here, because the subtraction
// below is unsigned and would wrap.
void InvenUsePopup::OpenBox()
{
    SC_UserInfo* account = ServerInfo::Account();
    if (SData == nullptr || cardData == nullptr || account == nullptr || ulCount == 0 || ulCount > SData->count) {
        return;
    }
    SData->count -= ulCount;
    // Every chest rolls its own amount and the rolls are added up: three chests of 100 to 200 pay
    // between 300 and 600 together.
    double total = 0.0;
    for (std::uint64_t i = 0; i < ulCount; ++i) {
        total += VoUtil::RandomRange(cardData->ItemMin, cardData->ItemMax);
    }
    const int kind = static_cast<int>(cardData->ItemType);
    // Chest kinds come in threes from 53 on: 53 to 55 pay weapon stones, 56 to 58 symbol stones,
    // 59 to 61 hero stones, 62 to 64 gold, and those above volts. Kind 57 fails the first test,
    // passes the second and pays symbol stones.
    const eItem currency = kind <= 55   ? eItem::WeaponStone
                           : kind <= 58 ? eItem::SymbolStone
                           : kind <= 61 ? eItem::HeroStone
                           : kind <= 64 ? eItem::Gold
                                        : eItem::Volt;
    // Only weapon stone chests count for this quest, and one opening counts once however many
    // chests it opens.
    if (kind <= 55) {
        if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
            hud->Add_QuestCount(ePurpose::Tutorial13, 1);
        }
    }
    account->Add_Money(currency, total);
    // Closed before the obtained popup opens: closing drops the newest back-key entry, which must stay the popup's.
    OnClick_Close();
    if (ObtainPopup* popup = ObtainPopup::Instance()) {
        popup->Set(std::vector<ObtainItem>{{currency, "0", total}}, engine::Action<>());
    }
}

// Expects OpenBoxes to have set selectCount and already taken that many boxes off the entry. It
// runs in three stages: build the pool for the box's kind, draw from it selectCount times while
// granting each result, then credit stones and counters and start the saves.
void InvenUsePopup::BuyProcess()
{
    SC_UserInfo* account = ServerInfo::Account();
    if (cardData == nullptr || account == nullptr) {
        return;
    }
    // Starts from zero, as the popup is kept between openings and the stones of the previous one
    // would otherwise be paid again.
    StoneAmount = 0.0;
    if (DontTouch* blocker = DontTouch::Instance()) {
        blocker->Set(true);
    }
    const std::vector<eWeaponGrade> grades = Grades(*cardData);
    const BoxKind kind = KindOf(cardData->ItemType);
    // The pool: each row of the box's grades as often as its weight; rows the account lacks are left out.
    std::vector<std::string> names;
    std::vector<HeroInfo> heroes;
    // Skipping such rows is more than tidiness: the draw below dereferences the account's entry
    // for a picked name without a test, which holds only because every name in the pool was found
    // here.
    auto missing = [](const std::string& id) { VoUtil::LogError("Box pool: no account entry for {0}", id); };
    if (kind == BoxKind::Weapon) {
        if (const Table_PcWeapon* table = Table_PcWeapon::Instance()) {
            for (const auto& [id, row] : table->Get_dic_PcWeaponData(grades)) {
                const std::string name(EnumToName(id).value_or(""));
                if (!account->Weapons || !account->Weapons->ContainsKey(name)) {
                    missing(name);
                    continue;
                }
                // A weight of 3 adds the name three times, so against a row of weight 1 it is
                // drawn three times out of four. The clamp to 0 matters because a negative weight
                // cast to size_t would ask for an enormous number of copies.
                names.insert(names.end(), static_cast<std::size_t>(std::max(row->Drawlots, 0)), name);
            }
        }
    } else if (kind == BoxKind::Symbol) {
        if (const Table_PcSymbol* table = Table_PcSymbol::Instance()) {
            for (const auto& [id, row] : table->Get_PcSymbolDatas(grades)) {
                const std::string name(EnumToName(id).value_or(""));
                if (!account->Symbols || !account->Symbols->ContainsKey(name)) {
                    missing(name);
                    continue;
                }
                names.insert(names.end(), static_cast<std::size_t>(std::max(row->Drawlots, 0)), name);
            }
        }
    } else if (kind == BoxKind::Relic) {
        if (const Table_Relic* table = Table_Relic::Instance()) {
            for (const RelicData* row : table->Get_RelicDataList(grades)) {
                if (!account->Relics || !account->Relics->ContainsKey(row->RelicName)) {
                    missing(row->RelicName);
                    continue;
                }
                names.insert(names.end(), static_cast<std::size_t>(std::max(row->Drawlots, 0)), row->RelicName);
            }
        }
    } else if (kind == BoxKind::Hero) {
        // Counts one per opening, not one per box.
        if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
            hud->Add_QuestCount(ePurpose::Tutorial12, 1);
        }
        if (const Table_Player* table = Table_Player::Instance()) {
            for (const PlayerData* row : table->Get_list_PlayerData(grades)) {
                // Heroes are kept as a list and not by name, so each row is searched for by its
                // card index.
                const bool held = account->PC && std::any_of(account->PC->begin(), account->PC->end(),
                                                              [row](const SC_PC& pc) { return pc.CardIndex == row->Player; });
                if (!held) {
                    missing(row->Prefap);
                    continue;
                }
                // Both values are needed later: the ID names the hero in the result list and the
                // chat, and the index finds it in the account.
                heroes.insert(heroes.end(), static_cast<std::size_t>(std::max(row->Drawlots, 0)), HeroInfo{row->Prefap, row->Player});
            }
        }
    }
    const std::size_t poolSize = kind == BoxKind::Hero ? heroes.size() : names.size();
    if (poolSize == 0 || kind == BoxKind::Chest) {
        // Nothing to draw: the boxes go back and nothing shows.
        if (SData != nullptr) {
            // Returns what OpenBoxes took. OnClick_Close runs after this and redraws the card with
            // the restored count.
            SData->count += static_cast<std::uint64_t>(selectCount);
        }
        if (DontTouch* blocker = DontTouch::Instance()) {
            blocker->Set(false);
        }
        return;
    }
    ChatManagerBase* chat = ChatManagerBase::Current();
    std::vector<ObtainItem> list;
    // Picks don't shrink the pool, so one opening can draw the same item several times, and each
    // draw gets its own entry in the result list. The last valid index is poolSize - 1, so a pool
    // of 4 is asked for 0 to 3.
    for (int i = 0; i < selectCount; ++i) {
        const std::size_t pick = static_cast<std::size_t>(VoUtil::RandomRange(0, static_cast<int>(poolSize) - 1));
        if (kind == BoxKind::Weapon || kind == BoxKind::Symbol) {
            const bool weapon = kind == BoxKind::Weapon;
            const std::string& name = names[pick];
            // A reference into the account, so the amount and the obtained flag change the stored
            // item and not a copy.
            SC_Equipment& item = *(weapon ? account->Weapons : account->Symbols)->Find(name);
            list.push_back({weapon ? eItem::Weapon : eItem::Symbol, name, 1.0});
            item.Add_Amount(1.0);
            item.Set_Obtained(true);
            if (chat != nullptr) {
                chat->Add_Item(weapon ? eItem::Weapon : eItem::Symbol, name);
            }
            int stone = 0;
            if (weapon) {
                // The table is used without a null test because a name in the pool can only have
                // come from it. A missing row counts as a stone value of 0.
                const PcWeaponData* row = Table_PcWeapon::Instance()->GetPcWeaponData(VoUtil::StringToEnum<ePcWeapon>(name));
                stone = row != nullptr ? row->Stone : 0;
                MyValue::dic_newWeapon().emplace(VoUtil::StringToEnum<ePcWeapon>(name), true);
            } else {
                const PcSymbolData* row = Table_PcSymbol::Instance()->Get_PcSymbolData(VoUtil::StringToEnum<ePcSymbol>(name));
                stone = row != nullptr ? row->Stone : 0;
                MyValue::dic_newSymbol().emplace(VoUtil::StringToEnum<ePcSymbol>(name), true);
            }
            // Half the pure enchant cost at the item's level, as the draws pay.
            StoneAmount += 0.5 * WeaponCard::Get_NeedSymbolStone(item.Level, stone, true);
        } else if (kind == BoxKind::Relic) {
            const std::string& name = names[pick];
            list.push_back({eItem::Relic, name, 1.0});
            account->Relics->Find(name)->Add_Amount(1);
            if (const RelicData* row = Table_Relic::Instance()->Get_RelicData(VoUtil::StringToEnum<eRelic>(name))) {
                // New relics are recorded by the row's SortType, unlike weapons and symbols, which
                // are recorded by their own enum value.
                MyValue::dic_newRelic().emplace(row->SortType, true);
            }
        } else {
            const HeroInfo& hero = heroes[pick];
            list.push_back({eItem::Hero, hero.ID, 1.0});
            account->Add_PC(hero.CardIndex, 1.0);
            const PlayerData* row = Table_Player::Instance()->Get_PlayerData(hero.CardIndex);
            const int job = row != nullptr ? row->Job : 0;
            // Heroes pay a fixed amount by job: 100 for 2, 200 for 3, 300 for 4 and 50 for
            // anything else, including a missing row. Draws of jobs 3, 1 and 4 add 200 + 50 + 300
            // = 550.
            StoneAmount += job == 2 ? 100.0 : job == 3 ? 200.0 : job == 4 ? 300.0 : 50.0;
            MyValue::dic_newPC().emplace(hero.CardIndex, true);
            if (chat != nullptr) {
                chat->Add_Item(eItem::Hero, hero.ID);
            }
        }
    }
    // A relic box falls through to hero stones here, but the test below keeps that from mattering,
    // as relics pay no stones.
    const eItem stoneKind = kind == BoxKind::Weapon ? eItem::WeaponStone : kind == BoxKind::Symbol ? eItem::SymbolStone : eItem::HeroStone;
    if (kind != BoxKind::Relic) {
        VoUtil::Add_eItem(stoneKind, "", StoneAmount);
    }
    const ePurpose purpose = kind == BoxKind::Weapon   ? ePurpose::SummonWeapon
                             : kind == BoxKind::Symbol ? ePurpose::SummonSymbol
                             : kind == BoxKind::Relic  ? ePurpose::SummonRelic
                                                       : ePurpose::SummonHero;
    // Mission, achievement and quest all advance by the number of boxes opened, under the purpose
    // that matches the box kind.
    VoUtil::Set_MyDailyMissionServerData(purpose, selectCount);
    VoUtil::Set_MyAchievementServerData(purpose, selectCount);
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Add_QuestCount(purpose, selectCount);
    }
    // The section that holds the drawn items; it differs by box kind, while the other sections of
    // the chain are fixed.
    const eServerSave section = kind == BoxKind::Weapon   ? eServerSave::a3_Weapon
                                : kind == BoxKind::Symbol ? eServerSave::a4_Symbol
                                : kind == BoxKind::Relic  ? eServerSave::a5_Relic
                                                          : eServerSave::a2_PC;
    SaveServer_and_ShowUI(section, std::move(list));
    // The badges are refreshed as soon as the chain has been started, since the account in memory
    // already holds the new items.
    if (InGameMenuBase* menu = InGameMenuBase::Current()) {
        menu->Set_Noti();
    }
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Set_SomeNotification();
    }
}

// Common is part of the chain because the stones just credited are kept there.
void InvenUsePopup::SaveServer_and_ShowUI(eServerSave _save, std::vector<ObtainItem> _list)
{
    if (NetworkWait* wait = NetworkWait::Instance()) {
        wait->Open("");
    }
    // The inventory goes first, so that the boxes leave and their contents arrive in the same chain.
    SaveChain({eServerSave::a8_Inventory, eServerSave::a1_Common, _save, eServerSave::a6_Mission}, 0, std::move(_list));
}

// Saves one section per call and passes itself on as the action to run afterwards: with four
// sections, next runs from 0 to 3 for the saves, and the call with 4 closes the overlay and shows
// the result. The sections and the list are captured by value because the action may run after
// this call has returned; the popup itself is captured as a pointer and must still exist then.
void InvenUsePopup::SaveChain(std::vector<eServerSave> saves, std::size_t next, std::vector<ObtainItem> list)
{
    if (next < saves.size()) {
        ServerInfo* server = ServerInfo::Instance();
        const eServerSave section = saves[next];
        server->Set_UserInfo(section, engine::Action<>([this, saves, next, list]() { SaveChain(saves, next + 1, list); }));
        return;
    }
    if (NetworkWait* wait = NetworkWait::Instance()) {
        wait->Close();
    }
    // Open-all lists its items in the plain obtained popup, while the fixed steps go to the draw
    // result screen. Both also receive the stones.
    if (AllOpen) {
        if (ObtainPopup* popup = ObtainPopup::Instance()) {
            popup->Set(list, StoneAmount);
        }
    } else if (HeroDrawlotsBase* result = HeroDrawlotsBase::Instance()) {
        result->Set(list, StoneAmount, eServerSave::None, 0, 0);
    }
}

// Serves the close button and the back key, and is also a step of both opening paths. The stored
// entry and row are kept, not cleared.
void InvenUsePopup::OnClick_Close()
{
    gameObject().setActive(false);
    if (m_Card && SData != nullptr && cardData != nullptr) {
        // The true keeps the page's card tappable, unlike the copy inside the popup.
        m_Card->SetInvenCard(SData, cardData, true);
    }
    // A card whose count has reached 0 no longer shows, so the grid is laid out again to close the
    // gap.
    if (InvenMgr* inven = InvenMgr::Instance(); inven != nullptr && inven->m_uiGrid) {
        inven->m_uiGrid->Reposition();
    }
    if (BackKeyManager* keys = BackKeyManager::Instance()) {
        keys->Del_BackKeyAction(false);
    }
}
