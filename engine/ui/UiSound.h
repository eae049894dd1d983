#pragma once
// The widget toolkit's one-shot interface sound: buttons and screens play clips through it.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
struct AudioClip;
class World;
}  // namespace engine

namespace engine::ui {

/// Plays interface clips once on the world's mixer. In order: the mute rule (the game's, when set) can
/// refuse a play; a clip started less than 0.1 s of unscaled time ago is not started again; the volume is
/// multiplied by the global volume and a result of 0.01 or less (or no clip) plays nothing.
class UiSound {
public:
    explicit UiSound(World& world) : world_(world) {}

    /// Plays a clip once; returns the mixer voice, 0 when nothing played.
    int play(const std::shared_ptr<const AudioClip>& clip, float volume = 1.0f, float pitch = 1.0f,
             bool inGame = false);
    /// Plays the clip record at a resource path (see AudioClip::Find); 0 when nothing played.
    int play(std::string_view clipPath, float volume = 1.0f, float pitch = 1.0f, bool inGame = false);

    /// Volume every interface sound is multiplied by. [Limit: clamped to 0..1; default 1]
    float globalVolume() const { return globalVolume_; }
    void setGlobalVolume(float volume);
    /// The mute rule: returns true to refuse a play; gets the play's in-game flag. Empty: nothing is muted.
    void setMuteRule(std::function<bool(bool inGame)> rule) { muteRule_ = std::move(rule); }

    /// Unscaled seconds within which the same clip is not started again.
    static constexpr double RepeatWindow = 0.1;

private:
    World& world_;
    float globalVolume_ = 1.0f;
    std::function<bool(bool)> muteRule_;
    std::weak_ptr<const AudioClip> lastClip_;
    double lastTime_ = -1.0;
};

}  // namespace engine::ui
