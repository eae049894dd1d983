#pragma once
// One mailbox entry of the live account (section a7_Mail).

#include <cstdint>
#include <string>

#include "data/eItem.h"

/// A mail with its reward.
class SC_Mail {
public:
    /// The back-end's sequence number of the mail.
    int Seq = 0;
    /// The eItem name of the reward.
    std::string Reward;
    std::uint64_t RewardAmount = 0;
    /// Korean text.
    std::string Msg;
    /// English text.
    std::string Msg_En;

    /// The reward kind named by Reward (spaces removed); None, with a warning, for a name that is no eItem.
    eItem GetReward() const;
};
