#pragma once
// The kinds of chat line; the name of the value travels on the wire.

#include <cstdint>

#include "framework/EnumNames.h"

enum class ChatType : std::uint8_t {
    Chat = 0,
    Item = 1,
    Notice = 2,
    KickUser = 3,
    ChatStop = 4,
    KickAll = 5,
};

template <>
struct EnumNames<ChatType> {
    static constexpr EnumName<ChatType> values[] = {
        {"Chat", ChatType::Chat},         {"Item", ChatType::Item},         {"Notice", ChatType::Notice},
        {"KickUser", ChatType::KickUser}, {"ChatStop", ChatType::ChatStop}, {"KickAll", ChatType::KickAll},
    };
};
