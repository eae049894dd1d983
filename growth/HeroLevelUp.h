#pragma once
// The gold level-up of one hero, shared by the hero page and the party portraits: its price and the
// step itself.

#include <optional>

class PCActor;
class SC_PC;

/// The gold level-up rules.
class HeroLevelUp {
public:
    HeroLevelUp() = delete;

    /// Gold from the hero's level L to L + 1: Cost of levelling row L - 1 less the
    /// Relic_HeroLevelUpGold percent; none at the cap (no row for the hero's level).
    static std::optional<double> Cost(const SC_PC& hero);
    /// One paid step when the gold covers `cost`: counts the guide quest (Tutorial04, UpgradeHero) and
    /// the achievement, spends the gold (Common marked, gold backup written), raises the level, marks the
    /// hero section (so the level reaches the server with the next flush), levels `actor` (may be null)
    /// and writes the bare level to the backup "PC_{0}_Level". False (nothing changed) when the gold is short.
    static bool Step(SC_PC& hero, double cost, PCActor* actor);
};
