#include "data/PlayerData.h"

#include <cstdlib>

namespace {

// The "D2" form: at least two digits, a minus sign in front of the digits.
std::string twoDigits(int value)
{
    std::string digits = std::to_string(std::abs(static_cast<long long>(value)));
    if (digits.size() < 2) {
        digits.insert(0, 2 - digits.size(), '0');
    }
    return value < 0 ? "-" + digits : digits;
}

}  // namespace

std::string PlayerData::Get_JobTitle() const
{
    return "ch_hero_c" + twoDigits(Job);
}

std::string PlayerData::Get_JobFrame() const
{
    return "ch_frame01_" + twoDigits(Job);
}

std::string PlayerData::Get_JobBG() const
{
    return "ch_frame01_0" + std::to_string(Job) + "_01";
}
