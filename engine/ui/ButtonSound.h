#pragma once
// The interface sound of a button: a clip played through the UI sound player on a click or a press.

#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/EventHandler.h"

namespace engine {
struct AudioClip;
}

namespace engine::ui {

/// When a button sound plays.
enum class SoundTrigger { OnClick, OnPress, OnRelease };

/// Plays a clip when its object is clicked (or pressed, or released). Switched off by disabling it; silent
/// while the object's Button is disabled.
class ButtonSound : public Component, public EventHandler {
public:
    ButtonSound() = default;
    std::unique_ptr<Component> cloneComponent() const override { return std::make_unique<ButtonSound>(*this); }

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    void setClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
    /// Takes the clip record at a resource path (see AudioClip::Find); null when there is none.
    void setClipPath(std::string_view path);
    SoundTrigger trigger = SoundTrigger::OnClick;
    /// Volume 0..1 and pitch of the play.
    float volume = 1.0f;
    float pitch = 1.0f;
    /// The play is an in-game sound (the game's mute rule silences those while a menu is open).
    bool bInGame = false;

    /// Plays the clip now unless switched off; returns the mixer voice, 0 when nothing played.
    int play();

    void OnClick() override;
    void OnPress(bool pressed) override;
    bool acceptsTouches() const override { return false; }

private:
    std::shared_ptr<const AudioClip> clip_;
};

}  // namespace engine::ui
