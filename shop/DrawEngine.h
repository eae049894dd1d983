#pragma once
// The shop's weighted draw: candidates, the cumulative and pool draws, the grants, the stone bonus,
// the counters and the three saves that follow. The draw cards and the result screen's continued
// draw both go through it.

#include <cstdint>
#include <string>
#include <vector>

#include "account/eServerSave.h"
#include "data/ObtainItem.h"
#include "data/eShopDrawlots.h"
#include "data/eWeaponGrade.h"
#include "engine/core/Action.h"

class SC_Drawlots;

/// The draw of one kind; every roll goes through the shared random source.
class DrawEngine {
public:
    /// What one draw produced.
    struct Batch {
        std::vector<ObtainItem> results;
        /// The stone bonus that came with it (0 for relics).
        double StoneAmount = 0.0;
        /// The kind's account section.
        eServerSave save = eServerSave::None;
    };

    /// The account section of a kind (a3_Weapon for any value outside Symbol, Hero and Relic).
    static eServerSave SectionOf(eShopDrawlots kind);
    /// The kind that a section repeats (Weapon for any other section).
    static eShopDrawlots KindOf(eServerSave save);
    /// The kind's draw counter of the live account, or null.
    static SC_Drawlots* Counter(eShopDrawlots kind);

    /// Whether a draw of the kind can run: at least one candidate of positive weight (every row, or
    /// only those of `grades` when given) and an account entry for every weapon, symbol or relic it
    /// could draw. A refusal is one log line; callers check before spending anything.
    static bool CanDraw(eShopDrawlots kind, const std::vector<eWeaponGrade>* grades);

    /// Draws `count` results of the kind (over `grades` when given, else every row) and applies
    /// them: the gauge and the guide quest's tutorial step, the owned entries, new-item markers,
    /// chat items, the stone bonus, the mission, achievement and quest counts. Call CanDraw first.
    static Batch Draw(eShopDrawlots kind, int count, const std::vector<eWeaponGrade>* grades);

    /// After a draw: the kind's growth page, the menu's tab badges and the HUD badges redrawn.
    static void AfterDraw(eShopDrawlots kind);

    /// The cumulative draw: r from 1 to the total; the first index whose running sum reaches r.
    /// A weight of 0 is never drawn; -1 when the total is not positive.
    static int CumulativeIndex(const std::vector<int>& weights);
    /// The pool draw: each index repeated by its weight, the pool shuffled, one element picked
    /// uniformly; -1 for an empty pool.
    static int PoolIndex(const std::vector<int>& weights);

    /// Shows the network-wait overlay, waits `delaySeconds` (a wait that outlives a change of play
    /// mode), saves Common, then `save`, then Mission, one after the other, hides the overlay and runs
    /// `done`. A section the back-end refuses for good is logged and the chain goes on, so the screen
    /// never stays covered.
    static void SaveChain(eServerSave save, engine::Action<> done, float delaySeconds = 0.0f);
};
