#pragma once
// The full-screen opaque cover behind which scenes, maps and modes are switched.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Panel.h"

/// The cover; one per run, kept across scene loads. Inactive when faded out.
class FadeInOut : public engine::Component {
public:
    /// The resource its object is made from.
    static constexpr const char* TemplatePath = "ETC/FadeInOut";

    /// The panel whose alpha (0..1) is the cover's opacity; taken from the cover's object when it wakes.
    engine::Ref<engine::ui::Panel> m_Panel;
    /// True while the cover is fading out.
    bool StartAlpha = false;

    /// The cover, made from "ETC/FadeInOut" at the scene root on first use; every access marks it to
    /// survive scene loads.
    static FadeInOut* Instance();

    /// Covers the screen and holds it covered (stops a fade).
    void Set();
    /// Starts the fade-out: the cover clears over 1 s of game time and then deactivates.
    void Start_Fade();

    void Awake() override;
    /// The fade step, while the cover is active.
    void Update() override;
};
