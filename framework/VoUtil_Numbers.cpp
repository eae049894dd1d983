// VoUtil: number and time texts.

#include <cmath>
#include <limits>

#include "framework/VoUtil.h"

namespace {

// The whole number as digits; doubles beyond the 64-bit range keep their 15 significant digits.
std::string wholeText(double whole)
{
    // The limit lies just under the largest 64-bit integer, about 9.22e18; casting a double beyond
    // that range is undefined.
    if (std::fabs(whole) < 9.0e18) {
        return VoUtil::Format("{0:D}", static_cast<std::int64_t>(whole));
    }
    return VoUtil::Format("{0:F0}", whole);
}

}  // namespace

// Numbers above 10,000 are shortened to a whole part, two digits and a letter; exactly 10,000 and
// everything below it, negatives included, is written out in full. NaN and infinities give "0".
std::string VoUtil::GetStringNum(double dNum, bool bInt)
{
    if (!std::isfinite(dNum)) {
        return "0";
    }
    if (dNum > 10000.0) {
        // Each letter is a factor of 1,000; the letters stop at Z.
        constexpr int kLastLetter = 26;
        double v = dNum;
        int n = 0;
        // If the letters run out, v stays above 10,000 and the whole part just grows longer, which
        // `wholeText` can handle.
        while (v > 10000.0 && n < kLastLetter) {
            v /= 1000.0;
            ++n;
        }
        // The shown number is v / 10, cut and not rounded. 1,234,567 gives v = 1234.567 and n = 1:
        // the whole part is 123, the digits are 12345 mod 100 = 45, and the text is "123.45A". So
        // A counts units of 10,000 and B units of 10,000,000.
        const double whole = std::trunc(v / 10.0);
        const int twoDigits = static_cast<int>(std::fmod(std::trunc(v * 10.0), 100.0));
        const char letter = static_cast<char>(64 + n);
        return wholeText(whole) + Format(".{0:D2}{1}", twoDigits, letter);
    }
    if (bInt) {
        return wholeText(std::trunc(dNum));
    }
    return Format("{0:F2}", dNum);
}

// Zero and negative numbers both give "0"; 1234567 gives "1,234,567".
std::string VoUtil::GetThousandCommaText(int data)
{
    if (data <= 0) {
        return "0";
    }
    return Format("{0:#,###}", data);
}

std::string VoUtil::Get_TimeText_HMS(const engine::DateTime& _dt)
{
    return Format("{0:D2}:{1:D2}:{2:D2}", _dt.Hour(), _dt.Minute(), _dt.Second());
}

std::string VoUtil::Get_TimeText_HMS(const engine::TimeSpan& _ts)
{
    return Format("{0:D2}:{1:D2}:{2:D2}", _ts.Hours(), _ts.Minutes(), _ts.Seconds());
}

// Hours are taken from the total ticks, so they run past 23: one day and two hours reads
// "26:00:00".
std::string VoUtil::Get_TimeText_HMS2(const engine::TimeSpan& _ts)
{
    const std::int64_t hours = _ts.Ticks() / engine::TimeSpan::TicksPerHour;
    return Format("{0:D2}:{1:D2}:{2:D2}", hours, _ts.Minutes(), _ts.Seconds());
}

std::string VoUtil::Get_2_decimal_places_String(double _f)
{
    return Format("{0:0.##}", _f);
}

// Gives whole percent without a sign character, cut towards zero: 0.129 becomes "12".
std::string VoUtil::GetFloatToPercent(float _f)
{
    const float percent = _f * 100.0f;
    if (std::isnan(percent)) {
        return "0";
    }
    // Saturates instead of the undefined conversion of an out-of-range float.
    constexpr float kIntLimit = 2147483648.0f;
    // 2^31 is exact as a float while the largest int is not, hence >= here; -2^31 itself still
    // fits an int, hence the strict < below.
    if (percent >= kIntLimit) {
        return std::to_string(std::numeric_limits<int>::max());
    }
    if (percent < -kIntLimit) {
        return std::to_string(std::numeric_limits<int>::min());
    }
    return std::to_string(static_cast<int>(percent));
}

// Counts characters, so a minus sign is included: -45 gives 3, and 0 gives 1.
int VoUtil::GetNumberLen(int iNum)
{
    return static_cast<int>(std::to_string(iNum).size());
}

engine::DateTime VoUtil::UnixTimeToDateTime(double unixTime)
{
    return engine::DateTime(1970, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc).AddSeconds(unixTime);
}
