#pragma once
// The toast line (shown and hidden by its clip) and the operator-notice bar (shown for 10 s).

#include <string>

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Label.h"

/// The toast overlay; one per run, kept across scene loads.
class ToastManager : public engine::Component {
public:
    /// The resource its object is made from.
    static constexpr const char* TemplatePath = "UI/Prefab/ToastManager";
    /// The show-and-hide clip of the toast in the template.
    static constexpr const char* ToastClip = "Toast";
    /// Seconds of game time a notice stays up.
    static constexpr float NoticeSeconds = 10.0f;

    /// Plays the toast's show-and-hide clip.
    engine::Ref<engine::ClipPlayer> m_ToastAnim;
    /// The toast text.
    engine::Ref<engine::ui::Label> label_Toast;
    /// The notice text; its parent object is the notice bar.
    engine::Ref<engine::ui::Label> label_Notice;

    ToastManager();

    /// The overlay, made from "UI/Prefab/ToastManager" at (0, 25000, 0) on first use and kept across
    /// scene loads.
    static ToastManager* Instance();

    /// Shows a toast: sets the text and plays the clip again from its start.
    void Set_Toast(const std::string& _msg);
    /// Shows the notice bar with `_msg` and hides it 10 s of game time later (held at time scale 0).
    void Set_Notice(const std::string& _msg);
    /// Hides the notice bar.
    void NoticeOff();

    void Awake() override;

private:
    engine::SceneObject* noticeBar() const;
};
