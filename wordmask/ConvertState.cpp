/*
 * Collects a text in two strings, then after Finish hands each back one unit at a time, with a
 * read position of its own.
 */
#include "wordmask/ConvertState.h"

#include <utility>

std::u16string& ConvertState::select_str_builder(bool special)
{
    return special ? special_str_builder : pure_str_builder;
}

void ConvertState::Finish()
{
    special_str = std::move(special_str_builder);
    pure_str = std::move(pure_str_builder);
    // A moved-from string has an unspecified value; clearing makes it empty.
    special_str_builder.clear();
    pure_str_builder.clear();
    index_special = 0;
    index_pure = 0;
}

char16_t ConvertState::pop_by_flag(bool special)
{
    return special ? pop_special() : pop_pure();
}

char16_t ConvertState::pop_special()
{
    return special_str.at(index_special++);
}

char16_t ConvertState::pop_pure()
{
    return pure_str.at(index_pure++);
}
