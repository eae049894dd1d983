#pragma once
// What the duel reads of the duel lobby: the places and points the lobby set before the match.
//
// The lobby is a social screen, above play; it derives from this class so that the duel's scoring reads
// its values without naming it. Without a lobby the duel scores from place 0 and 0 points.

#include "framework/Registered.h"

/// The duel lobby as the duel sees it; registered when its object wakes.
class PvPLobbyBase : public RegisteredBase<PvPLobbyBase> {
public:
    /// The player's place, the opponent's (-1 for a generated opponent) and the player's points.
    virtual int LobbyMyRank() const { return 0; }
    virtual int LobbyEnemyRank() const { return -1; }
    virtual int LobbyMyPoint() const { return 0; }
};
