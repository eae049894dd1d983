/*
 * Picks a section's reward by repeat number; zero and negative repeats also land in the default
 * branch.
 */
#include "data/ChapterTableData.h"

ChapterTableData::Reward ChapterTableData::Get_RepeatReward(int _repeat) const
{
    switch (_repeat) {
    case 1:
        return Reward{RewardType1, RewardAmount1};
    case 2:
        return Reward{RewardType2, RewardAmount2};
    case 3:
        return Reward{RewardType3, RewardAmount3};
    default:
        return Reward{RewardType4, RewardAmount4};
    }
}
