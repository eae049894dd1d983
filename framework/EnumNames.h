#pragma once
// Names of enumeration values, for the enumerations that are read from text or shown by name.

#include <optional>
#include <string_view>
#include <type_traits>

/// One named value of an enumeration.
template <class E>
struct EnumName {
    std::string_view name;
    E value;
};

/// The names of an enumeration's values. An enumeration read from text specialises it next to its
/// definition, listing every value with its name spelled exactly as the game stores it:
///   template <> struct EnumNames<eGameMode> {
///       static constexpr EnumName<eGameMode> values[] = {{"Main", eGameMode::Main}, ...};
///   };
template <class E>
struct EnumNames;

/// An enumeration whose values have names.
template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::values; };

/// The value whose name is exactly `name` (case-sensitive), or nothing.
template <NamedEnum E>
std::optional<E> EnumFromName(std::string_view name)
{
    for (const EnumName<E>& entry : EnumNames<E>::values) {
        if (entry.name == name) {
            return entry.value;
        }
    }
    return std::nullopt;
}

/// The first name given for `value`, or nothing when no name has it.
template <NamedEnum E>
std::optional<std::string_view> EnumToName(E value)
{
    for (const EnumName<E>& entry : EnumNames<E>::values) {
        if (entry.value == value) {
            return entry.name;
        }
    }
    return std::nullopt;
}
