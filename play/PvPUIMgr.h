#pragma once
// The duel panel of the HUD: names, places, the two HP gauges, the clock and the intro countdown; it
// ends the duel and scores it. It lives with the HUD and serves every duel, so SetPvPUI resets all it shows.

#include <array>
#include <vector>

#include "combat/actions/PCActor.h"
#include "combat/actions/PCPrefabBase.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

/// The duel panel; registered when it wakes.
class PvPUIMgr : public engine::Component {
public:
    /// Gauge width of a full side; an empty side keeps the base width.
    static constexpr int GageBase = 63;
    static constexpr int GageSpan = 504;
    /// Seconds on the clock at the start.
    static constexpr float DuelSeconds = 60.0f;

    engine::Ref<engine::ui::Label> labelMyName, labelYouName, labelMyHp, labelYouHp, labelTime, labelMyRank, labelYouRank;
    engine::Ref<engine::ui::Sprite> spriteMyGage, spriteYouGage;
    /// The fighters bound to the three portraits of each side: the gauges and the score read them.
    std::array<engine::Ref<PCActor>, 3> arrMy;
    std::array<engine::Ref<PCActor>, 3> arrYou;
    /// The portraits that show them (empty places where the HUD has no portrait template).
    std::array<engine::Ref<PCPrefabBase>, 3> arrMyPrefab;
    std::array<engine::Ref<PCPrefabBase>, 3> arrYouPrefab;
    float m_fTime = DuelSeconds;
    double MaxMYAllHp = 0.0;
    double MaxYouAllHp = 0.0;
    /// The clock and the gauges run.
    bool bStart = false;
    engine::Ref<engine::SceneObject> goPvPStartTime;
    engine::Ref<engine::SceneObject> goContinuousPvP;
    /// The three countdown labels, each with a scale tween and its alpha tweens.
    std::vector<engine::Ref<engine::ui::Label>> arrStartTime;
    /// The places and points the duel is scored with (the lobby's at SetPvPUI).
    int MyRank = 0;
    int EnemyRank = -1;
    int MyPoint = 0;

    /// The panel of the running HUD, or null.
    static PvPUIMgr* Instance();

    void Awake() override;
    void FixedUpdate() override;

    /// Fills the panel, starts the clock and schedules the intro and the fight's start.
    void SetPvPUI(int iMyRank, int iEnemyRank);
    void UpdateGage();
    void PvPUpdateTime();
    /// Ends the duel once: the clock and the death count stop; the result step runs 1 s later.
    void EndPvP();
    /// The player's new point total; sets bWin only on a win.
    int GetPoint(bool& bWin);
    /// The continuous-duel marker's button.
    void StopContinuousPvP();

    /// The new total for `myPoint` after a duel with these deaths and HP sums (bWin set only on a win).
    static int Score(int myPoint, int myRank, int enemyRank, int dMy, int dYou, double hpMy, double hpYou, bool& bWin);
    /// The hero stones before the relic bonus: league x 100 plus the kill bonus.
    static int StoneBase(int newPoint, int youDieCount);
    /// The relic bonus on `base` stones for a relic percentage.
    static int StoneBonus(int base, double relicPercent) { return static_cast<int>(base * relicPercent / 100.0); }

private:
    /// Binds the active actors of `list` in order to the side's fighters and portraits; the sum of
    /// their maximum HP.
    static double BindSide(const std::vector<engine::Ref<PCActor>>& list, std::array<engine::Ref<PCActor>, 3>& fighters,
                           const std::array<engine::Ref<PCPrefabBase>, 3>& portraits, bool idle);
    /// Hides, restarts and shows each countdown label with its tweens.
    void RestartCountdown();
    double SideHp(const std::array<engine::Ref<PCActor>, 3>& side) const;
    void ResultStep();
    /// The clock text of whole seconds s: "mm:ss".
    static std::string ClockText(int s);
};
