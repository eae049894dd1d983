#pragma once
// The wire form of a mail (also the form of the back-end's mail call).

#include <cstdint>
#include <string>

#include "data/eItem.h"

/// A mail of the account document; Reward is written by its eItem name.
class SC_Mail_ServerRead {
public:
    int Seq = 0;
    eItem Reward = eItem::None;
    std::uint64_t RewardAmount = 0;
    std::string Msg;
    std::string Msg_En;
};
