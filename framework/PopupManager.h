#pragma once
// The one modal message window, with one or two buttons whose callbacks the caller supplies.

#include <cstdint>
#include <string>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

/// The message popup; one per run, kept across scene loads.
class PopupManager : public engine::Component {
public:
    /// The button layout of a popup.
    enum class PopupType : std::uint8_t {
        a01_TwoButton = 0,
        a02_OneButton = 1,
    };

    /// The resource its object is made from.
    static constexpr const char* TemplatePath = "UI/Prefab/PopupManager";

    /// OK button.
    engine::Ref<engine::ui::Button> btn_ok;
    /// Cancel button, hidden in the one-button form.
    engine::Ref<engine::ui::Button> btn_no;
    /// The window's close button, shown in both forms.
    engine::Ref<engine::ui::Button> btn_close;
    /// The message.
    engine::Ref<engine::ui::Label> label_msg;

    /// The popup, made hidden from "UI/Prefab/PopupManager" at the scene root on first use and kept
    /// across scene loads.
    static PopupManager* Instance();

    /// Shows the window with `_msg` and the layout of `_popuptype`. OK runs `_ok`, cancel and close run
    /// `_cancel`, and then each button closes the window; a null callback makes its button close-only.
    /// Opening it again while open replaces text, layout and callbacks.
    void Open_Popup(PopupType _popuptype, const std::string& _msg, const engine::Action<>& _ok,
                    const engine::Action<>& _cancel);
    /// Hides the window and takes its own close action off the back-key stack.
    void Close_Popup();

private:
    void rebuild(engine::ui::Button* button, const engine::Action<>& first);
};
