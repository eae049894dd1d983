#pragma once
// The wire form of the season pass.

#include "account/SC_SeasonPassFields.h"

/// The season pass of the account document. ServerSeason is written as 0 and SeasonEndTime as the
/// zero date: both come from the back-end's season data at log-in.
class SC_SeasonPass_ServerRead : public SC_SeasonPassFields {};
