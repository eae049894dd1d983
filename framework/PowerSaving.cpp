/*
 * Switches the game into a low-cost display mode and back. Set registers Close as a back-key
 * action, lowers resolution and frame rate, hides the scenery and starts a repeating label
 * refresh. Close reverses these steps from the current options. The device settings, the in-memory
 * sound flag and the back-key stack are shared with the rest of the game, so whatever Set changes
 * there Close has to put back.
 */
#include "framework/PowerSaving.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "framework/BackKeyManager.h"
#include "framework/InGameUIMgrBase.h"
#include "framework/MapInfoBase.h"
#include "framework/OptionManagerBase.h"
#include "framework/VoUtil.h"
#include "framework/WorldStatic.h"

namespace {

// The start-up screen size times `factor`, each product in single precision truncated toward zero.
// Nothing before the size has been stored: a 0 x 0 screen would show nothing at all.
void applyResolution(engine::World& world, float factor)
{
    const int width = VoUtil::Width();
    const int height = VoUtil::Height();
    if (width <= 0 || height <= 0) {
        return;
    }
    // The factor applies to the start-up size, not the current one, so repeated calls do not
    // compound: 1079 x 1920 at 0.75 gives 809 x 1440.
    world.device().setResolution(static_cast<int>(static_cast<float>(width) * factor),
                                 static_cast<int>(static_cast<float>(height) * factor), true);
}

void setAutoSkillEffect(bool visible)
{
    InGameUIMgrBase* hud = InGameUIMgrBase::Current();
    if (hud != nullptr && hud->goAutoSkillEffect) {
        hud->goAutoSkillEffect->setActive(visible);
    }
}

void toggleScenery(bool visible)
{
    if (MapInfoBase* map = MapInfoBase::Current()) {
        map->ToggleObject(visible);
    }
}

}  // namespace

std::function<std::optional<RoadPosition>()>& PowerSaving::RoadPositionSource()
{
    // Handed out by reference so that the upper layer can assign its function into the slot.
    static WorldStatic<std::function<std::optional<RoadPosition>()>> source;
    return source.get();
}

PowerSaving::PowerSaving()
{
    addMethod("CheckCondtion", &PowerSaving::CheckCondtion);
}

void PowerSaving::Set()
{
    BackKeyManager::Instance()->Add_BackKeyAction(engine::Action<>(this, &PowerSaving::Close));
    applyResolution(world(), SavingResolution);
    world().device().setTargetFrameRate(SavingFrameRate);
    // The string must match the name registered in the constructor, and Close cancels by the same
    // name.
    invokeRepeating("CheckCondtion", 0.0f, 1.0f);
    toggleScenery(false);
    if (OptionManagerBase* options = OptionManagerBase::Current()) {
        options->m_Sound = false;  // in memory only: nothing is stored and the listener stays as it is
    }
    setAutoSkillEffect(false);
    gameObject().setActive(true);
}

void PowerSaving::CheckCondtion()
{
    const auto& source = RoadPositionSource();
    // Calling an empty std::function throws, so an unset source is turned into "no position"
    // first.
    const std::optional<RoadPosition> road = source ? source() : std::nullopt;
    if (labelStage && road) {
        labelStage->setText(VoUtil::Format("{0}반복 {1}챕터 {2}스테이지", road->Repeat, road->Chapter, road->Stage));
    }
    if (labelTime) {
        const engine::DateTime now = world().clock().now();
        // Two-digit padding: 9:05 reads "09시 05분".
        labelTime->setText(VoUtil::Format("{0:D2}시 {1:D2}분", now.Hour(), now.Minute()));
    }
}

void PowerSaving::Close()
{
    // By identity: a window opened above the cover keeps its own entry.
    BackKeyManager::Instance()->Remove_BackKeyAction(engine::Action<>(this, &PowerSaving::Close));
    OptionManagerBase* options = OptionManagerBase::Current();
    if (options != nullptr) {
        // Set overwrote the flag in memory, so the value comes from the stored preference; a
        // missing key counts as on.
        options->m_Sound = world().prefs().getInt("Option_Sound", 1) == 1;
    }
    setAutoSkillEffect(true);
    gameObject().setActive(false);
    // Without an option manager the screen returns to the full start-up size and 60 frames per
    // second.
    applyResolution(world(), options != nullptr ? options->m_Resolution : 1.0f);
    world().device().setTargetFrameRate(options != nullptr ? options->m_Framelimit : 60);
    toggleScenery(true);
    cancelInvoke("CheckCondtion");
}
