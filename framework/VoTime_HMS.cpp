/*
 * Splits seconds by truncating division: 3725 gives 1, 2 and 5.
 */
#include "framework/VoTime_HMS.h"

VoTime_HMS::VoTime_HMS(int _second)
    : m_Hour(_second / 3600), m_Min((_second % 3600) / 60), m_Sec((_second % 3600) % 60)
{
}
