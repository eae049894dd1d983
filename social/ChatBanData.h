#pragma once

#include <string>

/// One blocked chatter; `ID` (the back-end player id) is the key of the list.
struct ChatBanData {
    std::string ID;
    /// The name line of the card the player tapped.
    std::string Nick;
    /// Face sprite name.
    std::string Face;
    /// Frame sprite name.
    std::string Frame;
};
