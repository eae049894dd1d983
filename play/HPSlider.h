#pragma once
// The small HP bar floating over a hero or a monster, with a trailing bar that slides down to the HP
// just lost, and an optional speech bubble.

#include <memory>
#include <string>

#include "combat/actions/HPSliderBase.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScreenFollower.h"
#include "engine/ui/Sprite.h"

/// A floating HP bar; its widgets are found by name when it wakes.
class HPSlider : public HPSliderBase {
public:
    /// The trailing bar falls by this share of the bar per second of game time.
    static constexpr float FallPerSecond = 0.5f;

    engine::Ref<engine::ui::ProgressBar> slider;
    engine::Ref<engine::ui::ProgressBar> slider_middle;
    engine::Ref<engine::ui::ScreenFollower> uifollow;
    engine::Ref<engine::ui::Sprite> m_spriteRealBack;
    engine::Ref<engine::ui::Sprite> m_spriteBack;
    /// The speech bubble (may be absent) and its text.
    engine::Ref<engine::SceneObject> go_Talk;
    engine::Ref<engine::ui::Label> label_Talk;
    /// Seconds the bubble stays.
    float fTime = 0.8f;

    std::unique_ptr<engine::Component> cloneComponent() const override { return std::make_unique<HPSlider>(); }
    void Awake() override;
    void Update() override;

    void Set(engine::Transform* target) override;
    void Set(float value) override;
    void Set(const std::string& hp) override { (void)hp; }
    void SetTalk(const std::string& szTalk, float fOffTime) override;

    /// Builds a bar's widgets under `root` (the HUD's bar templates).
    static void BuildLayout(engine::SceneObject& root, bool withTalk);

private:
    /// Lowers the trailing bar to the bar, one frame at a time; ends with the bar's object.
    engine::Routine Fall();
};
