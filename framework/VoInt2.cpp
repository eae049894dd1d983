/*
 * Holds two integers in one VoPair, which Initialize replaces whole.
 */
#include "framework/VoInt2.h"

VoInt2::VoInt2()
{
    Initialize();
}

VoInt2::VoInt2(int _Value1, int _Value2) : pData(_Value1, _Value2)
{
}

void VoInt2::Initialize()
{
    pData = VoPair<int, int>(0, 0);
}
