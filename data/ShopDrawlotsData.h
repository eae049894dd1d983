#pragma once
// One bonus level of a draw kind (a row of Table_ShopDrawlots).

#include <vector>

#include "data/eWeaponGrade.h"

/// A draw-bonus level; its draw kind is the key it is filed under, not a field.
struct ShopDrawlotsData {
    /// The bonus level, from 1 within its draw kind.
    int Index = 0;
    /// Draws that fill the bonus gauge at this level.
    int Count = 0;
    /// Grades of the bonus draw, in the cell's order (the draw card shows the first and the last).
    std::vector<eWeaponGrade> list_grade;
};
