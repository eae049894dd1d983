#pragma once
// The working state of one masking call: the input split into its separators and its letters, and
// the read positions with which the masked text is put back together.

#include <cstddef>
#include <string>

/// Made new by each masking call and dropped when it returns; never shared between calls.
class ConvertState {
public:
    /// Collects the separators of the input, in input order.
    std::u16string special_str_builder;
    /// Collects the other characters (the letters), in input order and in the case typed.
    std::u16string pure_str_builder;
    /// The finished separator text; set by Finish.
    std::u16string special_str;
    /// The finished letter text, masks copied in; set by Finish.
    std::u16string pure_str;
    /// Read position in special_str.
    std::size_t index_special = 0;
    /// Read position in pure_str.
    std::size_t index_pure = 0;

    /// special_str_builder for a separator (`special`), else pure_str_builder.
    std::u16string& select_str_builder(bool special);
    /// Takes the finished texts from the two collectors and sets both read positions to 0.
    void Finish();
    /// pop_special() for a separator position, else pop_pure().
    char16_t pop_by_flag(bool special);
    /// The next separator; called once per separator of the input, so it never reads past the end.
    char16_t pop_special();
    /// The next letter or mask; called once per letter position of the input.
    char16_t pop_pure();
};
