#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace server {

/// The chat relay's settings, read from the same flat JSON object as the service's (keys that are
/// absent keep the defaults below). The operator key is a secret: never logged.
struct ChatRelayConfig {
    /// "ChatHost": the address the relay binds; loopback unless set.
    std::string host = "127.0.0.1";
    /// "ChatPort": the relay's websocket port. [0 = any free port, 65535]
    int port = 8471;
    /// "ChatThreads": threads that move the relay's frames. [1, 64]
    int threads = 2;
    /// "ChatOperatorKey": the key the operator console sends in its first frame; empty refuses every
    /// console.
    std::string operatorKey;
    /// "ChatWordTable": the chat word table, relative to the settings file's folder (the game's own
    /// table, so relay and client mask alike).
    std::string wordTable = "../filter/chat_words.txt";

    /// The settings of a JSON text; false with a readable reason in `error` when the text is no
    /// object or a value is out of range.
    bool readJson(std::string_view text, std::string& error);
    /// As readJson() on a file's content; false when the file cannot be read.
    bool readFile(const std::filesystem::path& file, std::string& error);
};

}  // namespace server
