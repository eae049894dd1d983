/*
 * Adds season-pass points and marks the section; Step stays unchanged.
 */
#include "account/SC_SeasonPass.h"

#include "account/ServerSaveBase.h"

void SC_SeasonPass::Add_Point(int _point)
{
    Point += _point;
    ServerSaveBase::Add_ServerSave(eServerSave::a10_SeasonPass);
}
