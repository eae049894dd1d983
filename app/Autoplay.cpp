#include "app/Autoplay.h"

#include <sstream>

#include "account/InputCoupon.h"
#include "account/MainToSplash.h"
#include "account/NicknameChange.h"
#include "account/SC_Common.h"
#include "account/SC_UserInfo.h"
#include "account/ServerInfo.h"
#include "account/ServerSaveBase.h"
#include "app/RunReport.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiTesting.h"
#include "engine/ui/Widget.h"
#include "framework/BackKeyManager.h"
#include "framework/PopupManager.h"
#include "framework/Registered.h"
#include "play/InGameUIMgr.h"
#include "play/MainToIngame.h"
#include "play/PvP_ResultPopup.h"
#include "engine/ui/UiSystem.h"
#include "growth/Menu_Hero.h"
#include "growth/ObtainPopup.h"
#include "shop/Menu_Shop.h"
#include "social/AttendanceUI.h"
#include "social/ProfileUI.h"

namespace {

/// Frames between two actions of the script, and frames a visited screen stays open.
constexpr int ActionGap = 20;
constexpr int VisitFrames = 90;
/// Frames the back key may fail to close the top window before the script stops trying.
constexpr int StuckLimit = 600;
constexpr int PointerId = 0;
/// Frames the last saves may take (the retry budget of one save spans about 30 s).
constexpr int DrainLimitFrames = 60 * 120;
/// Frames between two rounds of spending gold on levels, and the level-up touches of one round.
constexpr int GrowGapFrames = 60 * 30;
constexpr int LevelUpTouches = 8;
/// Actions a quest step waits for its widget to show before the quest's steps are given up.
constexpr int StepWaits = 4;
/// Drags a quest step may make to bring a card of a list into view.
constexpr int ScrollLimit = 6;
/// Frames after which a guide quest still open is followed again.
constexpr int QuestAgainFrames = 60 * 45;
/// Frames a side mode a quest entered may take to begin, and to be cleaned up after it ended.
constexpr int ModeEntryFrames = 60 * 10;
/// Frames after chapter 1 is cleared in which the guide quests may still be followed.
constexpr int QuestsGraceFrames = 60 * 60 * 5;
/// Frames after chapter 1 is cleared in which a screen the guide quest still hides may open.
constexpr int ScreensGraceFrames = 1800;

std::string PathOf(const engine::SceneObject& object)
{
    // Sized first, then filled from the end: one allocation, whatever the depth.
    std::size_t size = 0;
    for (const engine::Transform* up = &object.transform(); up != nullptr; up = up->parent()) {
        size += up->gameObject().name().size() + (up == &object.transform() ? 0 : 1);
    }
    std::string path(size, '/');
    std::size_t end = size;
    for (const engine::Transform* up = &object.transform(); up != nullptr; up = up->parent()) {
        const std::string& name = up->gameObject().name();
        end -= name.size();
        name.copy(path.data() + end, name.size());
        if (end > 0) {
            --end;  // the slash before it
        }
    }
    return path;
}

bool Shown(const engine::Ref<engine::SceneObject>& object) { return object && object->activeInHierarchy(); }

std::vector<std::string> Segments(const std::string& path)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = path.find('/', start);
        out.push_back(path.substr(start, slash - start));
        if (slash == std::string::npos) {
            return out;
        }
        start = slash + 1;
    }
}

// The object's path ends in `wanted` ("*" matches any name) and none of `unless` shows beside it ("./"
// before a path: below the object itself; "+" before it: that one must show instead). The names are
// matched walking up the tree, so objects that do not fit build no path.
bool Fits(const engine::SceneObject& object, const std::vector<std::string>& wanted, const std::vector<std::string>& unless)
{
    const engine::Transform* at = &object.transform();
    for (std::size_t i = wanted.size(); i-- > 0; at = at->parent()) {
        if (at == nullptr) {
            return false;
        }
        if (wanted[i] != "*" && wanted[i] != at->gameObject().name()) {
            return false;
        }
    }
    for (const std::string& rule : unless) {
        const bool needed = rule.rfind('+', 0) == 0;
        const std::string beside = needed ? rule.substr(1) : rule;
        const bool below = beside.rfind("./", 0) == 0;
        const engine::Transform* from = below ? &object.transform() : object.transform().parent();
        const engine::Transform* other = from != nullptr ? from->find(below ? beside.substr(2) : beside) : nullptr;
        if ((other != nullptr && other->gameObject().activeInHierarchy()) != needed) {
            return false;
        }
    }
    return true;
}

}  // namespace

// What a person does for each guide quest after its navigation button opened the screen it names
// (widgets by the end of their path; quests that need nothing more, or that the road completes, have
// no steps).
std::vector<Autoplay::QuestStep> Autoplay::QuestSteps(int quest)
{
    // One draw of the shop card in place `card` (weapons, symbols, heroes, relics), paid in diamonds.
    const auto Draw = [](int card) {
        const std::string place = "CardPos_" + std::to_string(card) + "/ShopDrawlotsCard/BuyButton_0/ShopDrawlotsBuyButtonCard/Button_Buy";
        return std::vector<QuestStep>{{QuestStep::Kind::Tap, "Menu_Shop/Tab_Drawlots", ""}, {QuestStep::Kind::Tap, place, ""}};
    };
    // An owned card not yet worn on an equipment page, then its equip button.
    const auto Equip = [](const std::string& page) {
        return std::vector<QuestStep>{{QuestStep::Kind::Tap, page + "/WeaponList/Grid/*/BG", "", {"Equiped", "Black"}},
                                      {QuestStep::Kind::Tap, page + "/WeaponList/Grid/*/Button_Equip", ""}};
    };
    using K = QuestStep::Kind;
    switch (quest) {
    case 1: return {{K::Tap, "Button_OK", ""}};
    case 2: return {{K::Tap, "Button_NickChange", ""}, {K::Tap, "Input", "Autoplayer"}, {K::Tap, "Button_Change", ""}};
    case 3: return {{K::Drag, "DragCamera", ""}};
    case 4: return {{K::Tap, "BottomMenu/Hero", ""}, {K::Tap, "Button_LevelUp", ""}};
    case 5: return Draw(2);
    case 6: return {{K::Tap, "Menu_Hero/HeroList/Grid/*/BG", "", {"Participation", "Lock"}}, {K::Tap, "Menu_Hero/Button_Join", ""}};
    case 7: return Draw(0);
    case 8: return Equip("Menu_Weapon");
    case 9: return Draw(1);
    case 10: return Equip("Menu_Symbol");
    case 11: return Draw(3);
    // The boxes the quests before gave: the hero box opened one at a time, the stone bundle by its count.
    case 12: return {{K::Tap, "Scroll/Grid/InvenCard_52", ""}, {K::Tap, "InvenUsePopup/OpenBox/Button_1", ""}};
    case 13: return {{K::Tap, "Scroll/Grid/InvenCard_53", ""}, {K::Tap, "InvenUsePopup/MinMax/Button_Open", ""}};
    case 14: return {{K::Tap, "Menu_Weapon/Button_Enchant", ""}};
    case 15: return {{K::Tap, "Menu_Symbol/Button_Enchant", ""}};
    case 16: return {{K::Tap, "Menu_Hero/SkillList/Grid/*/Button_LevelUp", ""}};
    case 17: return {{K::Tap, "SkillPrefab/Sprite_Icon", ""}};
    case 18: return {{K::Tap, "Toggles/AutoSkill", ""}, {K::Tap, "Toggles/AutoSkill", ""}};
    // A claimable mission sorts first under the name "0".
    case 19:
    case 20: return {{K::Tap, "List/Grid/0/Button_Get", ""}};
    // The claim button shows only on a step that is due.
    case 21: return {{K::Tap, "Tracks/Free/*/Button_Get", ""}};
    case 22: return {{K::Tap, "Button_Entrance", ""}};
    // Heroes not in the duel deck yet put into it one by one (while there are such), then the editor closed.
    case 23: {
        std::vector<QuestStep> steps;
        for (int i = 0; i < 3; ++i) {
            steps.push_back({K::Tap, "PvPChangeDeck/ScrollView/Grid/*", "", {"./Join"}, true});
            steps.push_back({K::Tap, "PvPChangeDeck/Button_JoinOrSubtract", "", {}, true});
        }
        steps.push_back({K::Tap, "PvPChangeDeck/Button_Close", ""});
        return steps;
    }
    case 24: return {{K::Tap, "Button_Matching", ""}};
    // A hero face not owned yet (its card covered), bought with diamonds.
    case 26: return {{K::Tap, "FaceList/Grid/*/Sprite_Bg", "", {"+NotMine"}}, {K::Tap, "Button_DiaBuy", ""}};
    case 27: return {{K::Tap, "InputCoupon/Input", InputCoupon::TutorialCoupon}, {K::Tap, "InputCoupon/Button_Use", ""}};
    case 28: return {{K::Tap, "Button_Cafe", ""}};
    case 29: return {{K::Tap, "BuffStore/Buff1/Button_Buy", ""}};
    case 30: return {{K::Tap, "Button_Entrance", ""}};
    // The claim button shows only on a chapter whose reward is due.
    case 31: return {{K::Tap, "Cards/Grid/*/Button_Get", ""}};
    default: return {};
    }
}

void Autoplay::afterFrame(int frame)
{
    engine::InputSystem& input = world_.system<engine::InputSystem>();
    if (!pointerSteps_.empty()) {
        const auto [step, point] = pointerSteps_.front();
        pointerSteps_.erase(pointerSteps_.begin());
        if (step == PointerStep::Move) {
            input.injectPointerMove(PointerId, point);
        } else {
            input.injectPointerUp(PointerId, point);
        }
        return;
    }
    if (finished_ || frame < nextActionFrame_) {
        return;
    }
    nextActionFrame_ = frame + ActionGap;
    if (answerPopup()) {
        return;
    }
    if (!started_) {
        started_ = onSplash();
        return;
    }
    if (drainStep_ > 0 || (frameLimit_ > 0 && frame >= frameLimit_)) {
        drain(frame);
        return;
    }
    if (InGameUIMgr::Instance() == nullptr || MainToIngame::Instance() == nullptr) {
        return;
    }
    if (MainToIngame::Instance()->m_eGameMode != eGameMode::Main) {
        lastModeFrame_ = frame;
    }
    if (visiting_ >= 0) {
        if (questStep() || tapShopTab()) {
            return;
        }
        visitFramesLeft_ -= ActionGap;
        if (visitFramesLeft_ > 0) {
            return;
        }
        world_.log().info("Autoplay: closing " + visits_[static_cast<std::size_t>(visiting_)].name);
        visiting_ = -1;
    }
    if (closeTopWindow() || hudChores() || openNextScreen() || grow(frame)) {
        return;
    }
    if (drainStep_ > 0 || roadDone(frame)) {
        drain(frame);
    }
}

void Autoplay::drain(int frame)
{
    ServerInfo* server = ServerInfo::Instance();
    if (server == nullptr) {
        finished_ = true;
        return;
    }
    if (drainStep_ == 0) {
        world_.log().info(frameLimit_ > 0 && frame >= frameLimit_ ? "Autoplay: frame limit reached; saving before the quit"
                                                                  : "Autoplay: script done; saving before the quit");
        drainStep_ = 1;
        drainStartFrame_ = frame;
        server->UpdateCommonData();
        return;
    }
    if (frame - drainStartFrame_ > DrainLimitFrames) {
        world_.log().warning("Autoplay: the saves did not settle (" + std::to_string(server->m_iSavesInFlight) +
                             " in flight, " + std::to_string(server->m_iSavePassesRunning) + " passes, " +
                             std::to_string(ServerSaveBase::list_serversave().size()) + " sections pending); quitting anyway");
        finished_ = true;
        return;
    }
    if (server->m_iSavesInFlight > 0 || server->m_iSavePassesRunning > 0) {
        return;
    }
    if (drainStep_ == 1) {
        // The game stands still for the last save, so the account held stays the one sent.
        world_.clock().setTimeScale(0.0f);
        drainStep_ = 2;
    }
    if (server->HasUnsavedChanges()) {
        server->SaveChangedNow();
        return;
    }
    finished_ = true;
}

bool Autoplay::onSplash()
{
    const MainToSplash* splash = MainToSplash::Instance();
    if (splash == nullptr || !splash->TouchToStartShown()) {
        return false;
    }
    world_.log().info("Autoplay: touching the start screen");
    return tapHudObject(splash->go_TouchScreen.get());
}

// A message popup (a failed log-in's retry, a notice) is answered with its OK button, as a person
// who wants to play on would.
bool Autoplay::answerPopup()
{
    // The list of what was just obtained (a stone bundle opened) is closed with its OK button too.
    if (const ObtainPopup* obtained = ObtainPopup::Instance(); obtained != nullptr && obtained->gameObject().activeInHierarchy()) {
        if (engine::Transform* ok = obtained->transform().find("Button_Close"); ok != nullptr && tapHudObject(&ok->gameObject())) {
            world_.log().info("Autoplay: closing what was obtained with OK");
            return true;
        }
    }
    // A duel's result goes back to the road with its close button.
    if (const PvP_ResultPopup* result = PvP_ResultPopup::Existing(); result != nullptr && result->gameObject().activeInHierarchy()) {
        if (engine::Transform* close = result->transform().find("Button_Close"); close != nullptr && tapHudObject(&close->gameObject())) {
            world_.log().info("Autoplay: closing the duel's result");
            return true;
        }
    }
    const PopupManager* popup = Registered<PopupManager>::get();
    if (popup == nullptr || !popup->gameObject().activeInHierarchy() || !popup->btn_ok) {
        return false;
    }
    if (!tapHudObject(&popup->btn_ok->gameObject())) {
        return false;
    }
    world_.log().info("Autoplay: answering the popup \"" + (popup->label_msg ? popup->label_msg->text() : std::string()) +
                      "\" with OK");
    return true;
}

bool Autoplay::tapPath(const std::string& path)
{
    engine::ui::UiTesting ui(world_);
    if (!ui.canTap(path)) {
        return false;
    }
    const std::optional<engine::Vector2> point = ui.screenPoint(path);
    if (!point) {
        return false;
    }
    world_.system<engine::InputSystem>().injectPointerDown(PointerId, *point);
    pointerSteps_ = {{PointerStep::Up, *point}};
    return true;
}

// A drag as a finger makes it: down, a few moves over some frames, up where it ended.
bool Autoplay::dragPath(const std::string& path, engine::Vector2 by, bool stopBeforeLift)
{
    engine::ui::UiTesting ui(world_);
    const std::optional<engine::Vector2> point = ui.canTap(path) ? ui.screenPoint(path) : std::nullopt;
    if (!point) {
        return false;
    }
    world_.system<engine::InputSystem>().injectPointerDown(PointerId, *point);
    constexpr int Moves = 6;
    pointerSteps_.clear();
    for (int i = 1; i <= Moves; ++i) {
        pointerSteps_.emplace_back(PointerStep::Move, *point + by * (static_cast<float>(i) / Moves));
    }
    // A finger that comes to rest before it lifts: a pixel back and forth leaves the list no glide.
    for (int i = 0; stopBeforeLift && i < 6; ++i) {
        pointerSteps_.emplace_back(PointerStep::Move, *point + by + engine::Vector2(0.0f, i % 2 == 0 ? 1.0f : 0.0f));
    }
    pointerSteps_.emplace_back(PointerStep::Up, *point + by);
    return true;
}

std::string Autoplay::shownPath(const std::string& suffix, const std::vector<std::string>& unless) const
{
    const std::vector<std::string> wanted = Segments(suffix);
    engine::ui::UiTesting ui(world_);
    std::string path;
    const engine::SceneObject* shown = world_.firstObject(false, [&](const engine::SceneObject& object) {
        if ((wanted.back() != "*" && object.name() != wanted.back()) || !Fits(object, wanted, unless)) {
            return false;
        }
        path = PathOf(object);
        return ui.canTap(path);
    });
    return shown != nullptr ? path : std::string();
}

// A card that fits a step but lies outside its list's view is brought in as a finger would: a shown
// card of the same list dragged by the distance between the two.
bool Autoplay::scrollToward(const QuestStep& step)
{
    if (step.unless.empty() || scrolls_ >= ScrollLimit) {
        return false;
    }
    const std::string shown = shownPath(step.path);
    if (shown.empty()) {
        return false;
    }
    engine::ui::UiTesting ui(world_);
    const std::vector<std::string> wanted = Segments(step.path);
    for (const engine::SceneObject* object : world_.allObjects(false)) {
        if ((wanted.back() != "*" && object->name() != wanted.back()) || !object->activeInHierarchy()) {
            continue;
        }
        const std::string path = PathOf(*object);
        if (!Fits(*object, wanted, step.unless) || ui.canTap(path)) {
            continue;
        }
        const std::optional<engine::Vector2> from = ui.screenPoint(shown);
        const std::optional<engine::Vector2> to = ui.screenPoint(path);
        if (!from || !to) {
            continue;
        }
        ++scrolls_;
        world_.log().info("Autoplay: scrolling toward " + path);
        return dragPath(shown, *from - *to, true);
    }
    return false;
}

std::string Autoplay::touchablePaths() const
{
    engine::ui::UiTesting ui(world_);
    std::string out;
    for (const engine::SceneObject* object : world_.allObjects(false)) {
        if (object->getComponent<engine::ui::Widget>() == nullptr) {
            continue;
        }
        if (const std::string path = PathOf(*object); ui.canTap(path)) {
            out += " " + path;
        }
    }
    return out;
}

bool Autoplay::tapHudObject(engine::SceneObject* object)
{
    return object != nullptr && object->activeInHierarchy() && tapPath(PathOf(*object));
}

bool Autoplay::closeTopWindow()
{
    BackKeyManager* keys = BackKeyManager::Instance();
    if (keys == nullptr || keys->list_action.empty()) {
        stuckFrames_ = 0;
        return false;
    }
    // A window the back key cannot close (a wait for the network, a blocker) is waited out.
    if (keys->CantBack || stuckFrames_ > StuckLimit) {
        stuckFrames_ += ActionGap;
        return stuckFrames_ <= 2 * StuckLimit;
    }
    stuckFrames_ += ActionGap;
    world_.system<engine::InputSystem>().injectBackKeyPress();
    return true;
}

bool Autoplay::hudChores()
{
    InGameUIMgr& hud = *InGameUIMgr::Instance();
    engine::SceneObject& root = hud.gameObject();
    // A side mode's result window goes back to the road with its OK button.
    for (const char* panel : {"GetUserLevelReward/Close", "FirstBossHunt/Close", "TimeAttack/ResultPopup/GoMain",
                              "GoldAttack/ResultPopup/GoMain"}) {
        if (engine::Transform* close = root.transform().find(panel); close != nullptr && tapHudObject(&close->gameObject())) {
            return true;
        }
    }
    if (Shown(hud.go_UserLevelBox) && tapHudObject(hud.go_UserLevelBox.get())) {
        world_.log().info("Autoplay: taking the level box");
        return true;
    }
    if (Shown(hud.go_GetItemBox) && tapHudObject(hud.go_GetItemBox.get())) {
        return true;
    }
    if (hud.goAutoSkill && !hud.goAutoSkill->activeSelf()) {
        if (engine::Transform* toggle = root.transform().find("SafeArea/MainTop/Toggles/AutoSkill");
            toggle != nullptr && tapHudObject(&toggle->gameObject())) {
            world_.log().info("Autoplay: auto-skill on");
            return true;
        }
    }
    // Each new guide quest is followed to the screen it names; the quest bar claims it when done.
    const ServerInfo* server = ServerInfo::Instance();
    const SC_UserInfo* account = server != nullptr ? server->m_UserInfo.get() : nullptr;
    // A quest whose task could not be done yet (nothing to claim, too few stones) is followed again later.
    const int now = static_cast<int>(world_.clock().frameCount());
    const bool again = account != nullptr && account->Common && account->Common->QuestID == naviQuest_ &&
                       now >= naviAgainFrame_ && !QuestSteps(naviQuest_).empty();
    if (account != nullptr && account->Common && (account->Common->QuestID != naviQuest_ || again)) {
        if (engine::Transform* navi = root.transform().find("SafeArea/MainTop/Quest/QuestNevi");
            navi != nullptr && tapHudObject(&navi->gameObject())) {
            naviQuest_ = account->Common->QuestID;
            naviAgainFrame_ = now + QuestAgainFrames;
            world_.log().info("Autoplay: following guide quest " + std::to_string(naviQuest_) + " at frame " +
                              std::to_string(world_.clock().frameCount()));
            questSteps_ = QuestSteps(naviQuest_);
            stepWaits_ = 0;
            scrolls_ = 0;
            visits_.push_back({"guide quest " + std::to_string(naviQuest_), "", false, true});
            visiting_ = static_cast<int>(visits_.size()) - 1;
            visitFramesLeft_ = VisitFrames;
            return true;
        }
    }
    return false;
}

bool Autoplay::openNextScreen()
{
    if (visits_.empty()) {
        // Menu pages and the shop from the bottom bar, then the side and top screens.
        for (const char* page : {"Hero", "Symbol", "Weapon", "Relic", "Shop", "Inven"}) {
            visits_.push_back({page, std::string("Bottom/BottomMenu/") + page, std::string(page) == "Shop"});
        }
        for (const char* side : {"Mission", "Mail", "Attendance", "Chapter", "Adventure", "Package", "EventFire",
                                 "DrawofMemory", "Ranking", "Option"}) {
            visits_.push_back({side, std::string("SafeArea/MainTop/Side/") + side});
        }
        visits_.push_back({"SeasonPass", "SafeArea/MainTop/SeasonPass"});
        visits_.push_back({"Profile", "SafeArea/MainTop/Profile"});
        visits_.push_back({"Chat", "Bottom/Chat"});
    }
    InGameUIMgr& hud = *InGameUIMgr::Instance();
    for (std::size_t i = 0; i < visits_.size(); ++i) {
        Visit& visit = visits_[i];
        if (visit.done || visit.buttonPath.empty()) {
            continue;
        }
        engine::Transform* button = hud.gameObject().transform().find(visit.buttonPath);
        // A button the guide quest still hides is tried again later.
        if (button == nullptr || !tapHudObject(&button->gameObject())) {
            continue;
        }
        visit.done = true;
        visiting_ = static_cast<int>(i);
        visitFramesLeft_ = VisitFrames;
        shopTabsLeft_.clear();
        if (visit.shopTabs) {
            for (const char* tab : {"Tab_Drawlots", "Tab_Money", "Tab_Item"}) {
                shopTabsLeft_.emplace_back(tab);
            }
        }
        world_.log().info("Autoplay: opening " + visit.name + " at frame " + std::to_string(world_.clock().frameCount()));
        return true;
    }
    return false;
}

// Every half minute of road play the gold goes into the hero's levels: the hero page, its level-up button
// touched while the gold lasts (a touch without enough gold only shows a toast).
bool Autoplay::grow(int frame)
{
    // Not in a side mode: its fight covers the screen.
    if (frame < nextGrowFrame_ || MainToIngame::Instance()->m_eGameMode != eGameMode::Main) {
        return false;
    }
    engine::Transform* button = InGameUIMgr::Instance()->gameObject().transform().find("Bottom/BottomMenu/Hero");
    if (button == nullptr || !tapHudObject(&button->gameObject())) {
        return false;
    }
    nextGrowFrame_ = frame + GrowGapFrames;
    visits_.push_back({"hero levels", "", false, true});
    visiting_ = static_cast<int>(visits_.size()) - 1;
    visitFramesLeft_ = VisitFrames;
    questSteps_.assign(LevelUpTouches, QuestStep{QuestStep::Kind::Tap, "Button_LevelUp", ""});
    return true;
}

bool Autoplay::questStep()
{
    if (questSteps_.empty()) {
        return false;
    }
    const QuestStep step = questSteps_.front();
    if (step.kind == QuestStep::Kind::Type) {
        questSteps_.erase(questSteps_.begin());
        world_.system<engine::ui::UiSystem>().typeText(step.text);
        return true;
    }
    const std::string path = shownPath(step.path, step.unless);
    const bool done = !path.empty() && (step.kind == QuestStep::Kind::Drag ? dragPath(path, {240.0f, 0.0f}) : tapPath(path));
    if (!done && scrollToward(step)) {
        return true;
    }
    if (!done && step.optional && stepWaits_ + 1 >= StepWaits) {
        // Nothing left to do (every hero already in the deck): the optional steps after it are left out
        // too, on to the next step that must be done.
        while (!questSteps_.empty() && questSteps_.front().optional) {
            questSteps_.erase(questSteps_.begin());
        }
        stepWaits_ = 0;
        return true;
    }
    if (!done) {
        // A window may still be opening; after a few tries the rest of the steps is given up.
        if (++stepWaits_ < StepWaits) {
            return true;
        }
        world_.log().warning("Autoplay: cannot touch " + step.path + "; touchable now:" + touchablePaths());
        questSteps_.clear();
        stepWaits_ = 0;
        return true;
    }
    stepWaits_ = 0;
    scrolls_ = 0;
    questSteps_.erase(questSteps_.begin());
    if (!step.text.empty()) {
        // Typed once the touch has selected the field, in the frame after its release.
        questSteps_.insert(questSteps_.begin(), QuestStep{QuestStep::Kind::Type, "", step.text});
    }
    visitFramesLeft_ = VisitFrames;
    return true;
}

bool Autoplay::tapShopTab()
{
    if (shopTabsLeft_.empty()) {
        return false;
    }
    const Menu_Shop* shop = Menu_Shop::Instance();
    if (shop == nullptr || !shop->gameObject().activeInHierarchy()) {
        return false;
    }
    const std::string tab = shopTabsLeft_.front();
    shopTabsLeft_.erase(shopTabsLeft_.begin());
    if (engine::Transform* button = shop->gameObject().transform().find(tab); button != nullptr) {
        engine::SceneObject* object = &button->gameObject();
        if (tapHudObject(object)) {
            world_.log().info("Autoplay: shop tab " + tab);
            visitFramesLeft_ = VisitFrames;
        }
    }
    return true;
}

bool Autoplay::roadDone(int frame)
{
    if (report_.figures().maxChapter < 2) {
        return false;
    }
    if (clearedFrame_ < 0) {
        clearedFrame_ = frame;
        world_.log().info("Autoplay: chapter 1 cleared");
    }
    for (const Visit& visit : visits_) {
        if (!visit.done && frame - clearedFrame_ < ScreensGraceFrames) {
            return false;
        }
    }
    // The guide quests go on after the chapter while one is claimed now and then: a quest with a task is
    // followed again until it has waited two rounds.
    const ServerInfo* server = ServerInfo::Instance();
    const SC_UserInfo* account = server != nullptr ? server->m_UserInfo.get() : nullptr;
    if (account != nullptr && account->Common) {
        const int quest = account->Common->QuestID;
        if (quest != lastQuest_) {
            lastQuest_ = quest;
            lastQuestFrame_ = frame;
        }
        if (!QuestSteps(quest).empty() && frame - lastQuestFrame_ < 2 * QuestAgainFrames + ActionGap &&
            frame - clearedFrame_ < QuestsGraceFrames) {
            return false;
        }
        // A side mode the last quest entered (the duel) is played out and left first, with its clean-up.
        const bool inMode = frame - lastQuestFrame_ < ModeEntryFrames || frame - lastModeFrame_ < ModeEntryFrames;
        if (inMode && frame - clearedFrame_ < QuestsGraceFrames) {
            return false;
        }
    }
    return true;
}

std::string Autoplay::summary() const
{
    std::ostringstream out;
    int visited = 0;
    std::string missed;
    for (const Visit& visit : visits_) {
        if (visit.buttonPath.empty()) {
            continue;
        }
        if (visit.done) {
            ++visited;
        } else {
            missed += " " + visit.name;
        }
    }
    out << "autoplay: " << visited << " screens visited";
    if (!missed.empty()) {
        out << ", not reached:" << missed;
    }
    out << "\n";
    return out.str();
}
