/*
 * Builds the template of a result card and drives a card from face down to open. A Set overload
 * first resets the card through Set_Common, then records its data row, clears the other three row
 * pointers and dresses the widgets. The turn clip later raises Show_Front and Turn_Complete, and
 * the latter picks the glow from the recorded row, so a Set has to come before the turn. The
 * open-at-once path calls those two methods itself after removing the clip player. Awake has to
 * run before any of this, as it finds the widgets, and a widget it does not find is skipped.
 */
#include "shop/DrawlotsHeroCard.h"

#include <cstdio>

#include "data/PcSymbolData.h"
#include "data/PcWeaponData.h"
#include "data/PlayerData.h"
#include "data/RelicData.h"
#include "engine/core/World.h"
#include "engine/ui/Panel.h"
#include "growth/GrowthParts.h"

namespace {

constexpr int kStars = 7;
// Same order as FrameEffectColor: Awake fills gos_FrameEffect by this index and Turn_Complete
// reads it by the enum value, so a swap here would light the wrong glow.
const char* const kGlows[] = {"Purple", "Gold", "Rainbow", "Red"};

// The object names given here are the paths that Awake looks up. Renaming one on one side leaves
// its reference null, and the steps that use it are then skipped without a message.
void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::Widget>().setDimensions(150.0f, 210.0f);
    engine::SceneObject& back = GrowthParts::AddObject(root, "Back", {});
    GrowthParts::AddSprite(back, "Drawlots_WeaponFrame_Back", "Sprite_BackBG", {}, 150.0f, 210.0f, 2);
    engine::SceneObject& front = GrowthParts::AddObject(root, "Front", {});
    front.addComponent<engine::ui::Panel>().setDepth(1);
    GrowthParts::AddSprite(front, "", "Sprite_BG", {}, 150.0f, 210.0f, 1);
    GrowthParts::AddSprite(front, "", "Sprite_Frame", {}, 150.0f, 210.0f, 4);
    GrowthParts::AddSprite(front, "", "Sprite_Hero", {}, 100.0f, 100.0f, 3);
    engine::SceneObject& stars = GrowthParts::AddObject(front, "Stars", {0.0f, -85.0f, 0.0f});
    for (int i = 0; i < kStars; ++i) {
        // Seven stars 18 apart, centred on the parent: index 0 lies at -54, index 3 at 0 and index
        // 6 at 54.
        GrowthParts::AddSprite(stars, "Check_Mark", "Star_" + std::to_string(i), {-54.0f + 18.0f * i, 0.0f, 0.0f}, 18.0f,
                               18.0f, 5);
    }
    engine::SceneObject& glows = GrowthParts::AddObject(front, "FrameEffect", {});
    for (const char* glow : kGlows) {
        GrowthParts::AddSprite(glows, std::string("Drawlots_Glow_") + glow, glow, {}, 170.0f, 230.0f, 0);
    }
    // Starts directly under the root, where Awake finds it; the symbol overload of Set later moves
    // it next to the icon.
    GrowthParts::AddSprite(root, "Drawlots_SymbolBackpan", "Sprite_SymbolBackpan", {}, 150.0f, 150.0f, 2);
    engine::ClipPlayer& clips = root.addComponent<engine::ClipPlayer>();
    clips.addModelClips(DrawlotsHeroCard::ClipFile);
    // Added last, once the children and the clip player that Awake looks up are in place.
    root.addComponent<DrawlotsHeroCard>();
}

const engine::TemplateRegistration registration(DrawlotsHeroCardBase::TemplatePath, &build);

void Place(engine::ui::Sprite* sprite, engine::Vector3 position)
{
    if (sprite != nullptr) {
        sprite->transform().setLocalPosition(position);
    }
}

}  // namespace

DrawlotsHeroCard::DrawlotsHeroCard()
{
    // The turn clip calls both by these strings, so they have to match the event names in the clip
    // file.
    addMethod("Turn_Complete", &DrawlotsHeroCard::Turn_Complete);
    addMethod("Show_Front", &DrawlotsHeroCard::Show_Front);
}

void DrawlotsHeroCard::Awake()
{
    const engine::SceneObject& root = gameObject();
    sprite_back_bg = GrowthParts::Get<engine::ui::Sprite>(root, "Back/Sprite_BackBG");
    sprite_bg = GrowthParts::Get<engine::ui::Sprite>(root, "Front/Sprite_BG");
    sprite_frame = GrowthParts::Get<engine::ui::Sprite>(root, "Front/Sprite_Frame");
    sprite_hero = GrowthParts::Get<engine::ui::Sprite>(root, "Front/Sprite_Hero");
    sprite_symbolbackpan = GrowthParts::Get<engine::ui::Sprite>(root, "Sprite_SymbolBackpan");
    m_Animation = engine::Ref<engine::ClipPlayer>(getComponent<engine::ClipPlayer>());
    for (std::size_t i = 0; i < gos_FrameEffect.size(); ++i) {
        gos_FrameEffect[i] = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, std::string("Front/FrameEffect/") + kGlows[i]));
    }
    gos_backandfront = {engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Back")),
                        engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Front"))};
    tf_Star = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Front/Stars"));
}

// Grade 3 gives "Drawlots_WeaponFrame_03" and 12 gives "Drawlots_WeaponFrame_12"; a longer number
// is not cut, and the buffer has room for any 32-bit value.
std::string DrawlotsHeroCard::GradeFrame(int grade)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", grade);
    return std::string("Drawlots_WeaponFrame_") + digits;
}

// Undoes the previous use of a card that is filled again. A turned flag left true would make the
// result screen's reveal believe that the card had already been flipped.
void DrawlotsHeroCard::Set_Common()
{
    GrowthParts::Show(gos_backandfront[0].get(), true);
    GrowthParts::Show(gos_backandfront[1].get(), false);
    turn_ = false;
    for (const engine::Ref<engine::SceneObject>& glow : gos_FrameEffect) {
        GrowthParts::Show(glow.get(), false);
    }
}

void DrawlotsHeroCard::Set(const PlayerData& _hero)
{
    Set_Common();
    // The address is kept, not a copy, so the row has to outlive the card's use of it:
    // Turn_Complete reads it again after the turn.
    m_PlayerData = &_hero;
    m_PcWeaponData = nullptr;
    m_PcSymbolData = nullptr;
    m_RelicData = nullptr;
    transform().setLocalScale({0.9f, 0.9f, 0.9f});
    if (sprite_back_bg) {
        sprite_back_bg->setSpriteName(HeroBack);
    }
    if (sprite_bg) {
        sprite_bg->setSpriteName(_hero.Get_JobBG());
    }
    if (sprite_frame) {
        // The other three Set overloads switch the frame off, so a reused card needs it back on.
        sprite_frame->gameObject().setActive(true);
        sprite_frame->setSpriteName(_hero.Get_JobFrame());
    }
    if (sprite_hero) {
        sprite_hero->setSpriteName(_hero.Prefap);
        sprite_hero->MakePixelPerfect();
        // A weapon or symbol shown earlier on this card leaves the portrait at half scale.
        sprite_hero->transform().setLocalScale({1.0f, 1.0f, 1.0f});
        Place(sprite_hero.get(), {0.0f, 25.0f, 0.0f});
    }
    GrowthParts::Show(sprite_symbolbackpan ? &sprite_symbolbackpan->gameObject() : nullptr, false);
    GrowthParts::Show(tf_Star.get(), false);
}

// The part that weapons and symbols share. The grade picture goes on the background sprite, which
// is why the separate frame is hidden. Size, scale and position of the icon are left to the
// caller.
void DrawlotsHeroCard::SetEquipmentFront(const std::string& icon, int grade, int star, float fscale)
{
    transform().setLocalScale({fscale, fscale, fscale});
    if (sprite_back_bg) {
        sprite_back_bg->setSpriteName(EquipmentBack);
    }
    if (sprite_bg) {
        sprite_bg->setSpriteName(GradeFrame(grade));
    }
    GrowthParts::Show(sprite_frame ? &sprite_frame->gameObject() : nullptr, false);
    if (sprite_hero) {
        sprite_hero->setSpriteName(icon);
    }
    Set_Star(star);
}

void DrawlotsHeroCard::Set(const PcWeaponData& _weapon, float fscale)
{
    Set_Common();
    m_PlayerData = nullptr;
    m_PcWeaponData = &_weapon;
    m_PcSymbolData = nullptr;
    m_RelicData = nullptr;
    SetEquipmentFront(_weapon.ItemIcon, static_cast<int>(_weapon.Grade), _weapon.Star, fscale);
    if (sprite_hero) {
        sprite_hero->MakePixelPerfect();
        sprite_hero->transform().setLocalScale({0.5f, 0.5f, 1.0f});
        Place(sprite_hero.get(), {});
    }
    GrowthParts::Show(sprite_symbolbackpan ? &sprite_symbolbackpan->gameObject() : nullptr, false);
}

void DrawlotsHeroCard::Set(const PcSymbolData& _symbol, float fscale)
{
    Set_Common();
    m_PlayerData = nullptr;
    m_PcWeaponData = nullptr;
    m_PcSymbolData = &_symbol;
    m_RelicData = nullptr;
    SetEquipmentFront(_symbol.ItemIcon, static_cast<int>(_symbol.Grade), _symbol.Star, fscale);
    if (sprite_hero) {
        // Symbol icons get a fixed size instead of their image's own: 120 at scale 0.5 appears 60
        // wide within the card.
        sprite_hero->setDimensions(120.0f, 120.0f);
        sprite_hero->setDepth(3);
        sprite_hero->transform().setLocalScale({0.5f, 0.5f, 1.0f});
        Place(sprite_hero.get(), {0.0f, -7.0f, 0.0f});
    }
    if (sprite_symbolbackpan && sprite_hero) {
        engine::ui::Sprite& backing = *sprite_symbolbackpan;
        // Under the icon's parent, the front face, the backing is hidden and shown together with
        // that face. Depth 2 puts it just behind the icon at depth 3.
        backing.transform().setParent(sprite_hero->transform().parent(), false);
        backing.setDimensions(150.0f, 150.0f);
        backing.transform().setLocalPosition({});
        backing.setDepth(2);
        backing.gameObject().setActive(true);
    }
}

void DrawlotsHeroCard::Set(const RelicData& _relic)
{
    Set_Common();
    m_PlayerData = nullptr;
    m_PcWeaponData = nullptr;
    m_PcSymbolData = nullptr;
    m_RelicData = &_relic;
    transform().setLocalScale({0.9f, 0.9f, 0.9f});
    if (sprite_bg) {
        sprite_bg->setSpriteName(_relic.Get_BGSpriteName());
    }
    GrowthParts::Show(sprite_frame ? &sprite_frame->gameObject() : nullptr, false);
    if (sprite_hero) {
        sprite_hero->setSpriteName(_relic.RelicName);
        sprite_hero->MakePixelPerfect();
        Place(sprite_hero.get(), {});
    }
    GrowthParts::Show(sprite_symbolbackpan ? &sprite_symbolbackpan->gameObject() : nullptr, false);
    GrowthParts::Show(tf_Star.get(), false);
}

// Goes by child order: 3 shows children 0 to 2 and hides the rest, 0 or less hides them all, and
// more than there are children shows them all.
void DrawlotsHeroCard::Set_Star(int _star)
{
    if (!tf_Star) {
        return;
    }
    // The hero and relic overloads hide the whole row.
    tf_Star->setActive(true);
    const std::vector<engine::Transform*>& stars = tf_Star->transform().children();
    for (std::size_t i = 0; i < stars.size(); ++i) {
        stars[i]->gameObject().setActive(static_cast<int>(i) < _star);
    }
}

void DrawlotsHeroCard::Anim_Turn()
{
    if (m_Animation) {
        m_Animation->play(TurnClip);
    }
}

void DrawlotsHeroCard::Show_Front()
{
    GrowthParts::Show(gos_backandfront[0].get(), false);
    GrowthParts::Show(gos_backandfront[1].get(), true);
}

// Which glow is lit depends on the kind of row: a hero goes by Job (3 Purple, 4 Gold), a weapon or
// symbol by grade (R Rainbow, S Gold, A Red), a relic by its own scale (A Gold, B Purple). For
// anything else the index stays -1 and no glow is lit.
void DrawlotsHeroCard::Turn_Complete()
{
    turn_ = true;
    int glow = -1;
    if (m_PlayerData != nullptr) {
        glow = m_PlayerData->Job == 3 ? static_cast<int>(FrameEffectColor::Purple)
                                      : (m_PlayerData->Job == 4 ? static_cast<int>(FrameEffectColor::Gold) : -1);
    } else if (m_PcWeaponData != nullptr || m_PcSymbolData != nullptr) {
        const eWeaponGrade grade = m_PcWeaponData != nullptr ? m_PcWeaponData->Grade : m_PcSymbolData->Grade;
        if (grade == eWeaponGrade::R) {
            glow = static_cast<int>(FrameEffectColor::Rainbow);
        } else if (grade == eWeaponGrade::S) {
            glow = static_cast<int>(FrameEffectColor::Gold);
        } else if (grade == eWeaponGrade::A) {
            glow = static_cast<int>(FrameEffectColor::Red);
        }
    } else if (m_RelicData != nullptr) {
        glow = m_RelicData->Grade == eWeaponGrade::A ? static_cast<int>(FrameEffectColor::Gold)
                                                     : (m_RelicData->Grade == eWeaponGrade::B ? static_cast<int>(FrameEffectColor::Purple) : -1);
    }
    if (glow >= 0) {
        GrowthParts::Show(gos_FrameEffect[static_cast<std::size_t>(glow)].get(), true);
    }
}

// Expects a filled card. Called a second time, it finds neither clip player nor panel and skips
// their removal.
void DrawlotsHeroCard::Set_Common_ImmediateOpen()
{
    gameObject().setActive(false);
    gameObject().setActive(true);
    if (m_Animation) {
        world().destroyImmediate(*m_Animation);
        // With the reference empty, a later Anim_Turn does nothing.
        m_Animation.reset();
    }
    if (engine::SceneObject* front = gos_backandfront[1].get()) {
        if (engine::ui::Panel* panel = front->getComponent<engine::ui::Panel>()) {
            world().destroyImmediate(*panel);
        }
    }
    // No clip is left to raise these two events, so they are called by hand, in the clip's order.
    Show_Front();
    Turn_Complete();
}

void DrawlotsHeroCard::Set_ImmediateOpen(const PlayerData& _hero)
{
    // Filling comes first because it ends with the back showing and the turned flag cleared; the
    // other way round the card would stay face down.
    Set(_hero);
    Set_Common_ImmediateOpen();
}

void DrawlotsHeroCard::Set_ImmediateOpen(const PcWeaponData& _weapon)
{
    Set(_weapon, 0.9f);
    Set_Common_ImmediateOpen();
}

void DrawlotsHeroCard::Set_ImmediateOpen(const PcSymbolData& _symbol)
{
    Set(_symbol, 0.9f);
    Set_Common_ImmediateOpen();
}

void DrawlotsHeroCard::Set_ImmediateOpen(const RelicData& _relic)
{
    Set(_relic);
    Set_Common_ImmediateOpen();
}
