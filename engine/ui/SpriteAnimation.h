#pragma once
// Sprite-frame animation: steps the Sprite on its object through the atlas sprites named with a prefix.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine::ui {

class Sprite;

/// Plays the sprites whose names start with a prefix (in name order) at a frame rate. After the last
/// frame it wraps to frame 0; without loop it then stops (its sprite stays on the last frame shown).
class SpriteAnimation : public Component {
public:
    SpriteAnimation() = default;
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<SpriteAnimation>(*this); }

    /// Frames per second. [Limit: >= 0; 0 holds the frame]
    int framesPerSecond() const { return framesPerSecond_; }
    void setFramesPerSecond(int fps) { framesPerSecond_ = fps > 0 ? fps : 0; }
    /// The sprite-name prefix; setting it rebuilds the frame list.
    const std::string& namePrefix() const { return namePrefix_; }
    void setNamePrefix(std::string prefix);
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }
    /// Make each frame pixel-perfect (natural size).
    bool pixelSnap() const { return pixelSnap_; }
    void setPixelSnap(bool snap) { pixelSnap_ = snap; }
    /// Advance on unscaled time instead of game time. [Default: off]
    bool ignoreTimeScale() const { return ignoreTimeScale_; }
    void setIgnoreTimeScale(bool on) { ignoreTimeScale_ = on; }

    /// The frame names, in order.
    const std::vector<std::string>& frames() const { return frames_; }
    int frameCount() const { return static_cast<int>(frames_.size()); }
    /// Index of the frame shown. [Limit: 0 <= index < frameCount()]
    int frameIndex() const { return frameIndex_; }
    void setFrameIndex(int index);
    /// True while it plays (active and enabled).
    bool isPlaying() const { return active_ && enabled(); }
    /// The active flag: frames advance only while it is set.
    bool active() const { return active_; }
    void setActive(bool active) { active_ = active; }

    /// Rebuilds the frame list from the atlases (the Sprite's atlas first).
    void RebuildSpriteList();
    /// Plays from the current frame.
    void Play() { active_ = true; }
    /// Holds the current frame.
    void Pause() { active_ = false; }
    /// Back to frame 0, shown at once.
    void ResetToBeginning();
    /// The frame step: advances by `seconds` at the frame rate, wrapping at the end.
    void advance(float seconds);
    /// Shows the current frame on the Sprite.
    void showFrame();

    void Start() override;
    void Update() override;

private:
    int framesPerSecond_ = 30;
    std::string namePrefix_;
    bool loop_ = true;
    bool pixelSnap_ = true;
    bool ignoreTimeScale_ = false;
    std::vector<std::string> frames_;
    int frameIndex_ = 0;
    bool active_ = true;
    double elapsed_ = 0.0;
};

}  // namespace engine::ui
