#pragma once
// A one-line text input: a value shown on a label, a caret, a character limit and submit/change events.
// It takes typed text while it is the selected object (pressing it selects it): the keyboard's, which the
// window hands to the input layer, each frame in its Update, or text given by hand (UiSystem::typeText).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandler.h"

namespace engine::ui {

class Label;

/// Editing keys of a text input.
enum class TextKey { Backspace, Delete, Left, Right, Home, End, Submit };

/// A text input field. Counts (limit, caret) are in code points.
class InputField : public Component, public EventHandler {
public:
    InputField() = default;
    /// A copy whose label link goes to the copy of the label when it lies in its own tree.
    std::unique_ptr<Component> cloneComponent() const override;

    /// The text entered (UTF-8).
    const std::string& value() const { return value_; }
    /// Replaces the value (cut to the limit, caret at its end); runs onChange when it changed.
    void setValue(std::string value);
    /// Most code points the value holds (0: no limit); what a change would add beyond it is dropped.
    int characterLimit = 0;
    /// Shown on the label while the value is empty and the field is not selected.
    std::string defaultText;
    /// The label that shows the value, or null.
    Label* label() const { return label_.get(); }
    void setLabel(Label* label);
    /// Caret position in code points. [Limit: clamped to 0..length]
    int caret() const { return caret_; }
    void setCaret(int caret);
    /// True while the field is the selected object.
    bool isSelected() const { return selected_; }
    /// The input method's text being composed (UTF-8): shown at the caret, not part of the value; empty
    /// when none. While there is one, the editing keys belong to the input method and change nothing here.
    const std::string& composition() const { return composition_; }
    void setComposition(std::string text);

    /// Runs on submit (the submit key), after every change of the value, and when the field is pressed.
    std::vector<Action<>> onSubmit;
    std::vector<Action<>> onChange;
    std::vector<Action<>> onPress;

    /// Inserts text at the caret (ending a composition); characters beyond the limit and line breaks are dropped.
    void insert(std::string_view text);
    /// Applies an editing key.
    void key(TextKey key);
    /// Runs onSubmit.
    void submit();

    void OnPress(bool pressed) override;
    void OnSelect(bool selected) override;
    void Awake() override;
    void Start() override { showValue(); }
    /// While selected: takes the frame's typed text and editing keys, in order.
    void Update() override;

private:
    void changed();
    void showValue();

    std::string value_;
    std::string composition_;
    Ref<Label> label_;
    std::string labelPath_;
    int caret_ = 0;
    bool selected_ = false;
};

}  // namespace engine::ui
