/*
 * Builds the duel's result window from a registered template, fills in the figures and leads back
 * to the main map when it closes. The template leaves the window hidden; OpenPvP_RessultPopup
 * shows it, and Close hides it again for reuse by the next duel. The stones shown are worked out
 * again with PvPUIMgr's formulas, while the payment itself happens in the panel's result step, so
 * both must use the same inputs.
 */
#include "play/PvP_ResultPopup.h"

#include <algorithm>

#include "data/MyValue.h"
#include "data/RelicStat.h"
#include "engine/core/Preferences.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "framework/Registered.h"
#include "framework/VoUtil.h"
#include "framework/WindowParts.h"
#include "play/MainToIngame.h"
#include "play/PvPLobbyBase.h"
#include "play/PvPMgr.h"
#include "play/PvPUIMgr.h"
#include "play/SideModeSupport.h"

namespace {

void build(engine::SceneObject& root)
{
    // A window of its own (it has no parent), its close button going back to the road.
    WindowParts::AddWindow(root, 70, 520.0f, 460.0f);
    auto& popup = root.addComponent<PvP_ResultPopup>();
    const auto label = [&](const char* name, engine::Vector3 at) {
        return engine::Ref<engine::ui::Label>(&WindowParts::AddLabel(root, name, at, 220.0f, 40.0f, 26, 3, true));
    };
    popup.goWin = engine::Ref<engine::SceneObject>(&WindowParts::AddObject(root, "goWin", {0.0f, 170.0f, 0.0f}));
    popup.goLose = engine::Ref<engine::SceneObject>(&WindowParts::AddObject(root, "goLose", {0.0f, 170.0f, 0.0f}));
    popup.lable_GetPoint = label("lable_GetPoint", {-120.0f, 110.0f, 0.0f});
    popup.lable_MaxPoint = label("lable_MaxPoint", {120.0f, 110.0f, 0.0f});
    popup.label_MyDamage = label("label_MyDamage", {-120.0f, 50.0f, 0.0f});
    popup.label_YouDamage = label("label_YouDamage", {120.0f, 50.0f, 0.0f});
    popup.label_MyKill = label("label_MyKill", {-120.0f, -10.0f, 0.0f});
    popup.label_YouKill = label("label_YouKill", {120.0f, -10.0f, 0.0f});
    popup.label_SkillStone = label("label_SkillStone", {0.0f, -70.0f, 0.0f});
    WindowParts::AddButton(root, "Button_Close", "Popup_Button_OK", 200.0f, 64.0f, {0.0f, -170.0f, 0.0f})
        .addOnClick(engine::Action<>(&popup, &PvP_ResultPopup::Close));
    // The window stays hidden until OpenPvP_RessultPopup has a result to show.
    root.setActive(false);
}

// Ties the path to the builder when the program starts, which is what lets Instance instantiate
// the window by Path.
const engine::TemplateRegistration registration(PvP_ResultPopup::Path, &build);

}  // namespace

PvP_ResultPopup* PvP_ResultPopup::Existing()
{
    return Registered<PvP_ResultPopup>::get();
}

PvP_ResultPopup* PvP_ResultPopup::Instance(engine::World& world)
{
    if (PvP_ResultPopup* popup = Existing()) {
        return popup;
    }
    engine::SceneObject* clone = world.instantiate(Path);
    PvP_ResultPopup* popup = clone != nullptr ? clone->getComponent<PvP_ResultPopup>() : nullptr;
    // Registering here as well as in Awake makes the next call find the window whether or not
    // Awake has run on the hidden object.
    Registered<PvP_ResultPopup>::set(popup);
    return popup;
}

void PvP_ResultPopup::Awake()
{
    Registered<PvP_ResultPopup>::set(this);
}

void PvP_ResultPopup::OpenPvP_RessultPopup(int iPoint, double dMyDamage, double dYouDamage, bool bWin)
{
    engine::Preferences& prefs = world().prefs();
    // Counts duels in a row without a win. A win sets it back to 0; a draw arrives with bWin
    // false, so it adds one and shows the losing banner too.
    prefs.setInt("PvPLose", bWin ? 0 : prefs.getInt("PvPLose", 0) + 1);
    gameObject().setActive(true);
    sidemode::Show(goWin, bWin);
    sidemode::Show(goLose, !bWin);
    const PvPUIMgr* panel = PvPUIMgr::Instance();
    const int myPoint = panel != nullptr ? panel->MyPoint : 0;
    sidemode::SetText(lable_GetPoint, std::to_string(iPoint));
    // MyPoint still holds the total from before the duel: 1000 points and a change of 25 show
    // 1025.
    sidemode::SetText(lable_MaxPoint, std::to_string(iPoint + myPoint));
    sidemode::SetText(label_YouDamage, VoUtil::GetStringNum(dYouDamage, true));
    sidemode::SetText(label_MyDamage, VoUtil::GetStringNum(dMyDamage, true));
    int youDie = 0;
    if (PvPMgr* mgr = PvPMgr::Instance()) {
        // The clamped counts are written back to the manager. StoneBase treats 3 and more alike,
        // so the stones shown still match those paid from the unclamped count.
        mgr->iMyDieCount = std::clamp(mgr->iMyDieCount, 0, 3);
        mgr->iYouDieCount = std::clamp(mgr->iYouDieCount, 0, 3);
        sidemode::SetText(label_MyKill, std::to_string(mgr->iMyDieCount));
        sidemode::SetText(label_YouKill, std::to_string(mgr->iYouDieCount));
        youDie = mgr->iYouDieCount;
    }
    const int base = PvPUIMgr::StoneBase(iPoint + myPoint, youDie);
    const int bonus = PvPUIMgr::StoneBonus(base, RelicStat::Get_RelicStat(false, eRelic::Relic_PVPStone));
    sidemode::SetText(label_SkillStone, std::to_string(base) + " + " + std::to_string(bonus));
    // The flag is read once, on opening. In continuous mode the timer takes the same path as the
    // button.
    if (MyValue::ContinuousPvP()) {
        sidemode::After(*this, ContinuousCloseDelay, [](PvP_ResultPopup& p) { p.Close(); });
    }
}

// The clean-up timer captures nothing from the window and finds the manager only when it falls
// due. If the duel scene has gone within those 3 seconds, there is nothing left to do. The return
// to the main map is requested at once, without waiting for the timer.
void PvP_ResultPopup::Close()
{
    gameObject().setActive(false);
    // Set before the driver's return timer, so that it runs first when both fall due together.
    Single::Coroutine()->WaitTime(engine::Action<>([] {
                                      if (PvPMgr* mgr = PvPMgr::Instance()) {
                                          mgr->EndPvP();
                                      }
                                  }),
                                  CleanUpDelay);
    if (MainToIngame* driver = MainToIngame::Instance()) {
        driver->Go_MainMap();
    }
}
