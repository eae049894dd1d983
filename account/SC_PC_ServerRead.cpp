/*
 * Builds a live hero from its wire form, field by field, wrapping each skill level in a new
 * SC_Skill.
 */
#include "account/SC_PC_ServerRead.h"

SC_PC SC_PC_ServerRead::Get() const
{
    SC_PC pc;
    pc.CardIndex = CardIndex;
    pc.Level = Level;
    pc.TranscendLevel = TranscendLevel;
    pc.Amount = Amount;
    pc.Equip = Equip;
    pc.Obtained = Obtained;
    pc.AutoJoin = AutoJoin;
    for (const auto& [name, skill] : Skills) {
        pc.Skills.TryAdd(name, SC_Skill{skill.Level});
    }
    return pc;
}
