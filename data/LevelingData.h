#pragma once
// One position of the hero growth curve (a row of Table_Leveling).

/// Base attack and HP at a position, and the gold of the level-up from the hero level it stands for.
struct LevelingData {
    double Attack = 0.0;
    double HP = 0.0;
    double Cost = 0.0;
};
