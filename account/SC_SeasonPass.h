#pragma once
// The season-pass section of the live account (section a10_SeasonPass).

#include "account/SC_SeasonPassFields.h"

/// The season pass state. Times are server date-times.
class SC_SeasonPass : public SC_SeasonPassFields {
public:
    /// Point += _point; marks a10_SeasonPass.
    void Add_Point(int _point);
};
