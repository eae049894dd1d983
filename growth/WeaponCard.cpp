/*
 * Builds and runs a gear card that shows either a weapon or a symbol, and holds the formulas for
 * stone costs, composite counts and grade sprite names. Set_Weapon or Set_Symbol stores the
 * account record and two callbacks, finds the table row by the record's id and calls ShowCommon
 * for the parts both kinds share. Which of the two record pointers is set tells the later calls
 * what kind the card holds. Taps change no equipment here: they clear the new-item mark or hand
 * the id to a callback.
 */
#include "growth/WeaponCard.h"

#include <cstdio>

#include "account/InGameMenuBase.h"
#include "account/SC_Equipment.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "data/GearMath.h"
#include "data/MyValue.h"
#include "data/PcSymbolData.h"
#include "data/PcWeaponData.h"
#include "data/RelicStat.h"
#include "data/Table_PcSymbol.h"
#include "data/Table_PcWeapon.h"
#include "engine/core/World.h"
#include "engine/ui/EventListener.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/UIDragScrollView_Ex.h"
#include "framework/VoUtil.h"
#include "framework/WorldStatic.h"
#include "growth/GrowthParts.h"

namespace {

// One selected id per kind, shared by the cards. The accessors return references, so a caller can
// assign the selection through them.
WorldStatic<std::string> selectedWeapon;
WorldStatic<std::string> selectedSymbol;

void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::Widget>().setDimensions(130.0f, 170.0f);
    GrowthParts::AddButton(root, "BG", "weapon_card01", {}, 130.0f, 170.0f, 2);
    GrowthParts::AddSprite(root, "Testweapon_button_icon02", "SymbolPan", {0.0f, 10.0f, 0.0f}, 90.0f, 90.0f, 3);
    GrowthParts::AddSprite(root, "", "Icon", {0.0f, 10.0f, 0.0f}, 77.0f, 113.0f, 4);
    engine::SceneObject& stars = GrowthParts::AddObject(root, "Stars", {-40.0f, 70.0f, 0.0f});
    for (int i = 0; i < WeaponCard::MaxStars; ++i) {
        // Stars sit 20 apart: the third, with i = 2, is at x 40 within the Stars object.
        // ShowCommon switches them by child order, so Stars should hold nothing else.
        GrowthParts::AddSprite(stars, "weapon_star", "Star" + std::to_string(i), {20.0f * static_cast<float>(i), 0.0f, 0.0f},
                               18.0f, 18.0f, 5);
    }
    GrowthParts::AddLabel(root, "Label_Lv", {0.0f, -50.0f, 0.0f}, 120.0f, 6);
    GrowthParts::AddBar(root, "Bar_Amount", {0.0f, -72.0f, 0.0f}, 110.0f, 16.0f);
    GrowthParts::AddLabel(root, "Label_Amount", {0.0f, -72.0f, 0.0f}, 110.0f, 6);
    GrowthParts::AddSprite(root, "Check_Mark", "EnableComposite", {45.0f, 60.0f, 0.0f}, 30.0f, 30.0f, 7);
    GrowthParts::AddSprite(root, "Check_Mark", "Equiped", {-45.0f, 60.0f, 0.0f}, 30.0f, 30.0f, 7);
    GrowthParts::AddSprite(root, "Black", "Black", {}, 130.0f, 170.0f, 8).setAlpha(0.5f);
    GrowthParts::AddSprite(root, "weapon_select", "Select", {}, 136.0f, 176.0f, 9);
    GrowthParts::AddButton(root, "Button_Equip", "weapon_button01", {0.0f, -20.0f, 0.0f}, 110.0f, 40.0f, 10);
    GrowthParts::AddSprite(root, "Noti_Dot", "Noti", {-50.0f, 70.0f, 0.0f}, 28.0f, 28.0f, 11);
    // The drag handler sits on the face that takes the card's touches (a touch reaches only the object
    // it lands on); it starts before the card, which then gives it its lists.
    GrowthParts::Find(root, "BG")->addComponent<UIDragScrollView_Ex>();
    root.addComponent<WeaponCard>();
}

const engine::TemplateRegistration registration(WeaponCard::TemplatePath, &build);

// The sprite name follows the enum's number, padded to two digits: a grade of value 3 gives
// weapon_card03. Renumbering eWeaponGrade would therefore change the pictures.
std::string GradeSprite(const char* prefix, eWeaponGrade grade)
{
    char digits[8];
    std::snprintf(digits, sizeof digits, "%02d", static_cast<int>(grade));
    return std::string(prefix) + digits;
}

// Raises stone to the power 1.1 + 0.011 x (lv - 1): a stone of 10 gives about 12.6 at level 1 and,
// with the exponent at 1.21, about 16.2 at level 11. lv must be 1 or more, because it is unsigned
// and 0 - 1 wraps to a huge number. The exponent is computed in float, and moving it to double
// could shift the costs slightly.
double NeedStone(std::uint64_t lv, int stone, bool pure, eRelic relic)
{
    const float e = static_cast<float>(static_cast<double>(lv - 1)) * 0.011f + 1.1f;
    const double x = static_cast<double>(GearMath::PowF(static_cast<float>(stone), e));
    if (pure) {
        return x;
    }
    const double p = RelicStat::Get_RelicStat(false, relic);
    // Takes p percent off: with x = 200 and p = 10 this is 200 - 20 = 180. The pure cost above
    // leaves the relic out.
    return x + p * x / -100.0;
}

SC_Common* Common()
{
    ServerInfo* server = ServerInfo::Instance();
    return server != nullptr && server->m_UserInfo ? server->m_UserInfo->Common.get() : nullptr;
}

void RedrawBadges()
{
    if (InGameMenuBase* menu = InGameMenuBase::Current()) {
        menu->Set_Noti();
    }
    if (InGameUIMgrBase* hud = InGameUIMgrBase::Current()) {
        hud->Set_SomeNotification();
    }
}

}  // namespace

std::string& WeaponCard::Selected_WeaponCard()
{
    return selectedWeapon.get();
}

std::string& WeaponCard::Selected_SymbolCard()
{
    return selectedSymbol.get();
}

double WeaponCard::Get_NeedWeaponStone(std::uint64_t _lv, int _stone, bool _pure)
{
    return NeedStone(_lv, _stone, _pure, eRelic::Relic_WeaponStone);
}

double WeaponCard::Get_NeedSymbolStone(std::uint64_t _lv, int _stone, bool _pure)
{
    return NeedStone(_lv, _stone, _pure, eRelic::Relic_SymbolStone);
}

// Both parameters are ignored, which is why ShowCommon can pass an empty name and no grade.
// ShowCommon also divides by the result, so it must stay above zero.
int WeaponCard::Get_WeaponCompositeAmount(const std::string& /*_nextcomposite*/, eWeaponGrade /*_grade*/)
{
    return 5;
}

std::string WeaponCard::Get_BGName_FromGrade(eWeaponGrade _grade)
{
    return GradeSprite("weapon_card", _grade);
}

std::string WeaponCard::Get_BGEffectName_FromGrade(eWeaponGrade _grade)
{
    return GradeSprite("weapon_eff", _grade);
}

std::string WeaponCard::Get_WeaponTitleName_FromGrade(eWeaponGrade _grade)
{
    return GradeSprite("weapon_c", _grade);
}

engine::Color WeaponCard::Get_BlackAndWhite_FromHas(const SC_Equipment& _item)
{
    return _item.Obtained ? engine::Color::white() : engine::Color::black();
}

void WeaponCard::Awake()
{
    const engine::SceneObject& root = gameObject();
    sprite_bg = GrowthParts::Get<engine::ui::Sprite>(root, "BG");
    if (sprite_bg) {
        m_UIDragScrollView_Ex = engine::Ref<UIDragScrollView_Ex>(sprite_bg->gameObject().getComponent<UIDragScrollView_Ex>());
    }
    sprite_icon = GrowthParts::Get<engine::ui::Sprite>(root, "Icon");
    tf_star = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Stars"));
    label_lv = GrowthParts::Get<engine::ui::Label>(root, "Label_Lv");
    label_amount = GrowthParts::Get<engine::ui::Label>(root, "Label_Amount");
    pb_amount = GrowthParts::Get<engine::ui::ProgressBar>(root, "Bar_Amount");
    go_Select = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Select"));
    go_Equip = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Button_Equip"));
    go_Equiped = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Equiped"));
    go_EnableComposite = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "EnableComposite"));
    go_symbolpan = GrowthParts::Get<engine::ui::Sprite>(root, "SymbolPan");
    go_black = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Black"));
    go_noti = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Noti"));
    if (sprite_bg) {
        engine::ui::EventListener::Get(sprite_bg->gameObject())
            .onClick.push_back(engine::Action<engine::SceneObject&>([this](engine::SceneObject&) { OnClick_WeaponCard(); }));
    }
    if (go_Equip) {
        engine::ui::EventListener::Get(*go_Equip)
            .onClick.push_back(engine::Action<engine::SceneObject&>([this](engine::SceneObject&) { OnClick_Equip(); }));
    }
}

// Item() is dereferenced without a test, so the record must already be stored; both setters return
// on a null record before they get here.
void WeaponCard::ShowCommon(const std::string& icon, int stars, float iconWidth, float iconHeight, bool selected)
{
    const SC_Equipment& item = *Item();
    if (sprite_icon) {
        sprite_icon->setSpriteName(icon);
        sprite_icon->setColor(Get_BlackAndWhite_FromHas(item));
        sprite_icon->setDimensions(iconWidth, iconHeight);
    }
    if (tf_star) {
        engine::Transform& stars_ = tf_star->transform();
        for (int i = 0; i < stars_.childCount(); ++i) {
            // With stars = 3, children 0 to 2 show and the others hide, which also clears stars
            // left from an earlier binding.
            stars_.getChild(i)->gameObject().setActive(i < stars);
        }
    }
    if (label_lv) {
        label_lv->setText(VoUtil::Format("Lv.{0}/{1}", item.Level, item.MaxLevel));
    }
    const int need = Get_WeaponCompositeAmount("", eWeaponGrade::None);
    if (label_amount) {
        label_amount->setText(VoUtil::GetStringNum(item.Amount, true) + "/" + std::to_string(need));
    }
    // The fill drives both the bar and the composite mark: 4 copies of 5 stay below 1 and leave
    // the mark off, while 5 reach 1.0 and show it.
    const double fill = item.Amount / need;
    if (pb_amount) {
        pb_amount->setValue(static_cast<float>(fill));
    }
    GrowthParts::Show(go_EnableComposite.get(), fill >= 1.0);
    Set_UI(selected, false);
}

// Setting one record pointer and clearing the other fixes the card's kind, which EquippedId and
// OnClick_WeaponCard read from m_SC_Weapon. This happens before the early returns, so a null
// record leaves both pointers null instead of keeping the previous item bound.
void WeaponCard::Set_Weapon(SC_Equipment* _serverData, engine::Action<std::string> _selectcard,
                            engine::Action<std::string> _equip)
{
    if (go_symbolpan) {
        go_symbolpan->gameObject().setActive(false);
    }
    m_SC_Weapon = _serverData;
    m_SC_Symbol = nullptr;
    Act_SelectCard = std::move(_selectcard);
    Act_Equip = std::move(_equip);
    if (_serverData == nullptr) {
        return;
    }
    GrowthParts::Show(go_black.get(), !_serverData->Obtained);
    const Table_PcWeapon* table = Table_PcWeapon::Instance();
    const PcWeaponData* row =
        table != nullptr ? table->GetPcWeaponData(VoUtil::StringToEnum<ePcWeapon>(_serverData->EquipmentID)) : nullptr;
    if (row == nullptr) {
        return;
    }
    GrowthParts::Show(go_noti.get(), MyValue::dic_newWeapon().count(row->PCWeapon) > 0);
    if (sprite_bg) {
        sprite_bg->setSpriteName(Get_BGName_FromGrade(row->Grade));
    }
    ShowCommon(row->ItemIcon, row->Star, 77.0f, 113.0f, Selected_WeaponCard() == _serverData->EquipmentID);
}

// Mirrors Set_Weapon with the two pointers swapped. The icon is 52 by 52 here against 77 by 113
// for a weapon, and it is sized on binding, so a card can change kind.
void WeaponCard::Set_Symbol(SC_Equipment* _serverData, engine::Action<std::string> _selectcard,
                            engine::Action<std::string> _equip)
{
    m_SC_Symbol = _serverData;
    m_SC_Weapon = nullptr;
    Act_SelectCard = std::move(_selectcard);
    Act_Equip = std::move(_equip);
    if (_serverData == nullptr) {
        return;
    }
    if (go_symbolpan) {
        go_symbolpan->gameObject().setActive(true);
        go_symbolpan->setSpriteName(_serverData->Obtained ? "Testweapon_button_icon02" : "Testweapon_button_icon02_black");
    }
    GrowthParts::Show(go_black.get(), !_serverData->Obtained);
    const Table_PcSymbol* table = Table_PcSymbol::Instance();
    const PcSymbolData* row =
        table != nullptr ? table->Get_PcSymbolData(VoUtil::StringToEnum<ePcSymbol>(_serverData->EquipmentID)) : nullptr;
    if (row == nullptr) {
        return;
    }
    GrowthParts::Show(go_noti.get(), MyValue::dic_newSymbol().count(row->PcSymbol) > 0);
    if (sprite_bg) {
        sprite_bg->setSpriteName(Get_BGName_FromGrade(row->Grade));
    }
    ShowCommon(row->ItemIcon, row->Star, 52.0f, 52.0f, Selected_SymbolCard() == _serverData->EquipmentID);
}

// Picks the account field by the card's kind. With neither record set it would give the symbol's
// id, so Set_UI and Set_Equip test the item first.
std::string WeaponCard::EquippedId() const
{
    const SC_Common* common = Common();
    if (common == nullptr) {
        return {};
    }
    return m_SC_Weapon != nullptr ? common->Equip_Weapon_Seq : common->Equip_Symbol_Seq;
}

// The equip button needs four things: the caller asks for it, a record is bound, the item is
// owned, and it is not the one equipped now. ShowCommon passes false, so binding a card hides the
// button.
void WeaponCard::Set_UI(bool _select, bool _showEquipBtn)
{
    GrowthParts::Show(go_Select.get(), _select);
    const SC_Equipment* item = Item();
    const bool equip = _showEquipBtn && item != nullptr && item->Obtained && item->EquipmentID != EquippedId();
    GrowthParts::Show(go_Equip.get(), equip);
}

// Neither setter calls this, so the equipped mark has to be refreshed separately after binding and
// after the equipped item changes.
void WeaponCard::Set_Equip()
{
    const SC_Equipment* item = Item();
    GrowthParts::Show(go_Equiped.get(), item != nullptr && item->EquipmentID == EquippedId());
}

void WeaponCard::OnClick_WeaponCard()
{
    const SC_Equipment* item = Item();
    if (item == nullptr) {
        return;
    }
    // erase returns the number removed, so this is true on the first tap of a new item and false
    // on later ones, when the mark is already gone.
    const bool erased = m_SC_Weapon != nullptr
                            ? MyValue::dic_newWeapon().erase(VoUtil::StringToEnum<ePcWeapon>(item->EquipmentID)) > 0
                            : MyValue::dic_newSymbol().erase(VoUtil::StringToEnum<ePcSymbol>(item->EquipmentID)) > 0;
    if (erased) {
        GrowthParts::Show(go_noti.get(), false);
    }
    if (Act_SelectCard) {
        Act_SelectCard(item->EquipmentID);
    }
    // Runs last, after the new-item set and the selection have changed, so that the badges are
    // redrawn from the new state.
    RedrawBadges();
}

void WeaponCard::OnClick_Equip()
{
    const SC_Equipment* item = Item();
    if (item != nullptr && Act_Equip) {
        Act_Equip(item->EquipmentID);
    }
}
