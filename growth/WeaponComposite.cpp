/*
 * Runs the popup that spends held copies of the selected weapon or symbol in batches of tries,
 * raising its level cap by chance and adding copies of its successor. Two template builders lay
 * out named widgets, which the components look up again by name when they wake. Opening resolves
 * the selected id to the account's item and its successor, then draws both cards and offers as
 * many tries as the copies allow. A composite changes the account items directly, refreshes the
 * page's cards and redraws the popup. A single flag for weapon or symbol decides which map, page,
 * selection and item pointers are used throughout.
 */
#include "growth/WeaponComposite.h"

#include <algorithm>

#include "account/SC_Equipment.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "data/VoUtil_Data.h"
#include "engine/core/World.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRoot.h"
#include "framework/BackKeyManager.h"
#include "framework/Registered.h"
#include "framework/ToastManager.h"
#include "framework/VoUtil.h"
#include "growth/GrowthParts.h"
#include "growth/Menu_Equipment.h"
#include "growth/Menu_Symbol.h"
#include "growth/Menu_Weapon.h"
#include "growth/WeaponCard.h"

namespace {

// Lays out the card for both kinds at once: the weapon icon and the symbol icon with its back
// plate share one position, and CompositeCard::Show later hides the set that does not apply. The
// child names must match those CompositeCard::Awake looks up, or the matching Ref cannot be
// filled.
void buildCard(engine::SceneObject& root)
{
    root.addComponent<engine::ui::Widget>().setDimensions(300.0f, 150.0f);
    GrowthParts::AddSprite(root, "", "BGEffect", {-90.0f, 0.0f, 0.0f}, 130.0f, 130.0f, 2);
    GrowthParts::AddSprite(root, "Testweapon_button_icon02", "SymbolBack", {-90.0f, 0.0f, 0.0f}, 90.0f, 90.0f, 3);
    GrowthParts::AddSprite(root, "", "Icon", {-90.0f, 0.0f, 0.0f}, 77.0f, 113.0f, 4);
    GrowthParts::AddSprite(root, "", "SymbolIcon", {-90.0f, 0.0f, 0.0f}, 52.0f, 52.0f, 4);
    GrowthParts::AddSprite(root, "", "GradeTitle", {60.0f, 50.0f, 0.0f}, 120.0f, 36.0f, 3);
    GrowthParts::AddLabel(root, "Label_Name", {60.0f, 20.0f, 0.0f}, 180.0f);
    GrowthParts::AddLabel(root, "Label_Grade", {130.0f, 50.0f, 0.0f}, 40.0f);
    GrowthParts::AddLabel(root, "Label_Lv", {60.0f, -10.0f, 0.0f}, 180.0f);
    GrowthParts::AddBar(root, "Bar_Amount", {60.0f, -40.0f, 0.0f}, 160.0f, 18.0f);
    GrowthParts::AddLabel(root, "Label_Amount", {60.0f, -40.0f, 0.0f}, 160.0f, 6);
    GrowthParts::AddSprite(root, "Check_Mark", "Equiped", {-140.0f, 60.0f, 0.0f}, 30.0f, 30.0f, 7);
    root.addComponent<CompositeCard>();
}

// A namespace-scope constant, so path and builder are registered at start-up without any explicit
// call.
const engine::TemplateRegistration cardRegistration(CompositeCard::TemplatePath, &buildCard);

// Builds the popup inactive, so it stays hidden until WeaponComposite::Set activates it. Child
// names and the nested path of Label_2 are a contract with WeaponComposite::Awake.
void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::UiRoot>();
    root.addComponent<engine::ui::Panel>().setDepth(80);
    GrowthParts::AddSprite(root, "Black", "Dim", {}, 2000.0f, 3000.0f, 1).setAlpha(0.6f);
    GrowthParts::AddLabel(root, "Label_1", {0.0f, 380.0f, 0.0f}, 300.0f);
    GrowthParts::AddObject(root, "Above", {0.0f, 240.0f, 0.0f});
    GrowthParts::AddObject(root, "Below", {0.0f, 60.0f, 0.0f});
    GrowthParts::AddLabel(root, "Label_NextInfo", {0.0f, -60.0f, 0.0f}, 500.0f);
    GrowthParts::AddLabel(root, "Label_Probability", {0.0f, -110.0f, 0.0f}, 500.0f);
    GrowthParts::AddButton(root, "Button_Min", "weapon_button04", {-220.0f, -180.0f, 0.0f}, 70.0f, 60.0f);
    GrowthParts::AddButton(root, "Button_Minus", "weapon_button04", {-130.0f, -180.0f, 0.0f}, 70.0f, 60.0f);
    GrowthParts::AddLabel(root, "Label_Count", {0.0f, -180.0f, 0.0f}, 120.0f);
    GrowthParts::AddButton(root, "Button_Plus", "weapon_button04", {130.0f, -180.0f, 0.0f}, 70.0f, 60.0f);
    GrowthParts::AddButton(root, "Button_Max", "weapon_button04", {220.0f, -180.0f, 0.0f}, 70.0f, 60.0f);
    GrowthParts::AddButton(root, "Button_Composite", "weapon_button04_on", {0.0f, -270.0f, 0.0f}, 220.0f, 80.0f);
    GrowthParts::AddLabel(*GrowthParts::Find(root, "Button_Composite"), "Label_2", {}, 200.0f, 5);
    // A plain sprite at the same place and size as Button_Composite, not a button: Set_Count shows
    // one or the other, and this one gets no click handler in Awake.
    GrowthParts::AddSprite(root, "weapon_button04", "Button_CompositeOff", {0.0f, -270.0f, 0.0f}, 220.0f, 80.0f, 4);
    GrowthParts::AddButton(root, "Button_Pre", "weapon_button04", {-260.0f, 240.0f, 0.0f}, 60.0f, 80.0f);
    GrowthParts::AddButton(root, "Button_Next", "weapon_button04", {260.0f, 240.0f, 0.0f}, 60.0f, 80.0f);
    GrowthParts::AddButton(root, "Button_Back", "weapon_button04", {260.0f, 380.0f, 0.0f}, 60.0f, 60.0f);
    root.addComponent<WeaponComposite>();
    root.setActive(false);
}

const engine::TemplateRegistration registration(WeaponComposite::TemplatePath, &build);

// Gives the account's own map, not a copy, so changes to items found through it are changes to the
// account. Null before the server or user info exists; callers must test for it.
SC_UserInfo::EquipmentMap* Items(bool weapon)
{
    ServerInfo* server = ServerInfo::Instance();
    if (server == nullptr || !server->m_UserInfo) {
        return nullptr;
    }
    return weapon ? server->m_UserInfo->Weapons.get() : server->m_UserInfo->Symbols.get();
}

// The casts give both branches of the conditional one common base type, since the two page types
// do not convert to each other. The result can be null, and Move and OnClick_Composite both handle
// that.
Menu_Equipment* Page(bool weapon)
{
    return weapon ? static_cast<Menu_Equipment*>(Menu_Weapon::Instance()) : static_cast<Menu_Equipment*>(Menu_Symbol::Instance());
}

void Toast(const std::string& text)
{
    if (ToastManager* toast = ToastManager::Instance()) {
        toast->Set_Toast(text);
    }
}

void SetText(const engine::Ref<engine::ui::Label>& label, const std::string& text)
{
    if (label) {
        label->setText(text);
    }
}

}  // namespace

void CompositeCard::Awake()
{
    const engine::SceneObject& root = gameObject();
    sprite_gradetitle = GrowthParts::Get<engine::ui::Sprite>(root, "GradeTitle");
    sprite_icon = GrowthParts::Get<engine::ui::Sprite>(root, "Icon");
    sprite_bgeffect = GrowthParts::Get<engine::ui::Sprite>(root, "BGEffect");
    sprite_Symbolicon = GrowthParts::Get<engine::ui::Sprite>(root, "SymbolIcon");
    sprite_symbolBack = GrowthParts::Get<engine::ui::Sprite>(root, "SymbolBack");
    label_name = GrowthParts::Get<engine::ui::Label>(root, "Label_Name");
    label_grade = GrowthParts::Get<engine::ui::Label>(root, "Label_Grade");
    label_lv = GrowthParts::Get<engine::ui::Label>(root, "Label_Lv");
    label_amount = GrowthParts::Get<engine::ui::Label>(root, "Label_Amount");
    go_Equiped = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Equiped"));
    pb_amount = GrowthParts::Get<engine::ui::ProgressBar>(root, "Bar_Amount");
}

void CompositeCard::Set_Weapon(const SC_Equipment& _weapon)
{
    Show(_weapon, false);
}

void CompositeCard::Set_Symbol(const SC_Equipment& _symbol)
{
    Show(_symbol, true);
}

// Fills the card in two stages. The choice of icon set needs just the kind, so it comes first;
// everything after the row lookup depends on the data table. An id without a row therefore still
// switches icon sets but leaves the older texts and sprites in place.
void CompositeCard::Show(const SC_Equipment& item, bool symbol)
{
    GrowthParts::Show(sprite_icon ? &sprite_icon->gameObject() : nullptr, !symbol);
    GrowthParts::Show(sprite_Symbolicon ? &sprite_Symbolicon->gameObject() : nullptr, symbol);
    GrowthParts::Show(sprite_symbolBack ? &sprite_symbolBack->gameObject() : nullptr, symbol);
    if (symbol && sprite_symbolBack) {
        sprite_symbolBack->setSpriteName(item.Obtained ? "Testweapon_button_icon02" : "Testweapon_button_icon02_black");
    }
    Menu_Equipment::Row row;
    if (!Menu_Equipment::GetRow(symbol, item.EquipmentID, row)) {
        return;
    }
    if (sprite_gradetitle) {
        sprite_gradetitle->setSpriteName(WeaponCard::Get_WeaponTitleName_FromGrade(row.Grade));
    }
    // Picks the icon of the shown kind, so the name and the obtained tint go to the visible sprite
    // and the hidden one is left alone.
    if (engine::ui::Sprite* icon = symbol ? sprite_Symbolicon.get() : sprite_icon.get()) {
        icon->setSpriteName(row.ItemIcon);
        icon->setColor(WeaponCard::Get_BlackAndWhite_FromHas(item));
    }
    if (sprite_bgeffect) {
        sprite_bgeffect->setSpriteName(WeaponCard::Get_BGEffectName_FromGrade(row.Grade));
    }
    SetText(label_name, row.Name);
    SetText(label_grade, VoUtil::Get_EquipmentGradeColor(true, row.Grade));
    SetText(label_lv, VoUtil::Format("Lv. {0} / {1}", item.Level, item.MaxLevel));
    const int need = WeaponCard::Get_WeaponCompositeAmount(row.NextComposite, row.Grade);
    SetText(label_amount, VoUtil::GetStringNum(item.Amount, true) + "/" + std::to_string(need));
    if (pb_amount) {
        pb_amount->setValue(static_cast<float>(item.Amount / need));
    }
    ServerInfo* server = ServerInfo::Instance();
    const SC_Common* common = server != nullptr && server->m_UserInfo ? server->m_UserInfo->Common.get() : nullptr;
    // Compares ids rather than pointers, against the equipped slot of the item's own kind. Without
    // the Common section nothing counts as equipped.
    const bool equipped =
        common != nullptr && item.EquipmentID == (symbol ? common->Equip_Symbol_Seq : common->Equip_Weapon_Seq);
    GrowthParts::Show(go_Equiped.get(), equipped);
}

// Creates the popup on first use and then returns the registered one. Null is possible when no
// template is registered under the path, so callers must check.
WeaponComposite* WeaponComposite::Instance()
{
    engine::Ref<WeaponComposite>& ins = Registered<WeaponComposite>::ref();
    if (!ins && engine::World::current().resources().findTemplate(TemplatePath) != nullptr) {
        ins = engine::Ref<WeaponComposite>(VoUtil::Get_Clone<WeaponComposite>(TemplatePath));
    }
    return ins.get();
}

// For example, cap 100 gives 100, cap 120 gives 60, cap 145 gives 10 and cap 150 gives 0, which is
// what stops the cap from growing further.
int WeaponComposite::Chance(std::uint64_t cap)
{
    // The cap is limited to 1000 before the signed cast, because a huge unsigned value would turn
    // negative and yield a high chance. At 1000 the result is -1700, which the clamp makes 0.
    const long long chance = 300 - 2 * static_cast<long long>(std::min<std::uint64_t>(cap, 1000));
    return static_cast<int>(std::clamp<long long>(chance, 0, 100));
}

void WeaponComposite::Awake()
{
    engine::SceneObject& root = gameObject();
    label_probability = GrowthParts::Get<engine::ui::Label>(root, "Label_Probability");
    label_count = GrowthParts::Get<engine::ui::Label>(root, "Label_Count");
    label_nextinfo = GrowthParts::Get<engine::ui::Label>(root, "Label_NextInfo");
    label_1 = GrowthParts::Get<engine::ui::Label>(root, "Label_1");
    label_2 = GrowthParts::Get<engine::ui::Label>(root, "Button_Composite/Label_2");
    tf_above = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Above"));
    tf_below = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Below"));
    goOk = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Button_Composite"));
    goNotOk = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Button_CompositeOff"));
    // Pairs each button's name with its handler, so a new button needs one entry here and a child
    // of that name in build.
    const std::pair<const char*, void (WeaponComposite::*)()> buttons[] = {
        {"Button_Min", &WeaponComposite::OnClick_Min},   {"Button_Minus", &WeaponComposite::OnClick_Minus},
        {"Button_Plus", &WeaponComposite::OnClick_Plus}, {"Button_Max", &WeaponComposite::OnClick_Max},
        {"Button_Composite", &WeaponComposite::OnClick_Composite}, {"Button_Pre", &WeaponComposite::OnPre},
        {"Button_Next", &WeaponComposite::Next},         {"Button_Back", &WeaponComposite::OnClick_Back}};
    for (const auto& [path, method] : buttons) {
        if (engine::SceneObject* button = GrowthParts::Find(root, path)) {
            // A structured binding cannot be captured by a lambda before C++20, so the member
            // pointer is copied into a plain variable first.
            auto call = method;
            engine::ui::EventListener::Get(*button).onClick.push_back(
                engine::Action<engine::SceneObject&>([this, call](engine::SceneObject&) { (this->*call)(); }));
        }
    }
}

// Each call adds one back-key action, which OnClick_Back or Move must remove again. The order
// inside matters: the kind, the item pointers and the copies per try must be in place before
// Set_UI, which reads them all.
void WeaponComposite::Set(bool _weapon)
{
    gameObject().setActive(true);
    if (BackKeyManager* keys = BackKeyManager::Instance()) {
        keys->Add_BackKeyAction(engine::Action<>(this, &WeaponComposite::OnClick_Back));
    }
    IsMaxLv = false;
    IsWeapon = _weapon;
    auto* items = Items(_weapon);
    const std::string& id = _weapon ? WeaponCard::Selected_WeaponCard() : WeaponCard::Selected_SymbolCard();
    SC_Equipment* cur = items != nullptr ? items->Find(id) : nullptr;
    SC_Equipment* next = nullptr;
    (_weapon ? Cur_SCWeapon : Cur_SCSymbol) = cur;
    Menu_Equipment::Row row;
    // GetRow takes true for symbols, the reverse of this class's weapon flag, hence the negation.
    // With no such item or row, the successor is cleared so that none from an earlier opening is
    // kept.
    if (cur == nullptr || !Menu_Equipment::GetRow(!_weapon, id, row)) {
        (_weapon ? Next_SCWeapon : Next_SCSymbol) = nullptr;
        return;
    }
    // Taken once at opening; OnClick_Composite uses it to suppress the result toast for an item
    // that was opened already at the top cap.
    IsMaxLv = cur->MaxLevel >= Menu_Equipment::TopMaxLevel;
    NeedCompositeAmount = WeaponCard::Get_WeaponCompositeAmount(row.NextComposite, row.Grade);
    // "None" marks the end of the chain. Tries are still possible there, but they can raise the
    // cap and nothing else, so the texts speak of the cap alone and the successor stays null.
    if (row.NextComposite == "None") {
        SetText(label_1, "만렙 돌파");
        SetText(label_2, "만렙 돌파");
        SetText(label_nextinfo, row.Name + "은 만렙 돌파만 가능합니다.");
    } else {
        SetText(label_1, "합성");
        SetText(label_2, "합성");
        next = items->Find(row.NextComposite);
        CompositeProbability = row.CompositeProbability;
        Menu_Equipment::Row nextRow;
        // Falls back to the raw id when the successor has no row, so the sentence still names
        // something.
        const std::string nextName = Menu_Equipment::GetRow(!_weapon, row.NextComposite, nextRow) ? nextRow.Name : row.NextComposite;
        SetText(label_nextinfo, "합성 시 100%로 [ff0000]" + nextName + "[ffffff] 획득 가능합니다.");
    }
    (_weapon ? Next_SCWeapon : Next_SCSymbol) = next;
    // The cards are cloned once and reused by later openings, which just refill them.
    if (!cc_above && tf_above) {
        cc_above = engine::Ref<CompositeCard>(VoUtil::Get_Clone<CompositeCard>(go_CompositeCard, &tf_above->transform()));
    }
    if (!cc_below && tf_below) {
        cc_below = engine::Ref<CompositeCard>(VoUtil::Get_Clone<CompositeCard>(go_CompositeCard, &tf_below->transform()));
    }
    Set_UI();
    // Set_UI leaves the count at 0, so the full count is chosen after it. The popup thus opens
    // with the maximum number of tries preselected.
    CompositeCount = MaxCount;
    Set_Count();
}

// Redraws everything from the current item and is used both on opening and after a composite. It
// recomputes MaxCount and resets the chosen count to 0, so a caller wanting another count must set
// it afterwards.
void WeaponComposite::Set_UI()
{
    SC_Equipment* cur = Cur();
    if (cur == nullptr) {
        return;
    }
    SC_Equipment* next = NextItem();
    if (cc_above) {
        IsWeapon ? cc_above->Set_Weapon(*cur) : cc_above->Set_Symbol(*cur);
    }
    if (tf_above) {
        // With no successor the lower card is hidden and the upper one moves to y 75, nearer the
        // middle; otherwise it sits at 240, above the lower card at 60.
        tf_above->transform().setLocalPosition({0.0f, next == nullptr ? 75.0f : 240.0f, 0.0f});
    }
    GrowthParts::Show(tf_below.get(), next != nullptr);
    if (next != nullptr && cc_below) {
        IsWeapon ? cc_below->Set_Weapon(*next) : cc_below->Set_Symbol(*next);
    }
    // Whole tries only: 12 copies at 5 per try give 2, and the remaining 2 copies stay unused.
    MaxCount = static_cast<int>(cur->Amount / NeedCompositeAmount);
    Menu_Equipment::Row row;
    Menu_Equipment::GetRow(!IsWeapon, cur->EquipmentID, row);
    const std::uint64_t m = cur->MaxLevel;
    if (m >= Menu_Equipment::TopMaxLevel) {
        SetText(label_probability, Menu_Equipment::NoMoreCapText);
    } else {
        // The cast makes the subtraction signed, as the cap is unsigned. A cap of 120 shows 60
        // percent and a new cap of 125.
        const long long percent = 300 - 2 * static_cast<long long>(m);
        SetText(label_probability, IsWeapon ? VoUtil::Format("합성 시 {0}의 만렙이\n{1}%로 {2}됩니다", row.Name, percent, m + 5)
                                            : VoUtil::Format("합성 시 {0}의 만렙이 {1}%로 {2}에서 {3}됩니다", row.Name,
                                                             percent, m, m + 5));
    }
    CompositeCount = 0;
    Set_Count();
}

// The single place that brings the label and the two composite buttons in line with
// CompositeCount; call it after every change of the count.
void WeaponComposite::Set_Count()
{
    SetText(label_count, std::to_string(CompositeCount));
    GrowthParts::Show(goOk.get(), CompositeCount > 0);
    GrowthParts::Show(goNotOk.get(), CompositeCount <= 0);
}

void WeaponComposite::OnClick_Max()
{
    CompositeCount = MaxCount;
    Set_Count();
}

void WeaponComposite::OnClick_Min()
{
    CompositeCount = 0;
    Set_Count();
}

void WeaponComposite::OnClick_Minus()
{
    // The upper bound is kept at 0 or more because std::clamp is undefined when its high limit
    // lies below its low one.
    CompositeCount = std::clamp(CompositeCount - 1, 0, std::max(MaxCount, 0));
    Set_Count();
}

void WeaponComposite::OnClick_Plus()
{
    CompositeCount = std::clamp(CompositeCount + 1, 0, std::max(MaxCount, 0));
    Set_Count();
}

// Rolls all tries first, then applies the totals to the account items, and finally refreshes the
// page and the popup. The copies are spent whether or not the rolls succeed.
void WeaponComposite::OnClick_Composite()
{
    SC_Equipment* cur = Cur();
    // Kept in a local because Set_UI resets CompositeCount.
    const int n = CompositeCount;
    if (n <= 0 || cur == nullptr) {
        return;
    }
    const std::uint64_t m = cur->MaxLevel;
    std::uint64_t gained = 0;
    for (int i = 0; i < n; ++i) {
        const int roll = VoUtil::RandomRange(1, 99);
        // Each try uses the cap as already raised by earlier successes in the batch. From cap 120
        // the first try has 60 percent; if it succeeds, the second is rolled at cap 125 with 50
        // percent.
        if (roll <= Chance(m + gained)) {
            gained += CapStep;
        }
    }
    ServerSaveBase::Add_ServerSave(IsWeapon ? eServerSave::a3_Weapon : eServerSave::a4_Symbol);
    // The cast comes before the multiplication, so the product is computed in double and cannot
    // overflow int. Three tries at 5 copies take 15.
    cur->Sub_Amount(static_cast<double>(NeedCompositeAmount) * n);
    cur->Add_MaxLevel(gained);
    Menu_Equipment* page = Page(IsWeapon);
    if (page != nullptr) {
        page->Refresh_WeaponCard(cur);
    }
    // The successor gains one copy per try regardless of the rolls and becomes obtained, so its
    // first copy also unlocks it. At a chain's end there is nothing to give.
    if (SC_Equipment* next = NextItem()) {
        next->Add_Amount(n);
        next->Set_Obtained(true);
        if (page != nullptr) {
            page->Refresh_WeaponCard(next);
        }
    }
    // Must follow the amount and cap changes, since it derives MaxCount, the chance text and both
    // cards from them.
    Set_UI();
    if (!IsMaxLv) {
        Toast(gained > 0 ? VoUtil::Format("만렙이 {0}되었습니다.", cur->MaxLevel) : std::string(FailText));
    }
}

// Steps along the chain by changing the page's selection and reopening, because Set finds its item
// through that selection. An empty or "None" neighbour leaves the popup as it is.
void WeaponComposite::Move(bool next)
{
    auto* items = Items(IsWeapon);
    const std::string id = IsWeapon ? WeaponCard::Selected_WeaponCard() : WeaponCard::Selected_SymbolCard();
    Menu_Equipment::Row row;
    if (items == nullptr || items->Find(id) == nullptr || !Menu_Equipment::GetRow(!IsWeapon, id, row)) {
        return;
    }
    const std::string& to = next ? row.NextComposite : row.Pre;
    if (to == "None" || to.empty()) {
        return;
    }
    // With a page present the selection goes through it; without one the stored id is written
    // directly.
    if (Menu_Equipment* page = Page(IsWeapon)) {
        page->SelectCard(to);
    } else if (IsWeapon) {
        WeaponCard::Selected_WeaponCard() = to;
    } else {
        WeaponCard::Selected_SymbolCard() = to;
    }
    if (BackKeyManager* keys = BackKeyManager::Instance()) {
        // Set adds a back-key action again, so the present one is removed first; otherwise they
        // would pile up with each step.
        keys->Del_BackKeyAction(false);
    }
    Set(IsWeapon);
}

void WeaponComposite::Next()
{
    Move(true);
}

void WeaponComposite::OnPre()
{
    Move(false);
}

// Serves both the close button and the back key, and removes the action that Set registered.
void WeaponComposite::OnClick_Back()
{
    gameObject().setActive(false);
    if (BackKeyManager* keys = BackKeyManager::Instance()) {
        keys->Del_BackKeyAction(false);
    }
}
