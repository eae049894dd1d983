#pragma once
// The pieces of FormatArg::AppendTo, by kind of value: numbers (FormatNumbers.cpp), date-times and
// time spans (FormatDateTime.cpp). Each throws std::invalid_argument for a specifier it cannot read.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace formatting {

[[noreturn]] void badSpecifier(std::string_view specifier);

/// An integer of `bytes` bytes (hexadecimal specifiers show its two's complement).
std::string signedText(std::int64_t value, int bytes, std::string_view specifier);
std::string unsignedText(std::uint64_t value, int bytes, std::string_view specifier);
/// A floating-point number; `defaultSignificant` digits for the general form (15 double, 7 float).
std::string floatingText(double v, std::string_view specifier, int defaultSignificant);
std::string floatingText(float v, std::string_view specifier, int defaultSignificant);

/// A date-time by a standard ("d", "o", ...) or custom ("yyyy-MM-dd HH:mm") pattern.
std::string dateTimeText(const engine::DateTime& t, std::string_view specifier);
/// A time span by "c", "g", "G" or a custom pattern ("hh\\:mm").
std::string timeSpanText(const engine::TimeSpan& span, std::string_view specifier);

}  // namespace formatting
