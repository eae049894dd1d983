/*
 * Passes chat frames to the joined peers, holding them weakly so the hub does not keep a closed
 * one alive. Two lists share one index per peer, are guarded by the mutex and must change
 * together.
 */
#include "server/ChatHub.h"

#include <algorithm>

namespace server {

void LocalChatHub::join(const std::shared_ptr<ChatPeer>& peer)
{
    const std::lock_guard lock(mutex_);
    peers_.push_back(peer);
    ids_.push_back(peer.get());
}

void LocalChatHub::leave(const ChatPeer* peer)
{
    const std::lock_guard lock(mutex_);
    // The raw pointer is just compared, so a peer is found even after its weak pointer has
    // expired.
    const auto it = std::find(ids_.begin(), ids_.end(), peer);
    if (it == ids_.end()) {
        return;
    }
    const auto index = it - ids_.begin();
    peers_.erase(peers_.begin() + index);
    ids_.erase(it);
}

void LocalChatHub::publish(const std::shared_ptr<const std::string>& frame)
{
    std::vector<std::shared_ptr<ChatPeer>> targets;
    {
        const std::lock_guard lock(mutex_);
        targets.reserve(peers_.size());
        for (const auto& weak : peers_) {
            if (auto peer = weak.lock()) {
                targets.push_back(std::move(peer));
            }
        }
    }
    // Delivery runs after the lock is released, on strong references, so a slow peer does not hold
    // up join or leave.
    for (const auto& peer : targets) {
        peer->deliver(frame);
    }
}

void LocalChatHub::mute(const std::string& playerId)
{
    const std::lock_guard lock(mutex_);
    for (const auto& weak : peers_) {
        if (auto peer = weak.lock(); peer && peer->peerId() == playerId) {
            peer->mute();
        }
    }
}

std::size_t LocalChatHub::size() const
{
    const std::lock_guard lock(mutex_);
    return peers_.size();
}

}  // namespace server
