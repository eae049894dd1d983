#pragma once
// One hero of the roster (a row of Table_Player).

#include <string>

#include "data/ePcWeapon.h"
#include "data/eSkill.h"

/// A hero row. Fields in load order; a missing column leaves 0, false or empty text.
class PlayerData {
public:
    /// The hero's id (1, 2, 3 ...); the card index of the hero's account record.
    int Player = 0;
    /// True for the hero the player leads.
    bool Main = false;
    /// The hero's tier, compared with the numbers of eWeaponGrade.
    int Job = 0;
    /// Model name ("PC/Prefaps/" + it), portrait sprite and the hero's text id in rewards.
    std::string Prefap;
    /// Display name, shown unchanged.
    std::string Name;
    /// Factor on the levelling table's attack.
    float AttackRatio = 0.0f;
    /// Factor on the levelling table's HP.
    float HpRatio = 0.0f;
    /// Uniform scale of the hero's model.
    float Scale = 0.0f;
    /// The three skills; 0 (no skill) when missing or undefined.
    eSkill eSkill1 = static_cast<eSkill>(0);
    eSkill eSkill2 = static_cast<eSkill>(0);
    eSkill eSkill3 = static_cast<eSkill>(0);
    /// Copies needed for one transcendence.
    int TranscendAmount = 0;
    /// The hero's own weapon, the weapon row a hero actor starts with.
    ::ePcWeapon ePcWeapon = ::ePcWeapon::None;
    /// Lots the hero puts into a hero draw (its weight).
    int Drawlots = 0;

    /// "ch_hero_c" + Job with at least two digits (Job 3: "ch_hero_c03").
    std::string Get_JobTitle() const;
    /// "ch_frame01_" + Job with at least two digits.
    std::string Get_JobFrame() const;
    /// "ch_frame01_0" + Job in plain decimal + "_01" (Job 12: "ch_frame01_012_01").
    std::string Get_JobBG() const;
};
