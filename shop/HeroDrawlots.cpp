/*
 * Shows the results of a draw and, while the shop's continue toggle is on, pays for and runs the
 * next one. Set fills the layout for the batch size and starts a reveal routine; the skip button
 * replaces that routine with a shorter one. All steps share iStop: 0 while a reveal runs, 2 when
 * it has finished, -1 while a further purchase is under way. Update waits for 2 and calls Buy,
 * which leads through BuyProcess and the save chain back to Set with the new results.
 */
#include "shop/HeroDrawlots.h"

#include <algorithm>
#include <string>
#include <type_traits>

#include "account/SC_Drawlots.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "combat/actions/PCAction.h"
#include "combat/actions/PCActor.h"
#include "data/MyValue.h"
#include "data/PcSymbolData.h"
#include "data/PcWeaponData.h"
#include "data/PlayerData.h"
#include "data/RelicData.h"
#include "data/Table_PcSymbol.h"
#include "data/Table_PcWeapon.h"
#include "data/Table_Player.h"
#include "data/Table_Relic.h"
#include "data/VoUtil_Data.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/EventListener.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiRoot.h"
#include "framework/BackKeyManager.h"
#include "framework/DontTouch.h"
#include "framework/EnumNames.h"
#include "framework/Single.h"
#include "framework/VoCoroutineSGT.h"
#include "framework/VoUtil.h"
#include "growth/DrawlotsHeroCardBase.h"
#include "growth/GrowthParts.h"
#include "shop/DrawEngine.h"
#include "shop/DrawlotsHeroCard.h"
#include "shop/Menu_Shop.h"

namespace {

// The counts name the Root_ objects and key the card lists, and their order is the order of
// arrRoot that Set indexes.
constexpr int kLayouts[] = {1, 5, 10, 30};
constexpr float kCardSoundSeconds = 0.3f;
constexpr float kHeroSoundSeconds = 1.0f;

void build(engine::SceneObject& root)
{
    root.addComponent<engine::ui::UiRoot>();
    root.addComponent<engine::ui::Panel>().setDepth(60);
    GrowthParts::AddSprite(root, "Dim", "Dim", {}, 1400.0f, 2800.0f, 0).setTouchable(true);
    GrowthParts::AddObject(root, "BaseEffect", {});
    GrowthParts::AddObject(root, "Model", {0.0f, 200.0f, 0.0f});
    GrowthParts::AddSprite(root, "Dim", "Sprite_BelowEffect", {0.0f, 150.0f, 0.0f}, 300.0f, 80.0f, 1);
    engine::SceneObject& roots = GrowthParts::AddObject(root, "Roots", {});
    for (int count : kLayouts) {
        engine::SceneObject& layout = GrowthParts::AddObject(roots, "Root_" + std::to_string(count), {});
        // Thirty cards take five rows of six, the others rows of five. Card 29 of thirty sits at x
        // 250, y -220.
        const int perRow = count == 30 ? 6 : 5;
        for (int i = 0; i < count; ++i) {
            const float x = -250.0f + 100.0f * static_cast<float>(i % perRow);
            const float y = 300.0f - 130.0f * static_cast<float>(i / perRow);
            // A single card is centred instead of taking the first column.
            engine::SceneObject* card = VoUtil::Get_Clone(DrawlotsHeroCardBase::TemplatePath, &layout.transform(),
                                                          engine::Vector3{count == 1 ? 0.0f : x, y, 0.0f});
            if (card != nullptr) {
                card->setName("Card_" + std::to_string(i));
            }
        }
    }
    engine::SceneObject& stone = GrowthParts::AddObject(root, "StoneRoot", {0.0f, -119.0f, 0.0f});
    GrowthParts::AddSprite(stone, "Dim", "Sprite_Root", {}, 260.0f, 50.0f, 3);
    GrowthParts::AddSprite(stone, "", "Sprite_Stone", {-80.0f, 0.0f, 0.0f}, 40.0f, 40.0f, 4);
    GrowthParts::AddLabel(stone, "Label_StoneCount", {30.0f, 0.0f, 0.0f}, 140.0f, 5);
    engine::SceneObject& again = GrowthParts::AddObject(root, "Again", {0.0f, -560.0f, 0.0f});
    GrowthParts::AddSprite(again, "", "Sprite_Icon", {-80.0f, 0.0f, 0.0f}, 40.0f, 40.0f, 4);
    GrowthParts::AddLabel(again, "Label_Count", {0.0f, 0.0f, 0.0f}, 120.0f, 5);
    GrowthParts::AddButton(again, "Button_Stop", "shop_button02", {160.0f, 0.0f, 0.0f}, 140.0f, 50.0f);
    GrowthParts::AddButton(root, "Button_Close", "shop_button01", {0.0f, -620.0f, 0.0f}, 200.0f, 60.0f);
    GrowthParts::AddButton(root, "Button_Skip", "shop_button02", {250.0f, 560.0f, 0.0f}, 140.0f, 50.0f);
    // Hidden until Set finds that a further draw can be paid.
    again.setActive(false);
    root.addComponent<engine::ClipPlayer>();
    root.addComponent<engine::AudioSource>();
    root.addComponent<HeroDrawlots>();
}

const engine::TemplateRegistration registration(HeroDrawlots::TemplatePath, &build);

// Adapts an action without parameters to the listener's signature; a null object is skipped, so a
// layout without that button still works.
void Tap(engine::SceneObject* object, engine::Action<> act)
{
    if (object != nullptr) {
        engine::ui::EventListener::Get(*object).onClick.push_back(
            engine::Action<engine::SceneObject&>([act](engine::SceneObject&) { act(); }));
    }
}

// Looks up each result's row, sorts the rows by `rank` ascending (the best revealed last) and fills
// the layout's cards in that order; weapons and symbols at card scale `scale`.
template <class Look, class Rank>
auto FillSorted(const std::vector<ObtainItem>& list, const std::vector<engine::Ref<DrawlotsHeroCard>>& cards, Look look,
                Rank rank, float scale)
{
    using Row = std::remove_cv_t<std::remove_pointer_t<decltype(look(list.front()))>>;
    // Heroes and relics never use the scale, and this keeps those instantiations free of an
    // unused-parameter warning.
    static_cast<void>(scale);
    std::vector<const Row*> rows;
    for (const ObtainItem& item : list) {
        // A result whose row is not found is dropped and the following rows move up, so the list
        // can be shorter than the batch.
        if (const Row* row = look(item)) {
            rows.push_back(row);
        }
    }
    // The sort is not stable: rows of equal rank may come out in any order.
    std::sort(rows.begin(), rows.end(), [&rank](const Row* a, const Row* b) { return rank(*a) < rank(*b); });
    for (std::size_t i = 0; i < rows.size() && i < cards.size(); ++i) {
        if (DrawlotsHeroCard* card = cards[i].get()) {
            // Has to be decided at compile time, since the hero and relic overloads of Set take no
            // scale and the call would not compile for them.
            if constexpr (std::is_same_v<Row, PcWeaponData> || std::is_same_v<Row, PcSymbolData>) {
                card->Set(*rows[i], scale);
            } else {
                card->Set(*rows[i]);
            }
        }
    }
    // Returned in reveal order so that the hero case can take the last row, the one with the
    // highest Job.
    return rows;
}

}  // namespace

// Returns the registered screen or makes one from the template; null when the template is missing,
// which callers have to allow for.
HeroDrawlots* HeroDrawlots::Instance()
{
    if (HeroDrawlots* screen = Registered<HeroDrawlots>::get()) {
        return screen;
    }
    engine::World& world = engine::World::current();
    if (world.resources().findTemplate(TemplatePath) == nullptr) {
        return nullptr;
    }
    return VoUtil::Get_Clone<HeroDrawlots>(TemplatePath);
}

void HeroDrawlots::Awake()
{
    HeroDrawlotsBase::Awake();
    Registered<HeroDrawlots>::set(this);
    engine::SceneObject& root = gameObject();
    m_Animation = engine::Ref<engine::ClipPlayer>(root.getComponent<engine::ClipPlayer>());
    if (m_Animation) {
        m_Animation->addModelClips(ClipFile);
    }
    source_ = engine::Ref<engine::AudioSource>(root.getComponent<engine::AudioSource>());
    CardOpen = engine::AudioClip::Make("CardOpen", kCardSoundSeconds);
    HeroEnter = engine::AudioClip::Make("HeroEnter", kHeroSoundSeconds);
    trModel = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Model"));
    tf_Card30 = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Roots/Root_30"));
    Sprite_beloweffect = GrowthParts::Get<engine::ui::Sprite>(root, "Sprite_BelowEffect");
    sprite_stone = GrowthParts::Get<engine::ui::Sprite>(root, "StoneRoot/Sprite_Stone");
    sprtie_root = GrowthParts::Get<engine::ui::Sprite>(root, "StoneRoot/Sprite_Root");
    labelstonecount = GrowthParts::Get<engine::ui::Label>(root, "StoneRoot/Label_StoneCount");
    goBaseEffect = engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "BaseEffect"));
    spriteIcon = GrowthParts::Get<engine::ui::Sprite>(root, "Again/Sprite_Icon");
    labelCount = GrowthParts::Get<engine::ui::Label>(root, "Again/Label_Count");
    arrAgine = {engine::Ref<engine::SceneObject>(GrowthParts::Find(root, "Again"))};
    for (int count : kLayouts) {
        engine::SceneObject* layout = GrowthParts::Find(root, "Roots/Root_" + std::to_string(count));
        // Added even when the layout is missing, so that positions 0 to 3 stay in step with
        // kLayouts.
        arrRoot.emplace_back(layout);
        std::vector<engine::Ref<DrawlotsHeroCard>> cards;
        if (layout != nullptr) {
            for (engine::Transform* child : layout->transform().children()) {
                // A child without a card component still takes a place as an empty reference,
                // which is why the loops over cards test each one.
                cards.emplace_back(child->gameObject().getComponent<DrawlotsHeroCard>());
            }
        }
        Dic_DrawlotsHeroCard[count] = cards;
    }
    Card1 = Dic_DrawlotsHeroCard[1];
    Card5 = Dic_DrawlotsHeroCard[5];
    Card10 = Dic_DrawlotsHeroCard[10];
    Tap(GrowthParts::Find(root, "Button_Close"), engine::Action<>(this, &HeroDrawlots::OnClick_Close));
    Tap(GrowthParts::Find(root, "Again/Button_Stop"), engine::Action<>(this, &HeroDrawlots::Click_StopContinue));
    Tap(GrowthParts::Find(root, "Button_Skip"), engine::Action<>([this] {
            // Read at the time of the tap, since one button serves both kinds of reveal and the
            // kind changes with each Set.
            if (heroReveal_) {
                Pass_HeroAnim();
            } else {
                Pass_ItemAnim();
            }
        }));
    // Made shown so that it wakes at once; hidden until Set.
    root.setActive(false);
}

// A count without a layout, 7 for example, yields the empty list. That list is static because the
// method returns a reference.
const std::vector<engine::Ref<DrawlotsHeroCard>>& HeroDrawlots::Cards() const
{
    static const std::vector<engine::Ref<DrawlotsHeroCard>> none;
    const auto it = Dic_DrawlotsHeroCard.find(iCount);
    return it != Dic_DrawlotsHeroCard.end() ? it->second : none;
}

// The visible offer doubles as the answer to whether the next draw can be paid: Set shows it just
// in that case, and Update and OnClick_Close read it back.
bool HeroDrawlots::OfferShown() const
{
    return !arrAgine.empty() && arrAgine.front() && arrAgine.front()->activeSelf();
}

// Starts the screen over with a new batch. A _Type of 2 means paid in diamonds and 1 in tickets;
// any other value, or a save of None, brings no offer to continue. Type, Price and Count are kept
// because Buy repeats the draw with them.
void HeroDrawlots::Set(const std::vector<ObtainItem>& _list, double _stone, eServerSave _save, int _Type, int _Price)
{
    // The old routine has to end before the cards are filled again, or it would go on turning
    // them.
    StopReveal();
    for (const engine::Ref<engine::SceneObject>& layout : arrRoot) {
        GrowthParts::Show(layout.get(), false);
    }
    Type = _Type;
    Price = _Price;
    Count = static_cast<int>(_list.size());
    StoneAmount = _stone;
    bool affordable = false;
    const SC_UserInfo* account = ServerInfo::Account();
    if (_save != eServerSave::None && (_Type == 1 || _Type == 2) && MyValue::ContinueDrawing() && account != nullptr) {
        m_Type = DrawEngine::KindOf(_save);
        std::string icon;
        double balance = 0.0;
        if (_Type == 2) {
            icon = VoUtil::Get_eItemSpriteName(eItem::Diamond, "");
            balance = account->Common ? account->Common->Money_Gem : 0.0;
            affordable = account->Enough_Money(eItem::Diamond, _Price);
        } else {
            // Indexed by the number of the kind, so the order has to follow eShopDrawlots.
            const eItem tickets[] = {eItem::WeaponTicket, eItem::SymbolTicket, eItem::HeroTicket, eItem::RelicTicket};
            icon = VoUtil::Get_eItemSpriteName(tickets[static_cast<int>(m_Type)], "");
            const SC_Drawlots* counter = DrawEngine::Counter(m_Type);
            balance = counter != nullptr ? counter->DrawlotsTicket : 0;
            // With a price of 10, ten tickets are enough and nine are not; a missing counter
            // counts as not payable.
            affordable = counter != nullptr && counter->DrawlotsTicket >= _Price;
        }
        if (spriteIcon) {
            spriteIcon->setSpriteName(icon);
        }
        if (labelCount) {
            labelCount->setText(VoUtil::GetStringNum(balance, true));
        }
    }
    for (const engine::Ref<engine::SceneObject>& object : arrAgine) {
        GrowthParts::Show(object.get(), affordable);
    }
    if (sprtie_root) {
        // Starts invisible: Reveal fades it in and waits for full alpha, while Skip sets it to 1
        // directly. The fade also runs when there is no bonus and the whole block is hidden.
        sprtie_root->setAlpha(0.0f);
        GrowthParts::Show(&sprtie_root->gameObject().transform().parent()->gameObject(), _stone > 0.0);
    }
    if (labelstonecount) {
        labelstonecount->setText(VoUtil::GetStringNum(_stone, true));
    }
    GrowthParts::Show(goBaseEffect.get(), true);
    // Has to be 0 before a routine starts, as Reveal gives up at its first check otherwise.
    iStop = 0;
    if (engine::SceneObject* model = actorObject.get()) {
        // Removes the hero model that the previous reveal left behind.
        world().destroy(*model);
    }
    actorObject = {};
    actor = {};
    if (DontTouch* blocker = DontTouch::Instance()) {
        // Lifts the touch blocker that BuyProcess put up for a continued draw.
        blocker->Set(false);
    }
    gameObject().setActive(true);
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &HeroDrawlots::OnClick_Close));
    if (_list.empty()) {
        // Nothing to reveal, so the screen counts as finished at once and can be closed. Returning
        // here also protects the later look at the first element.
        iStop = 2;
        return;
    }
    iCount = Count;
    // Position in kLayouts: 1 gives 0, 5 gives 1, 10 gives 2, and any other count gives 3.
    const std::size_t layoutIndex = iCount == 1 ? 0 : iCount == 5 ? 1 : iCount == 10 ? 2 : 3;
    GrowthParts::Show(arrRoot[layoutIndex].get(), true);
    const std::vector<engine::Ref<DrawlotsHeroCard>>& cards = Cards();
    engine::SceneObject* stoneRoot = sprtie_root ? &sprtie_root->gameObject().transform().parent()->gameObject() : nullptr;
    auto placeStone = [stoneRoot](float y) {
        if (stoneRoot != nullptr) {
            stoneRoot->transform().setLocalPosition({0.0f, y, 0.0f});
        }
    };
    const float itemY = iCount == 10 ? -196.0f : iCount == 30 ? -499.0f : -119.0f;
    heroReveal_ = false;
    auto stoneIcon = [this](eItem stone) {
        if (sprite_stone) {
            sprite_stone->setSpriteName(VoUtil::Get_eItemSpriteName(stone, ""));
        }
    };
    // The first result decides for the whole list, because a batch holds one kind.
    switch (_list.front().ItemType) {
    case eItem::Weapon:
        stoneIcon(eItem::WeaponStone);
        FillSorted(_list, cards, [](const ObtainItem& item) {
            const auto id = EnumFromName<ePcWeapon>(item.ID);
            return id ? Table_PcWeapon::Instance()->GetPcWeaponData(*id) : nullptr;
        }, [](const PcWeaponData& row) { return static_cast<int>(row.Grade); }, 0.9f);
        placeStone(itemY);
        reveal_ = startRoutine(Co_ItemAnim(iCount));
        break;
    case eItem::Symbol:
        stoneIcon(eItem::SymbolStone);
        FillSorted(_list, cards, [](const ObtainItem& item) {
            const auto id = EnumFromName<ePcSymbol>(item.ID);
            return id ? Table_PcSymbol::Instance()->Get_PcSymbolData(*id) : nullptr;
        }, [](const PcSymbolData& row) { return static_cast<int>(row.Grade); }, 0.9f);
        placeStone(itemY);
        reveal_ = startRoutine(Co_ItemAnim(iCount));
        break;
    case eItem::Hero: {
        stoneIcon(eItem::HeroStone);
        const std::vector<const PlayerData*> rows = FillSorted(_list, cards, [](const ObtainItem& item) {
            return Table_Player::Instance()->Get_PlayerData(std::string_view(item.ID));
        }, [](const PlayerData& row) { return row.Job; }, 0.0f);
        // The highest Job is the hero shown as a model. If no row was found this is null, and the
        // reveal then runs like one of items, without glow or model.
        OpenHero = rows.empty() ? nullptr : rows.back();
        placeStone(282.0f);
        heroReveal_ = true;
        reveal_ = startRoutine(Co_HeroAnim(iCount, OpenHero));
        break;
    }
    case eItem::Relic:
        // Relics bring no stone bonus, so neither the stone icon nor its position is set.
        FillSorted(_list, cards, [](const ObtainItem& item) {
            const auto id = EnumFromName<eRelic>(item.ID);
            return id ? Table_Relic::Instance()->Get_RelicData(*id) : nullptr;
        }, [](const RelicData& row) { return static_cast<int>(row.Grade); }, 0.0f);
        reveal_ = startRoutine(Co_ItemAnim(iCount));
        break;
    default:
        iStop = 2;
        break;
    }
}

void HeroDrawlots::PlayOnce(const std::shared_ptr<const engine::AudioClip>& clip)
{
    if (source_) {
        source_->playOneShot(clip, 1.0f);
    }
}

void HeroDrawlots::StopReveal()
{
    if (reveal_.isRunning()) {
        reveal_.stop();
    }
    // Drops the finished or stopped handle, so a later call finds nothing running.
    reveal_ = {};
}

// Starts the turn clip on all cards of the layout at once, including those the interrupted reveal
// had already turned.
void HeroDrawlots::TurnAll()
{
    for (const engine::Ref<DrawlotsHeroCard>& card : Cards()) {
        if (card) {
            card->Anim_Turn();
        }
    }
}

engine::Routine HeroDrawlots::Co_ItemAnim(int _cardcount)
{
    return Reveal(_cardcount, nullptr);
}

engine::Routine HeroDrawlots::Co_HeroAnim(int _cardcount, const PlayerData* _herodata)
{
    return Reveal(_cardcount, _herodata);
}

// Plays the intro, deals the cards, flips them one by one, waits until they are turned and the
// stone bar is visible, and ends with the hero if one is given. The deal clip depends on kind and
// count: ten heroes use "HeroDrawlotsCard10", thirty items "HeroDrawlotsItemCard30".
engine::Routine HeroDrawlots::Reveal(int count, const PlayerData* hero)
{
    // Every step looks at iStop first: once the skip has finished the reveal nothing more changes.
    const std::string deal = std::string(hero != nullptr ? "HeroDrawlotsCard" : "HeroDrawlotsItemCard") + std::to_string(count);
    if (m_Animation) {
        m_Animation->play("HeroDrawlotsAnim");
        co_await engine::WaitSeconds{m_Animation->length("HeroDrawlotsAnim")};
    }
    co_await engine::WaitNextFrame{};
    if (iStop != 0) {
        co_return;
    }
    if (m_Animation) {
        m_Animation->play(deal);
        co_await engine::WaitSeconds{m_Animation->length(deal)};
    }
    // A copy, since the routine is suspended between cards and Cards() follows the current iCount.
    const std::vector<engine::Ref<DrawlotsHeroCard>> cards = Cards();
    for (const engine::Ref<DrawlotsHeroCard>& card : cards) {
        if (iStop != 0) {
            co_return;
        }
        // The delayed sound runs outside this routine and may come due after the screen is gone,
        // hence the Ref.
        engine::Ref<HeroDrawlots> screen(this);
        Single::Coroutine()->WaitTime(engine::Action<>([screen] {
                                          if (HeroDrawlots* s = screen.get()) {
                                              s->PlayOnce(s->CardOpen);
                                          }
                                      }),
                                      FlipSoundDelaySeconds);
        if (card) {
            card->Anim_Turn();
        }
        // The next flip starts after this gap without waiting for the card before it, so turns can
        // still be running when the loop ends.
        co_await engine::WaitSeconds{FlipGapSeconds};
    }
    // Holds until both conditions are met. Alpha grows by the frame time, so the bar takes about a
    // second from 0 to 1. A missing card counts as turned and a missing bar as fully visible.
    while (iStop == 0) {
        bool turned = true;
        for (const engine::Ref<DrawlotsHeroCard>& card : cards) {
            turned = turned && (!card || card->Turn());
        }
        const float alpha = sprtie_root ? sprtie_root->alpha() : 1.0f;
        if (turned && alpha >= 1.0f) {
            break;
        }
        if (sprtie_root) {
            sprtie_root->setAlpha(alpha + world().clock().deltaTime());
        }
        co_await engine::WaitNextFrame{};
    }
    if (iStop != 0) {
        co_return;
    }
    if (hero != nullptr) {
        ColourGlow(*hero);
        PlayOnce(HeroEnter);
        if (m_Animation) {
            m_Animation->play("HeroDrawlotsLightPilar");
        }
        co_await engine::WaitSeconds{0.2f};
        if (iStop != 0) {
            co_return;
        }
        ShowModel(*hero);
    }
    // Allows closing, and lets Update start the next draw.
    iStop = 2;
}

void HeroDrawlots::Pass_ItemAnim()
{
    // The running reveal is stopped first, so that two routines never drive the same cards.
    StopReveal();
    reveal_ = startRoutine(Skip(nullptr));
}

void HeroDrawlots::Pass_HeroAnim()
{
    StopReveal();
    reveal_ = startRoutine(Skip(OpenHero));
}

// The short form of the reveal: jumps to the end of the deal, turns all cards together and, for a
// hero, adds glow and model. It does not ask the cards whether they have turned but waits a fixed
// second before it reports the end.
engine::Routine HeroDrawlots::Skip(const PlayerData* hero)
{
    const std::string deal = std::string(hero != nullptr ? "HeroDrawlotsCard" : "HeroDrawlotsItemCard") + std::to_string(iCount);
    const float length = m_Animation ? m_Animation->length(deal) : 0.0f;
    if (m_Animation) {
        m_Animation->play(deal);
        // Leaves the last 2 percent to play, and the wait below covers 3. For a clip of 2 seconds
        // that is a jump to 1.96 and a wait of 0.06, enough to reach the final pose.
        m_Animation->setNormalizedTime(deal, 0.98f);
    }
    co_await engine::WaitSeconds{length * 0.03f};
    if (hero != nullptr && m_Animation) {
        m_Animation->stop();
    }
    PlayOnce(CardOpen);
    TurnAll();
    if (hero != nullptr) {
        co_await engine::WaitSeconds{0.5f};
        ColourGlow(*hero);
        PlayOnce(HeroEnter);
        if (m_Animation) {
            m_Animation->play("HeroDrawlotsLightPilar");
        }
        co_await engine::WaitSeconds{0.2f};
        ShowModel(*hero);
    }
    co_await engine::WaitSeconds{1.0f};
    iStop = 2;
    if (sprtie_root) {
        // The interrupted reveal may have left the fade halfway.
        sprtie_root->setAlpha(1.0f);
    }
}

// Tints the glow under the model by Job. Channels are written as a byte value over 255, so 73
// becomes about 0.29; a Job outside 1 to 4 keeps the colour set before.
void HeroDrawlots::ColourGlow(const PlayerData& hero)
{
    if (!Sprite_beloweffect) {
        return;
    }
    switch (hero.Job) {
    case 1: Sprite_beloweffect->setColor(engine::Color(73 / 255.0f, 1.0f, 113 / 255.0f, 1.0f)); break;
    case 2: Sprite_beloweffect->setColor(engine::Color(59 / 255.0f, 251 / 255.0f, 1.0f, 1.0f)); break;
    case 3: Sprite_beloweffect->setColor(engine::Color(1.0f, 1.0f, 1.0f, 1.0f)); break;
    case 4: Sprite_beloweffect->setColor(engine::Color(222 / 255.0f, 1.0f, 73 / 255.0f, 1.0f)); break;
    default: break;
    }
}

void HeroDrawlots::ShowModel(const PlayerData& hero)
{
    if (!trModel) {
        return;
    }
    engine::SceneObject* made = VoUtil::Get_Clone("PC/Prefaps/" + hero.Prefap, &trModel->transform());
    if (made == nullptr) {
        return;
    }
    // Kept so that the next Set can destroy the model.
    actorObject = engine::Ref<engine::SceneObject>(made);
    actor = engine::Ref<PCActor>(made->getComponent<PCActor>());
    // Goes through the whole tree, as the parts of the model need the layer as well as its root.
    GrowthParts::SetLayerRecursively(*made, ModelLayer);
    made->transform().setLocalPosition({0.0f, hero.Prefap == "Zamiel" ? -100.0f : 0.0f, -200.0f});
    // The row's scale is tested first: 3.1 gives 396 whatever the Player number, then Player 24
    // gives 144, and the rest get 360.
    const float scale = hero.Scale == 3.1f ? 396.0f : hero.Player == 24 ? 144.0f : 360.0f;
    made->transform().setLocalScale({scale, scale, scale});
    made->transform().setLocalRotation(engine::Quaternion::Euler(0.0f, 180.0f, 0.0f));
    if (PCActor* body = actor.get(); body != nullptr && body->m_cAction) {
        body->m_cAction->ChangeToState(eAction::Idle, 0.2f, eAction::None);
        body->m_cAction->ChangeToState(eAction::UIIdle, 0.2f, eAction::None);
    }
}

void HeroDrawlots::Update()
{
    if (MyValue::ContinueDrawing() && iStop == 2) {
        // A finished reveal whose next draw cannot be paid switches the shop's toggle off.
        MyValue::ContinueDrawing() = OfferShown();
    }
    if (iStop == 2 && MyValue::ContinueDrawing()) {
        // Set before buying, so that the following frames do not buy again while the saves run. It
        // also keeps OnClick_Close from closing the screen until Set starts the new reveal.
        iStop = -1;
        Buy();
    }
}

// Ends the continued draw after a purchase that did not go through. The toggle has to go off along
// with the return to 2, or Update would try to buy again on the next frame.
void HeroDrawlots::AbandonContinue()
{
    MyValue::ContinueDrawing() = false;
    for (const engine::Ref<engine::SceneObject>& object : arrAgine) {
        GrowthParts::Show(object.get(), false);
    }
    iStop = 2;
}

// Pays for the next draw with the stored Type and Price. The balance is checked again here, as it
// may have changed since Set showed the offer, and CanDraw is asked first so that nothing is spent
// on a draw that cannot run.
void HeroDrawlots::Buy()
{
    SC_UserInfo* account = ServerInfo::Account();
    bool bought = false;
    if (account != nullptr && DrawEngine::CanDraw(m_Type, nullptr)) {
        if (Type == 2 && account->Enough_Money(eItem::Diamond, Price)) {
            account->Sub_Money(eItem::Diamond, Price);
            if (Menu_Shop* page = Menu_Shop::Instance()) {
                page->Set();
            }
            bought = true;
        } else if (Type == 1) {
            SC_Drawlots* counter = DrawEngine::Counter(m_Type);
            if (counter != nullptr && counter->DrawlotsTicket >= Price) {
                // With 12 tickets and a price of 10, two remain; they are saved by the chain that
                // BuyProcess starts.
                counter->DrawlotsTicket -= Price;
                bought = true;
            }
        }
    }
    if (bought) {
        BuyProcess();
    } else {
        // Without this iStop would stay at -1 and the screen could not be closed.
        AbandonContinue();
    }
    if (Menu_Shop* page = Menu_Shop::Instance()) {
        page->ResetTicket();
    }
}

void HeroDrawlots::BuyProcess()
{
    // Blocks touches from the purchase until Set lifts the blocker with the new results.
    if (DontTouch* blocker = DontTouch::Instance()) {
        blocker->Set(true);
    }
    // The results are applied to the account during this call, before any save. A null grade list
    // means that every row can be drawn.
    DrawEngine::Batch batch = DrawEngine::Draw(m_Type, Count, nullptr);
    StoneAmount = batch.StoneAmount;
    engine::Ref<HeroDrawlots> self(this);
    // Shared ownership keeps the results alive until the save chain has finished, long after this
    // method returns.
    auto results = std::make_shared<std::vector<ObtainItem>>(std::move(batch.results));
    const double stone = batch.StoneAmount;
    const eServerSave save = batch.save;
    // Price and type are captured by value, so the callback works with the terms this draw was
    // paid under.
    const int type = Type;
    const int price = Price;
    DrawEngine::SaveChain(save, engine::Action<>([self, results, stone, save, type, price] {
                              if (HeroDrawlots* screen = self.get()) {
                                  // Restarts the reveal and works out anew whether one more draw
                                  // can be paid, which is what keeps the cycle going or ends it.
                                  screen->Set(*results, stone, save, type, price);
                              }
                          }),
                          ContinueSaveDelaySeconds);
    // Redraws the pages straight away, without waiting for the saves.
    DrawEngine::AfterDraw(m_Type);
}

void HeroDrawlots::OnClick_Close()
{
    // A running reveal or purchase cannot be closed.
    if (iStop != 2) {
        return;
    }
    // While the toggle is on and the next draw can be paid, closing is refused, because Update is
    // about to buy. If it cannot be paid, the toggle goes off and the screen closes.
    MyValue::ContinueDrawing() = MyValue::ContinueDrawing() && OfferShown();
    if (MyValue::ContinueDrawing()) {
        return;
    }
    if (Menu_Shop* page = Menu_Shop::Instance()) {
        page->ResetTicket();
    }
    gameObject().setActive(false);
    BackKeyManager::Instance()->Del_BackKeyAction(false);
}

// Works in the middle of a reveal too. Unlike AbandonContinue it leaves iStop alone, so the
// current reveal plays to its end and no further draw follows.
void HeroDrawlots::Click_StopContinue()
{
    MyValue::ContinueDrawing() = false;
    for (const engine::Ref<engine::SceneObject>& object : arrAgine) {
        GrowthParts::Show(object.get(), false);
    }
}
