#pragma once
// The strength of the monsters of one wave of the main road (a row of Table_MonsterLeveling).

/// HP, attack and gold per kill of a wave's monsters.
struct MonsterLevelingData {
    double Attack = 0.0;
    double HP = 0.0;
    double DropGold = 0.0;
};
