#pragma once
// One argument of the composite formatter (VoUtil::Format) and the formatter itself.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/core/DateTime.h"
#include "engine/core/Math.h"
#include "framework/EnumNames.h"

/// A type VoUtil::Format can show.
template <class T>
concept Formattable = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, engine::DateTime> ||
                      std::is_same_v<T, engine::TimeSpan> || std::is_same_v<T, engine::Vector2> ||
                      std::is_same_v<T, engine::Vector3> || std::is_convertible_v<const T&, std::string_view> ||
                      (std::is_pointer_v<T> && std::is_convertible_v<T, const char*>);

/// One argument of VoUtil::Format: a number, a text, a character, a flag, a date-time, a time span,
/// a vector or an enumeration value (by name when it has one). Culture-independent: "." is the
/// decimal point and "," the group separator whatever the locale.
///
/// Specifiers (the part after ':' in "{0:F2}"):
/// - numbers: none (general: 15 significant digits for doubles, 7 for floats), "D[n]" (integers,
///   at least n digits), "F[n]" (n decimals, 2 by default), "N[n]" (as F, digits grouped), "G[n]"
///   (n significant digits), "R" (shortest exact text), "X[n]" (integers, hexadecimal), and custom
///   patterns of '0', '#', '.', ',', '%' with quoted literals ("#,###", "0.##", "00"). Rounding is half
///   away from zero on the value's 15 (doubles) or 7 (floats) significant digits; a result that
///   rounds to zero carries no minus sign. Literal characters between the digit placeholders of a
///   custom pattern are written after the number.
/// - date-times: "d t T g G s u o" and custom patterns (yyyy MM dd HH hh mm ss f.. tt, quoted literals).
/// - time spans: "c" (the default: [-][d.]hh:mm:ss[.fffffff]), "g", "G" and custom patterns (d hh mm ss f..).
/// - vectors: "(x, y, z)", each component under the specifier ("F2" when none).
class FormatArg {
public:
    /// Wraps a value of a type Format can show.
    template <Formattable T>
    FormatArg(const T& value) : value_(make(value))
    {
    }
    /// A C text; null reads as the empty text.
    FormatArg(const char* text) : value_(std::string_view(text != nullptr ? text : "")) {}

    /// Appends this argument's text under `specifier`. Throws std::invalid_argument for a specifier that
    /// does not apply to the argument's kind ("D" of a double, "X" of a text).
    void AppendTo(std::string& out, std::string_view specifier) const;

    /// Appends `format` with its numbered placeholders "{index[,alignment][:specifier]}" filled from `args`;
    /// "{{" and "}}" stand for braces. Throws std::invalid_argument for a malformed format or an
    /// index beyond the arguments.
    static void Compose(std::string& out, std::string_view format, std::span<const FormatArg> args);

private:
    struct Signed {
        std::int64_t value;
        int bytes;
    };
    struct Unsigned {
        std::uint64_t value;
        int bytes;
    };
    using Value = std::variant<Signed, Unsigned, double, float, bool, char, std::string_view, engine::DateTime,
                               engine::TimeSpan, engine::Vector2, engine::Vector3>;

    template <class T>
    static Value make(const T& v)
    {
        if constexpr (std::is_same_v<T, bool>) {
            return v;
        } else if constexpr (std::is_same_v<T, char>) {
            return v;
        } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
            return Signed{static_cast<std::int64_t>(v), static_cast<int>(sizeof(T))};
        } else if constexpr (std::is_integral_v<T>) {
            return Unsigned{static_cast<std::uint64_t>(v), static_cast<int>(sizeof(T))};
        } else if constexpr (std::is_same_v<T, float>) {
            return v;
        } else if constexpr (std::is_floating_point_v<T>) {
            return static_cast<double>(v);
        } else if constexpr (NamedEnum<T>) {
            if (const auto name = EnumToName(v)) {
                return *name;
            }
            return Signed{static_cast<std::int64_t>(v), static_cast<int>(sizeof(T))};
        } else if constexpr (std::is_enum_v<T>) {
            return Signed{static_cast<std::int64_t>(v), static_cast<int>(sizeof(T))};
        } else if constexpr (std::is_same_v<T, engine::DateTime> || std::is_same_v<T, engine::TimeSpan> ||
                             std::is_same_v<T, engine::Vector2> || std::is_same_v<T, engine::Vector3>) {
            return v;
        } else if constexpr (std::is_pointer_v<T>) {
            return std::string_view(v != nullptr ? static_cast<const char*>(v) : "");
        } else {
            return std::string_view(v);
        }
    }

    Value value_;
};
