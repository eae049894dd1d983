#pragma once
// Delivery of relayed chat frames to the connections that should see them. The relay talks only to
// this interface, so a hub that spans several machines can take the local one's place.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace server {

/// One connection as the hub sees it. Thread-safe.
class ChatPeer {
public:
    virtual ~ChatPeer() = default;
    /// Queues a frame for sending; never blocks.
    virtual void deliver(std::shared_ptr<const std::string> frame) = 0;
    /// The authenticated player's id ("operator" for the console).
    virtual const std::string& peerId() const = 0;
    /// Mutes the connection until it ends.
    virtual void mute() = 0;
};

/// Where frames go. Thread-safe.
class ChatHub {
public:
    virtual ~ChatHub() = default;
    /// An authenticated connection starts receiving.
    virtual void join(const std::shared_ptr<ChatPeer>& peer) = 0;
    /// A connection ends.
    virtual void leave(const ChatPeer* peer) = 0;
    /// Sends a frame to every joined connection, the sender's included.
    virtual void publish(const std::shared_ptr<const std::string>& frame) = 0;
    /// Mutes every live connection of a player.
    virtual void mute(const std::string& playerId) = 0;
    /// Connections joined now.
    virtual std::size_t size() const = 0;
};

/// The hub of one relay process.
class LocalChatHub final : public ChatHub {
public:
    void join(const std::shared_ptr<ChatPeer>& peer) override;
    void leave(const ChatPeer* peer) override;
    void publish(const std::shared_ptr<const std::string>& frame) override;
    void mute(const std::string& playerId) override;
    std::size_t size() const override;

private:
    mutable std::mutex mutex_;
    std::vector<std::weak_ptr<ChatPeer>> peers_;
    /// Raw identities of peers_, for leave() from a peer being destroyed.
    std::vector<const ChatPeer*> ids_;
};

}  // namespace server
