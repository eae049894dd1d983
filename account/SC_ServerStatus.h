#pragma once
// The title-data record "ServerStatus".

#include <string>

/// The service state read at log-in.
class SC_ServerStatus {
public:
    /// "0" when the service is open.
    std::string ServerStatus;
    /// Korean maintenance text.
    std::string Msg;
    /// English maintenance text.
    std::string Msg_En;
    /// Names the advert network to try first.
    std::string AD;
};
