#pragma once
// The chat connection: a websocket to the chat relay whose text frames are [event name, object].

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace services {

/// One event of the connection: "open" (the relay took the log-in), "close" (the connection ended),
/// "error" (a connection could not be made) or a relayed event with its object.
struct ChatSocketEvent {
    std::string name;
    std::optional<nlohmann::ordered_json> data;
};

/// A connection to the relay, made at once on creation. Its first frame is ["auth", `auth`] (the
/// log-in token or the operator key: never logged). After a loss it connects again by itself, 1 s
/// after the loss and then twice as long each time up to 30 s, on the clock handed to poll(); the
/// owner destroys it while the device has no network. Frames move on a thread of its own; events
/// are collected for the main thread.
class ChatSocket {
public:
    using Json = nlohmann::ordered_json;

    /// First wait before a new connection after a loss, seconds.
    static constexpr double FirstRetrySeconds = 1.0;
    /// Longest wait, seconds.
    static constexpr double LongestRetrySeconds = 30.0;

    ChatSocket(std::string host, int port, Json auth);
    ~ChatSocket();
    ChatSocket(const ChatSocket&) = delete;
    ChatSocket& operator=(const ChatSocket&) = delete;

    /// Sends [event, data] on the open connection; dropped (not kept) while there is none. Any thread.
    void emit(std::string_view event, const Json& data);
    /// The events since the last call, oldest first. Main thread.
    std::vector<ChatSocketEvent> take();
    /// Starts the next connection once its wait has run out on `nowSeconds` (a monotonic clock). Main thread.
    void poll(double nowSeconds);

    /// Connections started so far (the first one included).
    int connectionsStarted() const;
    /// Tests: blocks until an event is waiting or `seconds` of real time have passed; whether one is.
    bool waitForEvent(double seconds);

private:
    struct Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace services
