#pragma once
// Conversions of one design-table cell, by the kind of the field it fills.
//
// The loader reads every cell by its text form: a JSON string unchanged, a number as its source
// text, true and false as "True" and "False". The conversions below take that text.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/core/SourceJson.h"

/// The cell conversions of the table loader. Every conversion answers nothing when the text does
/// not convert; the caller stops the table's load then.
class TableCell {
public:
    /// The text form of a cell: strings, numbers and booleans; nothing for null, arrays and objects.
    static std::optional<std::string> TextOf(const engine::SourceJson& cell);

    /// Optional sign and decimal digits, blanks around allowed; no decimal point. [Limit: 32-bit range]
    static std::optional<int> ToInt32(std::string_view text);
    /// Optional "+" and decimal digits, blanks around allowed. [Limit: 64-bit unsigned range]
    static std::optional<std::uint64_t> ToUInt64(std::string_view text);
    /// A finite decimal number with "." as the decimal point (exponent allowed), rounded once to double.
    static std::optional<double> ToDouble(std::string_view text);
    /// The same, rounded once to single precision (not through double).
    static std::optional<float> ToFloat(std::string_view text);
    /// "True" or "False" in any letter case, blanks around allowed.
    static std::optional<bool> ToBool(std::string_view text);
    /// Three comma-separated floats (x, y, z); parts after the third are ignored.
    static std::optional<engine::Vector3> ToVector3(std::string_view text);
    /// Four comma-separated floats (x, y, z, w); parts after the fourth are ignored.
    static std::optional<engine::Vector4> ToVector4(std::string_view text);
    /// A cell read as a JSON integer value rather than text: a number without fraction or exponent.
    /// [Limit: 32-bit range]
    static std::optional<int> JsonInt32(const engine::SourceJson& cell);

    /// The text with every space (U+0020) removed; other white space stays. Enumeration names are
    /// matched after this.
    static std::string RemoveSpaces(std::string_view text);
};
