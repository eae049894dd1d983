/*
 * Packs a position into one sortable number: repeat 2, chapter 3, stage 15 gives 100,020,015.
 */
#include "data/AdventureDataBase.h"

std::int64_t AdventureDataBase::Get_Progress(int _maxRepeat, int _maxChapter, int _maxStage)
{
    return (static_cast<std::int64_t>(_maxRepeat) - 1) * 100'000'000 +
           (static_cast<std::int64_t>(_maxChapter) - 1) * 10'000 + _maxStage;
}
