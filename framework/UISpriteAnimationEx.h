#pragma once
// The toolkit's sprite-frame animation with a hold on the last frame between rounds.

#include <memory>
#include <string>

#include "engine/ui/SpriteAnimation.h"

/// Plays the frames, holds the last one for m_fDelayTime seconds of game time, then returns the frame
/// index to 0 and plays on (with Loop) or stays (without). Enabling always restarts at the first frame.
class UISpriteAnimationEx : public engine::ui::SpriteAnimation {
public:
    UISpriteAnimationEx() = default;
    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<UISpriteAnimationEx>(*this); }

    /// Holding on the last frame.
    bool bStop = false;
    /// Length of the hold, seconds of game time.
    float m_fDelayTime = 0.0f;
    /// Frames per second, copied into the animation.
    int Framerate = 30;
    /// Sprite-name prefix, copied into the animation.
    std::string NamePreFix;
    /// Copied into the animation's loop flag.
    bool Loop = true;
    /// Copied into the animation's pixel-snap flag.
    bool PixelSnap = true;
    /// Hold time still to run, seconds.
    float m_fLocalDelayTime = 0.0f;

    /// Copies Framerate, NamePreFix, Loop and PixelSnap into the animation, clears bStop and restarts the hold.
    void Init();
    /// Sets the frame rate and the prefix (here and in the animation) and rebuilds the frame list.
    void ResetFramerate(int value, const std::string& szSpriteName);

    /// Frame 0, active, no hold, the frame rate from Framerate; shows the first sprite when there is one.
    void OnEnable() override;
    /// Init, then rebuilds the frame list.
    void Start() override;
    /// Runs the hold, or the toolkit's frame step; reaching the last frame starts the hold.
    void Update() override;
};
