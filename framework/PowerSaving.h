#pragma once
// The power-saving cover of the in-game HUD: play goes on behind it at three quarters of the start-up
// screen size and 10 frames per second, without scenery, damage numbers or effect sounds.

#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

/// The live account's place on the main road, as the stage line shows it.
struct RoadPosition {
    int Repeat = 0;
    int Chapter = 0;
    int Stage = 0;
};

/// The cover; its object's active state is the power-saving state (inactive until Set).
class PowerSaving : public engine::Component {
public:
    /// Resolution factor while power saving is on.
    static constexpr float SavingResolution = 0.75f;
    /// Target frame rate while power saving is on.
    static constexpr int SavingFrameRate = 10;

    /// The clock line ("HH시 mm분").
    engine::Ref<engine::ui::Label> labelTime;
    /// The main-road position line ("1반복 2챕터 3스테이지").
    engine::Ref<engine::ui::Label> labelStage;

    PowerSaving();

    /// Where CheckCondtion reads the live account's main-road position (SC_Common of the account,
    /// which stands above the framework and fills this when it wakes). Kept per world; while it is
    /// empty or gives nothing, the stage line stays as it is.
    static std::function<std::optional<RoadPosition>()>& RoadPositionSource();

    /// Enters power saving; the back key leaves it.
    void Set();
    /// Refreshes both labels; runs every 1 s of game time while the cover is shown.
    void CheckCondtion();
    /// Leaves power saving: restores the sound flag from the stored option, the resolution and the
    /// frame limit of the options, the scenery and the auto-skill effect.
    void Close();
};
