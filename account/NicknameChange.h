#pragma once
// The nickname change window: a new profile name, checked and paid for in diamonds.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Label.h"

/// The nickname change window. A name is refused when it is empty, unchanged, holds a character
/// other than ASCII letters, digits and Hangul syllables, or holds a banned word (or a "*"). The change
/// costs 300 diamonds, except while the guide quest step QuestID is 2.
class NicknameChange : public engine::Component {
public:
    /// The resource its object is made from.
    static constexpr const char* TemplatePath = "UI/Prefab/NicknameChange";

    /// The text input field.
    engine::Ref<engine::ui::InputField> m_Input;
    /// Shows the price.
    engine::Ref<engine::ui::Label> label_price;
    /// Shown when the change is free.
    engine::Ref<engine::SceneObject> goFree;
    /// Shown when the change costs diamonds.
    engine::Ref<engine::SceneObject> goNotFree;

    /// The window, made from "UI/Prefab/NicknameChange" without parent on first use and kept.
    static NicknameChange* Instance();

    /// Moves the window 20,000 units to the left of the origin.
    void Start() override;

    /// Opens the window: the prompt in the input, the price, and free or not by QuestID.
    void Set();
    /// Empties the input field.
    void Press_Input();
    /// Submits the typed name (see the class comment); toasts "CantUseNick", "LackDiamond" or
    /// "ChangeComplete". On success: diamonds spent unless free, ProfileName set and Common marked, HUD
    /// and profile redrawn, the guide quest's Tutorial02 counted, the back-end display name updated,
    /// the window closed.
    void OnSubmit_ChangeNickname();
    /// Hides the window and removes its back-key entry.
    void OnClick_Close();

    /// The prompt shown in the input for the system language.
    std::string Prompt() const;
};
